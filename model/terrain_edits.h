#pragma once
// Terrain objects (trees, crates, the ore mine) as edits. Each records into the step and marks
// the list edited (Scenario::TerrainListEdited), so the writer writes "[TERRAIN]" from the list;
// undo puts the list and the mark back. Positions are checked: a position that does not exist
// throws std::out_of_range before anything changes.

#include "model/edit_history.h"
#include "model/scenario_model.h"

namespace brindle {

// Puts the record at position (Count() appends) and returns it.
int InsertTerrain(Scenario& s, EditStep& step, int position, TerrainObject terrain);
void ReplaceTerrain(Scenario& s, EditStep& step, int position, TerrainObject terrain);
void DeleteTerrain(Scenario& s, EditStep& step, int position);

}  // namespace brindle
