#pragma once
// The keyed values the editor owns in a country section and in [Map] / [LEGAL], named by typed
// fields rather than by key strings: the edit operations, Edit Values' change lists and the
// writer's key lists all go through these tables, so a misspelt field fails to compile and a
// key is spelt in one place.

#include <string_view>

#include "model/scenario_model.h"

namespace brindle {

enum class CountryField {
  Credits,
  MaxUnit,
  MaxInfantry,
  MaxBuilding,
  MaxVessel,
  Allies,
  IQ,
  TechLevel,
  PlayerControl
};

struct CountryKey {
  CountryField Field;
  std::string_view Key;
};

// The keys of a country section in the order the writer writes them.
inline constexpr CountryKey kCountryFields[] = {{CountryField::Credits, "Credits"},
                                                {CountryField::MaxUnit, "MaxUnit"},
                                                {CountryField::MaxInfantry, "MaxInfantry"},
                                                {CountryField::MaxBuilding, "MaxBuilding"},
                                                {CountryField::MaxVessel, "MaxVessel"},
                                                {CountryField::Allies, "Allies"},
                                                {CountryField::IQ, "IQ"},
                                                {CountryField::TechLevel, "TechLevel"},
                                                {CountryField::PlayerControl, "PlayerControl"}};

std::string_view KeyOf(CountryField field);
// The field of from copied into to.
void CopyField(CountryField field, CountryValues& to, const CountryValues& from);
bool SameField(CountryField field, const CountryValues& a, const CountryValues& b);

enum class MapField { Theater, Width, Height, X, Y, Copyright, Version, Description };

struct MapKey {
  MapField Field;
  std::string_view Section;
  std::string_view Key;
};

// [Map]'s keys in the order the writer writes them, then [LEGAL]'s.
inline constexpr MapKey kMapFields[] = {{MapField::Theater, "Map", "Theater"},
                                        {MapField::Width, "Map", "Width"},
                                        {MapField::Height, "Map", "Height"},
                                        {MapField::X, "Map", "X"},
                                        {MapField::Y, "Map", "Y"},
                                        {MapField::Copyright, "LEGAL", "Copyright"},
                                        {MapField::Version, "LEGAL", "Version"},
                                        {MapField::Description, "LEGAL", "Description"}};

const MapKey& KeyOf(MapField field);
void CopyField(MapField field, MapSettings& to, const MapSettings& from);
bool SameField(MapField field, const MapSettings& a, const MapSettings& b);

}  // namespace brindle
