/*
 * Drives object editing in the map window with real mouse and key events and checks what reaches
 * the model, the view, the status bar, the minimap and the saved file. Most tests open a small
 * generated mission, choose a kind and an item, click on Canvas and then read the shared model,
 * view state and undo history of the editor. A left click places while an item is in hand and
 * selects otherwise, so tests right click between placing and selecting. The last two tests do the
 * same on a copy of a large mission and compare whole saved files.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <set>
#include <sstream>

#include "app/editor_fixture.h"
#include "app/minimap_window.h"
#include "app/properties_dialog.h"
#include "app/unit_chooser.h"
#include "mapview/map_editing.h"
#include "mapview/map_geometry.h"
#include "mapview/owner_colours.h"
#include "mapview/selection_overlay.h"
#include "model/scenario_edits.h"

namespace brindle::test {
namespace {

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would run on.
#define REQUIRE_CORPUS(path) \
  if ((path).empty()) GTEST_SKIP() << "corpus folder absent"

// Chooser items of the shipped catalogue.
constexpr int kLightTank = 3;   // vehicle, 1 by 1
// Item numbers count within one kind and so repeat: 0 is the rifle among infantry and the tech
// center among structures. They only mean something together with the kind passed to Choose.
constexpr int kRifle = 0;       // infantry
constexpr int kTechCenter = 0;  // structure, 2 by 2
constexpr int kWarFactory = 2;  // structure, 3 by 2

// A small map at (2, 2), 20 by 16, with a waypoint 5 at (8, 8), and one trigger.
std::string SmallScenario() {
  // Cell numbers are row * 128 + column, so 1032 is 8 * 128 + 8, the cell (8, 8). The rectangle
  // covers columns 2 to 21 and rows 2 to 17.
  return "[Basic]\r\nName=Small\r\nNewINIFormat=3\r\nPlayer=Greece\r\n\r\n"
         "[Map]\r\nTheater=TEMPERATE\r\nX=2\r\nY=2\r\nWidth=20\r\nHeight=16\r\n\r\n"
         "[Waypoints]\r\n5=1032\r\n\r\n"
         "[Trigs]\r\nalarm=0,2,0,0,1,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\r\n\r\n";
}

// Each test gets its own freshly written copy of the small mission. A failed ASSERT_ in SetUp
// keeps the test body from running, so the tests can count on the map being open.
class MapEditingGui : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    const auto path = missionDir / "small.ini";
    WriteFileBytes(path, SmallScenario());
    ASSERT_TRUE(Open(path));
    ASSERT_EQ(Model().MapInfo.X, 2);
    ASSERT_EQ(Model().MapInfo.Width, 20);
  }
  Scenario& Model() { return editor->Model; }
  MapViewState& View() { return editor->View; }
  QWidget* Canvas() { return Map().MapView->Canvas; }
  // The middle of a cell's square in Canvas.
  QPoint At(int cell) {
    // The picture starts at the map's corner, with 24 pixels to a cell: on this map (5, 5) is at 3
    // * 24 = 72, its middle at 84. The scroll offset turns that into a point of Canvas.
    const QPoint p = CellToPixel(Model(), cell, false);
    return p + QPoint(12 - View().ViewOffset.ScrollX, 12 - View().ViewOffset.ScrollY);
  }
  void Choose(int kind, int item) {
    Map().KindButtons[kind - 1]->click();
    Map().ObjectChooser->setCurrentIndex(item);
    // The slot is called directly because setting the index in code does not count as a user's
    // choice.
    Map().objectChosen();
  }
  void Move(int cell) { QTest::mouseMove(Canvas(), At(cell)); }
  void Click(int cell, Qt::MouseButton button = Qt::LeftButton) {
    Move(cell);
    QTest::mouseClick(Canvas(), button, {}, At(cell));
  }
  void Key(Qt::Key key) {
    Canvas()->setFocus();
    QTest::keyClick(Canvas(), key);
  }
  QString Panel(int i) { return Map().StatusPanels[i]->text(); }
  int Units() { return Model().UnitList.Count(); }
};

TEST_F(MapEditingGui, AnAnchorRefusesAPlacementAndACoveredCellTakesIt) {
  // The building covers (6, 6) to (7, 7), but only its anchor at (6, 6) keeps others off.
  Choose(kKindStructure, kTechCenter);
  EXPECT_TRUE(Map().PlacingMode());
  Click(Cell(6, 6));
  ASSERT_EQ(Units(), 1);
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(6, 6));
  EXPECT_EQ(Model().UnitList.Items(0).Kind, kKindStructure);
  Choose(kKindVehicle, kLightTank);
  Click(Cell(6, 6));
  EXPECT_EQ(Units(), 1);
  Click(Cell(7, 7));
  ASSERT_EQ(Units(), 2);
  // The second object went in from the covered cell, and the newest object is the selected one.
  EXPECT_EQ(Model().UnitList.Items(1).UnitType, 3);
  EXPECT_EQ(View().SelectedUnit, 1);
  EXPECT_TRUE(Map().PropertiesButton->isEnabled());
  EXPECT_TRUE(Map().DeleteUnitAction->isEnabled());
}

TEST_F(MapEditingGui, FiveInfantryShareACellWithTheirSubPositions) {
  Choose(kKindInfantry, kRifle);
  // Six clicks for five places: the infantry take sub-positions 0 to 4 in turn, and the sixth is
  // refused.
  for (int n = 0; n < 6; ++n) Click(Cell(10, 10));
  ASSERT_EQ(Units(), 5);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Model().UnitList.Items(n).SubPosition, n);
  Map().undo();
  // A single undo removes the fifth soldier, so the refused click has left no step behind.
  EXPECT_EQ(Units(), 4);
}

TEST_F(MapEditingGui, TheObjectShowsFaintWhereItWouldStandAndGoesWithThePointer) {
  Choose(kKindStructure, kWarFactory);  // 72 by 48
  Move(Cell(8, 9));
  const QRect cursor = Map().MapView->PlacementCursor();
  EXPECT_EQ(cursor.size(), QSize(72, 48));
  ASSERT_TRUE(Map().MapView->HasPreview());
  EXPECT_FALSE(Map().MapView->PreviewRefused());
  const QImage shown = Map().MapView->ShownPicture();
  // Inside, the map shows through the half-opaque picture; right of it the map is untouched.
  int differing = 0;
  // Takes every fourth pixel of the 72 by 48 box, 12 rows of 18, so 216 samples. Only some of them
  // have to differ from the plain map.
  for (int y = 0; y < 48; y += 4) {
    for (int x = 0; x < 72; x += 4) {
      // The same spot twice: p on Canvas, m in the map picture. They are worked out separately
      // because the picture has no preview drawn into it.
      const QPoint p = cursor.topLeft() + QPoint(x, y);
      const QPoint m = CellToPixel(Model(), Cell(8, 9), false) + QPoint(x, y);
      differing += shown.pixel(p) != View().MapPicture.pixel(m);
    }
  }
  EXPECT_GT(differing, 50);
  const QPoint right = cursor.topLeft() + QPoint(72 + 30, 10);
  EXPECT_EQ(shown.pixel(right),
            View().MapPicture.pixel(CellToPixel(Model(), Cell(8, 9), false) + QPoint(72 + 30, 10)));
  // Placed there, a second one would be refused: its preview turns red.
  Click(Cell(8, 9));
  // Off the cell and back again, so that the preview is judged anew with the building now standing
  // there.
  Move(Cell(9, 9));
  Move(Cell(8, 9));
  EXPECT_TRUE(Map().MapView->PreviewRefused());
  const QImage refused = Map().MapView->ShownPicture();
  const QColor tinted(refused.pixel(cursor.topLeft() + QPoint(30, 20)));
  EXPECT_GT(tinted.red(), tinted.green());
  // The pointer leaves the map: the trace goes.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(Canvas(), &leave);
  EXPECT_TRUE(Map().MapView->PlacementCursor().isEmpty());
  EXPECT_FALSE(Map().MapView->HasPreview());
  // Leaving only hid the trace; the item is still in hand and shows again when the pointer
  // returns.
  Move(Cell(12, 12));
  EXPECT_TRUE(Map().MapView->HasPreview());
  QTest::mouseClick(Canvas(), Qt::RightButton, {}, At(Cell(12, 12)));
  EXPECT_FALSE(Map().PlacingMode());
  EXPECT_TRUE(Map().MapView->PlacementCursor().isEmpty());
  EXPECT_FALSE(Map().MapView->HasPreview());
}

TEST_F(MapEditingGui, AShipOnLandAndAVehicleInWaterAreRefusedWithAWord) {
  // Open water at one cell of the clear ground.
  const int water = Cell(10, 10);
  // Cells store an index into the graphics table, so the entry with template number 1 is looked up
  // first.
  std::optional<uint16_t> w1;
  for (size_t t = 0; t < editor->Tables.GraphicsTable.size(); ++t) {
    if (editor->Tables.GraphicsTable[t].TemplateNumber == 1) w1 = static_cast<uint16_t>(t);
  }
  ASSERT_TRUE(w1);
  // Written straight into the model without an undo step; the refusals below depend on this cell
  // alone.
  Model().CellGrid[static_cast<size_t>(water)] = {*w1, 0};
  constexpr int kFirstShip = 0;
  struct Case {
    int Kind, Item, Cell;
    const char* Said;  // empty: placed
  };
  const Case cases[] = {
      {kKindShip, kFirstShip, Cell(5, 5), "Refused: a ship needs water"},
      {kKindVehicle, kLightTank, water, "Refused: a vehicle cannot stand in water"},
      {kKindInfantry, kRifle, water, "Refused: infantry cannot stand in water"},
      {kKindShip, kFirstShip, water, ""},
      {kKindVehicle, kLightTank, Cell(5, 5), ""},
  };
  for (const Case& c : cases) {
    const int before = Units();
    Choose(c.Kind, c.Item);
    // Emptied before the click, so that a message left by the case before cannot pass for this
    // one.
    Map().StatusPanels[5]->clear();
    Click(c.Cell);
    // An empty Said begins with the terminating zero and stands for a placement that works: one
    // more unit, otherwise none.
    EXPECT_EQ(Units(), before + (*c.Said ? 0 : 1)) << c.Said;
    if (*c.Said) {
      EXPECT_EQ(Panel(5), c.Said);
    }
    // Ends the placing, so the next case starts with nothing in hand and nothing selected.
    Click(c.Cell, Qt::RightButton);
  }
}

TEST_F(MapEditingGui, StatusBarDescribesTheCellUnderThePointer) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(8, 8));  // waypoint 5 lies here
  QTest::mouseClick(Canvas(), Qt::RightButton, {}, At(Cell(8, 8)));
  Move(Cell(8, 8));
  EXPECT_EQ(Panel(0), QString::number(Cell(8, 8)));
  EXPECT_EQ(Panel(1), "Light Tank");
  EXPECT_EQ(Panel(3), "Waypoint 5");
  // A step of its own that is not handed to the history; it is there because InsertCellTrigger
  // records into one.
  EditStep step("cell trigger");
  CellTrigger ct;
  ct.Cell = static_cast<int16_t>(Cell(8, 8));
  ct.Trigger = 0;
  InsertCellTrigger(Model(), step, 0, ct);
  // The model was changed behind the view's back, so the map is redrawn before the pointer asks
  // about the cell.
  Map().MapView->RedrawMap(-1);
  // Away and back again: the panels are filled for the cell the pointer moves to.
  Move(Cell(9, 9));
  EXPECT_EQ(Panel(1), "-No Object-");
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(Panel(i), "") << i;
  Move(Cell(8, 8));
  EXPECT_EQ(Panel(1), "Light Tank");
  // The waypoint is still on this cell, but a cell trigger takes its place in the panel. Trigger 0
  // is the mission's only one, named alarm.
  EXPECT_EQ(Panel(3), "CellTrigger: ");
  EXPECT_EQ(Panel(4), "alarm");
}

TEST_F(MapEditingGui, TheStatusBarForgetsADeletedObjectAndAnotherFile) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(6, 6));
  Click(Cell(6, 6), Qt::RightButton);  // placing ends
  Click(Cell(6, 6));                   // selects it
  ASSERT_EQ(View().SelectedUnit, 0);
  Move(Cell(6, 6));
  ASSERT_EQ(Panel(1), "Light Tank");
  Key(Qt::Key_Delete);
  ASSERT_EQ(Units(), 0);
  // The pointer has not moved since; the delete itself has to refresh the panel.
  EXPECT_EQ(Panel(1), "-No Object-");
  // Opening another file leaves nothing of this one's in the status bar.
  Move(Cell(8, 8));
  // Makes sure there is text to forget; otherwise the empty panels below would prove nothing.
  ASSERT_FALSE(Panel(3).isEmpty());
  const auto path = missionDir / "other.ini";
  WriteFileBytes(path, SmallScenario());
  // Placing and deleting left unsaved changes, so opening the next file asks about them; the
  // answer has to be ready by then.
  feedback.Answers = {kButtonNo};  // the changes are not kept
  ASSERT_TRUE(Open(path));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Panel(i), "") << i;
}

TEST_F(MapEditingGui, RightClickEndsPlacementAndClearsTheSelection) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(5, 5));
  ASSERT_EQ(View().SelectedUnit, 0);
  Click(Cell(5, 5), Qt::RightButton);
  EXPECT_FALSE(Map().PlacingMode());
  EXPECT_EQ(View().SelectedUnit, -1);
  EXPECT_EQ(Map().TypeLabel->text(), "No object selected");
  // With nothing selected the slider must have no unit to write to: the tank keeps its 256 and no
  // health step is recorded.
  Map().HealthSlider->setValue(40);
  EXPECT_EQ(Model().UnitList.Items(0).Health, 256);
  EXPECT_NE(editor->History.UndoName(), "Change Health");
}

TEST_F(MapEditingGui, ToolbarEditsReachTheSelectedObjectOneUndoStepEach) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(5, 5));
  Click(Cell(6, 5));
  Click(Cell(6, 5), Qt::RightButton);
  Click(Cell(5, 5));  // selects the first
  ASSERT_EQ(View().SelectedUnit, 0);
  EXPECT_EQ(Map().TypeLabel->text(), "Light Tank");
  ASSERT_TRUE(Map().ActionCombo->isEnabled());
  // One edit from the toolbar, the field it should reach, and the field's value before and after.
  struct Case {
    std::function<void()> edit;
    std::function<int(const PlacedObject&)> field;
    int before, after;
  };
  // The cases build on each other, since each ends with a redo: the fourth leaves health at 100
  // and the fifth starts from there. The trigger list begins with an entry for none, so item 1 is
  // trigger 0 and the unit starts at -1.
  const Case cases[] = {
      {[&] { Map().ActionCombo->setCurrentIndex(3); },
       [](const PlacedObject& u) { return u.Action; }, Model().UnitList.Items(0).Action, 3},
      {[&] { Map().CountryCombo->setCurrentIndex(7); },
       [](const PlacedObject& u) { return u.House; }, Model().UnitList.Items(0).House, 7},
      {[&] { Map().TriggerCombo->setCurrentIndex(1); },
       [](const PlacedObject& u) { return u.Trigger; }, -1, 0},
      {[&] { Map().HealthSlider->setValue(100); }, [](const PlacedObject& u) { return u.Health; },
       256, 100},
      {[&] { Map().HealthSlider->setValue(256); }, [](const PlacedObject& u) { return u.Health; },
       100, 256},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(k.field(Model().UnitList.Items(0)), k.before);
    k.edit();
    EXPECT_EQ(k.field(Model().UnitList.Items(0)), k.after);
    // The second tank is the control: an edit must reach the selected unit only.
    EXPECT_EQ(Model().UnitList.Items(1).Health, 256);
    Map().undo();
    EXPECT_EQ(k.field(Model().UnitList.Items(0)), k.before);
    Map().redo();
    EXPECT_EQ(k.field(Model().UnitList.Items(0)), k.after);
  }
  // The slider stops at 1, so it cannot set a health of zero.
  EXPECT_EQ(Map().HealthSlider->minimum(), 1);
}

TEST_F(MapEditingGui, OneDragOfTheHealthHandleIsOneStepAndTheNextDragAnother) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(5, 5));
  Click(Cell(5, 5), Qt::RightButton);
  Click(Cell(5, 5));
  ASSERT_EQ(View().SelectedUnit, 0);
  const size_t before = editor->History.Size();
  auto drag = [&](std::initializer_list<int> positions) {
    // While the slider is held down its values belong to one drag and fold into one step; letting
    // go closes it, so the next drag starts another.
    Map().HealthSlider->setSliderDown(true);
    for (int health : positions) Map().HealthSlider->setValue(health);
    Map().HealthSlider->setSliderDown(false);
  };
  drag({200, 150, 120});
  EXPECT_EQ(Model().UnitList.Items(0).Health, 120);
  EXPECT_EQ(editor->History.Size(), before + 1);
  EXPECT_EQ(editor->History.UndoName(), "Change Health");
  EXPECT_TRUE(Map().windowTitle().endsWith("*"));
  drag({90, 60});
  EXPECT_EQ(editor->History.Size(), before + 2);
  // Back to 120, where the first drag ended, and not to 90, which the second drag only passed
  // through.
  Map().undo();
  EXPECT_EQ(Model().UnitList.Items(0).Health, 120);
  Map().undo();
  EXPECT_EQ(Model().UnitList.Items(0).Health, 256);
}

TEST_F(MapEditingGui, DeleteRemovesTheSelectedObjectAndUndoPutsItBack) {
  Choose(kKindStructure, kTechCenter);
  Click(Cell(5, 5));
  Choose(kKindVehicle, kLightTank);
  Click(Cell(12, 5));
  Click(Cell(12, 5), Qt::RightButton);
  Click(Cell(6, 6));  // inside the tech center's footprint
  ASSERT_EQ(View().SelectedUnit, 0);
  EXPECT_FALSE(Map().MapView->SelectionFrame().isEmpty());
  const QImage before = View().MapPicture.copy();
  Key(Qt::Key_Delete);
  ASSERT_EQ(Units(), 1);
  // The list closes the gap, so the tank moves up from index 1 to 0.
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(12, 5));
  EXPECT_EQ(View().SelectedUnit, -1);
  EXPECT_TRUE(Map().MapView->SelectionFrame().isEmpty());
  EXPECT_NE(View().MapPicture, before);  // the partial redraw took the structure away
  Map().undo();
  ASSERT_EQ(Units(), 2);
  // Undo puts the building back at its old index 0, ahead of the tank, and not at the end.
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(5, 5));
  EXPECT_EQ(View().MapPicture, before);
}

TEST_F(MapEditingGui, DraggingTheSelectedObjectMovesItToAFreePlace) {
  Choose(kKindVehicle, kLightTank);
  Click(Cell(5, 5));
  Click(Cell(9, 5));
  Click(Cell(9, 5), Qt::RightButton);
  // The unit has to be selected before it can be dragged, so the first tank is clicked after the
  // placing has ended.
  Click(Cell(5, 5));
  ASSERT_EQ(View().SelectedUnit, 0);
  auto drag = [&](int from, int to) {
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, At(from));
    QTest::mouseMove(Canvas(), At(to));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, At(to));
  };
  drag(Cell(5, 5), Cell(9, 5));  // onto the other tank: refused
  // A refused drag leaves the unit where it was, and it stays selected for the next drag.
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(5, 5));
  drag(Cell(5, 5), Cell(7, 8));
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(7, 8));
  EXPECT_EQ(View().SelectedUnit, 0);
  EXPECT_EQ(Map().MapView->SelectionFrame().topLeft(), CellToPixel(Model(), Cell(7, 8), false));
  EXPECT_EQ(editor->History.UndoName(), "Move Unit");
  Map().undo();
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(5, 5));
  Map().redo();
  EXPECT_EQ(Model().UnitList.Items(0).Cell, Cell(7, 8));
}

TEST_F(MapEditingGui, PropertiesStoreTheChosenDirectionAndTheBaseFlag) {
  Choose(kKindStructure, kTechCenter);
  Click(Cell(5, 5));
  Choose(kKindVehicle, kLightTank);
  Click(Cell(12, 5));
  Click(Cell(12, 5), Qt::RightButton);
  ObjectPropertiesDialog& dialog = *Map().Properties();
  struct Case {
    int cell, shownButton, pressButton, direction;
    bool base, storedBase;
  };
  EditStep setup("direction");
  // Changed directly in the model, as no button gives 70. The eight buttons are 32 apart, so 70
  // shows on the nearest one, button 3, which stands for 64.
  EditUnit(Model(), setup, 1, [](PlacedObject& u) { u.Direction = 70; });
  // The button already shown is no change: facing 70 stays as stored, between the buttons.
  const Case cases[] = {{Cell(12, 5), 3, 3, 70, true, false}, {Cell(5, 5), 1, 6, 160, true, true}};
  for (const Case& k : cases) {
    Click(k.cell);
    int shown = 0;
    // Takes the place of the modal run: notes which button is down, presses another, sets the base
    // flag if that is allowed and closes with OK. It refers to locals of this loop pass, so it has
    // to be replaced before the dialog is run again later.
    Map().RunProperties = [&](ObjectPropertiesDialog& d) {
      for (int b = 1; b <= 8; ++b) {
        if (d.DirectionButtons[static_cast<size_t>(b - 1)]->isChecked()) shown = b;
      }
      d.DirectionButtons[static_cast<size_t>(k.pressButton - 1)]->click();
      if (d.BaseCheck->isEnabled()) d.BaseCheck->setChecked(k.base);
      d.OkButton->click();
      return d.result();
    };
    Map().editProperties();
    const PlacedObject& u = Model().UnitList.Items(View().SelectedUnit);
    EXPECT_EQ(shown, k.shownButton);
    // For the building, button 6 gives (6 - 1) * 32 = 160.
    EXPECT_EQ(u.Direction, k.direction);
    // The flag is offered for the structure only; for the vehicle the box is disabled, so it stays
    // false although the case asks for true.
    EXPECT_EQ(u.IsBase, k.storedBase);
  }
  dialog.ShowProperties(0);  // now a BASE structure
  EXPECT_FALSE(dialog.RepairCheck->isEnabled());
  EXPECT_TRUE(dialog.BaseCheck->isChecked());
  EXPECT_EQ(dialog.ActionLabel->text(), "[Not available]");
  EXPECT_EQ(dialog.TriggerLabel->text(), "[Not available]");
  // Takes back the whole dialog as one step, the direction along with the flag; the building faces
  // 0 again.
  Map().undo();
  EXPECT_FALSE(Model().UnitList.Items(0).IsBase);
  // Cancel changes nothing and records nothing.
  Map().RunProperties = [](ObjectPropertiesDialog& d) {
    d.DirectionButtons[4]->click();
    d.CancelButton->click();
    return d.result();
  };
  Map().editProperties();
  // Button 5 would have stored 4 * 32 = 128.
  EXPECT_EQ(Model().UnitList.Items(0).Direction, 0);
}

TEST_F(MapEditingGui, MinimapFollowsTheMapAndMovesTheViewWithinItsLimits) {
  MinimapWindow& minimap = *Map().Minimap();
  // The minimap draws one pixel for each cell and sits at the map's own position, so its pixel (x,
  // y) is the cell (2 + x, 2 + y).
  EXPECT_EQ(minimap.Canvas->geometry(), QRect(2, 2, 20, 16));
  Choose(kKindVehicle, kLightTank);
  Map().CountryCombo->setCurrentIndex(-1);
  Click(Cell(12, 10));
  const QImage dots = minimap.ShownPicture();
  // No owner chosen: the tank is the player's (Greece), drawn in Greece's colour.
  const int greece = Model().UnitList.Items(0).House;
  EXPECT_EQ(editor->Tables.HouseTable[static_cast<size_t>(greece)].Ident, "Greece");
  // The tank at (12, 10) is pixel (10, 8), counted from the map's corner.
  EXPECT_EQ(dots.pixel(10, 8), RemapDisplayColour(RemapColourOfHouse(greece)));
  // A map this small fits the view: the offset stays 0 wherever the drag goes.
  Map().MapView->Canvas->resize(240, 192);
  // Canvas now shows 10 by 8 cells of the 20 by 16, so the offset can run from 0 to 480 - 240 =
  // 240 across and to 384 - 192 = 192 down.
  Map().MapView->UpdateScrollRanges();
  const QPoint corners[] = {{1, 0}, {19, 15}, {19, 0}, {0, 15}, {10, 8}};
  QTest::mousePress(minimap.Canvas, Qt::LeftButton, {}, {5, 5});
  EXPECT_TRUE(minimap.MinimapDragging);
  for (QPoint p : corners) {
    QTest::mouseMove(minimap.Canvas, p);
    EXPECT_GE(View().ViewOffset.ScrollX, 0);
    EXPECT_GE(View().ViewOffset.ScrollY, 0);
    EXPECT_LE(View().ViewOffset.ScrollX, 20 * 24 - 240);
    EXPECT_LE(View().ViewOffset.ScrollY, 16 * 24 - 192);
  }
  QTest::mouseMove(minimap.Canvas, {19, 15});
  QTest::mouseRelease(minimap.Canvas, Qt::LeftButton, {}, {19, 15});
  EXPECT_FALSE(minimap.MinimapDragging);
  // The drag ends on the map's last cell; the view is held at its limits and does not run past the
  // edge.
  EXPECT_EQ(View().ViewOffset, (ScrollOffset{240, 192}));
  EXPECT_EQ(Map().MapView->HorizontalScroll->value(), 240);
  EXPECT_EQ(Panel(0), QString::number(Cell(2 + 19, 2 + 15)));
  const QImage frame = minimap.ShownPicture();
  // At offset (240, 192) the view starts 10 cells across and 8 down, so its white frame runs from
  // (10, 8) to (19, 15) and covers the tank's dot.
  EXPECT_EQ(QColor(frame.pixel(10, 8)), QColor(Qt::white));  // the view's corner
  EXPECT_EQ(QColor(frame.pixel(19, 15)), QColor(Qt::white));
  minimap.minimapPointerMoved(0, 0);  // QTest takes (0, 0) for the widget's centre
  EXPECT_EQ(Panel(0), QString::number(Cell(2, 2)));
  // F6 shows and hides the minimap's dock.
  Map().MinimapDock->hide();
  // The dock was hidden first, so that the first trigger has to show it and the second has to hide
  // it.
  Map().MinimapAction->trigger();
  EXPECT_TRUE(minimap.isVisible());
  Map().MinimapAction->trigger();
  EXPECT_FALSE(minimap.isVisible());
}

TEST_F(MapEditingGui, AllUnitsIsOneStepAndKeptEntriesAreSelectedAndDeleted) {
  // A line for a type the editor does not know, kept as text with its cell and name. It goes into
  // the model directly, and the redraw below lets the view find it.
  Model().FileSections["UNITS"].KeptEntries.push_back(
      {"9=Greece,ZAPP,256," + std::to_string(Cell(15, 12)) + ",0,Guard,None", 0, Cell(15, 12),
       "ZAPP"});
  Map().MapView->RedrawMap(-1);
  Choose(kKindVehicle, kLightTank);
  Click(Cell(4, 4));
  Click(Cell(5, 4));
  Click(Cell(5, 4), Qt::RightButton);
  Move(Cell(15, 12));
  EXPECT_EQ(Panel(1), "ZAPP");
  Click(Cell(15, 12));
  ASSERT_TRUE(Map().SelectedKept());
  EXPECT_EQ(Map().TypeLabel->text(), "ZAPP");
  // A kept entry can be selected and deleted like a unit, but it has no fields for the dialog to
  // edit.
  EXPECT_FALSE(Map().PropertiesAction->isEnabled());
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Model().FileSections["UNITS"].KeptEntries.empty());
  EXPECT_FALSE(Map().SelectedKept());
  Map().undo();
  ASSERT_EQ(Model().FileSections["UNITS"].KeptEntries.size(), 1u);
  Map().DeleteAllUnitsAction->trigger();
  EXPECT_EQ(Units(), 0);
  EXPECT_TRUE(Model().FileSections["UNITS"].KeptEntries.empty());
  // One undo brings back both tanks and the kept entry, so the delete took them all in one step.
  Map().undo();
  EXPECT_EQ(Units(), 2);
  EXPECT_EQ(Model().FileSections["UNITS"].KeptEntries.size(), 1u);
}

TEST_F(MapEditingGui, WaypointKeyDeletesTheSelectedWaypoint) {
  Click(Cell(8, 8));
  ASSERT_EQ(View().SelectedWaypoint, 5);
  EXPECT_TRUE(Map().DeleteWaypointAction->isEnabled());
  Canvas()->setFocus();
  // The plain key deletes, the same key with Ctrl must not; the waypoint is checked before the
  // plain one is sent.
  QTest::keyClick(Canvas(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Model().Waypoints[5], Cell(8, 8));
  Key(Qt::Key_W);
  EXPECT_EQ(Model().Waypoints[5], -1);
  Map().undo();
  EXPECT_EQ(Model().Waypoints[5], Cell(8, 8));
}

// Splits at the line feed and leaves a carriage return at the end of each line. Both texts are
// split the same way, so that does not upset the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class MapEditingCorpus : public EditorTest {};

TEST_F(MapEditingCorpus, PlacedMovedAndDeletedObjectsAreAllASaveChanges) {
  const auto source = LargeCorpusFile();
  REQUIRE_CORPUS(source);
  const auto path = CopyToMissions(source, "edited.ini");
  ASSERT_TRUE(Open(path));
  Scenario& s = editor->Model;
  ASSERT_GE(s.UnitList.Count(), 3);
  // The yardstick is the editor's own save and not the source file, so that differences in layout
  // from saving alone do not count as edits.
  const std::string unedited = SaveBytes("unedited.ini");
  QWidget* karte = Map().MapView->Canvas;
  // Reads the scroll offset on each call, so a point stays right if the view has scrolled since
  // the last one.
  auto at = [&](int cell) {
    return CellToPixel(s, cell, false) +
           QPoint(12 - editor->View.ViewOffset.ScrollX, 12 - editor->View.ViewOffset.ScrollY);
  };
  // Free cells near the view's corner.
  std::vector<int> free;
  const int x0 = s.MapInfo.X + editor->View.ViewOffset.ScrollX / 24;
  const int y0 = s.MapInfo.Y + editor->View.ViewOffset.ScrollY / 24;
  // Looks through 7 by 7 cells just inside the view's corner and stops at three, so the clicks
  // land on visible cells.
  for (int r = y0 + 1; r < y0 + 8 && free.size() < 3; ++r) {
    for (int c = x0 + 1; c < x0 + 8 && free.size() < 3; ++c) {
      const int cell = r * 128 + c;
      // A cell is free if no unit covers it and no kept entry lies on it; the model's unit list
      // alone would miss the kept ones.
      if (editor->View.OccupancyGrid[cell].Unit < 0 && !KeptEntryAt(s, cell)) free.push_back(cell);
    }
  }
  ASSERT_EQ(free.size(), 3u);
  Map().KindButtons[0]->click();
  Map().ObjectChooser->setCurrentIndex(kLightTank);
  Map().objectChosen();
  QTest::mouseMove(karte, at(free[0]));
  QTest::mouseClick(karte, Qt::LeftButton, {}, at(free[0]));
  QTest::mouseClick(karte, Qt::RightButton, {}, at(free[0]));
  ASSERT_EQ(s.UnitList.Items(s.UnitList.Count() - 1).Cell, free[0]);
  // New units go to the end of the list, so this index is also the number of units the mission had
  // at first.
  const int placed = s.UnitList.Count() - 1;
  // The first click selects the tank; the press, move and release after it then drag it to the
  // second cell.
  QTest::mouseClick(karte, Qt::LeftButton, {}, at(free[0]));
  QTest::mousePress(karte, Qt::LeftButton, {}, at(free[0]));
  QTest::mouseMove(karte, at(free[1]));
  QTest::mouseRelease(karte, Qt::LeftButton, {}, at(free[1]));
  ASSERT_EQ(s.UnitList.Items(placed).Cell, free[1]);
  Map().DeleteUnit(0);

  const std::string edited = SaveBytes("edited-out.ini");
  ASSERT_TRUE(Open(dir / "edited-out.ini"));
  ASSERT_EQ(s.UnitList.Count(), placed);  // one added, one deleted
  int tanks = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) tanks += s.UnitList.Items(i).Cell == free[1];
  EXPECT_EQ(tanks, 1);
  // Every line but the unit lines is as it was; the unit lines differ by the two objects.
  const auto before = Lines(unedited);
  const auto after = Lines(edited);
  // A multiset, because lines such as blank ones occur more than once. Each line of the edited
  // file strikes out one equal line, which leaves the lost lines in removed and the new ones in
  // added.
  std::multiset<std::string> removed(before.begin(), before.end());
  std::multiset<std::string> added;
  for (const std::string& line : after) {
    auto it = removed.find(line);
    if (it != removed.end()) {
      // Erased by iterator, which removes a single copy; erasing by value would drop all equal
      // lines and hide a lost duplicate.
      removed.erase(it);
    } else {
      added.insert(line);
    }
  }
  for (const std::string& line : removed) {
    // Object lines are lists with commas, so a lost line without one would mean the edit touched
    // something else.
    EXPECT_NE(line.find(','), std::string::npos) << "lost: " << line;
  }
  bool sawNewTank = false;
  for (const std::string& line : added) {
    sawNewTank |= line.find(",1TNK,") != std::string::npos &&
                  line.find("," + std::to_string(free[1]) + ",") != std::string::npos;
  }
  EXPECT_TRUE(sawNewTank);
}

TEST_F(MapEditingCorpus, UndoingEveryEditGivesTheFileAsItWas) {
  const auto source = LargeCorpusFile();
  REQUIRE_CORPUS(source);
  ASSERT_TRUE(Open(CopyToMissions(source, "undo.ini")));
  Scenario& s = editor->Model;
  const std::string unedited = SaveBytes("before.ini");
  Map().DeleteUnit(1);
  Map().KindButtons[1]->click();
  Map().ObjectChooser->setCurrentIndex(kRifle);
  Map().objectChosen();
  QWidget* karte = Map().MapView->Canvas;
  QTest::mouseMove(karte, {30, 30});
  QTest::mouseClick(karte, Qt::LeftButton, {}, {30, 30});
  // The toolbar is filled with unit 0 and the view is told that it is selected, so that the slider
  // and the list below write to that unit.
  Map().ShowSelectedUnit(0);
  editor->View.SelectedUnit = 0;
  Map().HealthSlider->setValue(17);
  Map().CountryCombo->setCurrentIndex(3);
  while (editor->History.CanUndo()) Map().undo();
  EXPECT_EQ(s.UnitList.Count(), editor->Model.UnitList.Count());
  // Byte for byte the first save: the steps have to be undone in order, and the deleted unit must
  // return to its old index or its line would move.
  EXPECT_EQ(SaveBytes("after.ini"), unedited);
}

}  // namespace
}  // namespace brindle::test
