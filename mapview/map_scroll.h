#pragma once
// The map view's scroll arithmetic, free of widgets: the view widget feeds in its client size
// and the scroll bar positions and shows the offset these functions return.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "model/scenario_model.h"

namespace brindle {

struct ScrollOffset {  // the MapPicture pixel shown at the view's top-left corner
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  bool operator==(const ScrollOffset&) const = default;
};

struct ScrollMaxima {
  int32_t Horizontal = 0;
  int32_t Vertical = 0;
};

// The map rectangle: its size in cells and its top-left corner in whole-grid pixels.
struct MapExtent {
  int Width = 10;
  int Height = 10;
  int OriginX = 0;
  int OriginY = 0;
};
MapExtent ExtentOf(const Scenario& scenario);

// Scroll bar maxima for a view of viewSize pixels; the ranges start at 0.
ScrollMaxima UpdateScrollRanges(QSize viewSize, const MapExtent& map);

// The clamped offset that centres a column and row counted from the map rectangle's corner.
ScrollOffset CenterViewOn(QSize viewSize, const MapExtent& map, int column, int row);
// The offset that centres a cell (a grid cell number); the scroll bars keep their position.
ScrollOffset ScrollToCell(QSize viewSize, const MapExtent& map, int cell);

// A dragged scroll bar position becomes a whole-cell offset.
int32_t ScrollPositionToOffset(int position);
// The offset after the user drags the horizontal or vertical scroll bar to position.
ScrollOffset ScrollBarMoved(ScrollOffset offset, bool horizontal, int position);
// After any change of a scroll bar's position: the offset snapped down to whole cells.
ScrollOffset SnapViewOffset(ScrollOffset offset);

// The rectangle of MapPicture a view of viewSize shows.
QRect VisibleRect(ScrollOffset offset, QSize viewSize);

}  // namespace brindle
