#pragma once
// What the map view keeps between paints: the off-screen map picture, the view offset, the
// occupancy index, the selection and the filters. The prepared pictures live in PreparedArt.

#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>

#include "mapview/map_scroll.h"
#include "mapview/occupancy.h"
#include "mapview/theater_art.h"
#include "model/display_options.h"

namespace brindle {

struct RegionSize {  // pixels of a partial redraw and of the placement cursor
  uint16_t Width = 0;
  uint16_t Height = 0;
};

struct ViewFilters {  // check marks of the Filter menu
  bool Units = true;
  bool CellTrigger = false;
  bool Waypoints = true;
  bool Terrain = true;
  bool operator==(const ViewFilters&) const = default;
};

enum class ViewFilter { Units, CellTrigger, Waypoints, Terrain };

struct MapViewState {
  QImage MapPicture;  // RGB32, (Width * 24 + 24) by (Height * 24 + 24) once a map is loaded
  ScrollOffset ViewOffset;
  RegionSize RedrawRegion;
  QSize canvasSize;  // client size of the map area, set by the widget
  OccupancyGridArray OccupancyGrid{};
  ViewFilters Filters;
  DisplayOptions Options;  // the user's colours and minimap switches
  int32_t SelectedUnit = -1;
  int32_t SelectedWaypoint = -1;
  int32_t SelectedCellTrigger = -1;
  uint16_t CurrentCell = 0;
};

// Windows colour value 0x00BBGGRR.
inline QColor ColourFromWindows(uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace brindle
