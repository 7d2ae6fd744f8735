/*
 * Drives the main window through a running editor and checks what a user would notice: menu state,
 * title, message boxes, scrolling, undo and the bytes of saved files. A test typically opens a
 * scenario, calls a window command and then looks at the model, the view or the boxes recorded by
 * the feedback object. Answers to questions are scripted and must be set before the command that
 * asks. SaveBytes performs a real save, so it also moves the scenario to the new path and makes
 * the current state the saved one. Tests that need corpus files are skipped when the folder is
 * absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "app/editor_fixture.h"
#include "app/recent_scenarios.h"
#include "mapview/map_view.h"

namespace brindle::test {
namespace {

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body and
// ahead of the first use of the file.
#define REQUIRE_CORPUS(path) \
  if ((path).empty()) GTEST_SKIP() << "corpus folder absent"

// Samples every seventh pixel to stay quick, so a small detail can be missed. Seven does not
// divide the cell size of 24, so the samples fall on different spots of the cells. The image must
// not be empty, since pixel (0, 0) is read first.
bool AllOneColour(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) {
      if (image.pixel(x, y) != first) return false;
    }
  }
  return true;
}

// Checks the state before a scenario is open: commands that need a scenario's data start disabled,
// while the view filters and the delete items already start enabled.
TEST_F(EditorTest, MenuItemsStartAsListed) {
  struct Case {
    QAction* item;
    const char* caption;
    const char* shortcut;
    const char* hint;
    bool enabled;
  };
  MainWindow& m = Map();
  const Case cases[] = {
      {m.OpenScenarioAction, "Scenario Explorer...", "Ctrl+O", "Open an existing mission", true},
      {m.SaveAsAction, "Save Scenario...", "", "Save current mission", false},
      {m.SaveAction, "Save", "Ctrl+S", "Save current mission to its file", false},
      {m.ScenarioManagerAction, "Scenario Manager...", "Ctrl+M", "Start the Scenario Manager",
       false},
      {m.ImportMapAction, "Import Map...", "", "Imports a map from a mission", false},
      {m.ExitAction, "Exit", "Ctrl+Q", "Quit the application", true},
      {m.DeleteAllTriggersAction, "All Trigger", "", "Delete all Trigger", true},
      {m.DeleteAllTeamTypesAction, "All TeamTypes", "", "Delete all TeamTypes", true},
      {m.ShowAllAction, "Show All", "Ctrl+A", "Show all objects", true},
      {m.ShowNoneAction, "Show None", "Ctrl+K", "Hide all objects", true},
      {m.ShowUnitsAction, "Units", "Ctrl+E", "Show/hide Units", true},
      {m.ShowCellTriggersAction, "CellTrigger", "Ctrl+G", "Show/hide ZellTrigger", true},
      {m.ShowWaypointsAction, "Waypoints", "Ctrl+W", "Show/hide Waypoints", true},
      {m.ShowTerrainAction, "Terrain", "Ctrl+T", "Show/hide Terrain data", true},
      {m.BasicValuesAction, "Basic Values", "", "Edit Basic values", false},
      {m.TeamTypesAction, "TeamTypes", "F3", "Edit TeamTypes", false},
      {m.TriggersAction, "Triggers", "F4", "Edit Triggers", false},
      {m.WaypointsWindowAction, "Waypoints and CellTriggers", "F5", "Edit Waypoint and CellTrigger",
       false},
      {m.MinimapAction, "Minimap", "F6", "Show Minimap", true},
      {m.StatisticsAction, "Statistics and Options", "F9", "Edit Statistics and Options", true},
      {m.RefreshAction, "Refresh", "F8", "Refresh the map", false},
      {m.RulesEditorAction, "&Rules Editor", "", "Run the editor for rules.ini files", true},
      {m.RunGameAction, "Red Alert (Win 95)", "", "Run Red Alert for 32Bit Windows", true},
      {m.AboutAction, "About BRINDLE...", "", "Show Info about this prog", true},
  };
  // The caption is printed with each later failure, as the row number would not be shown.
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->text(), c.caption);
    EXPECT_EQ(c.item->shortcut().toString(), c.shortcut) << c.caption;
    EXPECT_EQ(c.item->statusTip(), c.hint) << c.caption;
    EXPECT_EQ(c.item->isEnabled(), c.enabled) << c.caption;
  }
  EXPECT_EQ(m.ShowUnitsAction->isChecked(), true);
  EXPECT_EQ(m.ShowCellTriggersAction->isChecked(), false);
  // The two menus are hidden as a whole, not greyed, until a scenario opens.
  EXPECT_FALSE(m.EditMenu->menuAction()->isVisible());
  EXPECT_FALSE(m.FilterMenu->menuAction()->isVisible());
  EXPECT_FALSE(m.SaveButton->isEnabled());
  EXPECT_FALSE(m.MapView->Canvas->isEnabled());
  EXPECT_EQ(m.windowTitle(), "Brindlewood");
  EXPECT_TRUE(m.isMaximized());
}

TEST_F(EditorTest, HintsGoToTheLastStatusPanel) {
  // Qt sends this event when the pointer rests on a menu item; sending it by hand tests the
  // routing without a real menu.
  QStatusTipEvent tip("Show Minimap");
  QCoreApplication::sendEvent(&Map(), &tip);
  EXPECT_EQ(Map().StatusPanels[5]->text(), "Show Minimap");
  EXPECT_EQ(Map().StatusPanels[0]->width(), 60);
  EXPECT_EQ(Map().StatusPanels[1]->width(), 150);
}

TEST_F(EditorTest, OpeningShowsTheMapAndEnablesEditing) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  EXPECT_EQ(m.windowTitle(), "Brindlewood - " + QString::fromStdString(file.filename().string()));
  EXPECT_TRUE(m.EditMenu->menuAction()->isVisible());
  EXPECT_TRUE(m.FilterMenu->menuAction()->isVisible());
  for (QAction* a : {m.SaveAction, m.SaveAsAction, m.ImportMapAction, m.BasicValuesAction,
                     m.MapInfoAction, m.RefreshAction}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  EXPECT_TRUE(m.SaveButton->isEnabled());
  EXPECT_TRUE(m.MapView->Canvas->isEnabled());
  const Scenario& s = editor->Model;
  // The picture has one cell more than the map each way, at 24 pixels a cell: a map 30 wide gives
  // 31 * 24 = 744 pixels.
  EXPECT_EQ(editor->View.MapPicture.width(), (s.MapInfo.Width + 1) * 24);
  EXPECT_EQ(editor->View.MapPicture.height(), (s.MapInfo.Height + 1) * 24);
  EXPECT_FALSE(AllOneColour(m.MapView->ShownPicture()));
  // The document holds the text it was read from; no working file is made anywhere.
  EXPECT_EQ(s.LoadedText, ReadFileBytes(file));
  EXPECT_FALSE(std::filesystem::exists(programDir / "level.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "config" / "level.tmp"));
  // Only the first three stages and the last are fixed, so steps in between can change without
  // breaking the test.
  const std::vector<std::string> firstStages(feedback.Stages.begin(), feedback.Stages.begin() + 3);
  EXPECT_EQ(firstStages, (std::vector<std::string>{"Start loading...", "Delete All Data",
                                                   "Decompress MapPack"}));
  EXPECT_EQ(feedback.Stages.back(), "Fill Lists");
}

TEST_F(EditorTest, NothingIsDrawnBeforeAScenarioOpens) {
  EXPECT_TRUE(AllOneColour(Map().MapView->ShownPicture()));
  // The redraw count must stand still although filters are changed, because there is no map to
  // draw yet.
  const int before = Map().MapView->RedrawCount();
  Map().showAllObjects();
  Map().toggleFilter(Map().ShowCellTriggersAction);
  EXPECT_EQ(Map().MapView->RedrawCount(), before);
  Map().SaveButton->click();  // disabled: nothing happens
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(EditorTest, MissingMissionFolderAsksMessage41) {
  std::filesystem::remove_all(missionDir);
  // The answer and the handler for the next modal window are both set up before openScenario,
  // which would otherwise wait for a user.
  feedback.Answers = {kButtonYes};
  // Yes opens the statistics and options window, closed here.
  InspectNextModal([](QWidget*) {});
  Map().openScenario();
  ASSERT_FALSE(feedback.Boxes.empty());
  EXPECT_EQ(feedback.Boxes.front().Number, 41);
  EXPECT_EQ(feedback.Boxes.front().Style, kIconQuestion | kStyleYesNo);
}

// The first save may differ from the corpus file in layout, so the comparison is between two
// saves: reading back what was written must give the same bytes.
TEST_F(EditorTest, SaveThenReopenGivesTheSameFile) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  const std::string first = SaveBytes("first.ini");
  ASSERT_FALSE(first.empty());
  // Saving under a new name makes that file the open one.
  EXPECT_EQ(editor->Model.ScenarioPath, (dir / "first.ini").string());
  ASSERT_TRUE(Open(dir / "first.ini"));
  EXPECT_EQ(Map().windowTitle(), "Brindlewood - first.ini");
  EXPECT_EQ(SaveBytes("second.ini"), first);
}

TEST_F(EditorTest, FailedSaveShowsTheSaveFileBox) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  // The folder "no" does not exist, so the writer cannot create the file.
  Map().AskSavePath = [this] { return QString::fromStdString((dir / "no" / "such.ini").string()); };
  Map().saveScenarioAs();
  ASSERT_EQ(feedback.CountOf("Save File"), 1);
  const std::string& text = feedback.Boxes.back().Text;
  // A search limited to position 0 tests that the text begins with this line.
  EXPECT_EQ(text.rfind("An error occurred while saving:\r", 0), 0u) << text;
  // The writer's reason follows, naming the file it could not write.
  EXPECT_NE(text.find("such.ini"), std::string::npos) << text;
  EXPECT_EQ(feedback.Boxes.back().Style, kIconStop | kStyleOk);
}

TEST_F(EditorTest, CtrlSSavesToTheOpenFileAndClearsTheMark) {
  const auto source = LargeCorpusFile();
  REQUIRE_CORPUS(source);
  // Works on a copy, because Ctrl+S writes over the file that was opened.
  const auto file = CopyToMissions(source);
  ASSERT_TRUE(Open(file));
  const std::string before = ReadFileBytes(file);
  Map().deleteAllUnits();
  EXPECT_TRUE(Map().windowTitle().endsWith("*"));
  // A shortcut is delivered only to the active window, so the test waits for activation before
  // sending the keys.
  Map().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Map()));
  QTest::keySequence(&Map(), QKeySequence("Ctrl+S"));
  EXPECT_NE(ReadFileBytes(file), before);
  EXPECT_FALSE(Map().windowTitle().endsWith("*"));
  EXPECT_TRUE(feedback.Boxes.empty());
}

// Yes saves and opens the other file, No opens it without saving, and Cancel keeps the changed
// scenario open.
TEST_F(EditorTest, UnsavedChangesAreAskedAboutBeforeOpening) {
  struct Case {
    int answer;
    bool opensOther;
    bool fileSaved;
  };
  const auto source = LargeCorpusFile();
  const auto other = SmallCorpusFile();
  REQUIRE_CORPUS(other);
  for (const Case c : {Case{kButtonYes, true, true}, Case{kButtonNo, true, false},
                       Case{kButtonCancel, false, false}}) {
    // Copied again for each answer, since Yes has written the changed scenario over the last copy.
    const auto file = CopyToMissions(source);
    ASSERT_TRUE(Open(file));
    const std::string before = ReadFileBytes(file);
    Map().deleteAllTriggers();
    // Boxes from earlier rounds are dropped, so the count of one below belongs to this question.
    feedback.Boxes.clear();
    feedback.Answers = {c.answer};
    EXPECT_EQ(Map().OpenFile(other), c.opensOther) << c.answer;
    ASSERT_EQ(feedback.Boxes.size(), 1u);
    EXPECT_EQ(feedback.Boxes[0].Text, kUnsavedQuestion);
    EXPECT_EQ(editor->Model.ScenarioPath == other.string(), c.opensOther);
    EXPECT_EQ(ReadFileBytes(file) != before, c.fileSaved) << c.answer;
    // Opening another file empties the undo history; after Cancel the deletion can still be
    // undone.
    EXPECT_EQ(editor->History.CanUndo(), !c.opensOther);
  }
}

// Each command must be a single undo step that restores the whole document. Comparing saved bytes
// covers parts of the model that no check names.
TEST_F(EditorTest, UndoAndRedoOfEveryCommandGiveByteIdenticalSaves) {
  const auto source = LargeCorpusFile();
  const auto mapSource = SmallCorpusFile();
  REQUIRE_CORPUS(mapSource);
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> command;
  };
  // The names are also the texts expected after "Undo " and "Redo ", so they must match the
  // commands' own labels letter for letter.
  const Case cases[] = {
      {"Delete All Units", [](MainWindow& m) { m.deleteAllUnits(); }},
      {"Delete All Waypoints", [](MainWindow& m) { m.deleteAllWaypoints(); }},
      {"Delete All CellTrigger", [](MainWindow& m) { m.deleteAllCellTriggers(); }},
      {"Delete All Trigger", [](MainWindow& m) { m.deleteAllTriggers(); }},
      {"Delete All TeamTypes", [](MainWindow& m) { m.deleteAllTeamTypes(); }},
      {"Import Map",
       [&mapSource](MainWindow& m) {
         m.AskImportPath = [&mapSource] { return QString::fromStdString(mapSource.string()); };
         m.importMap();
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(CopyToMissions(source)));
    const std::string original = SaveBytes("original.ini");
    feedback.Answers = {kButtonYes};  // message 39 of Import Map
    // Taken after the file is open and saved, so the rise counts redraws of the command alone.
    const int redraws = Map().MapView->RedrawCount();
    c.command(Map());
    EXPECT_GT(Map().MapView->RedrawCount(), redraws) << c.name;
    EXPECT_EQ(Map().UndoAction->text(), QString("Undo ") + c.name);
    EXPECT_TRUE(Map().windowTitle().endsWith("*")) << c.name;
    // Without this check a command that did nothing would pass the undo comparison below.
    const std::string changed = SaveBytes("changed.ini");
    EXPECT_NE(changed, original) << c.name;
    Map().undo();
    EXPECT_EQ(Map().RedoAction->text(), QString("Redo ") + c.name);
    EXPECT_EQ(SaveBytes("undone.ini"), original) << c.name;
    Map().redo();
    EXPECT_EQ(SaveBytes("redone.ini"), changed) << c.name;
    // The redone state was just saved, so stepping back moves away from the file on disk and the
    // mark must appear.
    Map().undo();
    EXPECT_TRUE(Map().windowTitle().endsWith("*")) << c.name;  // the last save holds the change
  }
}

// No save happens in between, so undoing leads back to the state of the file and clears the mark.
// With the one step undone, the item is disabled and loses the command name.
TEST_F(EditorTest, UndoToTheSavedStateClearsTheMark) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  Map().deleteAllTeamTypes();
  EXPECT_TRUE(Map().windowTitle().endsWith("*"));
  Map().undo();
  EXPECT_FALSE(Map().windowTitle().endsWith("*"));
  EXPECT_FALSE(Map().UndoAction->isEnabled());
  EXPECT_EQ(Map().UndoAction->text(), "Undo");
}

TEST_F(EditorTest, AllTriggerLeavesNoReferenceToATrigger) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  const Scenario& s = editor->Model;
  // Waypoints are noted before the deletion to show that clearing a team's trigger leaves its
  // other fields alone.
  std::vector<int32_t> waypoints;
  for (int i = 0; i < s.TeamList.Count(); ++i) waypoints.push_back(s.TeamList.Items(i).Waypoint);
  // Guards the last loop below: with no cell triggers in the file it would check nothing.
  ASSERT_GT(s.CellTriggerList.Count(), 0);
  Map().deleteAllTriggers();
  EXPECT_EQ(s.TriggerList.Count(), 0);
  // Triggers are referred to by index, and -1 means none. An index left behind would point past
  // the end of the emptied list.
  for (int i = 0; i < s.UnitList.Count(); ++i) EXPECT_EQ(s.UnitList.Items(i).Trigger, -1);
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    EXPECT_EQ(s.TeamList.Items(i).Trigger, -1);
    EXPECT_EQ(s.TeamList.Items(i).Waypoint, waypoints[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    EXPECT_EQ(s.CellTriggerList.Items(i).Trigger, -1);
  }
  // The writer must accept a scenario whose references are all cleared.
  EXPECT_FALSE(SaveBytes("no-triggers.ini").empty());
  EXPECT_EQ(feedback.CountOf("Save File"), 0);
}

TEST_F(EditorTest, WithNothingUnsavedExitAndClosingAskNothing) {
  // Nothing open: Ctrl+Q ends the program at once.
  EXPECT_EQ(Map().ExitAction->shortcut(), QKeySequence("Ctrl+Q"));
  // Exit closes the window but leaves the editor alive, so the same window can be shown again for
  // the second half.
  Map().ExitAction->trigger();
  EXPECT_FALSE(Map().isVisible());
  EXPECT_TRUE(feedback.Boxes.empty());
  // A scenario open and unchanged: closing asks nothing either.
  Map().show();
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  EXPECT_TRUE(Map().close());
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(EditorTest, QuittingWithChangesAsksToSaveInstead) {
  const auto source = LargeCorpusFile();
  REQUIRE_CORPUS(source);
  const auto file = CopyToMissions(source);
  ASSERT_TRUE(Open(file));
  const std::string before = ReadFileBytes(file);
  Map().deleteAllWaypoints();
  // Cancel refuses the close and keeps the changes, so the second attempt has to ask again and
  // this time saves.
  feedback.Answers = {kButtonCancel};
  EXPECT_FALSE(Map().close());
  feedback.Answers = {kButtonYes};
  EXPECT_TRUE(Map().close());
  EXPECT_NE(ReadFileBytes(file), before);
}

// Two editors of one program folder in one process: each saves its own file as the plain round
// trip does, the program folder gains nothing, and closing one leaves the other savable.
TEST_F(EditorTest, TwoEditorsOfOneFolderSaveTheirOwnFiles) {
  const auto first = SmallCorpusFile();
  const auto second = LargeCorpusFile();
  REQUIRE_CORPUS(first);
  // With one file in both editors, a mix-up between their documents could go unnoticed.
  ASSERT_NE(first, second);
  // The list of entries is the baseline; a working or lock file left in the shared folder would
  // show up as a difference.
  const std::vector<std::string> folderBefore = FolderEntries(programDir);
  EditorFeedback otherFeedback;
  // Held by pointer so that it can be destroyed in mid-test. The feedback is declared first
  // because the editor keeps using it until then.
  auto other = std::make_unique<Editor>(&otherFeedback);
  StartupInputs inputs;
  inputs.ProgramDir = programDir;
  // Both editors share the program folder and the configuration folder, as two running copies
  // would.
  inputs.UserConfigDir = dir / "config";
  ASSERT_EQ(other->Start(inputs), 0);
  ASSERT_TRUE(Open(first));
  ASSERT_TRUE(other->Map->OpenFile(second));
  EXPECT_EQ(FolderEntries(programDir), folderBefore);

  // Saved while the other editor holds a different scenario, so data shared between them would
  // change these bytes.
  EXPECT_EQ(SaveBytes("first.ini"), RoundTripBytes(first));
  const std::filesystem::path otherOut = dir / "second.ini";
  other->Map->AskSavePath = [otherOut] { return QString::fromStdString(otherOut.string()); };
  other->Map->saveScenarioAs();
  EXPECT_EQ(ReadFileBytes(otherOut), RoundTripBytes(second));

  // Ends the second editor first and saves from the remaining one, which fails if its shutdown
  // took something shared with it.
  other.reset();
  EXPECT_EQ(FolderEntries(programDir), folderBefore);
  EXPECT_EQ(SaveBytes("first-again.ini"), RoundTripBytes(first));
  editor.reset();
  EXPECT_EQ(FolderEntries(programDir), folderBefore);
}

TEST_F(EditorTest, FiltersFlipAndRedrawOnceOpen) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  // Cell triggers start hidden and units shown, so this picture should differ from the one with
  // nothing shown.
  const QImage without = m.MapView->ShownPicture();
  int redraws = m.MapView->RedrawCount();
  m.toggleFilter(m.ShowCellTriggersAction);
  EXPECT_TRUE(editor->View.Filters.CellTrigger);
  // Exactly one redraw: none would leave the old picture, and two would draw the map twice for a
  // click.
  EXPECT_EQ(m.MapView->RedrawCount(), redraws + 1);
  m.showNoObjects();
  EXPECT_EQ((std::array{m.ShowUnitsAction->isChecked(), m.ShowCellTriggersAction->isChecked(),
                        m.ShowWaypointsAction->isChecked(), m.ShowTerrainAction->isChecked()}),
            (std::array{false, false, false, false}));
  const QImage none = m.MapView->ShownPicture();
  m.showAllObjects();
  EXPECT_TRUE(editor->View.Filters.Units && editor->View.Filters.Terrain);
  EXPECT_NE(m.MapView->ShownPicture(), none);
  EXPECT_NE(without, none);
  // Counted afresh, as showing none and then all has redrawn the map in between.
  redraws = m.MapView->RedrawCount();
  m.refreshMap();
  EXPECT_EQ(m.MapView->RedrawCount(), redraws + 1);
}

TEST_F(EditorTest, ScrollingMovesByWholeCells) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MapViewWidget& v = *Map().MapView;
  ScrollOffset& offset = editor->View.ViewOffset;
  struct Case {
    int position;
    int offset;
  };
  // Positions are rounded down to a multiple of 24 and never go below zero: 50 becomes 2 * 24 =
  // 48, and -5 becomes 0.
  for (const Case c : {Case{-5, 0}, Case{50, 48}, Case{24, 24}, Case{0, 0}}) {
    v.horizontalScrollMoved(c.position);
    EXPECT_EQ(offset.ScrollX, c.offset) << c.position;
    v.verticalScrollMoved(c.position);
    EXPECT_EQ(offset.ScrollY, c.offset) << c.position;
  }
  // Resets both bars, so the wheel steps below start from offset zero.
  v.VerticalScroll->setValue(0);
  v.HorizontalScroll->setValue(0);
  // The step count is in cells and negative moves down or right: -2 adds 2 * 24 = 48 pixels. The
  // offset and the scroll bar must agree afterwards.
  v.ScrollByWheel(-2, false);  // two notches towards the user: down
  EXPECT_EQ(offset.ScrollY, 48);
  EXPECT_EQ(v.VerticalScroll->value(), 48);
  v.ScrollByWheel(-1, true);
  EXPECT_EQ(offset.ScrollX, 24);
  v.ScrollByWheel(1, false);
  EXPECT_EQ(offset.ScrollY, 24);
  const QImage shown = v.ShownPicture();
  // Both offsets are 24 now, so the top left pixel on screen is the map pixel at (24, 24).
  EXPECT_EQ(shown.pixel(0, 0), editor->View.MapPicture.pixel(24, 24));
  EXPECT_EQ(v.VerticalScroll->height(), v.VerticalPanel->height() - 9);
  EXPECT_EQ(v.HorizontalScroll->width(), v.HorizontalPanel->width() - 25);
  // Dividing before multiplying drops a partly visible cell: a canvas 1000 pixels wide shows 41
  // whole cells, or 984 pixels.
  const int visible = v.Canvas->width() / 24 * 24;
  // The range ends where the last cell is in view. A map 30 wide has 720 pixels, less than the 984
  // of the example, so its maximum is held at 0.
  EXPECT_EQ(v.HorizontalScroll->maximum(), std::max(editor->Model.MapInfo.Width * 24 - visible, 0));
}

TEST_F(EditorTest, ShiftWheelScrollsSideways) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MapViewWidget& v = *Map().MapView;
  // An angle of -120 is one notch of an ordinary wheel. It is given on the vertical axis, so only
  // the Shift key can turn it into a sideways move.
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(v.Canvas, &wheel);
  // A notch moves a part of a screenful, not a single cell.
  EXPECT_EQ(editor->View.ViewOffset.ScrollX, v.WheelSteps(true) * 24);
  EXPECT_GT(v.WheelSteps(true), 1);
  // The vertical offset must stay put, or the map would move diagonally.
  EXPECT_EQ(editor->View.ViewOffset.ScrollY, 0);
}

TEST_F(EditorTest, KeysAndTheMiddleButtonMoveTheMap) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MapViewWidget& v = *Map().MapView;
  ScrollOffset& offset = editor->View.ViewOffset;
  // Offset and bars are reset together, because the keys are expected to move both from the same
  // start.
  offset = {};
  v.HorizontalScroll->setValue(0);
  v.VerticalScroll->setValue(0);
  QTest::keyClick(v.Canvas, Qt::Key_Right);
  QTest::keyClick(v.Canvas, Qt::Key_Down);
  EXPECT_EQ(offset, (ScrollOffset{24, 24}));
  QTest::keyClick(v.Canvas, Qt::Key_PageDown);
  // Page Down moves by the bar's page step, on top of the 24 pixels from the arrow key.
  EXPECT_EQ(offset.ScrollY, 24 + v.VerticalScroll->pageStep());
  QTest::keyClick(v.Canvas, Qt::Key_PageUp);
  QTest::keyClick(v.Canvas, Qt::Key_Up);
  QTest::keyClick(v.Canvas, Qt::Key_Left);
  // The opposite keys undo the moves exactly, which also shows that no step was cut short at the
  // edge.
  EXPECT_EQ(offset, (ScrollOffset{0, 0}));
  // Dragging with the middle button pulls the map along, by whole cells.
  QTest::mousePress(v.Canvas, Qt::MiddleButton, {}, QPoint(200, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(200 - 48, 200 - 72),
                   v.Canvas->mapToGlobal(QPointF(152, 128)), Qt::NoButton, Qt::MiddleButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(v.Canvas, &move);
  // The pointer went 48 left and 72 up, so the offset grows by the same amounts: two cells across
  // and three down.
  EXPECT_EQ(offset, (ScrollOffset{48, 72}));
  QTest::mouseRelease(v.Canvas, Qt::MiddleButton, {}, QPoint(152, 128));
  // Releasing the button must end the drag, or later mouse moves would go on pulling the map.
  EXPECT_FALSE(v.Panning());
}

TEST_F(EditorTest, RecentScenariosListOpenedFilesAndGreyMissingOnes) {
  const auto source = SmallCorpusFile();
  REQUIRE_CORPUS(source);
  const auto gone = CopyToMissions(source, "gone.mpr");
  ASSERT_TRUE(Open(gone));
  ASSERT_TRUE(Open(source));
  // Removed after it was opened, so the file has its place in the list but no longer exists.
  std::filesystem::remove(gone);
  // Whether a file exists is looked up when the menu is refreshed, so the refresh has to follow
  // the removal.
  Map().RefreshRecentMenu();
  const QList<QAction*> items = Map().RecentMenu->actions();
  ASSERT_EQ(items.size(), 2);
  // The newest file comes first, stored as a clean absolute path so that one file is not listed
  // under two spellings.
  EXPECT_EQ(items[0]->data().toString(),
            QDir::cleanPath(QString::fromStdString(std::filesystem::absolute(source).string())));
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_FALSE(items[1]->isEnabled());
  // The missing file is greyed but not forgotten, and the stored list still holds both.
  EXPECT_EQ(LoadRecentScenarios().size(), 2);
}

TEST(RecentScenarios, KeepEightNewestFirstWithoutDoubles) {
  QStringList list;
  // After ten additions the two oldest have dropped out, leaving 9 down to 2.
  for (int i = 0; i < 10; ++i) list = WithRecent(list, QString("/m/%1.ini").arg(i));
  EXPECT_EQ(list.size(), 8);
  EXPECT_EQ(list.front(), "/m/9.ini");
  // A path already in the list moves to the front instead of being added: 5, 9, 8, 7, 6, 4, 3, 2.
  // The size stays 8 and nothing falls off the end.
  list = WithRecent(list, "/m/5.ini");
  EXPECT_EQ(list.front(), "/m/5.ini");
  EXPECT_EQ(list.count("/m/5.ini"), 1);
  EXPECT_EQ(list.size(), 8);
}

TEST_F(EditorTest, DroppedScenarioOpensAndOtherFilesDoNot) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  // A dropped text file is refused and must not leave the window believing that a scenario is
  // loaded.
  EXPECT_FALSE(Map().OpenDroppedUrls({QUrl::fromLocalFile("/tmp/notes.txt")}));
  EXPECT_FALSE(Map().ScenarioLoaded());
  EXPECT_TRUE(Map().OpenDroppedUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
  EXPECT_EQ(editor->Model.ScenarioPath, file.string());
}

TEST_F(EditorTest, AnUnreadableFileLeavesTheOpenScenario) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  // The unit count and the path together show that a failed load did not clear or half replace the
  // open scenario.
  const int units = editor->Model.UnitList.Count();
  EXPECT_FALSE(Map().OpenFile(dir / "missing.ini"));
  // The failure is reported in one box; a second would mean that two layers both told the user.
  EXPECT_EQ(feedback.CountOf("Error while loading"), 1);
  EXPECT_EQ(editor->Model.ScenarioPath, file.string());
  EXPECT_EQ(editor->Model.UnitList.Count(), units);
}

}  // namespace
}  // namespace brindle::test
