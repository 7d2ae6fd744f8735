/*
 * Tests the editing of placed objects: the rules for placing and moving them, undo, and what is
 * shown or offered for a cell. The fixture holds a small catalogue, a scenario, an undo history
 * and an occupancy grid. Changes are recorded in an EditStep, and a successful placement pushes
 * its step to the history. Lookups by cell read the occupancy grid, so Rebuild() has to run after
 * the edits and before the lookup. Further tests check the conversions of directions and type
 * numbers, the selection frame and the minimap.
 */
#include "mapview/map_editing.h"

#include <gtest/gtest.h>

#include "mapview/minimap_picture.h"
#include "mapview/owner_colours.h"
#include "mapview/selection_overlay.h"
#include "model/scenario_edits.h"
#include "render_fixture.h"

namespace brindle::test {
namespace {

// Vehicles 0 (1x1) and 1 (no list), infantry 0, structure 0 (3x3) and 1 (3x2).
Catalogue EditingCatalogue() {
  Catalogue c = FixtureCatalogue();
  auto& types = c.ObjectTypeTable;
  // Emptied so that only the types below exist. Their slots follow the offsets of the kinds:
  // infantry item 0 is type 22, structure item 0 is type 54.
  for (auto& t : types) t = {};
  types[0] = {"Tank", "1TNK", kKindVehicle, 0, 1, 1, 0};
  types[1] = {"Ghost", "GHST", kKindVehicle, 1, 0, 0, 0};
  types[22] = {"Rifle", "E1", kKindInfantry, 0, 1, 2, 0};
  // The value after the item number selects the footprint: 3 gives 3 by 3 cells, 4 gives 3 by 2,
  // and the Ghost's 0 gives no list.
  types[54] = {"Factory", "FACT", kKindStructure, 0, 3, 1, 0};
  types[55] = {"Refinery", "PROC", kKindStructure, 1, 4, 1, 0};
  c.HouseTable[2] = {"USSR", "Russia"};
  c.CommandTable[10] = {"Guard", "Guard"};
  c.CommandTable[3] = {"Hunt", "Hunt"};
  return c;
}

class MapEditing : public ::testing::Test {
 protected:
  // Returns the new object's index in UnitList, or an empty optional when refused. Index 0 is a
  // success, so a refusal shows only in the optional being empty. A refused placement leaves no
  // step in the history.
  std::optional<int> Place(int kind, int item, int cell, ToolbarChoice choice = {}) {
    EditStep step("Place");
    auto placed = PlaceObject(*s, step, c, kind, item, cell, choice);
    if (placed) history.Push(std::move(step));
    return placed;
  }
  int Cell(int column, int row) const { return row * kGridColumns + column; }
  // PlaceObject and the other edits are not given the grid, so it stays as it was until this runs.
  void Rebuild() { RebuildOccupancy(grid, *s, c); }
  Trigger MakeTrigger(const std::string& name) {
    Trigger t;
    t.Name = name;
    return t;
  }

  Catalogue c = EditingCatalogue();
  // The map rectangle covers columns 1 to 60 and rows 1 to 40.
  std::unique_ptr<Scenario> s = FixtureScenario(1, 1, 60, 40);
  EditHistory history;
  OccupancyGridArray grid{};
};

TEST_F(MapEditing, AnAnchorRefusesAndACoveredCellTakesAnObject) {
  ASSERT_EQ(Place(kKindStructure, 0, Cell(10, 10)), 0);  // 3 by 3 from (10, 10)
  // Only the anchor, the cell stored in the object, blocks others: the factory covers (10, 10) to
  // (12, 12), yet a tank may go on (11, 11).
  EXPECT_FALSE(Place(kKindVehicle, 0, Cell(10, 10)));
  EXPECT_FALSE(Place(kKindInfantry, 0, Cell(10, 10)));
  EXPECT_EQ(Place(kKindVehicle, 0, Cell(11, 11)), 1);
  EXPECT_EQ(s->UnitList.Count(), 2);
}

TEST_F(MapEditing, FiveInfantryShareACellAndASixthIsRefused) {
  for (int n = 0; n < 5; ++n) ASSERT_EQ(Place(kKindInfantry, 0, Cell(5, 5)), n);
  EXPECT_FALSE(Place(kKindInfantry, 0, Cell(5, 5)));
  // Positions in a cell run from 0 to 4 in the order of placing.
  for (int n = 0; n < 5; ++n) EXPECT_EQ(s->UnitList.Items(n).SubPosition, n);
  EXPECT_EQ(s->UnitList.Count(), 5);
}

TEST_F(MapEditing, InfantryOnAVehicleAnchorIsRefused) {
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(5, 5)));
  EXPECT_FALSE(Place(kKindInfantry, 0, Cell(5, 5)));
}

TEST_F(MapEditing, InfantryAlreadyThereAreRenumberedInOneStep) {
  // Inserted directly, since Place() would choose position 0 instead of 3. This step stays out of
  // the history, so the undo below reverts the placement alone.
  EditStep setup("setup");
  PlacedObject a;
  a.Kind = kKindInfantry;
  a.UnitType = 22;
  a.Cell = static_cast<uint16_t>(Cell(7, 7));
  a.SubPosition = 3;
  InsertUnit(*s, setup, 0, a);
  ASSERT_EQ(Place(kKindInfantry, 0, Cell(7, 7)), 1);
  EXPECT_EQ(s->UnitList.Items(0).SubPosition, 0);
  EXPECT_EQ(s->UnitList.Items(1).SubPosition, 1);
  ASSERT_TRUE(history.Undo(*s));
  EXPECT_EQ(s->UnitList.Count(), 1);
  EXPECT_EQ(s->UnitList.Items(0).SubPosition, 3);
}

TEST_F(MapEditing, ANewObjectTakesTheToolbarsChoices) {
  s->TriggerList.Add(MakeTrigger("t0"));
  s->TriggerList.Add(MakeTrigger("t1"));
  struct Case {
    ToolbarChoice choice;
    int house, action, trigger;
  };
  // A choice is house, action and trigger; -1 throughout gives house 0, action 10 (Guard) and no
  // trigger. The trigger choice counts from 1, with 0 for none, so 2 becomes index 1.
  const Case cases[] = {{{-1, -1, -1}, 0, 10, -1}, {{2, 3, 0}, 2, 3, -1}, {{2, 3, 2}, 2, 3, 1}};
  int column = 2;
  for (const Case& k : cases) {
    const auto i = Place(kKindVehicle, 0, Cell(column++, 2), k.choice);
    ASSERT_TRUE(i);
    const PlacedObject& u = s->UnitList.Items(*i);
    EXPECT_EQ(u.House, k.house);
    EXPECT_EQ(u.Action, k.action);
    EXPECT_EQ(u.Trigger, k.trigger);
    EXPECT_EQ(u.Health, 256);
    EXPECT_EQ(u.UnitType, 0);
    EXPECT_EQ(u.Kind, kKindVehicle);
  }
}

TEST_F(MapEditing, PlacementOutsideTheMapRectangleIsRefused) {
  // One cell past each side of the rectangle, then 16384 = 128 * 128, the first number past the
  // grid, and -1.
  for (int cell : {Cell(0, 5), Cell(61, 5), Cell(5, 0), Cell(5, 41), 16384, -1}) {
    EXPECT_FALSE(Place(kKindVehicle, 0, cell)) << cell;
  }
  EXPECT_TRUE(Place(kKindVehicle, 0, Cell(60, 40)));
}

TEST_F(MapEditing, MovingKeepsTheFreeCellRuleAndUndoesAsOneStep) {
  // Indices from here on: vehicles 0 and 1, infantry 2 and 3 together at (8, 8), infantry 4 at (9,
  // 9).
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(3, 3)));
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(4, 3)));
  for (int n = 0; n < 2; ++n) ASSERT_TRUE(Place(kKindInfantry, 0, Cell(8, 8)));
  ASSERT_TRUE(Place(kKindInfantry, 0, Cell(9, 9)));
  EditStep refused("Move");
  EXPECT_FALSE(MoveObject(*s, refused, 0, Cell(4, 3)));
  EXPECT_FALSE(MoveObject(*s, refused, 0, Cell(8, 8)));
  // A move to the object's own cell is refused too, so it records no step.
  EXPECT_FALSE(MoveObject(*s, refused, 0, Cell(3, 3)));
  EXPECT_TRUE(refused.Empty());

  EditStep move("Move");
  ASSERT_TRUE(MoveObject(*s, move, 4, Cell(8, 8)));
  history.Push(std::move(move));
  EXPECT_EQ(s->UnitList.Items(4).Cell, Cell(8, 8));
  EXPECT_EQ(s->UnitList.Items(4).SubPosition, 2);
  ASSERT_TRUE(history.Undo(*s));
  EXPECT_EQ(s->UnitList.Items(4).Cell, Cell(9, 9));
  EXPECT_EQ(s->UnitList.Items(4).SubPosition, 0);
}

TEST_F(MapEditing, AnEditThatChangesNothingRecordsNothing) {
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(3, 3)));
  EditStep step("Health");
  // A placed object already has health 256, so this call writes the value that is there.
  EditUnit(*s, step, 0, [](PlacedObject& u) { u.Health = 256; });
  EXPECT_TRUE(step.Empty());
  EditUnit(*s, step, 0, [](PlacedObject& u) { u.Health = 100; });
  EXPECT_FALSE(step.Empty());
}

TEST_F(MapEditing, StatusTextsNameWhatLiesAtTheCell) {
  s->TriggerList.Add(MakeTrigger("alarm"));
  s->TriggerList.Add(MakeTrigger("boom"));
  // Trigger choice 1 is index 0, alarm; the cell trigger below names index 1, boom, so the texts
  // tell the two apart.
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(6, 6), {2, 3, 1}));
  s->Waypoints[7] = static_cast<int16_t>(Cell(6, 6));
  EditStep step("ct");
  CellTrigger ct;
  ct.Cell = static_cast<int16_t>(Cell(6, 6));
  ct.Trigger = 1;
  InsertCellTrigger(*s, step, 0, ct);
  s->Waypoints[3] = static_cast<int16_t>(Cell(9, 9));
  Rebuild();
  struct Case {
    int cell;
    StatusTexts texts;
  };
  // At (6, 6) the cell trigger takes the last two texts, ahead of the waypoint and the unit's own
  // trigger. With both gone, the unit's trigger and action show.
  const Case cases[] = {
      {Cell(6, 6), {"Tank", "Russia", "CellTrigger: ", "boom"}},
      {Cell(9, 9), {"-No Object-", "", "Waypoint 3", ""}},
      {Cell(20, 20), {"-No Object-", "", "", ""}},
  };
  for (const Case& k : cases) EXPECT_EQ(CellStatusTexts(*s, c, grid, k.cell), k.texts) << k.cell;
  s->CellTriggerList.Clear();
  s->Waypoints[7] = -1;
  Rebuild();
  EXPECT_EQ(CellStatusTexts(*s, c, grid, Cell(6, 6)),
            (StatusTexts{"Tank", "Russia", "Trigger: alarm", "Hunt"}));
}

TEST_F(MapEditing, AFootprintPastColumn127IsFoundOnTheNextRow) {
  // Inserted directly, as Place() refuses column 127. Footprint offsets are added to the plain
  // cell number: the anchor is 10 * 128 + 127 = 1407, so one to the right is 1408, which is (0,
  // 11).
  EditStep step("setup");
  PlacedObject factory;
  factory.UnitType = 54;
  factory.Kind = kKindStructure;
  factory.Cell = static_cast<uint16_t>(Cell(127, 10));
  InsertUnit(*s, step, 0, factory);
  Rebuild();
  for (int cell : {Cell(127, 12), Cell(0, 11), Cell(1, 13)}) {
    EXPECT_EQ(CellStatusTexts(*s, c, grid, cell).Name, "Factory") << cell;
    EXPECT_EQ(ContentsAt(*s, grid, cell).Unit, 0);
  }
  EXPECT_EQ(ContentsAt(*s, grid, Cell(0, 10)).Unit, -1);
  EXPECT_EQ(ContentsAt(*s, grid, Cell(2, 11)).Unit, -1);
}

TEST_F(MapEditing, KeptEntriesAreFoundWhereNoPlacedObjectLies) {
  s->FileSections["UNITS"].KeptEntries.push_back({"0=Zap,MCV,256,330,0,Guard,None", 0, 330, "MCV"});
  s->FileSections["STRUCTURES"].KeptEntries.push_back({"9=x", 1, 400, "XYZW"});
  Rebuild();
  EXPECT_EQ(CellStatusTexts(*s, c, grid, 330).Name, "MCV");
  const CellContents contents = ContentsAt(*s, grid, 400);
  ASSERT_TRUE(contents.Kept);
  // The 0 is the position in that section's kept entries, not the entry's own second value, 1.
  EXPECT_EQ(*contents.Kept, (KeptRef{"STRUCTURES", 0}));
  const PopupItems items = PopupItemsFor(contents);
  EXPECT_TRUE(items.DeleteUnit);
  EXPECT_FALSE(items.Properties);
  EXPECT_FALSE(ContentsAt(*s, grid, 401).Kept);
}

TEST_F(MapEditing, PopupItemsFollowTheCell) {
  struct Case {
    CellContents contents;
    PopupItems items;
  };
  // Contents are unit, kept entry, waypoint and cell trigger, with -1 for none. Waypoint 2 turns
  // NewWaypoint off and its delete and edit items on.
  const Case cases[] = {
      {{-1, {}, -1, -1}, {true, true, false, false, false, false, false}},
      {{4, {}, 2, -1}, {true, false, true, false, true, true, true}},
      {{-1, {}, -1, 0}, {false, true, false, true, false, false, false}},
  };
  for (const Case& k : cases) {
    const PopupItems p = PopupItemsFor(k.contents);
    EXPECT_EQ(p.NewCellTrigger, k.items.NewCellTrigger);
    EXPECT_EQ(p.NewWaypoint, k.items.NewWaypoint);
    EXPECT_EQ(p.DeleteUnit, k.items.DeleteUnit);
    EXPECT_EQ(p.DeleteCellTrigger, k.items.DeleteCellTrigger);
    EXPECT_EQ(p.DeleteWaypoint, k.items.DeleteWaypoint);
    EXPECT_EQ(p.EditWaypoint, k.items.EditWaypoint);
    EXPECT_EQ(p.Properties, k.items.Properties);
  }
}

TEST(Directions, ButtonsCoverTheCircleClockwiseFromUp) {
  // This is not rounding to the nearest multiple of 32: 49 is closer to 64, yet belongs to button
  // 2. Button 1 wraps around zero, from 240 to 16.
  const std::pair<int, int> cases[] = {{0, 1},   {250, 1}, {16, 1},  {17, 2},  {49, 2},  {50, 3},
                                       {70, 3},  {83, 4},  {116, 5}, {148, 5}, {149, 6}, {182, 7},
                                       {214, 7}, {215, 8}, {239, 8}, {240, 1}, {255, 1}};
  for (auto [direction, button] : cases)
    EXPECT_EQ(DirectionButtonOf(direction), button) << direction;
  for (int b = 1; b <= 8; ++b) EXPECT_EQ(DirectionOfButton(b), (b - 1) * 32);
}

TEST(KindAndNumber, EachKindStartsAtItsOffset) {
  // Index 122 is past the last kind and gives kind 0, which has no index to convert back to; hence
  // the check below.
  const std::tuple<int, int, int> cases[] = {{0, 1, 0},   {21, 1, 21}, {22, 2, 0},   {47, 2, 25},
                                             {48, 3, 0},  {54, 4, 0},  {114, 4, 60}, {115, 5, 0},
                                             {121, 5, 6}, {122, 0, 0}};
  for (auto [index, kind, number] : cases) {
    const KindAndNumber kn = KindAndNumberOf(index);
    EXPECT_EQ(kn.Kind, kind) << index;
    EXPECT_EQ(kn.Number, number) << index;
    if (kind > 0) {
      EXPECT_EQ(ChooserTypeIndex(kind, number), index);
    }
  }
}

TEST_F(MapEditing, PropertiesStoreDirectionRepairAndBaseForStructuresOnly) {
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(3, 3)));
  ASSERT_TRUE(Place(kKindStructure, 0, Cell(10, 10)));
  EditStep step("Properties");
  // Both calls ask for a base, but only the structure keeps it. Button 3 stores (3 - 1) * 32 = 64.
  // Sharing one step lets a single Undo revert both units.
  StoreProperties(*s, step, 0, true, 3, true);
  StoreProperties(*s, step, 1, false, 5, true);
  EXPECT_EQ(s->UnitList.Items(0).Direction, 64);
  EXPECT_TRUE(s->UnitList.Items(0).Repair);
  EXPECT_FALSE(s->UnitList.Items(0).IsBase);
  EXPECT_EQ(s->UnitList.Items(1).Direction, 128);
  EXPECT_TRUE(s->UnitList.Items(1).IsBase);
  step.Undo(*s);
  EXPECT_FALSE(s->UnitList.Items(1).IsBase);
  EXPECT_EQ(s->UnitList.Items(0).Direction, 0);
}

TEST_F(MapEditing, SelectionFrameCoversTheFootprint) {
  ASSERT_TRUE(Place(kKindStructure, 1, Cell(10, 10)));  // 3 by 2
  EXPECT_EQ(UnitFrame(*s, c, 0), QRect(9 * 24, 9 * 24, 72, 48));
  EXPECT_TRUE(UnitFrame(*s, c, 1).isNull());
  QImage view(100, 100, QImage::Format_RGB32);
  view.fill(QColor(200, 100, 50));
  // The rectangle spans pixels 24 to 71 across and 24 to 47 down. Inside its outline each channel
  // keeps its low four bits, so 200 becomes 8.
  DrawPlacementCursor(view, QRect(24, 24, 48, 24), QColor(240, 240, 240));
  EXPECT_EQ(QColor(view.pixel(24, 24)), QColor(200, 100, 50));  // outline: unchanged
  EXPECT_EQ(QColor(view.pixel(71, 47)), QColor(200, 100, 50));
  EXPECT_EQ(QColor(view.pixel(30, 30)), QColor(200 & 15, 100 & 15, 50 & 15));  // inside
  EXPECT_EQ(QColor(view.pixel(72, 30)), QColor(200, 100, 50));                 // beyond
}

TEST_F(MapEditing, MinimapShowsDotsAndTheViewRectangle) {
  // Replaced before placing, since Place() works on the current s. With the origin at (2, 2), cell
  // (12, 10) is minimap pixel (10, 8).
  s = FixtureScenario(2, 2, 60, 40);
  ASSERT_TRUE(Place(kKindInfantry, 0, Cell(12, 10), {1, -1, -1}));
  ASSERT_TRUE(Place(kKindInfantry, 0, Cell(12, 10), {7, -1, -1}));
  ASSERT_TRUE(Place(kKindVehicle, 0, Cell(20, 20), {0, -1, -1}));
  QImage minimap;
  QImage map(61 * 24, 41 * 24, QImage::Format_RGB32);
  map.fill(QColor(0, 128, 0));
  RebuildMinimapPicture(minimap, QSize(60, 40), map, true);
  ASSERT_EQ(minimap.size(), QSize(60, 40));
  // View offset and size are map pixels, 24 to a cell: 48 / 24 = 2 and 240 / 24 = 10 give columns
  // 2 to 11.
  const QImage shown = PaintMinimapPicture(minimap, *s, true, {48, 24}, QSize(240, 120));
  // The owner placed last wins: Turkey's brown over Greece's light blue; Spain's gold.
  EXPECT_EQ(shown.pixel(10, 8), RemapDisplayColour(RemapColour::Brown));
  EXPECT_EQ(shown.pixel(18, 18), RemapDisplayColour(RemapColour::Gold));
  EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(0, 128, 0));
  // The frame from (2, 1) to (12, 6), right and bottom exclusive.
  EXPECT_EQ(QColor(shown.pixel(2, 1)), QColor(Qt::white));
  EXPECT_EQ(QColor(shown.pixel(11, 5)), QColor(Qt::white));
  EXPECT_EQ(QColor(shown.pixel(12, 3)), QColor(0, 128, 0));
  EXPECT_EQ(QColor(shown.pixel(5, 3)), QColor(0, 128, 0));

  // Painted from the same minimap, so green at (18, 18) also shows that the first call left its
  // dots out of that picture.
  const QImage noDots = PaintMinimapPicture(minimap, *s, false, {48, 24}, QSize(240, 120));
  EXPECT_EQ(QColor(noDots.pixel(18, 18)), QColor(0, 128, 0));
  RebuildMinimapPicture(minimap, QSize(60, 40), map, false);
  EXPECT_EQ(QColor(minimap.pixel(30, 30)), QColor(Qt::black));
}

}  // namespace
}  // namespace brindle::test
