// The installed game's pictures against the program's own, side by side in one run: mounting a
// game folder and preparing one theater's pictures from it (beside preparing the generated
// art), and a full redraw of a 126 by 126 map with 500 placed objects, 150 trees and ore with
// each set. The game folder is written at start by the tests' own writer, with every temperate
// template, a shape of game size for every object type, trees, ore, gems and walls, the
// palette and the house remap, in archives nested as the game's are.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <random>

#include "gamedata/game_data_writer.h"  // the tests' writer (tests/gamedata)
#include "gamedata/game_files.h"
#include "mapview/game_templates.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "scenario_io/catalogue_file.h"

namespace brindle {
namespace {

using test::ByteVector;
using test::NamedFiles;

// Answers each box at once and drops progress, so preparing the art does not wait for a user.
struct QuietFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return kButtonOk; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

// Keeps each colour channel within 0 to 63: index 100 on channel 1 gives 200 % 64 = 8.
uint8_t Ramp(int index, int channel) { return static_cast<uint8_t>((index * (channel + 1)) % 64); }

// Each frame is a block of random values from 5 to 204 inside a border of zeros one sixth of the
// size wide, rounded down. A 24 by 24 frame has a border of 4 and a filled block of 16 by 16.
ByteVector Shape(int width, int height, int frames, std::mt19937& random) {
  std::vector<test::ShapeFrameSpec> specs;
  for (int f = 0; f < frames; ++f) {
    ByteVector pixels(static_cast<size_t>(width * height), 0);
    for (int y = height / 6; y < height - height / 6; ++y) {
      for (int x = width / 6; x < width - width / 6; ++x) {
        pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(random() % 200 + 5);
      }
    }
    specs.push_back({0x80, test::LcwLiterals(pixels), 0});
  }
  return test::WriteShape(width, height, specs);
}

std::filesystem::path WriteGameFolder(const Catalogue& catalogue) {
  const auto folder = std::filesystem::temp_directory_path() / "brindle_game_art_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::mt19937 random(11);
  NamedFiles theater{{"TEMPERAT.PAL", test::WritePalette(Ramp)}};
  for (const GameTemplate& t : GameTemplates()) {
    if ((t.Theaters & kInTemperate) == 0 || t.Width == 0) continue;
    const int cells = t.Width * t.Height;
    std::vector<uint8_t> map(static_cast<size_t>(cells));
    // CLEAR1 is written as a single cell with 16 tiles, so the fill has at least 16 entries even
    // where a template has fewer cells.
    std::vector<uint8_t> fill(static_cast<size_t>(std::max(cells, 16)));
    for (int c = 0; c < cells; ++c) map[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (uint8_t& f : fill) f = static_cast<uint8_t>(random() % 250 + 5);
    const bool clear = std::string(t.Name) == "CLEAR1";
    theater.push_back({std::string(t.Name) + ".TEM",
                       test::WriteTemplate(clear ? 1 : t.Width, clear ? 1 : t.Height, map,
                                           clear ? 16 : cells, fill)});
  }
  for (const NamePair& tree : catalogue.TerrainTable) {
    // An entry without a name would give a file called just ".TEM", so it is left out; object
    // types are treated the same way below.
    if (!tree.Ident.empty()) theater.push_back({tree.Ident + ".TEM", Shape(48, 48, 2, random)});
  }
  for (const char* ore : {"GOLD01.TEM", "GEM01.TEM"}) {
    theater.push_back({ore, Shape(24, 24, 12, random)});
  }
  NamedFiles conquer{{"TEMPERAT.MIX", test::WriteMix(theater, test::MixLayout::Extended)},
                     {"SBAG.SHP", Shape(24, 24, 32, random)},
                     {"SCRATE.SHP", Shape(24, 24, 1, random)},
                     {"WCRATE.SHP", Shape(24, 24, 1, random)}};
  for (const ObjectType& type : catalogue.ObjectTypeTable) {
    if (type.Ident.empty()) continue;
    // Size and frame count decide how many pixels a file holds: a vehicle has 64 frames of 36 by
    // 36, or 82944 pixels, a structure 4 frames of 48 by 48, or 9216.
    switch (type.Kind) {
      case kKindVehicle:
        conquer.push_back({type.Ident + ".SHP", Shape(36, 36, 64, random)});
        break;
      case kKindInfantry:
        conquer.push_back({type.Ident + ".SHP", Shape(50, 39, 8, random)});
        break;
      case kKindStructure:
        conquer.push_back({type.Ident + ".SHP", Shape(48, 48, 4, random)});
        break;
      default:
        conquer.push_back({type.Ident + ".SHP", Shape(48, 48, 16, random)});
    }
  }
  // Only the first 16 pixels of the top 8 rows are set. Row p runs upwards from 80 + 16 * p, so
  // row 7 ends with 207 in column 15.
  ByteVector remap(320 * 200, 0);
  for (int i = 0; i < 16; ++i) {
    for (int p = 0; p < 8; ++p)
      remap[static_cast<size_t>(p * 320 + i)] = static_cast<uint8_t>(80 + p * 16 + i);
  }
  const NamedFiles local{{"PALETTE.CPS", test::WriteCps(remap)}};
  const NamedFiles main{{"CONQUER.MIX", test::WriteMix(conquer, test::MixLayout::Extended)}};
  const NamedFiles redalert{{"LOCAL.MIX", test::WriteMix(local)}};
  for (const auto& [name, files] :
       {std::pair{"MAIN.MIX", main}, std::pair{"REDALERT.MIX", redalert}}) {
    const ByteVector bytes = test::WriteMix(files, test::MixLayout::Plain);
    std::FILE* out = std::fopen((folder / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  return folder;
}

// Shared by all the benchmarks here. Ready turns true only as the last act of Prepare, so a
// failure at any step leaves it false and the benchmarks skip with an error.
struct Bench {
  Catalogue Tables;
  ResourcePictureSource Own;
  std::filesystem::path Folder;
  PreparedArt OwnArt;
  PreparedArt GameArt;
  std::unique_ptr<Scenario> Model = std::make_unique<Scenario>();
  bool Ready = false;
};

void FillMap(Bench& bench) {
  Scenario& s = *bench.Model;
  s.MapInfo = {};
  s.MapInfo.X = 1;
  s.MapInfo.Y = 1;
  s.MapInfo.Width = 126;
  s.MapInfo.Height = 126;
  s.MapOrigin = {24, 24};
  std::mt19937 random(7);
  // Tile counts come from the program's own art for both redraws, so the two art sets draw the
  // very same map.
  const TheaterArt& art = bench.OwnArt.Of(Theater::Temperate);
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int t = static_cast<int>(random() % kTemplateCount);
    // A template without tiles counts as having one, which keeps the remainder below from dividing
    // by zero.
    const int tiles = std::max<int>(art.AtlasEntry[static_cast<size_t>(t)].TileCount, 1);
    s.CellGrid[static_cast<size_t>(cell)] = {static_cast<uint16_t>(t),
                                             static_cast<uint16_t>(random() % tiles)};
    // About one cell in 20 gets an overlay from 0 to 20; the others hold -1.
    s.OverlayGrid[static_cast<size_t>(cell)] =
        random() % 20 == 0 ? static_cast<int16_t>(random() % 21) : int16_t{-1};
  }
  // Row and column each run from 1 to 126 in a grid 128 wide, so the cells lie between 128 + 1 =
  // 129 and 126 * 128 + 126 = 16254.
  const auto inside = [&] {
    return static_cast<uint16_t>((1 + random() % 126) * 128 + 1 + random() % 126);
  };
  for (int i = 0; i < 500; ++i) {
    PlacedObject unit;
    unit.House = static_cast<uint16_t>(random() % 20);
    unit.UnitType = static_cast<uint16_t>(random() % kObjectTypeCount);
    unit.Cell = inside();
    unit.SubPosition = static_cast<uint16_t>(random() % 5);
    s.UnitList.Add(unit);
  }
  for (int i = 0; i < 150; ++i) {
    TerrainObject tree;
    tree.TerrainType = static_cast<uint16_t>(random() % 26);
    tree.Cell = inside();
    s.TerrainList.Add(tree);
  }
  s.Waypoints.fill(-1);
}

// The order matters: the art and the game folder are both made from the catalogue, and FillMap
// reads the tile counts of OwnArt.
void Prepare(Bench& b) {
  QuietFeedback quiet;
  const auto initDat = std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat";
  if (!LoadCatalogue(b.Tables, initDat)) return;
  if (!BuildTileAtlas(b.OwnArt, b.Tables, b.Own, quiet)) return;
  b.Folder = WriteGameFolder(b.Tables);
  auto game = GamePictureSource::FromFolder(b.Folder, b.Tables, b.Own);
  // The test for a null game comes first because the calls after it dereference the pointer. Of
  // the theaters, only the temperate one is built from the game folder.
  if (!game || !LoadFixedPictures(b.GameArt, *game) ||
      !BuildTheaterArt(b.GameArt.Of(Theater::Temperate), Theater::Temperate, b.Tables, *game)) {
    return;
  }
  FillMap(b);
  b.Ready = true;
}

Bench& TheBench() {
  static Bench bench;
  // A local static is initialised once, so the first benchmark to ask does the preparation, before
  // its timed loop begins; later calls get the same object.
  static const bool prepared = (Prepare(bench), true);
  (void)prepared;
  return bench;
}

void PrepareGeneratedTheater(benchmark::State& state) {
  Bench& bench = TheBench();
  if (!bench.Ready) return state.SkipWithError("the art or the game folder did not prepare");
  for (auto _ : state) {
    // A fresh object each time, so no iteration can reuse pictures built by the one before.
    TheaterArt art;
    benchmark::DoNotOptimize(BuildTheaterArt(art, Theater::Temperate, bench.Tables, bench.Own));
  }
}

void MountAndPrepareGameTheater(benchmark::State& state) {
  Bench& bench = TheBench();
  if (!bench.Ready) return state.SkipWithError("the art or the game folder did not prepare");
  int fromGame = 0;
  size_t archives = 0;
  for (auto _ : state) {
    // Mounting belongs to the timed work, so the folder is opened anew in each iteration. The
    // counters keep the figures of the last one.
    auto game = GamePictureSource::FromFolder(bench.Folder, bench.Tables, bench.Own);
    TheaterArt art;
    benchmark::DoNotOptimize(BuildTheaterArt(art, Theater::Temperate, bench.Tables, *game));
    fromGame = game->GamePictureCount();
    archives = game->Files().Archives().size();
  }
  // How much of the theater came from the game folder, so the comparison is of like with like.
  state.counters["game_pictures"] = fromGame;
  state.counters["archives"] = static_cast<double>(archives);
}

void Redraw(benchmark::State& state, bool game) {
  Bench& bench = TheBench();
  if (!bench.Ready) return state.SkipWithError("the art or the game folder did not prepare");
  // One cell more than the map's 126 in each direction: 127 * 24 = 3048 pixels a side.
  QImage picture(127 * 24, 127 * 24, QImage::Format_RGB32);
  const MapScene scene{*bench.Model,
                       bench.Tables,
                       game ? bench.GameArt : bench.OwnArt,
                       {true, true, true, true},
                       {}};
  for (auto _ : state) {
    DrawFullMap(picture, scene, 1);
    // Counts as a use of all memory, which keeps the compiler from dropping the writes to the
    // picture.
    benchmark::ClobberMemory();
  }
}

void FullRedrawGeneratedArt(benchmark::State& state) { Redraw(state, false); }
void FullRedrawGameArt(benchmark::State& state) { Redraw(state, true); }

BENCHMARK(PrepareGeneratedTheater)->Unit(benchmark::kMillisecond);
BENCHMARK(MountAndPrepareGameTheater)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawGeneratedArt)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawGameArt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is built, so the variable must be set before
  // that. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
