// The authoring tools through the window: a paint stroke's mouse moves, each stamping one
// template and repainting only its cells, and a paste of a 20 by 20 area with the partial
// redraw, on a 126 by 126 new scenario.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/startup.h"
#include "bench_support.h"
#include "mapview/map_clipboard.h"
#include "mapview/map_geometry.h"

namespace brindle {
namespace {

struct Session : bench::EditorSession {
  Session() : EditorSession("authoring") {
    if (!App) return;
    App->Map->resize(1200, 900);
    NewScenarioSettings settings;
    settings.X = settings.Y = 1;
    settings.Width = settings.Height = 126;
    App->Map->Tools->AskNewScenario = [settings] { return settings; };
    App->Map->Tools->newScenario();
    QCoreApplication::processEvents();
  }
  QPoint At(int column, int row) const {
    const QPoint p = CellToPixel(App->Model, row * kGridColumns + column, false);
    return p - QPoint(App->View.ViewOffset.ScrollX, App->View.ViewOffset.ScrollY) + QPoint(12, 12);
  }
};

void SendMove(QWidget* box, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, buttons,
                   Qt::NoModifier);
  QApplication::sendEvent(box, &move);
}

// One move of a drag with a 2 by 2 template (W2 is 2 by 2): the pointer leaves the last stamp,
// so each move stamps once and repaints that stamp's cells.
void BM_StrokeRepaintPerStamp(benchmark::State& state) {
  Session s;
  if (!s.App) {
    state.SkipWithError("the editor did not start");
    return;
  }
  PaintTool tool;
  tool.What = PaintTool::Kind::Template;
  tool.Template = GraphicsIndexOf(s.App->Tables, 2);
  s.App->Map->Tools->ChoosePaintTool(tool);
  QWidget* box = s.App->Map->MapView->Canvas;
  int column = 2;
  int row = 2;
  QTest::mousePress(box, Qt::LeftButton, {}, s.At(column, row));
  int stamps = 0;
  for (auto _ : state) {
    column += 2;
    if (column > 40) {
      state.PauseTiming();
      column = 2;
      row = row + 2 > 30 ? 2 : row + 2;
      QTest::mouseRelease(box, Qt::LeftButton, {}, s.At(column, row));
      QTest::mousePress(box, Qt::LeftButton, {}, s.At(column, row));
      state.ResumeTiming();
    }
    SendMove(box, s.At(column, row), Qt::LeftButton);
    ++stamps;
  }
  QTest::mouseRelease(box, Qt::LeftButton, {}, s.At(column, row));
  state.counters["stamps"] = stamps;
}
BENCHMARK(BM_StrokeRepaintPerStamp)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Ctrl+V of a 20 by 20 area full of templates, overlays, objects and trees, undone in between.
void BM_Paste20By20(benchmark::State& state) {
  Session s;
  if (!s.App) {
    state.SkipWithError("the editor did not start");
    return;
  }
  MapTools& tools = *s.App->Map->Tools;
  PaintTool water;
  water.What = PaintTool::Kind::Template;
  water.Template = GraphicsIndexOf(s.App->Tables, 1);
  tools.ChoosePaintTool(water);
  QWidget* box = s.App->Map->MapView->Canvas;
  QTest::mousePress(box, Qt::LeftButton, {}, s.At(3, 3));
  for (int r = 3; r < 23; ++r) SendMove(box, s.At(r % 2 ? 3 : 22, r), Qt::LeftButton);
  QTest::mouseRelease(box, Qt::LeftButton, {}, s.At(22, 22));
  tools.EndTool();
  QGuiApplication::clipboard()->setText(
      QString::fromLatin1(CopyArea(s.App->Model, s.App->Tables, {3, 3, 20, 20})));
  SendMove(box, s.At(30, 3), Qt::NoButton);
  for (auto _ : state) {
    tools.pasteArea();
    state.PauseTiming();
    s.App->Map->undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Paste20By20)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace brindle
