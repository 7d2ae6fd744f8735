#include "mapview/map_export.h"

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        const PreparedArt& art, const ViewFilters& filters) {
  if (!art.Of(TheaterOf(scenario.MapInfo)).Ready) return {};
  MapViewState state;
  ResizeMapPicture(state, scenario, kButtonFace);
  DrawFullMap(state.MapPicture, MapScene{scenario, catalogue, art, filters});
  return state.MapPicture;
}

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        PictureSource& pictures, Feedback& feedback, const ViewFilters& filters) {
  PreparedArt art;
  if (!EnsureTheaterArt(art, TheaterOf(scenario.MapInfo), catalogue, pictures, feedback)) return {};
  return RenderMapPicture(scenario, catalogue, art, filters);
}

QImage RenderPreviewPicture(const Scenario& scenario, const Catalogue& catalogue,
                            PictureSource& pictures, Feedback& feedback) {
  PreparedArt art;
  const TheaterArt* theater =
      EnsureTheaterArt(art, TheaterOf(scenario.MapInfo), catalogue, pictures, feedback);
  if (theater == nullptr) return {};
  QImage preview = NewPreviewPicture();
  PaintPreviewBackground(preview, *theater);
  DrawPreviewTerrain(preview, *theater, scenario.CellGrid);
  DrawPreviewOverlays(preview, *theater, scenario.OverlayGrid);
  const TMapInfo& info = scenario.MapInfo;
  DrawPreviewFrame(preview, info.X, info.Y, info.Width, info.Height);
  return preview;
}

}  // namespace brindle
