/*
 * Works out the rectangle of a selected unit or kept entry and draws the frame or cursor around a
 * rectangle. An empty rectangle stands for nothing to show: the two frame functions return it for
 * a bad reference, and both drawing functions then leave the picture alone.
 */
#include "mapview/selection_overlay.h"

#include "mapview/map_geometry.h"

namespace brindle {

QRect UnitFrame(const Scenario& s, const Catalogue& catalogue, int unitIndex) {
  if (unitIndex < 0 || unitIndex >= s.UnitList.Count()) return {};
  const PlacedObject& unit = s.UnitList.Items(unitIndex);
  RegionSize size = FootprintOf(catalogue, unit.UnitType);
  // A type without a picture list still sits on its cell.
  if (size.Width == 0 || size.Height == 0) size = {kCellPixels, kCellPixels};
  return QRect(CellToPixel(s, unit.Cell, false), QSize(size.Width, size.Height));
}

QRect KeptFrame(const Scenario& s, const KeptRef& ref) {
  const KeptEntry* entry = KeptEntryOf(s, ref);
  if (!entry || entry->Cell < 0) return {};
  return QRect(CellToPixel(s, entry->Cell, false), QSize(kCellPixels, kCellPixels));
}

void DrawSelectionFrame(QPainter& painter, QRect rect) {
  if (rect.isEmpty()) return;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kSelectionOuter, 2));
  // A 2-pixel pen straddles the path: one pixel in from the edge keeps it inside.
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
  painter.setPen(QPen(kSelectionInner, 1));
  // On a 24-pixel rect the outer pen fills pixels 0, 1, 22 and 23. A one-pixel outline covers one
  // pixel more than its width, so -3 puts this one on 2 and 21, right against it.
  painter.drawRect(rect.adjusted(2, 2, -3, -3));
  painter.restore();
}

void DrawPlacementCursor(QImage& target, QRect rect, QColor buttonFace) {
  if (rect.isEmpty()) return;
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
  // A face channel of 240 has the complement 15, so a ground channel of 200 becomes 200 AND 15 =
  // 8.
  painter.fillRect(rect.adjusted(1, 1, -1, -1), buttonFace);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

}  // namespace brindle
