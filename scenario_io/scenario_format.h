#pragma once
// The writer's text of every value it owns. The loader keeps these texts as they were right after
// loading, so that the writer can tell a value the user changed from one left alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "model/value_fields.h"

namespace brindle {

// Section names as the writer spells them.
inline constexpr std::string_view kMapSection = "Map";
inline constexpr std::string_view kLegalSection = "LEGAL";
inline constexpr std::string_view kBaseSection = "Base";
inline constexpr std::string_view kSelfBriefingsSection = "SelfBriefings";
inline constexpr std::string_view kBriefingSection = "Briefing";
inline constexpr std::string_view kBasicSection = "Basic";
inline constexpr std::string_view kTeamTypesSection = "TeamTypes";
inline constexpr std::string_view kTrigsSection = "Trigs";
inline constexpr std::string_view kWaypointsSection = "Waypoints";
inline constexpr std::string_view kCellTriggersSection = "CellTriggers";
inline constexpr std::string_view kDigestSection = "Digest";

// "UNITS", "INFANTRY", "SHIPS", "STRUCTURES" for kinds 1 to 4; empty for any other kind.
std::string_view ObjectSectionOf(int kind);

// The keys of the country sections, [Map] and [LEGAL]: model/value_fields.h.

// n below 10 gives "00n", below 100 "0n", below 1000 "n"; anything else "000".
std::string ThreeDigitKey(int n);

// A value's text, or none when the writer leaves the key out.
std::optional<std::string> CountryKeyText(const CountryValues& country, CountryField field);
std::string MapKeyText(const MapSettings& info, MapField field);
std::optional<std::string> WaypointText(int16_t cell);

// "None" for no trigger; the trigger's name otherwise. The position must exist.
std::string TriggerNameText(const Scenario& s, int position);
// An object's value in its section; a BASE structure gives its type and cell.
std::string UnitValueText(const Catalogue& c, const Scenario& s, const PlacedObject& unit);
std::string TeamValueText(const Catalogue& c, const TeamType& team);
std::string TriggerValueText(const Trigger& trigger);
// "cell=name"; none when the cell trigger has no trigger.
std::optional<std::string> CellTriggerLineText(const Scenario& s, const CellTrigger& cellTrigger);

}  // namespace brindle
