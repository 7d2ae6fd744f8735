// Interior maps: their ground comes from the interior pictures by the stored template number
// and icon, in the full redraw (on any number of threads) and in partial redraws alike.

#include <gtest/gtest.h>

#include "mapview/game_templates.h"
#include "mapview/interior_pictures.h"
#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"
#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::test {
namespace {

constexpr int kWall = 329;   // WALL0001
constexpr int kFloor = 268;  // FLOR0001, one cell with variants
constexpr int kCells = 128 * 128;

class InteriorMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadCatalogue(tables_, ShippedInitDat()));
    ResourcePictureSource pictures;
    ASSERT_TRUE(BuildTileAtlas(art_, tables_, pictures, feedback_));
    model_ = FixtureScenario(1, 1, 20, 12);
    model_->MapInfo.Interior = true;
    // Interior templates are none of the catalogue's: the loader leaves 255 in the grid.
    for (MapCell& cell : model_->CellGrid) cell = MapCell{255, 0};
    // As the loader keeps [MapPack]: 128 by 128 numbers, then the icons; 65535 is clear ground.
    model_->MapPackBytes.assign(3 * kCells, 0xFF);
    for (int cell = 0; cell < kCells; ++cell) model_->MapPackBytes[2 * kCells + cell] = 0;
  }
  void Put(int column, int row, int number, int icon) {
    const size_t cell = static_cast<size_t>(row * kGridColumns + column);
    model_->MapPackBytes[2 * cell] = static_cast<uint8_t>(number);
    model_->MapPackBytes[2 * cell + 1] = static_cast<uint8_t>(number >> 8);
    model_->MapPackBytes[2 * kCells + cell] = static_cast<uint8_t>(icon);
  }
  QImage Draw(int threads) {
    QImage picture(21 * kCellPixels, 13 * kCellPixels, QImage::Format_RGB32);
    DrawFullMap(picture, Scene(), threads);
    return picture;
  }
  MapScene Scene() { return MapScene{*model_, tables_, art_, {true, true, true, true}, {}}; }
  QImage Tile(int number, int icon) {
    const QImage& picture = art_.Of(Theater::Temperate).InteriorTemplates.at(number);
    const GameTemplate& t = GameTemplates()[static_cast<size_t>(number)];
    QPoint at;
    EXPECT_TRUE(InteriorTile(picture, t.Width, t.Height, icon, at));
    return picture.copy(QRect(at, QSize(kCellPixels, kCellPixels)));
  }
  QImage CellOf(const QImage& picture, int column, int row) {
    return picture.copy(QRect(CellToPixel(*model_, row * kGridColumns + column, false),
                              QSize(kCellPixels, kCellPixels)));
  }

  Catalogue tables_;
  PreparedArt art_;
  std::unique_ptr<Scenario> model_;
  ScriptedFeedback feedback_;
};

TEST_F(InteriorMap, CellsShowTheirInteriorTemplateTiles) {
  const GameTemplate& wall = GameTemplates()[kWall];
  ASSERT_STREQ(wall.Name, "WALL0001");
  ASSERT_GE(wall.Width * wall.Height, 1);
  Put(3, 3, kFloor, 5);
  Put(6, 4, kWall, wall.Width * wall.Height - 1);
  const QImage picture = Draw(1);
  EXPECT_EQ(CellOf(picture, 3, 3), Tile(kFloor, 5));
  EXPECT_EQ(CellOf(picture, 6, 4), Tile(kWall, wall.Width * wall.Height - 1));
  // The clear ground by position: column 5, row 2 is variant 1 + 4 * 2.
  EXPECT_EQ(CellOf(picture, 5, 2), Tile(0, 1 + 4 * 2));
  EXPECT_NE(CellOf(picture, 3, 3), CellOf(picture, 5, 2));
  EXPECT_EQ(Draw(3), picture);
  // A partial redraw over a fresh picture gives the same cells.
  QImage partial(picture.size(), QImage::Format_RGB32);
  partial.fill(Qt::magenta);
  DrawMapRegion(partial, Scene(), 3 * kGridColumns + 3, {48, 48});
  EXPECT_EQ(CellOf(partial, 3, 3), Tile(kFloor, 5));
}

TEST_F(InteriorMap, ThePreviewShowsTheInteriorGround) {
  Put(3, 3, kFloor, 5);
  ScenarioPreview preview;
  preview.Interior = true;
  preview.MapPackBytes = model_->MapPackBytes;
  for (MapCell& cell : preview.CellGrid) cell = MapCell{255, 0};
  preview.OverlayGrid.fill(-1);
  QImage picture = NewPreviewPicture();
  DrawPreview(picture, preview, art_);
  // Three preview pixels a cell, sampled from the tile at 4, 12 and 20.
  const QImage tile = Tile(kFloor, 5);
  EXPECT_EQ(picture.pixel(3 * 3 + 1, 3 * 3 + 2), tile.pixel(12, 20));
  EXPECT_EQ(picture.pixel(5 * 3, 2 * 3), Tile(0, 1 + 4 * 2).pixel(4, 4));
  preview.Interior = false;
  DrawPreview(picture, preview, art_);
  EXPECT_NE(picture.pixel(3 * 3 + 1, 3 * 3 + 2), tile.pixel(12, 20));
}

// A cell painted with a template the catalogue names shows that template, not the ground read.
TEST_F(InteriorMap, PaintedCellsShowWhatWasPainted) {
  Put(3, 3, kFloor, 5);
  model_->CellGrid[static_cast<size_t>(3 * kGridColumns + 3)] = MapCell{1, 0};
  const QImage picture = Draw(1);
  EXPECT_NE(CellOf(picture, 3, 3), Tile(kFloor, 5));
  const TheaterArt& art = art_.Of(Theater::Temperate);
  const AtlasPlace& place = art.AtlasEntry[1];
  EXPECT_EQ(CellOf(picture, 3, 3), art.TileAtlas.copy(place.X, place.Y, kCellPixels, kCellPixels));
}

TEST_F(InteriorMap, OutdoorMapsIgnoreTheStoredNumbers) {
  Put(3, 3, kFloor, 5);
  model_->MapInfo.Interior = false;
  const QImage picture = Draw(1);
  EXPECT_NE(CellOf(picture, 3, 3), Tile(kFloor, 5));
}

TEST(InteriorPictures, EveryInteriorTemplateHasAPicture) {
  int drawn = 0;
  for (int n = 0; n < kGameTemplateCount; ++n) {
    const GameTemplate& t = GameTemplates()[static_cast<size_t>(n)];
    const QImage picture = GeneratedInteriorTemplate(n);
    const bool interior = n == 0 || ((t.Theaters & kInInterior) != 0 && t.Width > 0);
    EXPECT_EQ(picture.isNull(), !interior) << t.Name;
    if (!interior) continue;
    ++drawn;
    const bool single = n == 0 || t.Width * t.Height == 1;
    EXPECT_EQ(picture.width(), (single ? kInteriorVariants : t.Width) * kCellPixels) << t.Name;
    EXPECT_EQ(picture.height(), (single ? 1 : t.Height) * kCellPixels) << t.Name;
  }
  EXPECT_EQ(drawn, 142);  // the clear ground and the 141 interior templates with art
}

}  // namespace
}  // namespace brindle::test
