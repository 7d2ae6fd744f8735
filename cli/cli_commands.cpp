/*
 * Implements the command-line front end: a static command table drives lookup, usage and help, and
 * the info, check and roundtrip commands each load scenarios, then print JSON or plain findings or
 * save a copy. Info and check parse their arguments through one shared parser that offers unknown
 * options to a callback from the command. Work over several files goes through RunOverFiles, which
 * gives each file its own output buffers and copies them to the real streams as reports come in. A
 * scenario must be loaded before it is summarised, checked or saved, and a failed load ends the
 * work on that file. Exit codes carry the outcome upward, and check also uses them as an index for
 * its closing count.
 */
#include "cli/cli_commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/file_batch.h"
#include "cli/json_text.h"
#include "gamedata/game_files.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/mission_check.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle::cli {
namespace {

namespace fs = std::filesystem;

// The largest size_t, so no argument count can exceed it.
constexpr size_t kAnyNumber = static_cast<size_t>(-1);

// PrintUsage and PrintHelp list the rows in this order. The size is spelled out: a fifth row
// without raising the 4 does not compile, while a row too few leaves an empty command in the
// listings. The array lives as long as the program, so pointers and spans into it stay valid.
constexpr std::array<Command, 4> kCommands{{
    {"info", "FILE... [-j N] [--game-dir DIR]", 1, kAnyNumber,
     "print a JSON summary of each scenario (one object per line for several files); "
     "--game-dir adds the archives of the game installed in DIR and how many names each holds",
     RunInfo},
    {"check", "FILE... [--json] [-j N]", 1, kAnyNumber,
     "check the mission as the Errors page does: one line per finding (A: missing essential, "
     "B: broken link), for several files under each file's name and with a closing count; exit "
     "1 when any rule fires, 2 when a file cannot be read",
     RunCheck},
    {"roundtrip", "[--repack] IN OUT", 2, 3,
     "load IN and save it to OUT as the editor's save does (--repack: write [MapPack] and "
     "[OverlayPack] from the grids, as after a terrain edit)",
     RunRoundtrip},
    {"render", "FILE... -o OUT [--preview] [--filters LIST] [-j N] [--game-dir DIR]", 3, kAnyNumber,
     "draw the map picture as the map view does (LIST: any of units,waypoints,celltriggers,"
     "terrain, or none; all by default), or with --preview the explorer's 384 by 384 preview; "
     "OUT is the picture, or a folder that gets NAME.png for each FILE; --game-dir draws with "
     "the pictures of the game installed in DIR",
     RunRender},
}};

// Carriage returns become newlines one for one, so "a\rb" prints as two lines on a terminal
// instead of "b" overwriting "a".
std::string BoxText(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', '\n');
  return out;
}

}  // namespace

// False means the file could not be read, and the message is then already in context.err, so
// callers just return their own exit code. Other trouble, such as a packed map that does not
// decode, still gives true and is left in result for the caller to report.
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

// The base flag has to match as well as the kind, so WriteCounts can split structures into two
// groups that do not overlap: those placed on the map with false, those of the base list with
// true.
int CountKind(const Scenario& s, int kind, bool base) {
  int n = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const PlacedObject& u = s.UnitList.Items(i);
    n += u.Kind == kind && u.IsBase == base ? 1 : 0;
  }
  return n;
}

void WriteCounts(JsonWriter& json, const Scenario& s) {
  // A negative waypoint counts as not set, while cell 0 is a real place: -1, 0, 5 gives 2.
  int waypoints = static_cast<int>(
      std::count_if(s.Waypoints.begin(), s.Waypoints.end(), [](int16_t w) { return w >= 0; }));
  // The order here is the order of the keys in the output. "units_total" is the length of the
  // whole unit list rather than a sum of the rows above it, so an object that matches none of them
  // still shows up there.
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

// Prints the theater twice: "written" is the value on the file's own Theater line, "model" is what
// the loaded scenario holds. Comparing the two shows where the loader settled on something other
// than what the file says.
void WriteMap(JsonWriter& json, const Scenario& s) {
  json.Key("theater");
  json.BeginObject();
  json.Key("written");
  // Looked up with find because the scenario is const and a missing section must stay missing. No
  // [Map] section, no Theater key and an empty line all leave the pointer null, which prints as a
  // JSON null.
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
  // The model knows one flag only, so whatever the file says, this is one of two words.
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

// Table and values run in parallel: BasicValues[k] belongs to BasicTable[k], so the scenario needs
// at least as many values as the table has rows.
void WriteBasic(JsonWriter& json, const Catalogue& c, const Scenario& s) {
  json.Key("basic");
  json.BeginObject();
  for (size_t k = 0; k < c.BasicTable.size(); ++k) {
    // A row without a key is passed over but keeps its index. With keys A, none, B the output
    // holds values 0 and 2, so the rows must not be compacted on one side alone.
    if (c.BasicTable[k].Key.empty()) continue;
    json.Key(c.BasicTable[k].Key);
    json.String(s.BasicValues[k]);
  }
  json.EndObject();
  json.Key("base_owner");
  // BaseOwner is an index into the house table. One past the end or beyond gives an empty string
  // instead of a read outside the table.
  json.String(s.BaseOwner < c.HouseTable.size() ? c.HouseTable[s.BaseOwner].Ident : "");
}

// The raw code is printed beside its text so that scripts can test the number or the "decoded"
// flag without depending on the wording.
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
  // Two passes over the same sections, since each list is a JSON object of its own and one must be
  // closed before the next begins. Both objects are printed even when empty, but a section with no
  // lines to show is left out of them.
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

// Nobody can answer a box here, so the text goes to the error stream and an answer is made up at
// once. Under RunOverFiles that stream is the buffer of the one file, which keeps the message with
// its file.
int StderrFeedback::ShowBox(std::string_view caption, std::string_view text, int style) {
  err_ << caption << ": " << BoxText(text) << "\n";
  // The low four bits of the style choose the buttons, and the mask drops the rest, so 0x34
  // compares as 0x04. A yes/no question is answered No, and other boxes are answered OK.
  return (style & 0x0F) == kStyleYesNo ? kButtonNo : kButtonOk;
}

std::span<const Command> Commands() { return kCommands; }

// The name must match exactly, case included. An unknown name gives null, which the caller has to
// test before using the result.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.Name == name) return &command;
  }
  return nullptr;
}

void PrintUsage(std::ostream& out) {
  out << "usage: brindle-cli COMMAND ARGUMENTS\n";
  for (const Command& command : kCommands) {
    out << "  brindle-cli " << command.Name << " " << command.Arguments << "\n";
  }
  out << "Try 'brindle-cli --help' for more.\n";
}

namespace {

// The text in lines of at most width characters, each starting with indent spaces.
std::string Wrapped(std::string_view text, size_t indent, size_t width) {
  std::string out, line;
  for (const std::string& word : SplitFields(text, ' ')) {
    // Counts the indent, the line so far, one space and the new word. With indent 6 and width 88,
    // a line of 75 characters still takes a word of 6 (88 in all) but not one of 7. A word too
    // long for the width gets a line to itself, as an empty line is never broken.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is still pending when the words run out. Empty text leaves nothing pending and
  // gives an empty result.
  if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
  return out;
}

}  // namespace

// The command list comes from kCommands, so a new row appears by itself. The options and exit
// codes below it are plain text and have to be kept in step with ParseJobs and the Run functions
// by hand.
void PrintHelp(std::ostream& out) {
  out << "Usage: brindle-cli COMMAND ARGUMENTS\n"
         "Runs the Brindlewood editor's loader, writer, mission check and renderer on Red Alert\n"
         "scenario files (.ini, .mpr) without a window, for scripts and tests.\n\n"
         "Commands:\n";
  for (const Command& command : kCommands) {
    out << "  " << command.Name << " " << command.Arguments << "\n"
        << Wrapped(command.Summary, 6, 88);
  }
  out << "\nOptions:\n"
         "  -j, --jobs N   work on N files side by side (default: the CPUs the program may use);\n"
         "                 the output keeps the order of the files\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "  --             end of the options: every later argument is a file\n\n"
         "The catalogue init.dat is read from the current folder when it holds one, else from\n"
         "beside the program, else from ../share/brindlewood/ next to it. Nothing is written but\n"
         "the files named on the command line.\n\n"
         "Exit status: 0 on success; 1 when a file cannot be read or written (check: when any\n"
         "rule fires); 2 for a wrong command line (check: when a file cannot be read). Over\n"
         "several files the worst of them.\n";
}

// Returns the exit code so that a command can report a wrong command line and leave in one
// statement.
int UsageError(Context& context, std::string_view command, const std::string& message) {
  context.err << "brindle-cli " << command << ": " << message << "\n";
  PrintUsage(context.err);
  return kExitUsage;
}

namespace {

// -j N, -jN, --jobs N, --jobs=N at args[i]: the arguments taken (0: not this option).
size_t ParseJobs(std::span<const std::string> args, size_t i, unsigned& threads,
                 std::string& error) {
  const std::string& arg = args[i];
  std::string value;
  size_t taken = 0;
  // The exact spellings are tested before the prefixes: "-j" also starts with "-j" and would
  // otherwise yield an empty value instead of taking the next argument.
  if (arg == "-j" || arg == "--jobs") {
    if (i + 1 >= args.size()) {
      error = arg + " needs a number";
      return 1;
    }
    value = args[i + 1];
    taken = 2;
  } else if (arg.starts_with("--jobs=")) {
    value = arg.substr(7);
    // Takes whatever else begins with -j: "-j4" gives "4", while "-jobs" gives "obs" and is turned
    // down by the digit test below.
    taken = 1;
  } else if (arg.starts_with("-j")) {
    value = arg.substr(2);
    taken = 1;
  } else {
    return 0;
  }
  // At most four digits reach std::stoi, so it can neither throw nor overflow. "0008" is accepted
  // as 8, "12345" fails on length, and "0" passes here but fails the test for at least 1.
  const bool digits =
      !value.empty() && value.size() <= 4 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || std::stoi(value) < 1) {
    error = "-j takes a number of threads from 1 to 9999, not '" + value + "'";
  } else {
    threads = static_cast<unsigned>(std::stoi(value));
  }
  return taken;
}

}  // namespace

// An empty return means success; otherwise it is the message for UsageError, and line may be
// partly filled. Files are appended in the order given, and Threads keeps its default without a
// -j. For "-j 4 a.ini --json" the steps are 2, 1 and 1 arguments, the last taken by the callback.
std::string ParseFileCommandLine(std::span<const std::string> args, FileCommandLine& line,
                                 const OptionParser& option) {
  bool options = true;
  for (size_t i = 0; i < args.size();) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as file names, and after "--" everything does, which
    // is how a file whose name starts with a dash can be given.
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      line.Files.push_back(arg);
      ++i;
      continue;
    }
    if (arg == "--") {
      options = false;
      ++i;
      continue;
    }
    std::string error;
    size_t taken = ParseJobs(args, i, line.Threads, error);
    // The shared -j is tried first, so a command's own option must not begin with "-j": ParseJobs
    // would claim it before the callback saw it.
    if (taken == 0 && option) taken = option(args, i, error);
    // The error is tested before the count, because a failed option may report any count. Past the
    // next line taken is at least 1, so the loop always moves on.
    if (!error.empty()) return error;
    if (taken == 0) return "unknown option '" + arg + "'";
    i += taken;
  }
  if (line.Files.empty()) return "no scenario file given";
  return {};
}

// Work may run for several files side by side, so it must write through the Context it is given
// and treat what it shares with other files, such as the catalogue, as read-only. The before
// callback sees a finished report just ahead of its text.
int RunOverFiles(Context& context, const FileCommandLine& line,
                 const std::function<int(Context& file, size_t index)>& work,
                 const std::function<void(const FileReport& report)>& before) {
  return ForEachFile(
      line.Files.size(), line.Threads,
      [&](size_t i) {
        std::ostringstream out, err;
        StderrFeedback feedback(err);
        // Catalogue and display are the caller's own, while feedback and both streams belong to
        // this file alone, so messages of files worked on at once do not mix.
        Context file{context.catalogue, context.display, feedback, out, err};
        FileReport report;
        report.Exit = work(file, i);
        report.Out = std::move(out).str();
        report.Err = std::move(err).str();
        return report;
      },
      [&](size_t, const FileReport& report) {
        // Runs ahead of the file's own text, which lets RunCheck put a comma between two array
        // elements.
        if (before) before(report);
        context.out << report.Out;
        context.err << report.Err;
        context.out.flush();
      });
}

namespace {

// The archives mounted from a game folder, in the order they were, and what was left out.
void WriteGameArchives(JsonWriter& json, const gamedata::GameFiles& game) {
  json.Key("game");
  json.BeginObject();
  json.Key("folder");
  json.FileName(game.Folder().string());
  json.Key("archives");
  json.BeginArray();
  for (const gamedata::MountedArchive& archive : game.Archives()) {
    json.BeginObject();
    json.Key("name");
    json.String(archive.Name);
    json.Key("inside");
    // Null marks an archive that has no parent, so a script need not treat an empty name as a
    // special case.
    if (archive.Parent.empty()) {
      json.Null();
    } else {
      json.String(archive.Parent);
    }
    json.Key("encrypted");
    json.Bool(archive.Archive.Encrypted);
    json.Key("names");
    json.Number(static_cast<long long>(archive.Archive.Entries.size()));
    json.EndObject();
  }
  json.EndArray();
  json.Key("problems");
  json.BeginArray();
  for (const std::string& problem : game.Problems()) json.String(problem);
  json.EndArray();
  json.EndObject();
}

// The summary is built whole and written in one go, so a file that fails to load leaves nothing on
// the output stream. A null game leaves out the "game" key; otherwise the same mounted game is
// read for each file and must not change meanwhile.
int InfoOf(Context& context, const std::string& file, bool oneLine,
           const gamedata::GameFiles* game) {
  auto owned = std::make_unique<Scenario>();
  Scenario& scenario = *owned;
  LoadResult result;
  if (!LoadScenarioFile(context, file, scenario, result)) return kExitFailure;
  JsonWriter json(oneLine);
  json.BeginObject();
  json.Key("file");
  json.FileName(file);
  WriteMap(json, scenario);
  WriteCounts(json, scenario);
  WriteBasic(json, context.catalogue, scenario);
  WritePacked(json, result.PackedMap);
  WriteKeptLines(json, scenario);
  if (game != nullptr) WriteGameArchives(json, *game);
  json.EndObject();
  context.out << json.Text() << "\n";
  return kExitOk;
}

}  // namespace

int RunInfo(Context& context, std::span<const std::string> args) {
  FileCommandLine line;
  std::optional<std::string> gameDir;
  auto option = [&](std::span<const std::string> a, size_t i, std::string& error) -> size_t {
    // Returning 0 hands the argument back to the parser, which then reports it as unknown. If the
    // option is given twice, the later folder wins.
    if (a[i] != "--game-dir") return 0;
    if (i + 1 >= a.size()) {
      error = "--game-dir needs a value";
      return 1;
    }
    gameDir = a[i + 1];
    return 2;
  };
  if (std::string error = ParseFileCommandLine(args, line, option); !error.empty()) {
    return UsageError(context, "info", error);
  }
  std::optional<gamedata::GameFiles> game;
  // Mounted once, before any scenario is read, so a bad folder ends the command with a single
  // message rather than one for each file.
  if (gameDir) {
    auto mounted = gamedata::GameFiles::Mount(*gameDir);
    if (!mounted) {
      context.err << "brindle-cli info: " << mounted.Error() << "\n";
      return kExitFailure;
    }
    game = std::move(*mounted);
  }
  // One file keeps the indented summary; several give one object per line.
  const bool oneLine = line.Files.size() > 1;
  return RunOverFiles(context, line, [&](Context& file, size_t i) {
    return InfoOf(file, line.Files[i], oneLine, game ? &*game : nullptr);
  });
}

// Parses its arguments itself, since it takes exactly two names in a fixed order and no -j.
// "--repack" may stand anywhere before a "--".
int RunRoundtrip(Context& context, std::span<const std::string> args) {
  std::vector<std::string> files;
  bool repack = false;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--repack") {
      repack = true;
    } else if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError(context, "roundtrip", "unknown option '" + arg + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return UsageError(context, "roundtrip", "takes [--repack] IN OUT");
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, files[0], *scenario, result)) return kExitFailure;
  if (repack) {  // as if the terrain and the overlays had been edited
    // Set after the load, which begins by clearing the scenario; the writer is then to build both
    // packs from the grids.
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

// The letters are those the help text explains. Any status other than Missing becomes B, so a new
// status needs a case here.
char StatusLetter(FindingStatus status) { return status == FindingStatus::Missing ? 'A' : 'B'; }

void WriteFindingsJson(JsonWriter& json, const Scenario& s,
                       const std::vector<MissionFinding>& findings) {
  json.BeginArray();
  for (const MissionFinding& f : findings) {
    json.BeginObject();
    json.Key("rule");
    json.String(f.Rule);
    json.Key("status");
    json.String(std::string(1, StatusLetter(f.Status)));
    json.Key("text");
    json.String(f.Text);
    // Cell 0 is valid and gets printed; a negative value means the finding has no place on the
    // map. The optional keys below are likewise left out, not written as null.
    if (f.Cell >= 0) {
      json.Key("cell");
      json.Number(f.Cell);
    }
    // Both ends are tested, so a finding that names no trigger, or one beyond the list, never
    // reaches Items.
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
}

// How the check of one file printed among several.
enum class CheckLayout { Single, Listed, JsonSingle, JsonListed };

// The exit code tells the outcome: kExitOk without findings, kExitFailure with some,
// kExitUnreadable when the load failed. RunCheck counts by these values, so they must stay
// distinct.
int CheckOf(Context& context, const std::string& file, CheckLayout layout) {
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, file, *scenario, result)) {
    // Among several files an unreadable one still needs its entry on the output, or the list would
    // be short of a file. Alone, it leaves the output empty and only the error stream speaks.
    if (layout == CheckLayout::Listed) {
      context.out << file << ": unreadable\n";
    } else if (layout == CheckLayout::JsonListed) {
      JsonWriter json(true);
      json.BeginObject();
      json.Key("file");
      json.FileName(file);
      json.Key("result");
      json.String("unreadable");
      json.EndObject();
      // Ends without a newline because RunCheck writes the separators between the elements and the
      // line end after the last.
      context.out << json.Text();
    }
    return kExitUnreadable;
  }
  std::vector<MissionFinding> findings =
      CheckMission(*scenario, context.catalogue, scenario->LoadedText);
  const char* indent = "";
  switch (layout) {
    case CheckLayout::JsonSingle:
    case CheckLayout::JsonListed: {
      // {"kind": "campaign" or "multiplayer", "findings": [...]}: which rules the check took;
      // among several files with the file and its result first.
      const bool listed = layout == CheckLayout::JsonListed;
      JsonWriter json(listed);
      json.BeginObject();
      if (listed) {
        json.Key("file");
        json.FileName(file);
        json.Key("result");
        json.String(findings.empty() ? "clean" : "findings");
      }
      json.Key("kind");
      json.String(std::string(MissionKindName(MissionKindOf(*scenario))));
      json.Key("findings");
      WriteFindingsJson(json, *scenario, findings);
      json.EndObject();
      context.out << json.Text() << (listed ? "" : "\n");
      break;
    }
    case CheckLayout::Listed:
      context.out << file << ": ";
      if (findings.empty()) {
        context.out << "clean\n";
      } else {
        context.out << findings.size() << (findings.size() == 1 ? " finding\n" : " findings\n");
      }
      // The listed layout goes on into the single one, which prints the same lines, now set in by
      // two spaces under the file's name.
      indent = "  ";
      [[fallthrough]];
    case CheckLayout::Single:
      for (const MissionFinding& f : findings) {
        context.out << indent << StatusLetter(f.Status) << " " << f.Text << "\n";
      }
      break;
  }
  return findings.empty() ? kExitOk : kExitFailure;
}

}  // namespace

int RunCheck(Context& context, std::span<const std::string> args) {
  FileCommandLine line;
  bool asJson = false;
  auto option = [&](std::span<const std::string> a, size_t i, std::string&) -> size_t {
    if (a[i] != "--json") return 0;
    asJson = true;
    return 1;
  };
  if (std::string error = ParseFileCommandLine(args, line, option); !error.empty()) {
    return UsageError(context, "check", error);
  }
  // One file prints its findings alone, as scripts have read it; several are told under their
  // names and counted at the end, or as one array of per-file objects.
  if (line.Files.size() == 1) {
    // Writes straight to the caller's streams without buffering, so a -j has no effect for one
    // file.
    return CheckOf(context, line.Files[0], asJson ? CheckLayout::JsonSingle : CheckLayout::Single);
  }
  const CheckLayout layout = asJson ? CheckLayout::JsonListed : CheckLayout::Listed;
  size_t counts[3] = {0, 0, 0};  // clean, with findings, unreadable
  bool first = true;
  // The array is put together from three places: for two files the output is "[", the first
  // object, a comma and line break, the second object, then "]" on its own line.
  if (asJson) context.out << "[\n";
  const int worst = RunOverFiles(
      context, line, [&](Context& file, size_t i) { return CheckOf(file, line.Files[i], layout); },
      [&](const FileReport& report) {
        // The exit code is the index, which relies on 0 for clean, 1 for findings and 2 for
        // unreadable. The cap keeps a higher code inside the three counters.
        ++counts[std::min(report.Exit, 2)];
        // The comma goes before every element but the first, as this callback runs before the
        // file's text is written and cannot tell whether another file follows.
        if (asJson && !first) context.out << ",\n";
        first = false;
      });
  if (asJson) {
    context.out << "\n]\n";
  } else {
    context.out << line.Files.size() << (line.Files.size() == 1 ? " file: " : " files: ")
                << counts[0] << " clean, " << counts[1] << " with findings, " << counts[2]
                << " unreadable\n";
  }
  return worst;
}

}  // namespace brindle::cli
