#pragma once
// Editing placed objects on the map without any window: where an object may go, what a click
// at a cell selects, what the status bar says about a cell, and the edits themselves as steps
// of the undo history.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mapview/map_view_state.h"
#include "mapview/occupancy.h"
#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// A type's footprint in pixels (its picture list's size); zero for a type without a list.
RegionSize FootprintOf(const Catalogue& catalogue, int unitType);

// Global type index of chooser item `item` of a kind: the kinds below it come first.
int ChooserTypeIndex(int kind, int item);

struct CellCheck {
  bool Blocked = false;
  int SubPosition = 0;  // of the object that would go there
  // Infantry already at the cell whose sub-position becomes the given one.
  std::vector<std::pair<int, uint16_t>> Renumbered;
};

// Whether an object of `kind` may be anchored at cell. Only anchors count, not footprints:
// infantry share a cell with infantry, five at most; the one at `ignored` is left out (a move).
CellCheck CheckCellFree(const Scenario& s, int kind, int cell, int ignored = -1);

// The toolbar's choices, as item indexes; -1 when a box has none.
struct ToolbarChoice {
  int Country = -1;
  int Action = -1;
  int Trigger = -1;  // item of the trigger box, whose item 0 is "[None]"
};

// Places a new object of chooser item `item` of `kind` at cell with the toolbar's choices;
// the index of the new record, nullopt when the cell refuses it (nothing is changed then).
std::optional<int> PlaceObject(Scenario& s, EditStep& step, const Catalogue& catalogue, int kind,
                               int item, int cell, const ToolbarChoice& choice);

// Moves a placed object's anchor to cell under the same rule; false when refused.
bool MoveObject(Scenario& s, EditStep& step, int index, int cell);

// Changes one placed object through a copy of its record.
void EditUnit(Scenario& s, EditStep& step, int index,
              const std::function<void(PlacedObject&)>& change);

// An entry kept as written, by section and position.
struct KeptRef {
  std::string Section;
  int Position = -1;
  bool operator==(const KeptRef&) const = default;
};
std::optional<KeptRef> KeptEntryAt(const Scenario& s, int cell);
const KeptEntry* KeptEntryOf(const Scenario& s, const KeptRef& ref);

// What lies at a cell, as a click there finds it.
struct CellContents {
  int Unit = -1;
  std::optional<KeptRef> Kept;  // looked for only where no placed object lies
  int Waypoint = -1;
  int CellTrigger = -1;
};
CellContents ContentsAt(const Scenario& s, const OccupancyGridArray& grid, int cell);

// The popup items a selection enables.
struct PopupItems {
  bool NewCellTrigger = false;
  bool NewWaypoint = false;
  bool DeleteUnit = false;
  bool DeleteCellTrigger = false;
  bool DeleteWaypoint = false;
  bool EditWaypoint = false;
  bool Properties = false;
};
PopupItems PopupItemsFor(const CellContents& contents);

// The status bar's panels 1 to 4 for the cell under the pointer.
struct StatusTexts {
  std::string Name;
  std::string Owner;
  std::string Information;
  std::string Detail;
  bool operator==(const StatusTexts&) const = default;
};
StatusTexts CellStatusTexts(const Scenario& s, const Catalogue& catalogue,
                            const OccupancyGridArray& grid, int cell);

// The properties dialog's direction buttons 1..8, clockwise from up.
int DirectionButtonOf(int direction);
int DirectionOfButton(int button);

struct KindAndNumber {
  int Kind = 0;  // 0 for an index outside every kind
  int Number = 0;
};
KindAndNumber KindAndNumberOf(int globalIndex);

// OK of the properties dialog: direction from the button, repair always, BASE for structures.
void StoreProperties(Scenario& s, EditStep& step, int index, bool repair, int directionButton,
                     bool base);

// Minimap dot colours per owner, 0x00BBGGRR.
extern const std::array<uint32_t, kCountryCount> kHouseColours;

}  // namespace brindle
