// Terrain objects: footprints from their pictures, what a click finds, placing and moving under
// one rule, and the edits' undo with the list's mark.

#include "mapview/terrain_objects.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "model/terrain_edits.h"
#include "render_fixture.h"

namespace brindle {
namespace {

constexpr int kCols = kGridColumns;
int CellOf(int column, int row) { return row * kCols + column; }

// Two pictures of 4 by 3 cells: the first opaque in its bottom-left 2 by 2 cells only, the
// second transparent everywhere.
TheaterArt TwoTrees() {
  // Each picture is 96 by 72 pixels, or 4 by 3 cells of 24. The fill from (0, 24) to (48, 72)
  // covers columns 0 and 1 of rows 1 and 2 in the first picture.
  TheaterArt art;
  QImage strip(2 * 96, 72, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.fillRect(0, 24, 48, 48, Qt::darkGreen);
  // Painting ends before the strip is copied into the list, so the copy holds the finished
  // picture.
  p.end();
  art.ObjectImageLists[6] = {strip, 96, 72, 2};
  return art;
}

TEST(TerrainFootprints, CellsWhereThePictureIsOpaque) {
  const TerrainFootprints f = TerrainFootprintsFrom(TwoTrees());
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Width, 4);
  EXPECT_EQ(f[0].Height, 3);
  // Flags run row by row, four to a row, so indices 4, 5, 8 and 9 are the opaque cells.
  const std::vector<bool> expected{false, false, false, false, true,  true,
                                   false, false, true,  true,  false, false};
  EXPECT_EQ(f[0].Covered, expected);
  EXPECT_TRUE(f[1].Covers(0, 0)) << "a blank picture still holds its cell";
  EXPECT_FALSE(f[1].Covers(1, 0));
  // Type 26 lies past the two footprints and falls back to one cell, like a blank picture.
  EXPECT_TRUE(FootprintOfTerrain(f, 26).Covers(0, 0)) << "a type without a picture";
}

// Only types 0 and 1 have a name in the table, which lets the tests use 26 as a type the catalogue
// does not know.
struct TerrainRig {
  TerrainRig()
      : Model(test::FixtureScenario(1, 1, 30, 30)), Footprints(TerrainFootprintsFrom(TwoTrees())) {
    Tables.TerrainTable[0] = {"T01", "Tree"};
    Tables.TerrainTable[1] = {"T02", "Tree"};
  }
  Catalogue Tables;
  std::unique_ptr<Scenario> Model;
  TerrainFootprints Footprints;
};

TEST(TerrainObjects, AClickFindsTheObjectCoveringTheCell) {
  TerrainRig rig;
  EditStep step;
  // The anchor is the picture's top-left cell, so a tree placed at (5,5) covers (5,6), (6,6),
  // (5,7) and (6,7), but not the anchor itself.
  ASSERT_TRUE(PlaceTerrain(*rig.Model, step, rig.Tables, rig.Footprints, 0, CellOf(5, 5)));
  EXPECT_EQ(TerrainObjectAt(*rig.Model, rig.Footprints, CellOf(5, 6)), 0);
  EXPECT_EQ(TerrainObjectAt(*rig.Model, rig.Footprints, CellOf(6, 7)), 0);
  EXPECT_EQ(TerrainObjectAt(*rig.Model, rig.Footprints, CellOf(5, 5)), -1) << "transparent";
  // (7,6) is inside the picture's 4 by 3 block but transparent, so the bounds alone do not count
  // as a hit.
  EXPECT_EQ(TerrainObjectAt(*rig.Model, rig.Footprints, CellOf(7, 6)), -1);
  EXPECT_EQ(TerrainCells(rig.Footprints, rig.Model->TerrainList.Items(0)),
            (std::vector<int>{CellOf(5, 6), CellOf(6, 6), CellOf(5, 7), CellOf(6, 7)}));
}

TEST(TerrainObjects, PlacingRefusesTakenCellsAndCellsOffTheMap) {
  TerrainRig rig;
  EditStep step;
  ASSERT_TRUE(PlaceTerrain(*rig.Model, step, rig.Tables, rig.Footprints, 0, CellOf(5, 5)));
  const struct {
    int Type, Column, Row;
    bool Fits;
  } cases[] = {
      {1, 5, 5, false},   // the same anchor would share a key of [TERRAIN]
      {0, 6, 6, false},   // covers (6,7) and (7,7)... (6,7) is taken
      {0, 7, 5, true},    // covers columns 7 and 8 of rows 6 and 7
      {1, 6, 6, false},   // its one cell (6,6) is covered
      {0, 0, 5, false},   // left of the map rectangle
      {0, 30, 30, true},  // the last cell of the rectangle; its footprint may reach past it
      {0, 31, 5, false}, {26, 9, 9, false},  // not a catalogue type
  };
  for (const auto& c : cases) {
    // A new step for each case keeps the cases independent: a placed tree is undone before the
    // next try, and undoing a refused try must change nothing.
    EditStep attempt;
    const bool placed = PlaceTerrain(*rig.Model, attempt, rig.Tables, rig.Footprints, c.Type,
                                     CellOf(c.Column, c.Row))
                            .has_value();
    EXPECT_EQ(placed, c.Fits) << c.Type << " at " << c.Column << "," << c.Row;
    attempt.Undo(*rig.Model);
  }
  // Only the tree placed at the start is left, so no case has leaked into another.
  EXPECT_EQ(rig.Model->TerrainList.Count(), 1);
}

TEST(TerrainObjects, MovesUnderTheSameRuleAndKeepsUnknownTypesInPlace) {
  TerrainRig rig;
  Scenario& s = *rig.Model;
  // Added straight to the list, past the checks of PlaceTerrain, because type 26 could not be
  // placed that way.
  s.TerrainList.Add({0, static_cast<uint16_t>(CellOf(5, 5))});
  s.TerrainList.Add({26, static_cast<uint16_t>(CellOf(10, 10))});
  EditStep step;
  // The new cells (6,6) and (6,7) are the tree's own old ones; a check that counted the moving
  // object itself would refuse this.
  EXPECT_TRUE(MoveTerrain(s, step, rig.Tables, rig.Footprints, 0, CellOf(6, 5)))
      << "overlapping its own old cells is fine";
  EXPECT_EQ(s.TerrainList.Items(0).Cell, CellOf(6, 5));
  // Column 12, row 12 is free, so the refusal comes from the unknown type alone.
  EXPECT_FALSE(MoveTerrain(s, step, rig.Tables, rig.Footprints, 1, CellOf(12, 12)));
  // From (9,8) the tree would cover (9,9), (10,9), (9,10) and (10,10), and the unknown object
  // holds the last one.
  EXPECT_FALSE(MoveTerrain(s, step, rig.Tables, rig.Footprints, 0, CellOf(9, 8)))
      << "would cover (10,10)";
  // One undo restores the start, which shows that the refused moves left nothing harmful in the
  // step.
  step.Undo(s);
  EXPECT_EQ(s.TerrainList.Items(0).Cell, CellOf(5, 5));
  EXPECT_FALSE(s.TerrainListEdited);
}

// The cells go from 700, 800 to 700, 900, 800 by the insert, to 701, 900, 800 by the replace and
// to 701, 900 by the delete.
TEST(TerrainEdits, EachRecordsItsUndoAndTheListMark) {
  Scenario s;
  s.TerrainList.Add({3, 700});
  s.TerrainList.Add({4, 800});
  EditHistory history;
  {
    EditStep step("Insert");
    EXPECT_EQ(InsertTerrain(s, step, 1, {5, 900}), 1);
    history.Push(std::move(step));
  }
  {
    EditStep step("Replace");
    ReplaceTerrain(s, step, 0, {6, 701});
    history.Push(std::move(step));
  }
  {
    EditStep step("Delete");
    DeleteTerrain(s, step, 2);
    history.Push(std::move(step));
  }
  EXPECT_TRUE(s.TerrainListEdited);
  ASSERT_EQ(s.TerrainList.Count(), 2);
  EXPECT_EQ(s.TerrainList.Items(0).Cell, 701);
  EXPECT_EQ(s.TerrainList.Items(1).Cell, 900);
  // Undoes until nothing is left, newest first. The indices hold only in that order, as each step
  // expects the list its edit left behind.
  while (history.Undo(s)) {
  }
  ASSERT_EQ(s.TerrainList.Count(), 2);
  EXPECT_EQ(s.TerrainList.Items(0).TerrainType, 3);
  EXPECT_EQ(s.TerrainList.Items(1).Cell, 800);
  // The mark returns to its value before the first edit, so a fully undone list counts as
  // unedited.
  EXPECT_FALSE(s.TerrainListEdited);
  while (history.Redo(s)) {
  }
  EXPECT_EQ(s.TerrainList.Items(1).Cell, 900);
  EXPECT_TRUE(s.TerrainListEdited);
  // With two objects, delete accepts 0 and 1, and insert also accepts 2 to append. The first index
  // past each range throws and must record nothing in the step.
  EditStep bad;
  EXPECT_THROW(DeleteTerrain(s, bad, 2), std::out_of_range);
  EXPECT_THROW(InsertTerrain(s, bad, 3, {}), std::out_of_range);
  EXPECT_TRUE(bad.Empty());
}

}  // namespace
}  // namespace brindle
