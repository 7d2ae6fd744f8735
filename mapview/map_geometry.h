#pragma once
// Conversions between cells, MapPicture pixels and the view.

#include <QPoint>
#include <QRect>

#include "mapview/map_view_state.h"
#include "model/scenario_model.h"

namespace brindle {

// Pixel of a cell's top-left corner: whole-grid pixels when absolute, else in MapPicture.
QPoint CellToPixel(const Scenario& scenario, int cell, bool absolute);
QPoint SnapToCell(int px, int py);
// True when (x, y) of MapPicture lies in the region whose top-left corner is clipCell's.
bool InRedrawRegion(RegionSize region, const Scenario& scenario, int clipCell, int x, int y);
// The cell under a pointer at (px, py) in the map area.
int PointerToCell(const MapViewState& state, const Scenario& scenario, int px, int py);

// The part of MapPicture that wipes the placement cursor drawn at the previous pointer
// position, and where it goes in the map area.
struct CursorRestore {
  QRect Source;
  QPoint Target;
};
CursorRestore RestoreCursorArea(const MapViewState& state, const Scenario& scenario, int cell,
                                QPoint previousPointer);

}  // namespace brindle
