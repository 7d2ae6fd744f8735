#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/help_window.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/problem_list.h"
#include "app/progress_window.h"
#include "app/properties_dialog.h"
#include "app/qt_feedback.h"
#include "app/recent_scenarios.h"
#include "app/scenario_explorer.h"
#include "app/start_page.h"
#include "app/startup.h"
#include "app/tool_launcher.h"
#include "app/unit_chooser.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "missions/statistics_window.h"
#include "model/message_catalogue.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace {

constexpr std::array<int, 6> kStatusWidths{60, 150, 100, 100, 100, 50};

QString FileNameOf(const std::string& path) {
  return QString::fromStdString(std::filesystem::path(path).filename().string());
}

bool IsScenarioFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == "ini" || suffix == "mpr";
}

QString RunSaveDialog(QWidget* owner, const std::string& current) {
  QFileDialog dialog(owner, "Save Red Alert Scenario");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter("Red Alert Scenarios (*.ini)");
  dialog.setDefaultSuffix("ini");
  if (!current.empty()) dialog.selectFile(QString::fromStdString(current));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString RunImportDialog(QWidget* owner, const std::string& current) {
  QFileDialog dialog(owner, "Import Background");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("Single/Multiplayermissions (*.ini *.mpr)");
  dialog.setDefaultSuffix("ini");
  if (!current.empty()) {
    dialog.setDirectory(
        QString::fromStdString(std::filesystem::path(current).parent_path().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

TMap::TMap(EditorContext context, QWidget* parent)
    : QMainWindow(parent), c_(context), references_(ParamReferencesOf(context.Tables)) {
  setWindowTitle(kProgramTitle);
  setAcceptDrops(true);
  AskSavePath = [this] { return RunSaveDialog(this, c_.Model.ScenarioPath); };
  AskImportPath = [this] { return RunImportDialog(this, c_.Model.ScenarioPath); };

  BuildToolbar();
  MapView = new TMapView(c_.View, c_.Model, c_.Tables, c_.Art, this);
  setCentralWidget(MapView);
  BuildMenus();
  BuildStatusBar();
  BuildPopupMenu();
  ConnectMapArea();
  Tools = new TMapTools(*this);
  Start = new StartPage(MapView);
  Start->NewScenario = [this] { Tools->NewScenario1Click(); };
  Start->OpenScenario = [this] { Scenarioffnen1Click(); };
  Start->OpenRecent = [this](const QString& path) { OpenFile(path.toStdString()); };
  Start->ShowOptions = [this] {
    if (stats_) stats_->ShowStatistics(TStats::kOptionsPage);
    UpdateStartNotice();
  };
  recent_ = LoadRecentScenarios();
  RefreshRecentMenu();
  UpdateUndoItems();
}

TMap::~TMap() {
  SaveLayout();
  MapView->SetScenarioLoaded(false);
}

QAction* TMap::Item(QMenu* menu, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setStatusTip(hint);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

void TMap::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildFilterMenu();
  BuildViewMenu();
  BuildToolsAndHelpMenus();
}

void TMap::BuildFileMenu() {
  Datei1 = menuBar()->addMenu("&File");
  Scenarioffnen1 =
      Item(Datei1, "Scenario Explorer...", "Open an existing mission", QKeySequence::Open);
  RecentScenarios1 = Datei1->addMenu("Recent Scenarios");
  Speichern1 = Item(Datei1, "Save", "Save current mission to its file", QKeySequence::Save);
  Scenariospeichern1 = Item(Datei1, "Save Scenario...", "Save current mission");
  InAlarmstufeRotinstallieren1 =
      Item(Datei1, "Scenario Manager...", "Start the Scenario Manager", QKeySequence("Ctrl+M"));
  Datei1->addSeparator();
  Hintergrundimportieren1 = Item(Datei1, "Import Map...", "Imports a map from a mission");
  Datei1->addSeparator();
  Beenden1 = Item(Datei1, "Exit", "Quit the application", QKeySequence("Ctrl+Q"));
  for (QAction* a :
       {Speichern1, Scenariospeichern1, InAlarmstufeRotinstallieren1, Hintergrundimportieren1}) {
    a->setEnabled(false);
  }
  connect(Scenarioffnen1, &QAction::triggered, this, [this] { Scenarioffnen1Click(); });
  connect(Speichern1, &QAction::triggered, this, [this] { Speichern1Click(); });
  connect(Scenariospeichern1, &QAction::triggered, this, [this] { Scenariospeichern1Click(); });
  connect(InAlarmstufeRotinstallieren1, &QAction::triggered, this,
          [this] { InAlarmstufeRotinstallieren1Click(); });
  connect(Hintergrundimportieren1, &QAction::triggered, this,
          [this] { Hintergrundimportieren1Click(); });
  connect(Beenden1, &QAction::triggered, this, [this] { Beenden1Click(); });
  connect(RecentScenarios1, &QMenu::aboutToShow, this, [this] { RefreshRecentMenu(); });
}

void TMap::BuildEditMenu() {
  Bearbeiten1 = menuBar()->addMenu("&Edit");
  Undo1 = Item(Bearbeiten1, "Undo", "Undo the last change", QKeySequence("Ctrl+Z"));
  Redo1 = Item(Bearbeiten1, "Redo", "Redo the change undone last");
  Redo1->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  Bearbeiten1->addSeparator();
  Loeschen1 = Bearbeiten1->addMenu("Delete");
  AlleEinheiten1 = Item(Loeschen1, "All Units", "Delete all Units");
  AlleWegpunkte1 = Item(Loeschen1, "All Waypoints", "Delete all Waypoints");
  AlleZelltrigger1 = Item(Loeschen1, "All CellTrigger", "Delete all CellTriggers");
  AlleTrigger1 = Item(Loeschen1, "All Trigger", "Delete all Trigger");
  AlleTeams1 = Item(Loeschen1, "All TeamTypes", "Delete all TeamTypes");
  Bearbeiten1->menuAction()->setVisible(false);
  connect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
  connect(Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
  connect(AlleEinheiten1, &QAction::triggered, this, [this] { AlleEinheiten1Click(); });
  connect(AlleWegpunkte1, &QAction::triggered, this, [this] { AlleWegpunkte1Click(); });
  connect(AlleZelltrigger1, &QAction::triggered, this, [this] { AlleZelltrigger1Click(); });
  connect(AlleTrigger1, &QAction::triggered, this, [this] { AlleTrigger1Click(); });
  connect(AlleTeams1, &QAction::triggered, this, [this] { AlleTeams1Click(); });
}

void TMap::BuildFilterMenu() {
  Filter1 = menuBar()->addMenu("&Filter");
  Alles1 = Item(Filter1, "Show All", "Show all objects", QKeySequence("Ctrl+A"));
  Keine1 = Item(Filter1, "Show None", "Hide all objects", QKeySequence("Ctrl+K"));
  Filter1->addSeparator();
  Einheiten1 = Item(Filter1, "Units", "Show/hide Units", QKeySequence("Ctrl+E"));
  // Ctrl+Z belongs to Undo.
  Zelltrigger1 = Item(Filter1, "CellTrigger", "Show/hide ZellTrigger", QKeySequence("Ctrl+G"));
  Wegpunkte1 = Item(Filter1, "Waypoints", "Show/hide Waypoints", QKeySequence("Ctrl+W"));
  Terrain1 = Item(Filter1, "Terrain", "Show/hide Terrain data", QKeySequence("Ctrl+T"));
  const ViewFilters& f = c_.View.Filters;
  for (auto [item, on] : {std::pair{Einheiten1, f.Units}, std::pair{Zelltrigger1, f.CellTrigger},
                          std::pair{Wegpunkte1, f.Waypoints}, std::pair{Terrain1, f.Terrain}}) {
    item->setCheckable(true);
    item->setChecked(on);
    // The action has flipped its own mark by the time it triggers.
    connect(item, &QAction::triggered, this, [this] {
      SyncFiltersFromItems();
      if (ScenarioLoaded()) MapView->RedrawMap(-1);
    });
  }
  Filter1->menuAction()->setVisible(false);
  connect(Alles1, &QAction::triggered, this, [this] { Alle1Click(); });
  connect(Keine1, &QAction::triggered, this, [this] { Keine1Click(); });
}

void TMap::BuildViewMenu() {
  Ansicht1 = menuBar()->addMenu("&View");
  Allgemein1 = Item(Ansicht1, "Basic Values", "Edit Basic values");
  Teams1 = Item(Ansicht1, "TeamTypes", "Edit TeamTypes", QKeySequence("F3"));
  Trigger1 = Item(Ansicht1, "Triggers", "Edit Triggers", QKeySequence("F4"));
  Lnder1 = Item(Ansicht1, "Countries", "Edit Countries");
  Karteninfo1 = Item(Ansicht1, "Map Info", "Edit Map Info");
  int tag = 0;
  for (QAction* page : {Allgemein1, Teams1, Trigger1, Lnder1, Karteninfo1}) page->setData(tag++);
  Ansicht1->addSeparator();
  WegpunkteZelltrigger1 = Item(Ansicht1, "Waypoints and CellTriggers",
                               "Edit Waypoint and CellTrigger", QKeySequence("F5"));
  bersichtskarte1 = Item(Ansicht1, "Minimap", "Show Minimap", QKeySequence("F6"));
  Statistiken1 =
      Item(Ansicht1, "Statistics and Options", "Edit Statistics and Options", QKeySequence("F9"));
  Ansicht1->addSeparator();
  Aktualisieren1 = Item(Ansicht1, "Refresh", "Refresh the map", QKeySequence("F8"));
  for (QAction* a :
       {Allgemein1, Teams1, Trigger1, Lnder1, Karteninfo1, WegpunkteZelltrigger1, Aktualisieren1}) {
    a->setEnabled(false);
  }
  for (QAction* page : {Allgemein1, Teams1, Trigger1, Lnder1, Karteninfo1}) {
    connect(page, &QAction::triggered, this,
            [this, page] { Allgemein1Click(page->data().toInt()); });
  }
  connect(WegpunkteZelltrigger1, &QAction::triggered, this,
          [this] { WegpunkteZelltrigger1Click(); });
  connect(Statistiken1, &QAction::triggered, this, [this] { Statistiken1Click(); });
  connect(Aktualisieren1, &QAction::triggered, this, [this] { Aktualisieren1Click(); });
  connect(bersichtskarte1, &QAction::triggered, this, [this] { bersichtskarte1Click(); });
}

void TMap::BuildToolsAndHelpMenus() {
  Tools1 = menuBar()->addMenu("&Tools");
  RulesEditor1 = Item(Tools1, "&Rules Editor", "Run the editor for rules.ini files");
  Karteneditor1 = Item(Tools1, "&Terrain Editor", "Run the Westwood Terrain Editor");
  AlarmstufeRot1 = Item(Tools1, "Red Alert (Win 95)", "Run Red Alert for 32Bit Windows");
  connect(RulesEditor1, &QAction::triggered, this,
          [this] { StartRulesEditor(c_.Directories, c_.Messages); });
  connect(Karteneditor1, &QAction::triggered, this,
          [this] { StartTerrainEditor(c_.Directories, c_.Messages); });
  connect(AlarmstufeRot1, &QAction::triggered, this,
          [this] { StartGame(c_.Directories, c_.Messages); });

  Hilfe1 = menuBar()->addMenu("&Help");
  Liesmich1 = Item(Hilfe1, "Contents", "Show Help", QKeySequence::HelpContents);
  Disclaimer1 = Item(Hilfe1, "Frequently Asked Questions", "Show Help");
  Hilfe1->addSeparator();
  ber1 = Item(Hilfe1, "About BRINDLE...", "Show Info about this prog");
  connect(Liesmich1, &QAction::triggered, this, [this] { ShowHelpTopic(1); });
  connect(Disclaimer1, &QAction::triggered, this, [this] { ShowHelpTopic(16); });
  connect(ber1, &QAction::triggered, this, [this] {
    if (progress_) progress_->ShowAsAbout();
  });
}

void TMap::BuildToolbar() {
  auto* files = new QToolBar("File", this);
  files->setObjectName("FileToolBar");
  files->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  auto button = [this, files](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QToolButton(files);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    files->addWidget(b);
    return b;
  };
  OpenB = button("OpenB", QStyle::SP_DialogOpenButton, "Open an existing mission (Ctrl+O)");
  SaveB = button("SaveB", QStyle::SP_DialogSaveButton, "Save the mission to its file (Ctrl+S)");
  HelpB = button("HelpB", QStyle::SP_DialogHelpButton, "Show help (F1)");
  addToolBar(Qt::TopToolBarArea, files);
  BuildObjectToolbar();
  SaveB->setEnabled(false);
  connect(OpenB, &QToolButton::clicked, this, [this] { Scenarioffnen1Click(); });
  // Save: the open file's own path (a new scenario asks for one); Save As has its menu item.
  connect(SaveB, &QToolButton::clicked, this, [this] {
    if (Speichern1->isEnabled()) Speichern1Click();
  });
  connect(HelpB, &QToolButton::clicked, this, [this] { ShowHelpTopic(15); });
}

void TMap::BuildStatusBar() {
  Status = statusBar();
  Status->setObjectName("Status");
  for (size_t i = 0; i < kStatusWidths.size(); ++i) {
    auto* panel = new QLabel(Status);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (i + 1 < kStatusWidths.size()) {
      panel->setFixedWidth(kStatusWidths[i]);
      Status->addWidget(panel);
    } else {
      // The hint panel takes what the others leave.
      panel->setMinimumWidth(kStatusWidths[i]);
      Status->addWidget(panel, 1);
    }
    StatusPanels[i] = panel;
  }
}

bool TMap::event(QEvent* e) {
  // Hints go to the last panel instead of covering the whole status bar.
  if (e->type() == QEvent::StatusTip) {
    StatusPanels[5]->setText(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

bool TMap::ScenarioLoaded() const { return MapView->ScenarioLoaded(); }

void TMap::ShowHelpTopic(int topic) {
  if (help_) help_->ShowHelpTopic(topic);
}

void TMap::Scenarioffnen1Click() {
  std::error_code ec;
  const std::filesystem::path missionDir(c_.Directories.MissionDir);
  if (c_.Directories.MissionDir.empty() || !std::filesystem::is_directory(missionDir, ec)) {
    if (c_.Messages.ShowCatalogueMessage(41, kIconQuestion | kStyleYesNo) == kButtonYes) {
      // The missions directory is what is missing: straight to the options.
      if (stats_) stats_->ShowStatistics(TStats::kOptionsPage);
      return;
    }
  }
  if (!explorer_) return;
  explorer_->ShowAtDirectory(missionDir);
  if (explorer_->exec() != QDialog::Accepted) return;
  OpenFile(explorer_->ScenarioPath());
}

bool TMap::OpenFile(const std::filesystem::path& path) {
  if (!ConfirmDiscardChanges()) return false;
  if (!OpenScenario(path)) return false;
  EnableEditing();
  return true;
}

bool TMap::OpenScenario(const std::filesystem::path& path) {
  BusyCursorOver busy(MapView->KarteP);
  progress_->ShowAsProgress();
  c_.Messages.ShowStage("Start loading...");
  c_.Messages.SetProgress(5);
  c_.Messages.ShowStage("Delete All Data");
  // The open scenario stays until the new one has been read.
  Scenario loaded;
  ClearScenario(loaded);
  const LoadResult result = LoadScenario(loaded, c_.Tables, path, c_.Messages);
  ShowLoadFailures(result, path, c_.Messages);
  if (!result.FileRead) {
    progress_->EndProgress();
    return false;
  }
  if (!EnsureTheaterArt(c_.Art, TheaterOf(loaded.MapInfo), c_.Tables, c_.Pictures, c_.Messages)) {
    // The box has been shown; without its pictures the editor cannot go on.
    progress_->EndProgress();
    QCoreApplication::exit(kExitPictures);
    return false;
  }
  CloseWizards();
  c_.Model = std::move(loaded);
  c_.Model.ScenarioPath = path.string();
  pendingHealth_.reset();
  c_.History.Clear();
  c_.View.SelectedUnit = c_.View.SelectedWaypoint = c_.View.SelectedCellTrigger = -1;
  selectedKept_.reset();
  dragUnit_ = -1;
  dragging_ = false;
  ShowNoSelection();
  MapView->SetSelectionFrame({});

  ResizeMapPicture(c_.View, c_.Model, MapView->KarteP->palette().color(QPalette::Button));
  MapView->KarteP->update();
  if (minimap_) minimap_->PlaceKarte();
  UpdateCaption();
  c_.Messages.ShowStage("Fill Lists");
  FillListsAfterOpen();
  MapView->SetScenarioLoaded(true);
  if (Problems) Problems->SetScenarioOpen(true);
  c_.Messages.SetProgress(0);
  progress_->EndProgress();
  MapView->RedrawMap(-1);
  MapView->UpdateScrollRanges();
  MapView->KeepOffsetInRange();
  RememberRecent(path);
  return true;
}

void TMap::EnableEditing() {
  Bearbeiten1->menuAction()->setVisible(true);
  Filter1->menuAction()->setVisible(true);
  for (QAction* a :
       {Speichern1, Scenariospeichern1, InAlarmstufeRotinstallieren1, Hintergrundimportieren1,
        Allgemein1, Teams1, Trigger1, Lnder1, Karteninfo1, WegpunkteZelltrigger1, Aktualisieren1}) {
    a->setEnabled(true);
  }
  SaveB->setEnabled(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{UnitZoomB, ToTriggerB, HealthT, IconC, MapView->KarteP}) {
    w->setEnabled(true);
  }
  for (QToolButton* kind : IconTyp) kind->setEnabled(true);
  ShowMapDocks(true);
  Start->hide();
}

void TMap::UpdateStartNotice() {
  QStringList missing;
  std::error_code ec;
  auto unknown = [&ec](const std::string& dir) {
    return dir.empty() || !std::filesystem::exists(dir, ec);
  };
  if (unknown(c_.Directories.GameDir)) missing << "the Red Alert folder";
  if (unknown(c_.Directories.MissionDir)) missing << "the missions folder";
  if (c_.Directories.RulesEditorPath.empty()) missing << "the rules editor";
  if (missing.isEmpty()) {
    Start->SetNotice({});
    return;
  }
  const QString list = missing.size() == 1 ? missing.first()
                                           : missing.mid(0, missing.size() - 1).join(", ") +
                                                 " and " + missing.last();
  Start->SetNotice("To open, test and install missions, tell Brindlewood where to find " + list +
                   " on the Options page.");
}

bool TMap::ConfirmDiscardChanges() {
  if (!ScenarioLoaded() || c_.History.AtSavedState()) return true;
  const int answer =
      c_.Messages.ShowBox(kProgramTitle, kUnsavedQuestion, kIconQuestion | kStyleYesNoCancel);
  if (answer == kButtonYes) return SaveTo(c_.Model.ScenarioPath);
  return answer == kButtonNo;
}

void TMap::Scenariospeichern1Click() {
  if (!ScenarioLoaded()) return;
  const QString chosen = AskSavePath();
  if (chosen.isEmpty()) return;
  SaveTo(chosen.toStdString());
}

void TMap::Speichern1Click() {
  if (!ScenarioLoaded()) return;
  SaveTo(c_.Model.ScenarioPath);
}

bool TMap::SaveTo(const std::filesystem::path& path) {
  if (path.empty()) {  // untitled: the first save names the file
    const QString chosen = AskSavePath();
    return !chosen.isEmpty() && SaveTo(chosen.toStdString());
  }
  std::string error;
  if (!SaveScenario(c_.Model, c_.Tables, path, c_.Messages, &error)) {
    c_.Messages.ShowBox("Save File", "An error occured while saving", kIconStop | kStyleOk);
    return false;
  }
  c_.History.MarkSaved();
  UpdateCaption();
  RememberRecent(path);
  return true;
}

void TMap::Hintergrundimportieren1Click() {
  if (!ScenarioLoaded()) return;
  if (c_.Messages.ShowCatalogueMessage(39, kIconQuestion | kStyleYesNo) != kButtonYes) return;
  const QString chosen = AskImportPath();
  if (chosen.isEmpty()) return;
  std::string error;
  std::optional<TImportedMap> map =
      ReadImportedMap(chosen.toStdString(), c_.Model, c_.Tables, &error);
  if (!map) {
    c_.Messages.ShowBox("Error while loading", error.empty() ? "Error" : error,
                        kIconStop | kStyleOk);
    return;
  }
  EditStep step("Import Map");
  ImportPackedMap(c_.Model, step, std::move(*map));
  ApplyStep(std::move(step));
  c_.Messages.ShowBox("Background replaced", "Please save and reload your mission NOW!",
                      kIconInformation | kStyleOk);
}

void TMap::ApplyStep(EditStep step) {
  PushPendingHealth();
  c_.History.Push(std::move(step));
  AfterModelChange();
}

void TMap::AfterModelChange() {
  RefreshToolbarSelection();
  // An undone rectangle or theater needs its picture back as well.
  RedrawAfterMapChange();
  UpdateSelectionFrame();
  RefreshWindows(StepSource::None);
  UpdateCaption();
  UpdateUndoItems();
}

void TMap::Undo1Click() {
  PushPendingHealth();
  if (c_.History.Undo(c_.Model)) AfterModelChange();
}

void TMap::Redo1Click() {
  PushPendingHealth();
  if (c_.History.Redo(c_.Model)) AfterModelChange();
}

void TMap::UpdateUndoItems() {
  const bool canUndo = c_.History.CanUndo();
  const bool canRedo = c_.History.CanRedo();
  Undo1->setEnabled(canUndo);
  Redo1->setEnabled(canRedo);
  Undo1->setText(canUndo ? "Undo " + QString::fromStdString(c_.History.UndoName()) : "Undo");
  Redo1->setText(canRedo ? "Redo " + QString::fromStdString(c_.History.RedoName()) : "Redo");
  // Every change of the scenario ends here: the problem list checks it again.
  if (Problems) Problems->ScenarioChanged();
}

void TMap::UpdateCaption() {
  const QString name = FileNameOf(c_.Model.ScenarioPath);
  QString caption = QString(kProgramTitle) + " - " + (name.isEmpty() ? "Untitled" : name);
  if (!c_.History.AtSavedState()) caption += "*";
  setWindowTitle(caption);
}

void TMap::AlleEinheiten1Click() {
  EditStep step("Delete All Units");
  DeleteAllUnitsEdit(c_.Model, step);
  c_.View.SelectedUnit = -1;
  selectedKept_.reset();
  ApplyStep(std::move(step));
}

void TMap::AlleWegpunkte1Click() {
  EditStep step("Delete All Waypoints");
  DeleteAllWaypointsEdit(c_.Model, step);
  ApplyStep(std::move(step));
}

void TMap::AlleZelltrigger1Click() {
  EditStep step("Delete All CellTrigger");
  DeleteAllCellTriggersEdit(c_.Model, step);
  ApplyStep(std::move(step));
}

void TMap::AlleTrigger1Click() {
  EditStep step("Delete All Trigger");
  DeleteAllTriggersEdit(c_.Model, step, references_);
  ApplyStep(std::move(step));
}

void TMap::AlleTeams1Click() {
  EditStep step("Delete All TeamTypes");
  DeleteAllTeamsEdit(c_.Model, step, references_);
  ApplyStep(std::move(step));
}

void TMap::SyncFiltersFromItems() {
  c_.View.Filters = {Einheiten1->isChecked(), Zelltrigger1->isChecked(), Wegpunkte1->isChecked(),
                     Terrain1->isChecked()};
}

void TMap::Wegpunkte1Click(QAction* item) {
  item->setChecked(!item->isChecked());
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void TMap::Alle1Click() {
  for (QAction* item : {Einheiten1, Zelltrigger1, Wegpunkte1, Terrain1}) item->setChecked(true);
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void TMap::Keine1Click() {
  for (QAction* item : {Einheiten1, Zelltrigger1, Wegpunkte1, Terrain1}) item->setChecked(false);
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void TMap::Aktualisieren1Click() {
  if (!ScenarioLoaded()) return;
  MapView->KarteP->update();
  c_.View.MapPicture.fill(MapView->KarteP->palette().color(QPalette::Button));
  MapView->RedrawMap(-1);
}

void TMap::RememberRecent(const std::filesystem::path& path) {
  recent_ = WithRecent(recent_, QString::fromStdString(path.string()));
  StoreRecentScenarios(recent_);
  RefreshRecentMenu();
}

void TMap::RefreshRecentMenu() {
  Start->SetRecent(recent_);
  RecentScenarios1->clear();
  if (recent_.isEmpty()) {
    RecentScenarios1->addAction("(none)")->setEnabled(false);
    return;
  }
  int number = 1;
  for (const QString& path : recent_) {
    QAction* a = RecentScenarios1->addAction(
        QString("&%1 %2").arg(number++).arg(QFileInfo(path).fileName()));
    a->setStatusTip(path);
    a->setData(path);
    a->setEnabled(QFileInfo::exists(path));
    connect(a, &QAction::triggered, this, [this, path] { OpenFile(path.toStdString()); });
  }
}

bool TMap::AskToQuit() {
  if (ScenarioLoaded() && !c_.History.AtSavedState()) return ConfirmDiscardChanges();
  return c_.Messages.ShowBox("Terminate program",
                             "Attention! All changes will be lost\rClose BRINDLE?",
                             kIconStop | kStyleYesNo) == kButtonYes;
}

void TMap::Beenden1Click() {
  if (!AskToQuit()) return;
  quitting_ = true;
  close();
}

void TMap::closeEvent(QCloseEvent* event) {
  if (quitting_ || AskToQuit()) {
    quitting_ = true;
    SaveLayout();
    event->accept();
  } else {
    event->ignore();
  }
}

bool TMap::OpenDroppedUrls(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (url.isLocalFile() && IsScenarioFile(url.toLocalFile())) {
      return OpenFile(url.toLocalFile().toStdString());
    }
  }
  return false;
}

void TMap::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && IsScenarioFile(url.toLocalFile())) {
      event->acceptProposedAction();
      return;
    }
  }
}

void TMap::dropEvent(QDropEvent* event) {
  if (OpenDroppedUrls(event->mimeData()->urls())) event->acceptProposedAction();
}

}  // namespace brindle
