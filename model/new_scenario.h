#pragma once
// A scenario made from nothing: clear ground over the whole grid, the chosen theater and map
// rectangle, the catalogue's default basic values with the given name, and the 20 countries
// at their defaults. It has no file until it is saved.

#include <string>

#include "model/game_catalogue.h"
#include "model/map_rectangle.h"
#include "model/scenario_model.h"

namespace brindle {

struct NewScenarioSettings {
  bool Snow = false;
  int X = 1;
  int Y = 1;
  int Width = 64;
  int Height = 64;
  std::string Name;
};

inline constexpr int kNameMax = 43;  // the game's limit for [Basic] Name

// The map rectangle's rule of Edit Values (KeepInsideMap). The name is cut at
// 43 characters; a ';' would start a comment in the file, so it ends the name too.
NewScenarioSettings LimitNewScenario(NewScenarioSettings settings);

// Replaces everything in s. Both grids count as edited, so the first save encodes them; the
// scenario's path is empty (untitled).
void MakeNewScenario(Scenario& s, const Catalogue& c, const NewScenarioSettings& settings);

// The loaded text a new scenario is saved from (Scenario::LoadedText): empty, because every
// section of a new scenario comes from the model.
std::string NewScenarioLevelText();

}  // namespace brindle
