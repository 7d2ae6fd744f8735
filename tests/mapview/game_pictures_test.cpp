// The game picture source over a game folder the tests write: templates and the clear ground
// in the theater's palette, INTERIOR.MIX's ground, and the built-in pictures wherever the
// archives have none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "gamedata/game_data_writer.h"
#include "mapview/game_templates.h"
#include "mapview/interior_pictures.h"
#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/picture_source.h"
#include "mapview/tile_atlas.h"
#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"

namespace brindle::test {
namespace {

uint8_t Ramp(int index, int channel) { return static_cast<uint8_t>((index + 20 * channel) % 64); }
QRgb RampColour(int i) { return qRgb(Ramp(i, 0) * 4, Ramp(i, 1) * 4, Ramp(i, 2) * 4); }

class GamePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadCatalogue(tables_, ShippedInitDat()));
    const ByteVector palette = WritePalette(Ramp);
    const NamedFiles temperate{
        {"TEMPERAT.PAL", palette},
        {"CLEAR1.TEM", WriteTemplate(1, 1, {0}, 16, std::vector<uint8_t>(16, 33))},
        {"W1.TEM", WriteTemplate(1, 1, {0}, 1, {44})}};
    std::vector<uint8_t> floors(12);
    for (int i = 0; i < 12; ++i) floors[static_cast<size_t>(i)] = static_cast<uint8_t>(60 + i);
    const NamedFiles interior{{"INTERIOR.PAL", palette},
                              {"FLOR0001.INT", WriteTemplate(1, 1, {0}, 12, floors)}};
    NamedFiles withWalls = temperate;
    withWalls.push_back({"BRIK.SHP", Shape(100)});
    withWalls.push_back({"SBAG.SHP", Shape(150)});
    Write("TEMPERAT.MIX", WriteMix(withWalls));
    Write("MAIN.MIX", WriteMix({{"INTERIOR.MIX", WriteMix(interior, MixLayout::Extended)}}));
  }
  // 16 frames of 24 by 24, frame f filled with index first + f.
  static ByteVector Shape(int first) {
    std::vector<ShapeFrameSpec> frames;
    for (int f = 0; f < 16; ++f) {
      frames.push_back({0x80, LcwLiterals(ByteVector(24 * 24, static_cast<uint8_t>(first + f)))});
    }
    return WriteShape(24, 24, frames);
  }
  void Write(const std::string& name, const ByteVector& bytes) {
    std::ofstream(dir_.Path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  TempDir dir_;
  Catalogue tables_;
  ScriptedFeedback feedback_;
};

TEST_F(GamePictures, TheaterTemplatesInteriorAndFallbacks) {
  ResourcePictureSource own;
  std::string reason;
  auto game = GamePictureSource::FromFolder(dir_.Path(), tables_, own, &reason);
  ASSERT_TRUE(game) << reason;
  PreparedArt art;
  ASSERT_TRUE(BuildTileAtlas(art, tables_, *game, feedback_));
  const TheaterArt& temperate = art.Of(Theater::Temperate);
  EXPECT_EQ(temperate.BackgroundTile.pixel(50, 70), RampColour(33));
  const int water = GraphicsIndexOf(tables_, 1);  // W1
  const AtlasPlace& place = temperate.AtlasEntry[static_cast<size_t>(water)];
  EXPECT_EQ(temperate.TileAtlas.pixel(place.X + 5, place.Y + 5), RampColour(44));
  // Snow has no palette in this folder: its pictures are the built-in ones.
  PreparedArt builtIn;
  ASSERT_TRUE(BuildTileAtlas(builtIn, tables_, own, feedback_));
  EXPECT_EQ(art.Of(Theater::Snow).TileAtlas, builtIn.Of(Theater::Snow).TileAtlas);
  // FLOR0001's twelve images in INTERIOR.MIX (nested in MAIN.MIX), its icon picking one.
  const QImage& floor = temperate.InteriorTemplates.at(268);
  QPoint at;
  ASSERT_TRUE(InteriorTile(floor, 1, 1, 7, at));
  EXPECT_EQ(floor.pixel(at + QPoint(3, 3)), RampColour(67));
  // The interior set the archives lack stays generated.
  EXPECT_EQ(temperate.InteriorTemplates.at(329), GeneratedInteriorTemplate(329));
}

// Walls of the game's art by their connections and by the type the file stores for the cell.
TEST_F(GamePictures, WallsShowTheirTypeAndConnections) {
  ResourcePictureSource own;
  auto game = GamePictureSource::FromFolder(dir_.Path(), tables_, own);
  ASSERT_TRUE(game);
  PreparedArt art;
  ASSERT_TRUE(BuildTileAtlas(art, tables_, *game, feedback_));
  auto model = FixtureScenario(1, 1, 20, 10);
  model->OverlayPackBytes.assign(128 * 128, 0xFF);
  const int left = 3 * kGridColumns + 4;
  model->OverlayGrid[static_cast<size_t>(left)] = 5 + 2;       // east neighbour
  model->OverlayGrid[static_cast<size_t>(left + 1)] = 5 + 8;   // west neighbour
  model->OverlayPackBytes[static_cast<size_t>(left)] = 2;      // BRIK
  model->OverlayPackBytes[static_cast<size_t>(left + 1)] = 0;  // SBAG
  QImage picture(21 * kCellPixels, 11 * kCellPixels, QImage::Format_RGB32);
  DrawFullMap(picture, MapScene{*model, tables_, art, {true, true, true, true}, {}}, 1);
  const QPoint at = CellToPixel(*model, left, false) + QPoint(12, 12);
  EXPECT_EQ(picture.pixel(at), RampColour(100 + 2));
  EXPECT_EQ(picture.pixel(at + QPoint(kCellPixels, 0)), RampColour(150 + 8));
}

TEST_F(GamePictures, AFolderWithoutAPaletteIsRefusedWithItsReason) {
  ResourcePictureSource own;
  std::filesystem::remove(dir_.Path() / "TEMPERAT.MIX");
  std::string reason;
  EXPECT_FALSE(GamePictureSource::FromFolder(dir_.Path(), tables_, own, &reason));
  EXPECT_NE(reason.find("holds a theater's palette"), std::string::npos) << reason;
}

// A real installed game, when BRINDLE_GAME_DIR names one: both theaters prepare, most of their
// pictures from the game.
TEST(InstalledGamePictures, BothTheatersPrepareFromTheGame) {
  const char* folder = std::getenv("BRINDLE_GAME_DIR");
  if (folder == nullptr || *folder == 0) GTEST_SKIP() << "BRINDLE_GAME_DIR is not set";
  Catalogue tables;
  ScriptedFeedback feedback;
  ASSERT_TRUE(LoadCatalogue(tables, ShippedInitDat()));
  ResourcePictureSource own;
  std::string reason;
  auto game = GamePictureSource::FromFolder(folder, tables, own, &reason);
  ASSERT_TRUE(game) << reason;
  PreparedArt art;
  ASSERT_TRUE(BuildTileAtlas(art, tables, *game, feedback));
  EXPECT_GT(game->GamePictureCount(), 2 * 200) << "templates of both theaters and objects";
}

}  // namespace
}  // namespace brindle::test
