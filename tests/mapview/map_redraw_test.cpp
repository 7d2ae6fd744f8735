/*
 * Checks the map drawing pixel by pixel: a test puts cells, objects or markers into a small
 * scenario, redraws, and reads colours back from the picture. A rig is prepared first, which
 * readies its pictures, then loaded, which gives MapPicture its size; a redraw before the load
 * draws nothing. Redraw without a cell renews the whole picture, while Redraw with a cell renews
 * the RedrawRegion that starts there and leaves the remaining pixels as they were. The later tests
 * compare whole pictures, between thread counts, between image formats and between the export and
 * the view.
 */
#include <gtest/gtest.h>

#include "mapview/map_export.h"
#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/occupancy.h"
#include "render_fixture.h"

namespace brindle::test {
namespace {

// A 10 by 10 map at (1, 1), pictures prepared and MapPicture sized as after a load.
class MapRedraw : public ::testing::Test {
 protected:
  void SetUp() override { Ready(rig); }
  // Static, so a test can change the pictures of a rig of its own and then ready it the same way.
  // A failed ASSERT_TRUE returns before Load; when that happens under SetUp, googletest skips the
  // test body.
  static void Ready(RenderRig& r) {
    ASSERT_TRUE(r.Prepare());
    r.Load();
  }
  // Top-left pixel of a cell in MapPicture.
  QPoint Corner(int column, int row) {
    // Columns and rows count from the grid's origin, not from the map rectangle. With the
    // rectangle at (1, 1), cell (3, 2) has its corner at pixel (48, 24).
    return CellToPixel(*rig.Model, rig.CellAt(column, row), false);
  }
  // Type and sub-position go in unchecked, so tests can add values that the drawing has to cope
  // with, such as type 500 or sub-position 9.
  void AddUnit(int type, int cell, int subPosition = 0, bool isBase = false) {
    PlacedObject unit;
    unit.UnitType = static_cast<uint16_t>(type);
    unit.Cell = static_cast<uint16_t>(cell);
    unit.SubPosition = static_cast<uint16_t>(subPosition);
    unit.IsBase = isBase;
    rig.Model->UnitList.Add(unit);
  }
  int CountColour(QRect area, QRgb colour) {
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // include them: an area of 18 by 18 visits 324 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) n += rig.At(x, y) == colour ? 1 : 0;
    }
    return n;
  }
  RenderRig rig;
};

TEST_F(MapRedraw, MapPictureIsTheRectanglePlusOneCell) {
  // Ten cells and the extra one make 11 * 24 = 264 pixels each way.
  EXPECT_EQ(rig.State.MapPicture.size(), QSize(264, 264));
}

TEST_F(MapRedraw, Template255ShowsOnlyTheBackgroundInAFullRedraw) {
  rig.Model->CellGrid.fill(MapCell{255, 0});
  rig.Redraw();
  for (QPoint p : {QPoint(0, 0), QPoint(100, 37), QPoint(239, 239)}) {
    EXPECT_EQ(rig.At(p.x(), p.y()), BackgroundColour(Theater::Temperate));
  }
}

// A partial redraw shows what a full redraw shows: template 255 as the background, in the
// region only.
TEST_F(MapRedraw, PartialRedrawOfTemplate255ShowsTheBackgroundAsAFullRedrawDoes) {
  RenderRig wide;
  // Two cells wide, so icon 1, used below, has a tile in the picture. The background must show
  // because the template is 255, not because the icon is missing.
  wide.Pictures.TemplateSizes[255] = QSize(48, 24);
  Ready(wide);
  wide.Model->CellGrid.fill(MapCell{2, 0});
  // This full redraw puts template 2 everywhere. The grid then changes to 255, so pixels that
  // still show template 2 prove that the partial redraw did not reach them.
  wide.Redraw();
  wide.Model->CellGrid.fill(MapCell{255, 1});
  wide.State.RedrawRegion = {24, 24};
  const int cell = wide.CellAt(4, 5);
  wide.Redraw(cell);
  const QPoint p = CellToPixel(*wide.Model, cell, false);
  EXPECT_EQ(wide.At(p.x(), p.y()), BackgroundColour(Theater::Temperate));
  // Offset 23 is the last pixel of a region 24 wide, and offset 24 the first one past it.
  EXPECT_EQ(wide.At(p.x() + 23, p.y() + 23), BackgroundColour(Theater::Temperate));
  EXPECT_EQ(wide.At(p.x() + 24, p.y()), TemplateTileColour(2, 0)) << "outside the region";
  EXPECT_EQ(wide.At(p.x(), p.y() - 1), TemplateTileColour(2, 0)) << "outside the region";
}

TEST_F(MapRedraw, FullRedrawLeavesNothingOfTheOldPicture) {
  const QRgb stale = qRgb(255, 0, 255);
  // Magenta stands in for an earlier picture. No pixel may keep it, neither under the template 255
  // cell, where no tile is drawn, nor in the extra cell along the right and bottom edges.
  rig.State.MapPicture.fill(stale);
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(2, 2))] = {255, 0};
  rig.Redraw();
  EXPECT_EQ(CountColour(rig.State.MapPicture.rect(), stale), 0);
}

TEST_F(MapRedraw, IconPastTheAtlasEdgeLeavesTheBackground) {
  // Template 76 is the last tile of the first atlas row; its icon 1 would lie outside.
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(2, 2))] = {76, 1};
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(3, 2))] = {76, 0};
  rig.Redraw();
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 1, Corner(2, 2).y() + 1),
            BackgroundColour(Theater::Temperate));
  EXPECT_EQ(rig.At(Corner(3, 2).x() + 1, Corner(3, 2).y() + 1), TemplateTileColour(76, 0));
}

TEST_F(MapRedraw, IconPartlyInTheAtlasCoversTheBackgroundWithWhatLiesThere) {
  // 5538 * 24 wraps to 1840 in 16 bits: the last 8 pixels of the atlas row, template 76's.
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(2, 2))] = {0, 5538};
  rig.Redraw();
  // The source starts at 1840 in an atlas row 77 * 24 = 1848 pixels wide, so 8 columns are left
  // for the cell. Offsets 0 to 7 show the tile, offsets 8 to 23 the background, and the next cell
  // begins untouched at 24.
  const QPoint c = Corner(2, 2);
  EXPECT_EQ(rig.At(c.x(), c.y() + 5), TemplateTileColour(76, 0));
  EXPECT_EQ(rig.At(c.x() + 7, c.y() + 23), TemplateTileColour(76, 0));
  EXPECT_EQ(rig.At(c.x() + 8, c.y() + 5), BackgroundColour(Theater::Temperate));
  EXPECT_EQ(rig.At(c.x() + 24, c.y() + 5), TemplateTileColour(1, 0));
}

TEST(MapRedrawEdge, ColumnsPastTheGridShowTheBackground) {
  // The rectangle spans columns 120 to 129, but the grid ends at 127. Taken as plain cell numbers,
  // columns 128 and 129 would be columns 0 and 1 of the next row and would show template 1.
  RenderRig rig(120, 1, 10, 10);
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  rig.Redraw();
  EXPECT_EQ(rig.At(7 * 24 + 1, 30), TemplateTileColour(1, 0));  // column 127
  EXPECT_EQ(rig.At(8 * 24 + 1, 30), BackgroundColour(Theater::Temperate));
  EXPECT_EQ(rig.At(9 * 24 + 23, 30), BackgroundColour(Theater::Temperate));
}

TEST_F(MapRedraw, CellsShowTheirTemplateTile) {
  RenderRig big;
  // 48 by 48 pixels make 2 by 2 cells, so icon 3 is the lower right tile. The size has to be set
  // before Ready prepares the pictures.
  big.Pictures.TemplateSizes[5] = QSize(48, 48);
  Ready(big);
  big.Model->CellGrid[static_cast<size_t>(big.CellAt(3, 2))] = {5, 3};
  big.Redraw();
  const QPoint p = CellToPixel(*big.Model, big.CellAt(3, 2), false);
  EXPECT_EQ(p, QPoint(48, 24));
  EXPECT_EQ(big.At(p.x() + 1, p.y() + 1), TemplateTileColour(5, 3));
  EXPECT_EQ(big.At(p.x() + 24, p.y()), TemplateTileColour(1, 0));
}

TEST_F(MapRedraw, PartialRedrawTouchesOnlyItsRegion) {
  rig.Redraw();
  rig.Model->CellGrid.fill(MapCell{2, 0});
  // The region is in pixels: 48 by 24 covers cells (3, 3) and (4, 3). The checks below probe the
  // first pixel past it to the right, below and to the left.
  rig.State.RedrawRegion = {48, 24};
  rig.Redraw(rig.CellAt(3, 3));
  const QPoint p = Corner(3, 3);
  EXPECT_EQ(rig.At(p.x(), p.y()), TemplateTileColour(2, 0));
  EXPECT_EQ(rig.At(p.x() + 24, p.y()), TemplateTileColour(2, 0));
  EXPECT_EQ(rig.At(p.x() + 48, p.y()), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(p.x(), p.y() + 24), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(p.x() - 1, p.y()), TemplateTileColour(1, 0));
}

TEST(MapRedrawBorder, Width126PutsTheBorderAt3024) {
  RenderRig rig(1, 1, 126, 10);
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  rig.Redraw();
  EXPECT_EQ(rig.State.MapPicture.width(), 3048);
  EXPECT_EQ(rig.At(3023, 5), TemplateTileColour(1, 0));
  // 126 * 24 = 3024, so the black border fills columns 3024 to 3047. Below the map it starts at 10
  // * 24 = 240 and ends at 263.
  EXPECT_EQ(rig.At(3024, 5), kBlack);
  EXPECT_EQ(rig.At(3047, 263), kBlack);
  EXPECT_EQ(rig.At(5, 239), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(5, 240), kBlack);
}

TEST(MapRedrawEdge, Cell16384IsDrawnWhenInsideTheMapPicture) {
  // Rows 3 to 128 are in the rectangle. Cell 16384 is column 0 of row 128, one row past the last
  // full one, and lies at (128 - 3) * 24 = 3000 pixels down.
  RenderRig rig(0, 3, 126, 126);
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  rig.Model->CellGrid[16384] = {7, 0};
  rig.Redraw();
  EXPECT_EQ(CellToPixel(*rig.Model, 16384, false), QPoint(0, 3000));
  EXPECT_EQ(rig.At(0, 3000), TemplateTileColour(7, 0));
  EXPECT_EQ(rig.At(23, 3023), TemplateTileColour(7, 0));
  // Row 128 has no other cell: the background stays beside it.
  EXPECT_EQ(rig.At(24, 3000), BackgroundColour(Theater::Temperate));
}

TEST(MapRedrawTheater, SnowScenarioUsesTheSnowPictures) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  // Snow is set after Prepare and Load, so the redraw itself has to take the theatre from the
  // scenario. Filling with template 255 leaves the background visible, and its colour tells the
  // theatres apart.
  rig.Model->MapInfo.Snow = true;
  rig.Model->CellGrid.fill(MapCell{255, 0});
  rig.Redraw();
  EXPECT_EQ(rig.At(10, 10), BackgroundColour(Theater::Snow));
}

// Shift is the expected offset in pixels from the cell's corner. Sub-positions 1 to 4 move the
// picture 5 pixels towards a corner of the cell; 0 and the out-of-range 9 leave it in place.
struct SubPositionCase {
  int SubPosition;
  QPoint Shift;
};

class MapRedrawSubPosition : public MapRedraw,
                             public ::testing::WithParamInterface<SubPositionCase> {};

TEST_P(MapRedrawSubPosition, InfantryIsShiftedFromTheCellCorner) {
  const SubPositionCase& c = GetParam();
  AddUnit(0, rig.CellAt(5, 5), c.SubPosition);
  rig.Redraw();
  const QPoint p = Corner(5, 5) + c.Shift;
  EXPECT_EQ(rig.At(p.x(), p.y()), ObjectPictureColour(1, 0));
  EXPECT_EQ(rig.At(p.x() + 22, p.y() + 22), ObjectPictureColour(1, 0));
  // One pixel before the shifted corner and 24 past it the ground must show, which pins the
  // picture's position from both ends.
  EXPECT_EQ(rig.At(p.x() - 1, p.y() - 1), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(p.x() + 24, p.y() + 24), TemplateTileColour(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, MapRedrawSubPosition,
                         ::testing::Values(SubPositionCase{0, {0, 0}}, SubPositionCase{1, {-5, -5}},
                                           SubPositionCase{2, {5, -5}}, SubPositionCase{3, {-5, 5}},
                                           SubPositionCase{4, {5, 5}}, SubPositionCase{9, {0, 0}}));

TEST_F(MapRedraw, BaseMarkerSitsAtNineNineForSubPositionFour) {
  AddUnit(0, rig.CellAt(5, 5), 4, true);
  rig.Redraw();
  const QPoint c = Corner(5, 5);
  // The marker moves with the picture: 5 pixels of shift for sub-position 4 plus 4 pixels inside
  // the picture give 9. It covers offsets 9 to 20 across and 9 to 21 down, and the picture shows
  // again right beside it.
  EXPECT_EQ(rig.At(c.x() + 9, c.y() + 9), kBaseMarkerColour);
  EXPECT_EQ(rig.At(c.x() + 20, c.y() + 21), kBaseMarkerColour);
  EXPECT_EQ(rig.At(c.x() + 8, c.y() + 9), ObjectPictureColour(1, 0));
  EXPECT_EQ(rig.At(c.x() + 21, c.y() + 9), ObjectPictureColour(1, 0));
  EXPECT_EQ(rig.At(c.x() + 9, c.y() + 22), ObjectPictureColour(1, 0));
}

TEST_F(MapRedraw, PicturesAreDrawnThroughTheirMask) {
  AddUnit(1, rig.CellAt(2, 2));  // 72 by 48, picture 1 of list 4
  rig.Redraw();
  const QPoint c = Corner(2, 2);
  // Column 70 is opaque in the mask and column 71, the last of the 72, is not, so the ground stays
  // visible there.
  EXPECT_EQ(rig.At(c.x() + 70, c.y() + 47), ObjectPictureColour(4, 1));
  EXPECT_EQ(rig.At(c.x() + 71, c.y() + 47), TemplateTileColour(1, 0));
}

TEST_F(MapRedraw, TypesWithoutPictureOrOutsideTheTableAreSkipped) {
  AddUnit(2, rig.CellAt(2, 2));
  AddUnit(500, rig.CellAt(3, 3));
  rig.Redraw();
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 3, Corner(2, 2).y() + 3), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(Corner(3, 3).x() + 3, Corner(3, 3).y() + 3), TemplateTileColour(1, 0));
}

TEST_F(MapRedraw, WaypointShowsItsNumberInsideItsSquare) {
  rig.Model->Waypoints[7] = static_cast<int16_t>(rig.CellAt(4, 4));
  rig.Redraw();
  const QRgb red = qRgb(255, 0, 0);
  const QPoint c = Corner(4, 4);
  // The outline runs from offset 2 to 21 on both axes. Its corners and points along its sides must
  // be red, while the pixels just outside must not be.
  for (QPoint edge : {QPoint(2, 2), QPoint(21, 2), QPoint(2, 21), QPoint(21, 21), QPoint(12, 2),
                      QPoint(2, 12), QPoint(21, 12), QPoint(12, 21)}) {
    EXPECT_EQ(rig.At(c.x() + edge.x(), c.y() + edge.y()), red) << edge.x() << "," << edge.y();
  }
  for (QPoint outside : {QPoint(22, 2), QPoint(1, 2), QPoint(2, 22), QPoint(2, 1)}) {
    EXPECT_NE(rig.At(c.x() + outside.x(), c.y() + outside.y()), red);
  }
  // The inside is 18 by 18 pixels, offsets 3 to 20. More than 3 red pixels show that a number was
  // drawn, and fewer than half show that the square was not filled.
  const int label = CountColour(QRect(c.x() + 3, c.y() + 3, 18, 18), red);
  EXPECT_GT(label, 3);
  EXPECT_LT(label, 18 * 18 / 2);
  // The text starts at 2, 2: nothing of it lies in the lower right part of the square.
  EXPECT_EQ(CountColour(QRect(c.x() + 12, c.y() + 14, 9, 7), red), 0);
}

TEST_F(MapRedraw, WaypointsWithoutCellAreSkipped) {
  rig.Redraw();
  EXPECT_EQ(CountColour(QRect(0, 0, 240, 240), qRgb(255, 0, 0)), 0);
}

TEST_F(MapRedraw, CellTriggerFilterStartsOffAndToggles) {
  CellTrigger trigger;
  trigger.Cell = static_cast<int16_t>(rig.CellAt(6, 6));
  rig.Model->CellTriggerList.Add(trigger);
  const QRgb green = qRgb(0, 255, 0);
  const QPoint c = Corner(6, 6);
  rig.Redraw();
  EXPECT_FALSE(rig.State.Filters.CellTrigger);
  EXPECT_EQ(rig.At(c.x() + 3, c.y() + 3), TemplateTileColour(1, 0));

  // Toggling changes the filter but not the picture, so a redraw has to follow before the pixels
  // are read.
  ToggleViewFilter(rig.State.Filters, ViewFilter::CellTrigger);
  rig.Redraw();
  EXPECT_TRUE(rig.State.Filters.CellTrigger);
  for (QPoint edge : {QPoint(3, 3), QPoint(20, 3), QPoint(3, 20), QPoint(20, 20), QPoint(11, 3)}) {
    EXPECT_EQ(rig.At(c.x() + edge.x(), c.y() + edge.y()), green);
  }
  // The green outline runs from offset 3 to 20, one pixel further in than a waypoint's square, and
  // its inside is not filled green.
  EXPECT_NE(rig.At(c.x() + 21, c.y() + 3), green);
  EXPECT_NE(rig.At(c.x() + 2, c.y() + 3), green);
  EXPECT_NE(rig.At(c.x() + 10, c.y() + 10), green);

  ToggleViewFilter(rig.State.Filters, ViewFilter::CellTrigger);
  rig.Redraw();
  EXPECT_EQ(rig.At(c.x() + 3, c.y() + 3), TemplateTileColour(1, 0));
}

TEST(MapRedrawFilters, FilterChangesOnlySwitchTheFilters) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  ToggleViewFilter(rig.State.Filters, ViewFilter::Units);
  EXPECT_FALSE(rig.State.Filters.Units);
  EXPECT_TRUE(rig.State.Filters.Waypoints && rig.State.Filters.Terrain);
  SetAllViewFilters(rig.State.Filters, false);
  // The rig was prepared but not loaded, so a picture that is still null shows that changing
  // filters does not draw.
  EXPECT_TRUE(rig.State.MapPicture.isNull());
  EXPECT_FALSE(rig.State.Filters.Units || rig.State.Filters.Waypoints ||
               rig.State.Filters.Terrain || rig.State.Filters.CellTrigger);
}

TEST_F(MapRedraw, ShowNoneHidesEveryObjectLayer) {
  AddUnit(0, rig.CellAt(1, 1));
  rig.Model->Waypoints[3] = static_cast<int16_t>(rig.CellAt(2, 2));
  TerrainObject tree;
  tree.Cell = static_cast<uint16_t>(rig.CellAt(5, 5));
  rig.Model->TerrainList.Add(tree);
  // All three objects stay in the scenario while hidden: switching the filters back on and
  // redrawing is enough to show the unit and the tree again.
  SetAllViewFilters(rig.State.Filters, false);
  rig.Redraw();
  EXPECT_EQ(rig.At(Corner(1, 1).x() + 3, Corner(1, 1).y() + 3), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 2, Corner(2, 2).y() + 2), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(Corner(5, 5).x() + 3, Corner(5, 5).y() + 3), TemplateTileColour(1, 0));
  SetAllViewFilters(rig.State.Filters, true);
  rig.Redraw();
  EXPECT_EQ(rig.At(Corner(1, 1).x() + 3, Corner(1, 1).y() + 3), ObjectPictureColour(1, 0));
  EXPECT_EQ(rig.At(Corner(5, 5).x() + 3, Corner(5, 5).y() + 3), ObjectPictureColour(6, 0));
}

TEST_F(MapRedraw, TerrainObjectsCoverUnitsAndOverlaysLieUnderBoth) {
  const int cell = rig.CellAt(3, 3);
  rig.Model->OverlayGrid[static_cast<size_t>(cell)] = 4;
  rig.Model->OverlayGrid[static_cast<size_t>(rig.CellAt(8, 8))] = 20;
  AddUnit(0, cell);
  TerrainObject tree;
  // The tree is anchored one cell to the left and reaches over (3, 3), where an overlay and a unit
  // already lie. Its colour on top there fixes the order: the terrain object is drawn after both.
  tree.Cell = static_cast<uint16_t>(rig.CellAt(2, 3));
  tree.TerrainType = 3;
  rig.Model->TerrainList.Add(tree);
  rig.Redraw();
  const QPoint c = Corner(3, 3);
  EXPECT_EQ(rig.At(c.x() + 1, c.y() + 1), ObjectPictureColour(6, 3));  // the tree spans 4 cells
  EXPECT_EQ(rig.At(Corner(8, 8).x() + 1, Corner(8, 8).y() + 1), ObjectPictureColour(7, 20));
}

TEST_F(MapRedraw, TerrainTypeOutsideTheListIsNotDrawn) {
  TerrainObject tree;
  tree.Cell = static_cast<uint16_t>(rig.CellAt(2, 2));
  tree.TerrainType = 26;
  rig.Model->TerrainList.Add(tree);
  rig.Redraw();
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 1, Corner(2, 2).y() + 1), TemplateTileColour(1, 0));
}

TEST_F(MapRedraw, PartialRedrawOnlyRedrawsObjectsAnchoredInItsRegion) {
  rig.Redraw();
  // Both units are added after the full redraw, so neither is in the picture yet. The partial
  // redraw brings in the one at (2, 2); the other has to wait for a redraw that includes its cell.
  AddUnit(0, rig.CellAt(2, 2));
  AddUnit(0, rig.CellAt(6, 6));
  rig.State.RedrawRegion = {24, 24};
  rig.Redraw(rig.CellAt(2, 2));
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 1, Corner(2, 2).y() + 1), ObjectPictureColour(1, 0));
  EXPECT_EQ(rig.At(Corner(6, 6).x() + 1, Corner(6, 6).y() + 1), TemplateTileColour(1, 0));
}

TEST_F(MapRedraw, DrawingWritesOnlyItsTarget) {
  AddUnit(0, rig.CellAt(4, 4));
  rig.Redraw();
  const QImage shown = rig.State.MapPicture;
  QImage target(shown.size(), QImage::Format_RGB32);
  target.fill(Qt::white);
  // The scenario changes after the picture was copied, so a drawing that also wrote to MapPicture
  // would turn its cells to template 2 and fail the comparison.
  rig.Model->CellGrid.fill(MapCell{2, 0});
  DrawFullMap(target, rig.Scene());
  EXPECT_EQ(rig.State.MapPicture, shown);
  EXPECT_EQ(target.pixel(Corner(6, 6) + QPoint(1, 1)), TemplateTileColour(2, 0));
  EXPECT_EQ(target.pixel(Corner(4, 4) + QPoint(1, 1)), ObjectPictureColour(1, 0));
  // A deep copy that still shows template 1, so the pixels outside the 24 by 24 region reveal
  // whether DrawMapRegion stayed within it.
  QImage region = shown.copy();
  DrawMapRegion(region, rig.Scene(), rig.CellAt(6, 6), {24, 24});
  EXPECT_EQ(region.pixel(Corner(6, 6) + QPoint(1, 1)), TemplateTileColour(2, 0));
  EXPECT_EQ(region.pixel(Corner(7, 6) + QPoint(1, 1)), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.State.MapPicture, shown);
}

TEST_F(MapRedraw, RedrawRebuildsTheOccupancy) {
  AddUnit(0, rig.CellAt(4, 4));
  rig.Redraw();
  EXPECT_EQ(rig.State.OccupancyGrid[static_cast<size_t>(rig.CellAt(4, 4))].Unit, 0);
}

TEST_F(MapRedraw, ObjectDrawnAloneTakesTheColourOfItsKind) {
  SetAllViewFilters(rig.State.Filters, true);
  rig.Redraw();
  // A reference to the view's own picture, so the objects drawn into it below can be read back
  // through the rig.
  QImage& picture = rig.State.MapPicture;
  DrawMapObject(picture, rig.Scene(),
                {rig.CellAt(3, 3), ShapeKind::CellTriggerSquare, false, {}, 0, 0, 0});
  EXPECT_EQ(rig.At(Corner(3, 3).x() + 3, Corner(3, 3).y() + 3), qRgb(0, 255, 0));
  DrawMapObject(picture, rig.Scene(),
                {rig.CellAt(5, 3), ShapeKind::WaypointSquare, false, "9", 0, 0, 0});
  EXPECT_EQ(rig.At(Corner(5, 3).x() + 2, Corner(5, 3).y() + 2), qRgb(255, 0, 0));
  EXPECT_GT(CountColour(QRect(Corner(5, 3) + QPoint(3, 3), QSize(18, 18)), qRgb(255, 0, 0)), 3);
  // The last two values choose the image list and the picture in it, here picture 5 of list 2. The
  // true asks for the base marker, which sits 4 pixels in from the corner as there is no shift.
  DrawMapObject(picture, rig.Scene(), {rig.CellAt(4, 4), ShapeKind::Picture, true, {}, 0, 2, 5});
  EXPECT_EQ(rig.At(Corner(4, 4).x() + 40, Corner(4, 4).y() + 40), ObjectPictureColour(2, 5));
  EXPECT_EQ(rig.At(Corner(4, 4).x() + 4, Corner(4, 4).y() + 4), kBaseMarkerColour);
}

TEST_F(MapRedraw, RefreshFillsAndRedraws) {
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(2, 2))] = {255, 0};
  rig.State.MapPicture.fill(qRgb(255, 0, 255));
  RefreshView(rig.State, *rig.Model, rig.Tables, rig.Art, kButtonFace);
  EXPECT_EQ(rig.At(5, 5), TemplateTileColour(1, 0));
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 1, Corner(2, 2).y() + 1),
            BackgroundColour(Theater::Temperate));
}

TEST(MapRedrawUnprepared, NothingIsDrawnBeforeALoad) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  rig.Redraw();
  EXPECT_TRUE(rig.State.MapPicture.isNull());
}

struct KeptCase {
  const char* Section;
  bool Drawn;
};

class MapRedrawKept : public MapRedraw, public ::testing::WithParamInterface<KeptCase> {
 protected:
  // The third value of an entry is the cell where its marker goes; -1 means that it has none.
  void Keep(const char* section, int cell, const char* ident) {
    rig.Model->FileSections[section].KeptEntries.push_back({"line", 0, cell, ident});
  }
  // Grey inside, dark edge, black letters: the neutral marker of a kept entry.
  bool MarkerAt(QPoint c) {
    // The marker is a square from offset 2 to 21 with a one pixel edge. Both ends of the edge and
    // of the inside are probed, and more than 3 black pixels inside count as a label.
    const QRgb grey = qRgb(150, 150, 150);
    return rig.At(c.x() + 2, c.y() + 2) == qRgb(40, 40, 40) &&
           rig.At(c.x() + 21, c.y() + 21) == qRgb(40, 40, 40) &&
           rig.At(c.x() + 3, c.y() + 3) == grey && rig.At(c.x() + 20, c.y() + 20) == grey &&
           CountColour(QRect(c + QPoint(3, 3), QSize(18, 18)), qRgb(0, 0, 0)) > 3;
  }
};

TEST_P(MapRedrawKept, ObjectSectionsShowTheirKeptEntries) {
  Keep(GetParam().Section, rig.CellAt(3, 4), "ZZTK");
  rig.Redraw();
  EXPECT_EQ(MarkerAt(Corner(3, 4)), GetParam().Drawn);
  // MarkerAt is also false for a marker that is only partly right, so the ground colour is checked
  // as well to show that nothing was drawn.
  if (!GetParam().Drawn) {
    EXPECT_EQ(rig.At(Corner(3, 4).x() + 3, Corner(3, 4).y() + 3), TemplateTileColour(1, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, MapRedrawKept,
                         ::testing::Values(KeptCase{"UNITS", true}, KeptCase{"INFANTRY", true},
                                           KeptCase{"SHIPS", true}, KeptCase{"STRUCTURES", true},
                                           KeptCase{"Base", true}, KeptCase{"TERRAIN", false},
                                           KeptCase{"Trigs", false}));

TEST_F(MapRedraw, KeptEntriesFollowTheUnitsFilterAndNeedACell) {
  rig.Model->FileSections["UNITS"].KeptEntries.push_back({"a", 0, -1, "NOCELL"});
  rig.Model->FileSections["UNITS"].KeptEntries.push_back({"b", 1, rig.CellAt(6, 6), "MYSTERY"});
  rig.Redraw();
  const QPoint c = Corner(6, 6);
  EXPECT_EQ(rig.At(c.x() + 3, c.y() + 3), qRgb(150, 150, 150));
  // The label stays inside the marker.
  EXPECT_EQ(CountColour(QRect(c + QPoint(22, 0), QSize(24, 24)), qRgb(0, 0, 0)), 0);
  ToggleViewFilter(rig.State.Filters, ViewFilter::Units);
  rig.Redraw();
  EXPECT_EQ(rig.At(c.x() + 3, c.y() + 3), TemplateTileColour(1, 0));
  // Counts grey over all 240 by 240 pixels of the map, so a marker for the entry without a cell
  // would be found wherever it was put.
  EXPECT_EQ(CountColour(QRect(0, 0, 240, 240), qRgb(150, 150, 150)), 0);
}

TEST_F(MapRedraw, PartialRedrawKeepsKeptMarkersOutsideItsRegion) {
  rig.Redraw();
  rig.Model->FileSections["STRUCTURES"].KeptEntries.push_back({"a", 0, rig.CellAt(2, 2), "X"});
  rig.Model->FileSections["STRUCTURES"].KeptEntries.push_back({"b", 1, rig.CellAt(7, 7), "Y"});
  rig.State.RedrawRegion = {24, 24};
  rig.Redraw(rig.CellAt(2, 2));
  EXPECT_EQ(rig.At(Corner(2, 2).x() + 3, Corner(2, 2).y() + 3), qRgb(150, 150, 150));
  EXPECT_EQ(rig.At(Corner(7, 7).x() + 3, Corner(7, 7).y() + 3), TemplateTileColour(1, 0));
}

// A crowded map drawn in bands on several threads gives the pixels of one pass: pictures,
// labels and markers that reach across band edges and lie on each other keep their order.
// A 60 by 60 map crowded with every kind of drawing: units at every sub-position, bases,
// overlays, trees, cell triggers, kept entries and waypoints.
void Crowd(RenderRig& rig) {
  Scenario& s = *rig.Model;
  for (int k = 0; k < 700; ++k) {
    // The column repeats every 60 steps and the row every 61, so a pair would return only after
    // 3660 steps and the 700 units get different cells. Row 60 is one past the map and falls in
    // the extra cell at the bottom.
    const int cell = rig.CellAt(k * 7 % 60, k * 13 % 61);
    PlacedObject unit;
    unit.UnitType = static_cast<uint16_t>(k % 4);
    unit.Cell = static_cast<uint16_t>(cell);
    unit.SubPosition = static_cast<uint16_t>(k % 5);
    unit.IsBase = k % 3 == 0;
    s.UnitList.Add(unit);
    s.OverlayGrid[static_cast<size_t>(rig.CellAt(k % 60, k * 3 % 61))] =
        static_cast<int16_t>(k % kImageListPictureCounts[7]);
    if (k % 9 == 0) s.TerrainList.Add({static_cast<uint16_t>(k % 4), unit.Cell, {}});
    if (k % 11 == 0) s.CellTriggerList.Add({static_cast<int16_t>(cell + 1), -1, {}});
    if (k % 13 == 0) s.FileSections["UNITS"].KeptEntries.push_back({"x", 0, cell + 2, "KEPT"});
  }
  for (int n = 0; n < kWaypointCount; ++n) {
    s.Waypoints[static_cast<size_t>(n)] = static_cast<int16_t>(rig.CellAt(n * 5 % 60, n % 61));
  }
  SetAllViewFilters(rig.State.Filters, true);
}

TEST(MapRedrawThreads, AnyNumberOfThreadsGivesThePixelsOfOnePass) {
  RenderRig rig(0, 0, 60, 60);
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  Crowd(rig);
  const MapScene scene = rig.Scene();
  // The map picture, and one whose last band ends inside a row of cells.
  for (QSize size : {rig.State.MapPicture.size(), rig.State.MapPicture.size() - QSize(5, 7)}) {
    QImage one(size, QImage::Format_RGB32);
    DrawFullMap(one, scene, 1);
    for (int threads : {2, 3, 8}) {
      QImage many(size, QImage::Format_RGB32);
      // A new QImage has undefined contents. Filled with white first, a pixel that no band writes
      // stays white and shows up as a difference from the single pass.
      many.fill(Qt::white);
      DrawFullMap(many, scene, threads);
      EXPECT_TRUE(many == one) << threads << " threads, height " << size.height();
    }
  }
}

// Pictures, squares and smudges written straight into the picture's bands give what the
// painter gives drawing each of them (a picture it alone can write, as a painter draws it).
TEST(MapRedrawThreads, StraightDrawingGivesThePaintersPixels) {
  RenderRig rig(0, 0, 60, 60);
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  Crowd(rig);
  rig.Model->Smudges = {{"BIB1", static_cast<uint16_t>(rig.CellAt(10, 10)), 0},
                        {"CR3", static_cast<uint16_t>(rig.CellAt(20, 11)), 0}};
  const MapScene scene = rig.Scene();
  QImage straight(rig.State.MapPicture.size(), QImage::Format_RGB32);
  DrawFullMap(straight, scene, 1);
  QImage painted(straight.size(), QImage::Format_ARGB32);
  DrawFullMap(painted, scene, 1);
  // QImages of different formats do not compare equal, so the painter's picture is converted
  // before the comparison.
  EXPECT_TRUE(painted.convertToFormat(QImage::Format_RGB32) == straight);
}

TEST(MapExport, FullPictureMatchesAFullRedrawWithEveryFilterOn) {
  RenderRig rig;
  ASSERT_TRUE(rig.Prepare());
  rig.Load();
  CellTrigger trigger;
  trigger.Cell = static_cast<int16_t>(rig.CellAt(6, 6));
  rig.Model->CellTriggerList.Add(trigger);
  rig.Model->Waypoints[0] = static_cast<int16_t>(rig.CellAt(2, 2));
  rig.Model->CellGrid[static_cast<size_t>(rig.CellAt(4, 4))] = {255, 0};
  SetAllViewFilters(rig.State.Filters, true);
  rig.Redraw();
  // The export prepares its own art from the picture source instead of using the rig's. It gets
  // the same options and all four filters switched on, since the cell trigger filter is off by
  // default and the two pictures would differ.
  const QImage picture = RenderMapPicture(*rig.Model, rig.Tables, rig.Pictures, rig.Feedback,
                                          {true, true, true, true}, rig.State.Options);
  EXPECT_EQ(picture, rig.State.MapPicture);
}

TEST(MapExport, FailingPicturesGiveANullPictureAndTheBox) {
  RenderRig rig;
  // One missing template picture is enough to fail the whole export: the result is null, not a
  // partly drawn map, and the user is told once.
  rig.Pictures.Missing.insert("TMPL3");
  EXPECT_TRUE(RenderMapPicture(*rig.Model, rig.Tables, rig.Pictures, rig.Feedback).isNull());
  EXPECT_EQ(rig.Feedback.Boxes.size(), 1u);
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// Smudges lie on the ground under the overlays over their whole box, with the terrain
// objects' filter; a type the game does not know draws nothing.
TEST_F(MapRedraw, SmudgesCoverTheirBoxUnderTheOverlays) {
  // BIB1 covers columns 2 to 5 and rows 2 and 3, so the overlay at (3, 3) lies on it. The unknown
  // XX9 sits at (6, 2), right beside the bib, where the ground must show in full.
  rig.Model->Smudges = {{"BIB1", static_cast<uint16_t>(rig.CellAt(2, 2)), 0},
                        {"CR3", static_cast<uint16_t>(rig.CellAt(8, 8)), 0},
                        {"XX9", static_cast<uint16_t>(rig.CellAt(6, 2)), 0}};
  rig.Model->OverlayGrid[static_cast<size_t>(rig.CellAt(3, 3))] = 2;
  rig.Redraw();
  const QPoint bib = Corner(2, 2);
  const QRgb ground = TemplateTileColour(1, 0);
  // The bib's slab, 4 by 2 cells, inside its outline.
  EXPECT_NE(rig.At(bib.x() + 10, bib.y() + 10), ground);
  // Offset (90, 42) is in the bib's last cell, 6 pixels in from its lower right corner, while
  // offset 102 in the next check is already in column 6.
  EXPECT_NE(rig.At(bib.x() + 4 * 24 - 6, bib.y() + 2 * 24 - 6), ground);
  EXPECT_EQ(rig.At(bib.x() + 4 * 24 + 6, bib.y() + 10), ground);
  // The overlay on the bib is drawn over it.
  const QPoint overlay = Corner(3, 3);
  EXPECT_EQ(rig.At(overlay.x() + 12, overlay.y() + 12), ObjectPictureColour(7, 2));
  const QPoint crater = Corner(8, 8);
  EXPECT_NE(rig.At(crater.x() + 12, crater.y() + 12), ground);
  const QPoint unknown = Corner(6, 2);
  EXPECT_EQ(CountColour(QRect(unknown, QSize(24, 24)), ground), 24 * 24);
  // Smudges have no filter of their own: switching off Terrain and redrawing uncovers the ground
  // under the bib.
  rig.State.Filters.Terrain = false;
  rig.Redraw();
  EXPECT_EQ(rig.At(bib.x() + 10, bib.y() + 10), ground);
}

}  // namespace
}  // namespace brindle::test
