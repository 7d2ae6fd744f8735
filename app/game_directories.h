#pragma once
// The directory options of "init.dat" ([DIR]) and where the game's install path comes from when
// they do not name the game's folder: the Windows registry, or Wine's copy of it elsewhere.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/feedback.h"

namespace brindle {

struct GameDirectories {
  std::string GameDir;  // ends in a separator unless empty
  std::string MissionDir;
  std::string RulesEditorPath;
};

inline constexpr const char* kGameRegistryKey =
    "SOFTWARE\\Westwood\\Alarmstufe Rot Windows 95 Edition";
// The English edition of the game registers itself under this name instead.
inline constexpr const char* kGameRegistryKeyEnglish =
    "SOFTWARE\\Westwood\\Red Alert Windows 95 Edition";
inline constexpr const char* kInstallPathValue = "InstallPath";

// A string value of a key under HKEY_LOCAL_MACHINE as Wine's "system.reg" stores it (key and
// value names without case, escapes undone); nullopt when the file, key or value is missing.
std::optional<std::string> ReadWineRegistryString(const std::filesystem::path& systemReg,
                                                  std::string_view key, std::string_view value);
// The Wine prefix: $WINEPREFIX, else ~/.wine; empty when neither can be told.
std::filesystem::path DefaultWinePrefix();
// "C:\Games\RA\" -> <prefix>/drive_c/Games/RA/; other drives through the prefix's dosdevices.
// Folders that exist under another letter case are found. Empty for a path without a drive.
std::string WinePathToHost(std::string_view windowsPath, const std::filesystem::path& prefix);

// The game's InstallPath from the registry of this system (Wine's on systems without one),
// as a path of this system; empty when it is not registered.
std::string RegisteredInstallPath();
// InstallPath names the program file: its last eight characters ("ra95.exe") go.
std::string GameDirFromInstallPath(std::string_view installPath);
// Appends the platform's separator to a non-empty directory that ends in none.
std::string WithTrailingSeparator(std::string directory);

// Reads the three directories from initDat. An empty or absent RA takes the install path's
// folder, which is written to RA at once. When one directory stays empty the result is false;
// no box is shown (the start page says what to set).
bool ReadDirectories(const std::filesystem::path& initDat, const std::filesystem::path& programDir,
                     GameDirectories& directories, Feedback& feedback,
                     const std::function<std::string()>& installPath = RegisteredInstallPath);

}  // namespace brindle
