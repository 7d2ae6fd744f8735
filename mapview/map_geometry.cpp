/*
 * Works on cell numbers of the form row * kGridColumns + column. MapOrigin shifts whole-grid
 * pixels into MapPicture, while pointer positions go through the scroll offset and the map
 * rectangle's corner.
 */
#include "mapview/map_geometry.h"

namespace brindle {

QPoint CellToPixel(const Scenario& scenario, int cell, bool absolute) {
  const uint16_t number = static_cast<uint16_t>(cell);
  QPoint p((number % kGridColumns) * kCellPixels, (number / kGridColumns) * kCellPixels);
  if (!absolute) p -= QPoint(scenario.MapOrigin.X, scenario.MapOrigin.Y);
  return p;
}

QPoint SnapToCell(int px, int py) {
  // Division drops the remainder: with 24-pixel cells, 50 snaps to 48.
  return {px / kCellPixels * kCellPixels, py / kCellPixels * kCellPixels};
}

bool InRedrawRegion(RegionSize region, const Scenario& scenario, int clipCell, int x, int y) {
  const QPoint c = CellToPixel(scenario, clipCell, false);
  return c.x() <= x && x < c.x() + region.Width && c.y() <= y && y < c.y() + region.Height;
}

int PointerToCell(const MapViewState& state, const Scenario& scenario, int px, int py) {
  // The offsets are added before dividing, so a part-cell scroll counts: px 20, ScrollX 10 and X 2
  // give 78 / 24 = column 3.
  const int column =
      (px + state.ViewOffset.ScrollX + scenario.MapInfo.X * kCellPixels) / kCellPixels;
  const int row = (py + state.ViewOffset.ScrollY + scenario.MapInfo.Y * kCellPixels) / kCellPixels;
  return row * kGridColumns + column;
}

CursorRestore RestoreCursorArea(const MapViewState& state, const Scenario& scenario, int cell,
                                QPoint previousPointer) {
  const QPoint p = CellToPixel(scenario, cell, false);
  const QPoint s = SnapToCell(previousPointer.x(), previousPointer.y());
  // Source and target both start one cell up and left, which keeps them aligned.
  return {QRect(p.x() - kCellPixels, p.y() - kCellPixels, state.RedrawRegion.Width + kCellPixels,
                state.RedrawRegion.Height + kCellPixels),
          QPoint(s.x() - kCellPixels, s.y() - kCellPixels)};
}

}  // namespace brindle
