/*
 * Sizes the off-screen map picture, redraws it and flips the layer filters, working on state the
 * caller owns. The picture must be sized for the scenario first, because a redraw paints into the
 * MapPicture it finds and never resizes it. Full and partial redraws both go through RedrawView.
 */
#include "mapview/map_view.h"

#include <algorithm>

#include "mapview/picture_buffer.h"

namespace brindle {

void ResizeMapPictureForFullRedraw(MapViewState& state, const Scenario& scenario) {
  // With 24-pixel cells, a width of 64 gives 64 * 24 + 24 = 1560 pixels; a width of 0 counts as
  // one cell.
  const int width = std::max<int>(scenario.MapInfo.Width, 1) * kCellPixels + kCellPixels;
  const int height = std::max<int>(scenario.MapInfo.Height, 1) * kCellPixels + kCellPixels;
  state.MapPicture = NewAlignedPicture(QSize(width, height));
}

void ResizeMapPicture(MapViewState& state, const Scenario& scenario, QColor buttonFace) {
  ResizeMapPictureForFullRedraw(state, scenario);
  state.MapPicture.fill(buttonFace);
}

void RedrawView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                const PreparedArt& art, int clipCell) {
  // Rebuilt whole even for a partial redraw: the entries are list indices, which go stale when a
  // list changes.
  RebuildOccupancy(state.OccupancyGrid, scenario, catalogue);
  const MapScene scene = ViewScene(state, scenario, catalogue, art);
  if (clipCell == -1) {
    DrawFullMap(state.MapPicture, scene);
  } else {
    DrawMapRegion(state.MapPicture, scene, clipCell, state.RedrawRegion);
  }
}

void RefreshView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                 const PreparedArt& art, QColor buttonFace) {
  // A full redraw writes every pixel, so a fill first would only cost a pass over the picture.
  (void)buttonFace;
  RedrawView(state, scenario, catalogue, art, -1);
}

bool& FilterSwitch(ViewFilters& filters, ViewFilter which) {
  switch (which) {
    case ViewFilter::Units:
      return filters.Units;
    case ViewFilter::CellTrigger:
      return filters.CellTrigger;
    case ViewFilter::Waypoints:
      return filters.Waypoints;
    case ViewFilter::Terrain:
      break;
  }
  // Terrain breaks out to here, so every path returns a reference.
  return filters.Terrain;
}

void ToggleViewFilter(ViewFilters& filters, ViewFilter which) {
  bool& on = FilterSwitch(filters, which);
  on = !on;
}

void SetAllViewFilters(ViewFilters& filters, bool on) { filters = {on, on, on, on}; }

}  // namespace brindle
