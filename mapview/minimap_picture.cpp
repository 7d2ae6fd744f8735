/*
 * Scales the map picture down into a stored minimap, then lays dots and the view outline over a
 * copy of it at each paint. Scaling is confined to RebuildMinimapPicture, so a scroll needs only
 * PaintMinimapPicture. The outline is drawn last and covers any dots beneath it.
 */
#include "mapview/minimap_picture.h"

#include <QPainter>

#include "mapview/map_editing.h"
#include "mapview/map_view_state.h"
#include "mapview/owner_colours.h"

namespace brindle {

void RebuildMinimapPicture(QImage& minimap, QSize size, const QImage& mapPicture, bool showMap) {
  if (minimap.size() != size || minimap.format() != QImage::Format_RGB32) {
    // An empty size still yields at least one pixel each way, so the painter below has an image to
    // draw on.
    minimap = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  }
  if (!showMap || mapPicture.isNull()) {
    minimap.fill(Qt::black);
    return;
  }
  QPainter painter(&minimap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(minimap.rect(), mapPicture, mapPicture.rect());
}

QRect MinimapViewRect(ScrollOffset offset, QSize kartePSize) {
  const int left = offset.ScrollX / kCellPixels;
  const int top = offset.ScrollY / kCellPixels;
  return QRect(QPoint(left, top),
               QSize(kartePSize.width() / kCellPixels, kartePSize.height() / kCellPixels));
}

QImage PaintMinimapPicture(const QImage& minimap, const Scenario& s, bool showUnits,
                           ScrollOffset offset, QSize kartePSize) {
  // The marks go on a copy; drawn on the stored minimap, old dots and outlines would pile up.
  QImage shown = minimap.copy();
  if (showUnits) {
    for (int i = 0; i < s.UnitList.Count(); ++i) {
      const PlacedObject& u = s.UnitList.Items(i);
      // Remainder and quotient give the grid column and row; subtracting the map's corner makes
      // them minimap pixels.
      const int x = u.Cell % kGridColumns - s.MapInfo.X;
      const int y = u.Cell / kGridColumns - s.MapInfo.Y;
      if (u.House >= kCountryCount || !shown.rect().contains(x, y)) continue;
      shown.setPixel(x, y, RemapDisplayColour(RemapColourOfHouse(u.House)));
    }
  }
  const QRect view = MinimapViewRect(offset, kartePSize);
  // A view under 24 pixels in either direction divides to zero cells and gets no outline.
  if (!view.isEmpty()) {
    QPainter painter(&shown);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // QRect's right() is inclusive: the outline's last column is one left of the exclusive edge.
    painter.drawRect(view.adjusted(0, 0, -1, -1));
  }
  return shown;
}

}  // namespace brindle
