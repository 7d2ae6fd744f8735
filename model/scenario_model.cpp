/*
 * Gives new scenario records their starting values, empties the lists, resets countries and
 * decides whether the terrain may be edited. Each record maker appends to a list of the given
 * scenario and returns the new record's position, the number other records use to refer to it.
 * None of these functions records an undo step.
 */
#include "model/scenario_model.h"

namespace brindle {

int NewUnitRecord(Scenario& s, int countryChoice, int actionChoice, int triggerChoice) {
  PlacedObject unit;
  unit.House = static_cast<uint16_t>(countryChoice < 0 ? 0 : countryChoice);
  unit.UnitType = 1;
  unit.Kind = 0;
  unit.Health = 256;
  unit.Action = static_cast<uint16_t>(actionChoice < 0 ? 10 : actionChoice);
  // Choice 0 stands for no trigger and the triggers follow it, so the list position is one less:
  // choice 3 gives trigger 2, choice 0 gives -1.
  unit.Trigger = static_cast<int16_t>(triggerChoice < 0 ? -1 : triggerChoice - 1);
  return s.UnitList.Add(unit);
}

int NewCellTriggerRecord(Scenario& s) { return s.CellTriggerList.Add(CellTrigger{}); }

int NewTerrainRecord(Scenario& s) { return s.TerrainList.Add(TerrainObject{}); }

int NewTeamRecord(Scenario& s) {
  TeamType team;
  team.Priority = 7;
  return s.TeamList.Add(std::move(team));
}

int NewTriggerRecord(Scenario& s) { return s.TriggerList.Add(Trigger{}); }

void DeleteAllUnits(Scenario& s) { s.UnitList.Clear(); }
void DeleteAllCellTriggers(Scenario& s) { s.CellTriggerList.Clear(); }
void DeleteAllTeams(Scenario& s) { s.TeamList.Clear(); }
void DeleteAllTriggers(Scenario& s) { s.TriggerList.Clear(); }
void DeleteAllTerrain(Scenario& s) { s.TerrainList.Clear(); }

void ResetCountry(Scenario& s, int country) {
  CountryValues& c = s.Countries.at(static_cast<size_t>(country));
  // Must come before the limits below, which it would otherwise wipe; credits, allies and player
  // control stay at their empty defaults.
  c = CountryValues{};
  c.MaxUnit = 150;
  c.MaxInfantry = 150;
  c.MaxBuilding = 150;
  c.MaxVessel = 50;
  c.TechLevel = 15;
  c.IQ = 5;
}

bool TerrainEditable(const Scenario& s) { return !s.MapPackUndecoded && !s.OverlayPackUndecoded; }

std::string TerrainLockedText(const Scenario& s) {
  if (TerrainEditable(s)) return {};
  std::string sections = s.MapPackUndecoded && s.OverlayPackUndecoded
                             ? "[MapPack] and [OverlayPack]"
                         : s.MapPackUndecoded ? "[MapPack]"
                                              : "[OverlayPack]";
  return "The packed map of this scenario (" + sections +
         ") could not be read, so its terrain cannot be edited. It is kept and saved exactly as "
         "it was read.";
}

// Triggers go together with the units, teams and cell triggers that name them by position, so no
// such number outlives its record.
void ClearScenario(Scenario& s) {
  DeleteAllUnits(s);
  DeleteAllTeams(s);
  DeleteAllTriggers(s);
  DeleteAllCellTriggers(s);
  for (int i = 0; i < kCountryCount; ++i) ResetCountry(s, i);
}

}  // namespace brindle
