/*
 * Pins down the starting values and list behaviour of a Scenario and of the helpers that add
 * records to it or clear it. The helpers append a default record, which callers then fill in by
 * its position. Positions double as references between records, so -1 means none and a removal
 * changes what later numbers refer to.
 */
#include "model/scenario_model.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(RangeOrMin, OutsideGivesTheLowBoundNotTheNearerOne) {
  struct Case {
    int32_t value, low, high, expected;
  };
  // Both bounds are valid values. This is no clamp: 127 in the range 1 to 126 gives 1, not 126,
  // and 300 in 0 to 256 gives 0.
  for (const Case& c : {Case{0, 1, 126, 1}, Case{127, 1, 126, 1}, Case{126, 1, 126, 126},
                        Case{1, 1, 126, 1}, Case{-5, 0, 256, 0}, Case{300, 0, 256, 0}}) {
    EXPECT_EQ(RangeOrMin(c.value, c.low, c.high), c.expected) << c.value;
  }
}

TEST(NewRecords, TakeTheirDefaults) {
  Scenario s;
  EXPECT_EQ(NewTeamRecord(s), 0);
  const TeamType& team = s.TeamList.Items(0);
  EXPECT_EQ(team.Priority, 7);
  EXPECT_EQ(team.Waypoint, -1);
  EXPECT_EQ(team.Trigger, -1);
  EXPECT_TRUE(team.Name.empty());

  EXPECT_EQ(NewTriggerRecord(s), 0);
  const Trigger& t = s.TriggerList.Items(0);
  // Unused parameters are -1 because 0 would be a real position, that of the first team or
  // trigger.
  for (const TriggerEvent& e : {t.Event1, t.Event2}) {
    EXPECT_EQ(e.Type, 0);
    EXPECT_EQ(e.Param1, -1);
    EXPECT_EQ(e.Param2, -1);
  }
  for (const TriggerAction& a : {t.Action1, t.Action2}) {
    EXPECT_EQ(a.Type, 0);
    EXPECT_EQ(a.Param1, -1);
    EXPECT_EQ(a.Param2, -1);
    EXPECT_EQ(a.Param3, -1);
  }

  NewCellTriggerRecord(s);
  EXPECT_EQ(s.CellTriggerList.Items(0).Cell, -1);
  EXPECT_EQ(s.CellTriggerList.Items(0).Trigger, -1);
  NewTerrainRecord(s);
  EXPECT_EQ(s.TerrainList.Items(0).TerrainType, 0);
}

TEST(NewUnitRecord, TakesTheToolbarChoices) {
  Scenario s;
  // With nothing chosen, the house falls back to 0 and the order to 10.
  NewUnitRecord(s, -1, -1, -1);
  NewUnitRecord(s, 3, 5, 2);
  const PlacedObject& none = s.UnitList.Items(0);
  EXPECT_EQ(none.House, 0);
  EXPECT_EQ(none.Action, 10);
  // Choices are shifted down by one to make positions, yet -1 must stay -1 and not become -2.
  EXPECT_EQ(none.Trigger, -1);
  EXPECT_EQ(none.UnitType, 1);
  EXPECT_EQ(none.Health, 256);
  EXPECT_EQ(none.Kind, 0);
  EXPECT_EQ(none.Cell, 0);
  const PlacedObject& chosen = s.UnitList.Items(1);
  EXPECT_EQ(chosen.House, 3);
  EXPECT_EQ(chosen.Action, 5);
  EXPECT_EQ(chosen.Trigger, 1);  // position 0 of the trigger choice is "none"
}

TEST(ClearScenario, ResetsCountriesAndListsButKeepsTerrainAndWaypoints) {
  Scenario s;
  NewUnitRecord(s, 0, 0, 0);
  NewTeamRecord(s);
  NewTriggerRecord(s);
  NewCellTriggerRecord(s);
  NewTerrainRecord(s);
  // Set beforehand to tell the two treatments apart: the waypoint must survive clearing, while the
  // credits go back to 0.
  s.Waypoints[98] = 1234;
  s.Countries[4].Credits = 999;
  ClearScenario(s);
  EXPECT_EQ(s.UnitList.Count(), 0);
  EXPECT_EQ(s.TeamList.Count(), 0);
  EXPECT_EQ(s.TriggerList.Count(), 0);
  EXPECT_EQ(s.CellTriggerList.Count(), 0);
  EXPECT_EQ(s.TerrainList.Count(), 1);
  EXPECT_EQ(s.Waypoints[98], 1234);
  const CountryValues& c = s.Countries[4];
  EXPECT_EQ(c.Credits, 0);
  // Clearing gives a country its default limits, not zeros.
  EXPECT_EQ(c.MaxUnit, 150);
  EXPECT_EQ(c.MaxInfantry, 150);
  EXPECT_EQ(c.MaxBuilding, 150);
  EXPECT_EQ(c.MaxVessel, 50);
  EXPECT_EQ(c.TechLevel, 15);
  EXPECT_EQ(c.IQ, 5);
  EXPECT_FALSE(c.PlayerControl);
}

TEST(ObjectList, RemovalMovesLaterItemsDown) {
  Scenario s;
  for (const char* name : {"a", "b", "c", "d"}) {
    s.TriggerList.Items(NewTriggerRecord(s)).Name = name;
  }
  // With a removed, b, c and d sit at 0, 1 and 2. Stored references don't follow by themselves, so
  // a caller that keeps any has to renumber them.
  s.TriggerList.Delete(0);
  ASSERT_EQ(s.TriggerList.Count(), 3);
  // A reference to position 2 now names the trigger that was at position 3.
  EXPECT_EQ(s.TriggerList.Items(2).Name, "d");
  EXPECT_EQ(s.TriggerList.Items(0).Name, "b");
}

TEST(Scenario, StartsAsATenByTenMapWithEmptyLists) {
  Scenario s;
  EXPECT_EQ(s.MapInfo.Width, 10);
  EXPECT_EQ(s.MapInfo.Height, 10);
  EXPECT_EQ(s.UnitList.Count(), 0);
  EXPECT_EQ(s.CellTriggerList.Count(), 0);
  EXPECT_EQ(s.TeamList.Count(), 0);
  EXPECT_EQ(s.TriggerList.Count(), 0);
  EXPECT_EQ(s.TerrainList.Count(), 0);
  EXPECT_EQ(s.CustomBriefingCount, 0);
  EXPECT_FALSE(s.CellGridEdited);
  EXPECT_FALSE(s.OverlayGridEdited);
}

}  // namespace
}  // namespace brindle
