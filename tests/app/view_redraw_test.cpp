// After every kind of edit the map picture the view shows equals a full redraw of the same
// scenario, pixel for pixel: next to objects larger than a cell, next to trees and at the map's
// right and bottom edge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "app/editor_fixture.h"
#include "app/map_tools.h"
#include "app/unit_chooser.h"
#include "editors/waypoints_window.h"
#include "mapview/map_painting.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/map_zoom.h"

namespace brindle::test {
namespace {

constexpr int kLightTank = 3;   // vehicle chooser item, 1 by 1
constexpr int kWarFactory = 2;  // structure chooser item, 3 by 2

// A map at (2, 2), 30 by 20, with a war factory at (10, 10) and a tree at (14, 10).
class ViewRedraw : public EditorTest {
 protected:
  // Leaves every case with the same two objects and no tool in hand. The right click after each
  // placement ends placing, so that a later left click on the factory selects it and does not
  // place another one.
  void SetUp() override {
    EditorTest::SetUp();
    ShowMap();
    // The map covers columns 2 to 31 (2 + 30 - 1) and rows 2 to 21 (2 + 20 - 1), which makes (31,
    // 21) its last cell.
    MakeNewScenario({.X = 2, .Y = 2, .Width = 30, .Height = 20, .Name = "Redraws"});
    ASSERT_TRUE(Map().ScenarioLoaded());
    ChooseUnit(kKindStructure, kWarFactory);
    Click(Cell(10, 10));
    Click(Cell(10, 10), Qt::RightButton);
    Map().Tools->ChooseTerrainObject(TerrainType("T01"));
    Click(Cell(14, 10));
    Click(Cell(14, 10), Qt::RightButton);
    // Stops here if a click missed or placed twice, as the cases count on exactly these two
    // objects.
    ASSERT_EQ(editor->Model.UnitList.Count(), 1);
    ASSERT_EQ(editor->Model.TerrainList.Count(), 1);
  }

 public:
  MainWindow& M() { return Map(); }
  QWidget* Canvas() { return Map().MapView->Canvas; }
  // The middle of the cell in canvas coordinates at the current zoom and scroll position. Half a
  // zoomed cell is added to the top left corner, so that rounding at a cell's border cannot hit
  // the neighbour.
  QPoint At(int cell) {
    const int zoom = Map().MapView->Zoom();
    const int half = ZoomedCellPixels(zoom) / 2;
    return ZoomedCellToView(editor->Model, editor->View.ViewOffset, zoom, cell) +
           QPoint(half, half);
  }
  // Needs at least one cell, since front and back are read without a check. The button goes down
  // on the first cell, moves over each of the others in order and goes up on the last; with one
  // cell it is a press and release in place. The modifiers go with press and release, not with the
  // moves.
  void Drag(const std::vector<int>& cells, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseMove(Canvas(), At(cells.front()));
    QTest::mousePress(Canvas(), Qt::LeftButton, mods, At(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) QTest::mouseMove(Canvas(), At(cells[i]));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, At(cells.back()));
  }
  void Click(int cell, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(Canvas(), At(cell));
    QTest::mouseClick(Canvas(), button, {}, At(cell));
  }
  // Sends the move straight to the canvas with no button held, so it has been handled when this
  // returns.
  void Hover(int cell) {
    const QPoint at = At(cell);
    QMouseEvent move(QEvent::MouseMove, at, Canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &move);
  }
  void ChooseUnit(int kind, int item) {
    // Kinds count from 1 and the buttons from 0, hence the minus one. objectChosen is called by
    // hand, so picking the item that is already current takes effect as well.
    Map().KindButtons[kind - 1]->click();
    Map().ObjectChooser->setCurrentIndex(item);
    Map().objectChosen();
  }
  // Looks the type up by its identifier, so the tests do not depend on the order of the table; -1
  // when no entry has it.
  int TerrainType(const std::string& ident) {
    for (size_t n = 0; n < editor->Tables.TerrainTable.size(); ++n) {
      if (editor->Tables.TerrainTable[n].Ident == ident) return static_cast<int>(n);
    }
    return -1;
  }
  void Brush(int size) {
    PaintTool brush;
    brush.What = PaintTool::Kind::Brush;
    brush.Brush = Ground::Water;
    brush.BrushSize = size;
    Map().Tools->ChoosePaintTool(brush);
  }
  // Where the view's picture and a full redraw of the scenario differ: the first pixel.
  std::string Difference() {
    // Draws the whole scenario into a second image of the same size and format and compares the
    // two row by row. An empty result means equal pictures. It must not refresh the view first, or
    // a part that an edit forgot to redraw would be hidden.
    const QImage& shown = editor->View.MapPicture;
    QImage full(shown.size(), shown.format());
    // A pixel that the full redraw leaves out stays magenta and shows up as a difference, where an
    // unset image would hold random contents.
    full.fill(Qt::magenta);
    DrawFullMap(full, ViewScene(editor->View, editor->Model, editor->Tables, editor->Art));
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) != full.pixel(x, y)) {
          return "first difference at pixel " + std::to_string(x) + "," + std::to_string(y) +
                 " (cell " + std::to_string(x / kCellPixels) + "," +
                 std::to_string(y / kCellPixels) + " of the picture)";
        }
      }
    }
    return {};
  }
};

struct EditCase {
  const char* Name;
  std::function<void(ViewRedraw&)> Edit;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.Name; }

class EveryEdit : public ViewRedraw, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EveryEdit, LeavesTheViewAsAFullRedrawDrawsIt) {
  // If the pictures differed already, the failure would be blamed on the edit.
  ASSERT_EQ(Difference(), "") << "after the set-up";
  const size_t steps = editor->History.Size();
  GetParam().Edit(*this);
  // An edit that did nothing would leave the picture right and pass; a longer history proves that
  // something was changed.
  EXPECT_GT(editor->History.Size(), steps) << "the edit was made";
  EXPECT_EQ(Difference(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryEdit,
    ::testing::Values(EditCase{"PlacementBetweenAFactoryAndATree",
                               [](ViewRedraw& t) {
                                 // The factory fills columns 10 to 12 and the tree stands at 14,
                                 // so 13 is the one free cell between them. Redrawing it must not
                                 // cut into either neighbour.
                                 t.ChooseUnit(kKindVehicle, kLightTank);
                                 t.Click(Cell(13, 10));
                                 t.Click(Cell(13, 10), Qt::RightButton);
                               }},
                      EditCase{"DeletionOfTheFactory",
                               [](ViewRedraw& t) {
                                 // The click selects the factory. Deleting it frees 3 by 2 = 6
                                 // cells, so redrawing only the clicked cell would leave the rest
                                 // of the building in the picture.
                                 t.Click(Cell(10, 10));
                                 t.Canvas()->setFocus();
                                 QTest::keyClick(t.Canvas(), Qt::Key_Delete);
                               }},
                      EditCase{"MoveOfTheFactory",
                               [](ViewRedraw& t) {
                                 t.Click(Cell(10, 10));
                                 // Grabbed at its corner and carried 2 columns and 4 rows on. Both
                                 // the place it left and the new one have to be redrawn, and so
                                 // does anything drawn on the way at (11, 12).
                                 t.Drag({Cell(10, 10), Cell(11, 12), Cell(12, 14)});
                               }},
                      EditCase{"StrokeOfWidth5OverTheFactoryAndTheTree",
                               [](ViewRedraw& t) {
                                 // The stroke runs along row 12, just below the factory's rows 10
                                 // and 11, so it is the width of the brush that brings it to the
                                 // objects.
                                 t.Brush(5);
                                 t.Drag({Cell(12, 12), Cell(13, 12), Cell(14, 12)});
                                 t.Click(Cell(14, 12), Qt::RightButton);
                               }},
                      EditCase{"StrokeAtTheRightAndBottomEdge",
                               [](ViewRedraw& t) {
                                 // Starts in the last cell of the map, where a brush 5 cells wide
                                 // has no full room on every side, so the redraw area has to be
                                 // kept within the picture.
                                 t.Brush(5);
                                 t.Drag({Cell(31, 21), Cell(30, 21)});
                                 t.Click(Cell(30, 21), Qt::RightButton);
                               }},
                      EditCase{"Fill",
                               [](ViewRedraw& t) {
                                 PaintTool fill;
                                 fill.What = PaintTool::Kind::Fill;
                                 fill.Brush = Ground::Water;
                                 t.M().Tools->ChoosePaintTool(fill);
                                 t.Drag({Cell(20, 15), Cell(21, 16)});
                                 t.Click(Cell(21, 16), Qt::RightButton);
                               }},
                      EditCase{"PasteNextToTheFactory",
                               [](ViewRedraw& t) {
                                 // The Shift drag marks columns 9 to 12 and rows 9 to 11, which
                                 // takes in the whole factory and one cell to its left and above.
                                 // The hover comes before the paste to put the pointer at (12, 9),
                                 // next to the factory that is still there.
                                 t.Drag({Cell(9, 9), Cell(12, 11)}, Qt::ShiftModifier);
                                 t.M().Tools->CopyAction->trigger();
                                 t.Hover(Cell(12, 9));
                                 t.M().Tools->PasteAction->trigger();
                               }},
                      EditCase{"TreeBelowTheFactory",
                               [](ViewRedraw& t) {
                                 t.M().Tools->ChooseTerrainObject(t.TerrainType("T01"));
                                 // (11, 11) lies in the lower row of the factory, so two objects
                                 // overlap here and the order of drawing matters.
                                 t.Click(Cell(11, 11));
                                 t.Click(Cell(11, 11), Qt::RightButton);
                               }},
                      EditCase{"WaypointUnderTheTree",
                               [](ViewRedraw& t) { t.M().Waypoints()->AddWaypoint(Cell(15, 11)); }},
                      EditCase{
                          "CellTriggerInTheFactory",
                          [](ViewRedraw& t) { t.M().Waypoints()->AddCellTrigger(Cell(11, 11)); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace brindle::test
