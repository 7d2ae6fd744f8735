#include "cli/cli_commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/json_text.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/mission_check.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::array<Command, 4> kCommands{{
    {"info", "FILE", 1, 1, "print a JSON summary of the scenario", RunInfo},
    {"check", "FILE [--json]", 1, 2,
     "check the mission as the Errors page does: one line per finding (A: missing essential, "
     "B: broken link), exit 1 when any, 2 when the file cannot be read",
     RunCheck},
    {"roundtrip", "[--repack] IN OUT", 2, 3,
     "load IN and save it to OUT as the editor's save does (--repack: write [MapPack] and "
     "[OverlayPack] from the grids, as after a terrain edit)",
     RunRoundtrip},
    {"render", "FILE -o OUT.png [--preview] [--filters LIST]", 3, 6,
     "draw the map picture as the map view does (LIST: any of units,waypoints,celltriggers,"
     "terrain, or none; all by default), or with --preview the explorer's 384 by 384 preview",
     RunRender},
}};

std::string BoxText(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', '\n');
  return out;
}

}  // namespace

bool LoadScenarioFile(Context& context, const std::string& file, Scenario& scenario,
                      LoadResult& result) {
  ClearScenario(scenario);
  result = LoadScenario(scenario, context.catalogue, file, context.feedback);
  if (!result.FileRead) {
    context.err << "brindle-cli: cannot read " << result.Error << "\n";
    return false;
  }
  return true;
}

namespace {

int CountKind(const Scenario& s, int kind, bool base) {
  int n = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    n += u.Kind == kind && u.IsBase == base ? 1 : 0;
  }
  return n;
}

void WriteCounts(JsonWriter& json, const Scenario& s) {
  int waypoints = static_cast<int>(
      std::count_if(s.Waypoints.begin(), s.Waypoints.end(), [](int16_t w) { return w >= 0; }));
  const std::pair<std::string_view, int> counts[] = {
      {"vehicles", CountKind(s, kKindVehicle, false)},
      {"infantry", CountKind(s, kKindInfantry, false)},
      {"ships", CountKind(s, kKindShip, false)},
      {"structures", CountKind(s, kKindStructure, false)},
      {"base", CountKind(s, kKindStructure, true)},
      {"units_total", s.UnitList.Count()},
      {"cell_triggers", s.CellTriggerList.Count()},
      {"team_types", s.TeamList.Count()},
      {"triggers", s.TriggerList.Count()},
      {"terrain", s.TerrainList.Count()},
      {"waypoints", waypoints},
      {"custom_briefings", s.CustomBriefingCount},
  };
  json.Key("counts");
  json.BeginObject();
  for (const auto& [name, value] : counts) {
    json.Key(name);
    json.Number(value);
  }
  json.EndObject();
}

void WriteMap(JsonWriter& json, const Scenario& s) {
  json.Key("theater");
  json.BeginObject();
  json.Key("written");
  auto map = s.FileSections.find("Map");
  const KeyLine* theater = nullptr;
  if (map != s.FileSections.end()) {
    auto it = map->second.Keys.find("Theater");
    if (it != map->second.Keys.end() && !it->second.Line.empty()) theater = &it->second;
  }
  if (theater) {
    json.String(ProfileValue(SplitIniLine(theater->Line)->second));
  } else {
    json.Null();
  }
  json.Key("model");
  json.String(s.MapInfo.Snow ? "Snow" : "Temperate");
  json.EndObject();
  json.Key("map");
  json.BeginObject();
  const std::pair<std::string_view, int> fields[] = {{"x", s.MapInfo.X},
                                                     {"y", s.MapInfo.Y},
                                                     {"width", s.MapInfo.Width},
                                                     {"height", s.MapInfo.Height}};
  for (const auto& [name, value] : fields) {
    json.Key(name);
    json.Number(value);
  }
  json.EndObject();
}

void WriteBasic(JsonWriter& json, const Catalogue& c, const Scenario& s) {
  json.Key("basic");
  json.BeginObject();
  for (size_t k = 0; k < c.BasicTable.size(); ++k) {
    if (c.BasicTable[k].Key.empty()) continue;
    json.Key(c.BasicTable[k].Key);
    json.String(s.BasicValues[k]);
  }
  json.EndObject();
  json.Key("base_owner");
  json.String(s.BaseOwner < c.HouseTable.size() ? c.HouseTable[s.BaseOwner].Ident : "");
}

void WritePacked(JsonWriter& json, int code) {
  json.Key("packed_map");
  json.BeginObject();
  json.Key("code");
  json.Number(code);
  json.Key("decoded");
  json.Bool(code == kPackedOk);
  json.Key("status");
  json.String(code == kPackedOk ? std::string_view("ok") : DecodeResultText(code));
  json.EndObject();
}

// Lines of owned sections that the model does not hold, by section: "kept_as_written" are
// entries the save writes back unchanged, "unread" the other lines it carries after the keys.
void WriteKeptLines(JsonWriter& json, const Scenario& s) {
  for (bool entries : {true, false}) {
    json.Key(entries ? "kept_as_written" : "unread_lines");
    json.BeginObject();
    for (const auto& [name, section] : s.FileSections) {
      std::vector<std::string> lines;
      if (entries) {
        for (const KeptEntry& e : section.KeptEntries) lines.push_back(e.Line);
      } else {
        lines = section.OtherLines.Lines();
      }
      if (lines.empty()) continue;
      json.Key(name);
      json.BeginArray();
      for (const std::string& line : lines) json.String(line);
      json.EndArray();
    }
    json.EndObject();
  }
}

}  // namespace

int StderrFeedback::ShowBox(std::string_view caption, std::string_view text, int style) {
  err_ << caption << ": " << BoxText(text) << "\n";
  return (style & 0x0F) == kStyleYesNo ? kButtonNo : kButtonOk;
}

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.Name == name) return &command;
  }
  return nullptr;
}

int RunInfo(Context& context, std::span<const std::string> args) {
  auto owned = std::make_unique<Scenario>();
  Scenario& scenario = *owned;
  LoadResult result;
  if (!LoadScenarioFile(context, args[0], scenario, result)) return kExitFailure;
  JsonWriter json;
  json.BeginObject();
  json.Key("file");
  json.FileName(args[0]);
  WriteMap(json, scenario);
  WriteCounts(json, scenario);
  WriteBasic(json, context.catalogue, scenario);
  WritePacked(json, result.PackedMap);
  WriteKeptLines(json, scenario);
  json.EndObject();
  context.out << json.Text() << "\n";
  return kExitOk;
}

int RunRoundtrip(Context& context, std::span<const std::string> args) {
  std::vector<std::string> files;
  bool repack = false;
  for (const std::string& arg : args) {
    if (arg == "--repack") {
      repack = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    context.err << "brindle-cli: roundtrip takes [--repack] IN OUT\n";
    return kExitUsage;
  }
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, files[0], *scenario, result)) return kExitFailure;
  if (repack) {  // as if the terrain and the overlays had been edited
    scenario->CellGridEdited = true;
    scenario->OverlayGridEdited = true;
  }
  std::string error;
  if (!SaveScenario(*scenario, context.catalogue, files[1], context.feedback, &error)) {
    context.err << "brindle-cli: cannot save " << files[1] << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

namespace {

char StatusLetter(FindingStatus status) { return status == FindingStatus::Missing ? 'A' : 'B'; }

void WriteFindingsJson(std::ostream& out, const Scenario& s,
                       const std::vector<MissionFinding>& findings) {
  JsonWriter json;
  json.BeginArray();
  for (const MissionFinding& f : findings) {
    json.BeginObject();
    json.Key("rule");
    json.String(f.Rule);
    json.Key("status");
    json.String(std::string(1, StatusLetter(f.Status)));
    json.Key("text");
    json.String(f.Text);
    if (f.Cell >= 0) {
      json.Key("cell");
      json.Number(f.Cell);
    }
    if (f.TriggerIndex >= 0 && f.TriggerIndex < s.TriggerList.Count()) {
      json.Key("trigger");
      json.String(s.TriggerList.Items(f.TriggerIndex).Name);
    }
    if (f.TeamIndex >= 0 && f.TeamIndex < s.TeamList.Count()) {
      json.Key("team");
      json.String(s.TeamList.Items(f.TeamIndex).Name);
    }
    if (!f.Section.empty()) {
      json.Key("section");
      json.String(f.Section);
    }
    json.EndObject();
  }
  json.EndArray();
  out << json.Text() << "\n";
}

}  // namespace

int RunCheck(Context& context, std::span<const std::string> args) {
  bool asJson = args.size() == 2 && args[1] == "--json";
  if (args.size() == 2 && !asJson) {
    context.err << "brindle-cli: check takes FILE and an optional --json, not " << args[1] << "\n";
    return kExitUsage;
  }
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, args[0], *scenario, result)) return kExitUnreadable;
  std::vector<MissionFinding> findings =
      CheckMission(*scenario, context.catalogue, scenario->LoadedText);
  if (asJson) {
    WriteFindingsJson(context.out, *scenario, findings);
  } else {
    for (const MissionFinding& f : findings) {
      context.out << StatusLetter(f.Status) << " " << f.Text << "\n";
    }
  }
  return findings.empty() ? kExitOk : kExitFailure;
}

}  // namespace brindle::cli
