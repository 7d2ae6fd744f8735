#include "mapview/map_export.h"

#include <memory>
#include <system_error>
#include <thread>

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        const PreparedArt& art, const ViewFilters& filters,
                        const DisplayOptions& options) {
  if (!art.Of(TheaterOf(scenario.MapInfo)).Ready) return {};
  MapViewState state;
  ResizeMapPictureForFullRedraw(state, scenario);
  DrawFullMap(state.MapPicture, MapScene{scenario, catalogue, art, filters, options});
  return state.MapPicture;
}

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        PictureSource& pictures, Feedback& feedback, const ViewFilters& filters,
                        const DisplayOptions& options) {
  // The labels' font loads on another core while this one prepares the art.
  std::thread fonts;
  try {
    fonts = std::thread(WarmLabelFont);
  } catch (const std::system_error&) {
    // no thread: the redraw loads the font itself
  }
  PreparedArt art;
  const bool ready =
      EnsureTheaterArt(art, TheaterOf(scenario.MapInfo), catalogue, pictures, feedback);
  if (fonts.joinable()) fonts.join();
  if (!ready) return {};
  return RenderMapPicture(scenario, catalogue, art, filters, options);
}

QImage RenderPreviewPicture(const Scenario& scenario, const Catalogue& catalogue,
                            PictureSource& pictures, Feedback& feedback) {
  auto document = std::make_unique<ScenarioPreview>();
  document->CellGrid = scenario.CellGrid;
  document->OverlayGrid = scenario.OverlayGrid;
  document->Snow = scenario.MapInfo.Snow;
  document->Interior = scenario.MapInfo.Interior;
  document->MapPackBytes = scenario.MapPackBytes;
  PreparedArt art;
  if (!EnsureTheaterArt(art, TheaterOf(*document), catalogue, pictures, feedback)) return {};
  QImage preview = NewPreviewPicture();
  DrawPreview(preview, *document, art);
  const MapSettings& info = scenario.MapInfo;
  DrawPreviewFrame(preview, info.X, info.Y, info.Width, info.Height);
  return preview;
}

}  // namespace brindle
