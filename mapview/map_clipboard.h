#pragma once
// Copy and paste of a rectangle of the map as text, in the scenario's own line formats: the
// templates and overlays in a section of their own ("[BrindlewoodArea]"), then the placed
// objects, BASE entries, terrain objects, waypoints and cell triggers as the scenario's lines
// with their cells counted from the area's top-left cell (row * 128 + column). The text can go
// to another window or another scenario; the target looks the names up in its own lists.
//
//   [BrindlewoodArea]
//   Size=W,H                 width and height in cells
//   T<row>=n.i n.i ...       per cell of the row: template number as [MapPack] stores it, icon
//   O<row>=o o ...           per cell: overlay code, -1 none, 5 a wall (linked again on paste)
//   [UNITS] [INFANTRY] [SHIPS] [STRUCTURES] [Base] [TERRAIN] [Waypoints] [CellTriggers]

#include <string>
#include <string_view>
#include <vector>

#include "mapview/terrain_objects.h"
#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

inline constexpr std::string_view kAreaSection = "BrindlewoodArea";

struct AreaRect {  // grid columns and rows
  int Column = 0;
  int Row = 0;
  int Width = 0;
  int Height = 0;
};

// The area clipped to the grid, as text. Objects, terrain objects, waypoints and cell triggers
// count when their cell (a terrain object's anchor) lies inside it.
std::string CopyArea(const Scenario& s, const Catalogue& c, AreaRect area);

struct PasteResult {
  bool Read = false;       // false: the text holds no area; nothing changed
  std::vector<int> Cells;  // grid cells whose template or overlay changed
  int Pasted = 0;          // objects, terrain objects, waypoints and cell triggers put down
  int LeftOut = 0;         // those whose cell was taken, outside the map, or unknown here
};

// Pastes with the area's top-left at cell, everything into one step, and only inside the map
// rectangle: templates, overlays and everything else; every cell outside stays as it was. An object
// is left out when its cell is taken, a waypoint when its number is in use or its cell has one, a
// cell trigger when its cell has one or its trigger is not in this scenario; an object whose
// trigger this scenario lacks comes without it.
PasteResult PasteArea(Scenario& s, EditStep& step, const Catalogue& c,
                      const TerrainFootprints& footprints, std::string_view text, int cell);

}  // namespace brindle
