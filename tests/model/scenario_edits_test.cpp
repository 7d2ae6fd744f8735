/*
 * Exercises the edit functions on a Scenario and the EditHistory that keeps their steps. An edit
 * changes the scenario at once and records in the caller's EditStep what Undo and Redo need,
 * including the Edited marks that tell changed records from those still as read. Triggers and
 * teams are referred to by list position, so deleting one must also correct the units, cell
 * triggers, teams and trigger parameters that point at it. Lines in KeptEntries name their trigger
 * by text and are rewritten instead.
 */
#include "model/scenario_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "model/edit_history.h"
#include "model/game_catalogue.h"

namespace brindle::test {
namespace {

PlacedObject Unit(uint16_t cell, int16_t trigger) {
  PlacedObject u;
  u.Kind = kKindVehicle;
  u.Cell = cell;
  u.Trigger = trigger;
  // Starts out unedited, so a mark found later must come from the edit under test.
  u.FileText = {"0=as,read", false};
  return u;
}

Trigger MakeTrigger(const std::string& name) {
  Trigger t;
  t.Name = name;
  t.FileText = {name + "=0", false};
  return t;
}

class ScenarioEdits : public ::testing::Test {
 protected:
  std::unique_ptr<Scenario> owned = std::make_unique<Scenario>();
  Scenario& s = *owned;

  void SetUp() override {
    // Triggers a, b and c get positions 0, 1 and 2, which the Trigger numbers below refer to.
    for (const char* name : {"a", "b", "c"}) s.TriggerList.Add(MakeTrigger(name));
    s.UnitList.Add(Unit(10, 0));
    s.UnitList.Add(Unit(11, 1));
    s.UnitList.Add(Unit(12, 2));
    CellTrigger ct;
    ct.Cell = 5;
    ct.Trigger = 2;
    s.CellTriggerList.Add(ct);
    TeamType team;
    team.Name = "t";
    team.Trigger = 2;
    s.TeamList.Add(team);
    // An object held as its raw line, not as a PlacedObject. It names trigger b as B, so finding
    // it must ignore case.
    s.FileSections["INFANTRY"].KeptEntries.push_back(
        {"4=Atlantis,E1,256,10,0,Guard,0,B ;x", 4, 10, "E1"});
  }
};

TEST_F(ScenarioEdits, DeletingATriggerRenumbersEveryReference) {
  EditStep step;
  ParamReferences refs;
  // Tells which parameters are trigger positions: here only the first one of action type 7. Any
  // other parameter is a plain number that a deletion must not shift.
  refs.NamesTrigger = [](bool isEvent, int type, int parameter) {
    return !isEvent && type == 7 && parameter == 1;
  };
  Trigger user = MakeTrigger("d");
  user.Action1 = {7, 2, -1, -1};
  user.Action2 = {8, 2, -1, -1};  // not a trigger parameter: stays
  s.TriggerList.Add(user);
  // References below the deleted position stay, those equal to it become -1 and those above drop
  // by one, so the three units go from 0, 1, 2 to 0, -1, 1.
  DeleteTrigger(s, step, 1, refs);
  ASSERT_EQ(s.TriggerList.Count(), 3);
  EXPECT_EQ(s.UnitList.Items(0).Trigger, 0);
  EXPECT_EQ(s.UnitList.Items(1).Trigger, -1);
  EXPECT_EQ(s.UnitList.Items(2).Trigger, 1);
  EXPECT_EQ(s.CellTriggerList.Items(0).Trigger, 1);
  EXPECT_EQ(s.TeamList.Items(0).Trigger, 1);
  EXPECT_EQ(s.TriggerList.Items(2).Action1.Param1, 1);
  EXPECT_EQ(s.TriggerList.Items(2).Action2.Param1, 2);
  // Only the object that named the deleted trigger is written anew; the others still name
  // theirs by name as read.
  EXPECT_FALSE(s.UnitList.Items(0).FileText.Edited);
  EXPECT_TRUE(s.UnitList.Items(1).FileText.Edited);
  EXPECT_FALSE(s.UnitList.Items(2).FileText.Edited);
  // None is the text for no trigger. The rewrite also drops the ; comment, so undo has to bring
  // back the whole old line and not just the name.
  EXPECT_EQ(s.FileSections["INFANTRY"].KeptEntries[0].Line, "4=Atlantis,E1,256,10,0,Guard,0,None");
  step.Undo(s);
  EXPECT_EQ(s.TriggerList.Count(), 4);
  EXPECT_EQ(s.UnitList.Items(1).Trigger, 1);
  // Undo must clear the mark too, or the restored record would still count as changed.
  EXPECT_FALSE(s.UnitList.Items(1).FileText.Edited);
  EXPECT_EQ(s.TeamList.Items(0).Trigger, 2);
  EXPECT_EQ(s.FileSections["INFANTRY"].KeptEntries[0].Line, "4=Atlantis,E1,256,10,0,Guard,0,B ;x");
}

TEST_F(ScenarioEdits, DeletingATeamFollowsTheCatalogueParameterKinds) {
  auto c = std::make_unique<Catalogue>();
  // These entries give each parameter slot its kind, from which ParamReferencesOf tells whether a
  // number is a team, a trigger or neither.
  c->ActionTypeTable[4] = {"Create Team", ParamKind::TeamType, ParamKind::None, ParamKind::None};
  c->ActionTypeTable[5] = {"Force Trigger", ParamKind::Trigger, ParamKind::None, ParamKind::None};
  c->EventTypeTable[6] = {"Destroyed", ParamKind::TeamType, ParamKind::Number};
  TeamType second;
  second.Name = "u";
  s.TeamList.Add(second);
  Trigger user = MakeTrigger("d");
  // The same number appears in slots of different kinds: 1 twice in the event, 0 in both actions.
  // Only the slots of kind TeamType may change.
  user.Event1 = {6, 1, 1};
  user.Action1 = {4, 0, -1, -1};
  user.Action2 = {5, 0, -1, -1};
  s.TriggerList.Add(user);
  EditStep step;
  DeleteTeam(s, step, 0, ParamReferencesOf(*c));
  const Trigger& after = s.TriggerList.Items(3);
  EXPECT_EQ(after.Event1.Param1, 0);    // the team after the deleted one moved down
  EXPECT_EQ(after.Event1.Param2, 1);    // a number, not a team
  EXPECT_EQ(after.Action1.Param1, -1);  // named the deleted team
  EXPECT_EQ(after.Action2.Param1, 0);   // a trigger, not a team
  EXPECT_TRUE(after.FileText.Edited);
}

TEST_F(ScenarioEdits, RenamingATriggerRenamesItInKeptEntriesAndMarksItsUsers) {
  EditStep step;
  Trigger renamed = s.TriggerList.Items(1);
  renamed.Name = "bee";
  // Trigger b keeps position 1, so no reference changes its number. Unit 1 still needs the mark
  // because its line as read holds the old name.
  ReplaceTrigger(s, step, 1, renamed);
  EXPECT_EQ(s.FileSections["INFANTRY"].KeptEntries[0].Line, "4=Atlantis,E1,256,10,0,Guard,0,bee");
  EXPECT_TRUE(s.UnitList.Items(1).FileText.Edited);
  EXPECT_FALSE(s.UnitList.Items(0).FileText.Edited);
}

TEST_F(ScenarioEdits, DeleteAllTriggersLeavesNoReference) {
  EditStep step;
  // One undo has to restore both the list and the references into it, as the last unit pointing at
  // 2 again shows.
  DeleteAllTriggersEdit(s, step);
  EXPECT_EQ(s.TriggerList.Count(), 0);
  for (int i = 0; i < s.UnitList.Count(); ++i) EXPECT_EQ(s.UnitList.Items(i).Trigger, -1);
  EXPECT_EQ(s.CellTriggerList.Items(0).Trigger, -1);
  EXPECT_EQ(s.TeamList.Items(0).Trigger, -1);
  step.Undo(s);
  EXPECT_EQ(s.TriggerList.Count(), 3);
  EXPECT_EQ(s.UnitList.Items(2).Trigger, 2);
}

TEST_F(ScenarioEdits, DeleteAllUnitsTakesTheKeptEntriesToo) {
  EditStep step;
  DeleteAllUnitsEdit(s, step);
  EXPECT_EQ(s.UnitList.Count(), 0);
  // Kept lines are objects as well; left behind, they would survive the deletion of all units.
  EXPECT_TRUE(s.FileSections["INFANTRY"].KeptEntries.empty());
  step.Undo(s);
  EXPECT_EQ(s.UnitList.Count(), 3);
  EXPECT_EQ(s.UnitList.Items(2).Cell, 12);
  EXPECT_EQ(s.FileSections["INFANTRY"].KeptEntries.size(), 1u);
}

TEST_F(ScenarioEdits, PositionsAreCheckedBeforeAnythingChanges) {
  // All refused calls share this step, so finding it empty at the end proves that none of them
  // recorded part of an edit.
  EditStep step;
  EXPECT_THROW(DeleteUnit(s, step, 3), std::out_of_range);
  EXPECT_THROW(DeleteUnit(s, step, -1), std::out_of_range);
  EXPECT_THROW(ReplaceTrigger(s, step, 3, MakeTrigger("x")), std::out_of_range);
  // A position equal to the count is allowed and appends. With three units that is 3, which makes
  // 4 the first one refused.
  EXPECT_THROW(InsertUnit(s, step, 4, Unit(1, -1)), std::out_of_range);
  EXPECT_THROW(SetWaypoint(s, step, 100, 5), std::out_of_range);
  // The fixture fills kept entries for INFANTRY only, so UNITS has no entry 0.
  EXPECT_THROW(DeleteKeptEntry(s, step, "UNITS", 0), std::out_of_range);
  EXPECT_THROW(s.UnitList.Delete(7), std::out_of_range);
  EXPECT_TRUE(step.Empty());
  EXPECT_EQ(s.UnitList.Count(), 3);
}

TEST_F(ScenarioEdits, InsertAndReplaceMarkTheRecordEdited) {
  EditStep step;
  InsertUnit(s, step, 1, Unit(99, -1));
  EXPECT_EQ(s.UnitList.Items(1).Cell, 99);
  EXPECT_TRUE(s.UnitList.Items(1).FileText.Edited);
  PlacedObject moved = s.UnitList.Items(0);
  moved.Cell = 50;
  ReplaceUnit(s, step, 0, moved);
  EXPECT_TRUE(s.UnitList.Items(0).FileText.Edited);
  // Both edits sit in one step and are undone and redone together: the count returns to three and
  // cell 50 to 10, then both changes come back.
  step.Undo(s);
  EXPECT_EQ(s.UnitList.Count(), 3);
  EXPECT_EQ(s.UnitList.Items(0).Cell, 10);
  EXPECT_FALSE(s.UnitList.Items(0).FileText.Edited);
  step.Redo(s);
  EXPECT_EQ(s.UnitList.Items(0).Cell, 50);
  EXPECT_EQ(s.UnitList.Items(1).Cell, 99);
}

TEST_F(ScenarioEdits, ValueEditsMarkTheirKeyEvenWhenTheValueStays) {
  EditStep step;
  s.Waypoints.fill(-1);
  // The waypoint already holds -1, so the mark on its key is the only trace of this edit. The step
  // must record it all the same for Undo to clear it.
  SetWaypoint(s, step, 7, -1);
  EXPECT_TRUE(s.FileSections["Waypoints"].Keys["7"].Edited);
  step.Undo(s);
  EXPECT_FALSE(s.FileSections["Waypoints"].Keys["7"].Edited);
}

TEST_F(ScenarioEdits, CellEditsRecordOnlyTheCellsTheyChange) {
  EditStep step;
  s.CellGrid[300] = {4, 2};
  // One change carries the cell number, its template and icon, and its overlay: cell 300 goes from
  // {4, 2} to {7, 1} with overlay 3.
  SetCells(s, step, {{300, {7, 1}, 3}});
  EXPECT_EQ(s.CellGrid[300].Template, 7);
  EXPECT_EQ(s.OverlayGrid[300], 3);
  EXPECT_TRUE(s.CellGridEdited);
  step.Undo(s);
  EXPECT_EQ(s.CellGrid[300].Template, 4);
  EXPECT_EQ(s.CellGrid[300].Icon, 2);
  EXPECT_FALSE(s.CellGridEdited);
}

TEST(EditHistory, UndoRedoNamesAndTheSavedState) {
  auto owned = std::make_unique<Scenario>();
  Scenario& s = *owned;
  s.Waypoints.fill(-1);
  EditHistory history;
  EXPECT_TRUE(history.AtSavedState());
  // Edits first and pushes afterwards, since Push only stores a step whose change is already in
  // the scenario.
  auto place = [&](int n, const char* name) {
    EditStep step(name);
    SetWaypoint(s, step, n, static_cast<int16_t>(100 + n));
    history.Push(std::move(step));
  };
  place(1, "Add Waypoint 1");
  // Saved with one step applied, so undoing the second step meets the saved state again and
  // undoing the first leaves it.
  history.MarkSaved();
  place(2, "Add Waypoint 2");
  EXPECT_FALSE(history.AtSavedState());
  EXPECT_EQ(history.UndoName(), "Add Waypoint 2");
  ASSERT_TRUE(history.Undo(s));
  EXPECT_EQ(s.Waypoints[2], -1);
  EXPECT_TRUE(history.AtSavedState());
  EXPECT_EQ(history.RedoName(), "Add Waypoint 2");
  ASSERT_TRUE(history.Undo(s));
  EXPECT_FALSE(history.AtSavedState());
  // A new step drops the redo branch, and the saved state with it.
  place(3, "Add Waypoint 3");
  EXPECT_FALSE(history.CanRedo());
  // One step is applied again, as at the save, but a different one. Comparing step counts alone
  // would wrongly report the scenario as saved.
  EXPECT_FALSE(history.AtSavedState());
  ASSERT_TRUE(history.Undo(s));
  EXPECT_FALSE(history.Undo(s));
  for (int16_t w : s.Waypoints) EXPECT_EQ(w, -1);
  history.Push(EditStep("nothing"));
  EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, HoldsItsLimitOfSteps) {
  auto owned = std::make_unique<Scenario>();
  Scenario& s = *owned;
  EditHistory history(1000);
  // Pushing 1005 steps into room for 1000 drops the five oldest. The modulo keeps the waypoint
  // number in range.
  for (int i = 0; i < 1005; ++i) {
    EditStep step("Add Waypoint");
    SetWaypoint(s, step, i % kWaypointCount, static_cast<int16_t>(i));
    history.Push(std::move(step));
  }
  EXPECT_EQ(history.Size(), 1000u);
  int undone = 0;
  while (history.Undo(s)) ++undone;
  EXPECT_EQ(undone, 1000);
  EXPECT_FALSE(history.AtSavedState());  // the opened state fell off the front
}

}  // namespace
}  // namespace brindle::test
