/*
 * Gathers the findings about one scenario by running a fixed series of rule functions over it.
 * CheckMission builds a Context that ties the read-only scenario, the catalogue and the loaded
 * text to one output list, and passes it to each rule in turn; rules append to that list and
 * change nothing else, so the order of calls is the order of the findings. Two of the rules work
 * on file text: one on the text a save would produce, the other on the text as loaded, and both do
 * nothing when the loaded text is empty. MissionKindOf decides which essentials apply, and
 * PlayerCountry and PowerBalances also serve callers outside the check.
 */
#include "scenario_io/mission_check.h"

#include <map>
#include <optional>
#include <unordered_map>

#include "model/scenario_edits.h"
#include "model/text_rules.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/scenario_writer.h"
#include "scenario_io/section_group.h"

namespace brindle {
namespace {

using Findings = std::vector<MissionFinding>;

// Holds references only, so the scenario, catalogue, text and list must outlive it. CheckMission
// keeps it on its stack for the length of one check.
struct Context {
  const Scenario& s;
  const Catalogue& c;
  std::string_view levelText;
  Findings& out;

  // The returned reference points into the vector, and the next Add may move the elements. Callers
  // therefore fill in Cell, TriggerIndex, TeamIndex or Section at once and never keep the
  // reference across another Add. Fields left alone stay at -1 or empty.
  MissionFinding& Add(std::string rule, FindingStatus status, std::string text) {
    out.push_back({std::move(rule), status, std::move(text)});
    return out.back();
  }
};

// A trigger has two action slots, and either one is enough.
bool WritesTrigger(const Trigger& t, int actionType) {
  return t.Action1.Type == actionType || t.Action2.Type == actionType;
}

bool AnyTrigger(const Scenario& s, int actionType) {
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    if (WritesTrigger(s.TriggerList.Items(i), actionType)) return true;
  }
  return false;
}

// A cell number is y * kGridColumns + x, so remainder and quotient give back the column and row.
// The right and bottom edges are exclusive: with X = 10 and Width = 5, columns 10 to 14 are inside
// and 15 is not. Negative numbers and the grid's last cell are rejected before the division.
bool InsideMap(const MapSettings& m, int cell) {
  if (cell < 0 || cell >= kGridCells - 1) return false;
  int x = cell % kGridColumns, y = cell / kGridColumns;
  return x >= m.X && x < m.X + m.Width && y >= m.Y && y < m.Y + m.Height;
}

// The essentials of a mission, in the order the Errors page has always listed them. Rules 2, 3,
// 5 and 6 are a campaign mission's; a multiplayer map has its start waypoints checked instead.
void CheckEssentials(Context& x) {
  const Scenario& s = x.s;
  const bool campaign = MissionKindOf(s) == MissionKind::Campaign;
  if (s.UnitList.Count() == 0) x.Add("no-units", FindingStatus::Missing, "Not Units added");
  int player = PlayerCountry(s, x.c);
  // PlayerCountry returns -1 when no country is named, and that must be ruled out before the value
  // is used as an index.
  if (campaign && player >= 0 && s.Countries[static_cast<size_t>(player)].Credits == 0) {
    x.Add("no-credits", FindingStatus::Missing, "Player is out of credits");
  }
  if (campaign && s.Waypoints[98] == -1) {
    x.Add("no-start", FindingStatus::Missing, "Waypoint 98 not set");
  }
  // Both sides must exceed 125: a map of 126 by 126 is reported, one of 126 by 100 is not.
  if (s.MapInfo.Width > 125 && s.MapInfo.Height > 125) {
    x.Add("fullsize", FindingStatus::Missing, "Fullsize Maps only available with Mission-CD 2");
  }
  if (campaign && !AnyTrigger(s, 1)) {
    x.Add("no-win", FindingStatus::Missing, "No Win-Trigger added");
  }
  if (campaign && !AnyTrigger(s, 2)) {
    x.Add("no-lose", FindingStatus::Missing, "No Lose-Trigger added");
  }
  if (campaign) return;
  int starts = 0;
  // Each comparison adds 0 or 1. Cell 0 counts as set, and so does a waypoint outside the map
  // rectangle, which the loop further down reports separately.
  for (int n = 0; n < kStartWaypoints; ++n) starts += s.Waypoints[static_cast<size_t>(n)] >= 0;
  if (starts < 2) {
    x.Add("mp-starts", FindingStatus::Missing,
          "Multiplayer map with " + std::to_string(starts) +
              " of the start waypoints 0 to 7 set; it needs at least two");
  }
  for (int n = 0; n < kStartWaypoints; ++n) {
    const int cell = s.Waypoints[static_cast<size_t>(n)];
    if (cell < 0 || InsideMap(s.MapInfo, cell)) continue;
    x.Add("mp-start-outside", FindingStatus::BrokenLink,
          "Start waypoint " + std::to_string(n) +
              " outside the map rectangle at cell: " + std::to_string(cell))
        .Cell = cell;
  }
}

void CheckTriggerLinks(Context& x) {
  const Scenario& s = x.s;
  // With 3 triggers the last valid index is 2, so 3 is reported. With no triggers it is -1, so any
  // index from 0 up is reported, while an object with -1, which links to none, still passes.
  int last = s.TriggerList.Count() - 1;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    if (u.Trigger > last) {
      x.Add("unit-trigger", FindingStatus::BrokenLink,
            "Wrong Trigger connected with Unit at cell: " + std::to_string(u.Cell))
          .Cell = u.Cell;
    }
  }
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    if (s.TeamList.Items(i).Trigger > last) {
      x.Add("team-trigger", FindingStatus::BrokenLink,
            "Wrong Trigger connected with Team Nr." + std::to_string(i))
          .TeamIndex = i;
    }
  }
}

void CheckOutsideMap(Context& x) {
  const Scenario& s = x.s;
  auto outside = [&](const std::string& what, int cell) {
    x.Add("outside-map", FindingStatus::BrokenLink,
          what + " outside the map rectangle at cell: " + std::to_string(cell))
        .Cell = cell;
  };
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    // Only the kinds from vehicle to structure are tested; objects of other kinds are passed over.
    if (u.Kind >= kKindVehicle && u.Kind <= kKindStructure && !InsideMap(s.MapInfo, u.Cell)) {
      outside("Object", u.Cell);
    }
  }
  // A multiplayer map's start waypoints have their own rule.
  const int first = MissionKindOf(s) == MissionKind::Multiplayer ? kStartWaypoints : 0;
  // On a multiplayer map this starts at 8, so that a start waypoint outside the map is not
  // reported twice, here and by CheckEssentials.
  for (int n = first; n < kWaypointCount; ++n) {
    int cell = s.Waypoints[static_cast<size_t>(n)];
    if (cell >= 0 && !InsideMap(s.MapInfo, cell)) outside("Waypoint " + std::to_string(n), cell);
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const CellTrigger& ct = s.CellTriggerList.Items(i);
    // Entries without a linked trigger are skipped here; CheckMissingNames looks at the text of
    // those.
    if (ct.Trigger >= 0 && !InsideMap(s.MapInfo, ct.Cell)) outside("CellTrigger", ct.Cell);
  }
}

// An empty name and "None" in any letter case both stand for no trigger, so neither can be a
// missing one.
bool NamesATrigger(std::string_view name) { return !name.empty() && !EqualsNoCase(name, "None"); }

bool TriggerExists(const Scenario& s, std::string_view name) {
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    if (EqualsNoCase(s.TriggerList.Items(i).Name, name)) return true;
  }
  return false;
}

// Looks for dangling references in two forms: numbers in trigger parameters, which are compared
// with the list sizes, and names in text kept from the file, which are compared with the trigger
// names.
void CheckMissingNames(Context& x) {
  const Scenario& s = x.s;
  const ParamReferences refs = ParamReferencesOf(x.c);
  // Tests one parameter, where number is its place counted from 1 and the catalogue's references
  // tell whether that place holds a trigger or a team for this event or action type. A negative
  // value refers to nothing. With 4 triggers, 3 is the highest valid value and 4 is reported.
  auto param = [&](int i, bool isEvent, int type, int number, int32_t value) {
    const Trigger& t = s.TriggerList.Items(i);
    if (value < 0) return;
    if (refs.NamesTrigger(isEvent, type, number) && value >= s.TriggerList.Count()) {
      x.Add("missing-trigger", FindingStatus::BrokenLink,
            "Trigger " + t.Name + " names trigger Nr." + std::to_string(value) +
                ", which does not exist")
          .TriggerIndex = i;
    }
    if (refs.NamesTeam(isEvent, type, number) && value >= s.TeamList.Count()) {
      x.Add("missing-team", FindingStatus::BrokenLink,
            "Trigger " + t.Name + " names team type Nr." + std::to_string(value) +
                ", which does not exist")
          .TriggerIndex = i;
    }
  };
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    const Trigger& t = s.TriggerList.Items(i);
    param(i, true, t.Event1.Type, 1, t.Event1.Param1);
    param(i, true, t.Event1.Type, 2, t.Event1.Param2);
    param(i, true, t.Event2.Type, 1, t.Event2.Param1);
    param(i, true, t.Event2.Type, 2, t.Event2.Param2);
    // Actions carry three parameters, events two.
    for (const TriggerAction* a : {&t.Action1, &t.Action2}) {
      param(i, false, a->Type, 1, a->Param1);
      param(i, false, a->Type, 2, a->Param2);
      param(i, false, a->Type, 3, a->Param3);
    }
  }
  // Lines kept as read still name a trigger the loader could not find.
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    // An index from 0 up means the name was resolved. After an edit the kept line need not match
    // the object any more, so its text is not consulted.
    if (u.Trigger >= 0 || u.FileText.Edited || u.IsBase) continue;
    std::string name = ObjectLineTrigger(u.FileText.Line, ObjectSectionOf(u.Kind));
    if (NamesATrigger(name) && !TriggerExists(s, name)) {
      x.Add("missing-trigger", FindingStatus::BrokenLink,
            "Object at cell " + std::to_string(u.Cell) + " names trigger " + name +
                ", which does not exist")
          .Cell = u.Cell;
    }
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const CellTrigger& ct = s.CellTriggerList.Items(i);
    if (ct.Trigger >= 0 || ct.FileText.Edited) continue;
    auto kv = SplitIniLine(ct.FileText.Line);
    // The comment is cut off before the value is read, so that it cannot become part of the name;
    // without a ";" the whole value is taken. A line that does not split gives an empty name,
    // which NamesATrigger turns down.
    std::string name = kv ? ProfileValue(kv->second.substr(0, kv->second.find(';'))) : "";
    if (NamesATrigger(name) && !TriggerExists(s, name)) {
      x.Add("missing-trigger", FindingStatus::BrokenLink,
            "CellTrigger at cell " + std::to_string(ct.Cell) + " names trigger " + name +
                ", which does not exist")
          .Cell = ct.Cell;
    }
  }
  // These entries never became objects, so their names exist only in the kept lines. Such an entry
  // can appear twice in the results, here and under CheckKeptEntries.
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    for (const KeptEntry& e : it->second.KeptEntries) {
      std::string name = ObjectLineTrigger(e.Line, section);
      if (NamesATrigger(name) && !TriggerExists(s, name)) {
        MissionFinding& f = x.Add("missing-trigger", FindingStatus::BrokenLink,
                                  "Entry of [" + section + "] names trigger " + name +
                                      ", which does not exist: " + e.Line);
        f.Cell = e.Cell;
        f.Section = section;
      }
    }
  }
}

// The game links a name to the first record whose name equals it without regard to case, so a
// second record of such a name is never reached.
template <typename Records, typename Mark>
void CheckNameCase(Context& x, const Records& records, const char* what, Mark mark) {
  // Maps each lower-case name to its first position. try_emplace leaves an existing entry alone,
  // so later records are all compared with the first: for "Win", "WIN", "win", positions 1 and 2
  // are both reported against position 0.
  std::unordered_map<std::string, int> first;
  for (int i = 0; i < records.Count(); ++i) {
    const std::string& name = records.Items(i).Name;
    auto [it, added] = first.try_emplace(LowerAscii(name), i);
    if (added) continue;
    const std::string& earlier = records.Items(it->second).Name;
    const std::string text =
        earlier == name
            ? std::string("Two ") + what + " are named " + name +
                  "; the game links every reference to the first"
            : std::string(what) + " " + earlier + " and " + name +
                  " differ only in letter case; the game links every reference to " + earlier;
    // The finding points at the later record, the one that references cannot reach. The mark
    // function picks the field, since triggers and teams have separate index fields.
    mark(x.Add("name-case", FindingStatus::BrokenLink, text), i);
  }
}

void CheckNameCases(Context& x) {
  CheckNameCase(x, x.s.TriggerList, "triggers",
                [](MissionFinding& f, int i) { f.TriggerIndex = i; });
  CheckNameCase(x, x.s.TeamList, "team types", [](MissionFinding& f, int i) { f.TeamIndex = i; });
}

void CheckKeptEntries(Context& x) {
  for (const std::string& section : KeptObjectSections()) {
    auto it = x.s.FileSections.find(section);
    if (it == x.s.FileSections.end()) continue;
    for (const KeptEntry& e : it->second.KeptEntries) {
      MissionFinding& f =
          x.Add("kept-entry", FindingStatus::BrokenLink,
                "Entry of [" + section + "] the editor cannot hold, kept as written: " + e.Line);
      f.Cell = e.Cell;
      f.Section = section;
    }
  }
}

// The bytes of a packed section's blocks, headers included, as the saved text holds them: what
// the game stages before it unpacks them.
size_t PackedBlockBytes(std::string_view text, std::string_view header, int blocks) {
  std::string packed;
  // A section that is not there counts as 0 bytes and so never exceeds the limit.
  if (!ReadPackedText(text, header, packed)) return 0;
  std::vector<uint8_t> bytes(kPackedBytesSize);
  Base64ToBytes(packed, bytes);
  // Base64ToBytes fills the rest of the buffer with zeros, so the buffer's size says nothing about
  // the real length. That comes from the text: four characters give three bytes, so 400 characters
  // give 300, and an incomplete last group is not counted.
  const size_t decoded = std::min(bytes.size(), packed.size() / 4 * 3);
  size_t at = 0;
  // Each block has a 4-byte header whose first two bytes are the length, low byte first. Bytes
  // 0x10 0x02 mean 528, which moves on by 532. The test of at + 4 keeps the header reads within
  // the decoded bytes.
  for (int k = 0; k < blocks && at + 4 <= decoded; ++k) at += 4 + (bytes[at] | bytes[at + 1] << 8);
  // The last header may claim more bytes than the text holds, so the sum is capped.
  return std::min(at, decoded);
}

void CheckPackedSizes(Context& x, std::string_view saved) {
  const std::pair<std::string_view, int> sections[] = {{"[MapPack]", kMapPackBlocks},
                                                       {"[OverlayPack]", kOverlayPackBlocks}};
  for (const auto& [header, blocks] : sections) {
    const size_t bytes = PackedBlockBytes(saved, header, blocks);
    if (bytes <= kGamePackedLimit) continue;
    // Findings name a section without its brackets: "[MapPack]" becomes "MapPack".
    const std::string name(header.substr(1, header.size() - 2));
    x.Add("packed-size", FindingStatus::BrokenLink,
          "Packed section " + std::string(header) + " holds " + std::to_string(bytes) +
              " bytes, more than the " + std::to_string(kGamePackedLimit) +
              " the game reads: the terrain does not compress enough")
        .Section = name;
  }
}

// Builds the text a save would write and measures that, so edits made since loading are covered
// too.
void CheckLineLengths(Context& x) {
  if (x.levelText.empty()) return;
  std::optional<std::string> text = ScenarioText(x.s, x.c, x.levelText, nullptr);
  if (!text) return;  // a broken trigger reference, reported above
  // Must come before the next statement, which moves the text away into the parser.
  CheckPackedSizes(x, *text);
  IniFile saved = IniFile::ParseOwned(std::move(*text));
  for (const IniSection& section : saved.Sections()) {
    for (std::string_view line : section.Lines) {
      // A line of exactly 127 characters passes; 128 is reported.
      if (line.size() <= kGameLineLimit) continue;
      auto kv = SplitIniLine(line);
      // A line that does not split into key and value is identified by its first 20 characters at
      // most.
      std::string key(kv ? kv->first : line.substr(0, 20));
      x.Add("long-line", FindingStatus::BrokenLink,
            "Line longer than " + std::to_string(kGameLineLimit) + " characters in [" +
                section.Name + "]: " + key)
          .Section = section.Name;
    }
  }
}

void CheckCountryLimits(Context& x) {
  const Scenario& s = x.s;
  std::map<std::pair<int, int>, int> counts;  // (house, kind) -> objects
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    // A pair seen for the first time starts at 0. Objects of a house beyond the country table are
    // counted too, but the loop below never looks them up.
    if (u.Kind >= kKindVehicle && u.Kind <= kKindStructure) ++counts[{u.House, u.Kind}];
  }
  struct Limit {
    int Kind;
    const char* What;
    const char* Key;
    // A pointer to member lets one loop read a different maximum of the country for each kind.
    uint16_t CountryValues::*Max;
  };
  const Limit limits[] = {
      {kKindVehicle, "vehicles", "MaxUnit", &CountryValues::MaxUnit},
      {kKindInfantry, "infantry", "MaxInfantry", &CountryValues::MaxInfantry},
      {kKindShip, "ships", "MaxVessel", &CountryValues::MaxVessel},
      {kKindStructure, "structures", "MaxBuilding", &CountryValues::MaxBuilding}};
  for (int house = 0; house < kCountryCount; ++house) {
    const CountryValues& country = s.Countries[static_cast<size_t>(house)];
    for (const Limit& l : limits) {
      auto it = counts.find({house, l.Kind});
      int n = it == counts.end() ? 0 : it->second;
      // Reaching the maximum is allowed; with a maximum of 10, the eleventh object brings the
      // finding.
      if (n <= country.*l.Max) continue;
      x.Add("country-limit", FindingStatus::BrokenLink,
            "Country " + x.c.HouseTable[static_cast<size_t>(house)].Display + " has " +
                std::to_string(n) + " " + l.What + ", more than its " + l.Key + " of " +
                std::to_string(country.*l.Max));
    }
  }
}

void CheckRepeatedSections(Context& x) {
  if (x.levelText.empty()) return;
  IniFile loaded = IniFile::ParseBorrowed(x.levelText);
  std::map<std::string, std::pair<std::string, int>> withEntries;  // lower name -> (name, count)
  for (const IniSection& section : loaded.Sections()) {
    bool entries = false;
    for (std::string_view line : section.Lines) entries = entries || GameEntryKey(line);
    if (!entries) continue;
    // A new name starts with an empty text and a count of 0. Counting ignores letter case, and the
    // spelling met first is the one shown. A copy without entries never gets here, so [Basic] with
    // entries and an empty [BASIC] give a count of 1 and no finding.
    auto& [name, count] = withEntries[LowerAscii(section.Name)];
    if (name.empty()) name = section.Name;
    ++count;
  }
  // The map is sorted, so these findings come in order of the lower-case names and not in file
  // order.
  for (const auto& [lower, entry] : withEntries) {
    if (entry.second < 2) continue;
    x.Add("repeated-section", FindingStatus::BrokenLink,
          "Section [" + entry.first + "] appears " + std::to_string(entry.second) +
              " times with entries; the game reads only one of them")
        .Section = entry.first;
  }
}

}  // namespace

// Multiplayer is the narrow case: a Player key must be on record, unedited and with an empty line.
// If the section or the key is absent from the records, the scenario counts as a campaign.
MissionKind MissionKindOf(const Scenario& s) {
  // As loaded: the file's [Basic] had no Player line with a value, and no edit has set one. A
  // scenario made in the editor writes its Player.
  auto basic = s.FileSections.find(std::string(kBasicSection));
  if (basic == s.FileSections.end()) return MissionKind::Campaign;
  auto player = basic->second.Keys.find("Player");
  if (player == basic->second.Keys.end()) return MissionKind::Campaign;
  const KeyLine& line = player->second;
  return !line.Edited && line.Line.empty() ? MissionKind::Multiplayer : MissionKind::Campaign;
}

std::string_view MissionKindName(MissionKind kind) {
  return kind == MissionKind::Multiplayer ? "multiplayer" : "campaign";
}

int PlayerCountry(const Scenario& s, const Catalogue& c) {
  std::optional<int> index = FindInTable(c, TableId::House, FindMode::ByIdent, s.BasicValues[7]);
  // Callers index Countries with the result, so a table entry beyond the country count is turned
  // into -1 as well. An empty name gives -1 whatever the lookup returned.
  if (!index || *index >= kCountryCount || s.BasicValues[7].empty()) return -1;
  return *index;
}

std::vector<PowerBalance> PowerBalances(const Scenario& s, const Catalogue& c) {
  std::vector<PowerBalance> balances(kCountryCount);
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    // Both values index arrays below, so objects whose country or type lies beyond them are left
    // out of the sums.
    if (u.House >= kCountryCount || u.UnitType >= c.ObjectTypeTable.size()) continue;
    int power = c.ObjectTypeTable[u.UnitType].Power;
    PowerBalance& b = balances[u.House];
    if (power < -1) {
      // Subtracting a negative power makes usage positive: a power of -30 adds 30.
      b.Usage -= power;
    } else {
      b.Production += power;
    }
  }
  return balances;
}

std::vector<MissionFinding> CheckMission(const Scenario& s, const Catalogue& c,
                                         std::string_view levelText) {
  Findings out;
  Context x{s, c, levelText, out};
  CheckEssentials(x);
  CheckTriggerLinks(x);
  CheckOutsideMap(x);
  CheckMissingNames(x);
  CheckNameCases(x);
  // The trigger and name rules run before CheckLineLengths, which stays silent when the save text
  // cannot be built and relies on them having reported the broken reference.
  CheckKeptEntries(x);
  CheckLineLengths(x);
  CheckCountryLimits(x);
  CheckRepeatedSections(x);
  return out;
}

}  // namespace brindle
