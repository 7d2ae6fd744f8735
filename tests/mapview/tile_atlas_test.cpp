/*
 * Checks how template pictures are cut into 24-pixel tiles and packed into one atlas per theater,
 * and what happens when a picture cannot be had. A test changes the rig's picture sizes, missing
 * names or catalogue first, then prepares the art, then reads atlas places and pixels. Preparing
 * covers both theaters at once or one theater on demand. Failures are seen through the scripted
 * feedback, which collects the boxes that would be shown.
 */
#include "mapview/tile_atlas.h"

#include <gtest/gtest.h>

#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"

namespace brindle::test {
namespace {

const TheaterArt& Temperate(const RenderRig& rig) { return rig.Art.Theaters[0]; }

TEST(TileAtlas, PacksOneTileTemplatesRowByRow) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  // A row holds 77 tiles, 1848 / 24. The values sit on both sides of the first row's end: 76 goes
  // to (1824, 0) and 77 to (0, 24), while 200 is 2 * 77 + 46 and lands at (1104, 48).
  for (int t : {0, 1, 76, 77, 200, 255}) {
    const AtlasPlace& entry = Temperate(rig).AtlasEntry[static_cast<size_t>(t)];
    EXPECT_EQ(entry.X, t % 77 * 24) << t;
    EXPECT_EQ(entry.Y, t / 77 * 24) << t;
    EXPECT_EQ(entry.TileCount, 1) << t;
    EXPECT_EQ(Temperate(rig).TileAtlas.pixel(entry.X + 5, entry.Y + 5), TemplateTileColour(t, 0));
  }
  // The height of 648 makes 27 rows, more than these single tiles fill, so the atlas does not
  // shrink to its contents.
  EXPECT_EQ(Temperate(rig).TileAtlas.size(), QSize(1848, 648));
}

TEST(TileAtlas, CutsTilesInRowMajorOrderSideBySide) {
  RenderRig rig;
  // Three by two tiles are laid out as six in one atlas row, so template 4 starts at tile 3 + 6 =
  // 9. Each tile's own colour shows that the order is kept.
  rig.Pictures.TemplateSizes[3] = QSize(72, 48);
  ASSERT_TRUE(rig.Prepare());
  const AtlasPlace& entry = Temperate(rig).AtlasEntry[3];
  EXPECT_EQ(entry.X, 3 * 24);
  EXPECT_EQ(entry.TileCount, 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(Temperate(rig).TileAtlas.pixel(entry.X + k * 24 + 12, entry.Y + 12),
              TemplateTileColour(3, k))
        << k;
  }
  EXPECT_EQ(Temperate(rig).AtlasEntry[4].X, 9 * 24);
}

struct RowBreakCase {
  QSize LastSize;  // size of template 76, after 76 single tiles filled x up to 1824
  int ExpectedX;
  int ExpectedY;
  int NextX;  // where template 77 goes
};

class TileAtlasRowBreak : public ::testing::TestWithParam<RowBreakCase> {};

TEST_P(TileAtlasRowBreak, TemplateThatDoesNotFitStartsTheNextRow) {
  const RowBreakCase& c = GetParam();
  RenderRig rig;
  rig.Pictures.TemplateSizes[76] = c.LastSize;
  ASSERT_TRUE(rig.Prepare());
  EXPECT_EQ(Temperate(rig).AtlasEntry[76].X, c.ExpectedX);
  EXPECT_EQ(Temperate(rig).AtlasEntry[76].Y, c.ExpectedY);
  EXPECT_EQ(Temperate(rig).AtlasEntry[77].X, c.NextX);
  EXPECT_EQ(Temperate(rig).AtlasEntry[77].Y, 24);
}

// After 76 single tiles one place is left in the row. A single tile takes it and pushes template
// 77 to the next row. Pictures of 48 by 24 and 24 by 48 both need two places and move down, so the
// number of tiles decides, not the picture's width. The last case needs 36 places.
INSTANTIATE_TEST_SUITE_P(Cases, TileAtlasRowBreak,
                         ::testing::Values(RowBreakCase{QSize(24, 24), 1824, 0, 0},
                                           RowBreakCase{QSize(48, 24), 0, 24, 48},
                                           RowBreakCase{QSize(24, 48), 0, 24, 48},
                                           RowBreakCase{QSize(144, 144), 0, 24, 36 * 24}));

TEST(TileAtlas, GrowsWhenTheTilesExceedItsRows) {
  RenderRig rig;
  // With 36 tiles each, two templates fit in a row of 77 and a third would need 108 places. The
  // 256 templates therefore take 128 rows, and template 255 is the second one in row 127, far
  // below the 27 rows of the ordinary atlas.
  for (int t = 0; t < kTemplateCount; ++t) rig.Pictures.TemplateSizes[t] = QSize(144, 144);
  ASSERT_TRUE(rig.Prepare());
  const AtlasPlace& last = Temperate(rig).AtlasEntry[255];
  EXPECT_EQ(last.X, 36 * 24);
  EXPECT_EQ(last.Y, 127 * 24);
  // Samples the last tile of the last template, so a picture that grew without keeping its tiles
  // would fail.
  EXPECT_EQ(Temperate(rig).TileAtlas.pixel(last.X + 35 * 24 + 1, last.Y + 1),
            TemplateTileColour(255, 35));
}

TEST(TileAtlas, EachTheaterHasItsOwnPictures) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  // Theaters[0] is the temperate one and Theaters[1] the snow one.
  EXPECT_EQ(rig.Art.Theaters[0].BackgroundTile.pixel(0, 0), BackgroundColour(Theater::Temperate));
  EXPECT_EQ(rig.Art.Theaters[1].BackgroundTile.pixel(0, 0), BackgroundColour(Theater::Snow));
  EXPECT_TRUE(rig.Art.Theaters[0].Ready && rig.Art.Theaters[1].Ready);
  EXPECT_EQ(rig.Art.BaseMarker.size(), QSize(12, 13));
  EXPECT_EQ(rig.Art.Background.size(), QSize(62, 39));
  // The number of pictures in list 6, which the fixture paints side by side in one strip.
  EXPECT_EQ(rig.Art.Theaters[1].ObjectImageLists[6].Count, 26);
  EXPECT_TRUE(rig.Feedback.Boxes.empty());
}

class TileAtlasFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(TileAtlasFailure, MissingPictureShowsTheStopBoxAndFails) {
  RenderRig rig;
  rig.Pictures.Missing.insert(GetParam());
  EXPECT_FALSE(rig.Prepare());
  // A missing theater picture is missing for both theaters, yet one box is expected: preparation
  // ends at the first failure.
  ASSERT_EQ(rig.Feedback.Boxes.size(), 1u);
  const ShownBox& box = rig.Feedback.Boxes[0];
  EXPECT_EQ(box.Number, 0);
  EXPECT_EQ(box.Caption, "Error while initialising");
  // Compared as a whole, including the \r separators, so any change of wording has to be made here
  // too.
  EXPECT_EQ(box.Text,
            "Fatal Error: Could not open ressources\r\rBRINDLE could not open its textures, "
            "because not enough system ressources are currently available\rPlease close all "
            "open programs and REDUCE YOUR COLOR RESOLUTION TO 16bpp (65.000 colors)!");
  EXPECT_EQ(box.Style, kIconStop);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TileAtlasFailure,
                         ::testing::Values("GRSCHNEE", "ULIST3", "OVERLAYLIST", "HINTERGR",
                                           "BASEMARKER"));

// Mend: a picture init.dat names that the art lacks is told by its name, not as a lack of
// resources; the first such name in the table is given.
TEST(TileAtlas, APictureTheCatalogueNamesButTheArtLacksIsNamed) {
  // The left name is what the picture source compares, in upper case; the right one is the
  // catalogue's spelling, which the message has to use.
  const std::pair<const char*, const char*> cases[] = {
      {"TMPL0", "Tmpl0"}, {"TMPL17", "Tmpl17"}, {"TMPL255", "Tmpl254"}};
  for (const auto& [missing, named] : cases) {
    RenderRig rig;
    rig.Pictures.Missing.insert(missing);
    // Missing in every case, to test the order: template 0 and 17 come before it and are named,
    // but 255 comes after it, so 254 is named.
    rig.Pictures.Missing.insert("TMPL254");
    EXPECT_FALSE(rig.Prepare());
    ASSERT_EQ(rig.Feedback.Boxes.size(), 1u);
    EXPECT_EQ(rig.Feedback.Boxes[0].Caption, "Error while initialising");
    EXPECT_EQ(rig.Feedback.Boxes[0].Text,
              std::string("The picture \"") + named +
                  "\" that init.dat's [Graphics] section names is not among the program's "
                  "pictures.")
        << missing;
    EXPECT_EQ(rig.Feedback.Boxes[0].Style, kIconStop);
  }
}

TEST(TileAtlas, PictureSmallerThanATileFails) {
  RenderRig rig;
  // The picture loads, but 20 pixels hold no whole tile of 24, so it counts as a failure just as a
  // missing one does.
  rig.Pictures.TemplateSizes[9] = QSize(20, 20);
  EXPECT_FALSE(rig.Prepare());
  EXPECT_EQ(rig.Feedback.Boxes.size(), 1u);
}

TEST(TileAtlas, LoadsTemplatesByTheCatalogueNames) {
  RenderRig rig;
  rig.Tables.GraphicsTable[42].ResourceName = "Ufer07";
  // The request is recorded even though it fails, and that record is what the test looks for. The
  // name shows that the catalogue's text is used and not a name made from the index.
  rig.Pictures.Missing.insert("UFER07");
  EXPECT_FALSE(rig.Prepare());
  EXPECT_NE(std::find(rig.Pictures.Loaded.begin(), rig.Pictures.Loaded.end(), "UFER07"),
            rig.Pictures.Loaded.end());
}

TEST(TheaterArtOnDemand, PreparesOnlyTheTheaterAskedForAndOnlyOnce) {
  RenderRig rig;
  const TheaterArt* snow =
      EnsureTheaterArt(rig.Art, Theater::Snow, rig.Tables, rig.Pictures, rig.Feedback);
  ASSERT_EQ(snow, &rig.Art.Of(Theater::Snow));
  EXPECT_TRUE(snow->Ready);
  EXPECT_FALSE(rig.Art.Of(Theater::Temperate).Ready);
  EXPECT_EQ(rig.Pictures.TheaterLoads[Theater::Temperate], 0);
  // The rig had no fixed pictures before, so asking for a theater prepares those as well.
  EXPECT_FALSE(rig.Art.BaseMarker.isNull());
  const int loads = rig.Pictures.TheaterLoads[Theater::Snow];
  // More than one request per template, since the background and the object lists are loaded too.
  EXPECT_GT(loads, kTemplateCount);
  // The second request gives the same pointer, and the unchanged count shows that nothing was
  // loaded again.
  EXPECT_EQ(EnsureTheaterArt(rig.Art, Theater::Snow, rig.Tables, rig.Pictures, rig.Feedback), snow);
  EXPECT_EQ(rig.Pictures.TheaterLoads[Theater::Snow], loads);
  EXPECT_TRUE(rig.Feedback.Boxes.empty());
}

TEST(TheaterArtOnDemand, FailureShowsTheStopBoxAndLeavesTheTheaterUnprepared) {
  RenderRig rig;
  // Done first, so that the failure below can only come from the theater's own pictures.
  ASSERT_TRUE(PrepareFixedPictures(rig.Art, rig.Pictures, rig.Feedback));
  rig.Pictures.Missing.insert("TMPL40");
  EXPECT_EQ(EnsureTheaterArt(rig.Art, Theater::Temperate, rig.Tables, rig.Pictures, rig.Feedback),
            nullptr);
  ASSERT_EQ(rig.Feedback.Boxes.size(), 1u);
  EXPECT_EQ(rig.Feedback.Boxes[0].Caption, kAtlasFailureCaption);
  EXPECT_FALSE(rig.Art.Of(Theater::Temperate).Ready);
  // Drawing a scenario of an unprepared theater leaves its picture as it was.
  rig.Load();
  const QImage before = rig.State.MapPicture.copy();
  rig.Redraw();
  EXPECT_EQ(rig.State.MapPicture, before);
}

TEST(TheaterArtOnDemand, StartUpNeedsOnlyTheSharedPictures) {
  RenderRig rig;
  ASSERT_TRUE(PrepareFixedPictures(rig.Art, rig.Pictures, rig.Feedback));
  EXPECT_EQ(rig.Art.Background.size(), QSize(62, 39));
  // No entry at all, not even a zero, so no theater picture was asked for.
  EXPECT_TRUE(rig.Pictures.TheaterLoads.empty());
  rig.Pictures.Missing.insert("HINTERGR");
  // Starts without any pictures, so the missing background cannot be covered by one loaded
  // earlier.
  PreparedArt other;
  EXPECT_FALSE(PrepareFixedPictures(other, rig.Pictures, rig.Feedback));
  EXPECT_EQ(rig.Feedback.Boxes.size(), 1u);
}

TEST(TileAtlas, ShippedArtFitsTheShippedCatalogue) {
  Catalogue catalogue;
  ScriptedFeedback feedback;
  if (!LoadCatalogue(catalogue, ShippedInitDat())) {
    GTEST_SKIP() << "the shipped init.dat does not load; its own tests say why";
  }
  PreparedArt prepared;
  ResourcePictureSource pictures;
  ASSERT_TRUE(BuildTileAtlas(prepared, catalogue, pictures, feedback));
  for (const TheaterArt& art : prepared.Theaters) {
    for (int n = 1; n <= kImageListCount; ++n) {
      // The art may hold more pictures than the program counts on, but not fewer, or a valid
      // picture number would point past the strip.
      EXPECT_GE(art.ObjectImageLists[static_cast<size_t>(n)].Count,
                kImageListPictureCounts[static_cast<size_t>(n)])
          << n;
    }
  }
}

}  // namespace
}  // namespace brindle::test
