#pragma once
// Draws the scenario into a map picture in layers (background, templates, overlays, black
// border, placed objects, waypoints, cell triggers, terrain objects). Drawing reads the scene,
// writes the target and returns: cursors, pending events, the minimap and showing the picture
// belong to the view widget that called it.

#include <QImage>
#include <QPoint>
#include <string>

#include "mapview/map_view_state.h"
#include "mapview/theater_art.h"
#include "model/display_options.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

enum class ShapeKind { Picture, CellTriggerSquare, WaypointSquare, Smudge };

// What a drawing reads. The pictures used are those of the scenario's theater.
struct MapScene {
  const Scenario& Model;
  const Catalogue& Tables;
  const PreparedArt& Art;
  ViewFilters Filters;
  DisplayOptions Options{};
};

// The theater pictures a scene is drawn with.
const TheaterArt& SceneArt(const MapScene& scene);

// Every pixel of the target: the background, then all layers. The target is MapPicture,
// (Width * 24 + 24) by (Height * 24 + 24); pixels beyond it are not drawn. Bands of the
// picture are drawn on up to `threads` threads (0: as many as the machine offers, at most
// eight); the pixels are the same whatever the number.
void DrawFullMap(QImage& target, const MapScene& scene, int threads = 0);

// Only what is anchored in the region whose top-left corner is clipCell's corner: templates
// (255 included), overlays and objects, no background and no border.
void DrawMapRegion(QImage& target, const MapScene& scene, int clipCell, RegionSize region);

// One object drawn on top, for a new object shown without a redraw.
struct MapObject {
  int Cell = 0;
  ShapeKind Shape = ShapeKind::Picture;
  bool WithBaseMarker = false;
  std::string Label;
  int SubPosition = 0;    // 1..4 shift an infantry to a corner
  int ListNumber = 0;     // picture list 1..7, for ShapeKind::Picture
  int PictureNumber = 0;  // for ShapeKind::Smudge the smudge type
  int Owner = -1;         // house number: lists 1..5 are drawn in its colour; -1 as the list has it
  int Type = -1;          // object type, for pictures by facing where the art has them
  int Direction = 0;
};

// A placed object as the map draws it (picture, base marker, corner, owner); Picture with list
// 0 when its type has no picture.
MapObject DrawingOfUnit(const Catalogue& tables, const PlacedObject& unit);
// Squares and labels take the display options' colour of their kind: WaypointColour for a
// waypoint square, CellTriggerColour for a cell-trigger square.
void DrawMapObject(QImage& target, const MapScene& scene, const MapObject& object);

// Offset of an infantry sub-position: centre and the four corners.
QPoint SubPositionShift(int subPosition);

// Loads the labels' font by drawing one label out of sight, on any thread: the font database's
// first use costs milliseconds, which a caller can spend beside other work before a redraw.
void WarmLabelFont();

}  // namespace brindle
