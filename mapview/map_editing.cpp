/*
 * Decides where an object may stand on the map, changes placed objects, and reports what lies at a
 * cell. Placing and moving first test the map rectangle and the cell's occupants, then renumber
 * infantry already there, and last write the object's own record. Changes reach the scenario as
 * whole records handed over with the caller's EditStep, so one step can hold several of them. The
 * queries read the occupancy grid and check its unit and cell trigger indexes against the lists
 * before using them.
 */
#include "mapview/map_editing.h"

#include "model/scenario_edits.h"

namespace brindle {
namespace {

constexpr int kMaxInfantryPerCell = 5;

// Decides whether EditUnit has anything to store. A field missing from this comparison counts as
// unchanged, so an edit to that field alone would be dropped.
bool SameValues(const PlacedObject& a, const PlacedObject& b) {
  return a.House == b.House && a.UnitType == b.UnitType && a.Health == b.Health &&
         a.Cell == b.Cell && a.SubPosition == b.SubPosition && a.Direction == b.Direction &&
         a.Action == b.Action && a.PassValue == b.PassValue && a.Repair == b.Repair &&
         a.IsBase == b.IsBase && a.Kind == b.Kind && a.Trigger == b.Trigger;
}

// The right and bottom edges are exclusive: with X = 10 and Width = 5, columns 10 to 14 are
// inside. The range test comes first because a negative cell would give a negative remainder.
bool InsideMap(const Scenario& s, int cell) {
  if (cell < 0 || cell >= kGridCells) return false;
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  return column >= s.MapInfo.X && column < s.MapInfo.X + s.MapInfo.Width && row >= s.MapInfo.Y &&
         row < s.MapInfo.Y + s.MapInfo.Height;
}

// The indexes come from CheckCellFree, so the unit list must not gain or lose records between that
// check and this call.
void ApplyRenumbering(Scenario& s, EditStep& step, const CellCheck& check) {
  for (auto [index, sub] : check.Renumbered) {
    EditUnit(s, step, index, [sub = sub](PlacedObject& u) { u.SubPosition = sub; });
  }
}

template <size_t N>
std::string DisplayOf(const std::array<NamePair, N>& table, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return {};
  return table[static_cast<size_t>(index)].Display;
}

// An index outside the list gives an empty name, which covers the -1 of an object without a
// trigger.
std::string TriggerName(const Scenario& s, int index) {
  if (index < 0 || index >= s.TriggerList.Count()) return {};
  return s.TriggerList.Items(index).Name;
}

}  // namespace

RegionSize FootprintOf(const Catalogue& catalogue, int unitType) {
  if (unitType < 0 || unitType >= kObjectTypeCount) return {};
  const PictureSize size =
      ImageListPictureSize(catalogue.ObjectTypeTable[static_cast<size_t>(unitType)].ImageList);
  return {static_cast<uint16_t>(size.Width), static_cast<uint16_t>(size.Height)};
}

// Adds the kind's offset without checking item against the kind's count; KindAndNumberOf does the
// reverse and does check it.
int ChooserTypeIndex(int kind, int item) {
  if (kind < kKindVehicle || kind > kKindAircraft) return -1;
  return kKindOffset[static_cast<size_t>(kind)] + item;
}

// Numbers the infantry at the cell 0, 1, 2 and so on in list order, which closes gaps, and gives
// the newcomer the next number. Occupants with sub-positions 0 and 3 yield one renumbering, 3 to
// 1, and SubPosition 2.
CellCheck CheckCellFree(const Scenario& s, int kind, int cell, int ignored) {
  CellCheck check;
  int n = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    if (i == ignored || u.Cell != cell) continue;
    // n counts the infantry already passed, so a fifth one arrives with n = 4 and blocks. With
    // four present the loop ends at n = 4, the last free number.
    if (kind != kKindInfantry || u.Kind != kKindInfantry || n >= kMaxInfantryPerCell - 1) {
      check.Blocked = true;
      // A blocked cell must not leave a partial renumbering behind for a caller to apply.
      check.Renumbered.clear();
      return check;
    }
    if (u.SubPosition != n) check.Renumbered.emplace_back(i, static_cast<uint16_t>(n));
    ++n;
  }
  check.SubPosition = n;
  return check;
}

std::optional<int> PlaceObject(Scenario& s, EditStep& step, const Catalogue& catalogue, int kind,
                               int item, int cell, const ToolbarChoice& choice) {
  if (kind < kKindVehicle || kind > kKindStructure || !InsideMap(s, cell)) return std::nullopt;
  const std::optional<int> type = FindInTable(catalogue, TableId::ObjectType,
                                              FindMode::ByKindNumber, std::to_string(item), kind);
  // UnitType indexes ObjectTypeTable elsewhere, so a type beyond the table's size is refused.
  if (!type || *type >= kObjectTypeCount) return std::nullopt;
  const CellCheck check = CheckCellFree(s, kind, cell);
  if (check.Blocked) return std::nullopt;
  // The refusals all lie above this line, so a nullopt leaves both the scenario and the step
  // untouched.
  ApplyRenumbering(s, step, check);
  PlacedObject unit;
  unit.House = static_cast<uint16_t>(choice.Country < 0 ? 0 : choice.Country);
  unit.UnitType = static_cast<uint16_t>(*type);
  unit.Kind = static_cast<uint16_t>(kind);
  unit.Health = 256;
  unit.Cell = static_cast<uint16_t>(cell);
  unit.SubPosition = static_cast<uint16_t>(check.SubPosition);
  unit.Action = static_cast<uint16_t>(choice.Action < 0 ? 10 : choice.Action);
  // The box's item 0 means no trigger, so item 3 becomes list index 2, while item 0 and a missing
  // choice both become -1.
  unit.Trigger = static_cast<int16_t>(choice.Trigger < 0 ? -1 : choice.Trigger - 1);
  // Appending keeps the indexes of existing objects valid.
  return InsertUnit(s, step, s.UnitList.Count(), std::move(unit));
}

bool MoveObject(Scenario& s, EditStep& step, int index, int cell) {
  if (index < 0 || index >= s.UnitList.Count() || !InsideMap(s, cell)) return false;
  PlacedObject unit = s.UnitList.Items(index);
  // Dropping an object on its own cell counts as no move and adds nothing to the step.
  if (unit.Cell == cell) return false;
  const CellCheck check = CheckCellFree(s, unit.Kind, cell, index);
  if (check.Blocked) return false;
  // The copy taken above stays current, because the moved object was left out of the check and is
  // not among those renumbered.
  ApplyRenumbering(s, step, check);
  unit.Cell = static_cast<uint16_t>(cell);
  unit.SubPosition = static_cast<uint16_t>(check.SubPosition);
  ReplaceUnit(s, step, index, std::move(unit));
  return true;
}

void EditUnit(Scenario& s, EditStep& step, int index,
              const std::function<void(PlacedObject&)>& change) {
  if (index < 0 || index >= s.UnitList.Count()) return;
  PlacedObject unit = s.UnitList.Items(index);
  change(unit);
  // An edit that changes nothing leaves the line as the file had it.
  if (SameValues(unit, s.UnitList.Items(index))) return;
  ReplaceUnit(s, step, index, std::move(unit));
}

// The search runs on after a match, so a later section wins over an earlier one, and within a
// section the later entry wins.
std::optional<KeptRef> KeptEntryAt(const Scenario& s, int cell) {
  std::optional<KeptRef> found;
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    const auto& entries = it->second.KeptEntries;
    // The last one drawn is the one on top.
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Cell == cell) found = KeptRef{section, static_cast<int>(i)};
    }
  }
  return found;
}

// The pointer leads into the scenario's own entries, so use it before that section's entries
// change.
const KeptEntry* KeptEntryOf(const Scenario& s, const KeptRef& ref) {
  auto it = s.FileSections.find(ref.Section);
  if (it == s.FileSections.end()) return nullptr;
  const auto& entries = it->second.KeptEntries;
  if (ref.Position < 0 || ref.Position >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<size_t>(ref.Position)];
}

CellContents ContentsAt(const Scenario& s, const OccupancyGridArray& grid, int cell) {
  CellContents contents;
  if (cell < 0 || cell >= kGridCells) return contents;
  const OccupancyEntry& entry = grid[static_cast<size_t>(cell)];
  if (entry.Unit >= 0 && entry.Unit < s.UnitList.Count()) {
    contents.Unit = entry.Unit;
  } else {
    contents.Kept = KeptEntryAt(s, cell);
  }
  contents.Waypoint = entry.Waypoint;
  if (entry.CellTrigger >= 0 && entry.CellTrigger < s.CellTriggerList.Count()) {
    contents.CellTrigger = entry.CellTrigger;
  }
  return contents;
}

PopupItems PopupItemsFor(const CellContents& c) {
  PopupItems items;
  const bool object = c.Unit >= 0 || c.Kept.has_value();
  items.DeleteUnit = object;
  items.Properties = c.Unit >= 0;  // a kept entry has nothing the dialog could show
  items.DeleteWaypoint = items.EditWaypoint = c.Waypoint >= 0;
  items.NewWaypoint = c.Waypoint < 0;
  items.DeleteCellTrigger = c.CellTrigger >= 0;
  items.NewCellTrigger = c.CellTrigger < 0;
  return items;
}

// Later sources overwrite earlier ones: a waypoint replaces the object's trigger text, and a cell
// trigger replaces the waypoint's. Name and Owner still describe the object.
StatusTexts CellStatusTexts(const Scenario& s, const Catalogue& catalogue,
                            const OccupancyGridArray& grid, int cell) {
  StatusTexts t;
  const CellContents c = ContentsAt(s, grid, cell);
  if (c.Unit >= 0) {
    const PlacedObject& u = s.UnitList.Items(c.Unit);
    if (u.UnitType < kObjectTypeCount) t.Name = catalogue.ObjectTypeTable[u.UnitType].Display;
    if (u.Trigger >= 0) t.Information = "Trigger: " + TriggerName(s, u.Trigger);
    t.Detail = DisplayOf(catalogue.CommandTable, u.Action);
    t.Owner = DisplayOf(catalogue.HouseTable, u.House);
  } else if (c.Kept) {
    if (const KeptEntry* kept = KeptEntryOf(s, *c.Kept)) t.Name = kept->Ident;
    t.Information = "Kept as written";
  }
  if (c.Waypoint >= 0) t.Information = "Waypoint " + std::to_string(c.Waypoint);
  if (c.CellTrigger >= 0) {
    t.Information = "CellTrigger: ";
    const int trigger = s.CellTriggerList.Items(c.CellTrigger).Trigger;
    if (trigger >= 0) t.Detail = TriggerName(s, trigger);
  }
  if (t.Name.empty()) t.Name = "-No Object-";
  return t;
}

// Button 1 spans the wrap-around, 240 to 255 and 0 to 16. The others take 33 values each from 17
// on, except button 8, which ends at 239: 49 gives 2 and 50 gives 3.
int DirectionButtonOf(int direction) {
  if (direction <= 16 || direction >= 240) return 1;
  return 2 + (direction - 17) / 33;
}

int DirectionOfButton(int button) { return (button - 1) * 32; }

KindAndNumber KindAndNumberOf(int globalIndex) {
  for (int k = kKindVehicle; k <= kKindAircraft; ++k) {
    const int offset = kKindOffset[static_cast<size_t>(k)];
    if (globalIndex >= offset && globalIndex < offset + kKindCount[static_cast<size_t>(k)]) {
      return {k, globalIndex - offset};
    }
  }
  return {};
}

// The direction snaps to the button's exact value, so a direction of 40 shows as button 2 and is
// stored as 32. A button outside 1 to 8 keeps the old direction.
void StoreProperties(Scenario& s, EditStep& step, int index, bool repair, int directionButton,
                     bool base) {
  EditUnit(s, step, index, [&](PlacedObject& u) {
    u.Repair = repair;
    if (directionButton >= 1 && directionButton <= 8) {
      u.Direction = static_cast<uint16_t>(DirectionOfButton(directionButton));
    }
    u.IsBase = u.Kind == kKindStructure && base;
  });
}

// The low byte is red: 0x0000FF is red, 0xFF0000 blue and 0x00FFFF yellow.
const std::array<uint32_t, kCountryCount> kHouseColours{
    0x00FFFF, 0xFF0000, 0x0000FF, 0xFF00FF, 0x0080FF, 0x4B4B98, 0xFFFF80,
    0x000080, 0x808000, 0x0000FF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x008000,
    0x0000FF, 0xFF00FF, 0x0080FF, 0x4B4B98, 0xFFFF80, 0x000080};

}  // namespace brindle
