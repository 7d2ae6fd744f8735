#include "mapview/map_geometry.h"

namespace brindle {

QPoint CellToPixel(const Scenario& scenario, int cell, bool absolute) {
  const uint16_t number = static_cast<uint16_t>(cell);
  QPoint p((number % kGridColumns) * kCellPixels, (number / kGridColumns) * kCellPixels);
  if (!absolute) p -= QPoint(scenario.MapOrigin.X, scenario.MapOrigin.Y);
  return p;
}

QPoint SnapToCell(int px, int py) {
  return {px / kCellPixels * kCellPixels, py / kCellPixels * kCellPixels};
}

bool InRedrawRegion(const MapViewState& state, const Scenario& scenario, int clipCell, int x,
                    int y) {
  const QPoint c = CellToPixel(scenario, clipCell, false);
  return c.x() <= x && x < c.x() + state.RedrawRegion.Width && c.y() <= y &&
         y < c.y() + state.RedrawRegion.Height;
}

int PointerToCell(const MapViewState& state, const Scenario& scenario, int px, int py) {
  const int column =
      (px + state.ViewOffset.ScrollX + scenario.MapInfo.X * kCellPixels) / kCellPixels;
  const int row = (py + state.ViewOffset.ScrollY + scenario.MapInfo.Y * kCellPixels) / kCellPixels;
  return row * kGridColumns + column;
}

ScrollMaxima UpdateScrollRanges(const MapViewState& state, const Scenario& scenario) {
  const int visibleWidth = state.KartePSize.width() / kCellPixels * kCellPixels;
  const int visibleHeight = state.KartePSize.height() / kCellPixels * kCellPixels;
  return {RangeOrMin(scenario.MapInfo.Width * kCellPixels - visibleWidth, 0, 32000),
          RangeOrMin(scenario.MapInfo.Height * kCellPixels - visibleHeight, 0, 32000)};
}

namespace {

int32_t CenterAxis(int position, int visibleCells, int mapCells) {
  int32_t scroll = (position * kCellPixels - visibleCells * 12) / kCellPixels * kCellPixels;
  if (scroll < 0) {
    scroll = 0;
  } else if (mapCells * kCellPixels < visibleCells * kCellPixels + scroll) {
    scroll = mapCells * kCellPixels - visibleCells * kCellPixels;
  }
  return scroll < 0 ? 0 : scroll;
}

}  // namespace

ScrollOffset CenterViewOn(const MapViewState& state, const Scenario& scenario, int column,
                          int row) {
  return {CenterAxis(column, state.KartePSize.width() / kCellPixels, scenario.MapInfo.Width),
          CenterAxis(row, state.KartePSize.height() / kCellPixels, scenario.MapInfo.Height)};
}

int32_t ScrollPositionToOffset(int position) {
  return position <= 0 ? 0 : position / kCellPixels * kCellPixels;
}

ScrollOffset SnapViewOffset(ScrollOffset offset) {
  return {offset.ScrollX / kCellPixels * kCellPixels, offset.ScrollY / kCellPixels * kCellPixels};
}

CursorRestore RestoreCursorArea(const MapViewState& state, const Scenario& scenario, int cell,
                                QPoint previousPointer) {
  const QPoint p = CellToPixel(scenario, cell, false);
  const QPoint s = SnapToCell(previousPointer.x(), previousPointer.y());
  return {QRect(p.x() - kCellPixels, p.y() - kCellPixels, state.RedrawRegion.Width + kCellPixels,
                state.RedrawRegion.Height + kCellPixels),
          QPoint(s.x() - kCellPixels, s.y() - kCellPixels)};
}

QRect VisibleRect(const MapViewState& state) {
  return QRect(QPoint(state.ViewOffset.ScrollX, state.ViewOffset.ScrollY), state.KartePSize);
}

}  // namespace brindle
