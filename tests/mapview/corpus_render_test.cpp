// Real scenarios drawn with the generated art: every pixel painted, every template cell shows
// its own tile, every icon a map uses exists in its template's picture, and bands drawn on
// threads give the picture of one pass.

#include <gtest/gtest.h>

#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::test {
namespace {

class CorpusRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (CorpusFiles().empty()) return;
    auto shared = std::make_unique<Shared>();
    if (!LoadCatalogue(shared->Tables, ShippedInitDat())) return;
    ResourcePictureSource pictures;
    if (!BuildTileAtlas(shared->Art, shared->Tables, pictures, shared->Feedback)) return;
    shared_ = std::move(shared);
  }
  static void TearDownTestSuite() { shared_.reset(); }
  void SetUp() override {
    if (CorpusFiles().empty()) GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(shared_) << "the shipped catalogue or art does not prepare";
  }

  struct Shared {
    Catalogue Tables;
    PreparedArt Art;
    MapViewState State;
    ScriptedFeedback Feedback;
  };
  static inline std::unique_ptr<Shared> shared_;
};

// The program carries pictures for these two theaters only; other maps use other templates.
bool HasOwnTheater(const std::filesystem::path& file) {
  const auto ini = IniFile::Load(file, nullptr);
  if (!ini) return false;
  std::string theater = ini->ReadText("Map", "Theater", "");
  for (char& c : theater) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return theater == "TEMPERATE" || theater == "SNOW";
}

// Cells of the map rectangle whose icon lies past their template's tiles.
int CellsWithoutTile(const Scenario& s, const TheaterArt& art) {
  int missing = 0;
  for (int row = s.MapInfo.Y; row < s.MapInfo.Y + s.MapInfo.Height && row < 128; ++row) {
    for (int column = s.MapInfo.X; column < s.MapInfo.X + s.MapInfo.Width && column < 128;
         ++column) {
      const MapCell& cell = s.CellGrid[static_cast<size_t>(row * 128 + column)];
      if (cell.Template < 255 && cell.Icon >= art.AtlasEntry[cell.Template].TileCount) ++missing;
    }
  }
  return missing;
}

// Cells without overlay whose corner pixel differs from their atlas tile.
int CellsShowingOtherTiles(const Scenario& s, const TheaterArt& art, const QImage& picture) {
  int wrong = 0;
  for (int cell = 0; cell < kGridCells; ++cell) {
    const MapCell& entry = s.CellGrid[static_cast<size_t>(cell)];
    const QPoint at = CellToPixel(s, cell, false);
    if (entry.Template >= 255 || s.OverlayGrid[static_cast<size_t>(cell)] >= 0) continue;
    if (at.x() < 0 || at.y() < 0 || at.x() + 24 > s.MapInfo.Width * 24 ||
        at.y() + 24 > s.MapInfo.Height * 24) {
      continue;
    }
    const AtlasPlace& tile = art.AtlasEntry[entry.Template];
    const int sx = static_cast<uint16_t>(tile.X + entry.Icon * 24);
    if (sx + 24 > art.TileAtlas.width()) continue;
    for (QPoint p : {QPoint(0, 0), QPoint(12, 12), QPoint(23, 23)}) {
      if (picture.pixel(at + p) != art.TileAtlas.pixel(sx + p.x(), tile.Y + p.y())) {
        ++wrong;
        break;
      }
    }
  }
  return wrong;
}

TEST_F(CorpusRender, EveryFileDrawsCompletelyWithItsOwnTiles) {
  const QColor stale(1, 254, 3);
  for (const auto& file : CorpusFiles()) {
    SCOPED_TRACE(file.filename().string());
    TempDir levelDir;
    auto scenario = std::make_unique<Scenario>();
    ClearScenario(*scenario);
    const LoadResult loaded = LoadScenario(*scenario, shared_->Tables, file, shared_->Feedback);
    if (!loaded.FileRead) continue;
    MapViewState& state = shared_->State;
    ResizeMapPicture(state, *scenario, stale);
    state.Filters = {false, false, false, false};
    RedrawView(state, *scenario, shared_->Tables, shared_->Art);
    const TheaterArt& art = SceneArt(ViewScene(state, *scenario, shared_->Tables, shared_->Art));
    if (HasOwnTheater(file)) {
      EXPECT_EQ(CellsWithoutTile(*scenario, art), 0);
    }
    EXPECT_EQ(CellsShowingOtherTiles(*scenario, art, state.MapPicture), 0);
    int stalePixels = 0;
    for (int y = 0; y < state.MapPicture.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(state.MapPicture.constScanLine(y));
      for (int x = 0; x < state.MapPicture.width(); ++x) stalePixels += line[x] == stale.rgb();
    }
    EXPECT_EQ(stalePixels, 0);
    SetAllViewFilters(state.Filters, true);  // every object of a real file draws
    RedrawView(state, *scenario, shared_->Tables, shared_->Art);
    // Drawn in bands on threads, the picture is the one drawn in one pass.
    const MapScene scene = ViewScene(state, *scenario, shared_->Tables, shared_->Art);
    QImage onePass(state.MapPicture.size(), state.MapPicture.format());
    QImage inBands(state.MapPicture.size(), state.MapPicture.format());
    DrawFullMap(onePass, scene, 1);
    DrawFullMap(inBands, scene, 4);
    EXPECT_TRUE(inBands == onePass);
  }
}

}  // namespace
}  // namespace brindle::test
