// TMap's other windows: creating them once in their start-up order, the commands that show
// them, and keeping every window current after a step, an undo or a redo.

#include <QDockWidget>
#include <QTreeWidget>
#include <algorithm>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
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

void TMap::CreateStatisticsWindow() {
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
  stats_ = new TStats(std::move(links), this);
}

void TMap::CreateLaterWindows(TForm3& progress) {
  progress_ = &progress;
  help_ = new THelpWindow(this);
  CreateEditValues();
  CreateScenarioManager();
  waypoints_ = new TForm7(
      c_.Model, c_.Tables, c_.View, c_.Messages,
      [this](EditStep&& step) { HandWindowStep(std::move(step), StepSource::Waypoints); }, this);
  ConnectWaypointsWindow();
  WaypointsDock = new QDockWidget("Waypoints and Cell Triggers", this);
  minimap_ = new TForm8(c_.Model, c_.Tables, c_.View, *MapView, this);
  MinimapDock = new QDockWidget("Minimap", this);
  minimap_->ShowCellNumber = [this](const QString& text) { StatusPanels[0]->setText(text); };
  MapView->RebuildMinimap = [this] { minimap_->RebuildMinimap(); };
  MapView->PaintMinimap = [this] { minimap_->PaintMinimap(); };
  properties_ = new TForm9(c_.Model, c_.Tables, c_.Pictures, c_.Art.BaseMarker, this);
  explorer_ = new TOpenF({c_.Tables,
                          c_.Messages,
                          c_.Art,
                          c_.Pictures,
                          [this](int topic) { ShowHelpTopic(topic); },
                          {}},
                         this);
  BuildDocks();
}

void TMap::CreateEditValues() {
  values_ = new TForm1(
      c_.Model, c_.Tables, c_.Messages,
      [this](EditStep&& step) { HandWindowStep(std::move(step), StepSource::Values); }, this);
  auto help = [this](int topic) { ShowHelpTopic(topic); };
  auto linksFor = [&](StepSource source) {
    return EditorLinks{c_.Model, c_.Tables, c_.Messages,
                       [this, source](EditStep&& step) { HandWindowStep(std::move(step), source); },
                       help};
  };
  // The wizards belong to Edit Values: while it runs modally they must still take input.
  teamWizard_ = new TForm2(linksFor(StepSource::Teams), values_);
  triggerWizard_ = new TForm5(linksFor(StepSource::Triggers), values_);
  teamPage_ = new TTeamListPage(linksFor(StepSource::Teams), *teamWizard_);
  triggerPage_ = new TTriggerListPage(linksFor(StepSource::Triggers), *triggerWizard_);
  values_->InstallTeamTypesPage(teamPage_);
  values_->InstallTriggersPage(triggerPage_);
  triggerPage_->RevealPage = [this] { RevealValues(TForm1::kTriggersPage); };
  ShowTrigger = [this](int trigger) { triggerPage_->ShowTrigger(trigger); };
  connect(values_, &TForm1::mapRedrawRequested, this, [this] { RedrawAfterMapChange(); });
  connect(values_, &TForm1::helpRequested, this, help);
}

void TMap::CreateScenarioManager() {
  ScenarioManagerLinks links{c_.Model, c_.Tables, c_.Messages};
  links.GameDir = [this] { return c_.Directories.GameDir; };
  links.HandStep = [this](EditStep&& step) {
    HandWindowStep(std::move(step), StepSource::Manager);
  };
  links.ShowHelp = [this](int topic) { ShowHelpTopic(topic); };
  manager_ = new TForm6(std::move(links), this);
}

// --- Commands ---

void TMap::Allgemein1Click(int tag) {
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

void TMap::RevealValues(int page) {
  values_->SelectPage(page);
  if (!values_->isVisible()) {
    RefreshRecordPages();
    values_->show();
  }
  values_->raise();
  values_->activateWindow();
}

void TMap::WegpunkteZelltrigger1Click() {
  if (!WaypointsDock || !ScenarioLoaded()) return;
  WaypointsDock->setVisible(!WaypointsDock->isVisible());
  if (WaypointsDock->isVisible()) WaypointsDock->raise();
}

void TMap::Statistiken1Click() {
  if (stats_) stats_->ShowStatistics();
}

void TMap::InAlarmstufeRotinstallieren1Click() {
  if (manager_ && ScenarioLoaded()) manager_->ShowManager();
}

void TMap::ScrollViewToCell(int cell) {
  if (!ScenarioLoaded()) return;
  c_.View.ViewOffset = ScrollToCell(MapView->KarteP->size(), ExtentOf(c_.Model), cell);
  MapView->PresentView();
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void TMap::GoToCell(int cell) {
  if (cell < 0 || cell >= kGridCells) return;
  ScrollViewToCell(cell);
}

void TMap::OpenTeam(int team) {
  if (!teamPage_ || team < 0 || team >= c_.Model.TeamList.Count()) return;
  RevealValues(TForm1::kTeamTypesPage);
  if (teamPage_->TeamL->topLevelItemCount() != c_.Model.TeamList.Count()) {
    teamPage_->RefreshTeamList();
  }
  QTreeWidgetItem* row = teamPage_->TeamL->topLevelItem(team);
  if (row != nullptr && row->isHidden()) teamPage_->FilterE->clear();
  if (row == nullptr || row->isHidden()) return;
  teamPage_->TeamL->setCurrentItem(row);
  row->setSelected(true);
  teamPage_->TeamL->scrollToItem(row);
  teamPage_->TeamL->setFocus();
}

// --- Keeping the windows current ---

void TMap::HandWindowStep(EditStep step, StepSource source) {
  PushPendingHealth();
  c_.History.Push(std::move(step));
  RefreshToolbarSelection();
  RefreshWindows(source);
  UpdateCaption();
  UpdateUndoItems();
}

void TMap::RefreshWindows(StepSource source) {
  // The window that handed the step shows it already; refilling it would drop what the user
  // has typed but not yet stored. Edit Values' own fields change only through its own steps.
  if (values_ && source == StepSource::None) values_->RefreshFromModel();
  if (triggerPage_ && source != StepSource::Triggers) triggerPage_->RefreshTriggerList();
  if (teamPage_ && source != StepSource::Teams) teamPage_->RefreshTeamList();
  if (waypoints_ && source != StepSource::Waypoints) waypoints_->RefreshFromModel();
}

void TMap::RefreshRecordPages() {
  if (triggerPage_) triggerPage_->RefreshTriggerList();
  if (teamPage_) teamPage_->RefreshTeamList();
}

void TMap::RefreshToolbarSelection() {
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

void TMap::CloseWizards() {
  if (triggerWizard_ && triggerWizard_->isVisible()) triggerWizard_->CancelBClick();
  if (teamWizard_ && teamWizard_->isVisible()) teamWizard_->CancelBClick();
}

void TMap::FillListsAfterOpen() {
  if (teamPage_) teamPage_->TeamL->clearSelection();
  if (triggerPage_) triggerPage_->TriggerL->clearSelection();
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
    values_->LaenderLChange();
    values_->LoadLegalTexts();
  }
  c_.Messages.SetProgress(100);
}

void TMap::RedrawAfterMapChange() {
  if (!ScenarioLoaded()) return;
  if (!EnsureTheaterArt(c_.Art, TheaterOf(c_.Model.MapInfo), c_.Tables, c_.Pictures, c_.Messages)) {
    return;
  }
  const int width = std::max<int>(c_.Model.MapInfo.Width, 1) * kCellPixels + kCellPixels;
  const int height = std::max<int>(c_.Model.MapInfo.Height, 1) * kCellPixels + kCellPixels;
  if (c_.View.MapPicture.size() != QSize(width, height)) {
    ResizeMapPicture(c_.View, c_.Model, MapView->KarteP->palette().color(QPalette::Button));
  }
  if (minimap_) minimap_->PlaceKarte();
  MapView->UpdateScrollRanges();
  MapView->KeepOffsetInRange();
  MapView->RedrawMap(-1);
  // The frame is in picture pixels, which move with the rectangle's corner.
  UpdateSelectionFrame();
}

}  // namespace brindle
