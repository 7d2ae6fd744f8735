// Full redraw of a 126 by 126 map with 500 placed objects, and the explorer's preview.
// Draws with the generated art when the build has it and the shipped catalogue loads,
// otherwise with solid pictures of the same sizes.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

class SolidPictures : public PictureSource {
 public:
  QImage Load(Theater, std::string_view name) override {
    const std::string key(name);
    for (int n = 1; n <= kImageListCount; ++n) {
      static const char* const kNames[] = {"",       "UList1", "UList2",   "UList3",
                                           "UList4", "UList5", "TreeList", "OverlayList"};
      if (key == kNames[n]) return Strip(n);
    }
    if (key == "GrSchnee") return Solid(QSize(96, 96), qRgb(90, 140, 60));
    const int t = std::stoi(key.substr(4));
    static const QSize kSizes[] = {{24, 24}, {48, 48}, {72, 48}, {48, 72}, {72, 72}, {96, 48}};
    return Solid(kSizes[t % 6], qRgb(t, 255 - t, (t * 7) % 256));
  }
  QImage LoadShared(std::string_view name) override {
    return name == "BaseMarker" ? Solid(QSize(12, 13), qRgb(255, 255, 0))
                                : Solid(QSize(62, 39), qRgb(0, 0, 0));
  }

 private:
  static QImage Solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
  }
  static QImage Strip(int list) {
    const PictureSize size = ImageListPictureSize(list);
    const int count = kImageListPictureCounts[static_cast<size_t>(list)];
    QImage strip(size.Width * count, size.Height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
      painter.fillRect(i * size.Width + 2, 2, size.Width - 4, size.Height - 4,
                       QColor(200, list * 30, i * 5));
    }
    return strip;
  }
};

Catalogue SolidCatalogue() {
  Catalogue catalogue;
  for (int t = 0; t < kTemplateCount; ++t) {
    catalogue.GraphicsTable[static_cast<size_t>(t)].ResourceName = "Tmpl" + std::to_string(t);
  }
  for (int i = 0; i < kObjectTypeCount; ++i) {
    ObjectType& type = catalogue.ObjectTypeTable[static_cast<size_t>(i)];
    type.ImageList = static_cast<uint16_t>(1 + i % 5);
    type.ImageIndex = 1;
  }
  return catalogue;
}

struct World {
  Catalogue Tables;
  std::unique_ptr<PictureSource> Pictures;
  std::unique_ptr<Scenario> Model = std::make_unique<Scenario>();
  PreparedArt Art;
  MapViewState State;
  std::unique_ptr<ScenarioPreview> Document = std::make_unique<ScenarioPreview>();
  QImage Preview = NewPreviewPicture();
  bool RealArt = false;
};

void ChoosePictures(World& world) {
  struct Quiet : Feedback {
    int ShowBox(std::string_view, std::string_view, int) override { return kButtonOk; }
    void ShowStage(std::string_view) override {}
    void SetProgress(int) override {}
  } quiet;
  Feedback* none = &quiet;
  const auto initDat = std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat";
  if (LoadCatalogue(world.Tables, initDat, *none)) {
    world.Pictures = std::make_unique<ResourcePictureSource>();
    world.RealArt = BuildTileAtlas(world.Art, world.Tables, *world.Pictures, *none);
    if (world.RealArt) return;
  }
  world.Tables = SolidCatalogue();
  world.Pictures = std::make_unique<SolidPictures>();
  BuildTileAtlas(world.Art, world.Tables, *world.Pictures, *none);
}

void FillMap(World& world) {
  Scenario& s = *world.Model;
  s.MapInfo.X = 1;
  s.MapInfo.Y = 1;
  s.MapInfo.Width = 126;
  s.MapInfo.Height = 126;
  s.MapOrigin = {24, 24};
  std::mt19937 random(7);
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int t = static_cast<int>(random() % kTemplateCount);
    const int tiles =
        std::max<int>(world.Art.Theaters[0].AtlasEntry[static_cast<size_t>(t)].TileCount, 1);
    s.CellGrid[static_cast<size_t>(cell)] = {static_cast<uint16_t>(t),
                                             static_cast<uint16_t>(random() % tiles)};
    s.OverlayGrid[static_cast<size_t>(cell)] =
        random() % 40 == 0 ? static_cast<int16_t>(random() % 21) : int16_t{-1};
  }
  world.Document->CellGrid = s.CellGrid;
  world.Document->OverlayGrid = s.OverlayGrid;
  const auto inside = [&] {
    return static_cast<uint16_t>((1 + random() % 126) * 128 + 1 + random() % 126);
  };
  for (int i = 0; i < 500; ++i) {
    TUnits unit;
    unit.UnitType = static_cast<uint16_t>(random() % kObjectTypeCount);
    unit.Cell = inside();
    unit.SubPosition = static_cast<uint16_t>(random() % 5);
    unit.IsBase = i % 10 == 0;
    s.UnitList.Add(unit);
  }
  for (int i = 0; i < 150; ++i) {
    TTerrains tree;
    tree.TerrainType = static_cast<uint16_t>(random() % 26);
    tree.Cell = inside();
    s.TerrainList.Add(tree);
  }
  s.Waypoints.fill(-1);
  for (int n = 0; n < 30; ++n) s.Waypoints[static_cast<size_t>(n)] = static_cast<int16_t>(inside());
  for (int j = 0; j < 30; ++j) {
    TCellTrg trigger;
    trigger.Cell = static_cast<int16_t>(inside());
    s.CellTriggerList.Add(trigger);
  }
  world.State.Filters = {true, true, true, true};
  ResizeMapPicture(world.State, s, kButtonFace);
}

World& TheWorld() {
  static World world;
  return world;
}

void Prepare() {
  World& world = TheWorld();
  ChoosePictures(world);
  FillMap(world);
  std::fprintf(stderr, "render_bench: %s pictures\n",
               world.RealArt ? "generated" : "solid fixture");
}

void BM_FullRedraw(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    RedrawView(world.State, *world.Model, world.Tables, world.Art);
    benchmark::DoNotOptimize(world.State.MapPicture.constBits());
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The same map with every object layer filtered out: templates, overlays and border only.
void BM_FullRedrawWithoutObjects(benchmark::State& state) {
  World& world = TheWorld();
  world.State.Filters = {false, false, false, false};
  for (auto _ : state) {
    RedrawView(world.State, *world.Model, world.Tables, world.Art);
    benchmark::DoNotOptimize(world.State.MapPicture.constBits());
  }
  world.State.Filters = {true, true, true, true};
}
BENCHMARK(BM_FullRedrawWithoutObjects)->Unit(benchmark::kMillisecond);

void BM_PartialRedraw(benchmark::State& state) {
  World& world = TheWorld();
  world.State.RedrawRegion = {72, 72};
  for (auto _ : state) {
    RedrawView(world.State, *world.Model, world.Tables, world.Art, 60 * 128 + 60);
    benchmark::DoNotOptimize(world.State.MapPicture.constBits());
  }
}
BENCHMARK(BM_PartialRedraw)->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    DrawPreview(world.Preview, *world.Document, world.Art);
    DrawPreviewFrame(world.Preview, 1, 1, 126, 126);
    benchmark::DoNotOptimize(world.Preview.constBits());
  }
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the labels need the font database
  brindle::Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
