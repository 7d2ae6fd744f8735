// Load and save of large generated scenarios: time and peak memory against the file's size.
// Generated files of 2, 20 and 200 MB (the size limit raised past the editor's own for the
// largest), and 60 MB of the shortest lines inside an owned section, the costliest per byte. Each
// case also runs once in a child process whose peak resident memory is reported (peak_MB, and
// peak_per_byte = peak over the file's size), so that earlier cases do not count. The copy of the
// loaded file stays in memory, as brindle-cli keeps it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "model/game_catalogue.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

struct QuietFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return kButtonNo; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

const Catalogue& Shipped() {
  static const Catalogue catalogue = [] {
    Catalogue c;
    QuietFeedback feedback;
    LoadCatalogue(c, fs::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat");
    return c;
  }();
  return catalogue;
}

// A block of every kind of content, repeated to the size: owned sections repeated (the loader
// merges their copies), objects beyond the model's limit, triggers, team types, rules sections
// and a run of short lines.
std::string Generated(size_t bytes) {
  std::string text = "[Basic]\nName=Generated\nNewINIFormat=3\nPlayer=Greece\n[Map]\nWidth=60\n";
  for (int block = 0; text.size() < bytes; ++block) {
    const std::string b = std::to_string(block);
    text += "[Trigs]\n";
    for (int i = 0; i < 40; ++i)
      text += "t" + b + "_" + std::to_string(i) + "=0,1,0,0,1,0,0,0,-1,-1,1,0,0,0,0,-1,-1,-1\n";
    text += "[TeamTypes]\n";
    for (int i = 0; i < 20; ++i)
      text += "tm" + b + "_" + std::to_string(i) + "=1,0,0,0,0,-1,0,2,E1:2,1TNK:1,1,3:0\n";
    text += "[UNITS]\n";
    for (int i = 0; i < 60; ++i)
      text += std::to_string(block * 60 + i) + "=Greece,1TNK,256," + std::to_string(300 + i) +
              ",0,Guard,None\n";
    text += "[INFANTRY]\n";
    for (int i = 0; i < 60; ++i)
      text += std::to_string(block * 60 + i) + "=USSR,E1,256," + std::to_string(700 + i) +
              ",1,Guard,0,None\n";
    text += "[Waypoints]\n" + std::to_string(block % 100) + "=" + std::to_string(block) + "\n";
    text += "[Rules" + b + "]\n";
    for (int i = 0; i < 60; ++i) text += "Key" + std::to_string(i) + "=12, 34 ; a comment\n";
    text += "[Short" + b + "]\n";
    for (int i = 0; i < 200; ++i) text += "k=v\n";
  }
  return text;
}

// An owned section of "k=v" lines: each line is one the editor must keep and give back.
std::string ShortLines(size_t bytes) {
  std::string text = "[Basic]\nName=Short lines\nPlayer=Greece\n";
  text.reserve(bytes + 4);
  while (text.size() < bytes) text += "k=v\n";
  return text;
}

enum class Content { kGenerated, kShortLines };

class Files {
 public:
  Files() {
    // In memory where the system has such a folder: at 200 MB the disk's write-back would
    // otherwise be measured rather than the program.
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("brindle-hostile-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }
  fs::path Input(size_t megabytes, Content content) {
    const char* kind = content == Content::kGenerated ? "generated" : "short";
    fs::path path = dir_ / (std::string(kind) + "-" + std::to_string(megabytes) + ".ini");
    if (!fs::exists(path)) {
      std::string text =
          content == Content::kGenerated ? Generated(megabytes << 20) : ShortLines(megabytes << 20);
      std::ofstream(path, std::ios::binary)
          .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return path;
  }

 private:
  fs::path dir_;
};

Files& BenchFiles() {
  static Files files;
  return files;
}

bool LoadAndSave(const fs::path& input, const fs::path& dir) {
  QuietFeedback feedback;
  auto scenario = std::make_unique<Scenario>();
  ClearScenario(*scenario);
  const uintmax_t limit = std::max<uintmax_t>(kScenarioSizeLimit, fs::file_size(input));
  LoadResult result = LoadScenario(*scenario, Shipped(), input, feedback, limit);
  if (!result.FileRead) return false;
  std::string error;
  return SaveScenario(*scenario, Shipped(), dir / "out.ini", feedback, &error);
}

// Peak resident memory of a child that loads and saves, in bytes; -1 on failure.
double ChildPeak(const fs::path& input, const fs::path& dir) {
  Shipped();  // the child starts with the catalogue, as the program does
  pid_t child = ::fork();
  if (child == 0) ::_exit(LoadAndSave(input, dir) ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void LoadAndSaveCase(benchmark::State& state, Content content) {
  const size_t megabytes = static_cast<size_t>(state.range(0));
  const fs::path input = BenchFiles().Input(megabytes, content);
  const double size = static_cast<double>(fs::file_size(input));
  // Before the timed runs, and with the heap given back, so that the child inherits no pages
  // of earlier runs.
  ::malloc_trim(0);
  double peak = ChildPeak(input, BenchFiles().Dir());
  for (auto _ : state) {
    // Every run starts from a heap given back to the system, as the first one does, so that
    // sizes timed once and sizes timed many times pay the same for their memory.
    state.PauseTiming();
    ::malloc_trim(0);
    state.ResumeTiming();
    if (!LoadAndSave(input, BenchFiles().Dir())) state.SkipWithError("load or save failed");
  }
  state.counters["file_MB"] = size / (1 << 20);
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["peak_per_byte"] = peak / size;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_LoadAndSaveGenerated(benchmark::State& state) {
  LoadAndSaveCase(state, Content::kGenerated);
}
BENCHMARK(BM_LoadAndSaveGenerated)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveShortLines(benchmark::State& state) {
  LoadAndSaveCase(state, Content::kShortLines);
}
BENCHMARK(BM_LoadAndSaveShortLines)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
