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

// The optional file in the user's configuration folder that adds trigger event and action
// types (a patched game's), in init.dat's own form: [TriggerEvents] "number=Name*kind*kind" and
// [TriggerActions] "number=Name*kind*kind*kind", numbers past the shipped types.
inline constexpr const char* kTriggerTypesFileName = "trigger-types.ini";
// The highest type number the file may add: a type is one byte in the game.
inline constexpr int kTriggerTypeMax = 255;

// Adds the file's types to the catalogue's tables; numbers between the shipped types and the
// added ones hold no type ("Unknown (38)", no parameters). False with the reason, and the
// catalogue unchanged, for a file that cannot be read or holds a malformed line.
bool LoadTriggerTypeFile(Catalogue& catalogue, const std::filesystem::path& file,
                         std::string* error);

// The four display options of the file's OPTIONS section over their defaults: integers decimal
// or hexadecimal ("$FF", "0xFF"), a text that is no number gives the default; a file that cannot
// be read gives the defaults.
DisplayOptions ReadDisplayOptions(const std::filesystem::path& optionsFile);

}  // namespace brindle
