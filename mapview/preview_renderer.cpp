/*
 * Paints a small picture of a whole map straight into the caller's QImage. DrawPreview picks the
 * theater's pictures and lays four layers over each other: background, template tiles, interior
 * ground, overlays. The order matters because template tiles are copied larger than a cell and
 * spill over their neighbours, which the later layers then paint over. Interior and overlay layers
 * write QRgb values into scan lines, so the target needs 32-bit pixels. DrawPreviewFrame is a
 * separate call that has to come after DrawPreview, which repaints the whole target.
 */
#include "mapview/preview_renderer.h"

#include <QPainter>

#include "mapview/game_templates.h"
#include "mapview/interior_pictures.h"
#include "mapview/picture_buffer.h"
#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

constexpr int kCellPreviewPixels = 3;
constexpr int kBackgroundPixels = 96;
// Four repeats of 96 pixels already span the preview's 384; the fifth starts at 384, so CopyOpaque
// is also handed places beyond the edge.
constexpr int kBackgroundRepeats = 5;

}  // namespace

QImage NewPreviewPicture() {
  QImage picture = NewAlignedPicture(QSize(kPreviewPixels, kPreviewPixels));
  picture.fill(Qt::black);
  return picture;
}

void PaintPreviewBackground(QImage& target, const TheaterArt& art) {
  target.fill(Qt::black);
  for (int i = 0; i < kBackgroundRepeats; ++i) {
    for (int j = 0; j < kBackgroundRepeats; ++j) {
      CopyOpaque(target, i * kBackgroundPixels, j * kBackgroundPixels, art.BackgroundTile, 0, 0,
                 kBackgroundPixels, kBackgroundPixels);
    }
  }
}

void DrawPreviewTerrain(QImage& target, const TheaterArt& art, const CellGridArray& grid) {
  if (!art.Ready) return;
  // Rising cell order is needed: the cells to the right and below are copied later and so cover
  // this tile's spill.
  for (int cell = 0; cell < kGridCells; ++cell) {
    const MapCell& entry = grid[static_cast<size_t>(cell)];
    if (entry.Template >= 255) continue;
    const AtlasPlace& at = art.AtlasEntry[entry.Template];
    // A template's tiles follow each other to the right, and the small atlas is a third of the
    // size: X 240 with Icon 2 gives 240 + 48 = 288, so the copy starts at 96.
    const uint16_t sx = static_cast<uint16_t>(at.X + entry.Icon * kCellPixels);
    CopyOpaque(target, cell % kGridColumns * kCellPreviewPixels,
               cell / kGridColumns * kCellPreviewPixels, art.PreviewAtlas, sx / 3, at.Y / 3,
               kPreviewTilePixels, kPreviewTilePixels);
  }
}

void DrawPreviewOverlays(QImage& target, const TheaterArt& art, const OverlayGridArray& overlays) {
  const int colours = static_cast<int>(art.OverlayPreviewColours.size());
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int value = overlays[static_cast<size_t>(cell)];
    // A value outside the colour table draws nothing, which also keeps the index below in range.
    if (value < 0 || value >= colours) continue;
    const QRgb colour = art.OverlayPreviewColours[static_cast<size_t>(value)];
    if (qAlpha(colour) == 0) continue;
    const int left = cell % kGridColumns * kCellPreviewPixels;
    const int top = cell / kGridColumns * kCellPreviewPixels;
    for (int y = top; y < top + kCellPreviewPixels && y < target.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
      for (int x = left; x < left + kCellPreviewPixels && x < target.width(); ++x) line[x] = colour;
    }
  }
}

// An interior map's ground, each cell's tile sampled at three points a side.
void DrawPreviewInterior(QImage& target, const TheaterArt& art, const ScenarioPreview& preview) {
  if (!preview.Interior || art.InteriorTemplates.empty() ||
      !HoldsInteriorCells(preview.MapPackBytes)) {
    return;
  }
  for (int cell = 0; cell < kGridColumns * kGridColumns; ++cell) {
    if (preview.CellGrid[static_cast<size_t>(cell)].Template != 255) continue;  // as drawn
    QPoint tile;
    const QImage* found = InteriorCellTile(art.InteriorTemplates, preview.MapPackBytes, cell, tile);
    if (!found) continue;
    const QImage& picture = *found;
    const int left = cell % kGridColumns * kCellPreviewPixels;
    const int top = cell / kGridColumns * kCellPreviewPixels;
    for (int y = 0; y < kCellPreviewPixels && top + y < target.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(target.scanLine(top + y));
      for (int x = 0; x < kCellPreviewPixels && left + x < target.width(); ++x) {
        // Offsets 4, 12 and 20 fall in the middle of the three 8-pixel thirds of a 24-pixel tile.
        line[left + x] = picture.pixel(tile.x() + 4 + 8 * x, tile.y() + 4 + 8 * y);
      }
    }
  }
}

void DrawPreview(QImage& target, const ScenarioPreview& preview, const PreparedArt& art) {
  const TheaterArt& theater = art.Of(TheaterOf(preview));
  if (!theater.Ready) {
    target.fill(Qt::black);
    return;
  }
  PaintPreviewBackground(target, theater);
  DrawPreviewTerrain(target, theater, preview.CellGrid);
  DrawPreviewInterior(target, theater, preview);
  DrawPreviewOverlays(target, theater, preview.OverlayGrid);
}

void DrawPreviewFrame(QImage& target, int x, int y, int width, int height) {
  QPainter painter(&target);
  // A three-pixel pen centred on the outline of the rectangle (right and bottom exclusive).
  const int left = kCellPreviewPixels * x;
  const int top = kCellPreviewPixels * y;
  // With x 10 and width 20 the outline runs from pixel 30 to 89; QRect corners are inclusive, so
  // the side bands cover 29 to 31 and 88 to 90. At x 0 the painter clips column -1 and two pixels
  // remain.
  const int right = kCellPreviewPixels * (x + width) - 1;
  const int bottom = kCellPreviewPixels * (y + height) - 1;
  const QColor red(255, 0, 0);
  painter.fillRect(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, top + 1)), red);
  painter.fillRect(QRect(QPoint(left - 1, bottom - 1), QPoint(right + 1, bottom + 1)), red);
  painter.fillRect(QRect(QPoint(left - 1, top - 1), QPoint(left + 1, bottom + 1)), red);
  painter.fillRect(QRect(QPoint(right - 1, top - 1), QPoint(right + 1, bottom + 1)), red);
}

}  // namespace brindle
