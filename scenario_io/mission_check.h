#pragma once
// The mission check: the mistakes a mission maker makes most (no units, no win trigger, ...) and
// what the game would trip over (objects off the map, names of triggers that do not exist, lines
// too long for the game). Each rule adds findings that say where the problem is, so that the
// editor can lead the user to it and brindle-cli can print it.

#include <string>
#include <string_view>
#include <vector>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

enum class FindingStatus {
  Missing,     // an essential part of a mission is missing
  BrokenLink,  // something refers to what is not there, or the game cannot read it
};

struct MissionFinding {
  std::string Rule;  // a short name of the rule, for scripts
  FindingStatus Status = FindingStatus::Missing;
  std::string Text;
  int Cell = -1;          // the cell it concerns, -1 for none
  int TriggerIndex = -1;  // the trigger it concerns, -1 for none
  int TeamIndex = -1;     // the team type it concerns, -1 for none
  std::string Section{};  // the file section it concerns, empty for none
};

// A scenario whose [Basic] names no Player is a multiplayer map: the game chooses its players
// and its winner, so the campaign's rules of credits, start point and win and lose triggers do
// not apply to it, and its start waypoints 0 to 7 are checked instead.
enum class MissionKind { Campaign, Multiplayer };
MissionKind MissionKindOf(const Scenario& s);
// "campaign" or "multiplayer", as brindle-cli's JSON output names the kind.
std::string_view MissionKindName(MissionKind kind);
// The start waypoints of a multiplayer map, one for each player.
inline constexpr int kStartWaypoints = 8;

// The findings in the order of the rules. levelText is the copy of the file as loaded (the text
// a save starts from); the checks of saved lines and repeated sections need it and are left out
// when it is empty.
std::vector<MissionFinding> CheckMission(const Scenario& s, const Catalogue& c,
                                         std::string_view levelText = {});

// The game reads lines of at most this many characters.
constexpr size_t kGameLineLimit = 127;
// and at most this many bytes of a packed section's blocks (its staging buffer).
constexpr size_t kGamePackedLimit = 32000;

// Power of the placed objects per country, in HouseTable order: a type's power below -1 counts
// as usage (shown positive), any other as production.
struct PowerBalance {
  int Usage = 0;
  int Production = 0;
};
std::vector<PowerBalance> PowerBalances(const Scenario& s, const Catalogue& c);

// The player's country as the eighth basic value names it: its HouseTable index, -1 when it names
// no country.
int PlayerCountry(const Scenario& s, const Catalogue& c);

}  // namespace brindle
