#include "scenario_io/scenario_writer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "model/text_rules.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/packed_map_encoder.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/section_group.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// A section written straight into the save's text: its header, its lines, a blank line; a section
// that gets no line is taken out again.
class Block {
 public:
  Block(std::string& out, std::string_view name) : out_(out), start_(out.size()) {
    out_ += '[';
    out_ += name;
    out_ += "]\r\n";
    body_ = out_.size();
  }
  void Add(std::string_view line) {
    out_ += line;
    out_ += "\r\n";
  }
  void Add(std::string_view key, std::string_view value) {
    out_ += key;
    out_ += '=';
    Add(value);
  }
  // Lines already ended by CR LF.
  void AddText(std::string_view text) { out_ += text; }
  void End() {
    if (out_.size() == body_) {
      out_.resize(start_);
    } else {
      out_ += "\r\n";
    }
  }

 private:
  std::string& out_;
  size_t start_ = 0;
  size_t body_ = 0;
};

// Sets progress positions when the save shows them; building a text for tests shows nothing.
struct Progress {
  Feedback* feedback;
  void operator()(int position) const {
    if (feedback) feedback->SetProgress(position);
  }
};

const FileSection* KeptSection(const Scenario& s, std::string_view name) {
  auto it = s.FileSections.find(std::string(name));
  return it == s.FileSections.end() ? nullptr : &it->second;
}

const KeyLine* KeptKey(const FileSection* kept, std::string_view key) {
  if (!kept) return nullptr;
  auto it = kept->Keys.find(std::string(key));
  return it == kept->Keys.end() ? nullptr : &it->second;
}

std::string_view RawValueOf(std::string_view line) {
  auto kv = SplitIniLine(line);
  return kv ? kv->second : std::string_view();
}

// An owned key: as read until the user edits it, then in the writer's format. A key the loader
// never saw (a scenario made in the editor) is the model's.
void WriteOwned(Block& b, const FileSection* kept, std::string_view key,
                const std::optional<std::string>& current) {
  const KeyLine* k = KeptKey(kept, key);
  if (k && !k->Edited) {
    if (!k->Line.empty()) b.Add(k->Line);
    return;
  }
  if (current) b.Add(key, *current);
}

bool AsRead(const KeyLine& file) { return !file.Edited && !file.Line.empty(); }

void WriteOtherLines(Block& b, const FileSection* kept) {
  if (kept) b.AddText(kept->OtherLines.Text());
}

// The value of a renumbered entry: as read until edited.
std::string EntryValue(const KeyLine& file, const std::string& current) {
  return AsRead(file) ? std::string(RawValueOf(file.Line)) : current;
}

// A keyed record line ("name=value"): as read until edited.
std::optional<std::string> RecordLine(const KeyLine& file, const std::optional<std::string>& now) {
  if (AsRead(file)) return file.Line;
  return now;
}

// The values of a renumbered section: the model's entries in list order, with the entries kept
// as written put back at the places they held among the section's entries.
// Each entry goes in at its place, or at the end when fewer entries precede it now.
std::vector<std::string> WithKeptEntries(std::vector<std::string> values, const FileSection* kept) {
  if (!kept || kept->KeptEntries.empty()) return values;
  const std::vector<KeptEntry>& entries = kept->KeptEntries;
  auto byOrder = [](const KeptEntry& a, const KeptEntry& b) { return a.Order < b.Order; };
  if (!std::is_sorted(entries.begin(), entries.end(), byOrder)) {
    for (const KeptEntry& entry : entries) {
      size_t at = std::min(static_cast<size_t>(std::max(entry.Order, 0)), values.size());
      values.insert(values.begin() + static_cast<std::ptrdiff_t>(at),
                    std::string(RawValueOf(entry.Line)));
    }
    return values;
  }
  // In place order, as they are read: one merge, where inserting one by one would move the
  // model's entries once per kept entry.
  std::vector<std::string> merged;
  merged.reserve(values.size() + entries.size());
  size_t next = 0;
  for (const KeptEntry& entry : entries) {
    const size_t at = static_cast<size_t>(std::max(entry.Order, 0));
    while (merged.size() < at && next < values.size()) merged.push_back(std::move(values[next++]));
    merged.emplace_back(RawValueOf(entry.Line));
  }
  while (next < values.size()) merged.push_back(std::move(values[next++]));
  return merged;
}

void MapBlock(std::string& out, const Scenario& s) {
  Block b(out, kMapSection);
  const FileSection* kept = KeptSection(s, kMapSection);
  for (const MapKey& k : kMapFields) {
    if (k.Section == kMapSection) WriteOwned(b, kept, k.Key, MapKeyText(s.MapInfo, k.Field));
  }
  WriteOtherLines(b, kept);
  b.End();
}

void BaseBlock(std::string& out, const Scenario& s, const Catalogue& c) {
  Block b(out, kBaseSection);
  const FileSection* kept = KeptSection(s, kBaseSection);
  std::vector<std::string> values;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    if (u.Kind != kKindStructure || !u.IsBase) continue;
    values.push_back(EntryValue(u.FileText, UnitValueText(c, s, u)));
  }
  values = WithKeptEntries(std::move(values), kept);
  std::string owner = s.BaseOwner < c.HouseTable.size() ? c.HouseTable[s.BaseOwner].Ident : "";
  const KeyLine* player = KeptKey(kept, "Player");
  if (!values.empty() && (!player || (player->Line.empty() && !player->Edited))) {
    b.Add("Player", owner);  // without it the list would not be read back
  } else {
    WriteOwned(b, kept, "Player", owner);
  }
  // The edits that add or remove a BASE structure mark the count.
  const KeyLine* count = KeptKey(kept, "Count");
  if (count && !count->Edited && !count->Line.empty()) {
    b.Add(count->Line);
  } else if (!count || count->Edited || !values.empty()) {
    b.Add("Count", std::to_string(values.size()));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    b.Add(ThreeDigitKey(static_cast<int>(i)), values[i]);
  }
  WriteOtherLines(b, kept);
  b.End();
}

void SelfBriefingsBlock(std::string& out, const Scenario& s) {
  Block b(out, kSelfBriefingsSection);
  const FileSection* kept = KeptSection(s, kSelfBriefingsSection);
  int count = std::min(s.CustomBriefingCount, kCustomBriefingMax);
  for (int k = 1; k <= count; ++k) {
    WriteOwned(b, kept, std::to_string(k), s.CustomBriefings[static_cast<size_t>(k)]);
  }
  WriteOtherLines(b, kept);
  b.End();
}

void CountryBlock(std::string& out, const Scenario& s, const std::string& ident,
                  const CountryValues& country) {
  Block b(out, ident);
  const FileSection* kept = KeptSection(s, ident);
  for (const CountryKey& k : kCountryFields) {
    WriteOwned(b, kept, k.Key, CountryKeyText(country, k.Field));
  }
  WriteOtherLines(b, kept);
  b.End();
}

void BasicBlock(std::string& out, const Scenario& s, const Catalogue& c) {
  Block b(out, kBasicSection);
  const FileSection* kept = KeptSection(s, kBasicSection);
  for (size_t k = 0; k < c.BasicTable.size(); ++k) {
    const std::string& key = c.BasicTable[k].Key;
    if (!key.empty()) WriteOwned(b, kept, key, s.BasicValues[k]);
  }
  WriteOtherLines(b, kept);
  b.End();
}

void TeamTypesBlock(std::string& out, const Scenario& s, const Catalogue& c) {
  Block b(out, kTeamTypesSection);
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    const TeamType& t = s.TeamList.Items(i);
    b.Add(*RecordLine(t.FileText, t.Name + "=" + TeamValueText(c, t)));
  }
  WriteOtherLines(b, KeptSection(s, kTeamTypesSection));
  b.End();
}

void TrigsBlock(std::string& out, const Scenario& s) {
  Block b(out, kTrigsSection);
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    const Trigger& t = s.TriggerList.Items(i);
    b.Add(*RecordLine(t.FileText, t.Name + "=" + TriggerValueText(t)));
  }
  WriteOtherLines(b, KeptSection(s, kTrigsSection));
  b.End();
}

void WaypointsBlock(std::string& out, const Scenario& s) {
  Block b(out, kWaypointsSection);
  const FileSection* kept = KeptSection(s, kWaypointsSection);
  for (int n = 0; n < kWaypointCount; ++n) {
    WriteOwned(b, kept, std::to_string(n), WaypointText(s.Waypoints[static_cast<size_t>(n)]));
  }
  WriteOtherLines(b, kept);
  b.End();
}

void CellTriggersBlock(std::string& out, const Scenario& s) {
  Block b(out, kCellTriggersSection);
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const CellTrigger& ct = s.CellTriggerList.Items(i);
    const KeyLine& file = ct.FileText;
    if (std::optional<std::string> line = RecordLine(file, CellTriggerLineText(s, ct))) {
      b.Add(*line);
    }
  }
  WriteOtherLines(b, KeptSection(s, kCellTriggersSection));
  b.End();
}

// The four object sections, objects in UnitList order and then the entries the model could not
// hold, each section numbered from 0.
// Only structures go into [Base]; any other object keeps its own section whatever its flag.
bool WrittenToBase(const PlacedObject& u) { return u.Kind == kKindStructure && u.IsBase; }

void ObjectBlocks(std::string& out, const Scenario& s, const Catalogue& c,
                  const Progress& progress) {
  std::vector<std::vector<std::string>> values(kKindStructure);
  bool anyObject = false;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    anyObject = anyObject || u.Kind >= kKindVehicle;
    if (u.Kind < kKindVehicle || u.Kind > kKindStructure || WrittenToBase(u)) continue;
    values[u.Kind - 1].push_back(EntryValue(u.FileText, UnitValueText(c, s, u)));
  }
  if (anyObject) progress(95);
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    Block b(out, ObjectSectionOf(kind));
    const FileSection* kept = KeptSection(s, ObjectSectionOf(kind));
    std::vector<std::string> all = WithKeptEntries(std::move(values[kind - 1]), kept);
    for (size_t i = 0; i < all.size(); ++i) b.Add(std::to_string(i), all[i]);
    WriteOtherLines(b, kept);
    b.End();
  }
}

// Returns a text naming the first reference past the end of TriggerList, or empty.
std::string BrokenTriggerReference(const Scenario& s) {
  int triggers = s.TriggerList.Count();
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    bool written = u.Kind >= kKindVehicle && u.Kind <= kKindStructure && !WrittenToBase(u);
    if (written && u.Trigger >= triggers) {
      return "object " + std::to_string(i) + " refers to trigger " + std::to_string(u.Trigger) +
             ", but there are only " + std::to_string(triggers) + " triggers";
    }
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    const CellTrigger& ct = s.CellTriggerList.Items(i);
    if (ct.Trigger >= triggers) {
      return "cell trigger " + std::to_string(i) + " refers to trigger " +
             std::to_string(ct.Trigger) + ", but there are only " + std::to_string(triggers) +
             " triggers";
    }
  }
  return {};
}

// [TERRAIN] is carried over as read until a terrain object is edited; then the list is written,
// each object as "cell=type" as the loader reads it.
void TerrainBlock(std::string& out, const Scenario& s, const Catalogue& c) {
  Block b(out, "TERRAIN");
  for (int i = 0; i < s.TerrainList.Count(); ++i) {
    const TerrainObject& t = s.TerrainList.Items(i);
    std::string ident =
        t.TerrainType < c.TerrainTable.size() ? c.TerrainTable[t.TerrainType].Ident : t.Ident;
    if (!ident.empty()) b.Add(std::to_string(t.Cell), ident);
  }
  b.End();
}

// [SMUDGE] is carried over as read until a smudge is edited; then the list is written in the
// game's form, "cell=NAME,cell,data".
void SmudgeBlock(std::string& out, const Scenario& s) {
  Block b(out, "SMUDGE");
  for (const SmudgeMark& mark : s.Smudges) {
    b.Add(std::to_string(mark.Cell),
          mark.Ident + "," + std::to_string(mark.Cell) + "," + std::to_string(mark.Data));
  }
  b.End();
}

// The packed lines a save writes: the imported ones, or the grids encoded once edited.
PackedSectionLines PackedLinesToWrite(const PackedSectionLines& imported, bool edited,
                                      const std::function<std::vector<std::string>()>& encode) {
  if (edited) return {true, encode()};
  return imported;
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
  const KeyLine* k = KeptKey(KeptSection(s, section), key);
  if (k && !k->Edited) return;
  ini.WriteKey(section, key, current);
}

// The data lines of the first section of that name that has any: the copy the game reads.
PackedSectionLines PackedLines(const IniFile& file, std::string_view name) {
  PackedSectionLines packed;
  for (const IniSection& section : file.Sections()) {
    if (section.Removed || !EqualsNoCase(section.Name, name)) continue;
    std::vector<std::string> lines;
    for (std::string_view line : section.Lines) {
      if (SplitIniLine(line)) lines.emplace_back(line);
    }
    if (packed.Present && lines.empty()) continue;
    packed = {true, std::move(lines)};
    if (!packed.Lines.empty()) break;
  }
  return packed;
}

template <typename Lines>
void AppendLines(std::string& out, const Lines& lines) {
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
}

// The text with the data lines of the packed sections replaced where a replacement is present:
// in the copy the game reads, other copies left alone; a section the text lacks is added.
std::string ReplacePackedSections(std::string_view text, const PackedSectionLines& mapPack,
                                  const PackedSectionLines& overlayPack) {
  IniFile target = IniFile::ParseBorrowed(text);
  const std::string_view names[] = {"MapPack", "OverlayPack"};
  const PackedSectionLines* replacement[] = {&mapPack, &overlayPack};
  const IniSection* chosen[] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    for (const IniSection& section : target.Sections()) {
      if (section.Removed || !EqualsNoCase(section.Name, names[i])) continue;
      if (!chosen[i]) chosen[i] = &section;
      bool hasData = false;
      for (std::string_view line : section.Lines) hasData = hasData || SplitIniLine(line);
      if (hasData) {
        chosen[i] = &section;
        break;
      }
    }
  }
  std::string out;
  if (text.starts_with(kUtf8Mark)) out += kUtf8Mark;
  AppendLines(out, target.Preamble());
  for (const IniSection& section : target.Sections()) {
    if (section.Removed) continue;
    out += section.Header + "\r\n";
    int which = &section == chosen[0] ? 0 : &section == chosen[1] ? 1 : -1;
    if (which < 0 || !replacement[which]->Present) {
      AppendLines(out, section.Lines);
      continue;
    }
    AppendLines(out, replacement[which]->Lines);
    out += "\r\n";
  }
  for (int i = 0; i < 2; ++i) {
    if (chosen[i] || !replacement[i]->Present) continue;
    out += "[" + std::string(names[i]) + "]\r\n";
    AppendLines(out, replacement[i]->Lines);
    out += "\r\n";
  }
  return out;
}

std::string BuildText(const Scenario& s, const Catalogue& c, std::string_view levelText,
                      const Progress& progress) {
  IniFile ini = IniFile::ParseBorrowed(levelText);
  progress(5);
  for (const std::string& name : OwnedSectionNames(c)) {
    while (ini.RemoveSection(name)) {
    }
  }
  for (const MapKey& k : kMapFields) {
    if (k.Section == kLegalSection) {
      WriteInPlace(ini, s, kLegalSection, k.Key, MapKeyText(s.MapInfo, k.Field));
    }
  }
  for (int k = 1; k <= kBriefingCount; ++k) {
    WriteInPlace(ini, s, kBriefingSection, std::to_string(k), s.Briefings[static_cast<size_t>(k)]);
  }
  // [TERRAIN] is carried over as read until a terrain object is edited.
  if (s.TerrainListEdited) {
    while (ini.RemoveSection("Terrain")) {
    }
  }
  if (s.SmudgesEdited) {
    while (ini.RemoveSection("Smudge")) {
    }
  }
  std::string out;
  // Room for the file as read and more: pages never written cost nothing, and a large file's
  // text is not copied again as it grows.
  out.reserve(ini.TextSize() + levelText.size() + (1u << 20));
  ini.AppendText(out);
  MapBlock(out, s);
  BaseBlock(out, s, c);
  SelfBriefingsBlock(out, s);
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string& ident = c.HouseTable[static_cast<size_t>(i)].Ident;
    if (!ident.empty()) CountryBlock(out, s, ident, s.Countries[static_cast<size_t>(i)]);
  }
  BasicBlock(out, s, c);
  progress(10);
  TeamTypesBlock(out, s, c);
  progress(25);
  TrigsBlock(out, s);
  progress(50);
  WaypointsBlock(out, s);
  progress(60);
  CellTriggersBlock(out, s);
  progress(75);
  ObjectBlocks(out, s, c, progress);
  if (s.TerrainListEdited) TerrainBlock(out, s, c);
  if (s.SmudgesEdited && !s.Smudges.empty()) SmudgeBlock(out, s);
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
  // A section that did not decode is never written from its (empty) grid.
  PackedSectionLines mapPack =
      PackedLinesToWrite(s.ImportedMapPack, s.CellGridEdited && !s.MapPackUndecoded,
                         [&] { return EncodeMapPackLines(s, c); });
  PackedSectionLines overlayPack =
      PackedLinesToWrite(s.ImportedOverlayPack, s.OverlayGridEdited && !s.OverlayPackUndecoded,
                         [&] { return EncodeOverlayPackLines(s); });
  std::string text =
      !mapPack.Present && !overlayPack.Present
          ? BuildText(s, c, levelText, progress)
          : BuildText(s, c, ReplacePackedSections(levelText, mapPack, overlayPack), progress);
  // The loader reads no more than the limit: a larger text could never be opened again.
  if (text.size() > kScenarioSizeLimit) {
    if (error) {
      *error = "the scenario would be saved as " + std::to_string(text.size()) +
               " bytes (its lines end in CR LF), more than the " +
               std::to_string(kScenarioSizeLimit >> 20) +
               " MB the program can open again; nothing was written";
    }
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<std::string> ScenarioText(const Scenario& s, const Catalogue& c,
                                        std::string_view levelText, std::string* error) {
  return ScenarioTextWith(s, c, levelText, Progress{nullptr}, error);
}

bool SaveScenario(Scenario& s, const Catalogue& c, const fs::path& path, Feedback& feedback,
                  std::string* error) {
  feedback.BeginProgressWindow();
  Progress progress{&feedback};
  std::optional<std::string> text = ScenarioTextWith(s, c, s.LoadedText, progress, error);
  bool saved = text && WriteFileAtomically(path, *text, error);
  progress(0);
  feedback.EndProgressWindow();
  if (saved) s.ScenarioPath = path.string();
  return saved;
}

std::optional<ImportedMap> ReadImportedMap(const fs::path& chosen, const Scenario& current,
                                           const Catalogue& c, std::string* error) {
  std::string text, reason;
  int code = 0;
  if (!ReadScenarioFile(chosen, text, code, reason)) {
    if (error) *error = reason;
    return std::nullopt;
  }
  const IniFile source = IniFile::ParseBorrowed(text);
  ImportedMap map;
  map.MapPack = PackedLines(source, "MapPack");
  map.OverlayPack = PackedLines(source, "OverlayPack");
  if (!map.MapPack.Present && !map.OverlayPack.Present) {
    if (error) *error = chosen.string() + ": holds no packed map";
    return std::nullopt;
  }
  for (MapCell& cell : map.CellGrid) cell.Template = 255;
  map.OverlayGrid.fill(-1);
  PackedMapBytes asRead;
  const int decoded = DecodePackedText(text, c, map.CellGrid, map.OverlayGrid, &asRead);
  if (decoded == kPackedOk) ConnectWalls(map.OverlayGrid);
  map.MapPackBytes = std::move(asRead.Map);
  map.OverlayPackBytes = std::move(asRead.Overlay);
  map.MapPackUndecoded = map.MapPack.Present && decoded != kPackedOk &&
                         decoded != kPackedNoOverlayPack && decoded != kPackedOverlayPackCorrupt;
  map.OverlayPackUndecoded = map.OverlayPack.Present && decoded != kPackedOk;
  // A section the chosen file lacks stays as the scenario has it.
  if (!map.MapPack.Present) {
    map.CellGrid = current.CellGrid;
    map.MapPack = current.ImportedMapPack;
    map.MapPackBytes = current.MapPackBytes;
    map.MapPackUndecoded = current.MapPackUndecoded;
  }
  if (!map.OverlayPack.Present) {
    map.OverlayGrid = current.OverlayGrid;
    map.OverlayPack = current.ImportedOverlayPack;
    map.OverlayPackBytes = current.OverlayPackBytes;
    map.OverlayPackUndecoded = current.OverlayPackUndecoded;
  }
  return map;
}

}  // namespace brindle
