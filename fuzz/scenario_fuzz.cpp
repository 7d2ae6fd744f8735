// LoadScenario, an unedited SaveScenario and a second load. Every line of the input survives the
// save: as written, or (in the sections whose entries the writer numbers anew) its value; only
// [Digest], blank lines, the headers of the editor's sections and the counts it writes itself
// may change.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "fuzz/fuzz_support.h"
#include "model/text_rules.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "scenario_io/section_group.h"

using namespace brindle;

namespace {

bool Renumbered(std::string_view section) {
  for (std::string_view name : {"UNITS", "INFANTRY", "SHIPS", "STRUCTURES", "Base"}) {
    if (EqualsNoCase(section, name)) return true;
  }
  return false;
}

std::string TrimmedValue(std::string_view line) {
  auto kv = SplitIniLine(line);
  return kv ? std::string(kv->second) : std::string();
}

void CheckEveryLineSurvives(const std::string& input, const std::string& saved) {
  const IniFile before = IniFile::Parse(input);
  const IniFile after = IniFile::Parse(saved);
  std::unordered_set<std::string_view> lines;
  std::unordered_set<std::string> values;
  for (std::string_view line : after.Preamble()) lines.insert(line);
  for (const IniSection& section : after.Sections()) {
    for (std::string_view line : section.Lines) {
      lines.insert(line);
      if (SplitIniLine(line)) values.insert(TrimmedValue(line));
    }
  }
  for (std::string_view line : before.Preamble()) {
    if (!IsBlankLine(line) && !lines.count(line))
      fuzz::Fail("preamble line lost: " + std::string(line));
  }
  std::unordered_set<std::string> seenKeys;
  for (const IniSection& section : before.Sections()) {
    if (EqualsNoCase(section.Name, "Digest")) continue;
    const bool renumbered = Renumbered(section.Name);
    for (std::string_view line : section.Lines) {
      auto kv = SplitIniLine(line);
      // A repeated key of a numbered section is an object of the first line's value to the
      // game, and the writer writes it so; its own text is not kept.
      bool repeated =
          kv && !seenKeys.insert(LowerAscii(section.Name) + '\n' + LowerAscii(kv->first)).second;
      if (IsBlankLine(line) || lines.count(line)) continue;
      if (renumbered && kv) {
        if (repeated || EqualsNoCase(kv->first, "Count")) continue;
        if (values.count(TrimmedValue(line))) continue;
      }
      fuzz::Fail("line of [" + section.Name + "] lost: " + std::string(line));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::ScratchDir();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(dir / "in.ini", input);
  static auto scenario = std::make_unique<Scenario>();
  fuzz::QuietFeedback feedback;
  ClearScenario(*scenario);
  LoadResult first = LoadScenario(*scenario, fuzz::ShippedCatalogue(), dir / "in.ini", feedback);
  if (!first.FileRead) {
    // Text that looks like UTF-16 or UTF-32 is refused by design; nothing else is.
    if (WideTextKind(input).empty()) fuzz::Fail("a regular file could not be read: " + first.Error);
    return 0;
  }
  std::string error;
  if (!SaveScenario(*scenario, fuzz::ShippedCatalogue(), dir / "out.ini", feedback, &error)) {
    // The writer refuses references past the end of the trigger list; nothing else.
    if (error.find("trigger") == std::string::npos) fuzz::Fail("save failed: " + error);
    return 0;
  }
  std::string saved;
  if (ReadScenarioText(dir / "out.ini", saved) != kPackedOk) fuzz::Fail("saved file unreadable");
  CheckEveryLineSurvives(input, saved);
  ClearScenario(*scenario);
  LoadScenario(*scenario, fuzz::ShippedCatalogue(), dir / "out.ini", feedback);
  return 0;
}
