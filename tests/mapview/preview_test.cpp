/*
 * Checks the preview of a whole map, in which a grid cell takes three by three pixels. The fixture
 * fills a document of its own, Draw renders it with the rig's prepared art, and single pixels are
 * compared with the fixture's solid colours. Art has to be prepared before drawing, because an
 * unprepared theater yields black instead of tiles.
 */
#include <gtest/gtest.h>

#include "mapview/map_export.h"
#include "mapview/map_renderer.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"
#include "render_fixture.h"

namespace brindle::test {
namespace {

const QRgb kRed = qRgb(255, 0, 0);

// The explorer's steps: the preview of a document of its own, then the frame.
class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.Prepare());
    document->CellGrid.fill(MapCell{1, 0});
    document->OverlayGrid.fill(-1);
  }
  void Draw() { DrawPreview(preview, *document, rig.Art); }
  QRgb At(int x, int y) const { return preview.pixel(x, y); }
  // Puts picture 0 of template t at a cell; the grid is row-major with 128 columns, so (5, 6) is
  // index 6 * 128 + 5 = 773.
  void SetCell(int column, int row, int t) {
    document->CellGrid[static_cast<size_t>(row * 128 + column)] = {static_cast<uint16_t>(t), 0};
  }
  RenderRig rig;
  QImage preview = NewPreviewPicture();
  std::unique_ptr<ScenarioPreview> document = std::make_unique<ScenarioPreview>();
};

TEST_F(Preview, EachCellShowsAsAThreeByThreePatch) {
  SetCell(5, 6, 9);
  Draw();
  EXPECT_EQ(preview.size(), QSize(384, 384));
  // Cell (5, 6) begins at x = 5 * 3 = 15 and y = 6 * 3 = 18. The three checks after the loop touch
  // its right, lower and left neighbours, so a patch that is too large fails as well.
  for (int y = 18; y <= 20; ++y) {
    for (int x = 15; x <= 17; ++x) EXPECT_EQ(At(x, y), TemplateTileColour(9, 0)) << x << "," << y;
  }
  EXPECT_EQ(At(18, 18), TemplateTileColour(1, 0));
  EXPECT_EQ(At(15, 21), TemplateTileColour(1, 0));
  EXPECT_EQ(At(14, 18), TemplateTileColour(1, 0));
}

TEST_F(Preview, LastColumnAndRowKeepTheirWholeSquareInsideThePicture) {
  SetCell(127, 127, 9);
  Draw();
  EXPECT_EQ(At(381, 381), TemplateTileColour(9, 0));
  EXPECT_EQ(At(383, 383), TemplateTileColour(9, 0));
}

TEST_F(Preview, Template255LeavesTheBackground) {
  document->CellGrid.fill(MapCell{255, 0});
  document->Snow = true;  // the open scenario stays temperate
  Draw();
  EXPECT_EQ(At(100, 100), BackgroundColour(Theater::Snow));
  document->Snow = false;
  Draw();
  EXPECT_EQ(At(100, 100), BackgroundColour(Theater::Temperate));
}

TEST(PreviewLazy, UnpreparedTheaterLeavesThePreviewBlack) {
  RenderRig rig;
  ASSERT_NE(EnsureTheaterArt(rig.Art, Theater::Temperate, rig.Tables, rig.Pictures, rig.Feedback),
            nullptr);
  auto document = std::make_unique<ScenarioPreview>();
  document->Snow = true;
  document->CellGrid.fill(MapCell{1, 0});
  document->OverlayGrid.fill(-1);
  QImage preview = NewPreviewPicture();
  // White beforehand, so the black expected below must come from DrawPreview itself.
  preview.fill(Qt::white);
  DrawPreview(preview, *document, rig.Art);
  EXPECT_EQ(preview.pixel(50, 50), kBlack);
  ASSERT_NE(EnsureTheaterArt(rig.Art, Theater::Snow, rig.Tables, rig.Pictures, rig.Feedback),
            nullptr);
  DrawPreview(preview, *document, rig.Art);
  EXPECT_EQ(preview.pixel(50, 50), TemplateTileColour(1, 0));
}

TEST_F(Preview, DrawsItsDocumentAndLeavesTheOpenScenarioAlone) {
  rig.Load();
  rig.Redraw();
  const QImage before = rig.State.MapPicture;
  rig.Model->CellGrid.fill(MapCell{4, 0});
  rig.Model->OverlayGrid.fill(6);
  Draw();
  EXPECT_EQ(At(30, 30), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.State.MapPicture, before);
}

TEST_F(Preview, OverlaysShowAsSquaresOfTheirColour) {
  // Column 20, row 10 covers x 60 to 62 and y 30 to 32. Overlay value 6 selects picture 6 of list
  // 7.
  document->OverlayGrid[static_cast<size_t>(10 * 128 + 20)] = 6;
  Draw();
  const QImage& strip = rig.Art.Of(Theater::Temperate).ObjectImageLists[7].Strip;
  ASSERT_FALSE(strip.isNull());
  for (int y = 30; y <= 32; ++y) {
    for (int x = 60; x <= 62; ++x) EXPECT_EQ(At(x, y), ObjectPictureColour(7, 6));
  }
  EXPECT_EQ(At(63, 30), TemplateTileColour(1, 0));
}

TEST_F(Preview, FrameOutlinesTheMapRectangleInRed) {
  Draw();
  DrawPreviewFrame(preview, 1, 2, 50, 40);  // from (3, 6) to (153, 126)
  // The right edge is (1 + 50) * 3 = 153 and the lower one (2 + 40) * 3 = 126. The line is wider
  // than one pixel: on the left x = 2 to 4 is red, while 1 and 5 are not.
  for (QPoint p : {QPoint(3, 6), QPoint(3, 60), QPoint(152, 60), QPoint(80, 6), QPoint(80, 125),
                   QPoint(152, 125), QPoint(2, 5), QPoint(4, 7), QPoint(153, 126)}) {
    EXPECT_EQ(At(p.x(), p.y()), kRed) << p.x() << "," << p.y();
  }
  for (QPoint p : {QPoint(80, 60), QPoint(5, 60), QPoint(150, 60), QPoint(1, 60), QPoint(154, 60),
                   QPoint(80, 4), QPoint(80, 127)}) {
    EXPECT_NE(At(p.x(), p.y()), kRed) << p.x() << "," << p.y();
  }
}

TEST(PreviewExport, DrawsTheScenarioMapWithItsFrame) {
  // Prepare is not called here: RenderPreviewPicture gets the tables and the picture source and
  // makes its own art.
  RenderRig rig(1, 2, 50, 40);
  rig.Model->CellGrid[static_cast<size_t>(20 * 128 + 20)] = {9, 0};
  const QImage preview = RenderPreviewPicture(*rig.Model, rig.Tables, rig.Pictures, rig.Feedback);
  ASSERT_EQ(preview.size(), QSize(384, 384));
  EXPECT_EQ(preview.pixel(61, 61), TemplateTileColour(9, 0));
  EXPECT_EQ(preview.pixel(3, 60), kRed);
  // Pixel 200 lies in cell 66, beyond the 50 by 40 map rectangle, so cells outside the frame are
  // drawn too.
  EXPECT_EQ(preview.pixel(200, 200), TemplateTileColour(1, 0));
}

}  // namespace
}  // namespace brindle::test
