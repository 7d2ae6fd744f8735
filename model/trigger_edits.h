#pragma once
// Deleting a trigger or a team type with every reference to it fixed, the team actions' values
// included (the core's deletions fix records and trigger parameters), and counting those
// references so the user sees what a deletion clears.

#include <vector>

#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// The deleted trigger or team type goes; references to it become none (-1), later ones move
// down by one: placed objects, cell triggers, team types, kept entries, trigger parameters and
// team action values of the trigger kind (of the team type kind for DeleteTeamEverywhere).
void DeleteTriggerEverywhere(Scenario& s, EditStep& step, const Catalogue& c, int position);
void DeleteTeamEverywhere(Scenario& s, EditStep& step, const Catalogue& c, int position);

// How many references name the trigger or team type at position (each field counts once).
int TriggerReferenceCount(const Scenario& s, const Catalogue& c, int position);
int TeamReferenceCount(const Scenario& s, const Catalogue& c, int position);
// The same counts for every trigger or team type at once, in one pass over the scenario.
std::vector<int> TriggerReferenceCounts(const Scenario& s, const Catalogue& c);
std::vector<int> TeamReferenceCounts(const Scenario& s, const Catalogue& c);

// The parameter kind of parameter 1..3 of an event or action type; None outside the tables.
ParamKind TriggerParamKind(const Catalogue& c, bool isEvent, int type, int parameter);
// The parameter kind of a team action type; None outside the table.
ParamKind TeamActionKind(const Catalogue& c, int type);

}  // namespace brindle
