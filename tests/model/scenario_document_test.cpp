/*
 * Checks how ScenarioDocument ties the model, its undo history and its listeners together. An edit
 * changes the model at once and records itself in an EditStep; Apply then takes the finished step
 * into the history and announces it. Undo, Redo, MarkSaved and Replace make announcements of their
 * own. The fixture's listener gathers them in heard, so tests can compare the announcements with
 * the model.
 */
#include "model/scenario_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/scenario_edits.h"

namespace brindle::test {
namespace {

using Cause = DocumentChange::Cause;

PlacedObject Unit(uint16_t cell) {
  PlacedObject u;
  u.Kind = kKindVehicle;
  u.Cell = cell;
  u.Health = 256;
  return u;
}

class ScenarioDocumentTest : public ::testing::Test {
 protected:
  std::unique_ptr<ScenarioDocument> owned = std::make_unique<ScenarioDocument>();
  ScenarioDocument& doc = *owned;
  std::vector<DocumentChange> heard;
  // Declared last because members are destroyed in reverse order: the subscription ends before the
  // vector its callback writes to and before the document.
  ScenarioDocument::Subscription listening =
      doc.Listen([this](const DocumentChange& c) { heard.push_back(c); });

  EditStep PlaceUnit(uint16_t cell) { return PlaceUnitIn(doc, cell); }
  EditStep SetHealth(int index, uint16_t health) { return SetHealthIn(doc, index, health); }

  // Takes the document as an argument so that tests with a second document can use it. The unit is
  // in the model on return, but can be undone through the document only once the step goes to
  // Apply.
  static EditStep PlaceUnitIn(ScenarioDocument& d, uint16_t cell) {
    EditStep step("Place Unit", kPartObjects);
    InsertUnit(d.Model(), step, d.Model().UnitList.Count(), Unit(cell));
    return step;
  }
  static EditStep SetHealthIn(ScenarioDocument& d, int index, uint16_t health) {
    EditStep step("Change Health", kPartObjects);
    // Changes a copy and puts it back through ReplaceUnit, because a direct write to the list
    // would leave the step nothing to restore.
    PlacedObject u = d.Model().UnitList.Items(index);
    u.Health = health;
    ReplaceUnit(d.Model(), step, index, u);
    return step;
  }
};

TEST_F(ScenarioDocumentTest, ApplyUndoAndRedoEachAnnounceWhatTheStepChanged) {
  // Only the address matters. Apply passes it on as Source, while undo and redo announce nullptr
  // even for this step.
  const int source = 0;
  const int16_t waypointBefore = doc.Model().Waypoints[3];
  doc.Apply(PlaceUnit(10), &source);
  EditStep waypoint("Set Waypoint", kPartWaypoints);
  SetWaypoint(doc.Model(), waypoint, 3, 77);
  doc.Apply(std::move(waypoint));
  // The newest step goes first, so the waypoint is restored before the unit is removed. The single
  // Redo brings back only the unit.
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Redo());

  struct Expected {
    Cause How;
    DocumentParts Parts;
    const void* Source;
  };
  const Expected expected[] = {{Cause::Applied, kPartObjects, &source},
                               {Cause::Applied, kPartWaypoints, nullptr},
                               {Cause::Undone, kPartWaypoints, nullptr},
                               {Cause::Undone, kPartObjects, nullptr},
                               {Cause::Redone, kPartObjects, nullptr}};
  ASSERT_EQ(heard.size(), std::size(expected));
  for (size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i].How, expected[i].How);
    EXPECT_EQ(heard[i].Parts, expected[i].Parts);
    EXPECT_EQ(heard[i].Source, expected[i].Source);
  }
  EXPECT_EQ(doc.Model().UnitList.Count(), 1);
  EXPECT_EQ(doc.Model().Waypoints[3], waypointBefore);
}

TEST_F(ScenarioDocumentTest, NothingToUndoOrRedoAnnouncesNothing) {
  EXPECT_FALSE(doc.Undo());
  EXPECT_FALSE(doc.Redo());
  // A step that recorded no edit is dropped, leaving the history empty and the document saved.
  doc.Apply(EditStep("Nothing", kPartObjects));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(doc.Saved());
  EXPECT_FALSE(doc.History().CanUndo());
}

TEST_F(ScenarioDocumentTest, AStepWithoutPartsCountsAsChangingEverything) {
  EditStep step("Window Step");
  InsertUnit(doc.Model(), step, 0, Unit(4));
  doc.Apply(std::move(step));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].Parts, kPartAll);
}

TEST_F(ScenarioDocumentTest, ApplyMarksUnsavedAndSaveAnnouncesTheSavedState) {
  doc.Apply(PlaceUnit(10));
  EXPECT_FALSE(doc.Saved());
  doc.MarkSaved("/tmp/x.ini");
  EXPECT_TRUE(doc.Saved());
  EXPECT_EQ(doc.Path(), "/tmp/x.ini");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].How, Cause::Saved);
  // Saving changes no part of the model, hence the empty mask.
  EXPECT_EQ(heard[1].Parts, 0u);
  // The saved state includes the unit, so going back behind it makes the document unsaved again.
  doc.Undo();
  EXPECT_FALSE(doc.Saved());
}

TEST_F(ScenarioDocumentTest, StepsOfOneGestureMergeIntoOneUndo) {
  doc.Apply(PlaceUnit(10));
  const unsigned long long drag = doc.NewGestureId();
  // Three steps share one merge id, taking health from 256 through 200 and 150 to 90. The history
  // holds only the placement and one merged change, so undo jumps to 256 and redo to 90.
  for (uint16_t health : {200, 150, 90}) {
    EditStep step = SetHealth(0, health);
    step.SetMergeId(drag);
    doc.Apply(std::move(step));
  }
  EXPECT_EQ(doc.History().Size(), 2u);
  EXPECT_EQ(heard.size(), 4u);  // every position is announced
  EXPECT_EQ(doc.Model().UnitList.Items(0).Health, 90);
  doc.Undo();
  EXPECT_EQ(doc.Model().UnitList.Items(0).Health, 256);
  doc.Redo();
  EXPECT_EQ(doc.Model().UnitList.Items(0).Health, 90);
}

TEST_F(ScenarioDocumentTest, AnotherGestureOrASaveInBetweenStartsANewStep) {
  struct Case {
    const char* name;
    bool sameGesture;
    bool saveBetween;
    size_t steps;
  };
  // The step count includes the placement. Merged health changes give 2 and undo from 50 to 256; a
  // new id or a save between gives 3 and undo to 100.
  for (const Case& c : {Case{"same gesture", true, false, 2}, Case{"new gesture", false, false, 3},
                        Case{"saved between", true, true, 3}}) {
    SCOPED_TRACE(c.name);
    auto fresh = std::make_unique<ScenarioDocument>();
    ScenarioDocument& doc = *fresh;
    doc.Apply(PlaceUnitIn(doc, 10));
    const unsigned long long first = doc.NewGestureId();
    EditStep a = SetHealthIn(doc, 0, 100);
    a.SetMergeId(first);
    doc.Apply(std::move(a));
    // A save closes the step before it to merging, so that undo can still stop at the saved state.
    if (c.saveBetween) doc.MarkSaved("/tmp/x.ini");
    EditStep b = SetHealthIn(doc, 0, 50);
    b.SetMergeId(c.sameGesture ? first : doc.NewGestureId());
    doc.Apply(std::move(b));
    EXPECT_EQ(doc.History().Size(), c.steps);
    doc.Undo();
    EXPECT_EQ(doc.Model().UnitList.Items(0).Health, c.steps == 2 ? 256 : 100);
  }
}

TEST_F(ScenarioDocumentTest, ReplaceKeepsTheModelReferenceAndStartsASavedHistory) {
  // Replace must move the new content into the existing Scenario, or references obtained earlier
  // from Model() would dangle.
  const Scenario* model = &doc.Model();
  doc.Apply(PlaceUnit(10));
  auto other = std::make_unique<Scenario>();
  other->ScenarioPath = "/maps/other.ini";
  other->UnitList.Add(Unit(1));
  other->UnitList.Add(Unit(2));
  other->LoadedText = "[Basic]\r\n";
  doc.Replace(std::move(*other));
  EXPECT_EQ(&doc.Model(), model);
  EXPECT_EQ(doc.Model().UnitList.Count(), 2);
  EXPECT_EQ(doc.Path(), "/maps/other.ini");
  EXPECT_EQ(doc.LoadedText(), "[Basic]\r\n");
  EXPECT_TRUE(doc.Saved());
  EXPECT_FALSE(doc.History().CanUndo());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].How, Cause::Replaced);
  EXPECT_EQ(heard[1].Parts, kPartAll);
}

TEST_F(ScenarioDocumentTest, AListenerGoneHearsNothing) {
  int calls = 0;
  {
    // The subscription ends with this block, so the second unit reaches only the fixture's
    // listener.
    ScenarioDocument::Subscription second = doc.Listen([&](const DocumentChange&) { ++calls; });
    doc.Apply(PlaceUnit(1));
  }
  doc.Apply(PlaceUnit(2));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace brindle::test
