#include "scenario_io/scenario_writer.h"

#include <vector>

#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/section_group.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

struct Block {
  std::string Name;
  std::vector<std::string> Lines;
};

// Sets progress positions when the save shows them; building a text for tests shows nothing.
struct Progress {
  Feedback* feedback;
  void operator()(int position) const {
    if (feedback) feedback->SetProgress(position);
  }
};

const TFileSection* KeptSection(const Scenario& s, std::string_view name) {
  auto it = s.FileSections.find(std::string(name));
  return it == s.FileSections.end() ? nullptr : &it->second;
}

const TFileText* KeptKey(const TFileSection* kept, std::string_view key) {
  if (!kept) return nullptr;
  auto it = kept->Keys.find(std::string(key));
  return it == kept->Keys.end() ? nullptr : &it->second;
}

std::string_view RawValueOf(std::string_view line) {
  auto kv = SplitIniLine(line);
  return kv ? kv->second : std::string_view();
}

// An owned key: as read while its text is the one loaded, else from the model.
void WriteOwned(Block& b, const TFileSection* kept, std::string_view key,
                const std::optional<std::string>& current) {
  const TFileText* k = KeptKey(kept, key);
  if (k && k->Loaded == current) {
    if (!k->Line.empty()) b.Lines.push_back(k->Line);
    return;
  }
  if (current) b.Lines.push_back(std::string(key) + "=" + *current);
}

void WriteOtherLines(Block& b, const TFileSection* kept) {
  if (kept) b.Lines.insert(b.Lines.end(), kept->OtherLines.begin(), kept->OtherLines.end());
}

// The value of a renumbered entry: as read, or merged field by field with the model's.
std::string EntryValue(const TFileText& file, const std::string& current) {
  if (file.Line.empty()) return current;
  std::string_view raw = RawValueOf(file.Line);
  if (file.Loaded == current) return std::string(raw);
  return MergeFields(raw, file.Loaded.value_or(""), current);
}

// A keyed record line ("name=value"): as read, or with the model's changes merged in. Only a
// value whose fields were all read in place can be merged field by field.
std::optional<std::string> RecordLine(const TFileText& file,
                                      const std::optional<std::string>& now) {
  if (!file.Line.empty() && file.Loaded == now) return file.Line;
  if (!now || file.Line.empty() || !file.Loaded) return now;
  std::string_view raw = RawValueOf(file.Line);
  std::string loaded = file.Loaded->substr(file.Loaded->find('=') + 1);
  if (SplitFields(ProfileValue(raw), ',').size() != SplitFields(loaded, ',').size()) return now;
  size_t eq = now->find('=');
  return now->substr(0, eq + 1) + MergeFields(raw, loaded, now->substr(eq + 1));
}

Block MapBlock(const Scenario& s) {
  Block b{std::string(kMapSection), {}};
  const TFileSection* kept = KeptSection(s, kMapSection);
  for (std::string_view key : kMapKeys) WriteOwned(b, kept, key, MapKeyText(s.MapInfo, key));
  WriteOtherLines(b, kept);
  return b;
}

Block BaseBlock(const Scenario& s, const Catalogue& c) {
  Block b{std::string(kBaseSection), {}};
  const TFileSection* kept = KeptSection(s, kBaseSection);
  std::vector<std::string> entries;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const TUnits& u = s.UnitList.Items(i);
    if (u.Kind != kKindStructure || !u.IsBase) continue;
    std::string value = EntryValue(u.FileText, UnitValueText(c, s, u));
    entries.push_back(ThreeDigitKey(static_cast<int>(entries.size())) + "=" + value);
  }
  if (kept) {
    for (const std::string& line : kept->KeptEntries) {
      entries.push_back(ThreeDigitKey(static_cast<int>(entries.size())) + "=" +
                        std::string(RawValueOf(line)));
    }
  }
  std::string owner = s.BaseOwner < c.HouseTable.size() ? c.HouseTable[s.BaseOwner].Ident : "";
  const TFileText* player = KeptKey(kept, "Player");
  if (!entries.empty() && (!player || player->Line.empty())) {
    b.Lines.push_back("Player=" + owner);  // without it the list would not be read back
  } else {
    WriteOwned(b, kept, "Player", owner);
  }
  WriteOwned(b, kept, "Count", std::to_string(entries.size()));
  b.Lines.insert(b.Lines.end(), entries.begin(), entries.end());
  WriteOtherLines(b, kept);
  return b;
}

Block SelfBriefingsBlock(const Scenario& s) {
  Block b{std::string(kSelfBriefingsSection), {}};
  const TFileSection* kept = KeptSection(s, kSelfBriefingsSection);
  int count = std::min(s.CustomBriefingCount, kCustomBriefingMax);
  for (int k = 1; k <= count; ++k) {
    WriteOwned(b, kept, std::to_string(k), s.CustomBriefings[static_cast<size_t>(k)]);
  }
  WriteOtherLines(b, kept);
  return b;
}

Block CountryBlock(const Scenario& s, const std::string& ident, const TCountryData& country) {
  Block b{ident, {}};
  const TFileSection* kept = KeptSection(s, ident);
  for (std::string_view key : kCountryKeys) WriteOwned(b, kept, key, CountryKeyText(country, key));
  WriteOtherLines(b, kept);
  return b;
}

Block BasicBlock(const Scenario& s, const Catalogue& c) {
  Block b{std::string(kBasicSection), {}};
  const TFileSection* kept = KeptSection(s, kBasicSection);
  for (const BasicEntry& entry : c.BasicTable) {
    if (!entry.Key.empty()) WriteOwned(b, kept, entry.Key, entry.Value);
  }
  WriteOtherLines(b, kept);
  return b;
}

Block TeamTypesBlock(const Scenario& s, const Catalogue& c) {
  Block b{std::string(kTeamTypesSection), {}};
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    const TTeams& t = s.TeamList.Items(i);
    b.Lines.push_back(*RecordLine(t.FileText, t.Name + "=" + TeamValueText(c, t)));
  }
  WriteOtherLines(b, KeptSection(s, kTeamTypesSection));
  return b;
}

Block TrigsBlock(const Scenario& s) {
  Block b{std::string(kTrigsSection), {}};
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    const TTriggers& t = s.TriggerList.Items(i);
    b.Lines.push_back(*RecordLine(t.FileText, t.Name + "=" + TriggerValueText(t)));
  }
  WriteOtherLines(b, KeptSection(s, kTrigsSection));
  return b;
}

Block WaypointsBlock(const Scenario& s) {
  Block b{std::string(kWaypointsSection), {}};
  const TFileSection* kept = KeptSection(s, kWaypointsSection);
  for (int n = 0; n < kWaypointCount; ++n) {
    WriteOwned(b, kept, std::to_string(n), WaypointText(s.Waypoints[static_cast<size_t>(n)]));
  }
  WriteOtherLines(b, kept);
  return b;
}

Block CellTriggersBlock(const Scenario& s) {
  Block b{std::string(kCellTriggersSection), {}};
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const TCellTrg& ct = s.CellTriggerList.Items(i);
    const TFileText& file = ct.FileText;
    std::optional<std::string> now = CellTriggerLineText(s, ct);
    if (!file.Line.empty() && file.Loaded == now) {
      b.Lines.push_back(file.Line);
    } else if (now) {
      b.Lines.push_back(*now);
    }
  }
  WriteOtherLines(b, KeptSection(s, kCellTriggersSection));
  return b;
}

// The four object sections, objects in UnitList order and then the entries the model could not
// hold, each section numbered from 0.
std::vector<Block> ObjectBlocks(const Scenario& s, const Catalogue& c, const Progress& progress) {
  std::vector<Block> blocks;
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    blocks.push_back({std::string(ObjectSectionOf(kind)), {}});
  }
  bool anyObject = false;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const TUnits& u = s.UnitList.Items(i);
    anyObject = anyObject || u.Kind >= kKindVehicle;
    if (u.Kind < kKindVehicle || u.Kind > kKindStructure || u.IsBase) continue;
    auto& lines = blocks[u.Kind - 1].Lines;
    lines.push_back(std::to_string(lines.size()) + "=" +
                    EntryValue(u.FileText, UnitValueText(c, s, u)));
  }
  if (anyObject) progress(95);
  for (Block& b : blocks) {
    const TFileSection* kept = KeptSection(s, b.Name);
    if (!kept) continue;
    for (const std::string& line : kept->KeptEntries) {
      b.Lines.push_back(std::to_string(b.Lines.size()) + "=" + std::string(RawValueOf(line)));
    }
    WriteOtherLines(b, kept);
  }
  return blocks;
}

// Returns a text naming the first reference past the end of TriggerList, or empty.
std::string BrokenTriggerReference(const Scenario& s) {
  int triggers = s.TriggerList.Count();
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const TUnits& u = s.UnitList.Items(i);
    bool written = u.Kind >= kKindVehicle && u.Kind <= kKindStructure && !u.IsBase;
    if (written && u.Trigger >= triggers) {
      return "object " + std::to_string(i) + " refers to trigger " + std::to_string(u.Trigger) +
             ", but there are only " + std::to_string(triggers) + " triggers";
    }
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const TCellTrg& ct = s.CellTriggerList.Items(i);
    if (ct.Trigger >= triggers) {
      return "cell trigger " + std::to_string(i) + " refers to trigger " +
             std::to_string(ct.Trigger) + ", but there are only " + std::to_string(triggers) +
             " triggers";
    }
  }
  return {};
}

std::vector<std::string> OwnedSectionNames(const Catalogue& c) {
  std::vector<std::string> names{
      std::string(kDigestSection),      std::string(kMapSection),
      std::string(kBaseSection),        std::string(kSelfBriefingsSection),
      std::string(kBasicSection),       std::string(kTeamTypesSection),
      std::string(kTrigsSection),       std::string(kWaypointsSection),
      std::string(kCellTriggersSection)};
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    names.emplace_back(ObjectSectionOf(kind));
  }
  for (const NamePair& house : c.HouseTable) {
    if (!house.Ident.empty()) names.push_back(house.Ident);
  }
  return names;
}

// LEGAL and Briefing keep their place and their other keys; only changed values are written.
void WriteInPlace(IniFile& ini, const Scenario& s, std::string_view section, std::string_view key,
                  const std::string& current) {
  const TFileText* k = KeptKey(KeptSection(s, section), key);
  if (k && k->Loaded == current) return;
  ini.WriteKey(section, key, current);
}

void AppendBlock(std::string& out, const Block& b) {
  if (b.Lines.empty()) return;
  out += "[" + b.Name + "]\r\n";
  for (const std::string& line : b.Lines) out += line + "\r\n";
  out += "\r\n";
}

std::string BuildText(const Scenario& s, const Catalogue& c, std::string_view levelText,
                      const Progress& progress) {
  IniFile ini = IniFile::Parse(levelText);
  progress(5);
  for (const std::string& name : OwnedSectionNames(c)) {
    while (ini.RemoveSection(name)) {
    }
  }
  const std::string* legal[] = {&s.MapInfo.Copyright, &s.MapInfo.Version, &s.MapInfo.Description};
  for (size_t i = 0; i < std::size(kLegalKeys); ++i) {
    WriteInPlace(ini, s, kLegalSection, kLegalKeys[i], *legal[i]);
  }
  for (int k = 1; k <= kBriefingCount; ++k) {
    WriteInPlace(ini, s, kBriefingSection, std::to_string(k), s.Briefings[static_cast<size_t>(k)]);
  }
  std::vector<Block> blocks{MapBlock(s), BaseBlock(s, c), SelfBriefingsBlock(s)};
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string& ident = c.HouseTable[static_cast<size_t>(i)].Ident;
    if (!ident.empty())
      blocks.push_back(CountryBlock(s, ident, s.Countries[static_cast<size_t>(i)]));
  }
  blocks.push_back(BasicBlock(s, c));
  progress(10);
  blocks.push_back(TeamTypesBlock(s, c));
  progress(25);
  blocks.push_back(TrigsBlock(s));
  progress(50);
  blocks.push_back(WaypointsBlock(s));
  progress(60);
  blocks.push_back(CellTriggersBlock(s));
  progress(75);
  for (Block& b : ObjectBlocks(s, c, progress)) blocks.push_back(std::move(b));
  std::string out = ini.Text();
  for (const Block& b : blocks) AppendBlock(out, b);
  return out;
}

std::optional<std::string> ScenarioTextWith(const Scenario& s, const Catalogue& c,
                                            std::string_view levelText, const Progress& progress,
                                            std::string* error) {
  std::string broken = BrokenTriggerReference(s);
  if (!broken.empty()) {
    if (error) *error = broken;
    return std::nullopt;
  }
  return BuildText(s, c, levelText, progress);
}

// The chosen file's data lines of the section, or none when it lacks the section.
std::optional<std::vector<std::string>> PackedLines(const IniFile& chosen, std::string_view name) {
  const IniSection* section = chosen.FindSection(name);
  if (!section) return std::nullopt;
  std::vector<std::string> lines;
  for (const std::string& line : section->Lines) {
    if (SplitIniLine(line)) lines.push_back(line);
  }
  return lines;
}

void AppendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out += line + "\r\n";
}

// The target's text with the lines of its first "MapPack" and "OverlayPack" sections replaced;
// a section the target lacks is added at its end.
std::string ReplacePackedSections(std::string_view targetText, const IniFile& chosen) {
  IniFile target = IniFile::Parse(targetText);
  const std::string_view names[] = {"MapPack", "OverlayPack"};
  std::optional<std::vector<std::string>> replacement[] = {PackedLines(chosen, names[0]),
                                                           PackedLines(chosen, names[1])};
  const IniSection* first[] = {target.FindSection(names[0]), target.FindSection(names[1])};
  std::string out;
  AppendLines(out, target.Preamble());
  for (const IniSection& section : target.Sections()) {
    if (section.Removed) continue;
    out += section.Header + "\r\n";
    int which = &section == first[0] ? 0 : &section == first[1] ? 1 : -1;
    if (which < 0 || !replacement[which]) {
      AppendLines(out, section.Lines);
      continue;
    }
    AppendLines(out, *replacement[which]);
    out += "\r\n";
  }
  for (int i = 0; i < 2; ++i) {
    if (first[i] || !replacement[i]) continue;
    out += "[" + std::string(names[i]) + "]\r\n";
    AppendLines(out, *replacement[i]);
    out += "\r\n";
  }
  return out;
}

bool ImportInto(const fs::path& file, const IniFile& chosen, std::string* error) {
  std::string text, reason;
  int code = 0;
  if (!ReadScenarioFile(file, text, code, reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomically(file, ReplacePackedSections(text, chosen), error);
}

}  // namespace

std::optional<std::string> ScenarioText(const Scenario& s, const Catalogue& c,
                                        std::string_view levelText, std::string* error) {
  return ScenarioTextWith(s, c, levelText, Progress{nullptr}, error);
}

bool SaveScenario(Scenario& s, const Catalogue& c, const fs::path& path, const fs::path& levelDir,
                  Feedback& feedback, std::string* error) {
  std::string levelText, reason;
  int code = 0;
  if (!ReadScenarioFile(levelDir / kLevelCopyName, levelText, code, reason)) {
    feedback.ShowBox("Error while loading", "Error", kIconStop);
    if (error) *error = "the copy of the loaded file is missing: " + reason;
    return false;
  }
  feedback.BeginProgressWindow();
  Progress progress{&feedback};
  std::optional<std::string> text = ScenarioTextWith(s, c, levelText, progress, error);
  bool saved = text && WriteFileAtomically(path, *text, error);
  progress(0);
  feedback.EndProgressWindow();
  if (saved) s.ScenarioPath = path.string();
  return saved;
}

bool ImportMap(const fs::path& chosen, const fs::path& scenarioPath, const fs::path& levelDir,
               std::string* error) {
  std::string text, reason;
  int code = 0;
  if (!ReadScenarioFile(chosen, text, code, reason)) {
    if (error) *error = reason;
    return false;
  }
  const IniFile source = IniFile::Parse(text);
  return ImportInto(levelDir / kLevelCopyName, source, error) &&
         ImportInto(scenarioPath, source, error);
}

}  // namespace brindle
