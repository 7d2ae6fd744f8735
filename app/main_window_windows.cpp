// MainWindow's other windows: creating them once in their start-up order, the commands that show
// them, and keeping every window current after a step, an undo or a redo.

#include <QDockWidget>
#include <QTreeWidget>
#include <algorithm>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/problem_list.h"
#include "app/properties_dialog.h"
#include "app/scenario_explorer.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "mapview/map_scroll.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"

namespace brindle {

void MainWindow::CreateStatisticsWindow() {
  StatisticsLinks links{c_.Model, c_.Tables, c_.Messages, c_.Paths.OptionsFile()};
  links.ScenarioLoaded = [this] { return ScenarioLoaded(); };
  links.CurrentOptions = [this] {
    return ProgramOptions{c_.Directories.GameDir, c_.Directories.MissionDir,
                          c_.Directories.RulesEditorPath, c_.View.Options};
  };
  links.TakeOptions = [this](const ProgramOptions& o) {
    c_.Directories.GameDir = o.GameDir;
    c_.Directories.MissionDir = o.MissionDir;
    c_.Directories.RulesEditorPath = o.RulesEditorPath;
    c_.View.Options = o.Display;
    UpdateStartNotice();
    // New colours and switches show at once.
    if (ScenarioLoaded()) MapView->RedrawMap(-1);
  };
  links.GoToCell = [this](int cell) { GoToCell(cell); };
  links.OpenTrigger = [this](int trigger) {
    if (ShowTrigger) ShowTrigger(trigger);
  };
  links.OpenTeam = [this](int team) { OpenTeam(team); };
  stats_ = new StatisticsWindow(std::move(links), this);
}

void MainWindow::CreateDocks() {
  waypoints_ =
      new WaypointsWindow(c_.Model, c_.Tables, c_.View, c_.Messages, StepsFrom(waypoints_), this);
  ConnectWaypointsWindow();
  WaypointsDock = new QDockWidget("Waypoints and Cell Triggers", this);
  minimap_ = new MinimapWindow(c_.Model, c_.Tables, c_.View, *MapView, this);
  MinimapDock = new QDockWidget("Minimap", this);
  minimap_->ShowCellNumber = [this](const QString& text) { StatusPanels[0]->setText(text); };
  MapView->RebuildMinimap = [this] { minimap_->RebuildMinimap(); };
  MapView->PaintMinimap = [this] { minimap_->PaintMinimap(); };
  BuildDocks();
}

void MainWindow::CreateDialogsWhenShown(std::function<ProgressWindow&()> makeProgress) {
  makeProgress_ = std::move(makeProgress);
  shownAwaited_ = true;
}

void MainWindow::EnsureDialogs() {
  if (dialogsMade_ || !makeProgress_) return;
  dialogsMade_ = true;
  CreateStatisticsWindow();
  progress_ = &makeProgress_();
  help_ = new HelpWindow(this);
  CreateEditValues();
  CreateScenarioManager();
  properties_ =
      new ObjectPropertiesDialog(c_.Model, c_.Tables, c_.Pictures, c_.Art.BaseMarker, this);
  explorer_ = new ScenarioExplorer({c_.Tables,
                                    c_.Messages,
                                    c_.Art,
                                    c_.Pictures,
                                    [this](int topic) { ShowHelpTopic(topic); },
                                    {}},
                                   this);
  // Made after a scenario opened, the lists show it as an open fills them.
  if (ScenarioLoaded()) FillListsAfterOpen();
}

void MainWindow::CreateEditValues() {
  values_ = new EditValuesDialog(c_.Model, c_.Tables, c_.Messages, StepsFrom(values_), this);
  auto help = [this](int topic) { ShowHelpTopic(topic); };
  auto linksFor = [&](StepSink steps) {
    return EditorLinks{c_.Model, c_.Tables, c_.Messages, std::move(steps), help};
  };
  // The wizards belong to Edit Values: while it runs modally they must still take input. A
  // wizard's steps come from its list page, which shows them.
  teamWizard_ = new TeamTypeWizard(linksFor(StepsFrom(teamPage_)), values_);
  triggerWizard_ = new TriggerWizardDialog(linksFor(StepsFrom(triggerPage_)), values_);
  teamPage_ = new TeamListPage(linksFor(StepsFrom(teamPage_)), *teamWizard_);
  triggerPage_ = new TriggerListPage(linksFor(StepsFrom(triggerPage_)), *triggerWizard_);
  values_->InstallTeamTypesPage(teamPage_);
  values_->InstallTriggersPage(triggerPage_);
  triggerPage_->RevealPage = [this] { RevealValues(EditValuesDialog::kTriggersPage); };
  connect(values_, &EditValuesDialog::mapRedrawRequested, this, [this] { RedrawAfterMapChange(); });
  connect(values_, &EditValuesDialog::helpRequested, this, help);
}

void MainWindow::CreateScenarioManager() {
  ScenarioManagerLinks links{c_.Model, c_.Tables, c_.Messages};
  links.GameDir = [this] { return c_.Directories.GameDir; };
  links.HandStep = StepsFrom(manager_);
  links.ShowHelp = [this](int topic) { ShowHelpTopic(topic); };
  manager_ = new ScenarioManager(std::move(links), this);
}

// --- Commands ---

void MainWindow::editValues(int tag) {
  EnsureDialogs();
  if (!values_ || !ScenarioLoaded()) return;
  values_->SelectPage(tag);
  // Shown without modality by a trigger button, it has to be hidden to become modal.
  if (values_->isVisible()) {
    values_->hide();
  } else {
    RefreshRecordPages();
  }
  values_->exec();
}

void MainWindow::RevealValues(int page) {
  EnsureDialogs();
  values_->SelectPage(page);
  if (!values_->isVisible()) {
    RefreshRecordPages();
    values_->show();
  }
  values_->raise();
  values_->activateWindow();
}

void MainWindow::toggleWaypointsWindow() {
  if (!WaypointsDock || !ScenarioLoaded()) return;
  WaypointsDock->setVisible(!WaypointsDock->isVisible());
  if (WaypointsDock->isVisible()) WaypointsDock->raise();
}

void MainWindow::showStatistics() {
  EnsureDialogs();
  if (stats_) stats_->ShowStatistics();
}

void MainWindow::openScenarioManager() {
  EnsureDialogs();
  if (manager_ && ScenarioLoaded()) manager_->ShowManager();
}

void MainWindow::ScrollViewToCell(int cell) {
  if (!ScenarioLoaded()) return;
  c_.View.ViewOffset = ScrollToCell(MapView->Canvas->size(), ExtentOf(c_.Model), cell);
  MapView->PresentView();
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void MainWindow::GoToCell(int cell) {
  if (cell < 0 || cell >= kGridCells) return;
  ScrollViewToCell(cell);
}

void MainWindow::OpenTeam(int team) {
  EnsureDialogs();
  if (!teamPage_ || team < 0 || team >= c_.Model.TeamList.Count()) return;
  RevealValues(EditValuesDialog::kTeamTypesPage);
  if (teamPage_->TeamListView->topLevelItemCount() != c_.Model.TeamList.Count()) {
    teamPage_->RefreshTeamList();
  }
  QTreeWidgetItem* row = teamPage_->TeamListView->topLevelItem(team);
  if (row != nullptr && row->isHidden()) teamPage_->FilterEdit->clear();
  if (row == nullptr || row->isHidden()) return;
  teamPage_->TeamListView->setCurrentItem(row);
  row->setSelected(true);
  teamPage_->TeamListView->scrollToItem(row);
  teamPage_->TeamListView->setFocus();
}

// --- Keeping the windows current ---

void MainWindow::ListenWith(ScenarioDocument::Listener listener) {
  listening_.push_back(c_.Document.Listen(std::move(listener)));
}

void MainWindow::ListenToDocument() {
  ListenWith([this](const DocumentChange& change) { FollowChange(change); });
  ListenWith([this](const DocumentChange& change) { RefreshWindows(change); });
  ListenWith([this](const DocumentChange& change) {
    // Shown modally, the statistics are filled as they open; shown, they follow.
    if (stats_ && stats_->isVisible() && change.How != DocumentChange::Cause::Saved) {
      stats_->RefreshFromModel();
    }
  });
  ListenWith([this](const DocumentChange&) {
    UpdateCaption();
    UpdateUndoItems();
  });
  // The problem list checks the scenario again; the status bar forgets what was deleted.
  ListenWith([this](const DocumentChange&) {
    if (Problems) Problems->ScenarioChanged();
    RefreshStatusTexts();
  });
}

void MainWindow::FollowChange(const DocumentChange& change) {
  using Cause = DocumentChange::Cause;
  if (change.How == Cause::Saved || change.How == Cause::Replaced) return;
  // The map's own edits show their selection themselves.
  if (change.Source != MapView) RefreshToolbarSelection();
  // A step with a source has been drawn by it (the map's edits draw their cells, the windows
  // ask for what they changed); menu commands, undo and redo are drawn here, with the picture
  // following an undone rectangle or theater.
  if (change.Source == nullptr) {
    RedrawAfterMapChange();
    UpdateSelectionFrame();
  }
}

void MainWindow::RefreshWindows(const DocumentChange& change) {
  using Cause = DocumentChange::Cause;
  if (change.How == Cause::Saved) return;
  if (change.How == Cause::Replaced) {
    FillListsAfterOpen();
    return;
  }
  const void* source = change.Source;
  const bool fromMap = source == MapView;
  // The window that handed the step shows it already; refilling it would drop what the user
  // has typed but not yet stored. Edit Values' own fields change only through its own steps.
  if (values_ && source == nullptr) values_->RefreshFromModel();
  // The Links columns count the references objects on the map hold: map edits refill the pages
  // while Edit Values shows them, else before it shows them next.
  const bool pagesShown = values_ && values_->isVisible();
  if (triggerPage_ && source != triggerPage_ && (!fromMap || pagesShown)) {
    triggerPage_->RefreshTriggerList();
  }
  if (teamPage_ && source != teamPage_ && (!fromMap || pagesShown)) teamPage_->RefreshTeamList();
  if (waypoints_ && source != waypoints_ &&
      (!fromMap || change.Touches(kPartWaypoints | kPartCellTriggers))) {
    waypoints_->RefreshFromModel();
  }
}

void MainWindow::RefreshRecordPages() {
  if (triggerPage_) triggerPage_->RefreshTriggerList();
  if (teamPage_) teamPage_->RefreshTeamList();
}

void MainWindow::RefreshToolbarSelection() {
  // Selections name list positions; one past the end of its list names nothing now.
  if (c_.View.SelectedUnit >= c_.Model.UnitList.Count()) c_.View.SelectedUnit = -1;
  if (c_.View.SelectedCellTrigger >= c_.Model.CellTriggerList.Count()) {
    c_.View.SelectedCellTrigger = -1;
  }
  if (c_.View.SelectedWaypoint >= 0 && c_.View.SelectedWaypoint < kWaypointCount &&
      c_.Model.Waypoints[static_cast<size_t>(c_.View.SelectedWaypoint)] < 0) {
    c_.View.SelectedWaypoint = -1;
  }
  if (selectedKept_ && !KeptEntryOf(c_.Model, *selectedKept_)) selectedKept_.reset();
  if (c_.View.SelectedUnit >= 0) {
    ShowSelectedUnit(c_.View.SelectedUnit);
  } else if (selectedKept_) {
    ShowKeptSelection();
  } else {
    ShowNoSelection();
  }
}

void MainWindow::CloseWizards() {
  if (triggerWizard_ && triggerWizard_->isVisible()) triggerWizard_->cancel();
  if (teamWizard_ && teamWizard_->isVisible()) teamWizard_->cancel();
}

void MainWindow::FillListsAfterOpen() {
  if (teamPage_) teamPage_->TeamListView->clearSelection();
  if (triggerPage_) triggerPage_->TriggerListView->clearSelection();
  if (values_) {
    values_->RefreshBasicList();
    values_->LoadMapPage();
  }
  if (teamPage_) teamPage_->RefreshTeamList();
  if (waypoints_) waypoints_->RefreshFromModel();
  c_.Messages.SetProgress(95);
  if (triggerPage_) triggerPage_->RefreshTriggerList();
  if (values_) {
    values_->RefreshCountryList();
    values_->countryChosen();
    values_->LoadLegalTexts();
  }
  c_.Messages.SetProgress(100);
}

void MainWindow::RedrawAfterMapChange() {
  if (!ScenarioLoaded()) return;
  if (!EnsureTheaterArt(c_.Art, TheaterOf(c_.Model.MapInfo), c_.Tables, c_.Pictures, c_.Messages)) {
    return;
  }
  const int width = std::max<int>(c_.Model.MapInfo.Width, 1) * kCellPixels + kCellPixels;
  const int height = std::max<int>(c_.Model.MapInfo.Height, 1) * kCellPixels + kCellPixels;
  if (c_.View.MapPicture.size() != QSize(width, height)) {
    ResizeMapPicture(c_.View, c_.Model, MapView->Canvas->palette().color(QPalette::Button));
  }
  if (minimap_) minimap_->placeCanvas();
  MapView->UpdateScrollRanges();
  MapView->KeepOffsetInRange();
  MapView->RedrawMap(-1);
  // The frame is in picture pixels, which move with the rectangle's corner.
  UpdateSelectionFrame();
}

}  // namespace brindle
