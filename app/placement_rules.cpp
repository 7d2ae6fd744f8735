#include "app/placement_rules.h"

#include "app/terrain_palette.h"

namespace brindle {
namespace {

// The template group of a cell's ground; clear ground for cells never painted.
std::optional<TemplateGroup> GroupOf(const Scenario& s, const Catalogue& c, int cell) {
  if (cell < 0 || cell >= kGridCells) return std::nullopt;
  const uint16_t t = s.CellGrid[static_cast<size_t>(cell)].Template;
  if (t >= c.GraphicsTable.size()) return TemplateGroup::Clear;
  const std::optional<TemplateKind> kind = KindOfTemplate(c.GraphicsTable[t].TemplateNumber);
  return kind ? std::optional<TemplateGroup>(kind->Group) : std::nullopt;
}

}  // namespace

std::string GroundRefusal(const Scenario& s, const Catalogue& c, int kind, int cell) {
  const std::optional<TemplateGroup> group = GroupOf(s, c, cell);
  // Ground this program cannot tell (another theater's templates) refuses nothing.
  if (!group) return {};
  const bool openWater = *group == TemplateGroup::Water;
  const bool mayHoldWater = openWater || *group == TemplateGroup::Shore;
  if (kind == kKindShip && !mayHoldWater) return "Refused: a ship needs water";
  if ((kind == kKindVehicle || kind == kKindInfantry) && openWater) {
    return kind == kKindVehicle ? "Refused: a vehicle cannot stand in water"
                                : "Refused: infantry cannot stand in water";
  }
  return {};
}

}  // namespace brindle
