#include "app/app_paths.h"

#include <fstream>
#include <system_error>

#include "model/game_catalogue.h"

namespace brindle {
namespace {

std::filesystem::path WithSeparator(std::filesystem::path dir) {
  if (!dir.empty() && !dir.filename().empty()) dir /= "";
  return dir;
}

}  // namespace

bool DirectoryWritable(const std::filesystem::path& dir) {
  // Only a real write tells: rights, read-only mounts and ACLs all answer here.
  const std::filesystem::path probe = dir / ".brindlewood-write-probe";
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return true;
}

AppPaths ResolveAppPaths(const std::filesystem::path& programDir,
                         const std::filesystem::path& userConfigDir) {
  AppPaths paths;
  paths.ProgramDir = WithSeparator(programDir);
  paths.WritableDir = paths.ProgramDir;
  // An installed program never writes into its prefix, even where it may (as root); the
  // write probe itself would be such a write.
  const bool keepOut = IsInstalledDataDir(paths.ProgramDir) || !DirectoryWritable(paths.ProgramDir);
  if (keepOut && !userConfigDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(userConfigDir, ec);
    paths.WritableDir = WithSeparator(userConfigDir);
  }
  return paths;
}

bool PrepareOptionsFile(const AppPaths& paths) {
  if (!paths.OptionsApart()) return true;
  std::error_code ec;
  if (std::filesystem::exists(paths.OptionsFile(), ec)) return true;
  return std::filesystem::copy_file(paths.CatalogueFile(), paths.OptionsFile(), ec);
}

}  // namespace brindle
