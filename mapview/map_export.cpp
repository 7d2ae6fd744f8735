#include "mapview/map_export.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/picture_buffer.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {

namespace {

// Joins a helper thread on every way out.
struct Joined {
  std::thread& Thread;
  ~Joined() {
    if (Thread.joinable()) Thread.join();
  }
};

QImage DrawInto(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                const PreparedArt& art, const ViewFilters& filters, const DisplayOptions& options) {
  if (!art.Of(TheaterOf(scenario.MapInfo)).Ready) return {};
  if (state.MapPicture.isNull()) ResizeMapPictureForFullRedraw(state, scenario);
  DrawFullMap(state.MapPicture, MapScene{scenario, catalogue, art, filters, options});
  return state.MapPicture;
}

}  // namespace

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        const PreparedArt& art, const ViewFilters& filters,
                        const DisplayOptions& options) {
  MapViewState state;
  return DrawInto(state, scenario, catalogue, art, filters, options);
}

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        PictureSource& pictures, Feedback& feedback, const ViewFilters& filters,
                        const DisplayOptions& options) {
  // The labels' font loads on another core while this one prepares the art and draws the
  // ground: the first label drawn waits for it (the font database locks), nothing else does.
  // The picture's memory is faulted in there too, before the redraw: its tens of megabytes of
  // fresh pages cost the redraw as much as its drawing did.
  MapViewState state;
  std::thread fonts;
  std::thread memory;
  try {
    fonts = std::thread(WarmLabelFont);
    memory = std::thread([&state, &scenario] {
      try {
        ResizeMapPictureForFullRedraw(state, scenario);
        FaultInPicture(state.MapPicture);
      } catch (const std::bad_alloc&) {
        state.MapPicture = QImage();  // the redraw tries again, and says so if it fails
      }
    });
  } catch (const std::system_error&) {
    // no thread: the redraw loads the font or makes the picture itself
  }
  Joined fontsJoined{fonts};
  Joined memoryJoined{memory};
  PreparedArt art;
  const bool prepared =
      EnsureTheaterArt(art, TheaterOf(scenario.MapInfo), catalogue, pictures, feedback);
  if (memory.joinable()) memory.join();
  if (!prepared) return {};
  return DrawInto(state, scenario, catalogue, art, filters, options);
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
