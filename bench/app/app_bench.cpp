// The editor as a user meets it: from the explorer's Open to the map on screen for the largest
// corpus file, and one scroll step of the map view.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/startup.h"
#include "bench_support.h"

namespace brindle {
namespace {

std::filesystem::path CorpusDir() {
  const char* env = std::getenv("BRINDLE_CORPUS");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(BRINDLE_DEFAULT_CORPUS);
}

std::filesystem::path LargestCorpusFile() {
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(), ec)) {
    if (entry.is_regular_file() && entry.file_size() > size) {
      size = entry.file_size();
      largest = entry.path();
    }
  }
  return largest;
}

// One editor for all runs, started in a program folder of its own.
struct Session : bench::EditorSession {
  std::filesystem::path File = LargestCorpusFile();
  Session() : EditorSession("app") {}
};

Session& TheSession() {
  static Session session;
  return session;
}

void BM_OpenToMapOnScreen(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.App || s.File.empty()) {
    state.SkipWithError("no editor or no corpus");
    return;
  }
  for (auto _ : state) {
    s.App->Map->OpenFile(s.File);
    QCoreApplication::processEvents();
  }
  state.SetLabel(s.File.filename().string());
}
BENCHMARK(BM_OpenToMapOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStepRepaint(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.App || s.File.empty()) {
    state.SkipWithError("no editor or no corpus");
    return;
  }
  s.App->Map->OpenFile(s.File);
  MapViewWidget& view = *s.App->Map->MapView;
  int direction = -1;
  for (auto _ : state) {
    view.ScrollByWheel(direction, false);
    if (view.VerticalScroll->value() == 0 ||
        view.VerticalScroll->value() == view.VerticalScroll->maximum()) {
      direction = -direction;
    }
  }
}
BENCHMARK(BM_ScrollStepRepaint)->Unit(benchmark::kMicrosecond);

// A mission of count triggers, each destroying the one before it, one cell trigger and one
// team type each: the lists of Edit Values count every reference when the file opens.
std::filesystem::path ManyTriggersFile(const std::filesystem::path& dir, int count) {
  const std::filesystem::path file = dir / ("triggers-" + std::to_string(count) + ".ini");
  if (std::filesystem::exists(file)) return file;
  std::ostringstream text;
  text << "[Basic]\r\nName=Many triggers\r\nPlayer=Greece\r\n"
       << "[Map]\r\nTheater=TEMPERATE\r\nX=1\r\nY=1\r\nWidth=126\r\nHeight=126\r\n"
       << "[Trigs]\r\n";
  for (int i = 0; i < count; ++i) {
    // Action 12 destroys the trigger its second parameter names.
    text << "t" << i << "=0,2,0,0,0,-1,0,0,-1,0,12,-1," << (i > 0 ? i - 1 : 0)
         << ",-1,0,-1,-1,-1\r\n";
  }
  text << "[CellTriggers]\r\n";
  for (int i = 0; i < count && i < 128 * 128; ++i) text << i << "=t" << i << "\r\n";
  std::ofstream(file, std::ios::binary) << text.str();
  return file;
}

// Opening with 1, 10 and 100 times the triggers: a linear open grows about as the count.
void BM_OpenManyTriggers(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.App) {
    state.SkipWithError("no editor");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path file = ManyTriggersFile(s.Dir, count);
  for (auto _ : state) {
    s.App->Map->OpenFile(file);
    QCoreApplication::processEvents();
  }
  state.SetLabel(std::to_string(count) + " triggers");
}
BENCHMARK(BM_OpenManyTriggers)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace brindle
