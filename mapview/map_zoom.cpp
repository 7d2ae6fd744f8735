/*
 * Converts between view pixels, map picture pixels and cells at a zoom given in percent, and cuts
 * out and scales the part of the picture to paint. Known replaces a percent that is not in the
 * list by 100 before it is used, so no function here fails on a bad zoom. No state is kept:
 * offsets come in and go out in picture pixels, and callers pass the same percent to each call of
 * one frame so that hits and drawing agree.
 */
#include "mapview/map_zoom.h"

#include <algorithm>

namespace brindle {
namespace {

// C++ division cuts toward zero, so a quotient with a remainder and unlike signs goes one lower.
// View pixel -1 at 200 % is -100 / 200, which becomes -1; otherwise it would share picture pixel 0
// with view pixel 0.
int FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

int Known(int percent) {
  return std::find(kZoomPercents.begin(), kZoomPercents.end(), percent) == kZoomPercents.end()
             ? kFullZoom
             : percent;
}

}  // namespace

int ZoomedCellPixels(int percent) { return kCellPixels * Known(percent) / 100; }

int StepZoom(int percent, int steps) {
  // Known returns a listed value, so the search cannot end at end().
  const auto at = std::find(kZoomPercents.begin(), kZoomPercents.end(), Known(percent));
  // The clamp holds the index at the ends: 100 % has index 2, and five steps in give 7, held at 3,
  // which is 200 %.
  const long index = std::clamp<long>((at - kZoomPercents.begin()) + steps, 0,
                                      static_cast<long>(kZoomPercents.size()) - 1);
  return kZoomPercents[static_cast<size_t>(index)];
}

int ViewToPicture(int viewPixel, int percent) {
  return FloorDiv(static_cast<long long>(viewPixel) * 100, Known(percent));
}

int PictureToView(int picturePixel, int percent) {
  return FloorDiv(static_cast<long long>(picturePixel) * Known(percent), 100);
}

int ZoomedPointerToCell(const Scenario& scenario, ScrollOffset offset, int percent, int px,
                        int py) {
  const int x = offset.ScrollX + ViewToPicture(px, percent);
  const int y = offset.ScrollY + ViewToPicture(py, percent);
  const int column = (x + scenario.MapInfo.X * kCellPixels) / kCellPixels;
  const int row = (y + scenario.MapInfo.Y * kCellPixels) / kCellPixels;
  return row * kGridColumns + column;
}

QPoint ZoomedCellToView(const Scenario& scenario, ScrollOffset offset, int percent, int cell) {
  // The cast takes the number modulo 65536, so % and / below never see a negative value.
  const auto number = static_cast<uint16_t>(cell);
  const int x = (number % kGridColumns) * kCellPixels - scenario.MapOrigin.X - offset.ScrollX;
  const int y = (number / kGridColumns) * kCellPixels - scenario.MapOrigin.Y - offset.ScrollY;
  return {PictureToView(x, percent), PictureToView(y, percent)};
}

QRect ZoomedVisibleRect(ScrollOffset offset, QSize viewSize, int percent) {
  return {offset.ScrollX, offset.ScrollY, ViewToPicture(viewSize.width(), percent),
          ViewToPicture(viewSize.height(), percent)};
}

ScrollMaxima ZoomedScrollRanges(QSize viewSize, const MapExtent& map, int percent) {
  // Whole cells shown, as at 100 %.
  const int shownW = ViewToPicture(viewSize.width(), percent) / kCellPixels * kCellPixels;
  // Dividing and multiplying by the cell size drops a partly shown cell: 500 view pixels at 200 %
  // show 250 picture pixels, counted as 240. The range is then long enough to bring the last cell
  // fully into view.
  const int shownH = ViewToPicture(viewSize.height(), percent) / kCellPixels * kCellPixels;
  return {RangeOrMin(map.Width * kCellPixels - shownW, 0, 32000),
          RangeOrMin(map.Height * kCellPixels - shownH, 0, 32000)};
}

ScrollOffset ZoomAbout(ScrollOffset offset, int fromPercent, int toPercent, QPoint pointer) {
  // The picture pixel under the pointer is found at the old zoom, then the pointer's distance at
  // the new zoom is taken off. With offset 0 and pointer 100, going from 100 % to 200 % gives 100
  // - 50 = 50. Only the lower limit of 0 is applied here, not the upper one.
  const int x = offset.ScrollX + ViewToPicture(pointer.x(), fromPercent);
  const int y = offset.ScrollY + ViewToPicture(pointer.y(), fromPercent);
  return {std::max(0, x - ViewToPicture(pointer.x(), toPercent)),
          std::max(0, y - ViewToPicture(pointer.y(), toPercent))};
}

QImage ZoomedView(const QImage& mapPicture, ScrollOffset offset, QSize viewSize, int percent) {
  const QRect source = ZoomedVisibleRect(offset, viewSize, percent).intersected(mapPicture.rect());
  // QImage::copy of a null rectangle copies the whole picture; no pixel shown is no picture.
  if (source.isEmpty()) return {};
  const QImage part = mapPicture.copy(source);
  if (Known(percent) == kFullZoom || part.isNull()) return part;
  // The size follows the part cut out, not the view, so a part clipped at the picture's edge keeps
  // its scale instead of being stretched.
  const QSize size(PictureToView(part.width(), percent), PictureToView(part.height(), percent));
  return part.scaled(size, Qt::IgnoreAspectRatio,
                     percent > kFullZoom ? Qt::FastTransformation : Qt::SmoothTransformation);
}

}  // namespace brindle
