#pragma once
// The map view's steps that need no widget: sizing MapPicture after a load, redrawing it with
// the occupancy rebuilt first, and the filter switches. The widget that calls them shows the
// busy cursor, presents MapPicture and refreshes the minimap itself.

#include <QColor>

#include "mapview/map_renderer.h"
#include "mapview/map_view_state.h"

namespace brindle {

inline const QColor kButtonFace{240, 240, 240};

// After a load: MapPicture sized to the map rectangle plus one cell, filled with buttonFace.
void ResizeMapPicture(MapViewState& state, const Scenario& scenario, QColor buttonFace);
// The same picture left unfilled, for a full redraw that writes every pixel anyway: the fill
// would only fault its pages in once more.
void ResizeMapPictureForFullRedraw(MapViewState& state, const Scenario& scenario);

// The scene the view draws: the scenario with the view's filters.
inline MapScene ViewScene(const MapViewState& state, const Scenario& scenario,
                          const Catalogue& catalogue, const PreparedArt& art) {
  return {scenario, catalogue, art, state.Filters, state.Options};
}

// Rebuilds OccupancyGrid, then redraws MapPicture: all of it for clipCell -1, otherwise
// RedrawRegion at clipCell.
void RedrawView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                const PreparedArt& art, int clipCell = -1);

// Refresh: a full redraw of MapPicture, which writes every pixel (buttonFace is not needed).
void RefreshView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                 const PreparedArt& art, QColor buttonFace);

bool& FilterSwitch(ViewFilters& filters, ViewFilter which);
// The Filter menu; the caller redraws once a scenario is loaded.
void ToggleViewFilter(ViewFilters& filters, ViewFilter which);
void SetAllViewFilters(ViewFilters& filters, bool on);

}  // namespace brindle
