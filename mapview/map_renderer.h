#pragma once
// Draws the scenario into MapPicture in layers (background, templates, overlays, black border,
// placed objects, waypoints, cell triggers, terrain objects), and the explorer's preview.

#include <QColor>
#include <QPoint>
#include <string_view>

#include "mapview/map_view_state.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

enum class ShapeKind { Picture, CellTriggerSquare, WaypointSquare };

// What one drawing call reads and writes.
struct RenderContext {
  MapViewState& State;
  const Scenario& Model;
  const Catalogue& Tables;
  RenderHost& Host;
};

// clipCell -1 redraws everything; another cell redraws RedrawRegion at that cell. In preview
// mode the preview grids are drawn into VorschauP instead of MapPicture.
void RedrawMap(RenderContext& context, int clipCell, bool preview);

void DrawTemplateCell(RenderContext& context, int cell, int t, int icon, bool preview,
                      int clipCell);

// Draws onto MapPicture with the pen and font colour the last redraw left.
void DrawMapObject(RenderContext& context, int cell, ShapeKind shape, bool withBaseMarker,
                   int clipCell, std::string_view label, int subPosition, int listNumber,
                   int pictureNumber);

// Offset of an infantry sub-position: centre and the four corners.
QPoint SubPositionShift(int subPosition);

// The theater whose pictures draw the open scenario (the preview's own theater in preview mode).
const TheaterArt& ActiveArt(const RenderContext& context, bool preview);

// After a load: MapPicture sized to the map rectangle plus one cell, filled with buttonFace.
void ResizeMapPicture(MapViewState& state, const Scenario& scenario, QColor buttonFace);

// Refresh: fill MapPicture with buttonFace and redraw all.
void Aktualisieren(RenderContext& context, QColor buttonFace);

bool& FilterSwitch(ViewFilters& filters, ViewFilter which);
// The filter menu: flip one switch or set all four, then redraw once a scenario is loaded.
void ToggleViewFilter(RenderContext& context, ViewFilter which, bool scenarioLoaded);
void SetAllViewFilters(RenderContext& context, bool on, bool scenarioLoaded);

// Centres the view on a cell without moving the scroll bars.
void ScrollToCell(RenderContext& context, int cell);

// HScrollScroll / VScrollScroll: the dragged position becomes the offset, then the view shows.
void ScrollBarMoved(RenderContext& context, bool horizontal, int position);
// HScrollChange / VScrollChange: the offset snaps to whole cells, then the view shows.
void ScrollBarChanged(RenderContext& context);

inline const QColor kButtonFace{240, 240, 240};

}  // namespace brindle
