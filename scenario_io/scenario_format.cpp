/*
 * Turns scenario values into the text that stands in the INI file, reading the model without
 * changing it or keeping state between calls. Records are gathered as a list of fields that Join
 * puts commas between, so the order of the fields here is the file format. Objects name their
 * type, house and order through the catalogue tables, while teams and triggers write most
 * references as plain numbers. An empty optional means the key is left out, which is not the same
 * as an empty string.
 */
#include "scenario_io/scenario_format.h"

#include <algorithm>

#include "scenario_io/ini_file.h"

namespace brindle {
namespace {

// An index outside the table, such as -1, gives an empty text. In a joined record the comma stays,
// so the later fields keep their places.
template <class Table>
std::string IdentAt(const Table& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return {};
  return table[static_cast<size_t>(index)].Ident;
}

std::string Join(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    out += fields[i];
  }
  return out;
}

std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace

std::string_view ObjectSectionOf(int kind) {
  switch (kind) {
    case kKindVehicle:
      return "UNITS";
    case kKindInfantry:
      return "INFANTRY";
    case kKindShip:
      return "SHIPS";
    case kKindStructure:
      return "STRUCTURES";
    default:
      return {};
  }
}

std::string ThreeDigitKey(int n) {
  // The range check also protects the subtraction below: 7 has one digit and gets two zeros,
  // "007", but the four digits of 1000 would make the unsigned 3 - 4 wrap to a huge length.
  if (n < 0 || n > 999) return "000";
  std::string digits = std::to_string(n);
  return std::string(3 - digits.size(), '0') + digits;
}

// Credits and IQ are left out at 0, but the four Max limits are written even then, because 0 is a
// limit of its own there.
std::optional<std::string> CountryKeyText(const CountryValues& country, CountryField field) {
  auto unlessZero = [](int value) -> std::optional<std::string> {
    if (value == 0) return std::nullopt;
    return Number(value);
  };
  switch (field) {
    case CountryField::Credits:
      return unlessZero(country.Credits);
    case CountryField::MaxUnit:
      return Number(country.MaxUnit);
    case CountryField::MaxInfantry:
      return Number(country.MaxInfantry);
    case CountryField::MaxBuilding:
      return Number(country.MaxBuilding);
    case CountryField::MaxVessel:
      return Number(country.MaxVessel);
    case CountryField::Allies:
      if (country.Allies.empty()) return std::nullopt;
      return country.Allies;
    case CountryField::IQ:
      return unlessZero(country.IQ);
    case CountryField::TechLevel:
      // The value left out here is 1, so a tech level of 0 is written as "0".
      if (country.TechLevel == 1) return std::nullopt;
      return Number(country.TechLevel);
    case CountryField::PlayerControl:
      if (country.PlayerControl) return std::string("yes");
      return std::nullopt;
  }
  return std::nullopt;
}

std::string MapKeyText(const MapSettings& info, MapField field) {
  switch (field) {
    case MapField::Theater:
      // The theater is held as a flag, so everything that is not snow is written as "Temperate".
      return info.Snow ? "Snow" : "Temperate";
    case MapField::Width:
      return Number(info.Width);
    case MapField::Height:
      return Number(info.Height);
    case MapField::X:
      return Number(info.X);
    case MapField::Y:
      return Number(info.Y);
    case MapField::Copyright:
      return info.Copyright;
    case MapField::Version:
      return info.Version;
    case MapField::Description:
      return info.Description;
  }
  return {};
}

std::optional<std::string> WaypointText(int16_t cell) {
  // Cell 0 is a real cell and gives "0"; negative values mean an unset waypoint.
  if (cell < 0) return std::nullopt;
  return Number(cell);
}

std::string TriggerNameText(const Scenario& s, int position) {
  if (position < 0) return "None";
  return s.TriggerList.Items(position).Name;
}

std::string UnitValueText(const Catalogue& c, const Scenario& s, const PlacedObject& u) {
  std::string type = IdentAt(c.ObjectTypeTable, u.UnitType);
  // A base structure returns before the common fields are built: its type and cell are the whole
  // value.
  if (u.Kind == kKindStructure && u.IsBase) return type + "," + Number(u.Cell);
  std::vector<std::string> f{IdentAt(c.HouseTable, u.House), type, Number(u.Health),
                             Number(u.Cell)};
  std::string order = IdentAt(c.CommandTable, u.Action);
  std::string trigger = TriggerNameText(s, u.Trigger);
  switch (u.Kind) {
    case kKindInfantry:
      // Infantry has its sub-position after the cell, and the order before the direction; the
      // default case below has direction before order.
      f.insert(f.end(), {Number(u.SubPosition), order, Number(u.Direction), trigger});
      break;
    case kKindStructure:
      f.insert(f.end(), {Number(u.Direction), trigger, Number(u.PassValue), u.Repair ? "1" : "0"});
      break;
    default:
      f.insert(f.end(), {Number(u.Direction), order, trigger});
      break;
  }
  return Join(f, ',');
}

// Seven numbers come first, then two lists, each led by its count: two units read "2,A:1,B:3".
// Entries are stored from index 1, so slot 0 is not read.
std::string TeamValueText(const Catalogue& c, const TeamType& t) {
  std::vector<std::string> f{Number(t.House),     Number(t.TeamFlags), Number(t.Priority),
                             Number(t.PassValue), Number(t.Copies),    Number(t.Waypoint),
                             Number(t.Trigger)};
  // The capped count is also the one written, so that a larger UnitCount cannot announce more
  // pairs than follow.
  int units = std::min<int>(t.UnitCount, kTeamEntryMax);
  f.push_back(Number(units));
  for (int k = 1; k <= units; ++k) {
    // A stored ident goes before the table lookup, so a type kept as text is written back
    // unchanged whatever UnitTypes holds.
    const std::string& unknown = t.UnitIdents[static_cast<size_t>(k)];
    f.push_back((unknown.empty() ? IdentAt(c.ObjectTypeTable, t.UnitTypes[k]) : unknown) + ":" +
                Number(t.UnitNumbers[k]));
  }
  int actions = std::min<int>(t.ActionCount, kTeamEntryMax);
  f.push_back(Number(actions));
  for (int k = 1; k <= actions; ++k) {
    f.push_back(Number(t.ActionTypes[k]) + ":" + Number(t.ActionValues[k]));
  }
  return Join(f, ',');
}

std::string TriggerValueText(const Trigger& t) {
  // Eighteen numbers in file order: four general ones, two events of three and two actions of
  // four. Moving one shifts the meaning of those after it.
  const int32_t numbers[] = {t.RepeatKind,     t.House,          t.Activation,    t.ActionsToFire,
                             t.Event1.Type,    t.Event1.Param1,  t.Event1.Param2, t.Event2.Type,
                             t.Event2.Param1,  t.Event2.Param2,  t.Action1.Type,  t.Action1.Param1,
                             t.Action1.Param2, t.Action1.Param3, t.Action2.Type,  t.Action2.Param1,
                             t.Action2.Param2, t.Action2.Param3};
  std::vector<std::string> f;
  for (int32_t n : numbers) f.push_back(Number(n));
  return Join(f, ',');
}

std::optional<std::string> CellTriggerLineText(const Scenario& s, const CellTrigger& ct) {
  // Tested first because TriggerNameText would answer "None" and produce a line for a cell without
  // a trigger.
  if (ct.Trigger < 0) return std::nullopt;
  return Number(ct.Cell) + "=" + TriggerNameText(s, ct.Trigger);
}

}  // namespace brindle
