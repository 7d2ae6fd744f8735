#pragma once
// Zoom arithmetic of the map view, free of widgets. The view offset stays a MapPicture pixel
// (the picture drawn at 100 %) at every zoom; a zoom only scales what the view shows of it, so
// 100 % is the picture itself, pixel for pixel.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "mapview/map_scroll.h"
#include "model/scenario_model.h"

namespace brindle {

inline constexpr std::array<int, 4> kZoomPercents{25, 50, 100, 200};
inline constexpr int kFullZoom = 100;

// A cell's side in view pixels: 6, 12, 24 or 48.
int ZoomedCellPixels(int percent);
// The next zoom in the list (steps > 0 in, < 0 out), held at the ends; an unknown zoom is 100 %.
int StepZoom(int percent, int steps);

// View pixels to MapPicture pixels and back; rounding down, also left of or above the view.
int ViewToPicture(int viewPixel, int percent);
int PictureToView(int picturePixel, int percent);

// The cell under a pointer at (px, py) of the map area. At 100 % the same as PointerToCell.
int ZoomedPointerToCell(const Scenario& scenario, ScrollOffset offset, int percent, int px, int py);
// Top-left corner of a cell in the map area's pixels.
QPoint ZoomedCellToView(const Scenario& scenario, ScrollOffset offset, int percent, int cell);

// The part of MapPicture a view of viewSize pixels shows.
QRect ZoomedVisibleRect(ScrollOffset offset, QSize viewSize, int percent);
// The largest offsets at that zoom, for the scroll bars (ranges start at 0).
ScrollMaxima ZoomedScrollRanges(QSize viewSize, const MapExtent& map, int percent);
// The offset after changing zoom that keeps the picture pixel under the pointer in place.
ScrollOffset ZoomAbout(ScrollOffset offset, int fromPercent, int toPercent, QPoint pointer);

// What the view paints: the visible part of the picture at the zoom. At 100 % a plain copy of
// those pixels; 200 % doubles each pixel; smaller zooms average.
QImage ZoomedView(const QImage& mapPicture, ScrollOffset offset, QSize viewSize, int percent);

}  // namespace brindle
