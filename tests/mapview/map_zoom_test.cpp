// Zoom arithmetic: pointer to cell and cell to view at every zoom, 100 % as the unzoomed view.

#include "mapview/map_zoom.h"

#include <gtest/gtest.h>

#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"
#include "render_fixture.h"

namespace brindle {
namespace {

// Offsets count picture pixels and the pointer counts view pixels, which are the same at 100 %.
// Offset 13 is not a multiple of 24, so pointer 23 gives picture pixel 36 and with it the map's
// second column.
TEST(MapZoom, FullZoomPointerToCellIsTheUnzoomedOne) {
  auto s = test::FixtureScenario(3, 5, 60, 40);
  MapViewState state;
  for (ScrollOffset offset : {ScrollOffset{0, 0}, ScrollOffset{24, 48}, ScrollOffset{13, 7}}) {
    state.ViewOffset = offset;
    for (int px : {0, 1, 23, 24, 500}) {
      for (int py : {0, 23, 24, 311}) {
        EXPECT_EQ(ZoomedPointerToCell(*s, offset, 100, px, py), PointerToCell(state, *s, px, py));
      }
    }
  }
}

// The pointer is turned into picture pixels first and only then is the offset added. At 200 % with
// offset 24, pointer 0, 95 gives picture pixel 24, 47, one column right and one row down: column
// 3, row 2. At 25 % pointer 600 gives 2400, column 102, which is past the map and is not clamped.
TEST(MapZoom, PointerToCellAtEachZoom) {
  auto s = test::FixtureScenario(2, 1, 100, 100);  // column 2, row 1 at the view's corner
  const struct {
    int Percent, ScrollX, ScrollY, Px, Py, Column, Row;
  } cases[] = {
      {200, 0, 0, 47, 47, 2, 1}, {200, 0, 0, 48, 0, 3, 1}, {200, 24, 0, 0, 95, 3, 2},
      {50, 0, 0, 11, 11, 2, 1},  {50, 0, 0, 12, 12, 3, 2}, {50, 48, 24, 23, 0, 5, 2},
      {25, 0, 0, 5, 5, 2, 1},    {25, 0, 0, 6, 17, 3, 3},  {25, 0, 0, 600, 0, 102, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomedPointerToCell(*s, {c.ScrollX, c.ScrollY}, c.Percent, c.Px, c.Py),
              c.Row * kGridColumns + c.Column)
        << c.Percent << "% at " << c.Px << "," << c.Py;
  }
}

TEST(MapZoom, CellToViewAndBackAtEveryZoom) {
  auto s = test::FixtureScenario(4, 6, 80, 80);
  // Two columns and three rows are scrolled away, so the first cell tested, column 6, row 9, sits
  // exactly at the view's corner.
  const ScrollOffset offset{48, 72};
  for (int percent : kZoomPercents) {
    const int side = ZoomedCellPixels(percent);
    EXPECT_EQ(side, 24 * percent / 100);
    for (int cell : {9 * kGridColumns + 6, 20 * kGridColumns + 30, 50 * kGridColumns + 70}) {
      const QPoint p = ZoomedCellToView(*s, offset, percent, cell);
      EXPECT_EQ(ZoomedPointerToCell(*s, offset, percent, p.x(), p.y()), cell);
      EXPECT_EQ(ZoomedPointerToCell(*s, offset, percent, p.x() + side - 1, p.y() + side - 1), cell);
      EXPECT_EQ(ZoomedPointerToCell(*s, offset, percent, p.x() + side, p.y()), cell + 1);
      // For the cell in the corner this pointer is -1. It must round down to the row above; at 200
      // % plain integer division would turn -1 / 2 into 0 and stay in the same row.
      EXPECT_EQ(ZoomedPointerToCell(*s, offset, percent, p.x(), p.y() - 1), cell - kGridColumns);
    }
  }
}

// A step beyond either end stops at that end, and 33, which is not in the list, counts as 100.
TEST(MapZoom, StepsThroughTheListAndStopsAtTheEnds) {
  EXPECT_EQ(StepZoom(100, 1), 200);
  EXPECT_EQ(StepZoom(200, 1), 200);
  EXPECT_EQ(StepZoom(100, -1), 50);
  EXPECT_EQ(StepZoom(50, -2), 25);
  EXPECT_EQ(StepZoom(33, 0), 100);
}

// The map is 60 * 24 = 1440 by 40 * 24 = 960 pixels, so the second view is one pixel short of it
// and the third is larger.
TEST(MapZoom, ScrollRangesAtFullZoomAreTheUnzoomedOnes) {
  const MapExtent map{60, 40, 24, 24};
  for (QSize view : {QSize(500, 300), QSize(1439, 959), QSize(2000, 2000)}) {
    const ScrollMaxima plain = UpdateScrollRanges(view, map);
    const ScrollMaxima zoomed = ZoomedScrollRanges(view, map, 100);
    EXPECT_EQ(zoomed.Horizontal, plain.Horizontal);
    EXPECT_EQ(zoomed.Vertical, plain.Vertical);
  }
  // At 200 % a view of 480 shows 240 picture pixels, leaving 1440 - 240 = 1200 to scroll. At 25 %
  // it would show 1920 of 960, and the range stops at 0.
  EXPECT_EQ(ZoomedScrollRanges({480, 480}, map, 200).Horizontal, 60 * 24 - 240);
  EXPECT_EQ(ZoomedScrollRanges({480, 480}, map, 25).Vertical, 0);
}

// The pointer is over picture pixel 240 + 200 = 440. At 200 % it lies only 100 picture pixels into
// the view, so the offset becomes 340; down, 220 - 50 gives 170.
TEST(MapZoom, ZoomAboutKeepsThePixelUnderThePointer) {
  const ScrollOffset before{240, 120};
  const QPoint pointer(200, 100);
  const ScrollOffset after = ZoomAbout(before, 100, 200, pointer);
  EXPECT_EQ(after.ScrollX + ViewToPicture(pointer.x(), 200), before.ScrollX + pointer.x());
  EXPECT_EQ(after.ScrollY + ViewToPicture(pointer.y(), 200), before.ScrollY + pointer.y());
}

TEST(MapZoom, TheViewIsThePictureAtFullZoomAndScaledOtherwise) {
  QImage picture(240, 192, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    // Red and green hold the position, which stays below 256, so every pixel has its own colour
    // and a shift by one is noticed.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y, (x * y) & 255));
  }
  const ScrollOffset offset{24, 48};
  const QImage full = ZoomedView(picture, offset, {120, 96}, 100);
  EXPECT_EQ(full, picture.copy(24, 48, 120, 96));
  const QImage doubled = ZoomedView(picture, offset, {120, 96}, 200);
  ASSERT_EQ(doubled.size(), QSize(120, 96));
  // Each picture pixel becomes a block of 2 by 2 without blending. The odd steps reach both halves
  // of the blocks.
  for (int y = 0; y < 96; y += 7) {
    for (int x = 0; x < 120; x += 5) {
      EXPECT_EQ(doubled.pixel(x, y), picture.pixel(24 + x / 2, 48 + y / 2)) << x << "," << y;
    }
  }
  const QImage quarter = ZoomedView(picture, {0, 0}, {60, 48}, 25);
  EXPECT_EQ(quarter.size(), QSize(60, 48));
}

// A view that shows no pixel of the picture (narrower than one at 200 %, or scrolled past it)
// is empty, not the whole picture scaled.
TEST(MapZoom, AViewShowingNoPixelIsEmpty) {
  QImage picture(240, 192, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // One view pixel at 200 % is half a picture pixel, which rounds down to none; two make one. The
  // other offsets lie past the width of 240 and the height of 192.
  EXPECT_TRUE(ZoomedView(picture, {0, 0}, {1, 1}, 200).isNull());
  EXPECT_TRUE(ZoomedView(picture, {300, 0}, {60, 48}, 100).isNull());
  EXPECT_TRUE(ZoomedView(picture, {0, 500}, {60, 48}, 50).isNull());
  EXPECT_EQ(ZoomedView(picture, {0, 0}, {2, 2}, 200).size(), QSize(2, 2));
}

}  // namespace
}  // namespace brindle
