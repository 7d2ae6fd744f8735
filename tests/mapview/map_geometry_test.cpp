/*
 * Checks the arithmetic that turns cells into pixels, pointer positions into cells, scroll
 * positions into offsets and Windows values into colours. A cell number is row * 128 + column on
 * the whole grid, and a cell is 24 pixels square. Many tests set up their own map rectangle,
 * because its corner is the offset between grid positions and picture positions.
 */
#include "mapview/map_geometry.h"

#include <gtest/gtest.h>

#include "mapview/map_renderer.h"
#include "mapview/map_scroll.h"
#include "render_fixture.h"

namespace brindle::test {
namespace {

TEST(CellToPixel, SubtractsTheMapOriginUnlessAbsolute) {
  auto scenario = FixtureScenario(2, 3, 50, 40);
  const int cell = 5 * 128 + 7;
  EXPECT_EQ(CellToPixel(*scenario, cell, true), QPoint(168, 120));
  EXPECT_EQ(CellToPixel(*scenario, cell, false), QPoint(168 - 48, 120 - 72));
  EXPECT_EQ(CellToPixel(*scenario, 16384, true), QPoint(0, 3072));
}

TEST(CellToPixel, TakesTheCellAsUnsigned) {
  auto scenario = FixtureScenario(0, 0, 10, 10);
  // -1 is read as the 16 bit value 65535, which is 511 * 128 + 127, so the column stays within 0
  // to 127 and the row alone leaves the grid.
  EXPECT_EQ(CellToPixel(*scenario, -1, true), QPoint(127 * 24, 511 * 24));
}

TEST(SnapToCell, RoundsDownToWholeCells) {
  EXPECT_EQ(SnapToCell(0, 23), QPoint(0, 0));
  EXPECT_EQ(SnapToCell(24, 71), QPoint(24, 48));
}

TEST(InRedrawRegion, RightAndBottomEdgesAreExclusive) {
  auto scenario = FixtureScenario(1, 1, 10, 10);
  const RegionSize region{48, 24};
  const int clip = 3 * 128 + 3;  // pixel 48, 48 of MapPicture
  EXPECT_TRUE(InRedrawRegion(region, *scenario, clip, 48, 48));
  EXPECT_TRUE(InRedrawRegion(region, *scenario, clip, 95, 71));
  EXPECT_FALSE(InRedrawRegion(region, *scenario, clip, 96, 48));
  EXPECT_FALSE(InRedrawRegion(region, *scenario, clip, 48, 72));
  EXPECT_FALSE(InRedrawRegion(region, *scenario, clip, 47, 48));
}

TEST(PointerToCell, AddsViewOffsetAndMapCorner) {
  auto scenario = FixtureScenario(2, 3, 50, 40);
  MapViewState state;
  state.ViewOffset = {48, 24};
  // The offset is two columns and one row, and the corner adds two and three, giving (4, 4).
  // Offset and pointer are summed before dividing: 24 + 47 = 71 is still row 2 of the map, while
  // 24 + 48 = 72 starts row 3.
  EXPECT_EQ(PointerToCell(state, *scenario, 0, 0), 4 * 128 + 4);
  EXPECT_EQ(PointerToCell(state, *scenario, 23, 47), 5 * 128 + 4);
  EXPECT_EQ(PointerToCell(state, *scenario, 24, 48), 6 * 128 + 5);
}

struct SnapCase {
  int Position;
  int Offset;
};

class ScrollSnapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(ScrollSnapping, PositionBecomesAWholeCellOffset) {
  EXPECT_EQ(ScrollPositionToOffset(GetParam().Position), GetParam().Offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollSnapping,
                         ::testing::Values(SnapCase{-5, 0}, SnapCase{0, 0}, SnapCase{23, 0},
                                           SnapCase{24, 24}, SnapCase{50, 48},
                                           SnapCase{32000, 31992}));

// Registered as ScrollSnapping, while the cases above run as Cases/ScrollSnapping, so a test
// filter needs both names.
TEST(ScrollSnapping, ChangeSnapsBothAxesDown) {
  EXPECT_EQ(SnapViewOffset({50, 71}), (ScrollOffset{48, 48}));
  EXPECT_EQ(SnapViewOffset({30, 100}), (ScrollOffset{24, 96}));
}

TEST(ScrollRanges, MapNarrowerThanTheViewHasNoRange) {
  auto scenario = FixtureScenario(1, 1, 10, 5);
  const ScrollMaxima maxima = UpdateScrollRanges(QSize(500, 300), ExtentOf(*scenario));
  EXPECT_EQ(maxima.Horizontal, 0);
  EXPECT_EQ(maxima.Vertical, 0);
}

TEST(ScrollRanges, MaximaLeaveTheLastWholeCellsVisible) {
  auto scenario = FixtureScenario(1, 1, 126, 100);
  // 480 by 288 of whole cells
  const ScrollMaxima maxima = UpdateScrollRanges(QSize(500, 300), ExtentOf(*scenario));
  // Taking off the 20 and 12 whole cells instead of the full 500 and 300 pixels keeps the maxima
  // at multiples of 24: the last horizontal position is 2544, not 2524.
  EXPECT_EQ(maxima.Horizontal, 3024 - 480);
  EXPECT_EQ(maxima.Vertical, 2400 - 288);
}

struct CentreCase {
  int Column;
  int ExpectedX;
};

class CenterView : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CenterView, CentresAndClampsToTheMap) {
  auto scenario = FixtureScenario(1, 1, 126, 126);
  const QSize view(490, 490);  // 20 whole cells
  // The column counts from the map's own edge. Half of the 20 visible cells is taken off, so 11
  // gives (11 - 10) * 24 = 24, and the result is held between 0 and (126 - 20) * 24 = 2544, which
  // column 116 already reaches.
  EXPECT_EQ(CenterViewOn(view, ExtentOf(*scenario), GetParam().Column, 0).ScrollX,
            GetParam().ExpectedX);
}

INSTANTIATE_TEST_SUITE_P(Cases, CenterView,
                         ::testing::Values(CentreCase{0, 0}, CentreCase{9, 0}, CentreCase{10, 0},
                                           CentreCase{11, 24}, CentreCase{60, 1200},
                                           CentreCase{116, 2544}, CentreCase{126, 2544},
                                           CentreCase{-40, 0}));

TEST(CenterView, MapNarrowerThanTheViewAlwaysGivesZero) {
  auto scenario = FixtureScenario(1, 1, 10, 10);
  for (int column : {0, 5, 9, 40, 127}) {
    EXPECT_EQ(CenterViewOn(QSize(600, 600), ExtentOf(*scenario), column, column),
              (ScrollOffset{0, 0}))
        << column;
  }
}

TEST(ScrollToCell, CentresOnTheCell) {
  auto scenario = FixtureScenario(2, 2, 100, 100);
  const QSize view(480, 240);  // 20 by 10 cells
  // column 40, row 50 of the map rectangle
  EXPECT_EQ(ScrollToCell(view, ExtentOf(*scenario), 52 * 128 + 42),
            (ScrollOffset{(40 - 10) * 24, (50 - 5) * 24}));
  // Left of and above the map rectangle the view stays at its corner.
  EXPECT_EQ(ScrollToCell(view, ExtentOf(*scenario), 0), (ScrollOffset{0, 0}));
}

TEST(ScrollBars, MovingSetsOneAxis) {
  ScrollOffset offset{24, 24};
  offset = ScrollBarMoved(offset, true, 50);
  EXPECT_EQ(offset, (ScrollOffset{48, 24}));
  offset = ScrollBarMoved(offset, false, -5);
  EXPECT_EQ(offset, (ScrollOffset{48, 0}));
}

TEST(ScrollBars, VisibleRectStartsAtTheOffset) {
  EXPECT_EQ(VisibleRect({48, 24}, QSize(500, 300)), QRect(48, 24, 500, 300));
}

TEST(RestoreCursorArea, CoversTheRegionWithASpareCellLeftAndTop) {
  auto scenario = FixtureScenario(1, 1, 10, 10);
  MapViewState state;
  state.RedrawRegion = {72, 48};
  // Cell (4, 3) less the corner is pixel (72, 48); one spare cell left and above gives (48, 24)
  // and adds 24 to both sizes. The point (50, 30) snaps to (48, 24) and moves back by the same
  // spare cell to (24, 0).
  const CursorRestore area = RestoreCursorArea(state, *scenario, 3 * 128 + 4, QPoint(50, 30));
  EXPECT_EQ(area.Source, QRect(48, 24, 96, 72));
  EXPECT_EQ(area.Target, QPoint(24, 0));
}

TEST(Colours, WindowsValuesAreBlueGreenRed) {
  // The low byte is red: 0x000080 has 128 there and nothing in green or blue.
  EXPECT_EQ(ColourFromWindows(0x000080), QColor(128, 0, 0));
  EXPECT_EQ(ColourFromWindows(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColourFromWindows(0x4B4B98), QColor(0x98, 0x4B, 0x4B));
}

}  // namespace
}  // namespace brindle::test
