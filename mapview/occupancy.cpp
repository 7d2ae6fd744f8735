/*
 * Derives a per-cell index of objects, waypoints and cell triggers from the scenario's lists. Each
 * rebuild starts from an empty grid and walks the lists in order, so where two items of one kind
 * share a cell, the later one is kept.
 */
#include "mapview/occupancy.h"

namespace brindle {

PictureSize ImageListPictureSize(int listNumber) {
  if (listNumber < 1 || listNumber > kImageListCount) return {};
  return kImageListSizes[static_cast<size_t>(listNumber)];
}

namespace {

// An object covers its picture's size in whole cells, from its own cell right and down: list 4, 72
// by 48 pixels, marks 3 columns by 2 rows. List 0 has no size and marks nothing.
void MarkFootprint(OccupancyGridArray& grid, const PlacedObject& unit, const Catalogue& catalogue,
                   int16_t index) {
  if (unit.UnitType >= kObjectTypeCount) return;
  const PictureSize size = ImageListPictureSize(catalogue.ObjectTypeTable[unit.UnitType].ImageList);
  for (int c = 0; c < size.Width / kCellPixels; ++c) {
    for (int r = 0; r < size.Height / kCellPixels; ++r) {
      // Modulo 65536 like the cell numbers; past the right edge it continues on the next row.
      const uint16_t cell = static_cast<uint16_t>(unit.Cell + c + r * kGridColumns);
      if (cell < kGridCells) grid[cell].Unit = index;
    }
  }
}

bool IsGridCell(int cell) { return cell >= 0 && cell < kGridCells; }

}  // namespace

void RebuildOccupancy(OccupancyGridArray& grid, const Scenario& scenario,
                      const Catalogue& catalogue) {
  // Without this reset, cells of moved or deleted items would keep their old indices.
  grid.fill(OccupancyEntry{});
  for (int i = 0; i < scenario.UnitList.Count(); ++i) {
    MarkFootprint(grid, scenario.UnitList.Items(i), catalogue, static_cast<int16_t>(i));
  }
  for (int n = 0; n < kWaypointCount; ++n) {
    const int cell = scenario.Waypoints[static_cast<size_t>(n)];
    // A waypoint whose cell lies outside the grid is skipped rather than written past the array.
    if (IsGridCell(cell)) grid[static_cast<size_t>(cell)].Waypoint = static_cast<int16_t>(n);
  }
  for (int j = 0; j < scenario.CellTriggerList.Count(); ++j) {
    const int cell = scenario.CellTriggerList.Items(j).Cell;
    if (IsGridCell(cell)) grid[static_cast<size_t>(cell)].CellTrigger = static_cast<int16_t>(j);
  }
}

}  // namespace brindle
