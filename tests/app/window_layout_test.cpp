// The main window as today's editors show it: docks around the map that stay where the user
// left them, hidden with nothing open, and a problem list kept current while editing.

#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <QCommandLinkButton>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <set>

#include "app/editor_fixture.h"
#include "app/help_window.h"
#include "app/map_tools.h"
#include "app/minimap_window.h"
#include "app/problem_list.h"
#include "app/scenario_explorer.h"
#include "app/start_page.h"
#include "app/terrain_palette.h"
#include "app/unit_chooser.h"
#include "editors/waypoints_window.h"
#include "model/scenario_edits.h"

namespace brindle::test {
namespace {

// The skip returns from the function it stands in, so this belongs directly in the body of a test;
// in a helper it would leave only the helper.
#define REQUIRE_CORPUS(path) \
  if ((path).empty()) GTEST_SKIP() << "corpus folder absent"

class WindowLayout : public EditorTest {
 protected:
  // Ends the running editor and starts another on the same config folder, as closing and opening
  // the program does. The old one has to be gone first, so that what it keeps on closing is there
  // for the new one to read. References to the old main window or its docks are invalid
  // afterwards.
  void Restart() {
    editor.reset();
    editor = std::make_unique<Editor>(&feedback);
    StartupInputs inputs;
    inputs.ProgramDir = programDir;
    inputs.UserConfigDir = dir / "config";
    // A failure here leaves Restart only; the calling test is marked failed but carries on.
    ASSERT_EQ(editor->Start(inputs), 0);
  }
};

TEST_F(WindowLayout, EveryToolWindowIsADockOfTheMainWindowWithATitle) {
  MainWindow& m = Map();
  const QList<QDockWidget*> docks = m.Docks();
  // A new tool window changes this count, and the checks in the loop then apply to it too.
  ASSERT_EQ(docks.size(), 5);
  for (QDockWidget* d : docks) {
    EXPECT_EQ(d->parent(), &m) << d->objectName().toStdString();
    EXPECT_FALSE(d->objectName().isEmpty());
    // A title has to be real words, and the next line rules out the dots that menu items carry.
    EXPECT_GE(d->windowTitle().size(), 7) << d->objectName().toStdString();
    EXPECT_FALSE(d->windowTitle().contains("...")) << d->windowTitle().toStdString();
    EXPECT_FALSE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d->features() & QDockWidget::DockWidgetFloatable);
    EXPECT_TRUE(d->features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(d->features() & QDockWidget::DockWidgetMovable);
  }
  EXPECT_TRUE(m.MinimapDock->isAncestorOf(m.Minimap()));
  EXPECT_TRUE(m.WaypointsDock->isAncestorOf(m.Waypoints()));
}

TEST_F(WindowLayout, NothingOpenShowsNoDockAndAMapBringsTheMinimap) {
  MainWindow& m = Map();
  for (QDockWidget* d : m.Docks()) EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
  // F6 has no map to show.
  m.MinimapAction->trigger();
  EXPECT_FALSE(m.MinimapDock->isVisible());
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  // Opening a file shows the minimap by itself but leaves the waypoints to the user. From here on
  // F6 works as a switch: the first press hides the minimap, the second shows it again.
  EXPECT_TRUE(m.MinimapDock->isVisible());
  EXPECT_FALSE(m.WaypointsDock->isVisible());
  m.MinimapAction->trigger();
  EXPECT_FALSE(m.MinimapDock->isVisible());
  m.MinimapAction->trigger();
  EXPECT_TRUE(m.MinimapDock->isVisible());
}

TEST_F(WindowLayout, DocksComeBackWhereTheUserLeftThemAfterARestart) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  {
    // The block ends the life of this reference before Restart destroys the window behind it.
    MainWindow& m = Map();
    // Every step moves away from what a first start shows: waypoints open, minimap hidden, problem
    // list on the left. A restart that fell back to the defaults would fail below.
    m.WaypointsWindowAction->trigger();  // F5
    m.MinimapAction->trigger();          // F6: the minimap goes
    m.addDockWidget(Qt::LeftDockWidgetArea, m.Problems);
    m.Problems->show();
    m.resize(900, 700);
  }
  Restart();
  MainWindow& m = Map();
  // Before a map opens the start page has the room.
  EXPECT_FALSE(m.WaypointsDock->isVisible());
  EXPECT_FALSE(m.Problems->isVisible());
  // Only now may the kept layout appear; the waypoints and the problem list come back, and the
  // minimap stays hidden although opening a map normally shows it.
  ASSERT_TRUE(Open(file));
  EXPECT_TRUE(m.WaypointsDock->isVisible());
  EXPECT_TRUE(m.Problems->isVisible());
  EXPECT_FALSE(m.MinimapDock->isVisible());
  EXPECT_EQ(m.dockWidgetArea(m.Problems), Qt::LeftDockWidgetArea);
  EXPECT_EQ(m.dockWidgetArea(m.WaypointsDock), Qt::RightDockWidgetArea);
}

TEST_F(WindowLayout, AStartWithoutAMapKeepsTheStoredLayout) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  Map().WaypointsWindowAction->trigger();
  // The first restart ends a session with the waypoints open. The second ends one in which no map
  // was opened and all docks were hidden; if that state were stored, the waypoints would be
  // missing after the next open.
  Restart();  // closed with nothing open
  Restart();
  ASSERT_TRUE(Open(file));
  EXPECT_TRUE(Map().WaypointsDock->isVisible());
}

TEST_F(WindowLayout, TheProblemListFollowsEveryChangeAndLeadsToWhatItNames) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  ProblemList& list = *m.Problems;
  list.show();
  list.Refresh();
  // The file may have findings of its own, so the test counts from here and not from zero.
  const size_t before = list.Findings().size();
  // Holds even when equal findings are grouped, because the count is of findings and not of top
  // rows.
  EXPECT_EQ(FindingRowCount(*list.ProblemL), static_cast<int>(before));
  // A waypoint on a cell outside the map is a finding that leads to its cell.
  const int outside = 0;
  m.Waypoints()->AddWaypoint(outside);
  // The check runs a moment after the change, once for many.
  QTRY_VERIFY_WITH_TIMEOUT(list.Findings().size() > before, 2000);
  QTreeWidgetItem* leading = nullptr;
  QTreeWidgetItemIterator it(list.ProblemL);
  // The iterator also visits child rows, which is needed because the new finding may have joined a
  // group with others of its kind.
  for (; *it; ++it) {
    if ((*it)->text(2) == QString("cell %1").arg(outside)) leading = *it;
  }
  ASSERT_NE(leading, nullptr);
  // -1 is no cell, so a double click that never calls GoToCell cannot pass for cell 0.
  int reached = -1;
  list.GoToCell = [&](int cell) { reached = cell; };
  list.ProblemLDblClick(leading);
  EXPECT_EQ(reached, outside);
  // No Refresh here: taking the step back has to start the check by itself, just as adding the
  // waypoint did.
  m.UndoAction->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(list.Findings().size(), before, 2000);
}

TEST_F(WindowLayout, IdenticalFindingsShareOneRow) {
  Scenario s;
  // Findings 0 and 2 have the same text and differ in the cell, finding 1 stands alone. This gives
  // two top rows: a group in the place of finding 0, holding 0 and 2, and then a plain row for 1.
  std::vector<MissionFinding> findings(3);
  findings[0].Text = "Waypoint outside the map";
  findings[0].Cell = 5;
  findings[1].Text = "No player country";
  findings[2].Text = "Waypoint outside the map";
  findings[2].Cell = 9;
  QTreeWidget list;
  list.setColumnCount(3);
  FillFindingRows(list, findings, s, {});
  ASSERT_EQ(list.topLevelItemCount(), 2);
  QTreeWidgetItem* group = list.topLevelItem(0);
  // A group stands for several findings and so has no index of its own. Its rows keep the index
  // into the original list, which is why the second child gives 2 and not 1.
  EXPECT_EQ(FindingIndexOf(group), -1);
  EXPECT_TRUE(group->text(1).contains("2 times"));
  ASSERT_EQ(group->childCount(), 2);
  EXPECT_EQ(FindingIndexOf(group->child(1)), 2);
  EXPECT_EQ(group->child(1)->text(2), "cell 9");
  EXPECT_EQ(FindingIndexOf(list.topLevelItem(1)), 1);
  EXPECT_EQ(list.topLevelItem(1)->text(2), "");
  // The two rows in the group and the single one make 3; the group's own row is not counted.
  EXPECT_EQ(FindingRowCount(list), 3);
  // Findings of one kind that differ in their numbers share a row too.
  std::vector<MissionFinding> numbered(2);
  numbered[0].Text = "Waypoint 3 outside the map rectangle at cell: 14370";
  numbered[1].Text = "Waypoint 12 outside the map rectangle at cell: 99";
  // Fills the same list a second time, so the rows of the first filling must be gone for the count
  // of 1 to hold.
  FillFindingRows(list, numbered, s, {});
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->text(1),
            "Waypoint # outside the map rectangle at cell: # (2 times)");
  // The group shows # for the numbers, while each row under it keeps the full text, here with
  // waypoint 12 and cell 99.
  EXPECT_EQ(list.topLevelItem(0)->child(1)->text(1), QString::fromStdString(numbered[1].Text));
}

TEST_F(WindowLayout, TheStartPageOffersNewOpenAndTheRecentScenariosWithTheirFolders) {
  MainWindow& m = Map();
  StartPage& start = *m.Start;
  EXPECT_TRUE(start.isVisible());
  EXPECT_EQ(start.geometry(), m.MapView->rect());
  EXPECT_TRUE(start.RecentB.isEmpty());
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  // Two files of one name in two folders.
  std::filesystem::create_directories(dir / "other");
  // The text on a button is only the file name, so with equal names the folder in the description
  // is the one thing that tells the two apart.
  const auto first = CopyToMissions(file, "same.ini");
  const auto second = dir / "other" / "same.ini";
  std::filesystem::copy_file(first, second);
  ASSERT_TRUE(Open(first));
  EXPECT_FALSE(start.isVisible());
  ASSERT_TRUE(Open(second));
  // The file opened last comes first: button 0 is the copy in "other", button 1 the one in the
  // missions folder.
  ASSERT_EQ(start.RecentB.size(), 2);
  EXPECT_EQ(start.RecentB[0]->text(), "same.ini");
  EXPECT_EQ(start.RecentB[1]->text(), "same.ini");
  EXPECT_TRUE(start.RecentB[0]->description().contains("other"));
  EXPECT_FALSE(start.RecentB[1]->description().contains("other"));
  EXPECT_NE(start.RecentB[0]->description(), start.RecentB[1]->description());

  // After a restart the page lists them, and a click opens one.
  editor.reset();
  editor = std::make_unique<Editor>(&feedback);
  StartupInputs inputs;
  inputs.ProgramDir = programDir;
  inputs.UserConfigDir = dir / "config";
  ASSERT_EQ(editor->Start(inputs), 0);
  StartPage& again = *Map().Start;
  ASSERT_EQ(again.RecentB.size(), 2);
  EXPECT_TRUE(again.NoticeL->text().isEmpty() || !again.NoticeL->isVisible());
  again.RecentB[1]->click();
  EXPECT_TRUE(Map().ScenarioLoaded());
  // Button 1 must lead to the older of the two files, so the path is compared and not the name,
  // which both share.
  EXPECT_EQ(std::filesystem::path(editor->Model.ScenarioPath), first);
  EXPECT_FALSE(again.isVisible());
}

TEST_F(WindowLayout, TheStartPageButtonsStartANewScenarioAndTheExplorer) {
  StartPage& start = *Map().Start;
  bool asked = false;
  // Answers the question for a new scenario's settings with nothing, as on cancel, so the test
  // sees that it was asked without a map being made.
  Map().Tools->AskNewScenario = [&]() -> std::optional<NewScenarioSettings> {
    asked = true;
    return std::nullopt;
  };
  start.NewB->click();
  EXPECT_TRUE(asked);
  QWidget* seen = nullptr;
  // Armed before the click, because the explorer is modal and the click does not return while it
  // is open. Only its address is kept, to show that this window and no other came up.
  InspectNextModal([&](QWidget* modal) { seen = modal; });
  start.OpenButton->click();
  EXPECT_EQ(seen, static_cast<QWidget*>(Map().Explorer()));
}

// The keys of every menu item, as the keys page writes them.
std::set<QString> MenuKeys(QMenu& menu) {
  // Goes down into submenus by calling itself. In a set, a key that appears twice counts once, and
  // the portable form makes the texts the same on each system and in each language.
  std::set<QString> keys;
  for (QAction* a : menu.actions()) {
    if (a->menu()) {
      const std::set<QString> inner = MenuKeys(*a->menu());
      keys.insert(inner.begin(), inner.end());
    }
    for (const QKeySequence& k : a->shortcuts())
      keys.insert(k.toString(QKeySequence::PortableText));
  }
  return keys;
}

TEST_F(WindowLayout, TheKeysPageListsEveryKeyOfTheMenus) {
  std::set<QString> menus;
  for (QAction* a : Map().menuBar()->actions()) {
    // An entry of the bar without a menu under it is passed over.
    if (!a->menu()) continue;
    const std::set<QString> keys = MenuKeys(*a->menu());
    menus.insert(keys.begin(), keys.end());
  }
  // Guards the comparison below: with no keys collected, the loop over the menus would have
  // nothing to check and pass.
  ASSERT_GT(menus.size(), 20u);
  std::set<QString> page;
  static const QRegularExpression cell("<td class=\"key\">([^<]*)</td>");
  const QString html = HelpPageText(HelpTopicUrl(kHelpKeys));
  // Takes the text of each key cell out of the page. The two loops below then compare in both
  // directions, so a key added to a menu and one left on the page after its removal are both
  // found.
  for (auto it = cell.globalMatch(html); it.hasNext();) page.insert(it.next().captured(1));
  for (const QString& k : menus)
    EXPECT_TRUE(page.count(k)) << "not on the keys page: " << k.toStdString();
  for (const QString& k : page) EXPECT_TRUE(menus.count(k)) << "in no menu: " << k.toStdString();
}

TEST_F(WindowLayout, AnEmptyFileIsNamedInItsMessage) {
  // A file of no bytes is refused with one box that starts with the file's name, without its
  // folder, and no scenario counts as loaded.
  const auto empty = missionDir / "blank.ini";
  WriteFileBytes(empty, "");
  EXPECT_FALSE(Map().OpenFile(empty));
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Text.rfind("blank.ini is empty", 0), 0u) << feedback.Boxes[0].Text;
  EXPECT_FALSE(Map().ScenarioLoaded());
}

TEST_F(WindowLayout, TheUnitChooserFindsATypeByTypingItsName) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  m.chooseKind(kKindVehicle);
  UnitChooser& chooser = *m.ObjectChooser;
  ASSERT_GT(chooser.count(), 5);
  // With more than 5 items this is at least index 4, so typing has to move the choice away from
  // item 0, where it is put below.
  const int wanted = chooser.count() - 2;
  const QString name = chooser.itemText(wanted);
  ASSERT_FALSE(name.isEmpty());
  EXPECT_NE(name, QString::number(wanted)) << "items carry the type's name";
  chooser.setCurrentIndex(0);
  // Names that share a start are told apart by typing more of them.
  QTest::keyClicks(&chooser, name);
  // The text is compared and not the index, so that two types of the same name would not fail the
  // test.
  EXPECT_EQ(chooser.itemText(chooser.currentIndex()), name);
}

TEST(SaveDialog, OffersBothKindsAndStartsANewScenarioInTheMissionsFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "missions");
  // Current is the path of the open scenario; empty stands for one that was never saved. Its
  // ending decides the filter and the suffix, with .ini as the choice for an empty path.
  struct Case {
    std::string Current;
    QString Filter;
    QString Suffix;
  };
  for (const Case& c : {Case{"", "Single player scenarios (*.ini)", "ini"},
                        Case{(dir / "x.mpr").string(), "Multiplayer scenarios (*.mpr)", "mpr"},
                        Case{(dir / "y.ini").string(), "Single player scenarios (*.ini)", "ini"}}) {
    QFileDialog dialog;
    // Qt's own dialog is used so that filters, suffix and folder can be read back without showing
    // it, whatever the desktop offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpSaveDialog(dialog, c.Current, (dir / "missions").string());
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{"Single player scenarios (*.ini)", "Multiplayer scenarios (*.mpr)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), c.Filter) << c.Current;
    EXPECT_EQ(dialog.defaultSuffix(), c.Suffix) << c.Current;
    // Only the new scenario is bound to the missions folder, so the folder is checked for that
    // case alone.
    if (c.Current.empty()) {
      EXPECT_EQ(std::filesystem::path(dialog.directory().absolutePath().toStdString()),
                dir / "missions");
    }
  }
}

TEST_F(WindowLayout, EscapeClosesTheHelp) {
  HelpWindow& help = *Map().Help();
  help.ShowHelpTopic(kHelpKeys);
  ASSERT_TRUE(help.isVisible());
  // The key goes to the text browser inside the window, where it lands while someone reads, so the
  // window has to react to it from there.
  QTest::keyClick(help.Browser, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

TEST(KeptGeometry, AWindowKeptOnALargerScreenFitsThisOne) {
  QMainWindow before;
  const QSize room = before.screen()->availableGeometry().size();
  // Larger than the free area of this screen by 600 and 400 pixels, which stands for a window kept
  // on a bigger one.
  before.resize(room.width() + 600, room.height() + 400);
  SaveWindowLayout(before, false);
  QMainWindow after;
  // Must succeed, or the second window would keep its small default size and the two checks below
  // would pass without anything having been restored.
  ASSERT_TRUE(RestoreWindowGeometry(after));
  EXPECT_LE(after.width(), room.width());
  EXPECT_LE(after.height(), room.height());
}

}  // namespace
}  // namespace brindle::test
