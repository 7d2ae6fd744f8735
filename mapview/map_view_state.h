#pragma once
// Everything the map view keeps besides the model: the off-screen map picture, the view
// offset, the prepared pictures, the occupancy index, the selection and the filters.

#include <QColor>
#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>

#include "mapview/occupancy.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"

namespace brindle {

struct ScrollOffset {  // the MapPicture pixel shown at the view's top-left corner
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  bool operator==(const ScrollOffset&) const = default;
};

struct RegionSize {  // pixels of a partial redraw and of the placement cursor
  uint16_t Width = 0;
  uint16_t Height = 0;
};

struct ViewFilters {  // check marks of the Filter menu
  bool Units = true;
  bool CellTrigger = false;
  bool Waypoints = true;
  bool Terrain = true;
};

enum class ViewFilter { Units, CellTrigger, Waypoints, Terrain };

constexpr int kPreviewPixels = 384;

struct MapViewState {
  QImage MapPicture;  // RGB32, (Width * 24 + 24) by (Height * 24 + 24) once a map is loaded
  ScrollOffset ViewOffset;
  RegionSize RedrawRegion;
  QSize KartePSize;  // client size of the map area, set by the widget
  std::array<TheaterArt, kTheaterCount> Art;
  QImage Hintergr;    // background of the about and progress window
  QImage BaseMarker;  // 12 by 13, RGB32: drawn opaque
  OccupancyGridArray OccupancyGrid{};
  ViewFilters Filters;
  // Drawing state of MapPicture; it outlives a redraw, so objects drawn afterwards use it.
  QColor PenColour = Qt::black;
  QColor FontColour = Qt::black;
  QImage VorschauP;                             // the explorer's 384 by 384 preview
  Theater PreviewTheater = Theater::Temperate;  // the previewed file's, set by the explorer
  int32_t SelectedUnit = -1;
  int32_t SelectedWaypoint = -1;
  int32_t SelectedCellTrigger = -1;
  uint16_t CurrentCell = 0;
};

// What the redraw asks of the window that shows the map; all optional.
struct RenderHost {
  virtual ~RenderHost() = default;
  virtual void ProcessPendingEvents() {}  // let pending window messages run
  virtual void ShowBusyCursor() {}        // the hourglass over the map area
  virtual void RestoreCursor() {}
  virtual void PresentView() {}  // copy the visible part of MapPicture onto the map area
  virtual void InvalidateView() {}
  virtual void RebuildMinimap() {}
  virtual void PaintMinimap() {}
};

// Windows colour value 0x00BBGGRR.
inline QColor ColourFromWindows(uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

inline Theater TheaterOf(const TMapInfo& info) {
  return info.Snow ? Theater::Snow : Theater::Temperate;
}

}  // namespace brindle
