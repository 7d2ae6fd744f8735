#pragma once
// The Scenario Explorer's 384 by 384 preview: three pixels per cell, the map rectangle framed.

#include "mapview/map_view_state.h"
#include "model/scenario_model.h"

namespace brindle {

// VorschauP exists with its full size.
void EnsurePreviewPicture(MapViewState& state);
// Clears the preview and tiles the preview theater's background over it.
void PaintPreviewBackground(MapViewState& state);
// Overlays show as 3 by 3 squares in the mean colour of their picture.
void DrawPreviewOverlays(MapViewState& state, const TheaterArt& art,
                         const OverlayGridArray& overlays);
// Red outline three pixels wide around the map rectangle given in cells.
void DrawPreviewFrame(MapViewState& state, int x, int y, int width, int height);

}  // namespace brindle
