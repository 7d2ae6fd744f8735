/*
 * Ties the typed fields of a country section and of the map settings to the struct members that
 * hold them. The two WithMember switches pick a pointer to member and hand it to a generic lambda;
 * CopyField and SameField are thin wrappers over them. The KeyOf lookups go from a field to its
 * key by scanning the header's tables. A new field needs an enumerator, a table row and a switch
 * case.
 */
#include "model/value_fields.h"

namespace brindle {
namespace {

// Calls use with the member a country field names, in either of two records.
template <class Use>
auto WithMember(CountryField field, Use&& use) {
  // The return type is deduced, so use must return one type whatever the member's type; the
  // lambdas below return void or bool.
  switch (field) {
    case CountryField::Credits:
      return use(&CountryValues::Credits);
    case CountryField::MaxUnit:
      return use(&CountryValues::MaxUnit);
    case CountryField::MaxInfantry:
      return use(&CountryValues::MaxInfantry);
    case CountryField::MaxBuilding:
      return use(&CountryValues::MaxBuilding);
    case CountryField::MaxVessel:
      return use(&CountryValues::MaxVessel);
    case CountryField::Allies:
      return use(&CountryValues::Allies);
    case CountryField::IQ:
      return use(&CountryValues::IQ);
    case CountryField::TechLevel:
      return use(&CountryValues::TechLevel);
    case CountryField::PlayerControl:
      return use(&CountryValues::PlayerControl);
  }
  // Reached only by a value outside the enumeration, which then acts as Credits.
  return use(&CountryValues::Credits);
}

template <class Use>
auto WithMember(MapField field, Use&& use) {
  switch (field) {
    case MapField::Theater:
      // The theater is held in the member Snow; the other map fields share their member's name.
      return use(&MapSettings::Snow);
    case MapField::Width:
      return use(&MapSettings::Width);
    case MapField::Height:
      return use(&MapSettings::Height);
    case MapField::X:
      return use(&MapSettings::X);
    case MapField::Y:
      return use(&MapSettings::Y);
    case MapField::Copyright:
      return use(&MapSettings::Copyright);
    case MapField::Version:
      return use(&MapSettings::Version);
    case MapField::Description:
      return use(&MapSettings::Description);
  }
  return use(&MapSettings::Snow);
}

}  // namespace

std::string_view KeyOf(CountryField field) {
  for (const CountryKey& k : kCountryFields) {
    if (k.Field == field) return k.Key;
  }
  return {};
}

void CopyField(CountryField field, CountryValues& to, const CountryValues& from) {
  WithMember(field, [&](auto member) { to.*member = from.*member; });
}

bool SameField(CountryField field, const CountryValues& a, const CountryValues& b) {
  return WithMember(field, [&](auto member) { return a.*member == b.*member; });
}

const MapKey& KeyOf(MapField field) {
  for (const MapKey& k : kMapFields) {
    if (k.Field == field) return k;
  }
  // A reference must refer to something, so a field without a row gets Theater's.
  return kMapFields[0];
}

void CopyField(MapField field, MapSettings& to, const MapSettings& from) {
  WithMember(field, [&](auto member) { to.*member = from.*member; });
}

bool SameField(MapField field, const MapSettings& a, const MapSettings& b) {
  return WithMember(field, [&](auto member) { return a.*member == b.*member; });
}

}  // namespace brindle
