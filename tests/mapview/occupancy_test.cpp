/*
 * Checks how RebuildOccupancy turns a scenario's lists into a grid that records, cell by cell, the
 * list index of what lies there, with -1 for nothing. A test fills the fixture's scenario, calls
 * Rebuild and then reads the grid through At or by raw cell number, which is row * 128 + column.
 * Changes to the scenario show up in the grid only after the next Rebuild.
 */
#include "mapview/occupancy.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace brindle::test {
namespace {

class Occupancy : public ::testing::Test {
 protected:
  void AddUnit(int type, int cell) {
    PlacedObject unit;
    unit.UnitType = static_cast<uint16_t>(type);
    unit.Cell = static_cast<uint16_t>(cell);
    scenario->UnitList.Add(unit);
  }
  const OccupancyEntry& At(int column, int row) {
    return grid[static_cast<size_t>(row * 128 + column)];
  }
  void Rebuild() { RebuildOccupancy(grid, *scenario, catalogue); }

  Catalogue catalogue = FixtureCatalogue();
  std::unique_ptr<Scenario> scenario = FixtureScenario(1, 1, 126, 126);
  OccupancyGridArray grid{};
};

TEST_F(Occupancy, FootprintPastColumn127WrapsToTheNextRow) {
  const int r = 10;
  // Cell 1407. One step right is 1408, which is column 0 of row 11, so the two spilled columns sit
  // one row lower than column 127.
  AddUnit(3, r * 128 + 127);  // 3 by 3
  Rebuild();
  for (int row = r; row <= r + 2; ++row) EXPECT_EQ(At(127, row).Unit, 0) << row;
  for (int row = r + 1; row <= r + 3; ++row) {
    EXPECT_EQ(At(0, row).Unit, 0) << row;
    EXPECT_EQ(At(1, row).Unit, 0) << row;
    EXPECT_EQ(At(2, row).Unit, -1) << row;
  }
  EXPECT_EQ(At(0, r).Unit, -1);
  EXPECT_EQ(At(126, r).Unit, -1);
}

TEST_F(Occupancy, FootprintFollowsTheImageList) {
  AddUnit(1, 5 * 128 + 5);  // list 4: 3 columns by 2 rows
  AddUnit(0, 20 * 128 + 20);
  Rebuild();
  for (int c = 5; c <= 7; ++c) {
    EXPECT_EQ(At(c, 5).Unit, 0);
    EXPECT_EQ(At(c, 6).Unit, 0);
    EXPECT_EQ(At(c, 7).Unit, -1);
  }
  EXPECT_EQ(At(8, 5).Unit, -1);
  EXPECT_EQ(At(20, 20).Unit, 1);
  EXPECT_EQ(At(21, 20).Unit, -1);
}

TEST_F(Occupancy, LaterObjectsWinAndTypesWithoutListCoverNothing) {
  AddUnit(3, 5 * 128 + 5);
  AddUnit(0, 6 * 128 + 6);
  // Unit 0 covers columns and rows 5 to 7, so cell (7, 7) keeps its index 0 although unit 2 stands
  // there.
  AddUnit(2, 7 * 128 + 7);  // no picture list
  Rebuild();
  EXPECT_EQ(At(6, 6).Unit, 1);
  EXPECT_EQ(At(5, 5).Unit, 0);
  EXPECT_EQ(At(7, 7).Unit, 0);
}

TEST_F(Occupancy, EntriesPastTheGridAreNotWritten) {
  AddUnit(3, 16383);
  Rebuild();
  EXPECT_EQ(grid[16383].Unit, 0);
  // The footprint runs on to index 16384, one past the 128 * 128 cells, so the array has to be
  // longer than the grid.
  EXPECT_EQ(grid[16384].Unit, 0);
  EXPECT_EQ(grid[0].Unit, -1);
}

TEST_F(Occupancy, WaypointsAndCellTriggersMarkTheirCell) {
  scenario->Waypoints[42] = 300;
  scenario->Waypoints[43] = 20000;  // outside the grid: ignored
  CellTrigger none;
  // Takes index 0, so the 1 expected below is the second trigger's place in the list.
  scenario->CellTriggerList.Add(none);
  CellTrigger trigger;
  trigger.Cell = 300;
  scenario->CellTriggerList.Add(trigger);
  Rebuild();
  EXPECT_EQ(grid[300].Waypoint, 42);
  EXPECT_EQ(grid[300].CellTrigger, 1);
  EXPECT_EQ(grid[300].Unit, -1);
  EXPECT_EQ(grid[301].Waypoint, -1);
}

TEST_F(Occupancy, RebuildForgetsRemovedObjects) {
  AddUnit(0, 40);
  Rebuild();
  scenario->UnitList.Delete(0);
  Rebuild();
  EXPECT_EQ(grid[40].Unit, -1);
}

}  // namespace
}  // namespace brindle::test
