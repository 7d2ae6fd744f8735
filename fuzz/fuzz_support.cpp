/*
 * Gives the fuzz targets a per-process scratch folder, the catalogue and a way to stop a run. The
 * folder and the catalogue are made on first use and kept in function-local statics, so later
 * inputs reuse them.
 */
#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "scenario_io/catalogue_file.h"

namespace brindle::fuzz {

namespace fs = std::filesystem;

const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // libFuzzer often ends without running atexit: folders of runs that are gone go now.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      // The prefix has 13 characters, so the pid starts at offset 13. Signal 0 sends nothing and
      // only asks whether the process exists; an errno of EPERM means it does, so its folder
      // stays.
      if (name.rfind("brindle-fuzz-", 0) != 0) continue;
      long pid = std::strtol(name.c_str() + 13, nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        fs::remove_all(entry.path(), ec);
      }
    }
    fs::path d = base / ("brindle-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ScratchDir(), ec);
    });
    return d;
  }();
  return dir;
}

void WriteBytes(const fs::path& path, std::string_view data) {
  // Truncation keeps the tail of a longer earlier input out of a shorter one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

const Catalogue& ShippedCatalogue() {
  // Never deleted, so the reference stays valid until the process ends.
  static const Catalogue* catalogue = [] {
    auto* c = new Catalogue();
    QuietFeedback feedback;
    if (!LoadCatalogue(*c, BRINDLE_INIT_DAT)) Fail("cannot load the shipped init.dat");
    return c;
  }();
  return *catalogue;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace brindle::fuzz
