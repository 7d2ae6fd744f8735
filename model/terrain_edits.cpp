/*
 * Inserts, replaces and deletes terrain objects as undoable edits. Each function checks the
 * position, sets the edited mark, changes the list and adds a matching pair of undo and redo
 * actions to the step. The actions own copies of the records and find their place by position, so
 * they need the list as it was when they were recorded.
 */
#include "model/terrain_edits.h"

#include <stdexcept>

namespace brindle {
namespace {

void CheckPosition(int position, int count) {
  if (position < 0 || position >= count) throw std::out_of_range("terrain position");
}

// Marks the list edited and records how to give back the old mark.
void MarkEdited(Scenario& s, EditStep& step) {
  const bool old = s.TerrainListEdited;
  s.TerrainListEdited = true;
  step.Add([old](Scenario& t) { t.TerrainListEdited = old; },
           [](Scenario& t) { t.TerrainListEdited = true; });
}

}  // namespace

int InsertTerrain(Scenario& s, EditStep& step, int position, TerrainObject terrain) {
  // Unlike CheckPosition, this accepts a position equal to the count, which appends.
  if (position < 0 || position > s.TerrainList.Count()) {
    throw std::out_of_range("terrain insert position");
  }
  MarkEdited(s, step);
  s.TerrainList.Insert(position, terrain);
  step.Add([position](Scenario& t) { t.TerrainList.Delete(position); },
           [position, terrain](Scenario& t) { t.TerrainList.Insert(position, terrain); });
  return position;
}

void ReplaceTerrain(Scenario& s, EditStep& step, int position, TerrainObject terrain) {
  CheckPosition(position, s.TerrainList.Count());
  MarkEdited(s, step);
  // Copied before the overwrite, since Items returns a reference into the list and undo needs the
  // former contents.
  const TerrainObject old = s.TerrainList.Items(position);
  s.TerrainList.Items(position) = terrain;
  step.Add([position, old](Scenario& t) { t.TerrainList.Items(position) = old; },
           [position, terrain](Scenario& t) { t.TerrainList.Items(position) = terrain; });
}

void DeleteTerrain(Scenario& s, EditStep& step, int position) {
  CheckPosition(position, s.TerrainList.Count());
  MarkEdited(s, step);
  // The copy must be taken first, because Delete destroys the record.
  const TerrainObject old = s.TerrainList.Items(position);
  s.TerrainList.Delete(position);
  step.Add([position, old](Scenario& t) { t.TerrainList.Insert(position, old); },
           [position](Scenario& t) { t.TerrainList.Delete(position); });
}

}  // namespace brindle
