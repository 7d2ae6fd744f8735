#include "app/app_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "model/game_catalogue.h"

namespace brindle {
namespace {

std::filesystem::path WithSeparator(std::filesystem::path dir) {
  // A path that ends in a separator has an empty filename, so one is added only where it is
  // missing. Both folders get this form because OptionsApart compares them as paths.
  if (!dir.empty() && !dir.filename().empty()) dir /= "";
  return dir;
}

}  // namespace

bool DirectoryWritable(const std::filesystem::path& dir) {
  // Only a real write tells: rights, read-only mounts and ACLs all answer here. The probe is a
  // new file of a name of its own, so two editors starting at once never share it, and nothing
  // already there (a pipe of that name) is opened.
  std::string probe = (dir / ".brindlewood-write-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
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
  // A copy that is already there stays as it is, since it may hold options the user has changed.
  if (std::filesystem::exists(paths.OptionsFile(), ec)) return true;
  return std::filesystem::copy_file(paths.CatalogueFile(), paths.OptionsFile(), ec);
}

}  // namespace brindle
