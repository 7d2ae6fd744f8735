#include "mapview/preview_renderer.h"

#include <QPainter>

#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

constexpr int kCellPreviewPixels = 3;
constexpr int kBackgroundPixels = 96;
constexpr int kBackgroundRepeats = 5;

}  // namespace

void EnsurePreviewPicture(MapViewState& state) {
  if (state.VorschauP.width() == kPreviewPixels && state.VorschauP.height() == kPreviewPixels &&
      state.VorschauP.format() == QImage::Format_RGB32) {
    return;
  }
  state.VorschauP = QImage(kPreviewPixels, kPreviewPixels, QImage::Format_RGB32);
  state.VorschauP.fill(Qt::black);
}

void PaintPreviewBackground(MapViewState& state) {
  EnsurePreviewPicture(state);
  state.VorschauP.fill(Qt::black);
  const QImage& tile = state.Art[static_cast<size_t>(state.PreviewTheater)].BackgroundTile;
  for (int i = 0; i < kBackgroundRepeats; ++i) {
    for (int j = 0; j < kBackgroundRepeats; ++j) {
      CopyOpaque(state.VorschauP, i * kBackgroundPixels, j * kBackgroundPixels, tile, 0, 0,
                 kBackgroundPixels, kBackgroundPixels);
    }
  }
}

void DrawPreviewOverlays(MapViewState& state, const TheaterArt& art,
                         const OverlayGridArray& overlays) {
  EnsurePreviewPicture(state);
  const int colours = static_cast<int>(art.OverlayPreviewColours.size());
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int value = overlays[static_cast<size_t>(cell)];
    if (value < 0 || value >= colours) continue;
    const QRgb colour = art.OverlayPreviewColours[static_cast<size_t>(value)];
    if (qAlpha(colour) == 0) continue;
    const int left = cell % kGridColumns * kCellPreviewPixels;
    const int top = cell / kGridColumns * kCellPreviewPixels;
    for (int y = top; y < top + kCellPreviewPixels && y < kPreviewPixels; ++y) {
      auto* line = reinterpret_cast<QRgb*>(state.VorschauP.scanLine(y));
      for (int x = left; x < left + kCellPreviewPixels; ++x) line[x] = colour;
    }
  }
}

void DrawPreviewFrame(MapViewState& state, int x, int y, int width, int height) {
  EnsurePreviewPicture(state);
  QPainter painter(&state.VorschauP);
  // A three-pixel pen centred on the outline of the rectangle (right and bottom exclusive).
  const int left = kCellPreviewPixels * x;
  const int top = kCellPreviewPixels * y;
  const int right = kCellPreviewPixels * (x + width) - 1;
  const int bottom = kCellPreviewPixels * (y + height) - 1;
  const QColor red(255, 0, 0);
  painter.fillRect(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, top + 1)), red);
  painter.fillRect(QRect(QPoint(left - 1, bottom - 1), QPoint(right + 1, bottom + 1)), red);
  painter.fillRect(QRect(QPoint(left - 1, top - 1), QPoint(left + 1, bottom + 1)), red);
  painter.fillRect(QRect(QPoint(right - 1, top - 1), QPoint(right + 1, bottom + 1)), red);
}

}  // namespace brindle
