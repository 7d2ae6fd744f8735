#pragma once
// Conversions between cells, MapPicture pixels and the view, and the scroll arithmetic.

#include <QPoint>
#include <QRect>

#include "mapview/map_view_state.h"
#include "model/scenario_model.h"

namespace brindle {

// Pixel of a cell's top-left corner: whole-grid pixels when absolute, else in MapPicture.
QPoint CellToPixel(const Scenario& scenario, int cell, bool absolute);
QPoint SnapToCell(int px, int py);
bool InRedrawRegion(const MapViewState& state, const Scenario& scenario, int clipCell, int x,
                    int y);
// The cell under a pointer at (px, py) in the map area.
int PointerToCell(const MapViewState& state, const Scenario& scenario, int px, int py);

struct ScrollMaxima {
  int32_t Horizontal = 0;
  int32_t Vertical = 0;
};
ScrollMaxima UpdateScrollRanges(const MapViewState& state, const Scenario& scenario);

// The clamped offset that centres a column and row counted from the map rectangle's corner.
ScrollOffset CenterViewOn(const MapViewState& state, const Scenario& scenario, int column, int row);
// HScrollScroll / VScrollScroll: a scroll bar position becomes an offset in whole cells.
int32_t ScrollPositionToOffset(int position);
// HScrollChange / VScrollChange: the offset snapped down to whole cells.
ScrollOffset SnapViewOffset(ScrollOffset offset);

// The part of MapPicture that wipes the placement cursor drawn at the previous pointer
// position, and where it goes in the map area.
struct CursorRestore {
  QRect Source;
  QPoint Target;
};
CursorRestore RestoreCursorArea(const MapViewState& state, const Scenario& scenario, int cell,
                                QPoint previousPointer);

// The rectangle of MapPicture the map area shows.
QRect VisibleRect(const MapViewState& state);

}  // namespace brindle
