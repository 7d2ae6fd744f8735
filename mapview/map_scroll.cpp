/*
 * Works out map scroll offsets in pixels, keeping them on whole-cell boundaries. Centring on a
 * cell turns its grid number into a column and row relative to the map rectangle, then clamps each
 * axis separately. Nothing is stored here: callers pass in the view size and offset and keep the
 * result.
 */
#include "mapview/map_scroll.h"

namespace brindle {
namespace {

int32_t CenterAxis(int position, int visibleCells, int mapCells) {
  // Dividing and multiplying again drops any part cell: position 10 with 5 visible cells gives 240
  // - 60 = 180, which becomes 168.
  int32_t scroll = (position * kCellPixels - visibleCells * 12) / kCellPixels * kCellPixels;
  if (scroll < 0) {
    scroll = 0;
  } else if (mapCells * kCellPixels < visibleCells * kCellPixels + scroll) {
    // Stops at the last full view: 64 map cells with 20 visible give at most 1536 - 480 = 1056.
    scroll = mapCells * kCellPixels - visibleCells * kCellPixels;
  }
  return scroll < 0 ? 0 : scroll;  // a map smaller than the view
}

}  // namespace

MapExtent ExtentOf(const Scenario& scenario) {
  return {scenario.MapInfo.Width, scenario.MapInfo.Height, scenario.MapOrigin.X,
          scenario.MapOrigin.Y};
}

ScrollMaxima UpdateScrollRanges(QSize viewSize, const MapExtent& map) {
  // Only whole visible cells count, so the far edge can still be scrolled fully into view.
  const int visibleWidth = viewSize.width() / kCellPixels * kCellPixels;
  const int visibleHeight = viewSize.height() / kCellPixels * kCellPixels;
  return {RangeOrMin(map.Width * kCellPixels - visibleWidth, 0, 32000),
          RangeOrMin(map.Height * kCellPixels - visibleHeight, 0, 32000)};
}

ScrollOffset CenterViewOn(QSize viewSize, const MapExtent& map, int column, int row) {
  return {CenterAxis(column, viewSize.width() / kCellPixels, map.Width),
          CenterAxis(row, viewSize.height() / kCellPixels, map.Height)};
}

ScrollOffset ScrollToCell(QSize viewSize, const MapExtent& map, int cell) {
  // The cell number is taken as unsigned, as everywhere a cell becomes pixels.
  const uint16_t number = static_cast<uint16_t>(cell);
  // The origin is in pixels, so it is subtracted before converting back to cells.
  const int x = number % kGridColumns * kCellPixels - map.OriginX;
  const int y = number / kGridColumns * kCellPixels - map.OriginY;
  return CenterViewOn(viewSize, map, x / kCellPixels, y / kCellPixels);
}

int32_t ScrollPositionToOffset(int position) {
  return position <= 0 ? 0 : position / kCellPixels * kCellPixels;
}

ScrollOffset ScrollBarMoved(ScrollOffset offset, bool horizontal, int position) {
  (horizontal ? offset.ScrollX : offset.ScrollY) = ScrollPositionToOffset(position);
  return offset;
}

ScrollOffset SnapViewOffset(ScrollOffset offset) {
  return {offset.ScrollX / kCellPixels * kCellPixels, offset.ScrollY / kCellPixels * kCellPixels};
}

QRect VisibleRect(ScrollOffset offset, QSize viewSize) {
  return QRect(QPoint(offset.ScrollX, offset.ScrollY), viewSize);
}

}  // namespace brindle
