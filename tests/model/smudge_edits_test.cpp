// Smudges as edits: placing and deleting are one undo step each and mark the list edited.

#include "model/smudge_edits.h"

#include <gtest/gtest.h>

namespace brindle::test {
namespace {

// The position in this order is the type number that PlaceSmudge takes. Lookup ignores case, and
// an unknown ident gives nullopt.
TEST(SmudgeTypes, IdentsInTheGameOrder) {
  EXPECT_EQ(SmudgeTypeOf("CR1"), 0);
  EXPECT_EQ(SmudgeTypeOf("sc6"), 11);
  EXPECT_EQ(SmudgeTypeOf("BIB3"), 14);
  EXPECT_EQ(SmudgeTypeOf("CR7"), std::nullopt);
  EXPECT_EQ(SmudgeTypes()[12].Width, 4);
  EXPECT_EQ(SmudgeTypes()[12].Height, 2);
}

TEST(SmudgeEdits, PlaceAndDeleteUndoExactly) {
  Scenario s;
  s.Smudges = {{"SC1", 500, 0}};
  const std::vector<SmudgeMark> before = s.Smudges;
  EditStep place("Place Smudge");
  // Returns the list position of the new smudge, which is 1 behind the existing SC1.
  ASSERT_EQ(PlaceSmudge(s, place, 12, 1000), 1);
  EXPECT_TRUE(s.SmudgesEdited);
  EXPECT_EQ(s.Smudges[1], (SmudgeMark{"BIB1", 1000, 0}));
  // A bib covers 4 by 2 cells from its corner.
  EXPECT_EQ(SmudgeAt(s, 1000 + 3 + 128), 1);
  // A grid row has 128 cells, so adding 128 moves one row down, while 1000 + 4 lies just past the
  // right edge.
  EXPECT_EQ(SmudgeAt(s, 1000 + 4), std::nullopt);
  EXPECT_EQ(SmudgeAt(s, 500), 0);
  EditStep remove("Delete Smudge");
  DeleteSmudge(s, remove, 0);
  ASSERT_EQ(s.Smudges.size(), 1u);
  // Undo runs newest first: SC1 must be back at position 0 before the placed smudge is at 1 again
  // and can be taken out.
  remove.Undo(s);
  place.Undo(s);
  EXPECT_EQ(s.Smudges, before);
  EXPECT_FALSE(s.SmudgesEdited);
  place.Redo(s);
  remove.Redo(s);
  EXPECT_EQ(s.Smudges, (std::vector<SmudgeMark>{{"BIB1", 1000, 0}}));
}

TEST(SmudgeEdits, RefusedPlacementsChangeNothing) {
  Scenario s;
  s.Smudges = {{"CR1", 77, 0}};
  EditStep step;
  // Types run from 0 to 14 and cells end at kGridCells - 1, so these values lie just outside.
  EXPECT_EQ(PlaceSmudge(s, step, 15, 10), std::nullopt);
  EXPECT_EQ(PlaceSmudge(s, step, -1, 10), std::nullopt);
  EXPECT_EQ(PlaceSmudge(s, step, 0, kGridCells), std::nullopt);
  EXPECT_EQ(PlaceSmudge(s, step, 3, 77), std::nullopt);  // the cell has one
  EXPECT_TRUE(step.Empty());
  EXPECT_FALSE(s.SmudgesEdited);
  // A bad position throws here, whereas a refused placement returns nullopt.
  EXPECT_THROW(DeleteSmudge(s, step, 1), std::out_of_range);
  EXPECT_TRUE(step.Empty());
}

}  // namespace
}  // namespace brindle::test
