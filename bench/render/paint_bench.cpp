// Map painting: the work of a paint stroke per stamped template (the edit alone, and the edit
// with the partial redraw of the stamped cells), and a paste of a 20 by 20 area.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "mapview/map_clipboard.h"
#include "mapview/map_painting.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "model/game_catalogue.h"
#include "scenario_io/catalogue_file.h"

namespace {

using namespace brindle;

struct QuietFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return 1; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

// What the benchmarks share: art, template sizes and a clear map. The catalogue loads first
// because the art and the sizes are both worked out from it. A benchmark that edits Model must
// undo its edits, or the next would start from a different map.
struct Rig {
  Rig() {
    QuietFeedback quiet;
    LoadCatalogue(Tables, std::string(BRINDLE_SOURCE_DIR) + "/resources/init.dat");
    ResourcePictureSource pictures;
    EnsureTheaterArt(Art, Theater::Temperate, Tables, pictures, quiet);
    Sizes = TemplateSizesFrom(Tables, pictures, Theater::Temperate);
    Model = std::make_unique<Scenario>();
    Scenario& s = *Model;
    s.CellGrid.fill({kClearTemplate, 0});
    s.OverlayGrid.fill(-1);
    s.Waypoints.fill(-1);
    s.MapInfo.X = s.MapInfo.Y = 1;
    s.MapInfo.Width = s.MapInfo.Height = 126;
    s.MapOrigin = {24, 24};
    State.MapPicture = QImage(127 * 24, 127 * 24, QImage::Format_RGB32);
  }
  Catalogue Tables;
  PreparedArt Art;
  TemplateSizeTable Sizes{};
  std::unique_ptr<Scenario> Model;
  MapViewState State;
};

// BENCHMARK_MAIN leaves no place to make the application object, so it is made here on first use.
// Local statics are built in the order they are reached, which puts it before the rig. The
// arguments are static because Qt needs them for as long as the application lives.
Rig& TheRig() {
  static int argc = 1;
  static char name[] = "paint_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  static Rig rig;
  return rig;
}

// SH02, 5 by 5, stamped along a row and back: every stamp changes 25 cells.
void StrokeStamps(benchmark::State& state, bool redraw) {
  Rig& rig = TheRig();
  const uint16_t shore = GraphicsIndexOf(rig.Tables, 4);
  PaintTool tool;
  tool.What = PaintTool::Kind::Template;
  tool.Template = shore;
  const TemplateSize size = rig.Sizes[shore];
  int stamps = 0;
  for (auto _ : state) {
    PaintStroke stroke(*rig.Model, rig.Tables, rig.Sizes, tool);
    // With a width of 5 the stamps start at columns 1, 6 and so on up to 121, which makes 25 of
    // them; one at 126 would end at 131, past the limit of 127.
    for (int column = 1; column + size.Width <= 127; column += size.Width) {
      const int cell = 10 * kGridColumns + column;
      const std::vector<int> changed = stroke.MoveTo(cell);
      if (redraw && !changed.empty()) {
        // Limits the redraw to an area the size of the stamped template, placed at the cell just
        // painted.
        rig.State.RedrawRegion = {static_cast<uint16_t>(size.Width * kCellPixels),
                                  static_cast<uint16_t>(size.Height * kCellPixels)};
        RedrawView(rig.State, *rig.Model, rig.Tables, rig.Art, cell);
      }
    }
    stamps += stroke.StampCount();
    EditStep step = stroke.Finish();
    state.PauseTiming();
    // Puts the map back outside the timing, so every iteration stamps the same ground.
    step.Undo(*rig.Model);
    state.ResumeTiming();
  }
  // Divide the time by this for the work per stamped template.
  state.counters["stamps_per_stroke"] =
      benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kAvgIterations);
}

void BM_StrokePerTemplate(benchmark::State& state) { StrokeStamps(state, false); }
void BM_StrokePerTemplateWithRedraw(benchmark::State& state) { StrokeStamps(state, true); }

void BM_Paste20By20(benchmark::State& state) {
  Rig& rig = TheRig();
  Scenario source;
  source.CellGrid.fill({kClearTemplate, 0});
  source.OverlayGrid.fill(-1);
  source.Waypoints.fill(-1);
  source.MapInfo.X = source.MapInfo.Y = 1;
  source.MapInfo.Width = source.MapInfo.Height = 60;
  EditStep setup;
  // Sixteen templates in a 4 by 4 block, 5 cells apart: r = 5 and c = 10 stamp graphics entry 4 +
  // 5 + 2 = 11 at row 10, column 15.
  for (int r = 0; r < 20; r += 5) {
    for (int c = 0; c < 20; c += 5) {
      StampTemplate(source, setup, rig.Sizes, GraphicsIndexOf(rig.Tables, 4 + r + c / 5),
                    (5 + r) * kGridColumns + 5 + c);
    }
  }
  for (int c = 0; c < 20; ++c)
    PaintOverlay(source, setup, OverlayKind::Wall, 14 * kGridColumns + 5 + c);
  for (int k = 0; k < 20; ++k) {
    PlacedObject u;
    u.Kind = kKindVehicle;
    u.UnitType = 1;
    u.Health = 256;
    // Each unit stands one column further right, while the rows repeat after ten: k = 13 gives row
    // 9, column 19.
    u.Cell = static_cast<uint16_t>((6 + k % 10) * kGridColumns + 6 + k);
    source.UnitList.Add(u);
  }
  // Copied once before the loop, so the timing covers the paste from this text and not the copy.
  const std::string text = CopyArea(source, rig.Tables, {5, 5, 20, 20});
  const TerrainFootprints footprints = TerrainFootprintsFrom(rig.Art.Of(Theater::Temperate));
  for (auto _ : state) {
    // A new step for each paste, so the untimed Undo below takes back just that paste and the next
    // one meets the same map.
    EditStep step;
    PasteResult r =
        PasteArea(*rig.Model, step, rig.Tables, footprints, text, 40 * kGridColumns + 40);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    step.Undo(*rig.Model);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StrokePerTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokePerTemplateWithRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paste20By20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
