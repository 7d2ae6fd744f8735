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

}  // namespace
}  // namespace brindle
