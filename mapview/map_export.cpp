#include "mapview/map_export.h"

#include <memory>

#include "mapview/map_renderer.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

bool PrepareTheater(MapViewState& state, Theater theater, const Catalogue& catalogue,
                    PictureSource& pictures, Feedback& feedback) {
  if (LoadFixedPictures(state, pictures) &&
      BuildTheaterArt(state.Art[static_cast<size_t>(theater)], theater, catalogue, pictures)) {
    return true;
  }
  feedback.ShowBox(kAtlasFailureCaption, kAtlasFailureText, kStyleOk | kIconStop);
  return false;
}

}  // namespace

QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        PictureSource& pictures, Feedback& feedback, const ViewFilters& filters) {
  MapViewState state;
  if (!PrepareTheater(state, TheaterOf(scenario.MapInfo), catalogue, pictures, feedback)) {
    return {};
  }
  state.Filters = filters;
  ResizeMapPicture(state, scenario, kButtonFace);
  RenderHost host;
  RenderContext context{state, scenario, catalogue, host};
  RedrawMap(context, -1, false);
  return state.MapPicture;
}

QImage RenderPreviewPicture(const Scenario& scenario, const Catalogue& catalogue,
                            PictureSource& pictures, Feedback& feedback) {
  MapViewState state;
  state.PreviewTheater = TheaterOf(scenario.MapInfo);
  if (!PrepareTheater(state, state.PreviewTheater, catalogue, pictures, feedback)) return {};
  PaintPreviewBackground(state);
  // The preview draws the preview grids; give it the scenario's own map there.
  auto view = std::make_unique<Scenario>();
  view->MapInfo = scenario.MapInfo;
  view->PreviewGrid = scenario.CellGrid;
  view->PreviewOverlayGrid = scenario.OverlayGrid;
  RenderHost host;
  RenderContext context{state, *view, catalogue, host};
  RedrawMap(context, -1, true);
  const TMapInfo& info = scenario.MapInfo;
  DrawPreviewFrame(state, info.X, info.Y, info.Width, info.Height);
  return state.VorschauP;
}

}  // namespace brindle
