// A left click that places an object on a 126 by 126 map holding 1000 objects, from the mouse
// events on Canvas to the repainted area.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/startup.h"
#include "app/unit_chooser.h"
#include "bench_support.h"
#include "mapview/map_geometry.h"

namespace brindle {
namespace {

constexpr int kObjects = 1000;

// Light tanks spread over the whole map, one on every fifteenth cell of the rectangle.
std::string CrowdedMap() {
  std::string text =
      "[Basic]\r\nName=Crowded\r\nNewINIFormat=3\r\n\r\n"
      "[Map]\r\nTheater=TEMPERATE\r\nX=1\r\nY=1\r\nWidth=126\r\nHeight=126\r\n\r\n[UNITS]\r\n";
  for (int i = 0; i < kObjects; ++i) {
    const int spot = i * 15;
    const int cell = (1 + spot / 126) * 128 + 1 + spot % 126;
    text += std::to_string(i) + "=Greece,1TNK,256," + std::to_string(cell) + ",0,Guard,None\r\n";
  }
  return text;
}

struct Session : bench::EditorSession {
  Session() : EditorSession("placement") {
    std::ofstream(Dir / "crowded.ini", std::ios::binary) << CrowdedMap();
    if (App && !App->Map->OpenFile(Dir / "crowded.ini")) App.reset();
  }
};

void BM_PlacingClickRepaint(benchmark::State& state) {
  Session s;
  if (!s.App || s.App->Model.UnitList.Count() != kObjects) {
    state.SkipWithError("the crowded map did not open");
    return;
  }
  MainWindow& map = *s.App->Map;
  map.KindButtons[0]->click();
  map.ObjectChooser->setCurrentIndex(3);
  map.objectChosen();
  QWidget* karte = map.MapView->Canvas;
  QCoreApplication::processEvents();
  // A free cell near the middle of the view.
  QPoint at(karte->width() / 2 / 24 * 24 + 12, karte->height() / 2 / 24 * 24 + 12);
  while (s.App->View.OccupancyGrid[PointerToCell(s.App->View, s.App->Model, at.x(), at.y())].Unit >=
         0) {
    at.rx() += 24;
  }
  QTest::mouseMove(karte, at);
  for (auto _ : state) {
    QTest::mouseClick(karte, Qt::LeftButton, {}, at);
    state.PauseTiming();
    if (s.App->Model.UnitList.Count() != kObjects + 1) {
      state.SkipWithError(("the click placed nothing at cell " +
                           std::to_string(s.App->View.CurrentCell) + " in a view of " +
                           std::to_string(karte->width()) + "x" + std::to_string(karte->height()))
                              .c_str());
      break;
    }
    map.undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_PlacingClickRepaint)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace brindle
