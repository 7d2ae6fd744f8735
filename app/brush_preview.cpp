/*
 * Turns a paint tool, a strip index or an object type into a small picture. PaintToolPicture goes
 * by the tool's kind: a template is loaded through the PictureSource, while ground, overlay and
 * erasing are drawn as coloured squares by Cells. ObjectTypePicture finds the type's strip and
 * leaves the cutting to StripPicture. An index out of range gives a null image, so callers must be
 * ready for one.
 */
#include "app/brush_preview.h"

#include <QPainter>
#include <algorithm>

namespace brindle {
namespace {

// The fill stops one pixel short of the cell's border, which the edge colour takes. drawRect with
// a one pixel pen reaches one pixel past the rectangle's width and height, hence the -1 that keeps
// each frame inside its own cell.
QImage Cells(int side, const QColor& fill, const QColor& edge) {
  QImage image(side * kCellPixels, side * kCellPixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const QRect cell(c * kCellPixels, r * kCellPixels, kCellPixels, kCellPixels);
      p.fillRect(cell.adjusted(1, 1, -1, -1), fill);
      p.setPen(edge);
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }
  return image;
}

}  // namespace

QImage BlankPreview(QSize size) {
  // A size of zero would make a null image, so each side is at least one pixel.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(255, 255, 255, 110));
  return image;
}

QImage StripPicture(const PictureStrip& strip, int index) {
  // QImage::copy fills what lies outside the strip with transparent pixels, so without this check
  // a bad index would give an empty-looking picture instead of a null one.
  if (index < 0 || index >= strip.Count || strip.Width <= 0 || strip.Strip.isNull()) return {};
  return strip.Strip.copy(index * strip.Width, 0, strip.Width, strip.Height);
}

QImage PaintToolPicture(const PaintTool& tool, const Catalogue& catalogue, PictureSource& pictures,
                        Theater theater) {
  // Rounds to an odd number of cells, so that the brush has a middle cell: sizes 1 to 5 become 1,
  // 3, 3, 5 and 5.
  const int side = std::clamp(tool.BrushSize, 1, 5) / 2 * 2 + 1;
  switch (tool.What) {
    case PaintTool::Kind::Template: {
      if (tool.Template >= catalogue.GraphicsTable.size()) return {};
      QImage picture = pictures.Load(theater, catalogue.GraphicsTable[tool.Template].ResourceName);
      // Clear ground holds its variants side by side: one cell of it shows.
      if (tool.Template == kClearTemplate && !picture.isNull()) {
        picture = picture.copy(0, 0, kCellPixels, kCellPixels);
      }
      return picture;
    }
    case PaintTool::Kind::Brush:
      return tool.Brush == Ground::Water ? Cells(side, QColor(58, 122, 196), QColor(30, 70, 130))
                                         : Cells(side, QColor(104, 150, 72), QColor(60, 96, 40));
    case PaintTool::Kind::Fill:
      return tool.Brush == Ground::Water ? Cells(1, QColor(58, 122, 196), QColor(30, 70, 130))
                                         : Cells(1, QColor(104, 150, 72), QColor(60, 96, 40));
    case PaintTool::Kind::Overlay:
      switch (tool.Overlay) {
        case OverlayKind::Ore:
          return Cells(side, QColor(214, 168, 48), QColor(140, 100, 20));
        case OverlayKind::Gems:
          return Cells(side, QColor(96, 200, 220), QColor(40, 120, 150));
        case OverlayKind::Wall:
          return Cells(1, QColor(150, 150, 150), QColor(70, 70, 70));
      }
      return {};
    case PaintTool::Kind::EraseOverlay:
      return Cells(1, QColor(30, 30, 30), QColor(240, 240, 240));
    case PaintTool::Kind::None:
      break;
  }
  return {};
}

QImage ObjectTypePicture(const Catalogue& catalogue, const TheaterArt& art, int type) {
  if (type < 0 || static_cast<size_t>(type) >= catalogue.ObjectTypeTable.size()) return {};
  const ObjectType& t = catalogue.ObjectTypeTable[static_cast<size_t>(type)];
  // ImageIndex counts from 1 and is lowered by one for the strip, so 1 means its first picture. An
  // ImageList or ImageIndex of zero or less means no picture, which leaves list 0 unused here.
  if (t.ImageList <= 0 || t.ImageIndex <= 0 ||
      static_cast<size_t>(t.ImageList) >= art.ObjectImageLists.size()) {
    return {};
  }
  return StripPicture(art.ObjectImageLists[static_cast<size_t>(t.ImageList)], t.ImageIndex - 1);
}

}  // namespace brindle
