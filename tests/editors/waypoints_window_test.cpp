/*
 * Drives the waypoints window through its public methods and widgets and checks the scenario, the
 * lists, the emitted signals and the names of the recorded edit steps. The fixture loads a small
 * mission with waypoints 0 to 4 and five cell triggers on cells 5000 to 5004, and most expected
 * numbers follow from that. The window and the tests share one view state, which holds the current
 * selection that the store, zoom and go-to actions work on. A parameterized suite at the end runs
 * each kind of edit once more to check its undo.
 */
#include "editors/waypoints_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

#include "editor_windows_fixture.h"
#include "model/scenario_edits.h"

namespace brindle::test {
namespace {

class Waypoints : public EditorWindows {
 protected:
  void SetUp() override {
    Load(SmallMission());
    form = std::make_unique<WaypointsWindow>(S(), catalogue, view, feedback, Sink());
  }
  // Rows are never filtered, so the row index is the waypoint number; column 1 holds the cell as
  // text, empty when the number is free.
  QString CellShown(int number) const { return form->WaypointList->topLevelItem(number)->text(1); }
  // Reads the cells from the scenario, not from the window, so tests can hold the displayed list
  // against the model.
  std::vector<int> CellTriggerCells() {
    std::vector<int> cells;
    for (int i = 0; i < S().CellTriggerList.Count(); ++i) {
      cells.push_back(S().CellTriggerList.Items(i).Cell);
    }
    return cells;
  }

  // Declared before the form so that it outlives it: the form works on this same object, and
  // members are destroyed in reverse order.
  MapViewState view;
  std::unique_ptr<WaypointsWindow> form;
};

TEST_F(Waypoints, TheListHasAHundredRowsWithTheCellsInUse) {
  ASSERT_EQ(form->WaypointList->topLevelItemCount(), kWaypointCount);
  EXPECT_EQ(form->WaypointList->columnWidth(0), 60);
  EXPECT_EQ(form->WaypointList->columnWidth(1), 80);
  EXPECT_EQ(form->WaypointList->topLevelItem(3)->text(0), "3");
  EXPECT_EQ(CellShown(3), "4003");
  EXPECT_EQ(CellShown(5), "");
}

// Deleting number 2 leaves a gap among 0 to 4, so the first add returns 2; with the gap filled,
// the next add returns 5. The signal carries the number first and the cell second.
TEST_F(Waypoints, ANewWaypointTakesTheLowestFreeNumber) {
  QSignalSpy added(form.get(), &WaypointsWindow::waypointAdded);
  form->DeleteWaypoint(2);
  EXPECT_EQ(CellShown(2), "");
  EXPECT_EQ(form->AddWaypoint(6000), 2);
  EXPECT_EQ(S().Waypoints[2], 6000);
  EXPECT_EQ(CellShown(2), "6000");
  EXPECT_EQ(form->AddWaypoint(6001), 5);
  EXPECT_EQ(stepNames,
            (std::vector<std::string>{"Delete Waypoint", "Add Waypoint", "Add Waypoint"}));
  ASSERT_EQ(added.count(), 2);
  EXPECT_EQ(added.at(0).at(0).toInt(), 2);
  EXPECT_EQ(added.at(0).at(1).toInt(), 6000);
}

// Cell 4001 already belongs to waypoint 1. The refusal shows only in the return value of -1: no
// message box and no edit step.
TEST_F(Waypoints, ACellWithAWaypointRefusesASecondInSilence) {
  EXPECT_EQ(form->AddWaypoint(4001), -1);
  EXPECT_TRUE(feedback.Boxes.empty());
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(Waypoints, AllNumbersInUseShowMessage18EvenForAUsedCell) {
  // Filling goes straight to the model with a local step, past the window, so stepNames stays
  // empty and the final check sees only what AddWaypoint does.
  EditStep fill("fill");
  for (int n = 5; n < kWaypointCount; ++n) SetWaypoint(S(), fill, n, static_cast<int16_t>(n));
  // 9000 is a free cell and 4001 a used one. Both must give the message, which fixes the order of
  // the checks: running out of numbers is tested before the cell, or 4001 would be refused
  // silently.
  for (int cell : {9000, 4001}) {
    feedback.Boxes.clear();
    EXPECT_EQ(form->AddWaypoint(cell), -1);
    ASSERT_EQ(feedback.Boxes.size(), 1u);
    EXPECT_EQ(feedback.Boxes[0].Number, 18);
    EXPECT_EQ(feedback.Boxes[0].Text,
              "The maximum number of 99 Waypoints exceeded\rYou must delete a Waypoint first");
    EXPECT_EQ(feedback.Boxes[0].Style, kIconStop | kStyleOk);
  }
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(Waypoints, StoringMinusOneFreesTheNumberAndAnotherWaypointsCellIsAccepted) {
  QSignalSpy redraws(form.get(), &WaypointsWindow::mapRedrawRequested);
  form->WaypointList->setCurrentItem(form->WaypointList->topLevelItem(1));
  EXPECT_EQ(view.SelectedWaypoint, 1);
  EXPECT_EQ(form->WaypointSpin->value(), 4001);
  // Changing the value enables the store button and storing disables it again. The value -1 marks
  // a free number, so row 1 stays in the list with an empty cell.
  form->WaypointSpin->setValue(-1);
  EXPECT_TRUE(form->ApplyWaypointButton->isEnabled());
  form->applyWaypoint();
  EXPECT_FALSE(form->ApplyWaypointButton->isEnabled());
  EXPECT_EQ(S().Waypoints[1], -1);
  EXPECT_EQ(form->WaypointList->topLevelItem(1)->text(0), "1");
  EXPECT_EQ(CellShown(1), "");

  form->WaypointList->setCurrentItem(form->WaypointList->topLevelItem(3));
  // Cell 4004 is already held by waypoint 4. AddWaypoint would refuse it, but storing accepts it,
  // leaving waypoints 3 and 4 on one cell.
  form->WaypointSpin->setValue(4004);
  form->applyWaypoint();
  EXPECT_EQ(S().Waypoints[3], 4004);
  EXPECT_EQ(S().Waypoints[4], 4004);
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Store Waypoint", "Store Waypoint"}));
  EXPECT_EQ(redraws.count(), 2);
}

TEST_F(Waypoints, TheListOfAllCellTriggersFollowsTheChangesAndLeadsToEach) {
  auto listed = [&] {
    std::vector<int> cells;
    for (int i = 0; i < form->CellTriggerList->topLevelItemCount(); ++i) {
      cells.push_back(form->CellTriggerList->topLevelItem(i)->text(0).toInt());
    }
    return cells;
  };
  EXPECT_EQ(listed(), CellTriggerCells());
  form->DeleteCellTrigger(1);
  EXPECT_EQ(listed(), CellTriggerCells());
  ASSERT_GE(form->AddCellTrigger(6100), 0);
  EXPECT_EQ(listed(), CellTriggerCells());
  QSignalSpy scrolled(form.get(), &WaypointsWindow::scrollToCellRequested);
  // After the delete and the add the cells are 5000, 5002, 5003, 5004, 6100, so row 2 leads to
  // 5003. The click must set the shared selection, ask for the scroll and load the spin box.
  form->cellTriggerListClicked(form->CellTriggerList->topLevelItem(2));
  EXPECT_EQ(view.SelectedCellTrigger, 2);
  ASSERT_EQ(scrolled.count(), 1);
  EXPECT_EQ(scrolled.at(0).at(0).toInt(), S().CellTriggerList.Items(2).Cell);
  EXPECT_EQ(form->CellTriggerSpin->value(), S().CellTriggerList.Items(2).Cell);
}

TEST_F(Waypoints, DeletingTheCellTriggerAtTwoOfFiveMovesTheLaterOnesDown) {
  QSignalSpy cells(form.get(), &WaypointsWindow::cellRedrawRequested);
  ASSERT_EQ(CellTriggerCells(), (std::vector<int>{5000, 5001, 5002, 5003, 5004}));
  // The argument is an index, not a cell. Index 2 is cell 5002, the only cell to be redrawn, and
  // 5003 and 5004 move down to indexes 2 and 3.
  form->DeleteCellTrigger(2);
  EXPECT_EQ(CellTriggerCells(), (std::vector<int>{5000, 5001, 5003, 5004}));
  ASSERT_EQ(cells.count(), 1);
  EXPECT_EQ(cells.at(0).at(0).toInt(), 5002);
  form->DeleteCellTrigger(9);  // no such cell trigger: nothing
  EXPECT_EQ(stepNames, std::vector<std::string>{"Delete CellTrigger"});
}

// The first add finds no selection and stores trigger -1. Selecting index 2 loads trigger 2 into
// the combo box, and the next add copies it. The refused add on 5001 records no step, hence two
// names.
TEST_F(Waypoints, ANewCellTriggerTakesTheTriggerOfTheLastSelection) {
  EXPECT_EQ(form->AddCellTrigger(7000), 5);
  EXPECT_EQ(S().CellTriggerList.Items(5).Trigger, -1) << "nothing selected yet";
  EXPECT_EQ(form->AddCellTrigger(5001), -1) << "the cell has one";

  form->ShowCellTrigger(2);  // a selection on the map
  EXPECT_EQ(form->CellTriggerSpin->value(), 5002);
  EXPECT_EQ(form->CellTriggerCombo->currentIndex(), 2);
  EXPECT_EQ(form->CellTriggerCombo->count(), 3);
  EXPECT_EQ(form->AddCellTrigger(7001), 6);
  EXPECT_EQ(S().CellTriggerList.Items(6).Trigger, 2);
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Add CellTrigger", "Add CellTrigger"}));
}

TEST_F(Waypoints, StoringTheSelectedCellTriggerWritesItsCellAndTrigger) {
  form->ShowCellTrigger(1);
  EXPECT_FALSE(form->ApplyCellTriggerButton->isEnabled());
  form->CellTriggerSpin->setValue(5100);
  EXPECT_TRUE(form->ApplyCellTriggerButton->isEnabled());
  form->CellTriggerCombo->setCurrentIndex(0);
  form->applyCellTrigger();
  EXPECT_EQ(S().CellTriggerList.Items(1).Cell, 5100);
  EXPECT_EQ(S().CellTriggerList.Items(1).Trigger, 0);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store CellTrigger"});

  // Set directly to an index past the end, as a stale selection would be. Both actions must check
  // the range before they touch the list, so the step count stays at one.
  view.SelectedCellTrigger = 40;  // nothing there: the buttons do nothing
  form->applyCellTrigger();
  QSignalSpy scrolls(form.get(), &WaypointsWindow::scrollToCellRequested);
  form->zoomToCellTrigger();
  EXPECT_EQ(scrolls.count(), 0);
  EXPECT_EQ(stepNames.size(), 1u);
}

// Both zoom actions emit the same signal with a cell, first 4004 for the waypoint, then 5003 for
// the cell trigger. Going to the trigger emits the trigger's index instead, here 0.
TEST_F(Waypoints, ZoomAndTriggerButtonsAskTheMainWindow) {
  QSignalSpy scrolls(form.get(), &WaypointsWindow::scrollToCellRequested);
  QSignalSpy triggers(form.get(), &WaypointsWindow::showTriggerRequested);
  form->ShowWaypoint(4);
  form->zoomToWaypoint();
  form->ShowCellTrigger(3);
  form->zoomToCellTrigger();
  form->goToTrigger();
  ASSERT_EQ(scrolls.count(), 2);
  EXPECT_EQ(scrolls.at(0).at(0).toInt(), 4004);
  EXPECT_EQ(scrolls.at(1).at(0).toInt(), 5003);
  ASSERT_EQ(triggers.count(), 1);
  EXPECT_EQ(triggers.at(0).at(0).toInt(), 0);
}

TEST_F(Waypoints, DeleteAllLeavesNoneAndIsOneStep) {
  form->DeleteAllCellTriggers();
  form->DeleteAllWaypoints();
  EXPECT_EQ(S().CellTriggerList.Count(), 0);
  // The lowest free number is 0 only if waypoint 0 itself was cleared.
  EXPECT_EQ(FreeWaypointNumber(S()), 0);
  EXPECT_EQ(CellShown(0), "");
  EXPECT_EQ(stepNames,
            (std::vector<std::string>{"Delete All CellTrigger", "Delete All Waypoints"}));
}

// Step serves twice: as the step name handed to the undo check and, through CaseName, as the name
// of the test case.
struct UndoCase {
  const char* Step;
  std::function<void(WaypointsWindow&, MapViewState&)> Act;
};

class WaypointsUndo : public Waypoints, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(WaypointsUndo, UndoGivesAByteIdenticalSave) {
  // The edit is passed as a callable so that the helper decides when it runs.
  ExpectUndoGivesTheSaveOfBefore(GetParam().Step, [this] { GetParam().Act(*form, view); });
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WaypointsUndo,
    ::testing::Values(
        UndoCase{"Add Waypoint", [](WaypointsWindow& f, MapViewState&) { f.AddWaypoint(300); }},
        UndoCase{"Delete Waypoint", [](WaypointsWindow& f, MapViewState&) { f.DeleteWaypoint(0); }},
        UndoCase{"Store Waypoint",
                 [](WaypointsWindow& f, MapViewState&) {
                   f.ShowWaypoint(2);
                   // Set after the selection, because selecting loads the stored cell into the
                   // spin box and would overwrite 77.
                   f.WaypointSpin->setValue(77);
                   f.applyWaypoint();
                 }},
        UndoCase{"Add CellTrigger",
                 [](WaypointsWindow& f, MapViewState&) {
                   // Without a selection the new one would get trigger -1 and the save would not
                   // change, so the undo comparison would prove nothing.
                   f.ShowCellTrigger(0);  // a cell trigger without a trigger is not saved
                   f.AddCellTrigger(301);
                 }},
        UndoCase{"Delete CellTrigger",
                 [](WaypointsWindow& f, MapViewState&) { f.DeleteCellTrigger(1); }},
        UndoCase{"Store CellTrigger",
                 [](WaypointsWindow& f, MapViewState&) {
                   f.ShowCellTrigger(4);
                   // Set after ShowCellTrigger, which puts the combo box on the stored trigger.
                   f.CellTriggerCombo->setCurrentIndex(2);
                   f.applyCellTrigger();
                 }},
        UndoCase{"Delete All CellTrigger",
                 [](WaypointsWindow& f, MapViewState&) { f.DeleteAllCellTriggers(); }},
        UndoCase{"Delete All Waypoints",
                 [](WaypointsWindow& f, MapViewState&) { f.DeleteAllWaypoints(); }}),
    [](const auto& info) { return CaseName(info.param.Step); });

}  // namespace
}  // namespace brindle::test
