#pragma once
// Where an object of a kind may stand, as far as the ground under it tells: ships sail on water
// (and along shores, whose cells mix water and land), vehicles and infantry do not drive into
// open water. The words say why a placement is refused.

#include <string>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// Empty when an object of kind may be placed on cell as far as its ground goes; else a short
// sentence for the status bar.
std::string GroundRefusal(const Scenario& s, const Catalogue& c, int kind, int cell);

}  // namespace brindle
