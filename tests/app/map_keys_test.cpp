// The map's keys and choices: Delete, W and Z act on what stands at the clicked cell from
// anywhere in the main window but a text field; the toolbar's owner, order and trigger are
// chosen before placing; the waypoints window stores no cell trigger without a trigger.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/editor_fixture.h"
#include "app/properties_dialog.h"
#include "app/unit_chooser.h"
#include "editors/waypoints_window.h"
#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"

namespace brindle::test {
namespace {

// Drives the editor's main window with simulated clicks and keys on a small fixed mission, then
// reads the result from the model, the selection fields and the recorded message boxes. A test
// clicks a cell to set the selection, then sends a key, triggers an action or works a panel that
// acts on that selection. SetUp loads the mission afresh for each test, so the tests share the
// starting data but no changes. The expected indices follow from the order of the entries in the
// mission text, so reordering them breaks the tests.
constexpr int kLightTank = 3;  // vehicle chooser item of the shipped catalogue

// A small map at (2, 2), 20 by 16: waypoint 5, two triggers and cell triggers at two cells.
std::string Mission() {
  // Order matters: alarm is trigger 0 and bell trigger 1, while the cell triggers at 1160 and 1420
  // become list items 0 and 1. The single unit stands at cell 1548 with facing 100.
  return "[Basic]\r\nName=Keys\r\nNewINIFormat=3\r\nPlayer=USSR\r\n"
         "[Map]\r\nTheater=TEMPERATE\r\nX=2\r\nY=2\r\nWidth=20\r\nHeight=16\r\n"
         "[Waypoints]\r\n5=1032\r\n"
         "[Trigs]\r\nalarm=0,2,0,0,1,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\r\n"
         "bell=0,2,0,0,1,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\r\n"
         "[CellTriggers]\r\n1160=alarm\r\n1420=bell\r\n"
         "[UNITS]\r\n0=USSR,1TNK,256,1548,100,Guard,None\r\n";
}

class MapKeys : public EditorTest {
 protected:
  // The base SetUp runs first because the mission is written below missionDir. A failed assertion
  // here keeps the test body from running on a half-loaded map.
  void SetUp() override {
    EditorTest::SetUp();
    const auto path = missionDir / "keys.ini";
    WriteFileBytes(path, Mission());
    ASSERT_TRUE(Open(path));
    ASSERT_EQ(Model().CellTriggerList.Count(), 2);
    feedback.Boxes.clear();  // what the open said about the missing map
  }
  Scenario& Model() { return editor->Model; }
  QWidget* Canvas() { return Map().MapView->Canvas; }
  QPoint At(int cell) {
    // The 12 pixels move the point inside the cell, and subtracting the scroll offset turns a map
    // position into a canvas position.
    const QPoint p = CellToPixel(Model(), cell, false);
    return p + QPoint(12 - editor->View.ViewOffset.ScrollX, 12 - editor->View.ViewOffset.ScrollY);
  }
  void Click(int cell) {
    QTest::mouseMove(Canvas(), At(cell));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At(cell));
  }
  // Keeps the list's order, so comparisons check the order of the remaining cell triggers as well
  // as their cells.
  std::vector<int> CellTriggerCells() {
    std::vector<int> cells;
    for (int i = 0; i < Model().CellTriggerList.Count(); ++i) {
      cells.push_back(Model().CellTriggerList.Items(i).Cell);
    }
    return cells;
  }
};

TEST_F(MapKeys, ZDeletesTheCellTriggerOfTheClickedCellOnly) {
  Click(1160);
  EXPECT_EQ(editor->View.SelectedCellTrigger, 0);
  // Whatever the occupancy says (a tree drawn over it), the model names the cell trigger.
  editor->View.OccupancyGrid[1420].CellTrigger = -1;
  Click(1420);
  EXPECT_EQ(editor->View.SelectedCellTrigger, 1);
  Canvas()->setFocus();
  // Z acts on the latest selection, item 1 at cell 1420, so the trigger at 1160, clicked earlier,
  // must survive.
  QTest::keyClick(Canvas(), Qt::Key_Z);
  EXPECT_EQ(CellTriggerCells(), std::vector<int>{1160});
  EXPECT_EQ(Map().UndoAction->text(), "Undo Delete CellTrigger");
}

TEST_F(MapKeys, AClickOnACellWithoutOneLeavesZAndTheWindowNothingToChange) {
  Click(1160);
  // Clicking a cell without a cell trigger must drop the earlier selection, or Z would still
  // delete the one at 1160.
  Click(1300);
  EXPECT_EQ(editor->View.SelectedCellTrigger, -1);
  Canvas()->setFocus();
  QTest::keyClick(Canvas(), Qt::Key_Z);
  EXPECT_EQ(CellTriggerCells(), (std::vector<int>{1160, 1420}));
  WaypointsWindow* w = Map().Waypoints();
  w->CellTriggerSpin->setValue(1301);
  EXPECT_FALSE(w->ApplyCellTriggerButton->isEnabled());
  // Qt ignores click() on a disabled button, so the unchanged list confirms that the new cell
  // number was not stored.
  w->ApplyCellTriggerButton->click();
  EXPECT_EQ(CellTriggerCells(), (std::vector<int>{1160, 1420}));
}

TEST_F(MapKeys, DeleteWAndZWorkWithTheKeyboardElsewhereInTheWindowButNotInATextField) {
  Map().show();
  // Keyboard focus takes effect only in an active window, and the focus changes below depend on
  // it.
  QApplication::setActiveWindow(&Map());
  Click(1032);  // waypoint 5
  ASSERT_EQ(editor->View.SelectedWaypoint, 5);
  // The keyboard on a toolbar box: W still deletes the waypoint.
  Map().CountryCombo->setFocus();
  QTest::keyClick(Map().CountryCombo, Qt::Key_W);
  // A deleted waypoint keeps its slot in the array, with -1 as its cell.
  EXPECT_EQ(Model().Waypoints[5], -1);
  // In a text field the key is typed, not a deletion.
  Click(1160);
  // The field is a child of the main window, so its key presses occur where the map keys apply
  // too.
  auto* field = new QLineEdit(&Map());
  field->show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Z);
  EXPECT_EQ(field->text(), "z");
  EXPECT_EQ(CellTriggerCells(), (std::vector<int>{1160, 1420}));
  delete field;
  Map().TriggerCombo->setFocus();
  // The cell trigger at 1160 is still selected after the typing, so the same key now deletes it
  // and leaves 1420.
  QTest::keyClick(Map().TriggerCombo, Qt::Key_Z);
  EXPECT_EQ(CellTriggerCells(), std::vector<int>{1420});
}

TEST_F(MapKeys, OwnerOrderAndTriggerAreChosenBeforeTheFirstPlacement) {
  for (QComboBox* box : {Map().CountryCombo, Map().ActionCombo, Map().TriggerCombo}) {
    EXPECT_TRUE(box->isEnabled());
    EXPECT_GT(box->count(), 0);
  }
  EXPECT_EQ(Map().CountryCombo->currentText(), "USSR") << "the player's country to begin with";
  Map().CountryCombo->setCurrentIndex(Map().CountryCombo->findText("Greece"));
  Map().TriggerCombo->setCurrentIndex(Map().TriggerCombo->findText("bell"));
  // findText gives -1 for an absent name, so this also proves that bell was found.
  ASSERT_GT(Map().TriggerCombo->currentIndex(), 0);
  const int before = Model().UnitList.Count();
  Map().KindButtons[kKindVehicle - 1]->click();
  Map().ObjectChooser->setCurrentIndex(kLightTank);
  // setCurrentIndex does not emit activated, the signal of a user's choice, so the slot is called
  // directly.
  Map().objectChosen();
  Click(1300);
  ASSERT_EQ(Model().UnitList.Count(), before + 1);
  // The new unit is appended: with one unit in the mission, before is 1 and the tank is item 1.
  const PlacedObject& tank = Model().UnitList.Items(before);
  EXPECT_EQ(editor->Tables.HouseTable[tank.House].Ident, "Greece");
  EXPECT_EQ(Model().TriggerList.Items(tank.Trigger).Name, "bell");
}

TEST_F(MapKeys, EditWaypointShowsItsRowOrSaysMessage25) {
  Click(1032);
  ASSERT_TRUE(Map().EditWaypointAction->isEnabled());
  Map().EditWaypointAction->trigger();
  EXPECT_TRUE(Map().Waypoints()->isVisible());
  // Rows follow waypoint numbers, so waypoint 5 is top-level row 5.
  EXPECT_EQ(Map().Waypoints()->WaypointList->currentItem(),
            Map().Waypoints()->WaypointList->topLevelItem(5));
  EXPECT_TRUE(feedback.Boxes.empty());
  // A list without the waypoint's row says so.
  Map().Waypoints()->WaypointList->clear();
  // The waypoint is still selected on the map; only its row is gone.
  Map().EditWaypointAction->trigger();
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 25);
}

TEST_F(MapKeys, StoreWaitsForATriggerForANewCellTrigger) {
  WaypointsWindow* w = Map().Waypoints();
  w->CellTriggerCombo->setCurrentIndex(-1);
  const int added = w->AddCellTrigger(1500);
  ASSERT_GE(added, 0);
  w->ShowCellTrigger(added);
  w->CellTriggerSpin->setValue(1501);
  EXPECT_FALSE(w->ApplyCellTriggerButton->isEnabled()) << "no trigger chosen yet";
  w->CellTriggerCombo->setCurrentIndex(1);
  // Selecting an item in code does not emit activated, so the test emits it as a user's choice
  // would.
  emit w->CellTriggerCombo->activated(1);
  EXPECT_TRUE(w->ApplyCellTriggerButton->isEnabled());
  w->ApplyCellTriggerButton->click();
  // Combo item 1 is stored as trigger 1, together with the cell 1501 entered before the trigger
  // was chosen.
  EXPECT_EQ(Model().CellTriggerList.Items(added).Trigger, 1);
  EXPECT_EQ(Model().CellTriggerList.Items(added).Cell, 1501);
}

TEST_F(MapKeys, PropertiesKeepAFacingBetweenTheButtonsUntilAnotherIsChosen) {
  ASSERT_EQ(Model().UnitList.Count(), 1);
  ASSERT_EQ(Model().UnitList.Items(0).Direction, 100);
  Click(1548);
  ASSERT_EQ(editor->View.SelectedUnit, 0);
  int chosen = 0;
  // Stands in for the dialog's modal loop. It captures chosen by reference, so one callback serves
  // both runs: 0 presses no button, and 1 presses DirectionButtons[0].
  Map().RunProperties = [&chosen](ObjectPropertiesDialog& p) {
    if (chosen > 0) p.DirectionButtons[static_cast<size_t>(chosen - 1)]->click();
    p.confirm();
    return int(QDialog::Accepted);
  };
  Map().editProperties();
  EXPECT_EQ(Model().UnitList.Items(0).Direction, 100);
  EXPECT_EQ(editor->History.Size(), 0u) << "OK without a change";
  chosen = 1;
  Map().editProperties();
  EXPECT_EQ(Model().UnitList.Items(0).Direction, DirectionOfButton(1));
}

}  // namespace
}  // namespace brindle::test
