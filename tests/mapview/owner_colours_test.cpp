// Owner colours: what a house owns is drawn in the house's remap colour, in the map picture
// drawn with the program's own art, and the houses sharing a colour look alike.

#include "mapview/owner_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/tile_atlas.h"
#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"

namespace brindle::test {
namespace {

TEST(OwnerColours, HousesTakeTheGameRemapColours) {
  const std::map<int, RemapColour> expected{
      {0, RemapColour::Gold},   {1, RemapColour::LightBlue},  {2, RemapColour::Red},
      {3, RemapColour::Green},  {4, RemapColour::Orange},     {5, RemapColour::Grey},
      {6, RemapColour::Blue},   {7, RemapColour::Brown},      {8, RemapColour::LightBlue},
      {9, RemapColour::Red},    {10, RemapColour::Gold},      {11, RemapColour::Gold},
      {12, RemapColour::Gold},  {13, RemapColour::LightBlue}, {14, RemapColour::Red},
      {15, RemapColour::Green}, {16, RemapColour::Orange},    {17, RemapColour::Grey},
      {18, RemapColour::Blue},  {19, RemapColour::Brown},     {-1, RemapColour::Gold},
      {20, RemapColour::Gold}};
  // Houses run from 0 to 19; the entries for -1 and 20 pin the fallback to Gold on either side of
  // that range.
  for (const auto& [house, colour] : expected) {
    EXPECT_EQ(RemapColourOfHouse(house), colour) << "house " << house;
  }
  // A set drops duplicates, so its size reaches the colour count only if no two remap colours are
  // displayed alike.
  std::set<QRgb> shown;
  for (int c = 0; c < kRemapColourCount; ++c) {
    shown.insert(RemapDisplayColour(static_cast<RemapColour>(c)));
  }
  EXPECT_EQ(shown.size(), static_cast<size_t>(kRemapColourCount));
}

TEST(OwnerColours, RecolourKeepsOutlinesLabelsAndTransparency) {
  QImage strip(4, 1, QImage::Format_ARGB32);
  strip.setPixel(0, 0, qRgba(0, 0, 0, 0));
  strip.setPixel(1, 0, qRgb(10, 10, 10));     // outline
  strip.setPixel(2, 0, qRgb(255, 255, 255));  // label
  strip.setPixel(3, 0, qRgb(150, 150, 150));  // body, mid-tone
  // Converted to the strip's own format so that pixel values can be compared exactly, alpha
  // included.
  const QImage red =
      RecolourForOwner(strip, RemapColour::Red).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(red.pixel(0, 0)), 0);
  EXPECT_EQ(red.pixel(1, 0), strip.pixel(1, 0));
  EXPECT_EQ(red.pixel(2, 0), strip.pixel(2, 0));
  EXPECT_EQ(red.pixel(3, 0), RemapDisplayColour(RemapColour::Red));
}

// A full turn is 256 directions, and pictures are numbered against the direction. With 32 facings
// a step is 8, so direction 64 is 8 steps and gives picture 32 - 8 = 24. Half a step rounds up: 4
// gives picture 31 while 3 stays at 0. With 8 facings 250 rounds to step 8, which is picture 0
// again, and 300 counts as 44, step 1, picture 7.
TEST(Facings, DirectionsPickTheNearestFacingCounterClockwise) {
  const struct {
    int Direction, Facings, Picture;
  } cases[] = {{0, 32, 0},  {64, 32, 24}, {128, 32, 16}, {192, 32, 8}, {255, 32, 0},
               {4, 32, 31}, {3, 32, 0},   {0, 8, 0},     {64, 8, 6},   {32, 8, 7},
               {160, 8, 3}, {250, 8, 0},  {300, 8, 7}};  // a direction past 255 wraps
  for (const auto& c : cases) {
    EXPECT_EQ(FacingPicture(c.Direction, c.Facings), c.Picture) << c.Direction << "/" << c.Facings;
  }
}

// The program's art and catalogue, one tank per house on a plain map.
class OwnerColoursDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue has to be loaded first, because the atlas is built from it. The fatal
    // assertions end the setup at the first failure, and the test body is then not run.
    ASSERT_TRUE(LoadCatalogue(tables_, ShippedInitDat()));
    ResourcePictureSource pictures;
    ASSERT_TRUE(BuildTileAtlas(art_, tables_, pictures, feedback_));
    model_ = FixtureScenario(1, 1, 40, 10);
  }

  // The pixels of the cell at column c of row 3, after a full redraw.
  std::vector<QRgb> Cell(const QImage& picture, int column) const {
    // Finds the cell's top left pixel. The pixels are gathered row by row, so two cells' vectors
    // compare position by position.
    const QPoint at = CellToPixel(*model_, 3 * kGridColumns + column, false);
    std::vector<QRgb> pixels;
    for (int y = 0; y < kCellPixels; ++y) {
      for (int x = 0; x < kCellPixels; ++x) pixels.push_back(picture.pixel(at.x() + x, at.y() + y));
    }
    return pixels;
  }

  Catalogue tables_;
  PreparedArt art_;
  std::unique_ptr<Scenario> model_;
  ScriptedFeedback feedback_;
};

TEST_F(OwnerColoursDrawn, EachHouseTankShowsItsOwnColour) {
  const int heavyTank = *FindInTable(tables_, TableId::ObjectType, FindMode::ByIdent, "3TNK");
  // Without a picture list there would be no tank to look at, and the colour checks below would
  // fail for a misleading reason.
  ASSERT_GT(tables_.ObjectTypeTable[static_cast<size_t>(heavyTank)].ImageList, 0);
  for (int house = 0; house < 20; ++house) {
    PlacedObject unit;
    unit.House = static_cast<uint16_t>(house);
    unit.UnitType = static_cast<uint16_t>(heavyTank);
    unit.Kind = kKindVehicle;
    // Houses 0 to 19 stand side by side in columns 2 to 21, so a house's column is always its
    // number plus 2.
    unit.Cell = static_cast<uint16_t>(3 * kGridColumns + 2 + house);
    model_->UnitList.Add(unit);
  }
  QImage picture(41 * kCellPixels, 11 * kCellPixels, QImage::Format_RGB32);
  DrawFullMap(picture, MapScene{*model_, tables_, art_, {}, {}}, 1);
  // Holds the pixels of the first house met for each colour; later houses of that colour must
  // match them exactly. This works because the tanks differ only in house and cell.
  std::map<RemapColour, std::vector<QRgb>> byColour;
  for (int house = 0; house < 20; ++house) {
    const std::vector<QRgb> pixels = Cell(picture, 2 + house);
    const RemapColour colour = RemapColourOfHouse(house);
    const auto seen = byColour.find(colour);
    if (seen != byColour.end()) {
      EXPECT_EQ(pixels, seen->second) << "house " << house << " differs from its colour's others";
    } else {
      byColour.emplace(colour, pixels);
    }
    // Some body pixel takes the owner's colour exactly (the mid-tone of the grey hull) or
    // lies closer to it than to any other house colour.
    int nearest = 0;
    // Counts the pixels whose closest remap colour is the owner's.
    for (QRgb pixel : pixels) {
      int best = -1;
      int bestDistance = 1 << 30;
      for (int c = 0; c < kRemapColourCount; ++c) {
        const QRgb target = RemapDisplayColour(static_cast<RemapColour>(c));
        // Hue match: compare channel proportions, brightness aside.
        const int sum = qRed(pixel) + qGreen(pixel) + qBlue(pixel) + 1;
        // Cross-multiplying by the two sums compares proportions without division. A pixel (100,
        // 0, 0) has sum 101 and a target (200, 0, 0) has 201, so the red term is |100 * 201 - 200
        // * 101| = 100, tiny although one is twice as bright. The added 1 matters for black, which
        // would otherwise be at distance 0 from every colour.
        const int tsum = qRed(target) + qGreen(target) + qBlue(target) + 1;
        const int d = std::abs(qRed(pixel) * tsum - qRed(target) * sum) +
                      std::abs(qGreen(pixel) * tsum - qGreen(target) * sum) +
                      std::abs(qBlue(pixel) * tsum - qBlue(target) * sum);
        // On a tie the lower colour number wins, since only a strictly smaller distance replaces
        // the best.
        if (d < bestDistance) {
          bestDistance = d;
          best = c;
        }
      }
      if (best == static_cast<int>(colour)) ++nearest;
    }
    // More than 20 pixels are asked for, so a few stray matches from ground or outline do not pass
    // for a coloured hull.
    EXPECT_GT(nearest, 20) << "house " << house;
  }
  // The 20 houses together must use every remap colour, or some colour would go undrawn and
  // unchecked.
  EXPECT_EQ(byColour.size(), static_cast<size_t>(kRemapColourCount));
  // Compares each pair of colours once. The size check above counts map keys only and would not
  // notice two colours drawn alike.
  for (auto a = byColour.begin(); a != byColour.end(); ++a) {
    for (auto b = std::next(a); b != byColour.end(); ++b) EXPECT_NE(a->second, b->second);
  }
}

}  // namespace
}  // namespace brindle::test
