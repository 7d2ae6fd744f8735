/*
 * Builds the editor's main window and connects its menus, toolbars, map view and dialogs to the
 * shared context in c_. Files picked in the explorer, start page, recent list or by a drop go
 * through OpenFile, while a scenario already read at startup comes in through OpenReadScenario.
 * Both hand the model to TakeScenario, which replaces the document, and then EnableEditing turns
 * on the controls that need a scenario. The bulk edits and the map import fill an EditStep and
 * pass it to Document.Apply, where undo and redo also live. Saving ends in SaveTo, and
 * ConfirmDiscardChanges stands before opening a file and before quitting.
 */
#include "app/main_window.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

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
#include "app/tools/tool_manager.h"
#include "app/unit_chooser.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "missions/statistics_window.h"
#include "model/message_catalogue.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_header.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace {

// Widths of the status panels from left to right. The first five are fixed; the last entry is only
// a minimum, since that panel stretches. The array size also drives the loop in BuildStatusBar,
// and event() writes hints to index 5, so a change in the number of panels touches all three
// places.
constexpr std::array<int, 6> kStatusWidths{60, 150, 72, 72, 72, 0};

// Keeps the last path component, so "maps/a.ini" gives "a.ini". An empty path gives an empty
// string, which UpdateCaption turns into "Untitled".
QString FileNameOf(const std::string& path) {
  return QString::fromStdString(std::filesystem::path(path).filename().string());
}

// Judges by the ending alone, without opening the file. The ending is what follows the last dot
// and case is ignored, so "MAP.INI" passes while "map.ini.bak" has the ending "bak" and does not.
bool IsScenarioFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == "ini" || suffix == "mpr";
}

// Returns an empty string when the user cancels, which callers must test before using the result
// as a path.
QString RunSaveDialog(QWidget* owner, const std::string& current, const std::string& missions) {
  QFileDialog dialog(owner, "Save Red Alert Scenario");
  SetUpSaveDialog(dialog, current, missions);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString RunImportDialog(QWidget* owner, const std::string& current) {
  QFileDialog dialog(owner, "Import Background");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("Single/Multiplayermissions (*.ini *.mpr)");
  dialog.setDefaultSuffix("ini");
  // Starts beside the open scenario. An untitled one has no path, and the dialog then keeps its
  // own starting directory.
  if (!current.empty()) {
    dialog.setDirectory(
        QString::fromStdString(std::filesystem::path(current).parent_path().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

// Prepares a save dialog without running it. The kind offered first follows the ending of the
// current path: "a.mpr" selects the multiplayer filter and the suffix "mpr", while "a.ini" or an
// empty path selects single player and "ini".
void SetUpSaveDialog(QFileDialog& dialog, const std::string& current, const std::string& missions) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString single = "Single player scenarios (*.ini)";
  const QString multi = "Multiplayer scenarios (*.mpr)";
  dialog.setNameFilters({single, multi});
  const bool mpr = QFileInfo(QString::fromStdString(current)).suffix().toLower() == "mpr";
  dialog.selectNameFilter(mpr ? multi : single);
  // Set by hand for the first filter, because the handler below only reacts to later choices by
  // the user.
  dialog.setDefaultSuffix(mpr ? "mpr" : "ini");
  // A name typed without an ending takes the chosen kind's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, multi](const QString& filter) {
                     dialog.setDefaultSuffix(filter == multi ? "mpr" : "ini");
                   });
  // A current path wins over the missions directory; with both empty the dialog keeps its own
  // directory.
  if (!current.empty()) {
    dialog.selectFile(QString::fromStdString(current));
  } else if (!missions.empty()) {
    // A new scenario is saved among the user's missions unless asked otherwise.
    dialog.setDirectory(QString::fromStdString(missions));
  }
}

// The build order matters. The map view must exist before CreateTools passes it to the tool
// manager, and the menus must exist before RefreshRecentMenu and UpdateUndoItems write to their
// items. Handlers that use things built later, such as the save button's look at SaveAction, read
// the member only when they run.
MainWindow::MainWindow(EditorContext context, QWidget* parent)
    : QMainWindow(parent), c_(context), references_(ParamReferencesOf(context.Tables)) {
  setWindowTitle(kProgramTitle);
  setAcceptDrops(true);
  // Installed on the application rather than on this window, so that eventFilter sees key releases
  // going to any widget and the expose event of the native window.
  qApp->installEventFilter(this);
  // The path questions are held in replaceable function members, and the save and import code
  // calls those instead of the dialogs directly. The lambda reads c_ when it is called, so it
  // starts from the path the scenario has at that moment.
  AskSavePath = [this] {
    return RunSaveDialog(this, c_.Model.ScenarioPath, c_.Directories.MissionDir);
  };
  AskImportPath = [this] { return RunImportDialog(this, c_.Model.ScenarioPath); };

  BuildToolbar();
  MapView = new MapViewWidget(c_.View, c_.Model, c_.Tables, c_.Art, this);
  setCentralWidget(MapView);
  BuildMenus();
  BuildStatusBar();
  BuildPopupMenu();
  CreateTools();
  ListenToDocument();
  // The dialogs are made on demand, so the trigger page may not exist until EnsureDialogs has run.
  ShowTrigger = [this](int trigger) {
    EnsureDialogs();
    if (triggerPage_) triggerPage_->ShowTrigger(trigger);
  };
  recent_ = LoadRecentScenarios();
  RefreshRecentMenu();
  UpdateUndoItems();
}

// Writes the recent list if it is still waiting, which covers a window that closes before its
// first expose event. StoreRecent does nothing when the list has been written already.
MainWindow::~MainWindow() {
  StoreRecent();
  SaveLayout();
  MapView->SetScenarioLoaded(false);
}

// Adds an entry whose hint travels as a status tip and so ends up in the last status panel through
// event(). An empty shortcut is left unset.
QAction* MainWindow::Item(QMenu* menu, const QString& caption, const QString& hint,
                          const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setStatusTip(hint);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

void MainWindow::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildFilterMenu();
  BuildViewMenu();
  BuildToolsAndHelpMenus();
}

void MainWindow::BuildFileMenu() {
  FileMenu = menuBar()->addMenu("&File");
  OpenScenarioAction =
      Item(FileMenu, "Scenario Explorer...", "Open an existing mission", QKeySequence::Open);
  RecentMenu = FileMenu->addMenu("Recent Scenarios");
  SaveAction = Item(FileMenu, "Save", "Save current mission to its file", QKeySequence::Save);
  SaveAsAction = Item(FileMenu, "Save Scenario...", "Save current mission");
  ScenarioManagerAction =
      Item(FileMenu, "Scenario Manager...", "Start the Scenario Manager", QKeySequence("Ctrl+M"));
  FileMenu->addSeparator();
  ImportMapAction = Item(FileMenu, "Import Map...", "Imports a map from a mission");
  FileMenu->addSeparator();
  ExitAction = Item(FileMenu, "Exit", "Quit the application", QKeySequence("Ctrl+Q"));
  // These need a loaded scenario, so they start disabled and EnableEditing turns them on. The
  // scenario explorer, the recent list and Exit stay usable from the start.
  for (QAction* a : {SaveAction, SaveAsAction, ScenarioManagerAction, ImportMapAction}) {
    a->setEnabled(false);
  }
  connect(OpenScenarioAction, &QAction::triggered, this, [this] { openScenario(); });
  connect(SaveAction, &QAction::triggered, this, [this] { saveScenario(); });
  connect(SaveAsAction, &QAction::triggered, this, [this] { saveScenarioAs(); });
  connect(ScenarioManagerAction, &QAction::triggered, this, [this] { openScenarioManager(); });
  connect(ImportMapAction, &QAction::triggered, this, [this] { importMap(); });
  connect(ExitAction, &QAction::triggered, this, [this] { quit(); });
  // Rebuilt each time the menu opens, so that entries whose files have come or gone since the last
  // look are enabled or greyed correctly.
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] { RefreshRecentMenu(); });
}

void MainWindow::BuildEditMenu() {
  EditMenu = menuBar()->addMenu("&Edit");
  UndoAction = Item(EditMenu, "Undo", "Undo the last change", QKeySequence("Ctrl+Z"));
  RedoAction = Item(EditMenu, "Redo", "Redo the change undone last");
  // Item takes a single shortcut, so the two for Redo are set here.
  RedoAction->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  EditMenu->addSeparator();
  DeleteMenu = EditMenu->addMenu("Delete");
  DeleteAllUnitsAction = Item(DeleteMenu, "All Units", "Delete all Units");
  DeleteAllWaypointsAction = Item(DeleteMenu, "All Waypoints", "Delete all Waypoints");
  DeleteAllCellTriggersAction = Item(DeleteMenu, "All CellTrigger", "Delete all CellTriggers");
  DeleteAllTriggersAction = Item(DeleteMenu, "All Trigger", "Delete all Trigger");
  DeleteAllTeamTypesAction = Item(DeleteMenu, "All TeamTypes", "Delete all TeamTypes");
  // Stays hidden until EnableEditing shows it with the first scenario.
  EditMenu->menuAction()->setVisible(false);
  connect(UndoAction, &QAction::triggered, this, [this] { undo(); });
  connect(RedoAction, &QAction::triggered, this, [this] { redo(); });
  connect(DeleteAllUnitsAction, &QAction::triggered, this, [this] { deleteAllUnits(); });
  connect(DeleteAllWaypointsAction, &QAction::triggered, this, [this] { deleteAllWaypoints(); });
  connect(DeleteAllCellTriggersAction, &QAction::triggered, this,
          [this] { deleteAllCellTriggers(); });
  connect(DeleteAllTriggersAction, &QAction::triggered, this, [this] { deleteAllTriggers(); });
  connect(DeleteAllTeamTypesAction, &QAction::triggered, this, [this] { deleteAllTeamTypes(); });
}

void MainWindow::BuildFilterMenu() {
  FilterMenu = menuBar()->addMenu("&Filter");
  ShowAllAction = Item(FilterMenu, "Show All", "Show all objects", QKeySequence("Ctrl+A"));
  ShowNoneAction = Item(FilterMenu, "Show None", "Hide all objects", QKeySequence("Ctrl+K"));
  FilterMenu->addSeparator();
  ShowUnitsAction = Item(FilterMenu, "Units", "Show/hide Units", QKeySequence("Ctrl+E"));
  // Ctrl+Z belongs to Undo.
  ShowCellTriggersAction =
      Item(FilterMenu, "CellTrigger", "Show/hide ZellTrigger", QKeySequence("Ctrl+G"));
  ShowWaypointsAction =
      Item(FilterMenu, "Waypoints", "Show/hide Waypoints", QKeySequence("Ctrl+W"));
  ShowTerrainAction = Item(FilterMenu, "Terrain", "Show/hide Terrain data", QKeySequence("Ctrl+T"));
  const ViewFilters& f = c_.View.Filters;
  // Pairs each item with the filter it stands for, so the marks start out in agreement with the
  // view.
  for (auto [item, on] :
       {std::pair{ShowUnitsAction, f.Units}, std::pair{ShowCellTriggersAction, f.CellTrigger},
        std::pair{ShowWaypointsAction, f.Waypoints}, std::pair{ShowTerrainAction, f.Terrain}}) {
    item->setCheckable(true);
    item->setChecked(on);
    // The action has flipped its own mark by the time it triggers.
    connect(item, &QAction::triggered, this, [this] {
      SyncFiltersFromItems();
      if (ScenarioLoaded()) MapView->RedrawMap(-1);
    });
  }
  FilterMenu->menuAction()->setVisible(false);
  connect(ShowAllAction, &QAction::triggered, this, [this] { showAllObjects(); });
  connect(ShowNoneAction, &QAction::triggered, this, [this] { showNoObjects(); });
}

// Builds the View menu. Minimap and Statistics are left out of the list of disabled items, so they
// work without a scenario.
void MainWindow::BuildViewMenu() {
  ViewMenu = menuBar()->addMenu("&View");
  BasicValuesAction = Item(ViewMenu, "Basic Values", "Edit Basic values");
  TeamTypesAction = Item(ViewMenu, "TeamTypes", "Edit TeamTypes", QKeySequence("F3"));
  TriggersAction = Item(ViewMenu, "Triggers", "Edit Triggers", QKeySequence("F4"));
  CountriesAction = Item(ViewMenu, "Countries", "Edit Countries");
  MapInfoAction = Item(ViewMenu, "Map Info", "Edit Map Info");
  // Numbers the pages in list order: Basic Values 0, TeamTypes 1, Triggers 2, Countries 3, Map
  // Info 4. The handler further down passes this number to editValues as the page to show, so
  // reordering the list changes which page each item opens.
  int tag = 0;
  for (QAction* page :
       {BasicValuesAction, TeamTypesAction, TriggersAction, CountriesAction, MapInfoAction})
    page->setData(tag++);
  ViewMenu->addSeparator();
  WaypointsWindowAction = Item(ViewMenu, "Waypoints and CellTriggers",
                               "Edit Waypoint and CellTrigger", QKeySequence("F5"));
  MinimapAction = Item(ViewMenu, "Minimap", "Show Minimap", QKeySequence("F6"));
  StatisticsAction =
      Item(ViewMenu, "Statistics and Options", "Edit Statistics and Options", QKeySequence("F9"));
  ViewMenu->addSeparator();
  RefreshAction = Item(ViewMenu, "Refresh", "Refresh the map", QKeySequence("F8"));
  for (QAction* a : {BasicValuesAction, TeamTypesAction, TriggersAction, CountriesAction,
                     MapInfoAction, WaypointsWindowAction, RefreshAction}) {
    a->setEnabled(false);
  }
  for (QAction* page :
       {BasicValuesAction, TeamTypesAction, TriggersAction, CountriesAction, MapInfoAction}) {
    connect(page, &QAction::triggered, this, [this, page] { editValues(page->data().toInt()); });
  }
  connect(WaypointsWindowAction, &QAction::triggered, this, [this] { toggleWaypointsWindow(); });
  connect(StatisticsAction, &QAction::triggered, this, [this] { showStatistics(); });
  connect(RefreshAction, &QAction::triggered, this, [this] { refreshMap(); });
  connect(MinimapAction, &QAction::triggered, this, [this] { toggleMinimap(); });
}

void MainWindow::BuildToolsAndHelpMenus() {
  ToolsMenu = menuBar()->addMenu("&Tools");
  RulesEditorAction = Item(ToolsMenu, "&Rules Editor", "Run the editor for rules.ini files");
  TerrainEditorAction = Item(ToolsMenu, "&Terrain Editor", "Run the Westwood Terrain Editor");
  RunGameAction = Item(ToolsMenu, "Red Alert (Win 95)", "Run Red Alert for 32Bit Windows");
  connect(RulesEditorAction, &QAction::triggered, this,
          [this] { StartRulesEditor(c_.Directories, c_.Messages); });
  connect(TerrainEditorAction, &QAction::triggered, this,
          [this] { StartTerrainEditor(c_.Directories, c_.Messages); });
  connect(RunGameAction, &QAction::triggered, this,
          [this] { StartGame(c_.Directories, c_.Messages); });

  HelpMenu = menuBar()->addMenu("&Help");
  HelpContentsAction = Item(HelpMenu, "Contents", "Show Help", QKeySequence::HelpContents);
  QuestionsAction = Item(HelpMenu, "Frequently Asked Questions", "Show Help");
  HelpMenu->addSeparator();
  AboutAction = Item(HelpMenu, "About BRINDLE...", "Show Info about this prog");
  connect(HelpContentsAction, &QAction::triggered, this, [this] { ShowHelpTopic(1); });
  connect(QuestionsAction, &QAction::triggered, this, [this] { ShowHelpTopic(16); });
  connect(AboutAction, &QAction::triggered, this, [this] {
    EnsureDialogs();
    if (progress_) progress_->ShowAsAbout();
  });
}

// Runs before the menus are built, so nothing here may touch a menu action directly; handlers may,
// since they run only on a click.
void MainWindow::BuildToolbar() {
  auto* files = new QToolBar("File", this);
  files->setObjectName("FileToolBar");
  files->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  // Makes one button with its hint both as tooltip and as status tip. The object name is set so
  // that the button can be found by name.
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
  OpenButton = button("OpenB", QStyle::SP_DialogOpenButton, "Open an existing mission (Ctrl+O)");
  SaveButton =
      button("SaveB", QStyle::SP_DialogSaveButton, "Save the mission to its file (Ctrl+S)");
  HelpButton = button("HelpB", QStyle::SP_DialogHelpButton, "Show help (F1)");
  addToolBar(Qt::TopToolBarArea, files);
  BuildObjectToolbar();
  SaveButton->setEnabled(false);
  connect(OpenButton, &QToolButton::clicked, this, [this] { openScenario(); });
  // Save: the open file's own path (a new scenario asks for one); Save As has its menu item.
  connect(SaveButton, &QToolButton::clicked, this, [this] {
    if (SaveAction->isEnabled()) saveScenario();
  });
  connect(HelpButton, &QToolButton::clicked, this, [this] { ShowHelpTopic(15); });
}

void MainWindow::BuildStatusBar() {
  Status = statusBar();
  Status->setObjectName("Status");
  for (size_t i = 0; i < kStatusWidths.size(); ++i) {
    auto* panel = new QLabel(Status);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    // With six widths, indexes 0 to 4 take this branch and index 5 takes the other.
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

// Returning true ends the handling here. Passed on, the base class would show the tip as a
// temporary message over the status bar's panels.
bool MainWindow::event(QEvent* e) {
  // Hints go to the last panel instead of covering the whole status bar.
  if (e->type() == QEvent::StatusTip) {
    StatusPanels[5]->setText(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

// Does two unrelated jobs for the whole application: it starts the work that waits for the
// window's first expose event, and it hands the map's Delete, W and Z key releases to the canvas
// when another widget of this window has the keyboard. Whatever it does not use goes on to the
// base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // What waits for this window's first picture comes after the exposure has been painted, as
  // the next thing the event loop does.
  if (shownAwaited_ && event->type() == QEvent::Expose &&
      watched == static_cast<QObject*>(windowHandle())) {
    // Cleared before the work is queued, so further expose events do not queue it again.
    shownAwaited_ = false;
    // The queued call runs only after control returns to the event loop, so writing the recent
    // list and building the dialogs do not hold up this expose event.
    QMetaObject::invokeMethod(
        this,
        [this] {
          StoreRecent();
          EnsureDialogs();
        },
        Qt::QueuedConnection);
  }
  if (event->type() != QEvent::KeyRelease) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Null when the watched object is not a widget. Qt delivers a key to the native window before
  // the widget, so taking only the widget's event keeps one key press from acting twice.
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool mapKey =
      key->key() == Qt::Key_Delete || key->key() == Qt::Key_W || key->key() == Qt::Key_Z;
  // The map's own keys come through the map; the others only from this window.
  if (!mapKey || widget == nullptr || widget == MapView->Canvas || widget->window() != this) {
    return QMainWindow::eventFilter(watched, event);
  }
  QWidget* focus = QApplication::focusWidget();
  const auto* combo = qobject_cast<QComboBox*>(focus);
  // Delete, W and Z mean text editing in these fields, so the key stays with them. A combo box
  // counts only when it is editable; a plain one lets the key through to the map.
  const bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                      qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
                      (combo && combo->isEditable());
  // With the keyboard on the map, the map has had the key already.
  if (typing || focus == MapView->Canvas || !MapView->Canvas->OnKeyRelease) {
    return QMainWindow::eventFilter(watched, event);
  }
  // Returning true afterwards keeps the focused widget from acting on the same key release.
  MapView->Canvas->OnKeyRelease(key);
  return true;
}

bool MainWindow::ScenarioLoaded() const { return MapView->ScenarioLoaded(); }

void MainWindow::ShowHelpTopic(int topic) {
  EnsureDialogs();
  if (help_) help_->ShowHelpTopic(topic);
}

// Lets the user pick a scenario and passes it to OpenFile, which does the checks and asks about
// unsaved changes.
void MainWindow::openScenario() {
  EnsureDialogs();
  std::error_code ec;
  const std::filesystem::path missionDir(c_.Directories.MissionDir);
  // Catches a path that is unset, gone or not a directory. Answering Yes leads to the options page
  // and ends here; any other answer still opens the explorer with the path as it stands. The error
  // code overload turns a failed lookup into false instead of an exception.
  if (c_.Directories.MissionDir.empty() || !std::filesystem::is_directory(missionDir, ec)) {
    if (c_.Messages.ShowCatalogueMessage(41, kIconQuestion | kStyleYesNo) == kButtonYes) {
      // The missions directory is what is missing: straight to the options.
      if (stats_) stats_->ShowStatistics(StatisticsWindow::kOptionsPage);
      return;
    }
  }
  if (!explorer_) return;
  explorer_->ShowAtDirectory(missionDir);
  if (explorer_->exec() != QDialog::Accepted) return;
  OpenFile(explorer_->ScenarioPath());
}

// Returns true when the file must not be loaded, after telling the user why, so callers just
// return. A size equal to the limit is still accepted.
bool MainWindow::RefusedForSize(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // If the size cannot be read, for example because the file is missing, the file is not refused
  // here, and the loader gets to report the failure.
  if (ec) return false;
  if (size == 0) {
    // An empty file holds no scenario: say which file, and keep what is open.
    c_.Messages.ShowBox(
        "Error while loading",
        path.filename().string() + " is empty: it holds no scenario.\r" + path.string(),
        kIconStop | kStyleOk);
    return true;
  }
  if (size <= kScenarioSizeLimit) return false;
  c_.Messages.ShowBox("Error while loading",
                      path.filename().string() + " is larger than " +
                          std::to_string(kScenarioSizeLimit >> 20) + " MB",
                      kIconStop | kStyleOk);
  return true;
}

// Records the size and write time of the file as it is now, for ChangedOnDisk to compare with at
// the next save. The time is asked for only if the size could be read, and any failure drops the
// stamp altogether, so half a stamp is never kept.
void MainWindow::RememberDiskStamp(const std::filesystem::path& path) {
  std::error_code ec;
  DiskStamp stamp{path, std::filesystem::file_size(path, ec), {}};
  if (!ec) stamp.Time = std::filesystem::last_write_time(path, ec);
  if (ec) {
    diskStamp_.reset();
    return;
  }
  diskStamp_ = std::move(stamp);
}

// Answers true only when the path is the very file that was stamped and its size or write time
// differs. No stamp, another file, a deleted file or a failed query all give false, and saving
// then goes ahead without the question.
bool MainWindow::ChangedOnDisk(const std::filesystem::path& path) const {
  if (!diskStamp_) return false;
  std::error_code ec;
  // Compares the files rather than the spelling of their paths, so a relative and an absolute path
  // to one file match.
  if (!std::filesystem::equivalent(path, diskStamp_->Path, ec) || ec) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  const auto time = std::filesystem::last_write_time(path, ec);
  return !ec && (size != diskStamp_->Size || time != diskStamp_->Time);
}

// Opens a scenario for the user, with all the questions that belong to it. Returns false if the
// file was refused, the user backed out or loading failed, and the document has not been replaced
// in any of these cases.
bool MainWindow::OpenFile(const std::filesystem::path& path) {
  // Refused before the unsaved-changes question: the open scenario stays exactly as it is.
  if (RefusedForSize(path)) return false;
  if (!ConfirmDiscardChanges()) return false;
  if (!OpenScenario(path)) return false;
  EnableEditing();
  return true;
}

// Reads the file into a separate Scenario and puts it in place only when the reading and the
// theater's pictures have both succeeded. It does not ask about unsaved changes, which OpenFile
// does beforehand. Every return after the progress window appears must call EndProgress, or the
// window stays in its progress state.
bool MainWindow::OpenScenario(const std::filesystem::path& path) {
  if (RefusedForSize(path)) return false;
  BusyCursorOver busy(MapView->Canvas);
  EnsureDialogs();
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
  // Checked before the document is replaced, because the new map cannot be drawn without its
  // theater's pictures.
  if (!EnsureTheaterArt(c_.Art, TheaterOf(loaded.MapInfo), c_.Tables, c_.Pictures, c_.Messages)) {
    // The box has been shown; without its pictures the editor cannot go on.
    progress_->EndProgress();
    QCoreApplication::exit(kExitPictures);
    return false;
  }
  // Must come before the scenario can be saved again, since SaveTo measures the file against this
  // stamp.
  RememberDiskStamp(path);
  c_.Messages.ShowStage("Fill Lists");
  TakeScenario(std::move(loaded), path);
  c_.Messages.SetProgress(0);
  progress_->EndProgress();
  MapView->RedrawMap(-1);
  MapView->UpdateScrollRanges();
  MapView->KeepOffsetInRange();
  RememberRecent(path);
  return true;
}

// Takes over a scenario that was read, and perhaps drawn, before the window got it. The stamp is
// built from the size and time that came with the read data instead of asking the disk again, so a
// change made since that reading still shows up at the next save.
bool MainWindow::OpenReadScenario(StartupScenario&& read) {
  if (!EnsureTheaterArt(c_.Art, TheaterOf(read.Model.MapInfo), c_.Tables, c_.Pictures,
                        c_.Messages)) {
    return false;
  }
  diskStamp_ = DiskStamp{read.Path, read.FileSize, read.FileTime};
  // Tells whether the map has already been drawn; a null picture means it still has to be.
  const bool drawn = !read.View.MapPicture.isNull();
  TakeScenario(std::move(read.Model), read.Path);
  if (drawn) {
    // Follows TakeScenario, which resizes the view's picture for the new map; moved in earlier,
    // the finished picture would be subject to that resize. The occupancy grid comes from the same
    // drawing and is taken over along with it.
    c_.View.MapPicture = std::move(read.View.MapPicture);
    c_.View.OccupancyGrid = read.View.OccupancyGrid;
    MapView->ShowFullRedraw();
  } else {
    MapView->RedrawMap(-1);
  }
  MapView->UpdateScrollRanges();
  MapView->KeepOffsetInRange();
  // The list is written once the window is on screen.
  RememberRecent(read.Path, false);
  EnableEditing();
  return true;
}

// The step shared by both ways of opening. The caller must redraw the map or supply a finished
// picture right afterwards, because the picture is only resized here. The path is set on the model
// before the move, as the model must not be used after it.
void MainWindow::TakeScenario(Scenario&& loaded, const std::filesystem::path& path) {
  loaded.ScenarioPath = path.string();
  ReplaceDocument(std::move(loaded));
  // A full redraw follows, which writes every pixel.
  ResizeMapPictureForFullRedraw(c_.View, c_.Model);
  MapView->Canvas->update();
  if (minimap_) minimap_->placeCanvas();
  MapView->SetScenarioLoaded(true);
  if (Problems) Problems->SetScenarioOpen(true);
  ClearStatusTexts();
}

// Swaps in a new model and drops whatever still refers to the old one: open wizards, a stroke
// under way, selections and toolbar choices. The selections go first because they are indexes into
// the old records and would point at unrelated ones, or past the end, in the new model.
void MainWindow::ReplaceDocument(Scenario&& model) {
  CloseWizards();
  healthGesture_ = 0;
  // A stroke under way ends in the old history, which then goes.
  Toolbox->ActivateSelect();
  Tools->ForgetSelection();
  c_.View.SelectedUnit = c_.View.SelectedWaypoint = c_.View.SelectedCellTrigger = -1;
  selectedKept_.reset();
  c_.Document.Replace(std::move(model));
  // The toolbar's choices named the last scenario's records.
  for (QComboBox* box : {CountryCombo, ActionCombo, TriggerCombo}) box->clear();
  ShowNoSelection();
  MapView->SetSelectionFrame({});
}

// Resizes the picture for a changed map size and passes the canvas's button colour along as the
// fill. TakeScenario uses the other resize function because a full redraw follows there.
void MainWindow::SizeMapPicture() {
  ResizeMapPicture(c_.View, c_.Model, MapView->Canvas->palette().color(QPalette::Button));
  MapView->Canvas->update();
  if (minimap_) minimap_->placeCanvas();
}

// Turns on everything that was held back while no scenario was open. Running it again for the next
// scenario does no harm, since it only sets states.
void MainWindow::EnableEditing() {
  EditMenu->menuAction()->setVisible(true);
  FilterMenu->menuAction()->setVisible(true);
  for (QAction* a : {SaveAction, SaveAsAction, ScenarioManagerAction, ImportMapAction,
                     BasicValuesAction, TeamTypesAction, TriggersAction, CountriesAction,
                     MapInfoAction, WaypointsWindowAction, RefreshAction}) {
    a->setEnabled(true);
  }
  SaveButton->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{ZoomToUnitButton, ToTriggerButton, HealthSlider,
                                                    ObjectChooser, MapView->Canvas}) {
    w->setEnabled(true);
  }
  for (QToolButton* kind : KindButtons) kind->setEnabled(true);
  Toolbox->Actions()->setEnabled(true);
  // With a unit selected, the toolbar shows that unit's values, and they must not be replaced by
  // the placement choices.
  if (c_.View.SelectedUnit < 0) ShowPlacementChoices();
  ShowMapDocks(true);
  if (Start) Start->hide();
}

// Creates the page once; later calls return at once. It lies over the map view as its child, and
// EnableEditing hides it when a scenario opens.
void MainWindow::CreateStartPage() {
  if (Start) return;
  Start = new StartPage(MapView);
  Start->NewScenario = [this] { Tools->newScenario(); };
  Start->OpenScenario = [this] { openScenario(); };
  Start->OpenRecent = [this](const QString& path) { OpenFile(path.toStdString()); };
  Start->ShowOptions = [this] {
    EnsureDialogs();
    if (stats_) stats_->ShowStatistics(StatisticsWindow::kOptionsPage);
    // The user may have set folders on the options page, so the notice is worked out again.
    UpdateStartNotice();
  };
  Start->SetRecent(recent_);
  UpdateStartNotice();
  if (ScenarioLoaded()) Start->hide();
}

// Names the settings that still need a path, or clears the notice when there are none. The two
// folders must also exist on disk, while the rules editor counts as missing only when its path is
// empty.
void MainWindow::UpdateStartNotice() {
  if (!Start) return;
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
  // Joins the names as a sentence would. One stands alone, two give "the missions folder and the
  // rules editor", and three give "the Red Alert folder, the missions folder and the rules
  // editor".
  const QString list = missing.size() == 1 ? missing.first()
                                           : missing.mid(0, missing.size() - 1).join(", ") +
                                                 " and " + missing.last();
  Start->SetNotice("To open, test and install missions, tell Brindlewood where to find " + list +
                   " on the Options page.");
}

// Needs the map view and the window itself, so it runs after both are set up. The tool actions
// stay disabled until EnableEditing.
void MainWindow::CreateTools() {
  Toolbox =
      new ToolManager(c_.Document, c_.Tables, c_.View, c_.Art, c_.Pictures, *MapView, *this, this);
  Toolbox->PointerMoved = [this](int cell) { UpdateStatusTexts(cell); };
  Toolbox->Actions()->setEnabled(false);
  ToolBar = addToolBar("Tools");
  ToolBar->setObjectName("ToolBar");
  ToolBar->addActions(Toolbox->Actions()->actions());
  ToolBar->setIconSize(QSize(24, 24));
  DecorateToolActions();
  Tools = new MapTools(*this, c_, *Toolbox);
}

// Returns true when the caller may throw the open scenario away. No leaves the changes unsaved and
// goes on, Cancel stops the caller, and Yes goes on only if the save worked, so a cancelled file
// dialog or a write error also keeps the scenario open.
bool MainWindow::ConfirmDiscardChanges() {
  if (!ScenarioLoaded() || c_.Document.Saved()) return true;
  const int answer =
      c_.Messages.ShowBox(kProgramTitle, kUnsavedQuestion, kIconQuestion | kStyleYesNoCancel);
  if (answer == kButtonYes) return SaveTo(c_.Model.ScenarioPath);
  return answer == kButtonNo;
}

void MainWindow::saveScenarioAs() {
  if (!ScenarioLoaded()) return;
  const QString chosen = AskSavePath();
  if (chosen.isEmpty()) return;
  SaveTo(chosen.toStdString());
}

void MainWindow::saveScenario() {
  if (!ScenarioLoaded()) return;
  SaveTo(c_.Model.ScenarioPath);
}

// The single way to disk for Save, Save As and the unsaved-changes question. It returns true only
// after the file has been written. An empty path asks for a name and calls itself once more with
// the answer, which is known not to be empty.
bool MainWindow::SaveTo(const std::filesystem::path& path) {
  if (path.empty()) {  // untitled: the first save names the file
    const QString chosen = AskSavePath();
    return !chosen.isEmpty() && SaveTo(chosen.toStdString());
  }
  // The answers are Overwrite, Save As and Cancel, reported as Yes, No and Cancel. Only Overwrite
  // falls through to the write below.
  if (ChangedOnDisk(path)) {
    const int answer =
        c_.Messages.ShowBox("File changed",
                            path.filename().string() +
                                " has been changed by another program since it was opened here.\r"
                                "Overwrite it, save under another name, or cancel?",
                            kIconQuestion | kStyleOverwriteSaveAsCancel);
    if (answer == kButtonCancel) return false;
    if (answer == kButtonNo) {
      const QString chosen = AskSavePath();
      if (chosen.isEmpty()) return false;
      const std::filesystem::path other = chosen.toStdString();
      std::error_code ec;
      // Save As naming the same file again is an overwrite the user has chosen.
      if (std::filesystem::equivalent(other, path, ec)) diskStamp_.reset();
      return SaveTo(other);
    }
  }
  std::string error;
  if (!SaveScenario(c_.Model, c_.Tables, path, c_.Messages, &error)) {
    // The writer says why: a folder that is gone, a read-only target, a broken reference.
    c_.Messages.ShowBox("Save File", "An error occurred while saving:\r" + error,
                        kIconStop | kStyleOk);
    return false;
  }
  {
    std::error_code ec;
    if (std::filesystem::equivalent(path, c_.Model.ScenarioPath, ec)) RememberDiskStamp(path);
  }
  c_.Document.MarkSaved(path.string());
  RememberRecent(path);
  return true;
}

// Replaces the map with one from another mission as a single undoable step. Each question or
// failure on the way returns before the step is applied.
void MainWindow::importMap() {
  if (!ScenarioLoaded()) return;
  if (c_.Messages.ShowCatalogueMessage(39, kIconQuestion | kStyleYesNo) != kButtonYes) return;
  const QString chosen = AskImportPath();
  if (chosen.isEmpty()) return;
  // Another theater's terrain numbers name other pictures here: asked before it goes on.
  if (const std::optional<ScenarioHeader> source = ReadScenarioHeaderFile(chosen.toStdString());
      source && source->Snow != c_.Model.MapInfo.Snow) {
    const std::string theirs = source->Snow ? "SNOW" : "TEMPERATE";
    const std::string ours = c_.Model.MapInfo.Snow ? "SNOW" : "TEMPERATE";
    const std::string text = QFileInfo(chosen).fileName().toStdString() + " is a " + theirs +
                             " map and this mission is " + ours +
                             ": its terrain will show with this mission's pictures.\r"
                             "Import it anyway?";
    if (c_.Messages.ShowBox("Import Map", text, kIconQuestion | kStyleYesNo) != kButtonYes) {
      return;
    }
  }
  std::string error;
  std::optional<ImportedMap> map =
      ReadImportedMap(chosen.toStdString(), c_.Model, c_.Tables, &error);
  if (!map) {
    // The reader may fail without giving a reason, and the box then falls back to a plain "Error".
    c_.Messages.ShowBox("Error while loading", error.empty() ? "Error" : error,
                        kIconStop | kStyleOk);
    return;
  }
  EditStep step("Import Map");
  ImportPackedMap(c_.Model, step, std::move(*map));
  c_.Document.Apply(std::move(step));
  c_.Messages.ShowBox("Background replaced", "Please save and reload your mission NOW!",
                      kIconInformation | kStyleOk);
}

void MainWindow::undo() { c_.Document.Undo(); }

void MainWindow::redo() { c_.Document.Redo(); }

// Sets the state and caption of both items from the history. After an import the first reads "Undo
// Import Map"; with nothing to undo it is a greyed "Undo". The step names come from the EditStep
// constructors, so those texts are visible to the user.
void MainWindow::UpdateUndoItems() {
  const EditHistory& history = c_.Document.History();
  const bool canUndo = history.CanUndo();
  const bool canRedo = history.CanRedo();
  UndoAction->setEnabled(canUndo);
  RedoAction->setEnabled(canRedo);
  UndoAction->setText(canUndo ? "Undo " + QString::fromStdString(history.UndoName()) : "Undo");
  RedoAction->setText(canRedo ? "Redo " + QString::fromStdString(history.RedoName()) : "Redo");
}

// The star marks unsaved changes: an edited a.ini shows the program title, " - " and "a.ini*".
void MainWindow::UpdateCaption() {
  const QString name = FileNameOf(c_.Document.Path());
  QString caption = QString(kProgramTitle) + " - " + (name.isEmpty() ? "Untitled" : name);
  if (!c_.Document.Saved()) caption += "*";
  setWindowTitle(caption);
}

// The step is filled from the model first and takes effect through Document.Apply, which makes the
// deletion one undo entry. The other bulk deletions follow the same pattern.
void MainWindow::deleteAllUnits() {
  EditStep step("Delete All Units");
  DeleteAllUnitsEdit(c_.Model, step);
  // The selected index would name a unit that no longer exists, so it is cleared before the step
  // is applied.
  c_.View.SelectedUnit = -1;
  selectedKept_.reset();
  c_.Document.Apply(std::move(step));
}

void MainWindow::deleteAllWaypoints() {
  EditStep step("Delete All Waypoints");
  DeleteAllWaypointsEdit(c_.Model, step);
  c_.Document.Apply(std::move(step));
}

void MainWindow::deleteAllCellTriggers() {
  EditStep step("Delete All CellTrigger");
  DeleteAllCellTriggersEdit(c_.Model, step);
  c_.Document.Apply(std::move(step));
}

void MainWindow::deleteAllTriggers() {
  EditStep step("Delete All Trigger");
  // Uses the parameter references built from the tables in the constructor, as the team deletion
  // below does too.
  DeleteAllTriggersEdit(c_.Model, step, references_);
  c_.Document.Apply(std::move(step));
}

void MainWindow::deleteAllTeamTypes() {
  EditStep step("Delete All TeamTypes");
  DeleteAllTeamsEdit(c_.Model, step, references_);
  c_.Document.Apply(std::move(step));
}

// Copies the menu marks into the view's filters. The values are given by position, so their order
// must match the order of the fields in ViewFilters.
void MainWindow::SyncFiltersFromItems() {
  c_.View.Filters = {ShowUnitsAction->isChecked(), ShowCellTriggersAction->isChecked(),
                     ShowWaypointsAction->isChecked(), ShowTerrainAction->isChecked()};
}

// Flips a filter from code. setChecked does not emit triggered, so the handler from
// BuildFilterMenu does not run and the sync and redraw are done here.
void MainWindow::toggleFilter(QAction* item) {
  item->setChecked(!item->isChecked());
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void MainWindow::showAllObjects() {
  for (QAction* item :
       {ShowUnitsAction, ShowCellTriggersAction, ShowWaypointsAction, ShowTerrainAction})
    item->setChecked(true);
  // One sync and one redraw after all the marks are set, instead of one for each item.
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void MainWindow::showNoObjects() {
  for (QAction* item :
       {ShowUnitsAction, ShowCellTriggersAction, ShowWaypointsAction, ShowTerrainAction})
    item->setChecked(false);
  SyncFiltersFromItems();
  if (ScenarioLoaded()) MapView->RedrawMap(-1);
}

void MainWindow::refreshMap() {
  if (!ScenarioLoaded()) return;
  MapView->Canvas->update();
  // Wipes the old picture first, so nothing stale is left where the redraw does not paint.
  c_.View.MapPicture.fill(MapView->Canvas->palette().color(QPalette::Button));
  MapView->RedrawMap(-1);
}

// Adds the path to the recent list and rebuilds the menu. With storeNow false the writing is put
// off, and the flag remembers that it is still owed.
void MainWindow::RememberRecent(const std::filesystem::path& path, bool storeNow) {
  recent_ = WithRecent(recent_, QString::fromStdString(path.string()));
  recentUnstored_ = true;
  if (storeNow) StoreRecent();
  RefreshRecentMenu();
}

// Writes the list only if it has changed since the last write, so the calls from the expose
// handler and the destructor cost nothing when there is no news.
void MainWindow::StoreRecent() {
  if (!recentUnstored_) return;
  recentUnstored_ = false;
  StoreRecentScenarios(recent_);
}

void MainWindow::RefreshRecentMenu() {
  // The start page shows the same list, so both are updated together.
  if (Start) Start->SetRecent(recent_);
  RecentMenu->clear();
  if (recent_.isEmpty()) {
    RecentMenu->addAction("(none)")->setEnabled(false);
    return;
  }
  int number = 1;
  for (const QString& path : recent_) {
    QAction* a =
        RecentMenu->addAction(QString("&%1 %2").arg(number++).arg(QFileInfo(path).fileName()));
    a->setStatusTip(path);
    a->setData(path);
    // A file that has gone keeps its entry but cannot be chosen.
    a->setEnabled(QFileInfo::exists(path));
    // The path is captured by value because opening a file replaces recent_ and rebuilds this menu
    // while the handler is still running.
    connect(a, &QAction::triggered, this, [this, path] { OpenFile(path.toStdString()); });
  }
}

bool MainWindow::AskToQuit() {
  // Only unsaved changes are worth a question; with nothing to lose the program just ends.
  return ConfirmDiscardChanges();
}

// Sets quitting_ before closing so that closeEvent does not ask again. After the answer No the
// changes are still unsaved, and the same question would otherwise appear twice.
void MainWindow::quit() {
  if (!AskToQuit()) return;
  quitting_ = true;
  close();
}

// Also reached when the window is closed by its frame, where quitting_ is not set yet and the
// question has to be asked here. Ignoring the event keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (quitting_ || AskToQuit()) {
    quitting_ = true;
    SaveLayout();
    event->accept();
  } else {
    event->ignore();
  }
}

// Opens the first local scenario file in the list and ignores the rest. The result is that of
// OpenFile, so a refused or cancelled file gives false and no later one is tried.
bool MainWindow::OpenDroppedUrls(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (url.isLocalFile() && IsScenarioFile(url.toLocalFile())) {
      return OpenFile(url.toLocalFile().toStdString());
    }
  }
  return false;
}

// Accepts the drag as soon as one entry could be opened, by the same test as OpenDroppedUrls.
// Without acceptance Qt sends no drop event to this window.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && IsScenarioFile(url.toLocalFile())) {
      event->acceptProposedAction();
      return;
    }
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (OpenDroppedUrls(event->mimeData()->urls())) event->acceptProposedAction();
}

}  // namespace brindle
