#pragma once
// Terrain objects on the map: the cells each covers, taken from its picture (a cell counts when
// the picture is opaque anywhere in it), what a click finds, and placing and moving them as
// edits under one rule.

#include <cstdint>
#include <optional>
#include <vector>

#include "mapview/theater_art.h"
#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

struct TerrainFootprint {
  int Width = 1;  // cells of the picture
  int Height = 1;
  std::vector<bool> Covered;  // row-major, Width * Height
  bool Covers(int column, int row) const;
};
// One per picture of the terrain picture list; a type without a picture covers its cell.
using TerrainFootprints = std::vector<TerrainFootprint>;

TerrainFootprints TerrainFootprintsFrom(const TheaterArt& art);
const TerrainFootprint& FootprintOfTerrain(const TerrainFootprints& footprints, int type);

// The cells an object covers, in the grid.
std::vector<int> TerrainCells(const TerrainFootprints& footprints, const TerrainObject& object);
// The last object in the list (the one drawn on top) covering cell; -1 when none does.
int TerrainObjectAt(const Scenario& s, const TerrainFootprints& footprints, int cell);

// A type at cell fits when the cell lies in the map rectangle, no other object is anchored
// there (two would share one key of "[TERRAIN]") and none of its cells is covered by another
// object; `ignored` is left out (a move).
bool TerrainFits(const Scenario& s, const TerrainFootprints& footprints, int type, int cell,
                 int ignored = -1);

// Appends a terrain object of a catalogue type; nullopt and no change when it does not fit.
std::optional<int> PlaceTerrain(Scenario& s, EditStep& step, const Catalogue& catalogue,
                                const TerrainFootprints& footprints, int type, int cell);
// Moves an object's anchor; false when it does not fit there or its type is not in the
// catalogue (such an object keeps its cell, so the line read for that cell can be written back).
bool MoveTerrain(Scenario& s, EditStep& step, const Catalogue& catalogue,
                 const TerrainFootprints& footprints, int index, int cell);

}  // namespace brindle
