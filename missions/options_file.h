#pragma once
// The user's options as the Options page edits them: the three directories of section DIR and
// the four display options of section OPTIONS, written key by key into the options file (the
// program's "init.dat", or the user's copy of it), leaving the catalogue's sections as they are.

#include <cstdint>
#include <filesystem>
#include <string>

namespace brindle {

struct ProgramOptions {
  std::string GameDir;  // ends in a separator unless empty
  std::string MissionDir;
  std::string RulesEditorPath;
  bool OptionBackground = true;
  bool OptionUnits = true;
  uint32_t WaypointColour = 0xFFFFFF;  // 0x00BBGGRR
  uint32_t CellTriggerColour = 0x000080;
  bool operator==(const ProgramOptions&) const = default;
};

// Writes DIR (RA, Map, Rules as given) and OPTIONS (switches as "1"/"0", colours in decimal)
// into the file, which is made when absent and replaced only whole. False with the reason.
bool WriteOptions(const std::filesystem::path& optionsFile, const ProgramOptions& options,
                  std::string* error);
// The four display options of the file over the defaults: integers decimal or hexadecimal
// ("$FF", "0xFF"), a text that is no number gives the default. The directories stay as given.
void ReadDisplayOptions(const std::filesystem::path& optionsFile, ProgramOptions& options);
// Appends the platform's separator to a non-empty directory that ends in none.
std::string DirectoryWithSeparator(std::string directory);

}  // namespace brindle
