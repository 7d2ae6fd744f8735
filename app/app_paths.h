#pragma once
// Where the editor reads its catalogue and where it may write: the options stay beside init.dat
// in a build tree; for an installed program (PREFIX/share/brindlewood) or a read-only folder
// they go to the user's configuration folder. No scenario's state is kept in either: each holds
// its loaded text.

#include <filesystem>

namespace brindle {

struct AppPaths {
  std::filesystem::path ProgramDir;   // holds init.dat; ends in the separator
  std::filesystem::path WritableDir;  // the options go here; ends in the separator
  std::filesystem::path CatalogueFile() const { return ProgramDir / "init.dat"; }
  // init.dat itself when ProgramDir is writable, else the user's copy of it.
  std::filesystem::path OptionsFile() const { return WritableDir / "init.dat"; }
  bool OptionsApart() const { return WritableDir != ProgramDir; }
};

bool DirectoryWritable(const std::filesystem::path& dir);
// programDir as found at start; userConfigDir is used when programDir is installed or read-only.
AppPaths ResolveAppPaths(const std::filesystem::path& programDir,
                         const std::filesystem::path& userConfigDir);
// The options file outside ProgramDir starts as a copy of init.dat, so it holds the option
// sections the options page reads and writes. False when it cannot be made.
bool PrepareOptionsFile(const AppPaths& paths);

}  // namespace brindle
