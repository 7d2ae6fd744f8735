// Painting templates, brushes, flood fill and overlays: what each writes, where it stops, and
// that undo gives the grids back exactly.

#include "mapview/map_painting.h"

#include <gtest/gtest.h>

#include <random>

#include "render_fixture.h"
#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

constexpr int kCols = kGridColumns;

// There is no bounds check, so a column past the right edge lands in the next row: with 128
// columns, CellOf(128, 5) equals CellOf(0, 6).
int CellOf(int column, int row) { return row * kCols + column; }

// Holds a 20 by 20 map at (1, 1) and hand-set tables, so the expected cells can be worked out on
// paper. Template 7 is 3 columns by 2 rows, its icons counting along the rows from 0 to 5.
struct PaintRig {
  PaintRig() : Model(test::FixtureScenario(1, 1, 20, 20)) {
    Sizes[7] = {3, 2};
    Sizes[9] = {1, 4};
    Tables.GraphicsTable[0].TemplateNumber = 1;  // W1, as the shipped catalogue has it
    Tables.GraphicsTable[255].TemplateNumber = 0;
    // With the two entries above, entries 0 to 255 get distinct numbers: 1 for entry 0, t + 1 for
    // entries 1 to 254, and 0 for entry 255. A search by number therefore has one answer among
    // them.
    for (size_t t = 1; t < 255; ++t)
      Tables.GraphicsTable[t].TemplateNumber = static_cast<uint16_t>(t + 1);
  }
  Catalogue Tables;
  TemplateSizeTable Sizes{};
  std::unique_ptr<Scenario> Model;
};

// ASSERT_EQ leaves this helper at the first differing cell, which spares thousands of messages but
// does not end the calling test. It also requires the helper to return void.
void ExpectSameGrids(const Scenario& a, const CellGridArray& cells, const OverlayGridArray& ovl) {
  for (int i = 0; i < kGridCells; ++i) {
    ASSERT_EQ(a.CellGrid[i].Template, cells[i].Template) << "cell " << i;
    ASSERT_EQ(a.CellGrid[i].Icon, cells[i].Icon) << "cell " << i;
    ASSERT_EQ(a.OverlayGrid[i], ovl[i]) << "cell " << i;
  }
}

// Column and Row place the template's top left cell; Written lists the offsets that still fall on
// the grid. At column 126 a template 3 wide keeps offsets 0 and 1, since offset 2 would be column
// 128.
struct EdgeCase {
  int Column, Row;
  std::vector<std::pair<int, int>> Written;  // column, row inside the template
};

TEST(StampTemplate, WritesTheWholeTemplateAndLeavesOutCellsPastTheGrid) {
  const EdgeCase cases[] = {
      {10, 10, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {126, 5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {3, 127, {{0, 0}, {1, 0}, {2, 0}}},
      {127, 127, {{0, 0}}},
  };
  for (const EdgeCase& c : cases) {
    PaintRig rig;
    const CellGridArray before = rig.Model->CellGrid;
    EditStep step;
    const std::vector<int> changed =
        StampTemplate(*rig.Model, step, rig.Sizes, 7, CellOf(c.Column, c.Row));
    std::vector<int> expected;
    for (auto [dc, dr] : c.Written) {
      const int cell = CellOf(c.Column + dc, c.Row + dr);
      expected.push_back(cell);
      EXPECT_EQ(rig.Model->CellGrid[cell].Template, 7);
      // Icons count by the full template width even when columns are cut: at (126, 5) the second
      // row starts with icon 3, not 2.
      EXPECT_EQ(rig.Model->CellGrid[cell].Icon, dr * 3 + dc);
    }
    // Sorting the expected cells makes the comparison demand that StampTemplate returns its cells
    // in ascending order and without duplicates.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected) << "at " << c.Column << "," << c.Row;
    // Looks at the whole grid, so a cell that wrapped into the next row is caught too. Comparing
    // Template is enough because the fixture starts with template 1 and the stamp writes 7.
    int touched = 0;
    for (int i = 0; i < kGridCells; ++i) {
      touched += rig.Model->CellGrid[i].Template != before[i].Template;
    }
    EXPECT_EQ(touched, static_cast<int>(c.Written.size()));
    // The stamp at (127, 127) reaches for column 128, whose number is 127 * 128 + 128 = 16384.
    // That is a valid index into the grid, so a check of the index alone would let the stamp
    // overwrite it.
    EXPECT_EQ(rig.Model->CellGrid[kGridCells - 1].Template, 1) << "the cell past the map";
    step.Undo(*rig.Model);
    ExpectSameGrids(*rig.Model, before, rig.Model->OverlayGrid);
  }
}

TEST(StampTemplate, ClearGroundIsStoredAsTheGameStoresIt) {
  PaintRig rig;
  EditStep step;
  StampTemplate(*rig.Model, step, rig.Sizes, kClearTemplate, CellOf(4, 4));
  EXPECT_EQ(rig.Model->CellGrid[CellOf(4, 4)].Template, kClearTemplate);
  EXPECT_EQ(rig.Model->CellGrid[CellOf(4, 4)].Icon, 0);
  EXPECT_EQ(rig.Model->CellGrid[CellOf(5, 4)].Template, 1) << "clear is one cell";
}

TEST(StampTemplate, RestampingTheSameRecordsNothing) {
  PaintRig rig;
  // A cell that already holds the same template and icon is neither returned nor recorded, so
  // repeating a stamp leaves the second step empty.
  EditStep first, second;
  StampTemplate(*rig.Model, first, rig.Sizes, 7, CellOf(4, 4));
  EXPECT_TRUE(StampTemplate(*rig.Model, second, rig.Sizes, 7, CellOf(4, 4)).empty());
  EXPECT_TRUE(second.Empty());
}

TEST(TemplateSizes, ComeFromThePicturesInWholeCellsAndClearIsOneCell) {
  test::FixturePictures pictures;
  // At 24 pixels a cell, 96 by 120 gives 4 by 5 cells. Entry 255 has a picture of 4 by 4 cells and
  // must still come out as 1 by 1.
  pictures.TemplateSizes[3] = QSize(96, 120);
  pictures.TemplateSizes[255] = QSize(96, 96);
  const Catalogue tables = test::FixtureCatalogue();
  const TemplateSizeTable sizes = TemplateSizesFrom(tables, pictures, Theater::Temperate);
  EXPECT_EQ(sizes[3].Width, 4);
  EXPECT_EQ(sizes[3].Height, 5);
  EXPECT_EQ(sizes[4].Width, 1);
  EXPECT_EQ(sizes[255].Width, 1);
  EXPECT_EQ(sizes[255].Height, 1);
}

TEST(PaintBrush, CoversASquareOfItsSizeCutAtTheGrid) {
  // Size 5 at (0, 0) reaches columns and rows -2 to 2, of which 0 to 2 remain: 9 cells. Size 3 at
  // column 127 keeps columns 126 and 127 over three rows: 6 cells.
  const struct {
    int Size, Column, Row, Cells;
  } cases[] = {{1, 10, 10, 1}, {3, 10, 10, 9}, {5, 10, 10, 25}, {5, 0, 0, 9}, {3, 127, 64, 6}};
  for (const auto& c : cases) {
    PaintRig rig;
    EditStep step;
    const auto changed =
        PaintBrush(*rig.Model, step, rig.Tables, Ground::Water, c.Size, CellOf(c.Column, c.Row));
    EXPECT_EQ(static_cast<int>(changed.size()), c.Cells) << c.Size << " at " << c.Column;
    for (int cell : changed) {
      EXPECT_EQ(rig.Model->CellGrid[cell].Template, 0) << "W1's index";
      EXPECT_LE(std::abs(cell % kCols - c.Column), c.Size / 2);
      EXPECT_LE(std::abs(cell / kCols - c.Row), c.Size / 2);
    }
  }
}

TEST(FloodFill, FillsTheConnectedAreaInsideTheMapRectangleOnly) {
  PaintRig rig;  // rectangle columns and rows 1..20, every cell template 1
  Scenario& s = *rig.Model;
  // A wall of template 7 down column 8 splits the rectangle; a diagonal gap does not connect.
  for (int r = 0; r < kCols; ++r) s.CellGrid[CellOf(8, r)] = {7, 0};
  // Copied after the wall went straight into the grid, outside the step, so the undo below must
  // bring back the grid with its wall.
  const CellGridArray before = s.CellGrid;
  EditStep step;
  const auto changed = FloodFill(s, step, rig.Tables, Ground::Clear, CellOf(3, 3));
  EXPECT_EQ(changed.size(), 7u * 20u) << "columns 1..7, rows 1..20";
  for (int r = 0; r < kCols; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const bool inside = c >= 1 && c <= 7 && r >= 1 && r <= 20;
      EXPECT_EQ(s.CellGrid[CellOf(c, r)].Template,
                inside ? kClearTemplate : before[CellOf(c, r)].Template)
          << c << "," << r;
    }
  }
  step.Undo(s);
  ExpectSameGrids(s, before, s.OverlayGrid);
}

TEST(FloodFill, OutsideTheRectangleOrOnTheSameGroundDoesNothing) {
  PaintRig rig;
  EditStep step;
  // Cell (30, 30) is on the grid but outside the rectangle, which ends at column and row 20.
  EXPECT_TRUE(FloodFill(*rig.Model, step, rig.Tables, Ground::Water, CellOf(30, 30)).empty());
  FloodFill(*rig.Model, step, rig.Tables, Ground::Water, CellOf(2, 2));
  EditStep again;
  EXPECT_TRUE(FloodFill(*rig.Model, again, rig.Tables, Ground::Water, CellOf(2, 2)).empty());
  EXPECT_TRUE(again.Empty());
}

// The decoder's linking of the same walls, unlinked: the reference for painting.
OverlayGridArray DecoderLinked(OverlayGridArray overlays) {
  // Turns linked wall codes back into the lone wall. Ore and the -1 of an empty cell stay below
  // the limit, so the grid may hold no other kind of overlay above 4.
  for (int16_t& code : overlays) {
    if (code > 4) code = kWallOverlay;
  }
  ConnectWalls(overlays);
  return overlays;
}

TEST(PaintOverlay, WallsLinkAsTheDecoderLinksThemAfterEveryPaintAndErase) {
  PaintRig rig;
  Scenario& s = *rig.Model;
  s.MapInfo = {};
  s.MapInfo.X = 1;
  s.MapInfo.Y = 1;
  s.MapInfo.Width = 12;
  s.MapInfo.Height = 12;
  std::mt19937 random(7);
  // The range 1 to 12 matches the map rectangle, so no paint falls outside it. Of the five choices
  // 0 erases, 1 lays ore and 2 to 4 lay walls; 400 steps on 144 cells revisit many of them.
  std::uniform_int_distribution<int> place(1, 12), what(0, 4);
  EditStep step;
  for (int k = 0; k < 400; ++k) {
    const int cell = CellOf(place(random), place(random));
    const int choice = what(random);
    if (choice == 0) {
      EraseOverlay(s, step, cell);
    } else {
      PaintOverlay(s, step, choice == 1 ? OverlayKind::Ore : OverlayKind::Wall, cell);
    }
    ASSERT_EQ(s.OverlayGrid, DecoderLinked(s.OverlayGrid)) << "after step " << k;
  }
  // One step holds all 400 edits, so a cell changed several times must return to its value before
  // the first change.
  step.Undo(s);
  for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(s.OverlayGrid[i], -1);
}

TEST(PaintOverlay, NamedCodesAndNeighboursRelinked) {
  PaintRig rig;
  Scenario& s = *rig.Model;
  EditStep step;
  PaintOverlay(s, step, OverlayKind::Wall, CellOf(10, 5));
  PaintOverlay(s, step, OverlayKind::Wall, CellOf(11, 5));
  EXPECT_EQ(s.OverlayGrid[CellOf(10, 5)], 7);   // 5 + east
  EXPECT_EQ(s.OverlayGrid[CellOf(11, 5)], 13);  // 5 + west
  const auto changed = EraseOverlay(s, step, CellOf(11, 5));
  // The wall at (10, 5) is reported although it was not erased: losing its eastern neighbour
  // changed its code from 7 to 5, so it needs redrawing too.
  EXPECT_EQ(changed, (std::vector<int>{CellOf(10, 5), CellOf(11, 5)}));
  EXPECT_EQ(s.OverlayGrid[CellOf(10, 5)], 5);
  PaintOverlay(s, step, OverlayKind::Gems, CellOf(3, 3));
  EXPECT_EQ(s.OverlayGrid[CellOf(3, 3)], kGemsOverlay);
  EXPECT_TRUE(PaintOverlay(s, step, OverlayKind::Ore, CellOf(0, 0)).empty()) << "off the map";
}

TEST(PaintStroke, OneStepWithPathsFilledInAndNoRestampOnTheSameCells) {
  PaintRig rig;
  Scenario& s = *rig.Model;
  const CellGridArray before = s.CellGrid;
  PaintTool tool;
  tool.What = PaintTool::Kind::Template;
  tool.Template = 7;  // 3 by 2
  PaintStroke stroke(s, rig.Tables, rig.Sizes, tool);
  EXPECT_EQ(stroke.MoveTo(CellOf(2, 2)).size(), 6u);
  EXPECT_TRUE(stroke.MoveTo(CellOf(2, 2)).empty());
  EXPECT_TRUE(stroke.MoveTo(CellOf(4, 3)).empty()) << "still inside the last stamp";
  EXPECT_EQ(stroke.StampCount(), 1);
  stroke.MoveTo(CellOf(11, 3));  // the line from (4,3): stamps at 5 and at 8, then 11
  EXPECT_EQ(stroke.StampCount(), 4);
  // Icon 0 marks the top left cell of a stamp. The stamp at column 5 covers columns 5 to 7, so the
  // next cell outside it on the line is 8, then 11.
  EXPECT_EQ(s.CellGrid[CellOf(5, 3)].Icon, 0);
  EXPECT_EQ(s.CellGrid[CellOf(8, 3)].Icon, 0);
  EXPECT_EQ(s.CellGrid[CellOf(11, 3)].Icon, 0);
  EditHistory history;
  history.Push(stroke.Finish());
  EXPECT_EQ(history.Size(), 1u);
  history.Undo(s);
  ExpectSameGrids(s, before, s.OverlayGrid);
  history.Redo(s);
  EXPECT_EQ(s.CellGrid[CellOf(11, 3)].Template, 7);
}

TEST(PaintStroke, BrushFillsEveryCellOfAFastDrag) {
  PaintRig rig;
  PaintTool tool;
  tool.What = PaintTool::Kind::Brush;
  tool.Brush = Ground::Water;
  PaintStroke stroke(*rig.Model, rig.Tables, rig.Sizes, tool);
  stroke.MoveTo(CellOf(2, 2));
  const auto changed = stroke.MoveTo(CellOf(9, 5));
  // The first move already painted (2, 2), so the drag changes the other 7 of the line's 8 cells.
  // The longer side sets the length: 9 - 2 + 1 = 8.
  EXPECT_EQ(changed.size(), CellsAlongLine(CellOf(2, 2), CellOf(9, 5)).size() - 1);
  EXPECT_EQ(CellsAlongLine(CellOf(2, 2), CellOf(9, 5)).size(), 8u);
  for (int cell : CellsAlongLine(CellOf(2, 2), CellOf(9, 5))) {
    EXPECT_EQ(rig.Model->CellGrid[cell].Template, 0);
  }
}

TEST(PaintStroke, OreAndGemsCoverTheBrushSizeAndAWallOneCell) {
  struct Case {
    OverlayKind Kind;
    int Size;
    int16_t Code;
    int Side;  // of the square laid
  };
  for (const Case& c :
       {Case{OverlayKind::Ore, 3, kOreOverlay, 3}, Case{OverlayKind::Gems, 5, kGemsOverlay, 5},
        Case{OverlayKind::Ore, 1, kOreOverlay, 1}, Case{OverlayKind::Wall, 5, kWallOverlay, 1}}) {
    PaintRig rig;
    PaintTool tool;
    tool.What = PaintTool::Kind::Overlay;
    tool.Overlay = c.Kind;
    tool.BrushSize = c.Size;
    PaintStroke stroke(*rig.Model, rig.Tables, rig.Sizes, tool);
    stroke.MoveTo(CellOf(10, 10));
    int laid = 0;
    // The window reaches 5 cells to each side of (10, 10), past the widest square of 5, so
    // overlays laid too far out are counted as well.
    for (int r = 5; r <= 15; ++r) {
      for (int col = 5; col <= 15; ++col) {
        const int16_t o = rig.Model->OverlayGrid[CellOf(col, r)];
        const bool inside = std::abs(col - 10) <= c.Side / 2 && std::abs(r - 10) <= c.Side / 2;
        EXPECT_EQ(o >= 0, inside) << col << "," << r << " size " << c.Size;
        if (inside) {
          EXPECT_EQ(o, c.Code);  // a lone wall is unlinked
        }
        laid += o >= 0;
      }
    }
    EXPECT_EQ(laid, c.Side * c.Side);
  }
}

TEST(PaintStroke, SavedFlagsComeBackWithUndo) {
  PaintRig rig;
  Scenario& s = *rig.Model;
  EXPECT_FALSE(s.CellGridEdited);
  PaintTool tool;
  tool.What = PaintTool::Kind::Overlay;
  tool.Overlay = OverlayKind::Wall;
  PaintStroke stroke(s, rig.Tables, rig.Sizes, tool);
  stroke.MoveTo(CellOf(3, 3));
  stroke.MoveTo(CellOf(6, 3));
  // The second move also fills columns 4 and 5, so this wall has neighbours on both sides: 5 + 2
  // for east + 8 for west = 15.
  EXPECT_EQ(s.OverlayGrid[CellOf(4, 3)], 15);
  EditStep step = stroke.Finish();
  EXPECT_TRUE(s.OverlayGridEdited);
  step.Undo(s);
  EXPECT_FALSE(s.CellGridEdited);
  EXPECT_FALSE(s.OverlayGridEdited);
  for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(s.OverlayGrid[i], -1);
}

}  // namespace
}  // namespace brindle
