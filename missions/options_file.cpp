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
  ini.WriteKey("OPTIONS", "Hintergrund", options.OptionBackground ? "1" : "0");
  ini.WriteKey("OPTIONS", "Einheiten", options.OptionUnits ? "1" : "0");
  ini.WriteKey("OPTIONS", "WaypointColor", std::to_string(options.WaypointColour));
  ini.WriteKey("OPTIONS", "CellTriggerColor", std::to_string(options.CellTriggerColour));
  return ini.Save(optionsFile, error);
}

void ReadDisplayOptions(const fs::path& optionsFile, ProgramOptions& options) {
  std::optional<IniFile> loaded = IniFile::Load(optionsFile, nullptr);
  if (!loaded) return;
  const ProgramOptions defaults;
  auto colour = [&](const char* key, uint32_t fallback) {
    return static_cast<uint32_t>(
        loaded->ReadInteger("OPTIONS", key, static_cast<int32_t>(fallback)));
  };
  options.OptionBackground = loaded->ReadInteger("OPTIONS", "Hintergrund", 1) != 0;
  options.OptionUnits = loaded->ReadInteger("OPTIONS", "Einheiten", 1) != 0;
  options.WaypointColour = colour("WaypointColor", defaults.WaypointColour);
  options.CellTriggerColour = colour("CellTriggerColor", defaults.CellTriggerColour);
}

std::string DirectoryWithSeparator(std::string directory) {
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') {
    directory += static_cast<char>(fs::path::preferred_separator);
  }
  return directory;
}

}  // namespace brindle
