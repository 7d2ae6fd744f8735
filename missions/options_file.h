#pragma once
// The user's options as the Options page edits them: the three directories of section DIR and
// the four display options of section OPTIONS, written key by key into the options file (the
// program's "init.dat", or the user's copy of it), leaving the catalogue's sections as they are.

#include <cstdint>
#include <filesystem>
#include <string>

#include "model/display_options.h"

namespace brindle {

struct ProgramOptions {
  std::string GameDir;  // ends in a separator unless empty
  std::string MissionDir;
  std::string RulesEditorPath;
  DisplayOptions Display{};
  bool operator==(const ProgramOptions&) const = default;
};

// Writes DIR (RA, Map, Rules as given) and OPTIONS (switches as "1"/"0", colours in decimal)
// into the file, which is made when absent and replaced only whole. False with the reason.
bool WriteOptions(const std::filesystem::path& optionsFile, const ProgramOptions& options,
                  std::string* error);
// Appends the platform's separator to a non-empty directory that ends in none.
std::string DirectoryWithSeparator(std::string directory);

}  // namespace brindle
