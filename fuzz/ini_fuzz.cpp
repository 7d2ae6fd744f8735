// IniFile: parsing anything; written text parses back to itself; no line is lost; reads and
// writes on the parsed file keep their promises. The explorer's header values read from it too.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_header.h"
#include "scenario_io/section_group.h"

using namespace brindle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  IniFile ini = IniFile::Parse(input);
  const std::string text = ini.Text();
  if (IniFile::Parse(text).Text() != text) fuzz::Fail("parse, write, parse again changed the text");
  size_t lines = 0, written = 0;
  ForEachLine(input, [&](std::string_view) { ++lines; });
  ForEachLine(text, [&](std::string_view) { ++written; });
  if (lines != written) fuzz::Fail("lines lost or added");
  if (auto header = ReadScenarioHeaderValues(ini)) {
    MapSizeLabel(*header);
    MissionNameLabel(*header);
    TheaterLabel(*header);
  }

  // Look-ups and edits named by the input's own sections and keys.
  for (const IniSection& section : ini.Sections()) {
    SectionGroup group(ini, section.Name);
    for (const std::string& key : ini.KeyList(section.Name)) {
      std::string value = ini.ReadText(section.Name, key, "");
      if (value.size() > IniFile::kValueLimit) fuzz::Fail("value beyond the limit");
      ini.ReadInteger(section.Name, key, 0);
    }
    // Every line the game takes as an entry is found in its group.
    for (std::string_view line : section.Lines) {
      if (auto key = GameEntryKey(line); key && !group.Find(*key))
        fuzz::Fail("an entry is not in its group");
    }
    if (ini.Sections().size() > 64) break;
  }
  if (!ini.Sections().empty()) {
    const std::string name = ini.Sections().front().Name;
    const std::string key = "FuzzKey";
    ini.WriteKey(name, key, "written");
    // The first live section of that name gets the key, unless an earlier line already has it.
    if (ini.HasSection(name) && ini.ReadText(name, key, "").empty())
      fuzz::Fail("a written key cannot be read");
    ini.RemoveSection(name);
  }
  ini.WriteKey("Fresh Section", "k", "v");
  if (ini.ReadText("Fresh Section", "k", "") != "v") fuzz::Fail("a new section cannot be read");
  IniFile again = IniFile::Parse(ini.Text());
  if (again.Text() != ini.Text()) fuzz::Fail("edited text does not parse back to itself");
  return 0;
}
