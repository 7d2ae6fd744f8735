#pragma once
// Every change the user makes to a scenario, as operations over the model. Each applies its
// change, marks the values it changed as edited (so the writer writes them), and records in the
// step how to undo and redo it. Windows call these; they never write the model's members.
// Positions are checked: an operation given a position that does not exist throws
// std::out_of_range before it changes anything.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/object_line.h"
#include "model/scenario_model.h"
#include "model/value_fields.h"

namespace brindle {

// Placed objects. Insert puts the record at position (Count() appends) and returns it.
int InsertUnit(Scenario& s, EditStep& step, int position, PlacedObject unit);
void ReplaceUnit(Scenario& s, EditStep& step, int position, PlacedObject unit);
void DeleteUnit(Scenario& s, EditStep& step, int position);

int InsertCellTrigger(Scenario& s, EditStep& step, int position, CellTrigger cellTrigger);
void ReplaceCellTrigger(Scenario& s, EditStep& step, int position, CellTrigger cellTrigger);
void DeleteCellTrigger(Scenario& s, EditStep& step, int position);

// Which parameters of trigger events and actions name a trigger or a team type: the catalogue
// knows (by parameter kind), the model does not. parameter is 1..3.
struct ParamReferences {
  std::function<bool(bool isEvent, int type, int parameter)> NamesTrigger;
  std::function<bool(bool isEvent, int type, int parameter)> NamesTeam;
};

// The references the catalogue's event and action types make by their parameter kinds.
ParamReferences ParamReferencesOf(const Catalogue& c);

int InsertTeam(Scenario& s, EditStep& step, int position, TeamType team);
void ReplaceTeam(Scenario& s, EditStep& step, int position, TeamType team);
// Trigger parameters naming the team type become none, later ones move down by one.
void DeleteTeam(Scenario& s, EditStep& step, int position, const ParamReferences& refs = {});

int InsertTrigger(Scenario& s, EditStep& step, int position, Trigger trigger);
// A new name is written into the kept entries that named the old one.
void ReplaceTrigger(Scenario& s, EditStep& step, int position, Trigger trigger);
// Every reference to the trigger (placed objects, cell triggers, team types, kept entries,
// trigger parameters) becomes none and later ones move down by one, so no reference silently
// names another trigger.
void DeleteTrigger(Scenario& s, EditStep& step, int position, const ParamReferences& refs = {});

// The entries kept as written, addressed by section (as the writer names it) and position.
void DeleteKeptEntry(Scenario& s, EditStep& step, const std::string& section, int position);

// The delete-all commands. Deleting every trigger leaves no reference to one.
void DeleteAllUnitsEdit(Scenario& s, EditStep& step);
void DeleteAllCellTriggersEdit(Scenario& s, EditStep& step);
void DeleteAllTeamsEdit(Scenario& s, EditStep& step, const ParamReferences& refs = {});
void DeleteAllTriggersEdit(Scenario& s, EditStep& step, const ParamReferences& refs = {});
void DeleteAllWaypointsEdit(Scenario& s, EditStep& step);

// Single values; each marks its key edited, even when the value stays the same.
void SetWaypoint(Scenario& s, EditStep& step, int number, int16_t cell);
// The field is taken from values (from info).
void SetCountryValue(Scenario& s, EditStep& step, const Catalogue& c, int country,
                     CountryField field, const CountryValues& values);
void SetMapValue(Scenario& s, EditStep& step, MapField field, const MapSettings& info);
void SetBasicValue(Scenario& s, EditStep& step, const Catalogue& c, int index, std::string value);
void SetBriefing(Scenario& s, EditStep& step, int number, std::string text);
void SetCustomBriefings(Scenario& s, EditStep& step, const std::vector<std::string>& texts);
void SetBaseOwner(Scenario& s, EditStep& step, uint16_t house);

// Grids: replaces the cells and overlays at the given cell numbers (one undo record each run).
struct CellChange {
  int Cell = 0;
  MapCell Value;
  int16_t Overlay = -1;
};
void SetCells(Scenario& s, EditStep& step, const std::vector<CellChange>& changes);

// Import Map: the new grids and packed lines replace the scenario's; the next save writes them.
// A section the imported file lacked keeps the scenario's lines (map.X.Present false).
void ImportPackedMap(Scenario& s, EditStep& step, ImportedMap map);

// Section names whose kept entries hold objects, as the writer names them.
std::vector<std::string> KeptObjectSections();

}  // namespace brindle
