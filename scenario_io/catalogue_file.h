#pragma once
// Reading "init.dat" into the catalogue: the catalogue's own file, read with the INI engine.

#include <filesystem>
#include <string>

#include "model/display_options.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"

namespace brindle {

// Reads every table from the file. False, with the reason in error, for a missing, oversized or
// malformed file; the caller tells the user (the editor with message 12) and ends the program.
bool LoadCatalogue(Catalogue& catalogue, const std::filesystem::path& initDat,
                   std::string* error = nullptr);

// The four display options of the file's OPTIONS section over their defaults: integers decimal
// or hexadecimal ("$FF", "0xFF"), a text that is no number gives the default; a file that cannot
// be read gives the defaults.
DisplayOptions ReadDisplayOptions(const std::filesystem::path& optionsFile);

}  // namespace brindle
