// The waits a user has, as whole processes beside Tiled's in the same run:
// - `brindle-cli render` of the largest corpus file against tmxrasterizer on a generated map of
//   the same pixel count, writing BMP (its raster work alone) and PNG;
// - `brindlewood FILE` to its titled window against Tiled opening a generated 128 by 128 map,
//   with the floor beside them: the least Qt Widgets program showing a titled main window.
// The peers are Debian's `tiled` package (bench/peers/run.sh installs it and starts Xvfb); a
// benchmark whose program is missing is skipped. Environment: BRINDLE_CLI, BRINDLEWOOD,
// TMXRASTERIZER, TILED, QT_FLOOR override the programs, DISPLAY names the X server for the
// start-ups.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "window_watch.h"

extern char** environ;

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTilePixels = 24;
constexpr int kTilesetColumns = 16;

std::string Program(const char* variable, const std::string& fallback) {
  const char* env = std::getenv(variable);
  return env && *env ? env : fallback;
}

bool Runnable(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t at = 0;
  while (at <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', at), dirs.size());
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A folder of generated maps: one tileset of 256 coloured 24-pixel tiles and maps of random
// tiles, in Tiled's own format with CSV layers.
struct PeerMaps {
  fs::path Dir;
  PeerMaps() {
    Dir = fs::temp_directory_path() / ("brindle-peer-bench-" + std::to_string(getpid()));
    fs::create_directories(Dir);
    QImage tiles(kTilesetColumns * kTilePixels, kTilesetColumns * kTilePixels,
                 QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < tiles.height(); ++y) {
      for (int x = 0; x < tiles.width(); ++x) {
        const int tile = y / kTilePixels * kTilesetColumns + x / kTilePixels;
        tiles.setPixel(
            x, y, qRgb(tile, (x % kTilePixels) * 10, (y % kTilePixels) * 10 ^ (random() & 15)));
      }
    }
    tiles.save(QString::fromStdString((Dir / "tiles.png").string()));
  }
  ~PeerMaps() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  fs::path Map(int width, int height) const {
    const fs::path path =
        Dir / ("map_" + std::to_string(width) + "x" + std::to_string(height) + ".tmx");
    if (fs::exists(path)) return path;
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << width << "\" height=\"" << height << "\" tilewidth=\"" << kTilePixels
        << "\" tileheight=\"" << kTilePixels << "\" infinite=\"0\" nextlayerid=\"2\" "
        << "nextobjectid=\"1\">\n"
        << " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" << kTilePixels
        << "\" tileheight=\"" << kTilePixels << "\" tilecount=\"256\" columns=\"" << kTilesetColumns
        << "\">\n"
        << "  <image source=\"tiles.png\" width=\"" << kTilesetColumns * kTilePixels
        << "\" height=\"" << kTilesetColumns * kTilePixels << "\"/>\n"
        << " </tileset>\n"
        << " <layer id=\"1\" name=\"ground\" width=\"" << width << "\" height=\"" << height
        << "\">\n  <data encoding=\"csv\">\n";
    std::mt19937 random(static_cast<unsigned>(width * 1000 + height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        out << (random() % 256 + 1) << (y + 1 == height && x + 1 == width ? "" : ",");
      }
      out << "\n";
    }
    out << "</data>\n </layer>\n</map>\n";
    return path;
  }
};

const PeerMaps& Maps() {
  static const PeerMaps maps;
  return maps;
}

pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& extraEnv) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText = extraEnv;  // ahead of the inherited, so they count
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool Succeeds(const std::vector<std::string>& command,
              const std::vector<std::string>& extraEnv = {}) {
  const pid_t pid = Start(command, extraEnv);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// One process to its exit; negative when it failed.
double RunOnce(const std::vector<std::string>& command, const std::vector<std::string>& extraEnv) {
  const auto start = Clock::now();
  if (!Succeeds(command, extraEnv)) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One whole process per iteration, timed from its start to its exit.
void TimeProcess(benchmark::State& state, const std::vector<std::string>& command,
                 const std::vector<std::string>& extraEnv = {}) {
  if (!Runnable(command[0])) {
    state.SkipWithError(("not installed: " + command[0]).c_str());
    return;
  }
  for (auto _ : state) {
    const double took = RunOnce(command, extraEnv);
    if (took < 0) {
      state.SkipWithError(("failed: " + command[0]).c_str());
      return;
    }
    state.SetIterationTime(took);
  }
}

std::string BuiltProgram(const char* variable, const char* name) {
  return Program(variable, std::string(BRINDLE_BINARY_DIR) + "/" + name);
}

const std::vector<std::string> kOffscreen{"QT_QPA_PLATFORM=offscreen"};

// The largest corpus file is 96 by 96 cells plus a cell of border: 2328 pixels square.
constexpr int kSamePixelsTiles = 2328 / kTilePixels;

void RenderProcess(benchmark::State& state, const std::string& program,
                   const fs::path& folder = Maps().Dir) {
  const fs::path out = folder / "brindle.png";
  TimeProcess(
      state,
      {program, "render", bench::CorpusFile(bench::kLargestFile).string(), "-o", out.string()},
      kOffscreen);
}

void BM_BrindleRenderProcess(benchmark::State& state) {
  RenderProcess(state, BuiltProgram("BRINDLE_CLI", "brindle-cli"));
}
BENCHMARK(BM_BrindleRenderProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same into a folder in memory: the program's writer flushes every file it writes to the
// disk, which tmxrasterizer does not; this is the render's own work.
void BM_BrindleRenderProcessIntoMemory(benchmark::State& state) {
  if (!fs::is_directory("/dev/shm")) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  RenderProcess(state, BuiltProgram("BRINDLE_CLI", "brindle-cli"), "/dev/shm");
}
BENCHMARK(BM_BrindleRenderProcessIntoMemory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_TmxRasterizerBmpProcess(benchmark::State& state) {
  const fs::path map = Maps().Map(kSamePixelsTiles, kSamePixelsTiles);
  TimeProcess(
      state,
      {Program("TMXRASTERIZER", "tmxrasterizer"), map.string(), (Maps().Dir / "tmx.bmp").string()},
      kOffscreen);
}
BENCHMARK(BM_TmxRasterizerBmpProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_TmxRasterizerPngProcess(benchmark::State& state) {
  const fs::path map = Maps().Map(kSamePixelsTiles, kSamePixelsTiles);
  TimeProcess(
      state,
      {Program("TMXRASTERIZER", "tmxrasterizer"), map.string(), (Maps().Dir / "tmx.png").string()},
      kOffscreen);
}
BENCHMARK(BM_TmxRasterizerPngProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One start to the titled window; negative when no such window came. The start-ups run as one
// repetition of several iterations: Google Benchmark's repetitions of them did not always
// agree on their iteration counts.
double StartOnce(WindowWatch& watch, const std::vector<std::string>& command,
                 const std::string& title, const std::vector<std::string>& extraEnv) {
  watch.Forget();
  const auto start = Clock::now();
  const pid_t pid = Start(command, extraEnv);
  const bool shown = pid > 0 && watch.WaitFor(title, std::chrono::seconds(20));
  const auto took = Clock::now() - start;
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return shown ? std::chrono::duration<double>(took).count() : -1;
}

void TimeStart(benchmark::State& state, const std::vector<std::string>& command,
               const std::string& title, const std::vector<std::string>& extraEnv) {
  if (!Runnable(command[0])) {
    state.SkipWithError(("not installed: " + command[0]).c_str());
    return;
  }
  WindowWatch watch;
  if (!watch.Ready()) {
    state.SkipWithError("no X display (run bench/peers/run.sh)");
    return;
  }
  for (auto _ : state) {
    const double took = StartOnce(watch, command, title, extraEnv);
    if (took < 0) {
      state.SkipWithError(("no window \"" + title + "\" from " + command[0]).c_str());
      return;
    }
    state.SetIterationTime(took);
  }
}

// The editor in a program folder of its own, so its settings stay out of the build, with its
// game and mission folders filled in so that no question comes before the map.
fs::path EditorFolder(const std::string& program, const std::string& name) {
  const fs::path folder = Maps().Dir / name;
  if (!fs::exists(folder)) {
    fs::create_directories(folder / "game");
    fs::create_directories(folder / "missions");
    std::error_code ec;
    fs::copy_file(program, folder / "brindlewood", ec);
    std::ifstream in(fs::path(program).parent_path() / "init.dat", std::ios::binary);
    std::ofstream out(folder / "init.dat", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {  // its lines end in CR LF
      if (line.rfind("RA=", 0) == 0) {
        line = "RA=" + (folder / "game").string() + "/\r";
      } else if (line.rfind("Rules=", 0) == 0) {
        line = "Rules=" + (folder / "game" / "rules-editor.exe").string() +
               "\r\nMap=" + (folder / "missions").string() + "/\r";
      }
      out << line << "\n";
    }
    fs::copy_file(bench::CorpusFile(bench::kLargestFile), folder / "missions" / "largest.ini", ec);
  }
  return folder;
}

// The editor's user settings (recent list, window layout) in its program folder, as Tiled's
// home is its own: the user's own would change what is measured.
std::vector<std::string> EditorEnvironment(const fs::path& folder) {
  return {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + (folder / "config").string()};
}

void EditorStart(benchmark::State& state, const std::string& program, const std::string& name) {
  const fs::path folder = EditorFolder(program, name);
  TimeStart(state,
            {(folder / "brindlewood").string(), (folder / "missions" / "largest.ini").string()},
            "Brindlewood - ", EditorEnvironment(folder));
}

void BM_BrindlewoodStartToTitledWindow(benchmark::State& state) {
  EditorStart(state, BuiltProgram("BRINDLEWOOD", "brindlewood"), "editor");
}
BENCHMARK(BM_BrindlewoodStartToTitledWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Repetitions(1);

void BM_TiledStartToTitledWindow(benchmark::State& state) {
  const fs::path map = Maps().Map(128, 128);
  const fs::path home = Maps().Dir / "tiled-home";
  fs::create_directories(home);
  TimeStart(state, {Program("TILED", "tiled"), map.string()}, map.filename().string(),
            {"QT_QPA_PLATFORM=xcb", "HOME=" + home.string()});
}
BENCHMARK(BM_TiledStartToTitledWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Repetitions(1);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Ours and the peer's taken in turn in one loop, so that both see the same machine (which
// other work may load): the time is ours, "peer_ms" the peer's median, "vs_peer" the ratio of
// the medians. A floor, when given, runs in the same turn: "floor_ms" and "floor_vs_peer".
template <typename Ours, typename Peer>
void InTurn(benchmark::State& state, Ours ours, Peer peer,
            const std::function<double()>& floor = {}) {
  std::vector<double> mine, theirs, floors;
  for (auto _ : state) {
    const double a = ours();
    const double b = peer();
    const double f = floor ? floor() : 0;
    if (a < 0 || b < 0 || f < 0) {
      state.SkipWithError("a program failed or is missing");
      return;
    }
    mine.push_back(a);
    theirs.push_back(b);
    floors.push_back(f);
    state.SetIterationTime(a);
  }
  state.counters["ours_ms"] = Median(mine) * 1000;
  state.counters["peer_ms"] = Median(theirs) * 1000;
  state.counters["vs_peer"] = Median(mine) / Median(theirs);
  if (floor) {
    state.counters["floor_ms"] = Median(floors) * 1000;
    state.counters["floor_vs_peer"] = Median(floors) / Median(theirs);
  }
}

// brindle-cli render into memory against tmxrasterizer writing BMP, in turn.
void BM_RenderInTurnWithTmxRasterizerBmp(benchmark::State& state) {
  const std::string tmx = Program("TMXRASTERIZER", "tmxrasterizer");
  if (!Runnable(tmx) || !fs::is_directory("/dev/shm")) {
    state.SkipWithError("no tmxrasterizer or no /dev/shm");
    return;
  }
  const std::vector<std::string> ours{BuiltProgram("BRINDLE_CLI", "brindle-cli"), "render",
                                      bench::CorpusFile(bench::kLargestFile).string(), "-o",
                                      "/dev/shm/brindle-peer-bench.png"};
  const std::vector<std::string> peer{tmx, Maps().Map(kSamePixelsTiles, kSamePixelsTiles).string(),
                                      (Maps().Dir / "tmx.bmp").string()};
  InTurn(
      state, [&] { return RunOnce(ours, kOffscreen); }, [&] { return RunOnce(peer, kOffscreen); });
  fs::remove("/dev/shm/brindle-peer-bench.png");
}
BENCHMARK(BM_RenderInTurnWithTmxRasterizerBmp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

const char* const kFloorTitle = "Qt floor - main window";

std::string FloorProgram() { return BuiltProgram("QT_FLOOR", "qt_floor_window"); }

// The floor alone: what any Qt Widgets program pays to show a titled main window here.
void BM_QtFloorStartToTitledWindow(benchmark::State& state) {
  TimeStart(state, {FloorProgram()}, kFloorTitle, {"QT_QPA_PLATFORM=xcb"});
}
BENCHMARK(BM_QtFloorStartToTitledWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Repetitions(1);

// The editor's start against Tiled's, in turn (the goal is 0.5 at most), with the Qt floor.
void BM_StartInTurnWithTiled(benchmark::State& state) {
  const std::string tiled = Program("TILED", "tiled");
  WindowWatch watch;
  if (!Runnable(tiled) || !watch.Ready()) {
    state.SkipWithError("no tiled or no X display (run bench/peers/run.sh)");
    return;
  }
  const std::string floor = FloorProgram();
  std::function<double()> floorStart;
  if (Runnable(floor)) {
    floorStart = [&] { return StartOnce(watch, {floor}, kFloorTitle, {"QT_QPA_PLATFORM=xcb"}); };
  }
  const fs::path folder = EditorFolder(BuiltProgram("BRINDLEWOOD", "brindlewood"), "editor");
  const fs::path map = Maps().Map(128, 128);
  const fs::path home = Maps().Dir / "tiled-home";
  fs::create_directories(home);
  const std::vector<std::string> ours{(folder / "brindlewood").string(),
                                      (folder / "missions" / "largest.ini").string()};
  InTurn(
      state, [&] { return StartOnce(watch, ours, "Brindlewood - ", EditorEnvironment(folder)); },
      [&] {
        return StartOnce(watch, {tiled, map.string()}, map.filename().string(),
                         {"QT_QPA_PLATFORM=xcb", "HOME=" + home.string()});
      },
      floorStart);
}
BENCHMARK(BM_StartInTurnWithTiled)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(1);  // the medians are its own

}  // namespace
}  // namespace brindle

// BRINDLE_BASELINE_DIR names the build folder of another version (brindle-cli, brindlewood and
// init.dat in it), measured in the same run for a before and after.
int main(int argc, char** argv) {
  if (const char* baseline = std::getenv("BRINDLE_BASELINE_DIR"); baseline && *baseline) {
    const std::string dir = baseline;
    benchmark::RegisterBenchmark(
        "BM_BaselineBrindleRenderProcess",
        [dir](benchmark::State& state) { brindle::RenderProcess(state, dir + "/brindle-cli"); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_BaselineBrindleRenderProcessIntoMemory",
                                 [dir](benchmark::State& state) {
                                   brindle::RenderProcess(state, dir + "/brindle-cli", "/dev/shm");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_BaselineBrindlewoodStartToTitledWindow",
                                 [dir](benchmark::State& state) {
                                   brindle::EditorStart(state, dir + "/brindlewood", "baseline");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
