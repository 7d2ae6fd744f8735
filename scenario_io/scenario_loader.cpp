/*
 * Turns the text of a scenario file into the editor's model. LoadScenario reads the file, decodes
 * the packed map into the grids and then walks the ini sections in a fixed order; the section
 * readers fetch lines through a SectionGroup, put values or defaults into the Scenario and keep
 * what has no place there in s.FileSections. The order matters: the trigger name index is built
 * once the triggers are in and serves cell triggers and objects, and BASE entries join the unit
 * list that the object reader has emptied before. A file that cannot be read goes the same way,
 * with its error code in the result. Copying a text file at the end uses the same read routine.
 */
#include "scenario_io/scenario_loader.h"

#include <algorithm>

#include "scenario_io/name_index.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/section_group.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

constexpr int kUnitLimit = 1024;
constexpr int kBaseKeyLimit = 1000;  // keys "000" to "999"; ThreeDigitKey repeats "000" beyond
constexpr std::string_view kNoPlayer = "Fehler";

// The game takes a flag as true when it starts with Y, T or 1, so "Yes" plays the country too.
bool IsGameTrue(std::string_view text) {
  // Only the first character counts, so "Yes", "true" and "1" are true while "no", "0" and an
  // empty value are false.
  return !text.empty() &&
         (text[0] == 'y' || text[0] == 'Y' || text[0] == 't' || text[0] == 'T' || text[0] == '1');
}

void ShowCopyError(Feedback& feedback) {
  feedback.ShowBox("Error while loading", "Error", kIconStop);
}

// A value as the game reads it: the line cut at its first ";", then blanks and quotes removed.
std::string GameValue(std::string_view raw) { return ProfileValue(raw.substr(0, raw.find(';'))); }

// The fallback stands in for a missing line only. A line that is there with nothing after its "="
// gives its own empty text, and ReadBase relies on that difference for Player.
std::string TextOf(const SectionGroup::Line* line, std::string_view fallback) {
  return GameValue(line ? line->Value() : fallback);
}

// The fallback serves two cases: no line at all, and a line whose text ParseProfileInteger cannot
// turn into a number. Callers still have to bring the result into range.
int32_t IntegerOf(const SectionGroup::Line* line, int32_t fallback) {
  if (!line) return fallback;
  return ParseProfileInteger(GameValue(line->Value())).value_or(fallback);
}

// The group gives a key only to the lines the game takes as entries.
bool IsEntry(const SectionGroup::Line& line) { return line.IsKey(); }

// A key without a line is entered too, with an empty text, so the kept section has an entry for
// each key its reader knows, whether or not the file had it.
void Keep(FileSection& kept, std::string_view key, const SectionGroup::Line* line) {
  kept.Keys[std::string(key)] = KeyLine{line ? std::string(line->Text()) : std::string(), false};
}

// Makes a copy of the line's text, because the parsed file is local to LoadScenario while the
// records that hold this live on in the scenario.
KeyLine AsRead(const SectionGroup::Line& line) { return {std::string(line.Text()), false}; }

// A kept object entry with the cell and type its fields name, where they name them.
KeptEntry KeptEntryOf(const SectionGroup::Line& line, int order, size_t identField,
                      size_t cellField) {
  // Cell starts at -1 and stays there when the field is missing, is no number or lies outside 0 to
  // kMapCells - 1, so a cell of 0 or more can be used as a position.
  KeptEntry entry{std::string(line.Text()), order, -1, {}};
  std::vector<std::string> f = SplitFields(GameValue(line.Value()), ',');
  if (identField < f.size()) entry.Ident = f[identField];
  if (cellField < f.size()) {
    int32_t cell = ParseNumber(f[cellField], -1);
    if (cell >= 0 && cell < kMapCells) entry.Cell = cell;
  }
  return entry;
}

// nullopt means the entry ends before this field, which is not the same as a field that is there
// but empty. The view points into f, so it must not outlive that vector.
std::optional<std::string_view> FieldAt(const std::vector<std::string>& f, size_t i) {
  if (i >= f.size()) return std::nullopt;
  return f[i];
}

// Case-insensitive trigger names, first position winning, built once per section.
class TriggerLookup {
  // Stands before the constructor because its return type is deduced: the compiler must have seen
  // this body before another member can call it.
  auto NameAt() const {
    return [this](uint32_t i) -> std::string_view {
      return s_.TriggerList.Items(static_cast<int>(i)).Name;
    };
  }

 public:
  // Builds the index over the trigger list as it is now and stores positions in it. Adding,
  // deleting or renaming triggers afterwards makes the answers stale, so build this after
  // ReadTriggers and drop it before the list is edited.
  explicit TriggerLookup(const Scenario& s) : s_(s) {
    index_.AddAll(
        static_cast<size_t>(s.TriggerList.Count()),
        [this](size_t i) -> std::optional<std::string_view> {
          return NameAt()(static_cast<uint32_t>(i));
        },
        NameAt(), [](size_t, uint32_t) {});
  }
  // The index holds positions, not names, so Find needs NameAt to compare the text it is given
  // with the triggers' current names. An unknown name gives -1.
  int IndexOf(std::string_view name) const {
    std::optional<uint32_t> at = index_.Find(name, NameAt());
    return at ? static_cast<int>(*at) : -1;
  }

 private:
  // A reference, so the scenario must outlive the lookup.
  const Scenario& s_;
  NoCaseIndex index_;
};

// An index at or past the table's size counts as not found, so callers have one case to test for
// an unknown ident.
std::optional<int> LookUp(const Catalogue& c, TableId table, std::string_view text) {
  std::optional<int> index = FindInTable(c, table, FindMode::ByIdent, text);
  if (!index || *index >= TableSize(table)) return std::nullopt;
  return index;
}

// Sends the index through ParseBounded as text, so it meets the same limits as a number read from
// a file. A missing index goes in as "-1", and ParseBounded decides what is stored for it.
int BoundedIndex(ParamKind kind, std::optional<int> index) {
  return ParseBounded(kind, std::to_string(index.value_or(-1)));
}

// For infantry the 6 required fields are house, type, health, cell, sub-position and order; for
// structures they are house, type, health, cell, direction and trigger. The other kinds need all 7
// that ReadUnitFields reads for them.
size_t MinimumFields(int kind) {
  // The game lets infantry leave off facing and trigger, structures the last two flags.
  return kind == kKindInfantry || kind == kKindStructure ? 6 : 7;
}

// Fields 0 and 1, house and type, are already stored by ReadObject; this reads from field 2 on.
// The layout after the cell depends on u.Kind, so Kind must be set before the call: field 4 is the
// sub-position for infantry but the direction for the other kinds.
void ReadUnitFields(PlacedObject& u, const std::vector<std::string>& f, const Catalogue& c,
                    const TriggerLookup& triggers) {
  auto number = [&](size_t i, int32_t fallback) {
    auto field = FieldAt(f, i);
    return field ? ParseNumber(*field, fallback) : fallback;
  };
  // An entry that ends before this field leaves the action of the new record alone. A field with
  // an unknown command still sets it, to what BoundedIndex gives for -1.
  auto order = [&](size_t i) {
    if (auto field = FieldAt(f, i)) {
      u.Action = static_cast<uint16_t>(
          BoundedIndex(ParamKind::Command, LookUp(c, TableId::Command, *field)));
    }
  };
  // Triggers are named by text in the file and held as positions in TriggerList; a name that
  // matches none becomes -1.
  auto trigger = [&](size_t i) {
    if (auto field = FieldAt(f, i)) u.Trigger = static_cast<int16_t>(triggers.IndexOf(*field));
  };
  u.Health = static_cast<uint16_t>(RangeOrMin(number(2, 256), 0, 256));
  u.Cell =
      static_cast<uint16_t>(RangeOrMin(number(3, u.Kind == kKindInfantry ? 0 : 200), 1, 16384));
  if (u.Kind == kKindInfantry) {
    u.SubPosition = static_cast<uint16_t>(RangeOrMin(number(4, 0), 0, 4));
    order(5);
    u.Direction = static_cast<uint16_t>(RangeOrMin(number(6, 0), 0, 256));
    trigger(7);
  } else if (u.Kind == kKindStructure) {
    u.Direction = static_cast<uint16_t>(RangeOrMin(number(4, 0), 0, 256));
    trigger(5);
    u.PassValue = static_cast<uint16_t>(number(6, 0));
    u.Repair = number(7, 0) != 0;
  } else {
    u.Direction = static_cast<uint16_t>(RangeOrMin(number(4, 0), 0, 256));
    order(5);
    trigger(6);
  }
}

// Adds the object the entry describes; false when the model cannot hold it as written.
bool ReadObject(Scenario& s, const Catalogue& c, const TriggerLookup& triggers, int kind,
                const SectionGroup::Line& entry) {
  std::vector<std::string> f = SplitFields(GameValue(entry.Value()), ',');
  // The checks come before NewUnitRecord, so a refused entry leaves no half-filled record in
  // UnitList and the caller can keep its text instead.
  if (f.size() < MinimumFields(kind)) return false;
  std::optional<int> house = LookUp(c, TableId::House, f[0]);
  std::optional<int> type = LookUp(c, TableId::ObjectType, f[1]);
  if (!house || !type) return false;
  PlacedObject& u = s.UnitList.Items(NewUnitRecord(s, -1, -1, -1));
  u.Kind = static_cast<uint16_t>(kind);
  u.House = static_cast<uint16_t>(BoundedIndex(ParamKind::House, house));
  u.UnitType = static_cast<uint16_t>(BoundedIndex(ParamKind::ObjectTypeIndex, type));
  ReadUnitFields(u, f, c, triggers);
  u.FileText = AsRead(entry);
  return true;
}

void ReadBasic(Scenario& s, const Catalogue& c, const IniFile& ini) {
  SectionGroup group(ini, kBasicSection);
  FileSection& kept = s.FileSections[std::string(kBasicSection)];
  for (size_t k = 0; k < c.BasicTable.size(); ++k) {
    const BasicEntry& entry = c.BasicTable[k];
    // BasicValues runs parallel to the catalogue's BasicTable: slot k belongs to row k. A row
    // without a key has no line in the file, so its value is just emptied.
    s.BasicValues[k].clear();
    if (entry.Key.empty()) continue;
    const SectionGroup::Line* line = group.Take(entry.Key);
    s.BasicValues[k] = TextOf(line, entry.Default);
    Keep(kept, entry.Key, line);
  }
  kept.OtherLines = group.Rest();
}

void ReadMap(Scenario& s, const IniFile& ini) {
  SectionGroup group(ini, kMapSection);
  FileSection& kept = s.FileSections[std::string(kMapSection)];
  const auto* width = group.Take("Width");
  const auto* height = group.Take("Height");
  const auto* x = group.Take("X");
  const auto* y = group.Take("Y");
  const auto* theater = group.Take("Theater");
  MapSettings& m = s.MapInfo;
  // The upper bound of 126 also keeps the value within int8_t, which ends at 127.
  m.Width = static_cast<int8_t>(RangeOrMin(IntegerOf(width, 64), 1, 126));
  m.Height = static_cast<int8_t>(RangeOrMin(IntegerOf(height, 64), 1, 126));
  m.X = static_cast<uint16_t>(RangeOrMin(IntegerOf(x, 2), 1, 126));
  m.Y = static_cast<uint16_t>(RangeOrMin(IntegerOf(y, 2), 1, 126));
  // Both flags come from the same text. With "Temperate", which is also the value for a missing
  // key, or with a name that is neither of the two, both are false.
  m.Snow = EqualsNoCase(TextOf(theater, "Temperate"), "Snow");
  m.Interior = EqualsNoCase(TextOf(theater, "Temperate"), "Interior");
  // Computed from the X and Y just brought into range, not from the file's numbers, so origin and
  // map rectangle agree.
  s.MapOrigin = {m.X * kCellPixels, m.Y * kCellPixels};
  const SectionGroup::Line* lines[] = {theater, width, height, x, y};
  // The first keys of kMapFields are [Map]'s, in the order of lines.
  for (size_t i = 0; i < std::size(lines); ++i) Keep(kept, kMapFields[i].Key, lines[i]);
  kept.OtherLines = group.Rest();
}

// LEGAL and Briefing are written into in place, so only the loaded texts are kept.
void ReadLegalAndBriefing(Scenario& s, const IniFile& ini) {
  FileSection& legal = s.FileSections[std::string(kLegalSection)];
  const SectionGroup legalGroup(ini, kLegalSection);
  for (const MapKey& k : kMapFields) {
    // kMapFields covers more than one section; ReadMap deals with the [Map] rows and this loop
    // with the [Legal] ones.
    if (k.Section != kLegalSection) continue;
    std::string key(k.Key);
    // The text read goes into the one text field the key names.
    MapSettings read;
    // The same text goes into all three fields of the scratch settings, because CopyField then
    // moves just the one that k.Field names. This saves a branch for each key.
    read.Copyright = read.Version = read.Description = TextOf(legalGroup.Find(key), "[NO VALUE]");
    CopyField(k.Field, s.MapInfo, read);
    legal.Keys[key] = KeyLine{};
  }
  FileSection& briefing = s.FileSections[std::string(kBriefingSection)];
  const SectionGroup briefingGroup(ini, kBriefingSection);
  for (int k = 1; k <= kBriefingCount; ++k) {
    std::string key = std::to_string(k);
    // Keys count from "1" and so do the slots: key "1" goes to Briefings[1], and slot 0 is not
    // touched here.
    s.Briefings[static_cast<size_t>(k)] = TextOf(briefingGroup.Find(key), "");
    briefing.Keys[key] = KeyLine{};
  }
}

void ReadSelfBriefings(Scenario& s, const IniFile& ini, Feedback& feedback) {
  SectionGroup group(ini, kSelfBriefingsSection);
  FileSection& kept = s.FileSections[std::string(kSelfBriefingsSection)];
  s.CustomBriefingCount = 0;
  int lines = 0;
  // The number of entries decides how many keys are asked for, not the numbers used as keys. With
  // keys 1, 2 and 5 the count is 3, so keys 1 to 3 are read, briefing 3 is empty and key 5 is left
  // for OtherLines.
  for (const auto& line : group.Lines()) lines += IsEntry(line) ? 1 : 0;
  for (int j = 0; j < lines; ++j) {
    // The message appears once, because the loop ends with it. The entries beyond the limit have
    // not been taken and fall to group.Rest() below.
    if (j >= kCustomBriefingMax) {
      feedback.ShowCatalogueMessage(23, kIconInformation | kStyleOk);
      break;
    }
    std::string key = std::to_string(j + 1);
    const SectionGroup::Line* line = group.Take(key);
    ++s.CustomBriefingCount;
    s.CustomBriefings[static_cast<size_t>(j + 1)] = TextOf(line, "");
    Keep(kept, key, line);
  }
  kept.OtherLines = group.Rest();
}

// ident is both the section's name in the file and the key under which its lines are kept. Values
// are read with Find, which leaves the lines in the group; the loop at the end then takes them for
// keeping, and Rest has to come after it.
void ReadCountry(Scenario& s, const IniFile& ini, const std::string& ident, CountryValues& d) {
  SectionGroup group(ini, ident);
  auto number = [&](std::string_view key, int32_t fallback, int32_t high) {
    return RangeOrMin(IntegerOf(group.Find(key), fallback), 0, high);
  };
  d.Credits = static_cast<uint16_t>(number("Credits", 0, kCreditsHigh));
  d.MaxUnit = static_cast<uint16_t>(number("MaxUnit", 150, kCountryLimitHigh));
  d.MaxInfantry = static_cast<uint16_t>(number("MaxInfantry", 150, kCountryLimitHigh));
  d.MaxVessel = static_cast<uint16_t>(number("MaxVessel", 50, kCountryLimitHigh));
  d.MaxBuilding = static_cast<uint16_t>(number("MaxBuilding", 150, kCountryLimitHigh));
  d.TechLevel = static_cast<uint8_t>(number("TechLevel", 1, kTechLevelHigh));
  d.IQ = static_cast<uint8_t>(number("IQ", 0, kIQHigh));
  d.Allies = TextOf(group.Find("Allies"), "");
  d.PlayerControl = IsGameTrue(TextOf(group.Find("PlayerControl"), "no"));
  FileSection& kept = s.FileSections[ident];
  for (const CountryKey& k : kCountryFields) Keep(kept, k.Key, group.Take(k.Key));
  kept.OtherLines = group.Rest();
}

void ReadWaypoints(Scenario& s, const IniFile& ini) {
  SectionGroup group(ini, kWaypointsSection);
  FileSection& kept = s.FileSections[std::string(kWaypointsSection)];
  for (int n = 0; n < kWaypointCount; ++n) {
    std::string key = std::to_string(n);
    const SectionGroup::Line* line = group.Take(key);
    // A waypoint with no line, or with a text that is no number, is -1.
    s.Waypoints[static_cast<size_t>(n)] = static_cast<int16_t>(IntegerOf(line, -1));
    Keep(kept, key, line);
  }
  kept.OtherLines = group.Rest();
}

// Unit entries from field 9 on, then the action count and the action entries. Reads no field
// beyond the value and stores at most 30 entries of each kind.
void ReadTeamEntries(TeamType& t, const std::vector<std::string>& f, const Catalogue& c) {
  auto number = [&](size_t i, int32_t fallback) {
    auto field = FieldAt(f, i);
    return field ? ParseNumber(*field, fallback) : fallback;
  };
  // The cast turns a negative count into a large one: -1 becomes 65535. The loop still stops at
  // the end of the value, and the action count is then looked for past the end and reads as 0.
  int32_t units = static_cast<uint16_t>(number(7, 0));
  int stored = 0;
  // With 2 in field 7 the unit entries are fields 8 and 9, the action count is field 10 and the
  // actions start at field 11. stored counts the entries really read, which can be fewer than the
  // file announces.
  for (int k = 1; k <= units && k <= kTeamEntryMax && 7u + k < f.size(); ++k, ++stored) {
    std::vector<std::string> entry = SplitFields(f[7u + k], ':');
    std::string_view type = entry.empty() ? std::string_view() : std::string_view(entry[0]);
    const std::optional<int> known = LookUp(c, TableId::ObjectType, type);
    t.UnitTypes[k] = BoundedIndex(ParamKind::ObjectTypeIndex, known);
    // Kept as read, so that an edit of the team writes it back and not another type.
    t.UnitIdents[k] = known ? std::string() : std::string(type);
    t.UnitNumbers[k] = entry.size() > 1 ? ParseNumber(entry[1], 0) : 0;
  }
  t.UnitCount = static_cast<uint16_t>(stored);
  // Uses the announced number of units, not the stored one, since the file's layout follows the
  // former. With 35 units 30 are stored, yet the action count is still found in field 43.
  size_t at = 8u + static_cast<size_t>(units);
  int32_t actions = static_cast<uint16_t>(number(at, 0));
  stored = 0;
  for (int k = 1; k <= actions && k <= kTeamEntryMax && at + k < f.size(); ++k, ++stored) {
    std::vector<std::string> entry = SplitFields(f[at + k], ':');
    t.ActionTypes[k] = entry.empty() ? 1 : ParseNumber(entry[0], 1);
    t.ActionValues[k] = entry.size() > 1 ? ParseNumber(entry[1], 0) : 0;
  }
  t.ActionCount = static_cast<uint16_t>(stored);
}

void ReadTeamType(TeamType& t, std::string_view value, const Catalogue& c) {
  std::vector<std::string> f = SplitFields(GameValue(value), ',');
  auto number = [&](size_t i, int32_t fallback) {
    auto field = FieldAt(f, i);
    return field ? ParseNumber(*field, fallback) : fallback;
  };
  // A team gives its house as a number, which ParseBounded takes directly; object entries give an
  // ident that has to pass LookUp first.
  t.House = ParseBounded(ParamKind::House, FieldAt(f, 0).value_or(""));
  // Keeps the low 8 bits, so 263 is stored as 7.
  t.TeamFlags = static_cast<uint8_t>(number(1, 0) & 0xFF);
  t.Priority = number(2, 0);
  t.PassValue = number(3, 0);
  t.Copies = number(4, 0);
  t.Waypoint = number(5, 0);
  t.Trigger = number(6, 0);
  ReadTeamEntries(t, f, c);
}

void ReadTeamTypes(Scenario& s, const Catalogue& c, const IniFile& ini) {
  SectionGroup group(ini, kTeamTypesSection);
  DeleteAllTeams(s);
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    // When a key occurs twice, both lines become teams of that name and both take their values
    // from the first line, while FileText holds each line's own text.
    const SectionGroup::Line& first = group.FirstOf(line);
    TeamType& t = s.TeamList.Items(NewTeamRecord(s));
    t.Name = std::string(line.Key());
    ReadTeamType(t, first.Value(), c);
    t.FileText = AsRead(line);
    group.Use(line);
  }
  s.FileSections[std::string(kTeamTypesSection)].OtherLines = group.Rest();
}

void ReadTrigger(Trigger& t, std::string_view value) {
  std::vector<std::string> f = SplitFields(GameValue(value), ',');
  // A value with any other number of fields is not read in part: the trigger keeps the values of a
  // new record, and its line is still held in FileText.
  if (f.size() != 18) return;
  // The order of these pointers is the order of the fields in the file. Moving one shifts what is
  // read into the wrong member without a compiler error.
  int32_t* numbers[] = {&t.RepeatKind,     &t.House,          &t.Activation,    &t.ActionsToFire,
                        &t.Event1.Type,    &t.Event1.Param1,  &t.Event1.Param2, &t.Event2.Type,
                        &t.Event2.Param1,  &t.Event2.Param2,  &t.Action1.Type,  &t.Action1.Param1,
                        &t.Action1.Param2, &t.Action1.Param3, &t.Action2.Type,  &t.Action2.Param1,
                        &t.Action2.Param2, &t.Action2.Param3};
  // A field that is no number becomes 0 in the first four and -1 in the event and action fields.
  for (size_t i = 0; i < f.size(); ++i) *numbers[i] = ParseNumber(f[i], i < 4 ? 0 : -1);
}

void ReadTriggers(Scenario& s, const IniFile& ini) {
  SectionGroup group(ini, kTrigsSection);
  DeleteAllTriggers(s);
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    Trigger& t = s.TriggerList.Items(NewTriggerRecord(s));
    // The record is added even when ReadTrigger leaves it unfilled, so triggers have the same
    // positions in the list as their entries have in the section. TriggerLookup hands out these
    // positions.
    t.Name = std::string(line.Key());
    ReadTrigger(t, group.FirstOf(line).Value());
    t.FileText = AsRead(line);
    group.Use(line);
  }
  s.FileSections[std::string(kTrigsSection)].OtherLines = group.Rest();
}

void ReadCellTriggers(Scenario& s, const IniFile& ini, const TriggerLookup& triggers) {
  SectionGroup group(ini, kCellTriggersSection);
  DeleteAllCellTriggers(s);
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    CellTrigger& ct = s.CellTriggerList.Items(NewCellTriggerRecord(s));
    ct.Cell = static_cast<int16_t>(ParseNumber(line.Key(), -1));
    // The key is the cell and the value the trigger's name, so "4242=abcd" ties cell 4242 to
    // trigger abcd. A name that is not in the list gives -1, but the record and its line stay.
    ct.Trigger = static_cast<int16_t>(triggers.IndexOf(GameValue(group.FirstOf(line).Value())));
    ct.FileText = AsRead(line);
    group.Use(line);
  }
  s.FileSections[std::string(kCellTriggersSection)].OtherLines = group.Rest();
}

// "Terrain" is carried over by the writer until a terrain object is edited; each entry reads
// its key's first value, as the game reads it.
void ReadTerrain(Scenario& s, const Catalogue& c, const IniFile& ini) {
  DeleteAllTerrain(s);
  const SectionGroup group(ini, "Terrain");
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    TerrainObject& t = s.TerrainList.Items(NewTerrainRecord(s));
    t.Cell = static_cast<uint16_t>(ParseNumber(line.Key(), -1));
    // Ident is kept beside the index, so a type the catalogue lacks does not lose its name.
    t.Ident = GameValue(group.FirstOf(line).Value());
    std::optional<int> type = LookUp(c, TableId::Terrain, t.Ident);
    // An unknown type gets the table's size, one past the last valid index. Code that uses
    // TerrainType as an index has to test for that first.
    t.TerrainType = static_cast<uint16_t>(type.value_or(TableSize(TableId::Terrain)));
  }
}

// "Smudge" is carried over by the writer until a smudge is edited; each entry is
// "key=NAME,cell,data", the cell from the value as the game reads it.
void ReadSmudges(Scenario& s, const IniFile& ini) {
  s.Smudges.clear();
  s.SmudgesEdited = false;
  const SectionGroup group(ini, "Smudge");
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    std::vector<std::string> fields = SplitFields(GameValue(group.FirstOf(line).Value()), ',');
    for (std::string& field : fields) {  // the game reads each field past its blanks
      const size_t first = field.find_first_not_of(" \t");
      const size_t last = field.find_last_not_of(" \t");
      // For " AB " first is 1 and last is 2, which gives substr(1, 2), "AB". A field of nothing
      // but blanks becomes empty, and an empty name makes the entry be skipped below.
      field = first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
    }
    if (fields.empty() || fields[0].empty()) continue;
    // The key serves as the cell only when the value has no second field. A second field that is
    // no number does not fall back to the key: it gives -1 and the entry is skipped.
    const int32_t cell = ParseNumber(fields.size() > 1 ? fields[1] : line.Key(), -1);
    if (cell < 0 || cell >= kGridCells) continue;
    s.Smudges.push_back({fields[0], static_cast<uint16_t>(cell),
                         fields.size() > 2 ? ParseNumber(fields[2], 0) : 0});
  }
}

// Adds the BASE entry; false when the model cannot hold it as written.
bool ReadBaseEntry(Scenario& s, const Catalogue& c, const SectionGroup::Line& line) {
  std::vector<std::string> f = SplitFields(GameValue(line.Value()), ',');
  if (f.size() != 2) return false;
  std::optional<int> type = LookUp(c, TableId::ObjectType, f[0]);
  if (!type) return false;
  PlacedObject& u = s.UnitList.Items(NewUnitRecord(s, -1, -1, -1));
  u.Kind = kKindStructure;
  // The entry names no house. The owner of the whole base is held once, in s.BaseOwner, and IsBase
  // tells these records from placed structures in the same list.
  u.House = 0;
  u.UnitType = static_cast<uint16_t>(BoundedIndex(ParamKind::ObjectTypeIndex, type));
  u.Cell = static_cast<uint16_t>(RangeOrMin(ParseNumber(f[1], 0), 1, 16384));
  u.IsBase = true;
  u.FileText = AsRead(line);
  return true;
}

void ReadBase(Scenario& s, const Catalogue& c, const IniFile& ini) {
  SectionGroup group(ini, kBaseSection);
  FileSection& kept = s.FileSections[std::string(kBaseSection)];
  const SectionGroup::Line* player = group.Take("Player");
  const SectionGroup::Line* count = group.Take("Count");
  int entries = 0;
  // kNoPlayer doubles as the mark for a missing Player key. In that case no entry is read,
  // BaseOwner is not set, and the entry lines pass to OtherLines through group.Rest().
  if (TextOf(player, kNoPlayer) != kNoPlayer) {
    std::optional<int> owner = LookUp(c, TableId::House, TextOf(player, ""));
    s.BaseOwner = static_cast<uint16_t>(BoundedIndex(ParamKind::House, owner));
    // A Count of 5000 is cut to 1000, which ends at key "999"; going on would ask for "000" again.
    // A negative Count reads nothing.
    int32_t n = std::min(IntegerOf(count, 0), kBaseKeyLimit);
    for (int j = 0; j < n; ++j) {
      const SectionGroup::Line* line = group.Take(ThreeDigitKey(j));
      // A gap in the numbering is stepped over without raising entries, so the order given to kept
      // entries counts the lines found and not the key numbers.
      if (!line) continue;
      if (!ReadBaseEntry(s, c, *line))
        kept.KeptEntries.push_back(KeptEntryOf(*line, entries, 0, 1));
      ++entries;
    }
  }
  Keep(kept, "Player", player);
  Keep(kept, "Count", count);
  kept.OtherLines = group.Rest();
}

void ResetGrids(Scenario& s) {
  for (MapCell& cell : s.CellGrid) cell.Template = 255;
  s.OverlayGrid.fill(-1);
}

void DecodeMap(Scenario& s, const Catalogue& c, const std::string& text, int readResult,
               LoadResult& result) {
  // Reset before decoding, so that a load whose map cannot be read or decoded does not show the
  // cells of the previous one.
  ResetGrids(s);
  PackedMapBytes asRead;
  result.PackedMap = readResult == kPackedOk
                         ? DecodePackedText(text, c, s.CellGrid, s.OverlayGrid, &asRead)
                         : readResult;
  // Needs the complete overlay, so it is left out for every other result. The raw bytes moved
  // below are those DecodePackedText handed out through asRead, not the grid with its walls
  // joined.
  if (result.PackedMap == kPackedOk) ConnectWalls(s.OverlayGrid);
  s.MapPackBytes = std::move(asRead.Map);
  s.OverlayPackBytes = std::move(asRead.Overlay);
}

}  // namespace

// Declared in the header, hence outside the unnamed namespace. The two results about the overlay
// alone still mean that the map part was decoded: with kPackedOverlayPackCorrupt only the overlay
// mark can be set.
void MarkUndecodedSections(Scenario& s, const IniFile& ini, int decodeResult) {
  const bool mapDecoded = decodeResult == kPackedOk || decodeResult == kPackedNoOverlayPack ||
                          decodeResult == kPackedOverlayPackCorrupt;
  s.MapPackUndecoded = !mapDecoded && ini.HasSection("MapPack");
  s.OverlayPackUndecoded = decodeResult != kPackedOk && ini.HasSection("OverlayPack");
}

namespace {

void ReadCountries(Scenario& s, const Catalogue& c, const IniFile& ini) {
  for (int i = 0; i < kCountryCount; ++i) {
    // A house's position in HouseTable is also its position in s.Countries. A row without an ident
    // has no section to read, and its country is left as it is.
    const std::string& ident = c.HouseTable[static_cast<size_t>(i)].Ident;
    if (!ident.empty()) ReadCountry(s, ini, ident, s.Countries[static_cast<size_t>(i)]);
  }
}

// Every entry of the object section (all sections of that name, in file order) into UnitList;
// entries the model cannot hold are kept in FileSections.
void ReadObjectSection(Scenario& s, const Catalogue& c, const IniFile& ini,
                       const TriggerLookup& triggers, int kind) {
  SectionGroup group(ini, ObjectSectionOf(kind));
  FileSection& kept = s.FileSections[std::string(ObjectSectionOf(kind))];
  bool full = false;
  int order = 0;
  for (const auto& line : group.Lines()) {
    if (!IsEntry(line)) continue;
    // Marked as used whatever happens next, because the entry ends up either in UnitList or in
    // KeptEntries. Without this its line would turn up in OtherLines as well.
    group.Use(line);
    // Every entry counts, but its value is that of the key's first line, as the game reads it.
    const SectionGroup::Line& first = group.FirstOf(line);
    // Once full is set, ReadObject is not called any more, so the remaining entries of the section
    // are kept as text and add no records.
    if (full || !ReadObject(s, c, triggers, kind, first)) {
      kept.KeptEntries.push_back(KeptEntryOf(first, order, 1, 3));
    } else if (s.UnitList.Count() >= kUnitLimit) {
      full = true;
    }
    // Counts added and kept entries alike, so a kept entry's order is its place among all entries
    // of the section.
    ++order;
  }
  kept.OtherLines = group.Rest();
}

void ReadObjects(Scenario& s, const Catalogue& c, const IniFile& ini, const TriggerLookup& triggers,
                 Feedback& feedback) {
  // Has to run before ReadBase, which appends its structures to the same list.
  DeleteAllUnits(s);
  struct Stage {
    std::string_view Text;
    int Progress;  // set with the stage text; 0 for none
  };
  const Stage stages[] = {{"Load Units - Vehicles", 0},
                          {"Load Units - Infantry", 60},
                          {"Load Units - Ships", 70},
                          {"Load Units - Structures", 80}};
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    // Relies on the kinds being consecutive numbers from 1, in the order of the stages above.
    const Stage& stage = stages[kind - 1];
    feedback.ShowStage(stage.Text);
    if (stage.Progress) feedback.SetProgress(stage.Progress);
    ReadObjectSection(s, c, ini, triggers, kind);
  }
  feedback.SetProgress(85);
}

// In the order that lets later sections refer to earlier ones.
void ReadSections(Scenario& s, const Catalogue& c, const IniFile& ini, Feedback& feedback) {
  feedback.ShowStage("Load BASIC");
  ReadBasic(s, c, ini);
  feedback.ShowStage("Load MAP");
  ReadMap(s, ini);
  ReadLegalAndBriefing(s, ini);
  ReadSelfBriefings(s, ini, feedback);
  feedback.ShowStage("Load Countries");
  feedback.SetProgress(23);
  ReadCountries(s, c, ini);
  feedback.ShowStage("Load Waypoints");
  ReadWaypoints(s, ini);
  feedback.SetProgress(25);
  feedback.ShowStage("Load TeamTypes");
  ReadTeamTypes(s, c, ini);
  feedback.SetProgress(40);
  feedback.ShowStage("Load Triggers");
  ReadTriggers(s, ini);
  feedback.SetProgress(50);
  const TriggerLookup triggers(s);  // once: the names do not change while loading
  feedback.ShowStage("Load CellTriggers");
  ReadCellTriggers(s, ini, triggers);
  feedback.ShowStage("Load Terrain");
  ReadTerrain(s, c, ini);
  ReadSmudges(s, ini);
  ReadObjects(s, c, ini, triggers, feedback);
  feedback.ShowStage("Load BASE");
  ReadBase(s, c, ini);
}

}  // namespace

// error is written on failure only, so a caller's empty string stays empty after a good read. code
// is set in both cases.
bool ReadScenarioFile(const fs::path& path, std::string& text, int& code, std::string& error,
                      uintmax_t limit) {
  std::string reason;
  code = ReadScenarioText(path, text, reason, limit);
  if (code == kPackedOk) return true;
  // The system's words: the editor's boxes keep their own texts for the codes.
  if (reason.empty()) reason = DecodeResultText(code);
  // Carriage returns in the system's message become blanks, so that the reason stays in one piece
  // when it is joined to the path.
  std::replace(reason.begin(), reason.end(), '\r', ' ');
  error = path.string() + ": " + reason;
  return false;
}

// Walks the list on each call and so sees the names as they are now. During a load TriggerLookup
// answers the same question from an index.
int TriggerIndexOf(const Scenario& s, std::string_view name) {
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    if (EqualsNoCase(s.TriggerList.Items(i).Name, name)) return i;
  }
  return -1;
}

LoadResult LoadScenario(Scenario& s, const Catalogue& c, const fs::path& path, Feedback& feedback,
                        uintmax_t limit) {
  LoadResult result;
  // The section readers add to these entries, so what an earlier load kept must be gone before
  // they start.
  s.FileSections.clear();
  s.ImportedMapPack = {};
  s.ImportedOverlayPack = {};
  s.CellGridEdited = s.OverlayGridEdited = false;
  s.LoadedText.clear();
  feedback.ShowStage("Decompress MapPack");
  std::string text;
  int readResult = kPackedOk;
  // A failure does not end the load. readResult carries the code into DecodeMap, which then skips
  // decoding and reports that code as PackedMap, and the section readers go on to fill in
  // defaults.
  result.FileRead = ReadScenarioFile(path, text, readResult, result.Error, limit);
  DecodeMap(s, c, text, readResult, result);
  {
    // The parsed file borrows text instead of copying it. The inner block ends its life before
    // text is moved into LoadedText below; moving earlier would leave it pointing at a string that
    // has changed.
    const IniFile ini = IniFile::ParseBorrowed(text);
    MarkUndecodedSections(s, ini, result.PackedMap);
    ReadSections(s, c, ini, feedback);
  }
  // The writer reads any line ends, so the text is kept exactly as read.
  if (result.FileRead) s.LoadedText = std::move(text);
  return result;
}

void ShowLoadFailures(const LoadResult& result, const fs::path& path, Feedback& feedback) {
  // Shown first and also for an unreadable file, since PackedMap then holds the code of the failed
  // read. The second box adds the reason.
  ShowUnpackResult(feedback, path, result.PackedMap);
  // The reason names the file, so the user knows which one.
  if (!result.FileRead) {
    feedback.ShowBox("Error while loading", result.Error.empty() ? "Error" : result.Error,
                     kIconStop);
  }
}

bool CopyTextFile(const fs::path& source, const fs::path& destination, int mode,
                  Feedback& feedback) {
  // existing stays empty unless the destination is read for appending, so replacing and appending
  // share one write: existing text first, then the source as IniFile gives it back.
  std::string text, error, existing;
  int code = 0;
  std::error_code ec;
  // Written as every file of the program is, whole or not at all and only over a regular file;
  // appending reads the destination first.
  bool copied =
      ReadScenarioFile(source, text, code, error) &&
      (mode != kCopyAppend || !fs::exists(destination, ec) ||
       ReadScenarioFile(destination, existing, code, error, 2 * kScenarioSizeLimit + 2)) &&
      WriteFileAtomically(destination, existing + IniFile::ParseOwned(std::move(text)).Text(),
                          &error);
  if (!copied) ShowCopyError(feedback);
  return copied;
}

}  // namespace brindle
