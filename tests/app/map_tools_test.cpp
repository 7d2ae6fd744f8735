// The tool manager in the editor: one tool in the hand at a time, shown by one checked action,
// each tool reachable from the tool bar and by its key, and the ways back to the select tool.

#include "app/map_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "app/editor_fixture.h"
#include "app/tools/area_tool.h"
#include "app/tools/fill_tool.h"
#include "app/tools/paint_terrain_tool.h"
#include "app/tools/place_object_tool.h"
#include "app/tools/select_tool.h"
#include "app/tools/smudge_tool.h"
#include "app/tools/terrain_object_tool.h"
#include "app/tools/tool_manager.h"
#include "app/tools/waypoint_tool.h"
#include "app/unit_chooser.h"
#include "mapview/map_geometry.h"

namespace brindle::test {
namespace {

// Exercises the tool manager through the routes a user has: tool bar actions, shortcut keys, panel
// choices and mouse input on the canvas. Each test starts on a newly made map in a shown window,
// activates a tool and checks that the manager's active tool and the checked action agree. The
// drawing and placing tests go on to the model, the undo history and the saved bytes, which show
// whether a gesture changed the document and whether undo restores it. Tests that activate several
// tools in turn return to the select tool or rely on the next activation replacing the last.
class MapToolsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ShowMap();
    // The map covers columns 2 to 31 and rows 2 to 21, so the cells used below, from (5, 5) to
    // (12, 5) for instance, lie inside it.
    MakeNewScenario({.X = 2, .Y = 2, .Width = 30, .Height = 20, .Name = "Tools"});
    ASSERT_TRUE(Map().ScenarioLoaded());
  }
  ToolManager& Toolbox() { return *Map().Toolbox; }
  QWidget* Canvas() { return Map().MapView->Canvas; }
  QPoint At(int cell) {
    const QPoint p = CellToPixel(editor->Model, cell, false);
    return p + QPoint(12 - editor->View.ViewOffset.ScrollX, 12 - editor->View.ViewOffset.ScrollY);
  }
  void Click(int cell, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseMove(Canvas(), At(cell));
    QTest::mouseClick(Canvas(), button, mods, At(cell));
  }
  // A new tool must be added here too: the first test compares this list's size with the number of
  // actions in the group.
  std::vector<MapTool*> AllTools() {
    ToolManager& t = Toolbox();
    return {&t.Select(), &t.PlaceObject(),    &t.Paint(),   &t.Fill(),
            &t.Area(),   &t.TerrainObjects(), &t.Smudges(), &t.Waypoints()};
  }
  // The one checked action of the group, and how many are checked.
  int CheckedCount() {
    int n = 0;
    // A bool adds 0 or 1, so the sum is the number of checked actions.
    for (QAction* a : Toolbox().Actions()->actions()) n += a->isChecked();
    return n;
  }
};

TEST_F(MapToolsTest, EachToolBarActionMakesItsToolTheOnlyActiveOne) {
  ASSERT_TRUE(Toolbox().Actions()->isExclusive());
  ASSERT_EQ(Toolbox().Actions()->actions().size(), static_cast<qsizetype>(AllTools().size()));
  std::set<QString> keys;
  for (MapTool* tool : AllTools()) {
    SCOPED_TRACE(tool->Name().toStdString());
    QAction* action = Toolbox().ActionOf(*tool);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isCheckable());
    EXPECT_TRUE(Map().ToolBar->actions().contains(action));
    EXPECT_FALSE(action->shortcut().isEmpty());
    keys.insert(action->shortcut().toString());
    action->trigger();
    // Compares addresses, so it must be the very same tool object and not just one of the same
    // type.
    EXPECT_EQ(&Toolbox().Active(), tool);
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(CheckedCount(), 1);
  }
  // The set drops duplicates, so two tools with one shortcut would make it smaller than the tool
  // list.
  EXPECT_EQ(keys.size(), AllTools().size());  // no two tools share a key
}

TEST_F(MapToolsTest, AToolsKeyChoosesIt) {
  Map().activateWindow();
  static_cast<void>(QTest::qWaitForWindowActive(&Map()));  // offscreen may not activate it
  // Select comes last so that its key has to replace another active tool; as the first entry it
  // could pass without any effect.
  const std::vector<MapTool*> tools{&Toolbox().Paint(), &Toolbox().Area(), &Toolbox().Select()};
  for (MapTool* tool : tools) {
    SCOPED_TRACE(tool->Name().toStdString());
    const QKeySequence key = tool->Shortcut();
    // The keys go to the main window rather than the canvas, so the shortcut has to work at window
    // level.
    QTest::keySequence(&Map(), key);
    EXPECT_EQ(&Toolbox().Active(), tool);
  }
}

TEST_F(MapToolsTest, TheModesThePanelsChooseAreTools) {
  struct Case {
    const char* name;
    std::function<void()> choose;
    MapTool* expected;
    MapTools::Mode mode;
  };
  PaintTool fill;
  fill.What = PaintTool::Kind::Fill;
  PaintTool brush;
  brush.What = PaintTool::Kind::Brush;
  // Brush and fill share one mode but are different tools, so both the tool and the mode are
  // checked in each case.
  const Case cases[] = {
      {"brush", [&] { Map().Tools->ChoosePaintTool(brush); }, &Toolbox().Paint(),
       MapTools::Mode::Paint},
      {"fill", [&] { Map().Tools->ChoosePaintTool(fill); }, &Toolbox().Fill(),
       MapTools::Mode::Paint},
      {"terrain object", [&] { Map().Tools->ChooseTerrainObject(0); }, &Toolbox().TerrainObjects(),
       MapTools::Mode::PlaceTerrain},
      {"area", [&] { Map().Tools->ChooseAreaSelection(); }, &Toolbox().Area(),
       MapTools::Mode::SelectArea},
      {"unit",
       [&] {
         Map().KindButtons[0]->click();
         Map().ObjectChooser->setCurrentIndex(3);
         Map().objectChosen();
       },
       &Toolbox().PlaceObject(), MapTools::Mode::Objects},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.choose();
    EXPECT_EQ(&Toolbox().Active(), c.expected);
    EXPECT_TRUE(Toolbox().ActionOf(*c.expected)->isChecked());
    EXPECT_EQ(CheckedCount(), 1);
    EXPECT_EQ(Map().Tools->CurrentMode(), c.mode);
    // Holds for the unit case alone; the other four must report that no object is being placed.
    EXPECT_EQ(Map().PlacingMode(), c.expected == &Toolbox().PlaceObject());
    // Ends the tool and returns to select, so the next case cannot pass on what this one left
    // active.
    Map().Tools->EndTool();
    Toolbox().ActivateSelect();
  }
}

TEST_F(MapToolsTest, ARightClickOrEscapePutsAToolDown) {
  for (MapTool* tool : AllTools()) {
    // Select is what the others fall back to, so it has nothing to be put down to.
    if (tool == &Toolbox().Select()) continue;
    SCOPED_TRACE(tool->Name().toStdString());
    Toolbox().Activate(*tool);
    Click(Cell(10, 10), Qt::RightButton);
    EXPECT_EQ(&Toolbox().Active(), &Toolbox().Select());
    // The right click has already put the tool down, so it is taken up again to test Escape on its
    // own.
    Toolbox().Activate(*tool);
    Canvas()->setFocus();
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    EXPECT_EQ(&Toolbox().Active(), &Toolbox().Select());
    EXPECT_TRUE(Toolbox().ActionOf(Toolbox().Select())->isChecked());
    // The outline of what would be placed has to go with the tool, or it would still follow the
    // pointer.
    EXPECT_TRUE(Map().MapView->PlacementCursor().isEmpty());
  }
}

TEST_F(MapToolsTest, TheWaypointToolAddsAWaypointAndWithCtrlACellTrigger) {
  Toolbox().Activate(Toolbox().Waypoints());
  Click(Cell(8, 8));
  // A new map has no waypoints, so the first one added gets number 0.
  EXPECT_EQ(editor->Model.Waypoints[0], Cell(8, 8));
  EXPECT_EQ(editor->History.UndoName(), "Add Waypoint");
  // The tool stays in the hand after placing, which lets the next click use it without activating
  // it again.
  EXPECT_EQ(&Toolbox().Active(), &Toolbox().Waypoints());
  EXPECT_FALSE(Map().MapView->PlacementCursor().isEmpty());
  Click(Cell(9, 8), Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(editor->Model.CellTriggerList.Count(), 1);
  EXPECT_EQ(editor->Model.CellTriggerList.Items(0).Cell, Cell(9, 8));
  // Undo runs backwards: the cell trigger goes first and the waypoint second, so each placement is
  // its own step.
  Map().undo();
  EXPECT_EQ(editor->Model.CellTriggerList.Count(), 0);
  Map().undo();
  EXPECT_EQ(editor->Model.Waypoints[0], -1);
}

TEST_F(MapToolsTest, AShiftDragSelectsAnAreaWithAnyToolAndKeepsIt) {
  Toolbox().Activate(Toolbox().Paint());
  const std::string before = SaveBytes("before.ini");
  QTest::mouseMove(Canvas(), At(Cell(5, 5)));
  // Press, move and release are sent separately because a single click would give no drag between
  // two cells.
  QTest::mousePress(Canvas(), Qt::LeftButton, Qt::ShiftModifier, At(Cell(5, 5)));
  QTest::mouseMove(Canvas(), At(Cell(8, 7)));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::ShiftModifier, At(Cell(8, 7)));
  EXPECT_EQ(&Toolbox().Active(), &Toolbox().Paint());
  const AreaRect area = Map().Tools->SelectedArea();
  EXPECT_EQ(area.Column, 5);
  EXPECT_EQ(area.Row, 5);
  // Both end cells count: columns 5 to 8 make a width of 4, and rows 5 to 7 a height of 3.
  EXPECT_EQ(area.Width, 4);
  EXPECT_EQ(area.Height, 3);
  EXPECT_EQ(SaveBytes("after.ini"), before);  // the drag painted nothing
}

TEST_F(MapToolsTest, AStrokeIsOneStepFromItsFirstCellOn) {
  PaintTool water;
  water.What = PaintTool::Kind::Brush;
  water.Brush = Ground::Water;
  Map().Tools->ChoosePaintTool(water);
  const std::string before = SaveBytes("before.ini");
  // Steps are counted relative to this size, so the test does not depend on what the history held
  // before.
  const size_t steps = editor->History.Size();
  QTest::mouseMove(Canvas(), At(Cell(5, 5)));
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, At(Cell(5, 5)));
  for (int column = 6; column <= 12; ++column) {
    QTest::mouseMove(Canvas(), At(Cell(column, 5)));
    // Every position reaches the document at once, merged into the stroke's one step.
    EXPECT_EQ(editor->History.Size(), steps + 1) << column;
  }
  // Checked before the release: the document already counts as changed while the button is down.
  EXPECT_TRUE(Map().windowTitle().endsWith("*"));
  EXPECT_EQ(editor->History.UndoName(), "Paint Brush");
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, At(Cell(12, 5)));
  EXPECT_EQ(editor->History.Size(), steps + 1);
  // Column 9 lies in the middle of the stroke from 5 to 12, so this shows that cells between the
  // ends were painted.
  EXPECT_NE(editor->Model.CellGrid[Cell(9, 5)].Template, kClearTemplate);
  // One undo must take back all eight cells, and comparing the saved bytes finds any that remain.
  Map().undo();
  EXPECT_EQ(SaveBytes("undone.ini"), before);
}

TEST_F(MapToolsTest, ThePaintToolsRefuseAMapThatDoesNotDecodeAndTheSelectToolStays) {
  const std::filesystem::path file = dir / "broken.ini";
  WriteFileBytes(file,
                 "[Basic]\r\nName=Broken\r\n[Map]\r\nWidth=40\r\nHeight=30\r\n\r\n"
                 "[MapPack]\r\n1=MHUAIIFB\r\n\r\n");
  // Opening still succeeds although the terrain cannot be decoded; the refusal comes only when a
  // paint tool is chosen.
  ASSERT_TRUE(Map().OpenFile(file));
  for (MapTool* tool : std::vector<MapTool*>{&Toolbox().Paint(), &Toolbox().Fill()}) {
    SCOPED_TRACE(tool->Name().toStdString());
    // Cleared in each round so that the single box counted below belongs to this tool's refusal.
    feedback.Boxes.clear();
    Toolbox().ActionOf(*tool)->trigger();
    ASSERT_EQ(feedback.Boxes.size(), 1u);
    EXPECT_EQ(feedback.Boxes[0].Caption, "Terrain");
    EXPECT_EQ(&Toolbox().Active(), &Toolbox().Select());
    // Triggering a checkable action checks it, so after a refusal the mark has to move back to
    // select.
    EXPECT_TRUE(Toolbox().ActionOf(Toolbox().Select())->isChecked());
    EXPECT_EQ(CheckedCount(), 1);
  }
}

}  // namespace
}  // namespace brindle::test
