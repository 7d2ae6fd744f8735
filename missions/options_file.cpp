/*
 * Merges the user's options into the options file: an existing file is loaded, the option keys are
 * set in memory, and a single save at the end puts the result on disk. Until that save nothing is
 * written, so an earlier failure leaves the file untouched.
 */
#include "missions/options_file.h"

#include <optional>
#include <system_error>

#include "scenario_io/ini_file.h"

namespace brindle {
namespace fs = std::filesystem;

bool WriteOptions(const fs::path& optionsFile, const ProgramOptions& options, std::string* error) {
  std::error_code ec;
  std::optional<IniFile> loaded;
  if (fs::exists(optionsFile, ec)) {
    // An unreadable file is never written over: it may hold the catalogue.
    loaded = IniFile::Load(optionsFile, error);
    if (!loaded) return false;
  }
  IniFile ini = loaded ? std::move(*loaded) : IniFile::Parse("");
  ini.WriteKey("DIR", "RA", options.GameDir);
  ini.WriteKey("DIR", "Map", options.MissionDir);
  ini.WriteKey("DIR", "Rules", options.RulesEditorPath);
  ini.WriteKey("OPTIONS", "Hintergrund", options.Display.OptionBackground ? "1" : "0");
  ini.WriteKey("OPTIONS", "Einheiten", options.Display.OptionUnits ? "1" : "0");
  ini.WriteKey("OPTIONS", "WaypointColor", std::to_string(options.Display.WaypointColour));
  ini.WriteKey("OPTIONS", "CellTriggerColor", std::to_string(options.Display.CellTriggerColour));
  return ini.Save(optionsFile, error);
}

std::string DirectoryWithSeparator(std::string directory) {
  // An empty name stays empty, since a lone separator would name the root directory; "C:/RA" gains
  // a separator and "C:/RA/" keeps its own.
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') {
    directory += static_cast<char>(fs::path::preferred_separator);
  }
  return directory;
}

}  // namespace brindle
