/*
 * Drives the window that edits waypoints and cell triggers, calling its methods and button
 * handlers directly on a small loaded mission. A selection fills the edit fields and the view
 * state, and the store handlers write the fields back to whatever the view state names as
 * selected. Results are read from the scenario, the list rows, the signals and the names of the
 * recorded steps. The parameterized suite at the end runs the edits again, one per case, to check
 * their undo.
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
  // The mission is loaded first because the form is built on the scenario that S() gives.
  void SetUp() override {
    Load(SmallMission());
    form = std::make_unique<TForm7>(S(), catalogue, view, feedback, Sink());
  }
  // A row's index is its waypoint number; column 1 holds the cell and is empty for a free number.
  QString CellShown(int number) const { return form->WaypointL->topLevelItem(number)->text(1); }
  std::vector<int> CellTriggerCells() {
    std::vector<int> cells;
    for (int i = 0; i < S().CellTriggerList.Count(); ++i) {
      cells.push_back(S().CellTriggerList.Items(i).Cell);
    }
    return cells;
  }

  // Declared before the form, which works on this same object, so that the form is destroyed
  // first.
  MapViewState view;
  std::unique_ptr<TForm7> form;
};

TEST_F(Waypoints, TheListHasAHundredRowsWithTheCellsInUse) {
  ASSERT_EQ(form->WaypointL->topLevelItemCount(), kWaypointCount);
  EXPECT_EQ(form->WaypointL->columnWidth(0), 60);
  EXPECT_EQ(form->WaypointL->columnWidth(1), 80);
  EXPECT_EQ(form->WaypointL->topLevelItem(3)->text(0), "3");
  EXPECT_EQ(CellShown(3), "4003");
  EXPECT_EQ(CellShown(5), "");
}

TEST_F(Waypoints, ANewWaypointTakesTheLowestFreeNumber) {
  QSignalSpy added(form.get(), &TForm7::waypointAdded);
  // Numbers 0 to 4 are in use. Freeing 2 makes it the lowest gap, so the first new waypoint gets 2
  // and the next one 5.
  form->DeleteWaypoint(2);
  EXPECT_EQ(CellShown(2), "");
  EXPECT_EQ(form->AddWaypoint(6000), 2);
  EXPECT_EQ(S().Waypoints[2], 6000);
  EXPECT_EQ(CellShown(2), "6000");
  EXPECT_EQ(form->AddWaypoint(6001), 5);
  EXPECT_EQ(stepNames,
            (std::vector<std::string>{"Delete Waypoint", "Add Waypoint", "Add Waypoint"}));
  // The deletion does not emit this signal; its arguments are the number and then the cell.
  ASSERT_EQ(added.count(), 2);
  EXPECT_EQ(added.at(0).at(0).toInt(), 2);
  EXPECT_EQ(added.at(0).at(1).toInt(), 6000);
}

TEST_F(Waypoints, ACellWithAWaypointRefusesASecondInSilence) {
  // Cell 4001 belongs to waypoint 1; the refusal shows in the return value and leaves no step
  // behind.
  EXPECT_EQ(form->AddWaypoint(4001), -1);
  EXPECT_TRUE(feedback.Boxes.empty());
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(Waypoints, AllNumbersInUseShowMessage18EvenForAUsedCell) {
  EditStep fill("fill");
  // Fills the numbers from 5 up directly in the model under a local step, so stepNames stays empty
  // and the check at the end speaks for AddWaypoint alone.
  for (int n = 5; n < kWaypointCount; ++n) SetWaypoint(S(), fill, n, static_cast<int16_t>(n));
  // 9000 is a free cell and 4001 a taken one. Both must give the message, so the check for a free
  // number has to come before the silent refusal of a used cell.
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
  QSignalSpy redraws(form.get(), &TForm7::mapRedrawRequested);
  form->WaypointL->setCurrentItem(form->WaypointL->topLevelItem(1));
  EXPECT_EQ(view.SelectedWaypoint, 1);
  EXPECT_EQ(form->WaypointV->value(), 4001);
  // Changing the field enables the store button, and storing disables it again. The row stays in
  // the list, with its number but no cell.
  form->WaypointV->setValue(-1);
  EXPECT_TRUE(form->WegAnwendenB->isEnabled());
  form->WegAnwendenBClick();
  EXPECT_FALSE(form->WegAnwendenB->isEnabled());
  EXPECT_EQ(S().Waypoints[1], -1);
  EXPECT_EQ(form->WaypointL->topLevelItem(1)->text(0), "1");
  EXPECT_EQ(CellShown(1), "");

  form->WaypointL->setCurrentItem(form->WaypointL->topLevelItem(3));
  // 4004 is the cell of waypoint 4. Storing accepts the duplicate that AddWaypoint would refuse,
  // and both numbers then share the cell.
  form->WaypointV->setValue(4004);
  form->WegAnwendenBClick();
  EXPECT_EQ(S().Waypoints[3], 4004);
  EXPECT_EQ(S().Waypoints[4], 4004);
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Store Waypoint", "Store Waypoint"}));
  EXPECT_EQ(redraws.count(), 2);
}

TEST_F(Waypoints, DeletingTheCellTriggerAtTwoOfFiveMovesTheLaterOnesDown) {
  QSignalSpy cells(form.get(), &TForm7::cellRedrawRequested);
  ASSERT_EQ(CellTriggerCells(), (std::vector<int>{5000, 5001, 5002, 5003, 5004}));
  form->DeleteCellTrigger(2);
  EXPECT_EQ(CellTriggerCells(), (std::vector<int>{5000, 5001, 5003, 5004}));
  ASSERT_EQ(cells.count(), 1);
  // The signal carries the cell of the deleted entry, 5002, although index 2 now holds 5003.
  EXPECT_EQ(cells.at(0).at(0).toInt(), 5002);
  form->DeleteCellTrigger(9);  // no such cell trigger: nothing
  EXPECT_EQ(stepNames, std::vector<std::string>{"Delete CellTrigger"});
}

TEST_F(Waypoints, ANewCellTriggerTakesTheTriggerOfTheLastSelection) {
  // New entries go to the end: five exist, so this one gets index 5.
  EXPECT_EQ(form->AddCellTrigger(7000), 5);
  EXPECT_EQ(S().CellTriggerList.Items(5).Trigger, -1) << "nothing selected yet";
  EXPECT_EQ(form->AddCellTrigger(5001), -1) << "the cell has one";

  form->ShowCellTrigger(2);  // a selection on the map
  EXPECT_EQ(form->CTV->value(), 5002);
  // The index in the trigger box is the trigger number, and AddCellTrigger below takes it over as
  // the new entry's trigger.
  EXPECT_EQ(form->CTC->currentIndex(), 2);
  EXPECT_EQ(form->CTC->count(), 3);
  EXPECT_EQ(form->AddCellTrigger(7001), 6);
  EXPECT_EQ(S().CellTriggerList.Items(6).Trigger, 2);
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Add CellTrigger", "Add CellTrigger"}));
}

TEST_F(Waypoints, StoringTheSelectedCellTriggerWritesItsCellAndTrigger) {
  form->ShowCellTrigger(1);
  EXPECT_FALSE(form->ZellAnwendenB->isEnabled());
  form->CTV->setValue(5100);
  EXPECT_TRUE(form->ZellAnwendenB->isEnabled());
  // Cell and trigger are changed together and stored by one click, which makes a single step.
  form->CTC->setCurrentIndex(0);
  form->ZellAnwendenBClick();
  EXPECT_EQ(S().CellTriggerList.Items(1).Cell, 5100);
  EXPECT_EQ(S().CellTriggerList.Items(1).Trigger, 0);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store CellTrigger"});

  // Set past the form, which shows that the handlers look up the selection at the click and must
  // check it against the list.
  view.SelectedCellTrigger = 40;  // nothing there: the buttons do nothing
  form->ZellAnwendenBClick();
  QSignalSpy scrolls(form.get(), &TForm7::scrollToCellRequested);
  form->ZellTZoomBClick();
  EXPECT_EQ(scrolls.count(), 0);
  EXPECT_EQ(stepNames.size(), 1u);
}

TEST_F(Waypoints, ZoomAndTriggerButtonsAskTheMainWindow) {
  QSignalSpy scrolls(form.get(), &TForm7::scrollToCellRequested);
  QSignalSpy triggers(form.get(), &TForm7::showTriggerRequested);
  // Each button acts on the selection made just before it, so the order of these calls decides the
  // order of the recorded signals.
  form->ShowWaypoint(4);
  form->WaypointZoomBClick();
  form->ShowCellTrigger(3);
  form->ZellTZoomBClick();
  form->ToTriggerBClick();
  ASSERT_EQ(scrolls.count(), 2);
  EXPECT_EQ(scrolls.at(0).at(0).toInt(), 4004);
  EXPECT_EQ(scrolls.at(1).at(0).toInt(), 5003);
  ASSERT_EQ(triggers.count(), 1);
  // The request names the trigger that cell trigger 3 refers to, not the cell trigger's own index.
  EXPECT_EQ(triggers.at(0).at(0).toInt(), 0);
}

TEST_F(Waypoints, DeleteAllLeavesNoneAndIsOneStep) {
  form->DeleteAllCellTriggers();
  form->DeleteAllWaypoints();
  EXPECT_EQ(S().CellTriggerList.Count(), 0);
  // With no waypoint left, the lowest free number is 0 again.
  EXPECT_EQ(FreeWaypointNumber(S()), 0);
  EXPECT_EQ(CellShown(0), "");
  EXPECT_EQ(stepNames,
            (std::vector<std::string>{"Delete All CellTrigger", "Delete All Waypoints"}));
}

// One edit and the name of the step it must record. The test's name is also made from Step, so two
// cases must not share one.
struct UndoCase {
  const char* Step;
  std::function<void(TForm7&, MapViewState&)> Act;
};

// Takes WithParamInterface rather than TestWithParam, since the fixture already derives from Test
// and a second Test base would be ambiguous.
class WaypointsUndo : public Waypoints, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(WaypointsUndo, UndoGivesAByteIdenticalSave) {
  // The edit is handed over as a function, so the helper decides when it runs.
  ExpectUndoGivesTheSaveOfBefore(GetParam().Step, [this] { GetParam().Act(*form, view); });
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WaypointsUndo,
    ::testing::Values(
        UndoCase{"Add Waypoint", [](TForm7& f, MapViewState&) { f.AddWaypoint(300); }},
        UndoCase{"Delete Waypoint", [](TForm7& f, MapViewState&) { f.DeleteWaypoint(0); }},
        UndoCase{"Store Waypoint",
                 [](TForm7& f, MapViewState&) {
                   // Storing writes to the selected waypoint, so the selection has to come before
                   // the new value.
                   f.ShowWaypoint(2);
                   f.WaypointV->setValue(77);
                   f.WegAnwendenBClick();
                 }},
        UndoCase{"Add CellTrigger",
                 [](TForm7& f, MapViewState&) {
                   f.ShowCellTrigger(0);  // a cell trigger without a trigger is not saved
                   f.AddCellTrigger(301);
                 }},
        UndoCase{"Delete CellTrigger", [](TForm7& f, MapViewState&) { f.DeleteCellTrigger(1); }},
        UndoCase{"Store CellTrigger",
                 [](TForm7& f, MapViewState&) {
                   // Selects the last of the five cell triggers; its cell stays as it is and the
                   // box supplies trigger 2.
                   f.ShowCellTrigger(4);
                   f.CTC->setCurrentIndex(2);
                   f.ZellAnwendenBClick();
                 }},
        UndoCase{"Delete All CellTrigger",
                 [](TForm7& f, MapViewState&) { f.DeleteAllCellTriggers(); }},
        UndoCase{"Delete All Waypoints", [](TForm7& f, MapViewState&) { f.DeleteAllWaypoints(); }}),
    [](const auto& info) { return CaseName(info.param.Step); });

}  // namespace
}  // namespace brindle::test
