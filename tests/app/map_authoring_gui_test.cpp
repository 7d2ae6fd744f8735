// The authoring tools in the editor, driven through the mouse and keys on Canvas: new scenarios,
// painting strokes, fill, walls, terrain objects, copy and paste through the clipboard, zoom,
// each one undo step.

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/editor_fixture.h"
#include "app/map_tools.h"
#include "app/terrain_palette.h"
#include "app/tools/tool_manager.h"
#include "app/unit_chooser.h"
#include "editors/waypoints_window.h"
#include "mapview/map_geometry.h"
#include "mapview/map_painting.h"
#include "mapview/map_zoom.h"
#include "mapview/terrain_objects.h"
#include "model/message_catalogue.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::test {
namespace {

constexpr int kLightTank = 3;  // vehicle chooser item, 1 by 1
constexpr int kRifle = 0;      // infantry chooser item

class MapAuthoring : public EditorTest {
 protected:
  // The base fixture is set up first, then the map window is shown, so each test starts with a
  // visible Canvas that can take mouse and key events.
  void SetUp() override {
    EditorTest::SetUp();
    ShowMap();
  }
  Scenario& Model() { return editor->Model; }
  MapTools& Tools() { return *Map().Tools; }
  MapViewWidget& View() { return *Map().MapView; }
  QWidget* Canvas() { return View().Canvas; }

  // The rectangle is given in cells. An ASSERT_ here returns only from this helper: the failure is
  // recorded, and the test body goes on with whatever model is there.
  void NewScenario(int x, int y, int width, int height, bool snow = false) {
    MakeNewScenario(
        {.Snow = snow, .X = x, .Y = y, .Width = width, .Height = height, .Name = "Made here"});
    ASSERT_TRUE(Map().ScenarioLoaded());
    ASSERT_EQ(Model().MapInfo.X, x);
    ASSERT_EQ(Model().MapInfo.Width, width);
  }
  // The middle of a cell where Canvas shows it, at the view's zoom.
  QPoint At(int cell) {
    // Zoom and scroll offset are read on each call, so a point must be asked for again after the
    // view zooms or scrolls. At 100 percent a cell is 24 pixels wide and half is 12. The other At,
    // with a column and a row, returns the map cell instead of a point.
    const int zoom = View().Zoom();
    const int half = ZoomedCellPixels(zoom) / 2;
    return ZoomedCellToView(Model(), editor->View.ViewOffset, zoom, cell) + QPoint(half, half);
  }
  // Needs at least one cell, since front() and back() are taken. With a single cell it is a press
  // and a release on the same spot. The modifiers go with the press and the release only; the
  // moves between carry none.
  void Drag(const std::vector<int>& cells, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseMove(Canvas(), At(cells.front()));
    QTest::mousePress(Canvas(), Qt::LeftButton, mods, At(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) QTest::mouseMove(Canvas(), At(cells[i]));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, At(cells.back()));
  }
  // A pointer move with no button down, straight to the box.
  void Hover(int cell) {
    const QPoint at = At(cell);
    // Both button arguments are NoButton, so the handler cannot take the move for a drag.
    // sendEvent delivers before it returns, which is why CurrentCell can be checked on the next
    // line.
    QMouseEvent move(QEvent::MouseMove, at, Canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &move);
    ASSERT_EQ(editor->View.CurrentCell, cell);
  }
  void Click(int cell, Qt::MouseButton button = Qt::LeftButton) {
    // The pointer is moved there first, so that the view already has this cell as its current one
    // when the button goes down.
    QTest::mouseMove(Canvas(), At(cell));
    QTest::mouseClick(Canvas(), button, {}, At(cell));
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    // Earlier steps may have left the focus on a button or a combo box, so Canvas gets it back
    // before the key.
    Canvas()->setFocus();
    QTest::keyClick(Canvas(), static_cast<Qt::Key>(key), mods);
  }
  void ChooseUnit(int kind, int item) {
    // Kinds count from 1 and the buttons from 0: kind 1 clicks KindButtons[0]. The kind comes
    // before the item because an item index counts within the list of its kind.
    Map().KindButtons[kind - 1]->click();
    Map().ObjectChooser->setCurrentIndex(item);
    // Setting the index in code emits no activated signal, so the slot is called by hand; the
    // choice is then taken even if that item was already current.
    Map().objectChosen();
  }
  // Takes a template number and stores its index in the graphics table. Map cells hold that index
  // too, so tests compare a cell with GraphicsIndexOf(tables, number) and not with the number.
  PaintTool Template(uint16_t number) {
    PaintTool tool;
    tool.What = PaintTool::Kind::Template;
    tool.Template = GraphicsIndexOf(editor->Tables, number);
    return tool;
  }
  TemplateSizeTable Sizes() {
    // Built in two steps: sizes from the tables and pictures of the map's theater, then the
    // embedded shapes applied on top in place. It depends on the open map, so call it after
    // NewScenario.
    TemplateSizeTable sizes =
        TemplateSizesFrom(editor->Tables, editor->Pictures, TheaterOf(Model().MapInfo));
    ApplyTemplateShapes(sizes, editor->Tables, EmbeddedTemplateShapes());
    return sizes;
  }
  // A linear search by ident that gives the table index, the value a terrain object stores as its
  // TerrainType, or -1 if the ident is not in the table.
  int TerrainType(const std::string& ident) {
    for (size_t n = 0; n < editor->Tables.TerrainTable.size(); ++n) {
      if (editor->Tables.TerrainTable[n].Ident == ident) return static_cast<int>(n);
    }
    return -1;
  }
  // Tests compare this with a value taken earlier instead of a fixed number, so steps recorded
  // before do not matter.
  size_t Steps() { return editor->History.Size(); }
  void Undo() { Map().undo(); }
  std::string Save(const std::string& name) { return SaveBytes(name); }
  // A reference into the live grid: it shows the cell as it is when read, so a value needed after
  // an edit or an undo has to be copied.
  const MapCell& At(int column, int row) { return Model().CellGrid[Cell(column, row)]; }
};

// A template whose art has all its cells, at least 2 by 2.
uint16_t FullTemplate(const TemplateSizeTable& sizes) {
  for (uint16_t t = 0; t < kTemplateCount; ++t) {
    const TemplateSize& s = sizes[t];
    // One bit for each cell of the template: 2 by 2 gives (1 << 4) - 1 = 15, and Used must have
    // all four bits set. The shift is done in 64 bits and holds while the template has fewer than
    // 64 cells.
    const uint64_t all = (uint64_t{1} << (s.Width * s.Height)) - 1;
    // The clear template is passed over because it is also the answer for nothing found.
    if (t != kClearTemplate && s.Width >= 2 && s.Height >= 2 && (s.Used & all) == all) return t;
  }
  // No template fits; the caller has to check for this value before painting with it.
  return kClearTemplate;
}

TEST_F(MapAuthoring, NewScenarioIsUntitledAndItsFirstSaveAsksForTheName) {
  NewScenario(3, 4, 30, 20);
  EXPECT_TRUE(Map().windowTitle().contains("Untitled"));
  EXPECT_TRUE(Tools().Palette->isVisible());
  const std::filesystem::path out = dir / "made.ini";
  int asked = 0;
  // Stands in for the save dialog and counts how often it is asked. The first save takes the path
  // from here and stores it in ScenarioPath, so the second save has no need to ask.
  Map().AskSavePath = [&] {
    ++asked;
    return QString::fromStdString(out.string());
  };
  Map().SaveAction->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(Model().ScenarioPath, out.string());
  Map().SaveAction->trigger();
  EXPECT_EQ(asked, 1) << "a named scenario saves to its file";
}

// A map opened with the palette closed: the palette lists that map's templates when it shows,
// as a palette set to its theater does.
TEST_F(MapAuthoring, ThePaletteShownAfterAnOpenListsTheMapsTemplates) {
  const auto file = LargeCorpusFile();
  // An empty path means the corpus folder is not on this machine; the test is then skipped instead
  // of failed.
  if (file.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_TRUE(Open(file));
  TerrainPalette& palette = *Tools().Palette;
  // The case depends on the palette being closed while the map is opened; if it were visible here,
  // the lists could have been filled by another route.
  ASSERT_FALSE(palette.isVisible());
  Tools().TerrainPaletteAction->trigger();
  // Lets the events queued by showing the palette run before its lists are read.
  QCoreApplication::processEvents();
  ASSERT_TRUE(palette.isVisible());
  // The yardstick is a second palette that is given the theater directly. Both trees are then
  // walked side by side, groups by their text and templates by their tool tips.
  TerrainPalette expected(editor->Tables);
  expected.SetTheater(TheaterOf(Model().MapInfo), editor->Pictures);
  ASSERT_EQ(palette.TemplateList->topLevelItemCount(), expected.TemplateList->topLevelItemCount());
  int templates = 0;
  for (int g = 0; g < expected.TemplateList->topLevelItemCount(); ++g) {
    QTreeWidgetItem* shown = palette.TemplateList->topLevelItem(g);
    QTreeWidgetItem* wanted = expected.TemplateList->topLevelItem(g);
    EXPECT_EQ(shown->text(0), wanted->text(0));
    ASSERT_EQ(shown->childCount(), wanted->childCount());
    for (int k = 0; k < wanted->childCount(); ++k) {
      EXPECT_EQ(shown->child(k)->toolTip(0), wanted->child(k)->toolTip(0));
      ++templates;
    }
  }
  // Two empty lists would agree as well; the lower bound makes sure that templates were really
  // compared.
  EXPECT_GT(templates, 200);
}

TEST_F(MapAuthoring, NewScenarioAsksAboutUnsavedChangesFirst) {
  NewScenario(3, 4, 30, 20);
  // One stamped template is enough to take the history away from its saved state, which is what
  // makes newScenario ask.
  Tools().ChoosePaintTool(Template(1));
  Drag({Cell(10, 10)});
  ASSERT_FALSE(editor->History.AtSavedState());
  // The answer is queued before the question comes up, because the fake feedback hands it out
  // while newScenario is still running.
  feedback.Answers.push_back(kButtonCancel);
  int dialogs = 0;
  // An empty optional means the dialog was cancelled. The counter is what matters: Cancel on the
  // unsaved changes has to stop the command before this is called.
  Tools().AskNewScenario = [&]() -> std::optional<NewScenarioSettings> {
    ++dialogs;
    return std::nullopt;
  };
  Tools().newScenario();
  EXPECT_EQ(feedback.CountOf(kProgramTitle), 1);
  EXPECT_EQ(dialogs, 0) << "cancelled before the dialog";
  EXPECT_EQ(At(10, 10).Template, GraphicsIndexOf(editor->Tables, 1));
}

// The rectangle covers columns and rows 101 to 126, while the grid ends at 127. A stamp anchored
// at (126, 126) therefore has room for two columns and two rows, whatever the template's full
// size.
TEST_F(MapAuthoring, StampsNearTheGridEdgeAreCutThereAndAreOneStepEach) {
  NewScenario(101, 101, 26, 26);  // the view shows column and row 127 past the rectangle
  const TemplateSizeTable sizes = Sizes();
  const uint16_t t = FullTemplate(sizes);
  ASSERT_NE(t, kClearTemplate);
  PaintTool tool;
  tool.What = PaintTool::Kind::Template;
  tool.Template = t;
  Tools().ChoosePaintTool(tool);
  // A copy, not a reference, so that the undo at the end can be compared with the grid as it was
  // before the stamp.
  const CellGridArray before = Model().CellGrid;
  const size_t steps = Steps();
  Drag({Cell(126, 126)});
  EXPECT_EQ(Steps(), steps + 1);
  int written = 0;
  for (int i = 0; i < kGridCells; ++i) written += Model().CellGrid[i].Template == t;
  EXPECT_EQ(written, 4) << "columns and rows 126 and 127 only";
  // Icons count row by row through the template, so the cell one right and one down of the anchor
  // has icon Width + 1: 4 for a template three wide. A cut stamp keeps this numbering.
  EXPECT_EQ(At(127, 127).Icon, sizes[t].Width + 1);
  Undo();
  for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(Model().CellGrid[i].Template, before[i].Template);
}

// A map whose packed terrain does not decode cannot be painted or pasted on: the box says why,
// no tool is taken, and the save keeps the packed lines as read.
TEST_F(MapAuthoring, TerrainOfAMapThatDoesNotDecodeIsNotEdited) {
  const std::filesystem::path file = dir / "broken.ini";
  const std::string packed = "[MapPack]\r\n1=MHUAIIFB\r\n\r\n";  // a block claiming 30000 bytes
  WriteFileBytes(file, "[Basic]\r\nName=Broken\r\n[Map]\r\nWidth=40\r\nHeight=30\r\n\r\n" + packed);
  feedback.Boxes.clear();
  ASSERT_TRUE(Map().OpenFile(file));
  ASSERT_FALSE(TerrainEditable(Model()));
  // Emptied again because opening the broken file may have shown boxes of its own; the counts
  // below are for the tools alone.
  feedback.Boxes.clear();
  Tools().ChoosePaintTool(Template(1));
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Text, TerrainLockedText(Model()));
  // Still in Objects mode: the refusal came before the tool was taken.
  EXPECT_EQ(Tools().CurrentMode(), MapTools::Mode::Objects);
  QGuiApplication::clipboard()->setText("not an area");
  Tools().pasteArea();
  // The box from the paint tool is still in the list, so the one from the paste makes two.
  EXPECT_EQ(feedback.Boxes.size(), 2u);
  EXPECT_NE(Save("kept.ini").find(packed), std::string::npos);
}

TEST_F(MapAuthoring, ADragIsOneStrokeAndOneUndoStepWhateverItStamps) {
  NewScenario(2, 2, 40, 30);
  // The file before the stroke, compared byte for byte with the one saved after the undo.
  const std::string saved = Save("before.ini");
  const int redraws = View().RedrawCount();
  PaintTool brush;
  brush.What = PaintTool::Kind::Brush;
  brush.Brush = Ground::Water;
  brush.BrushSize = 3;
  Tools().ChoosePaintTool(brush);
  const size_t steps = Steps();
  // The moves jump four cells at a time, so the stroke has to fill the cells between. A brush of 3
  // reaches one cell to each side: the first leg covers columns 4 to 10 of row 5, the second rows
  // 4 to 10 of column 9.
  Drag({Cell(5, 5), Cell(9, 5), Cell(9, 9)});
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(View().RedrawCount(), redraws) << "a stroke redraws only its cells";
  const uint16_t water = GraphicsIndexOf(editor->Tables, 1);
  for (int c = 4; c <= 10; ++c) EXPECT_EQ(At(c, 5).Template, water) << c;
  for (int r = 4; r <= 10; ++r) EXPECT_EQ(At(9, r).Template, water) << r;
  // On row 9 only columns 8 to 10 lie under the brush, so the inner corner of the path stays dry.
  EXPECT_NE(At(5, 9).Template, water);
  // The picture shows the water the stroke put down.
  const QImage shown = View().ShownPicture();
  EXPECT_NE(shown.pixel(At(Cell(7, 5))), shown.pixel(At(Cell(20, 20))));
  // Right click ends the tool: the next click places nothing.
  Click(Cell(20, 20), Qt::RightButton);
  EXPECT_EQ(Tools().CurrentMode(), MapTools::Mode::Objects);
  Undo();
  EXPECT_EQ(Save("after.ini"), saved);
}

TEST_F(MapAuthoring, FillTakesTheConnectedGroundInsideTheRectangleAsOneStep) {
  NewScenario(10, 10, 20, 15);
  const uint16_t water = GraphicsIndexOf(editor->Tables, 1);
  PaintTool fill;
  fill.What = PaintTool::Kind::Fill;
  fill.Brush = Ground::Water;
  Tools().ChoosePaintTool(fill);
  const size_t steps = Steps();
  // The fill is done from the first cell; the move to the second, already water by then, must not
  // add another step.
  Drag({Cell(15, 15), Cell(16, 16)});
  EXPECT_EQ(Steps(), steps + 1);
  // Goes over the whole grid and not just the rectangle: columns 10 to 29 and rows 10 to 24 are
  // water, and a single cell outside would show that the fill ran over the edge.
  for (int r = 0; r < kGridColumns; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      const bool inside = c >= 10 && c < 30 && r >= 10 && r < 25;
      ASSERT_EQ(At(c, r).Template == water, inside) << c << "," << r;
    }
  }
  Undo();
  EXPECT_NE(At(15, 15).Template, water);
}

TEST_F(MapAuthoring, WallsLinkAsTheyArePaintedAndErasedAndEachStrokeUndoes) {
  NewScenario(2, 2, 30, 30);
  PaintTool wall;
  wall.What = PaintTool::Kind::Overlay;
  wall.Overlay = OverlayKind::Wall;
  Tools().ChoosePaintTool(wall);
  Drag({Cell(5, 5), Cell(8, 5), Cell(8, 7)});
  // Points into the live grid, so the checks after the erase and after each undo read the codes of
  // that moment.
  const int16_t* o = Model().OverlayGrid.data();
  // A wall's code is 5 plus a bit for each neighbouring wall: 1 north, 2 east, 4 south, 8 west.
  // The corner at (8, 5) has neighbours to the west and south and so gets 5 + 8 + 4 = 17; the end
  // at (8, 7) has only its north one and gets 6.
  const struct {
    int Column, Row;
    int16_t Code;
  } linked[] = {
      {5, 5, 5 + 2}, {6, 5, 5 + 2 + 8}, {8, 5, 5 + 8 + 4}, {8, 6, 5 + 1 + 4}, {8, 7, 5 + 1}};
  for (const auto& l : linked) EXPECT_EQ(o[Cell(l.Column, l.Row)], l.Code) << l.Column;
  const OverlayGridArray painted = Model().OverlayGrid;
  PaintTool erase;
  erase.What = PaintTool::Kind::EraseOverlay;
  Tools().ChoosePaintTool(erase);
  Drag({Cell(8, 6)});
  // -1 marks a cell without overlay. Erasing also rewrites the neighbours: (8, 5) loses its south
  // bit and goes from 17 to 13, (8, 7) loses its north bit and goes from 6 to 5.
  EXPECT_EQ(o[Cell(8, 6)], -1);
  EXPECT_EQ(o[Cell(8, 5)], 5 + 8) << "relinked without its south neighbour";
  EXPECT_EQ(o[Cell(8, 7)], 5);
  Undo();
  // The whole grid is compared because the undo has to restore the relinked neighbours along with
  // the erased cell.
  EXPECT_EQ(Model().OverlayGrid, painted);
  Undo();
  for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(o[i], -1);
}

TEST_F(MapAuthoring, TreesArePlacedSelectedMovedAndDeletedEachOneStep) {
  NewScenario(2, 2, 30, 30);
  const int tree = TerrainType("T01");
  ASSERT_GE(tree, 0);
  Tools().ChooseTerrainObject(tree);
  Click(Cell(10, 10));
  ASSERT_EQ(Model().TerrainList.Count(), 1);
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(10, 10));
  Click(Cell(10, 10));
  EXPECT_EQ(Model().TerrainList.Count(), 1) << "one anchor per cell";
  // Ends the placing tool; while it is in hand, a press would place a tree instead of picking one
  // up.
  Click(Cell(20, 20), Qt::RightButton);
  ASSERT_EQ(Tools().CurrentMode(), MapTools::Mode::Objects);
  // Select by a click on the tree, drag it by two cells, delete it with the key.
  Drag({Cell(10, 10), Cell(11, 10), Cell(12, 11)});
  // The tree ends two columns right and one row down of where it was grabbed. The stop at (11, 10)
  // on the way is not a step of its own, as the undos below show.
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(12, 11));
  EXPECT_EQ(Tools().SelectedTerrain(), 0);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Model().TerrainList.Count(), 0);
  Undo();
  ASSERT_EQ(Model().TerrainList.Count(), 1);
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(12, 11));
  Undo();
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(10, 10));
  // The third undo takes back the placing. The refused second click recorded nothing, or the tree
  // would still be here.
  Undo();
  EXPECT_EQ(Model().TerrainList.Count(), 0);
}

TEST_F(MapAuthoring, SmudgesArePlacedAndDeletedEachOneStep) {
  NewScenario(2, 2, 30, 30);
  // 30 pixels right of the cell's corner is already the next column, as cells are 24 wide. The
  // sample so lies inside the bib but outside its anchor cell, and shows that more than the anchor
  // was drawn.
  const QPoint corner = CellToPixel(Model(), Cell(10, 10), false) + QPoint(30, 12);
  const QRgb ground = editor->View.MapPicture.pixel(corner);
  const size_t steps = Steps();
  Tools().ChooseSmudge(12);  // BIB1, 4 by 2
  ASSERT_EQ(Tools().CurrentMode(), MapTools::Mode::Smudge);
  Click(Cell(10, 10));
  ASSERT_EQ(Model().Smudges.size(), 1u);
  EXPECT_EQ(Model().Smudges[0], (SmudgeMark{"BIB1", static_cast<uint16_t>(Cell(10, 10)), 0}));
  EXPECT_EQ(Steps(), steps + 1);
  const QRgb withBib = editor->View.MapPicture.pixel(corner);
  EXPECT_NE(withBib, ground);
  Click(Cell(10, 10));
  EXPECT_EQ(Model().Smudges.size(), 1u) << "one smudge a cell";
  Tools().ChooseSmudge(MapTools::kDeleteSmudges);
  // The bib covers columns 10 to 13 and rows 10 and 11, so this is its far corner: a delete works
  // from any cell of the box, not only the anchor.
  Click(Cell(13, 11));  // inside the bib's box
  EXPECT_TRUE(Model().Smudges.empty());
  // One step for placing and one for deleting; the refused second click added none.
  EXPECT_EQ(Steps(), steps + 2);
  // Straight after the delete the bib only has to be gone from this pixel; the exact ground colour
  // is asked for after the full refresh.
  EXPECT_NE(editor->View.MapPicture.pixel(corner), withBib);
  Map().refreshMap();
  EXPECT_EQ(editor->View.MapPicture.pixel(corner), ground);
  Click(Cell(20, 20), Qt::RightButton);
  EXPECT_EQ(Tools().CurrentMode(), MapTools::Mode::Objects);
  Undo();
  ASSERT_EQ(Model().Smudges.size(), 1u);
  Undo();
  EXPECT_TRUE(Model().Smudges.empty());
}

TEST_F(MapAuthoring, AnAreaCopiedInOneScenarioPastesIntoAnotherThroughTheClipboard) {
  NewScenario(2, 2, 40, 40);
  Tools().ChoosePaintTool(Template(1));
  Drag({Cell(5, 5)});
  // The area will start at (5, 5), so the tank lies at offset (1, 1), the tree at (3, 0) and the
  // waypoint at (2, 2). These offsets give the cells expected after the paste.
  ChooseUnit(1, kLightTank);
  Click(Cell(6, 6));
  Click(Cell(6, 6), Qt::RightButton);
  Tools().ChooseTerrainObject(TerrainType("T01"));
  Click(Cell(8, 5));
  Click(Cell(8, 5), Qt::RightButton);
  ASSERT_GE(Map().Waypoints()->AddWaypoint(Cell(7, 7)), 0);
  ASSERT_EQ(Model().UnitList.Count(), 1);
  // Shift+drag selects; Ctrl+C copies.
  Drag({Cell(5, 5), Cell(9, 8)}, Qt::ShiftModifier);
  // Both ends of the drag count: columns 5 to 9 are five, rows 5 to 8 are four.
  EXPECT_EQ(Tools().SelectedArea().Width, 5);
  EXPECT_EQ(Tools().SelectedArea().Height, 4);
  Tools().CopyAction->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  ASSERT_TRUE(copied.contains("[BrindlewoodArea]"));

  feedback.Answers.push_back(kButtonNo);  // discard the first scenario
  // The target has another theater, another size and another origin, so the paste cannot lean on
  // anything of the first map but the clipboard text.
  NewScenario(3, 3, 50, 50, true);
  // The paste puts the area's top left corner on the cell under the pointer, so the pointer has to
  // be placed first. The tank's offset (1, 1) then gives (21, 31).
  Hover(Cell(20, 30));
  const size_t steps = Steps();
  Tools().PasteAction->trigger();
  EXPECT_EQ(Steps(), steps + 1);
  const uint16_t water = GraphicsIndexOf(editor->Tables, 1);
  EXPECT_EQ(At(20, 30).Template, water);
  ASSERT_EQ(Model().UnitList.Count(), 1);
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(21, 31));
  ASSERT_EQ(Model().TerrainList.Count(), 1);
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(23, 30));
  EXPECT_EQ(Model().Waypoints[0], Cell(22, 32));
  // The label counts the tank, the tree and the waypoint; pasted terrain cells are not in the
  // number.
  EXPECT_EQ(Tools().ClipboardLabel->text(), "Pasted 3, left out 0");
  // Again on the same cell: the objects' cells and the waypoint's number are taken.
  Tools().PasteAction->trigger();
  EXPECT_EQ(Tools().ClipboardLabel->text(), "Pasted 0, left out 3");
  EXPECT_EQ(Model().UnitList.Count(), 1);
  Undo();
  Undo();
  EXPECT_EQ(Model().UnitList.Count(), 0);
  EXPECT_EQ(Model().TerrainList.Count(), 0);
  // -1 is a waypoint without a cell. After the two undos nothing of either paste is left.
  EXPECT_EQ(Model().Waypoints[0], -1);
  EXPECT_NE(At(20, 30).Template, water);
}

// A zoom and a cell to click there. The test also uses the cell two to the right, the row three
// below and the column to the left of that, so all of them have to lie inside the map. The cells
// move towards the corner as the zoom grows, because less of the map is shown.
struct ZoomCase {
  int Percent;
  int Column, Row;
};

class ZoomedPlacement : public MapAuthoring, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomedPlacement, ThePointerFindsItsCellForObjectsTreesAndPaint) {
  const ZoomCase z = GetParam();
  NewScenario(2, 2, 60, 50);
  View().SetZoom(z.Percent);
  ASSERT_EQ(View().Zoom(), z.Percent);
  EXPECT_EQ(Tools().ZoomCombo->currentText(), QString("%1 %").arg(z.Percent));
  ChooseUnit(2, kRifle);
  Click(Cell(z.Column, z.Row));
  ASSERT_EQ(Model().UnitList.Count(), 1);
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(z.Column, z.Row));
  EXPECT_EQ(Map().StatusPanels[0]->text(), QString::number(Cell(z.Column, z.Row)));
  // Ends the placing of the unit before the tree tool is chosen. Tree and paint go to cells of
  // their own, so that no object stands in the way of another.
  Click(Cell(z.Column, z.Row), Qt::RightButton);
  Tools().ChooseTerrainObject(TerrainType("T02"));
  Click(Cell(z.Column + 2, z.Row));
  ASSERT_EQ(Model().TerrainList.Count(), 1);
  EXPECT_EQ(Model().TerrainList.Items(0).Cell, Cell(z.Column + 2, z.Row));
  Tools().ChoosePaintTool(Template(1));
  Drag({Cell(z.Column, z.Row + 3)});
  EXPECT_EQ(At(z.Column, z.Row + 3).Template, GraphicsIndexOf(editor->Tables, 1));
  // The neighbour to the left must stay unpainted; a pointer position converted one cell off would
  // show here.
  EXPECT_NE(At(z.Column - 1, z.Row + 3).Template, GraphicsIndexOf(editor->Tables, 1));
  // The minimap frame covers what the view shows.
  EXPECT_EQ(View().VisibleSize(), QSize(ViewToPicture(Canvas()->width(), z.Percent),
                                        ViewToPicture(Canvas()->height(), z.Percent)));
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedPlacement,
                         ::testing::Values(ZoomCase{25, 40, 30}, ZoomCase{50, 17, 23},
                                           ZoomCase{100, 9, 8}, ZoomCase{200, 5, 4}),
                         [](const auto& info) {
                           // Names each run after its zoom, such as At25; test names may hold only
                           // letters, digits and underscores.
                           return "At" + std::to_string(info.param.Percent);
                         });

TEST_F(MapAuthoring, ZoomKeysStepThroughTheZoomsAndFullZoomIsThePictureItself) {
  NewScenario(2, 2, 60, 50);
  Tools().ChoosePaintTool(Template(1));
  Drag({Cell(4, 4), Cell(9, 6)});
  // Without a tool there is no preview over the picture, so what is shown can equal the plain map
  // picture.
  Tools().EndTool();
  const QImage full = View().ShownPicture();
  // The scroll offset is in pixels of the map picture, so at full zoom it is the corner of the
  // part on view.
  const QRect visible(QPoint(editor->View.ViewOffset.ScrollX, editor->View.ViewOffset.ScrollY),
                      full.size());
  // Images of different pixel formats do not compare equal, so the copy is brought to the format
  // of the shown one.
  EXPECT_EQ(full, editor->View.MapPicture.copy(visible).convertToFormat(full.format()));
  Tools().ZoomOutAction->trigger();
  EXPECT_EQ(View().Zoom(), 50);
  Tools().ZoomOutAction->trigger();
  Tools().ZoomOutAction->trigger();
  EXPECT_EQ(View().Zoom(), 25) << "held at the end";
  // Two wheel steps with Ctrl held, in one event: from 25 over 50 to 100. A handler that took a
  // step per event would stop at 50.
  QWheelEvent wheel(QPointF(100, 100), Canvas()->mapToGlobal(QPointF(100, 100)), {},
                    QPoint(0, 2 * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Canvas(), &wheel);
  EXPECT_EQ(View().Zoom(), 100);
  Tools().ZoomInAction->trigger();
  EXPECT_EQ(View().Zoom(), 200);
  Tools().ZoomCombo->setCurrentIndex(Tools().ZoomCombo->findData(100));
  // Choosing an index in code does not emit activated, so the signal is sent by hand as a user's
  // choice would.
  emit Tools().ZoomCombo->activated(Tools().ZoomCombo->currentIndex());
  EXPECT_EQ(View().Zoom(), 100);
  // The zooming may have scrolled the view, so the visible part is worked out again instead of
  // reusing the first one.
  const QRect now(QPoint(editor->View.ViewOffset.ScrollX, editor->View.ViewOffset.ScrollY),
                  full.size());
  EXPECT_EQ(View().ShownPicture(),
            editor->View.MapPicture.copy(now).convertToFormat(full.format()));
}

TEST_F(MapAuthoring, UndoOfEveryKindOfEditGivesTheSaveBackByteForByte) {
  NewScenario(2, 2, 40, 40);
  ChooseUnit(1, kLightTank);
  Click(Cell(20, 20));
  Click(Cell(20, 20), Qt::RightButton);
  // This save is the state to come back to. The tank was placed before it and has to be still
  // there after the undos.
  const std::string saved = Save("base.ini");
  Tools().ChoosePaintTool(Template(1));
  Drag({Cell(5, 5), Cell(12, 5)});
  PaintTool fill;
  fill.What = PaintTool::Kind::Fill;
  fill.Brush = Ground::Water;
  Tools().ChoosePaintTool(fill);
  Drag({Cell(30, 30)});
  PaintTool wall;
  wall.What = PaintTool::Kind::Overlay;
  wall.Overlay = OverlayKind::Wall;
  Tools().ChoosePaintTool(wall);
  Drag({Cell(3, 3), Cell(6, 3)});
  Tools().ChooseTerrainObject(TerrainType("T01"));
  Click(Cell(25, 10));
  Click(Cell(25, 10), Qt::RightButton);
  Drag({Cell(25, 10), Cell(27, 12)});
  // Marks 5 by 5 cells with the tank in the middle, so the copy carries a unit and the paste at
  // (30, 5) makes it two.
  Drag({Cell(18, 18), Cell(22, 22)}, Qt::ShiftModifier);
  Tools().CopyAction->trigger();
  Hover(Cell(30, 5));
  Tools().PasteAction->trigger();
  ASSERT_EQ(Model().UnitList.Count(), 2);
  while (editor->History.CanUndo()) {
    // Stops at the save; one undo more would remove the first tank, and the files would differ.
    if (editor->History.AtSavedState()) break;
    Undo();
  }
  EXPECT_EQ(Save("again.ini"), saved);
}

TEST_F(MapAuthoring, AMissionMadeFromNothingLoadsAndDecodesAsItWasMade) {
  NewScenario(4, 4, 32, 24);
  const uint16_t water = GraphicsIndexOf(editor->Tables, 1);
  const uint16_t road = GraphicsIndexOf(editor->Tables, 173);  // D01
  PaintTool brush;
  brush.What = PaintTool::Kind::Brush;
  brush.Brush = Ground::Water;
  brush.BrushSize = 5;
  Tools().ChoosePaintTool(brush);
  // A brush of 5 reaches two cells to each side: columns 6 to 14 and rows 6 to 10, which is the 9
  // * 5 counted below.
  Drag({Cell(8, 8), Cell(12, 8)});
  Tools().ChoosePaintTool(Template(173));
  Drag({Cell(20, 10)});
  ChooseUnit(1, kLightTank);
  Click(Cell(18, 18));
  ChooseUnit(2, kRifle);
  Click(Cell(19, 18));
  Click(Cell(19, 18), Qt::RightButton);
  Tools().ChooseTerrainObject(TerrainType("T01"));
  Click(Cell(25, 20));
  Click(Cell(25, 20), Qt::RightButton);
  Click(Cell(10, 20), Qt::RightButton);  // the popup's New > Waypoint
  Map().NewWaypointAction->trigger();
  // The right click opened the popup, and triggering its action directly does not close it.
  Map().MapMenu->hide();
  // Cells and units are copied before the save, so the file is compared with what was made and not
  // with the model after saving.
  const CellGridArray cells = Model().CellGrid;
  std::vector<std::pair<int, int>> units;  // cell, type
  for (int i = 0; i < Model().UnitList.Count(); ++i) {
    units.emplace_back(Model().UnitList.Items(i).Cell, Model().UnitList.Items(i).UnitType);
  }
  const std::filesystem::path out = dir / "made.ini";
  Map().AskSavePath = [out] { return QString::fromStdString(out.string()); };
  Map().SaveAction->trigger();
  ASSERT_TRUE(std::filesystem::exists(out));

  // A scenario apart from the editor's, so whatever is found in it can only have come from the
  // file.
  Scenario loaded;
  ClearScenario(loaded);
  const LoadResult result = LoadScenario(loaded, editor->Tables, out, feedback);
  ASSERT_TRUE(result.FileRead);
  auto decodedCells = std::make_unique<CellGridArray>();
  auto decodedOverlays = std::make_unique<OverlayGridArray>();
  // The packed sections are also decoded straight from the file's bytes, so the cells are checked
  // twice: once by themselves and once as the loader left them.
  ASSERT_EQ(DecodePackedText(ReadFileBytes(out), editor->Tables, *decodedCells, *decodedOverlays),
            kPackedOk);
  int waterCells = 0, roadCells = 0;
  for (int i = 0; i < kGridColumns * kGridColumns; ++i) {  // the packed grid's cells
    ASSERT_EQ((*decodedCells)[i].Template, cells[i].Template) << i;
    ASSERT_EQ((*decodedCells)[i].Icon, cells[i].Icon) << i;
    ASSERT_EQ(loaded.CellGrid[i].Template, cells[i].Template) << i;
    waterCells += cells[i].Template == water;
    roadCells += cells[i].Template == road;
  }
  EXPECT_EQ(waterCells, 9 * 5);
  EXPECT_GT(roadCells, 0);
  ASSERT_EQ(loaded.UnitList.Count(), 2);
  EXPECT_EQ(units[0].first, Cell(18, 18));
  EXPECT_EQ(units[1].first, Cell(19, 18));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(loaded.UnitList.Items(i).Cell, units[i].first);
    EXPECT_EQ(loaded.UnitList.Items(i).UnitType, units[i].second);
  }
  ASSERT_EQ(loaded.TerrainList.Count(), 1);
  EXPECT_EQ(loaded.TerrainList.Items(0).Cell, Cell(25, 20));
  EXPECT_EQ(loaded.TerrainList.Items(0).TerrainType, TerrainType("T01"));
  // Counts the waypoints that have a cell; exactly one may be set, and it has the first free
  // number, 0.
  int waypoints = 0;
  for (int n = 0; n < kWaypointCount; ++n) waypoints += loaded.Waypoints[n] >= 0;
  EXPECT_EQ(waypoints, 1);
  EXPECT_EQ(loaded.Waypoints[0], Cell(10, 20));
  EXPECT_EQ(loaded.MapInfo.X, 4);
  EXPECT_EQ(loaded.MapInfo.Width, 32);
}

// The tool in the hand: one checked button of the tool bar, with its generated icon and key.
TEST_F(MapAuthoring, TheToolBarShowsOneToolWithItsIconAndKey) {
  NewScenario(1, 1, 40, 30);
  QActionGroup& group = *Map().Toolbox->Actions();
  ASSERT_GE(group.actions().size(), 6);
  for (QAction* a : group.actions()) {
    EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    EXPECT_FALSE(a->icon().pixmap(QSize(48, 48)).isNull());
    // Only actions with a key are asked to name it in their tool tip, in the platform's own
    // spelling.
    if (!a->shortcut().isEmpty()) {
      EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText)))
          << a->toolTip().toStdString();
    }
  }
  // Sums the checked actions; the value must be 1 after each trigger, neither none nor two.
  auto checked = [&] {
    int n = 0;
    for (QAction* a : group.actions()) n += a->isChecked();
    return n;
  };
  for (QAction* a : group.actions()) {
    a->trigger();
    EXPECT_EQ(checked(), 1) << a->text().toStdString();
  }
  // The palette's wall, then a tree: one tool checked, the wall's button not pressed.
  TerrainPalette& palette = *Tools().Palette;
  // The palette is another way to take a tool, outside the tool bar, and the bar has to follow it.
  palette.OverlayGroup->button(2)->click();
  EXPECT_EQ(checked(), 1);
  Tools().ChooseTerrainObject(0);
  EXPECT_EQ(checked(), 1);
}

TEST_F(MapAuthoring, TheBrushPreviewShowsWhatItPaintsAndGoesWhenThePointerLeaves) {
  NewScenario(1, 1, 40, 30);
  TerrainPalette& palette = *Tools().Palette;
  palette.GroundGroup->button(1)->setChecked(true);  // water
  palette.SizeGroup->button(3)->click();
  // Checking a button in code is no click, so the slot is called once both ground and size are
  // set.
  palette.brushChosen();
  Hover(Cell(10, 10));
  ASSERT_TRUE(View().HasPreview());
  EXPECT_FALSE(View().PreviewRefused());
  // Three cells of 24 pixels each way.
  EXPECT_EQ(View().PlacementCursor().size(), QSize(72, 72));
  const QImage shown = View().ShownPicture();
  const QColor middle(shown.pixel(At(Cell(10, 10))));
  // Half water over the grass: bluer than the grass, which still shows.
  EXPECT_GT(middle.blue(), QColor(editor->View.MapPicture.pixel(
                                      CellToPixel(Model(), Cell(10, 10), false) + QPoint(12, 12)))
                               .blue());
  EXPECT_EQ(Model().CellGrid[static_cast<size_t>(Cell(10, 10))].Template,
            static_cast<uint16_t>(kClearTemplate))
      << "a preview paints nothing";
  // At the map's edge the brush would reach outside: red.
  Hover(Cell(1, 10));
  // The map begins at column 1 and a brush of 3 on that column reaches column 0.
  EXPECT_TRUE(View().PreviewRefused());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(Canvas(), &leave);
  EXPECT_FALSE(View().HasPreview());
  EXPECT_TRUE(View().PlacementCursor().isEmpty());
  const QImage after = View().ShownPicture();
  // The same pixel as before now equals the map picture: the trace is gone from the view and
  // nothing was painted.
  EXPECT_EQ(
      after.pixel(At(Cell(10, 10))),
      editor->View.MapPicture.pixel(CellToPixel(Model(), Cell(10, 10), false) + QPoint(12, 12)));
  // Ore takes the brush's size too.
  palette.OverlayGroup->button(0)->click();
  Hover(Cell(10, 10));
  EXPECT_EQ(View().PlacementCursor().size(), QSize(72, 72));
  // A template shows its own picture, its size in cells.
  palette.SearchEdit->setText("SH01");
  QTreeWidgetItem* shore = nullptr;
  // Items without a parent are the groups and are passed over; the last template the search left
  // visible is taken.
  for (QTreeWidgetItemIterator it(palette.TemplateList); *it; ++it) {
    if ((*it)->parent() && !(*it)->isHidden()) shore = *it;
  }
  ASSERT_NE(shore, nullptr);
  palette.templateChosen(shore);
  Hover(Cell(10, 10));
  ASSERT_TRUE(View().HasPreview());
  EXPECT_EQ(View().PlacementCursor().size(), QSize(4 * 24, 5 * 24));  // SH01 is 4 by 5
  EXPECT_FALSE(View().PreviewRefused());
  // The map ends at column 40, and a template four wide from column 38 needs column 41.
  Hover(Cell(38, 10));  // reaching past the map's right edge
  EXPECT_TRUE(View().PreviewRefused());
}

}  // namespace
}  // namespace brindle::test
