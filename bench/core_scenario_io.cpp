// Loading and saving scenarios: the largest real file, and generated content at one, ten and a
// hundred times a small mission's size, to show that the time grows with the content, not faster.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "bench_corpus.h"
#include "model/game_catalogue.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace {

using bench::CorpusFile;

namespace fs = std::filesystem;

// Times LoadScenario and SaveScenario, on the largest corpus file and on scenario text generated
// at a chosen factor. Each benchmark settles its input file first, writing it into a temporary
// folder when it is generated, and then hands the path to Load or Save, which hold the timed
// loops. Both take a copy of one catalogue, read from init.dat on first use, and a feedback object
// that answers each box with OK and shows nothing, so no run waits for a user.
struct SilentFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return kButtonOk; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

const Catalogue& ShippedCatalogue() {
  // Initialised on the first call only, so later benchmarks in the process do not read init.dat
  // again.
  static const Catalogue catalogue = [] {
    Catalogue c;
    SilentFeedback feedback;
    LoadCatalogue(c, fs::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat");
    return c;
  }();
  return catalogue;
}

class BenchDir {
 public:
  BenchDir() {
    // A random name rather than a fixed one, because two of these folders exist at once:
    // BM_SaveGenerated holds one for its input while Save holds another for its output.
    path_ = fs::temp_directory_path() / ("brindle-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~BenchDir() {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A mission with the given numbers of objects (a quarter of each kind), triggers and team types,
// each object and team referring to triggers by name or position.
std::string GeneratedScenario(int objects, int triggers, int teams, int cellTriggers) {
  // The trigger count must be above zero whenever there are teams, cell triggers or objects to
  // write, since their references are taken modulo it.
  std::ostringstream out;
  out << "[Basic]\nName=Generated\nPlayer=Greece\n[Map]\nTheater=TEMPERATE\nX=1\nY=1\n"
         "Width=126\nHeight=126\n[Greece]\nCredits=100\nPlayerControl=yes\n[USSR]\nIQ=3\n";
  out << "[Trigs]\n";
  for (int i = 0; i < triggers; ++i) {
    out << "trg" << i << "=0,2,0,0,13," << i % 50 << ",-1,0,-1,-1,1," << i % 7
        << ",-1,-1,0,-1,-1,-1\n";
  }
  out << "[TeamTypes]\n";
  for (int i = 0; i < teams; ++i) {
    // Teams name their trigger by position, while cell triggers and objects use the name "trg"
    // plus the number.
    out << "team" << i << "=2,4,7,0,0," << i % 100 << "," << i % triggers
        << ",2,E1:3,3TNK:2,3,3:0,1:" << i % 100 << ",8:1\n";
  }
  out << "[Waypoints]\n";
  for (int i = 0; i < 100; ++i) out << i << "=" << 2000 + i * 37 << "\n";
  out << "[CellTriggers]\n";
  // References wrap round: with 40 entries over 30 triggers, entry 30 names trg0 again.
  for (int i = 0; i < cellTriggers; ++i) out << i << "=trg" << i % triggers << "\n";
  const char* sections[] = {"UNITS", "INFANTRY", "SHIPS", "STRUCTURES"};
  const char* lines[] = {"USSR,3TNK,256,%d,64,Guard,%s", "USSR,E1,256,%d,2,Guard,128,%s",
                         "Greece,SS,256,%d,0,Hunt,%s", "USSR,POWR,256,%d,0,%s,0,1"};
  for (int kind = 0; kind < 4; ++kind) {
    out << "[" << sections[kind] << "]\n";
    // The division drops the remainder: 10 objects give 2 of each kind, 1000 give 250.
    for (int i = 0; i < objects / 4; ++i) {
      char line[128];
      // Every third object, from the first on, carries a trigger; the others say None.
      std::string trigger = i % 3 ? "None" : "trg" + std::to_string(i % triggers);
      // Each format must take the cell first and the trigger second. The step of 5 exceeds the
      // highest kind, 3, so no two objects share a cell: UNITS take 1000, 1005 and so on,
      // STRUCTURES 1003, 1008; 250 of a kind end at 2248.
      std::snprintf(line, sizeof line, lines[kind], 1000 + i * 5 + kind, trigger.c_str());
      out << i << "=" << line << "\n";
    }
  }
  return out.str();
}

fs::path WriteGenerated(const fs::path& dir, int factor) {
  fs::path file = dir / ("generated" + std::to_string(factor) + ".ini");
  // The stream is a temporary, so the file is flushed and closed before its path is returned.
  std::ofstream(file, std::ios::binary)
      << GeneratedScenario(10 * factor, 30 * factor, 10 * factor, 40 * factor);
  return file;
}

void Load(benchmark::State& state, const fs::path& file) {
  BenchDir dir;
  Catalogue catalogue = ShippedCatalogue();
  SilentFeedback feedback;
  auto scenario = std::make_unique<Scenario>();
  for (auto _ : state) {
    // The same scenario object is reused, so it is emptied before each load; this clearing is part
    // of the measured time.
    ClearScenario(*scenario);
    LoadResult result = LoadScenario(*scenario, catalogue, file, feedback);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

void Save(benchmark::State& state, const fs::path& file) {
  BenchDir dir;
  Catalogue catalogue = ShippedCatalogue();
  SilentFeedback feedback;
  auto scenario = std::make_unique<Scenario>();
  // Loaded once ahead of the loop, so only the saves are timed; each writes over the same
  // saved.ini.
  LoadScenario(*scenario, catalogue, file, feedback);
  std::string error;
  for (auto _ : state) {
    if (!SaveScenario(*scenario, catalogue, dir.Path() / "saved.ini", feedback, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}

constexpr const char* kLargest = bench::kLargestFile;

void BM_LoadLargestCorpusFile(benchmark::State& state) { Load(state, CorpusFile(kLargest)); }
void BM_SaveLargestCorpusFile(benchmark::State& state) { Save(state, CorpusFile(kLargest)); }

// factor 1: 10 objects, 30 triggers, 10 team types and 40 cell triggers; factor 100 stays below
// the 1024 objects a scenario holds.
void BM_LoadGenerated(benchmark::State& state) {
  // Must outlive the call below, as the generated file lies in this folder and goes with it.
  BenchDir dir;
  Load(state, WriteGenerated(dir.Path(), static_cast<int>(state.range(0))));
}
void BM_SaveGenerated(benchmark::State& state) {
  BenchDir dir;
  Save(state, WriteGenerated(dir.Path(), static_cast<int>(state.range(0))));
}

BENCHMARK(BM_LoadLargestCorpusFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargestCorpusFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGenerated)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGenerated)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle
