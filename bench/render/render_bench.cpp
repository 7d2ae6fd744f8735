// Full redraw of a 126 by 126 map with 500 placed objects and of the largest real scenario
// (by file size, from BRINDLE_CORPUS or the shared corpus), each into a 64-byte aligned picture
// and into one whose buffer starts 16 bytes past such a boundary; the explorer's preview; and
// the two other parts of `brindle-cli render`: preparing one theater's pictures and writing
// the map picture as PNG (ours beside Qt's writer at the quality the command used before).
// Draws with the generated art when the build has it and the shipped catalogue loads,
// otherwise with solid pictures of the same sizes.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/picture_buffer.h"
#include "mapview/png_writer.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"

namespace brindle {
namespace {

// Makes pictures from their names alone, so the benchmarks can draw without any art. It
// understands the names of the image lists, GrSchnee, and the template names that SolidCatalogue
// hands out.
class SolidPictures : public PictureSource {
 public:
  QImage Load(Theater, std::string_view name) override {
    const std::string key(name);
    for (int n = 1; n <= kImageListCount; ++n) {
      // The index is the list number, which starts at 1, hence the empty first name. The table
      // needs an entry for every number up to kImageListCount.
      static const char* const kNames[] = {"",       "UList1", "UList2",   "UList3",
                                           "UList4", "UList5", "TreeList", "OverlayList"};
      if (key == kNames[n]) return Strip(n);
    }
    if (key == "GrSchnee") return Solid(QSize(96, 96), qRgb(90, 140, 60));
    // Drops the four letters of "Tmpl" and reads the rest as the template number; stoi throws on a
    // name with no number there.
    const int t = std::stoi(key.substr(4));
    static const QSize kSizes[] = {{24, 24}, {48, 48}, {72, 48}, {48, 72}, {72, 72}, {96, 48}};
    // Size and colour follow from the number, so they are the same on every run: template 13 takes
    // size 13 % 6 = 1, which is 48 by 48, and the colour 13, 242, 91.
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
  // One row of pictures, picture i starting at i times the width. Each is a filled block inside a
  // transparent margin of 2 pixels, so drawing meets both opaque and transparent pixels.
  static QImage Strip(int list) {
    const PictureSize size = ImageListPictureSize(list);
    const int count = kImageListPictureCounts[static_cast<size_t>(list)];
    QImage strip(size.Width * count, size.Height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the margins are never painted, so they must be
    // cleared first.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
      painter.fillRect(i * size.Width + 2, 2, size.Width - 4, size.Height - 4,
                       QColor(200, list * 30, i * 5));
    }
    return strip;
  }
};

// Stands in for the shipped catalogue together with SolidPictures: the digits written into
// ResourceName here are what its Load reads back.
Catalogue SolidCatalogue() {
  Catalogue catalogue;
  for (int t = 0; t < kTemplateCount; ++t) {
    catalogue.GraphicsTable[static_cast<size_t>(t)].ResourceName = "Tmpl" + std::to_string(t);
  }
  for (int i = 0; i < kObjectTypeCount; ++i) {
    ObjectType& type = catalogue.ObjectTypeTable[static_cast<size_t>(i)];
    // Spreads the object types over lists 1 to 5, the UList pictures; the tree and overlay lists
    // are left out.
    type.ImageList = static_cast<uint16_t>(1 + i % 5);
    type.ImageIndex = 1;
  }
  return catalogue;
}

// Everything the benchmarks share. Prepare fills it once before they run; after that they change
// only State and Preview, and one that changes State.Filters must put them back for those that
// follow.
struct World {
  Catalogue Tables;
  std::unique_ptr<PictureSource> Pictures;
  std::unique_ptr<Scenario> Model = std::make_unique<Scenario>();
  std::unique_ptr<Scenario> Largest;  // the largest corpus file, when there is a corpus
  std::string LargestName;
  PreparedArt Art;
  MapViewState State;
  std::unique_ptr<ScenarioPreview> Document = std::make_unique<ScenarioPreview>();
  QImage Preview = NewPreviewPicture();
  bool RealArt = false;
};

struct QuietFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return kButtonOk; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

void ChoosePictures(World& world) {
  QuietFeedback quiet;
  Feedback* none = &quiet;
  const auto initDat = std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat";
  if (LoadCatalogue(world.Tables, initDat)) {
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
    PlacedObject unit;
    unit.UnitType = static_cast<uint16_t>(random() % kObjectTypeCount);
    unit.Cell = inside();
    unit.SubPosition = static_cast<uint16_t>(random() % 5);
    unit.IsBase = i % 10 == 0;
    s.UnitList.Add(unit);
  }
  for (int i = 0; i < 150; ++i) {
    TerrainObject tree;
    tree.TerrainType = static_cast<uint16_t>(random() % 26);
    tree.Cell = inside();
    s.TerrainList.Add(tree);
  }
  s.Waypoints.fill(-1);
  for (int n = 0; n < 30; ++n) s.Waypoints[static_cast<size_t>(n)] = static_cast<int16_t>(inside());
  for (int j = 0; j < 30; ++j) {
    CellTrigger trigger;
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

// Returns an empty path when the folder is missing or holds no file with content: the error code
// turns a failed opening into an empty listing instead of an exception.
std::filesystem::path LargestCorpusFile() {
  const char* env = std::getenv("BRINDLE_CORPUS");
  const std::filesystem::path dir =
      env != nullptr && *env != 0
          ? std::filesystem::path(env)
          : std::filesystem::path(BRINDLE_SOURCE_DIR) / ".." / "shared" / "corpus" / "ra1";
  std::error_code error;
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    // Among files of equal size the first one listed stays.
    if (!entry.is_regular_file() || entry.file_size() <= size) continue;
    size = entry.file_size();
    largest = entry.path();
  }
  return largest;
}

void LoadLargest(World& world, Feedback& feedback) {
  const std::filesystem::path file = LargestCorpusFile();
  if (file.empty() || !world.RealArt) return;
  const std::filesystem::path levelDir =
      std::filesystem::temp_directory_path() / "brindle_render_bench";
  std::filesystem::create_directories(levelDir);
  auto scenario = std::make_unique<Scenario>();
  ClearScenario(*scenario);
  if (!LoadScenario(*scenario, world.Tables, file, feedback).FileRead) return;
  world.Largest = std::move(scenario);
  world.LargestName = file.filename().string();
}

// The order matters: FillMap needs the atlas, and LoadLargest needs the catalogue and RealArt,
// which ChoosePictures sets.
void Prepare() {
  World& world = TheWorld();
  ChoosePictures(world);
  FillMap(world);
  QuietFeedback quiet;
  LoadLargest(world, quiet);
  // Goes to standard error, so that it does not mix with the results on standard output.
  std::fprintf(stderr, "render_bench: %s pictures; largest corpus file: %s\n",
               world.RealArt ? "generated" : "solid fixture",
               world.Largest ? world.LargestName.c_str() : "none");
}

// A picture of the map's size whose buffer starts `offset` bytes past a 64-byte boundary, rows
// packed as QImage packs them; offset -1 gives the editor's aligned picture with aligned rows.
class PlacedPicture {
 public:
  PlacedPicture(const Scenario& s, int offset) {
    const QSize size((s.MapInfo.Width + 1) * kCellPixels, (s.MapInfo.Height + 1) * kCellPixels);
    if (offset < 0) {
      picture_ = NewAlignedPicture(size);
      return;
    }
    const qsizetype rowBytes = size.width() * 4;
    // The spare room covers both shifts: rounding up takes at most one byte less than an
    // alignment, which leaves more than another whole one for the offset.
    buffer_.resize(static_cast<size_t>(rowBytes * size.height() + 2 * kPictureAlignment));
    auto base = reinterpret_cast<uintptr_t>(buffer_.data());
    // Rounds up to the next boundary and then steps past it: with an alignment of 64, address 1010
    // becomes 1024, and offset 16 gives 1040.
    base = (base + kPictureAlignment - 1) / kPictureAlignment * kPictureAlignment + offset;
    // This QImage only borrows the memory. The buffer must not be resized afterwards and must live
    // as long as the picture, so buffer_ is declared first and destroyed last.
    picture_ = QImage(reinterpret_cast<uchar*>(base), size.width(), size.height(), rowBytes,
                      QImage::Format_RGB32);
  }
  QImage& Picture() { return picture_; }

 private:
  std::vector<uchar> buffer_;
  QImage picture_;
};

void FullRedrawInto(benchmark::State& state, const Scenario& s) {
  World& world = TheWorld();
  PlacedPicture placed(s, static_cast<int>(state.range(0)));
  const MapScene scene{s, world.Tables, world.Art, {true, true, true, true}, DisplayOptions{}};
  for (auto _ : state) {
    RebuildOccupancy(world.State.OccupancyGrid, s, world.Tables);
    DrawFullMap(placed.Picture(), scene, static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(placed.Picture().constBits());
  }
}

// The fastest repetition: other work on the machine only ever adds time.
double Fastest(const std::vector<double>& times) {
  // Needs at least one time. The library calls it with the times of the repetitions, so "min"
  // shows up only when a run asks for several.
  return *std::min_element(times.begin(), times.end());
}

// Arguments: the picture (-1 the editor's aligned picture, 0 and 16 bytes past a boundary with
// packed rows) and the threads (1, or 0 for as many as the redraw takes on this machine).
void PictureAndThreads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"offset", "threads"});
  // Six cases: each of the three placements with one thread, then each with as many as the redraw
  // takes.
  for (int threads : {1, 0}) {
    for (int offset : {-1, 0, 16}) b->Args({offset, threads});
  }
  // Real time, because the processor time measured by default is the main thread's and would leave
  // out the work of the others.
  b->ComputeStatistics("min", Fastest)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_FullRedrawSynthetic(benchmark::State& state) { FullRedrawInto(state, *TheWorld().Model); }
BENCHMARK(BM_FullRedrawSynthetic)->Apply(PictureAndThreads);

void BM_FullRedrawLargestCorpusFile(benchmark::State& state) {
  if (!TheWorld().Largest) {
    state.SkipWithError("no corpus or no generated art");
    return;
  }
  FullRedrawInto(state, *TheWorld().Largest);
}
BENCHMARK(BM_FullRedrawLargestCorpusFile)->Apply(PictureAndThreads);

// The one-thread full redraw of the largest file beside a memcpy and a memset of its picture,
// taken in turn in one loop so all three see the same machine; the time is the redraw's, the
// counters its multiple of the memcpy and of the memset (the goal is 1.6 memcpy at most).
void BM_FullRedrawOverMemcpyLargestCorpusFile(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.Largest) {
    state.SkipWithError("no corpus or no generated art");
    return;
  }
  const Scenario& s = *world.Largest;
  PlacedPicture target(s, -1), copy(s, -1);
  QImage& picture = target.Picture();
  const size_t bytes = static_cast<size_t>(picture.sizeInBytes());
  std::memset(copy.Picture().bits(), 0, bytes);  // first touch outside the timing
  const MapScene scene{s, world.Tables, world.Art, {true, true, true, true}, DisplayOptions{}};
  RebuildOccupancy(world.State.OccupancyGrid, s, world.Tables);
  using Clock = std::chrono::steady_clock;
  Clock::duration redrawing{}, copying{}, setting{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    DrawFullMap(picture, scene, 1);
    benchmark::DoNotOptimize(picture.constBits());
    const auto t1 = Clock::now();
    std::memcpy(copy.Picture().bits(), picture.constBits(), bytes);
    benchmark::DoNotOptimize(copy.Picture().constBits());
    const auto t2 = Clock::now();
    std::memset(copy.Picture().bits(), 0x5a, bytes);
    benchmark::DoNotOptimize(copy.Picture().constBits());
    const auto t3 = Clock::now();
    redrawing += t1 - t0;
    copying += t2 - t1;
    setting += t3 - t2;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["memcpy_ms"] = ms(copying);
  state.counters["memset_ms"] = ms(setting);
  state.counters["vs_memcpy"] = ms(redrawing) / ms(copying);
}
BENCHMARK(BM_FullRedrawOverMemcpyLargestCorpusFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same map with every object layer filtered out: templates, overlays and border only.
void BM_FullRedrawWithoutObjects(benchmark::State& state) {
  World& world = TheWorld();
  // The filters belong to the shared World, so they are switched back on after the loop; otherwise
  // later redraws through State would lack their objects.
  world.State.Filters = {false, false, false, false};
  for (auto _ : state) {
    RedrawView(world.State, *world.Model, world.Tables, world.Art);
    benchmark::DoNotOptimize(world.State.MapPicture.constBits());
  }
  world.State.Filters = {true, true, true, true};
}
BENCHMARK(BM_FullRedrawWithoutObjects)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PartialRedraw(benchmark::State& state) {
  World& world = TheWorld();
  // 72 pixels are three cells of 24 each way; the redraw is asked for at row 60, column 60, well
  // inside the map.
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
    // The same rectangle that FillMap gives the map.
    DrawPreviewFrame(world.Preview, 1, 1, 126, 126);
    benchmark::DoNotOptimize(world.Preview.constBits());
  }
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

// One theater's pictures from the embedded art, as a render or the editor's first load does.
void BM_PrepareTheaterArt(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.RealArt) {
    state.SkipWithError("no generated art");
    return;
  }
  for (auto _ : state) {
    // A fresh object in every pass, so that nothing already prepared can be reused.
    TheaterArt art;
    benchmark::DoNotOptimize(
        BuildTheaterArt(art, Theater::Temperate, world.Tables, *world.Pictures));
  }
}
BENCHMARK(BM_PrepareTheaterArt)->Unit(benchmark::kMillisecond);

// The same and then what is made on first use: every house colour's lists and the interior
// ground, the whole of what the preparation did before it left those for later.
void BM_PrepareTheaterArtWithEveryColourAndInterior(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.RealArt) {
    state.SkipWithError("no generated art");
    return;
  }
  for (auto _ : state) {
    TheaterArt art;
    benchmark::DoNotOptimize(
        BuildTheaterArt(art, Theater::Temperate, world.Tables, *world.Pictures));
    for (size_t c = 0; c < kRemapColourCount; ++c) benchmark::DoNotOptimize(&art.OwnerLists[c]);
    benchmark::DoNotOptimize(&art.InteriorTemplates.at(0));
  }
}
BENCHMARK(BM_PrepareTheaterArtWithEveryColourAndInterior)->Unit(benchmark::kMillisecond);

// Drawn once, on the first call, which both PNG benchmarks make before their timed loops. They
// therefore encode the very same pixels; without a loaded corpus file these are the synthetic
// map's.
const QImage& LargestPicture() {
  static const QImage picture = [] {
    World& world = TheWorld();
    const Scenario& s = world.Largest ? *world.Largest : *world.Model;
    QImage target = NewAlignedPicture(
        QSize((s.MapInfo.Width + 1) * kCellPixels, (s.MapInfo.Height + 1) * kCellPixels));
    DrawFullMap(target, {s, world.Tables, world.Art, {true, true, true, true}});
    return target;
  }();
  return picture;
}

void BM_EncodePng(benchmark::State& state) {
  const QImage& picture = LargestPicture();
  for (auto _ : state) {
    const QByteArray bytes = EncodePng(picture, {0, static_cast<int>(state.range(0))});
    // Overwritten in each pass, so it shows the size of one encoded picture and not a sum.
    state.counters["bytes"] = static_cast<double>(bytes.size());
  }
}
// Argument: threads (0: as many as the machine offers).
BENCHMARK(BM_EncodePng)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_QtPngWriter(benchmark::State& state) {
  const QImage& picture = LargestPicture();
  for (auto _ : state) {
    QByteArray bytes;
    // Writes to memory, as EncodePng does, so that no disk enters the comparison.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(85);  // zlib level 1
    writer.write(picture);
    state.counters["bytes"] = static_cast<double>(bytes.size());
  }
}
BENCHMARK(BM_QtPngWriter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform when constructed. Offscreen
  // lets the benchmark run without a display, and a platform chosen by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the labels need the font database
  // Follows the application because it paints pictures, and precedes the benchmarks because they
  // all read the World it fills.
  brindle::Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
