// The main window reaching its other windows: the View items, the trigger button, F5, F9, the
// Scenario Manager, and every window's steps going through the one history.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/editor_fixture.h"
#include "app/minimap_window.h"
#include "app/properties_dialog.h"
#include "app/scenario_explorer.h"
#include "app/start_page.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "mapview/map_editing.h"
#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"
#include "missions/finding_rows.h"
#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"
#include "scenario_io/catalogue_file.h"

namespace brindle::test {
namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper and the test would go on with an empty path.
#define REQUIRE_CORPUS(path) \
  if ((path).empty()) GTEST_SKIP() << "corpus folder absent"

// Latin-1 turns each byte into one character, so names with bytes above 127 compare one to one
// with the model instead of being read as UTF-8. The explicit length keeps a zero byte from ending
// the text early.
QString Text(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Every list and field that shows the model shows it as it is now.
void ExpectWindowsShowModel(MainWindow& m, const Scenario& s, const QImage& map) {
  // The row counts are asserted before any row is read, because topLevelItem() gives null past the
  // end. A failed ASSERT leaves only this helper; the calling test carries on after it.
  QTreeWidget* triggers = m.TriggerPage()->TriggerListView;
  ASSERT_EQ(triggers->topLevelItemCount(), s.TriggerList.Count());
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    EXPECT_EQ(triggers->topLevelItem(i)->text(0), Text(s.TriggerList.Items(i).Name)) << i;
  }
  QTreeWidget* teams = m.TeamPage()->TeamListView;
  ASSERT_EQ(teams->topLevelItemCount(), s.TeamList.Count());
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    EXPECT_EQ(teams->topLevelItem(i)->text(0), Text(s.TeamList.Items(i).Name)) << i;
  }
  QTreeWidget* basic = m.Values()->BasicList;
  ASSERT_EQ(basic->topLevelItemCount(), kBasicValueCount);
  for (int k = 0; k < kBasicValueCount; ++k) {
    // Column 0 is not compared here; column 1 holds the value, and row k belongs to
    // BasicValues[k].
    EXPECT_EQ(basic->topLevelItem(k)->text(1), Text(s.BasicValues[static_cast<size_t>(k)])) << k;
  }
  EXPECT_EQ(m.Values()->CopyrightEdit->text(), Text(s.MapInfo.Copyright));
  EXPECT_EQ(m.Values()->MapWidthSpin->value(), s.MapInfo.Width);
  // Credits are kept per country, so the expected number is that of the country the dialog has
  // current, whichever the edit before left there.
  EXPECT_EQ(m.Values()->CreditsSpin->value(),
            s.Countries[static_cast<size_t>(m.Values()->CurrentCountry)].Credits);
  WaypointsWindow* w = m.Waypoints();
  ASSERT_EQ(w->WaypointList->topLevelItemCount(), kWaypointCount);
  for (int n = 0; n < kWaypointCount; ++n) {
    // A negative cell means the waypoint is not placed and its row shows an empty text. Cell 0 is
    // a real cell and has to show as "0".
    const int16_t cell = s.Waypoints[static_cast<size_t>(n)];
    EXPECT_EQ(w->WaypointList->topLevelItem(n)->text(1),
              cell < 0 ? QString() : QString::number(cell))
        << n;
  }
  ASSERT_EQ(w->CellTriggerCombo->count(), s.TriggerList.Count());
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    EXPECT_EQ(w->CellTriggerCombo->itemText(i), Text(s.TriggerList.Items(i).Name)) << i;
  }
  // The picture is one cell of 24 pixels larger than the map rectangle in each direction: a width
  // of 62 gives 63 * 24 = 1512 pixels. A picture left at its old size after an undo or redo fails
  // here.
  EXPECT_EQ(map.size(), QSize((s.MapInfo.Width + 1) * 24, (s.MapInfo.Height + 1) * 24));
}

// A cell inside the map rectangle, near its middle, free of waypoints and cell triggers.
int FreeCellInsideMap(const Scenario& s) {
  // A cell number is row * kGridColumns + column. The search takes the middle row and goes right
  // from the middle column: with X = 10 and Width = 20 it tries columns 20 to 29, and 29 is the
  // last one inside the rectangle. The result is -1 when none of them is free.
  const MapSettings& i = s.MapInfo;
  for (int d = 0; d < i.Width / 2; ++d) {
    const int cell = (i.Y + i.Height / 2) * kGridColumns + i.X + i.Width / 2 + d;
    if (!IsCellUsed(s, UsedKind::Waypoint, cell) && !IsCellUsed(s, UsedKind::CellTrigger, cell)) {
      return cell;
    }
  }
  return -1;
}

// --- The View menu's Edit Values items ---

struct PageCase {
  const char* Name;
  // A pointer to member, because the table of cases is built before any main window exists; the
  // test applies it to the window it has opened.
  QAction* MainWindow::*Item;
  int Page;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.Name; }

class ViewItemTest : public EditorTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ViewItemTest, OpensEditValuesModallyAtItsPage) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  // The start page (Page + 2) % 5 differs from the wanted one for each of the five pages: page 0
  // starts from 2, page 4 from 1. An item that merely showed the dialog would therefore fail.
  MainWindow& m = Map();
  // Start from another page, so the item has to choose its own.
  m.Values()->SelectPage((GetParam().Page + 2) % 5);
  QWidget* seen = nullptr;
  int page = -1;
  // Registered before the item is triggered, since trigger() comes back only when the modal window
  // has closed. The page is noted inside the callback, while the window is up; if the callback
  // never ran, null and -1 would fail the checks below.
  InspectNextModal([&](QWidget* modal) {
    seen = modal;
    page = m.Values()->Pages->currentIndex();
  });
  (m.*(GetParam().Item))->trigger();
  EXPECT_EQ(seen, m.Values());
  EXPECT_EQ(page, GetParam().Page);
  // The dialog is kept and reused rather than destroyed, so after the modal run it has to be
  // hidden again.
  EXPECT_FALSE(m.Values()->isVisible());
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters and digits, so a new case needs such a name too.
INSTANTIATE_TEST_SUITE_P(
    EditValues, ViewItemTest,
    ::testing::Values(
        PageCase{"BasicValues", &MainWindow::BasicValuesAction, EditValuesDialog::kBasicPage},
        PageCase{"TeamTypes", &MainWindow::TeamTypesAction, EditValuesDialog::kTeamTypesPage},
        PageCase{"Triggers", &MainWindow::TriggersAction, EditValuesDialog::kTriggersPage},
        PageCase{"Countries", &MainWindow::CountriesAction, EditValuesDialog::kCountriesPage},
        PageCase{"MapInfo", &MainWindow::MapInfoAction, EditValuesDialog::kMapPage}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- One step per user action in every window ---

struct EditCase {
  const char* Name;
  // The step's name exactly as the menu shows it after "Undo " and "Redo ".
  const char* Step;
  // The scenario is passed as const, so an edit can change it only through the windows, which is
  // the path under test. The feedback is there for edits that must answer a question.
  std::function<void(MainWindow&, const Scenario&, EditorFeedback&)> Edit;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.Name; }

class WindowStepTest : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(WindowStepTest, IsOneUndoStepAndUndoGivesTheSavedBytes) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(CopyToMissions(file)));
  MainWindow& m = Map();
  // The baseline is a save of the unedited model, not the bytes of the corpus file, so the
  // comparison does not depend on the writer reproducing the layout of the file it read.
  const std::string before = SaveBytes("before.ini");
  ASSERT_FALSE(before.empty());

  // A FAIL inside an edit function ends only that function. The history is then still without a
  // step, and the ASSERT on its size stops the test.
  GetParam().Edit(m, editor->Model, feedback);
  // Exactly one: an edit that touches several fields or lists must still be gathered into a single
  // step, or one Undo would take back only a part of it.
  ASSERT_EQ(editor->History.Size(), 1u);
  EXPECT_EQ(m.UndoAction->text(), QString("Undo ") + GetParam().Step);
  EXPECT_TRUE(m.windowTitle().endsWith("*"));
  // The undo below comes after this save, so saving must leave the history in place.
  const std::string edited = SaveBytes("edited.ini");
  EXPECT_TRUE(edited != before) << "the edit reaches the file";

  m.UndoAction->trigger();
  // Checks the windows as well as the bytes: a list that was filled by the edit but not refilled
  // by the undo would leave the file right and the screen wrong.
  ExpectWindowsShowModel(m, editor->Model, editor->View.MapPicture);
  EXPECT_EQ(m.RedoAction->text(), QString("Redo ") + GetParam().Step);
  // EXPECT_TRUE on a comparison, not EXPECT_EQ, so that a failure does not print two whole
  // scenario files.
  EXPECT_TRUE(SaveBytes("undone.ini") == before) << "undo gives the bytes saved before";

  // Redo must give the same bytes as the first edit, not just similar values; an index or a
  // position in a list restored differently shows up here.
  m.RedoAction->trigger();
  ExpectWindowsShowModel(m, editor->Model, editor->View.MapPicture);
  EXPECT_TRUE(SaveBytes("redone.ini") == edited) << "redo gives the edited bytes";
}

// Takes the first basic value that is a plain number and raises it by one, so "5" becomes "6" and
// the step is sure to change something. It works on whatever scenario is open instead of relying
// on a fixed key.
void EditBasicNumber(MainWindow& m, const Scenario& s, EditorFeedback&) {
  EditValuesDialog* v = m.Values();
  for (int k = 0; k < kBasicValueCount; ++k) {
    if (v->BasicList->topLevelItem(k) == nullptr) break;
    const std::string& value = s.BasicValues[static_cast<size_t>(k)];
    // Only digits pass: an empty value, "-1", "1.5" or a word is passed over, so std::stoi never
    // meets text it cannot start to read.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) continue;
    v->BasicList->setCurrentItem(v->BasicList->topLevelItem(k));
    v->BasicEdit->setText(QString::number(std::stoi(value) + 1));
    v->basicEntered();
    // Stops after one value, since each entered value would be a step of its own and the test
    // wants one.
    return;
  }
  FAIL() << "no basic value is a number";
}

void EditCountry(MainWindow& m, const Scenario&, EditorFeedback&) {
  EditValuesDialog* v = m.Values();
  v->CountryList->setCurrentItem(v->CountryList->topLevelItem(2));
  const int credits = v->CreditsSpin->value();
  // A spin box clamps what it is given, so one more than its maximum would leave the number as it
  // was and store no change. At the maximum the credits go down by one instead.
  v->CreditsSpin->setValue(credits < v->CreditsSpin->maximum() ? credits + 1 : credits - 1);
  v->applyValues();
}

void EditMapRectangle(MainWindow& m, const Scenario&, EditorFeedback&) {
  EditValuesDialog* v = m.Values();
  v->LoadMapPage();
  // Three cells fewer also change the size of the picture: from a width of 62 to 59 it shrinks
  // from 1512 to 1440 pixels, which the redraw test below relies on.
  v->MapWidthSpin->setValue(v->MapWidthSpin->value() - 3);
  v->confirm();
}

void EditTheater(MainWindow& m, const Scenario&, EditorFeedback&) {
  EditValuesDialog* v = m.Values();
  // The page is loaded before a button is read, so that the choice below starts from the
  // scenario's own theater. It then checks Green when Snow is set and Snow otherwise; checking the
  // button already set would change nothing.
  v->LoadMapPage();
  (v->Snow->isChecked() ? v->Green : v->Snow)->setChecked(true);
  v->confirm();
}

void EditCopyright(MainWindow& m, const Scenario&, EditorFeedback&) {
  EditValuesDialog* v = m.Values();
  v->CopyrightEdit->setText(v->CopyrightEdit->text() + "!");
  // Nothing but closing the dialog stores the text here, so this case covers a field that is
  // committed on the way out rather than by confirm().
  v->closeValues();
}

void EditTrigger(MainWindow& m, const Scenario&, EditorFeedback&) {
  // The rename test below reuses this function and expects both the row 0 and the name "wired".
  m.TriggerWizard()->OpenTriggerWizard(kWizardEdit, 0);
  m.TriggerWizard()->NameEdit->setText("wired");
  m.TriggerWizard()->confirm();
}

void DeleteTrigger(MainWindow& m, const Scenario&, EditorFeedback& answers) {
  QTreeWidget* list = m.TriggerPage()->TriggerListView;
  // A row from the middle, for example row 4 of 9, has triggers on both sides. Undo must put it
  // back in that place, not at the end, for the saved bytes to match.
  list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() / 2));
  // The answer has to be waiting before the call, because the question is asked while
  // deleteTrigger() runs.
  answers.Answers = {kButtonYes};
  m.TriggerPage()->deleteTrigger();
}

void EditTeam(MainWindow& m, const Scenario&, EditorFeedback&) {
  m.TeamWizard()->OpenTeamWizard(kWizardEdit, 0);
  m.TeamWizard()->NameEdit->setText("wired");
  m.TeamWizard()->confirm();
}

void AddWaypoint(MainWindow& m, const Scenario& s, EditorFeedback&) {
  m.Waypoints()->AddWaypoint(FreeCellInsideMap(s));
}

void AddCellTrigger(MainWindow& m, const Scenario& s, EditorFeedback&) {
  // A cell trigger without a trigger is not written.
  m.Waypoints()->CellTriggerCombo->setCurrentIndex(0);
  m.Waypoints()->AddCellTrigger(FreeCellInsideMap(s));
}

void AddBriefing(MainWindow& m, const Scenario&, EditorFeedback&) {
  // The manager is not opened as a window here, so Prepare() is called by hand before its fields
  // are used.
  m.Manager()->Prepare();
  m.Manager()->BriefingEdit->setText("Wired briefing");
  m.Manager()->addBriefing();
}

void TypeInstructions(MainWindow& m, const Scenario&, EditorFeedback&) {
  m.Manager()->Prepare();
  m.Manager()->InstructionEdits[0]->setText("Take the bridge");
  m.Manager()->CommitInstructions();
}

// MapRectangle and Theater share the step name "Store Map" because both go through the confirm()
// of the same page. The other names are each used by one case.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowStepTest,
    ::testing::Values(EditCase{"BasicValue", "Set Basic Value", EditBasicNumber},
                      EditCase{"Country", "Store Country", EditCountry},
                      EditCase{"MapRectangle", "Store Map", EditMapRectangle},
                      EditCase{"Theater", "Store Map", EditTheater},
                      EditCase{"Copyrights", "Store Copyrights", EditCopyright},
                      EditCase{"TriggerWizard", "Edit Trigger", EditTrigger},
                      EditCase{"TriggerDelete", "Delete Trigger", DeleteTrigger},
                      EditCase{"TeamWizard", "Edit Team", EditTeam},
                      EditCase{"Waypoint", "Add Waypoint", AddWaypoint},
                      EditCase{"CellTrigger", "Add CellTrigger", AddCellTrigger},
                      EditCase{"Briefing", "Add briefing", AddBriefing},
                      EditCase{"Instructions", "Instructions", TypeInstructions}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorTest, ATriggerRenamedInItsWizardShowsInTheOtherWindowsAtOnce) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  EditTrigger(m, editor->Model, feedback);
  // This combo has no entry for "no trigger", so item 0 is trigger 0. The main window's
  // TriggerCombo differs: there trigger n stands at index n + 1.
  EXPECT_EQ(m.Waypoints()->CellTriggerCombo->itemText(0), "wired");
  EXPECT_EQ(m.TriggerPage()->TriggerListView->topLevelItem(0)->text(0), "wired");
}

TEST_F(EditorTest, StoringASmallerRectangleResizesAndRedrawsTheMap) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  // Taken after the scenario opened, so its own redraws do not count. Only an increase is asked
  // for, as the number of redraws per edit is not part of the rule.
  const int redraws = Map().MapView->RedrawCount();
  EditMapRectangle(Map(), editor->Model, feedback);
  EXPECT_GT(Map().MapView->RedrawCount(), redraws);
  // The expected size is worked out from the model after the edit, so the picture must follow the
  // stored rectangle and not the number typed.
  EXPECT_EQ(editor->View.MapPicture.width(), (editor->Model.MapInfo.Width + 1) * 24);
  EXPECT_EQ(editor->View.MapPicture.height(), (editor->Model.MapInfo.Height + 1) * 24);
  for (const ShownBox& box : feedback.Boxes) EXPECT_NE(box.Number, 19) << "no save and reload";
}

// --- The trigger button, F5, F9 and the Scenario Manager ---

TEST_F(EditorTest, TriggerButtonOpensTheSelectedObjectsTrigger) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  const Scenario& s = editor->Model;
  // With a single trigger the last one would also be row 0, and the test could not tell the two
  // apart.
  ASSERT_GT(s.TriggerList.Count(), 1);
  ASSERT_GT(s.UnitList.Count(), 0);
  // The object's trigger is the last one, so row 0 cannot pass for it.
  const int trigger = s.TriggerList.Count() - 1;
  // The view's selection and the panel are set together: the map's selected unit has to be the one
  // whose fields the panel shows when the combo is changed.
  editor->View.SelectedUnit = 0;
  m.ShowSelectedUnit(0);
  m.TriggerCombo->setCurrentIndex(trigger + 1);
  // Makes sure the choice in the combo, index trigger + 1, has reached the unit before the button
  // is tried; otherwise a failure further down could come from either.
  ASSERT_EQ(s.UnitList.Items(0).Trigger, trigger);
  ASSERT_TRUE(m.ToTriggerButton->isEnabled());
  m.ToTriggerButton->click();
  EXPECT_TRUE(m.Values()->isVisible());
  // Unlike the View items, the button shows Edit Values without making it modal, so click()
  // returns while the dialog is still up and the map stays usable.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(m.Values()->Pages->currentIndex(), EditValuesDialog::kTriggersPage);
  EXPECT_EQ(m.TriggerPage()->CurrentTrigger(), trigger);
  for (const ShownBox& box : feedback.Boxes) EXPECT_NE(box.Number, 24);
}

TEST_F(EditorTest, MapEditsReachTheLinksColumnOfTheTriggerPage) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  const Scenario& s = editor->Model;
  const int trigger = s.TriggerList.Count() - 1;
  // Looks for a unit that does not carry the last trigger yet. With one that did, choosing that
  // trigger would change nothing and the link count could not rise.
  int unit = 0;
  while (unit < s.UnitList.Count() && s.UnitList.Items(unit).Trigger == trigger) ++unit;
  ASSERT_LT(unit, s.UnitList.Count());
  QTreeWidget* list = m.TriggerPage()->TriggerListView;
  // Reads the row anew at each call, so it does not hold an item that a refill may have replaced.
  // The links are in the last column, and toInt() gives 0 for an empty text.
  auto links = [&] { return list->topLevelItem(trigger)->text(list->columnCount() - 1).toInt(); };
  const int before = links();
  editor->View.SelectedUnit = unit;
  m.ShowSelectedUnit(unit);
  // While Edit Values is hidden, then when it shows.
  m.TriggerCombo->setCurrentIndex(trigger + 1);
  m.ShowTrigger(trigger);
  ASSERT_TRUE(m.Values()->isVisible());
  EXPECT_EQ(links(), before + 1);
  // While it shows.
  m.TriggerCombo->setCurrentIndex(0);
  // Index 0 takes the trigger away from the unit. The count returns to its first value because
  // that was read while the unit was not linked to this trigger.
  EXPECT_EQ(links(), before);
}

TEST_F(EditorTest, F5ShowsAndHidesTheWaypointsWindow) {
  MainWindow& m = Map();
  ASSERT_NE(m.Waypoints(), nullptr);
  // Checked before any scenario is opened, and ahead of the corpus check, so this part runs even
  // where the corpus folder is absent.
  EXPECT_FALSE(m.WaypointsWindowAction->isEnabled());
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  EXPECT_EQ(m.WaypointsWindowAction->shortcut(), QKeySequence("F5"));
  EXPECT_FALSE(m.Waypoints()->isVisible());
  m.WaypointsWindowAction->trigger();
  EXPECT_TRUE(m.Waypoints()->isVisible());
  m.WaypointsWindowAction->trigger();
  EXPECT_FALSE(m.Waypoints()->isVisible());
}

TEST_F(EditorTest, F9ShowsTheStatisticsWithAndWithoutAScenario) {
  MainWindow& m = Map();
  EXPECT_EQ(m.StatisticsAction->shortcut(), QKeySequence("F9"));
  // The order matters: the pass without a scenario has to come first, since nothing closes the one
  // opened in the second pass.
  for (bool open : {false, true}) {
    if (open) {
      const auto file = SmallCorpusFile();
      REQUIRE_CORPUS(file);
      ASSERT_TRUE(Open(file));
    }
    QWidget* seen = nullptr;
    int findings = -1;
    InspectNextModal([&](QWidget* modal) {
      seen = modal;
      findings = FindingRowCount(*m.Statistics()->ErrorList);
    });
    m.StatisticsAction->trigger();
    EXPECT_EQ(seen, m.Statistics()) << open;
    // Filled at each showing: the check runs only on an open scenario.
    EXPECT_EQ(findings, static_cast<int>(m.Statistics()->Findings().size()));
    // Without a scenario there must be no rows, and with one at least one row. The second half
    // needs a small corpus file in which the check finds something.
    EXPECT_EQ(findings > 0, open);
  }
}

TEST_F(EditorTest, Message41AnsweredYesOpensTheOptionsPage) {
  // With its folder gone, opening a scenario has to ask about the missing directory, and the
  // queued Yes leads to the options.
  std::filesystem::remove_all(missionDir);
  feedback.Answers = {kButtonYes};
  QWidget* seen = nullptr;
  int page = -1;
  InspectNextModal([&](QWidget* modal) {
    seen = modal;
    page = Map().Statistics()->Pages->currentIndex();
  });
  Map().openScenario();
  EXPECT_EQ(seen, Map().Statistics());
  EXPECT_EQ(page, StatisticsWindow::kOptionsPage);
}

TEST_F(EditorTest, ScenarioManagerItemOpensTheManager) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  QWidget* seen = nullptr;
  InspectNextModal([&](QWidget* modal) { seen = modal; });
  Map().ScenarioManagerAction->trigger();
  EXPECT_EQ(seen, Map().Manager());
}

// --- Start-up and opening ---

TEST_F(EditorTest, StartUpCreatesEachWindowOnceInItsOrder) {
  MainWindow& m = Map();
  // The docks are parts of the main window, made before it shows; the dialogs follow in their
  // order.
  const std::vector<QObject*> dockWindows{m.Waypoints(), m.Minimap()};
  const std::vector<QObject*> dialogWindows{m.Statistics(), m.Values(), m.Manager(), m.Properties(),
                                            m.Explorer()};
  // Taken after the accessors above have run, because asking for a dialog can be what creates it;
  // a list taken earlier could miss some. Qt keeps children in the order they were added, so
  // positions stand for the order of creation.
  const QObjectList children = m.children();
  // The minimap and the waypoints window sit in docks, which are the main window's children.
  auto ownChild = [&m](QObject* w) {
    while (w && w->parent() != &m) w = w->parent();
    // Gives the direct child of the main window that holds w, w itself for a dialog, or null if w
    // is not below the main window at all.
    return w;
  };
  auto positions = [&](const std::vector<QObject*>& windows) {
    std::vector<qsizetype> order;
    for (QObject* w : windows) {
      EXPECT_NE(w, nullptr);
      order.push_back(children.indexOf(ownChild(w)));
      // indexOf() gives -1 for a window that is not found, which would otherwise sort to the front
      // and could pass as the first one made.
      EXPECT_GE(order.back(), 0);
    }
    return order;
  };
  const std::vector<qsizetype> docks = positions(dockWindows);
  const std::vector<qsizetype> dialogs = positions(dialogWindows);
  EXPECT_TRUE(std::is_sorted(docks.begin(), docks.end()));
  EXPECT_TRUE(std::is_sorted(dialogs.begin(), dialogs.end()));
  // The last dock comes before the first dialog; together with the two sorted lists this fixes the
  // whole order.
  EXPECT_LT(docks.back(), dialogs.front());
  // The wizards come right after Edit Values and belong to it, so they take input while it
  // runs modally.
  EXPECT_EQ(m.TeamWizard()->parent(), m.Values());
  EXPECT_EQ(m.TriggerWizard()->parent(), m.Values());
  const QObjectList values = m.Values()->children();
  EXPECT_LT(values.indexOf(m.TeamWizard()), values.indexOf(m.TriggerWizard()));
  EXPECT_EQ(m.findChildren<EditValuesDialog*>().size(), 1);
  EXPECT_EQ(m.findChildren<StatisticsWindow*>().size(), 1);
  EXPECT_EQ(m.findChildren<WaypointsWindow*>().size(), 1);
}

// The dialogs wait for the main window's first picture: once it is on screen they are there
// without any command asking for them, each once.
TEST_F(EditorTest, TheDialogsAreMadeOnceTheMainWindowIsOnScreen) {
  MainWindow& m = Map();
  // Looks with findChildren() and not with Values(), because the accessor would create the dialog
  // and hide that it had not come by itself. The loop gives up after 200 rounds of about 10 ms at
  // most, so a missing dialog fails the test instead of hanging it.
  for (int i = 0; i < 200 && m.findChildren<EditValuesDialog*>().isEmpty(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(m.findChildren<StatisticsWindow*>().size(), 1);
  EXPECT_EQ(m.findChildren<EditValuesDialog*>().size(), 1);
  EXPECT_EQ(m.findChildren<ScenarioManager*>().size(), 1);
  EXPECT_EQ(m.findChildren<ObjectPropertiesDialog*>().size(), 1);
  EXPECT_EQ(m.findChildren<ScenarioExplorer*>().size(), 1);
  EXPECT_NE(editor->Progress, nullptr);
}

// An editor started as `brindlewood FILE` starts, in a program folder of its own; early: the
// reading done on a thread of its own, begun before the editor, as the program does it.
struct StartedOnFile {
  // Members are destroyed in reverse order, so the editor goes first, then the reading it was
  // handed, the answers and last the folder. Keep Started below the things it uses.
  TempDir Dir;
  EditorFeedback Answers;
  std::unique_ptr<StartupReading> Reading;
  std::unique_ptr<Editor> Started;
  // Start() gives 0 for success, so -1 cannot be taken for a finished start.
  int Result = -1;
  StartedOnFile(const std::filesystem::path& file, bool early) {
    std::filesystem::create_directories(Dir / "prog");
    std::filesystem::create_directories(Dir / "missions");
    // Must be written before the reading or the editor starts, as both begin from the program
    // folder named in the inputs.
    WriteFileBytes(Dir / "prog" / "init.dat", InitDatWithDirectories(Dir.Path()));
    StartupInputs inputs;
    inputs.ProgramDir = Dir / "prog";
    // This folder is only named, not created, so the start finds no options saved by a user there.
    inputs.UserConfigDir = Dir / "config";
    inputs.OpenAtStart = file;
    if (early) {
      Reading = std::make_unique<StartupReading>(inputs);
      Reading->ApplicationReady();
    }
    Started = std::make_unique<Editor>(&Answers);
    // Reading is null when early is false, and Start() then has to do all the reading itself.
    Result = Started->Start(inputs, Reading.get());
  }
};

// The file is in the window before it shows, its map drawn as the editor's own full redraw
// draws it, with nothing to say; read on the start's own thread or not.
TEST_F(EditorTest, TheFileOnTheCommandLineIsOpenBeforeTheWindowShows) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  for (const bool early : {false, true}) {
    StartedOnFile s(file, early);
    ASSERT_EQ(s.Result, 0) << early;
    MainWindow& m = *s.Started->Map;
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.ScenarioLoaded());
    // Compared as a whole, so a trailing "*" fails too: a file just opened must not count as
    // changed.
    EXPECT_EQ(m.windowTitle(),
              QString("Brindlewood - ") + QString::fromStdString(file.filename().string()));
    EXPECT_TRUE(m.SaveAction->isEnabled());
    EXPECT_TRUE(s.Answers.Boxes.empty());
    // copy() takes the pixels themselves, so the redraw that follows cannot alter the picture kept
    // for the comparison.
    const QImage first = s.Started->View.MapPicture.copy();
    ASSERT_FALSE(first.isNull());
    m.MapView->RedrawMap(-1);
    EXPECT_EQ(first, s.Started->View.MapPicture) << early;
    EXPECT_EQ(s.Started->Model.LoadedText, ReadFileBytes(file));
  }
}

// A command that comes before the first picture makes the dialogs then; made after a scenario
// opened, they show it as after any open.
TEST_F(EditorTest, ADialogAskedForBeforeTheFirstPictureShowsTheOpenScenario) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  StartedOnFile s(file, true);
  ASSERT_EQ(s.Result, 0);
  MainWindow& m = *s.Started->Map;
  // Opened before the window showed: no progress window was needed for it.
  EXPECT_TRUE(m.findChildren<EditValuesDialog*>().isEmpty());
  // Checked before the helper below is called, because its use of the window accessors makes the
  // dialogs.
  EXPECT_EQ(s.Started->Progress, nullptr);
  // The helper asks for Edit Values, its pages and the waypoints window, which is the early
  // command this test is about. They must come up filled, although no open follows their creation.
  ExpectWindowsShowModel(m, s.Started->Model, s.Started->View.MapPicture);
  EXPECT_EQ(m.findChildren<EditValuesDialog*>().size(), 1);
  EXPECT_NE(s.Started->Progress, nullptr);
}

// A file that needs a word (an empty one here) is opened after the window shows, as any other
// file: its box comes over the shown window and the editor goes on without a scenario.
TEST_F(EditorTest, AFileOnTheCommandLineThatNeedsAWordOpensOverTheShownWindow) {
  TempDir files;
  WriteFileBytes(files / "empty.ini", "");
  StartedOnFile s(files / "empty.ini", true);
  // A file that cannot be loaded is not a failed start: the result is still 0.
  ASSERT_EQ(s.Result, 0);
  MainWindow& m = *s.Started->Map;
  EXPECT_FALSE(m.ScenarioLoaded());
  ASSERT_EQ(s.Answers.Boxes.size(), 1u);
  EXPECT_EQ(s.Answers.Boxes[0].Caption, "Error while loading");
  EXPECT_NE(s.Answers.Boxes[0].Text.find("empty.ini"), std::string::npos);
}

TEST(StartupOptions, MissingDirectoriesAreToldOnTheStartPageWithTheOptionsAtHand) {
  // Sends Qt's standard paths to test locations, so the settings of the person running the tests
  // are neither read nor changed.
  QStandardPaths::setTestModeEnabled(true);
  TempDir dir;
  // The shipped file is used as it is, without directories written in for this machine, so the
  // start has something missing to tell about.
  WriteFileBytes(dir / "init.dat", ReadFileBytes(ShippedInitDat()));
  ScriptedFeedback answers;
  Editor editor(&answers);
  StartupInputs inputs;
  inputs.ProgramDir = dir.Path();
  inputs.UserConfigDir = dir / "config";
  // No window stops the start (a modal one would wait here for an answer).
  ASSERT_EQ(editor.Start(inputs), 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The notice on the page takes the place of a message box; both together would tell the user
  // twice.
  EXPECT_TRUE(answers.Boxes.empty());
  StartPage& start = *editor.Map->Start;
  EXPECT_TRUE(start.isVisible());
  EXPECT_TRUE(start.NoticeL->isVisible());
  EXPECT_TRUE(start.NoticeL->text().contains("the Red Alert folder"));
  EXPECT_TRUE(start.NoticeL->text().contains("Options page"));
  EXPECT_TRUE(start.OptionsB->isVisible());
  int page = -1;
  QWidget* seen = nullptr;
  InspectNextModal([&](QWidget* modal) {
    seen = modal;
    page = editor.Map->Statistics()->Pages->currentIndex();
  });
  start.OptionsB->click();
  EXPECT_EQ(seen, editor.Map->Statistics());
  EXPECT_EQ(page, StatisticsWindow::kOptionsPage);
}

TEST(StartupOptions, DisplayOptionsSavedInTheUserCopyWinOverTheCatalogues) {
  TempDir dir;
  std::filesystem::create_directories(dir / "config");
  // Each value differs from its default, so a value that was not read shows. The two colours cover
  // both ways of writing a number: 255 in decimal and $FF00 in hexadecimal, which is 65280.
  WriteFileBytes(dir / "config" / "init.dat",
                 "[OPTIONS]\r\nHintergrund=0\r\nEinheiten=0\r\nWaypointColor=255\r\n"
                 "CellTriggerColor=$FF00\r\n");
  struct Case {
    std::filesystem::path Writable;
    bool Taken;
  };
  // In the first case the writable folder holds no init.dat, so the defaults must stand. In the
  // second it is the folder written above, and all four values must come from there.
  for (const Case& c : {Case{dir / "prog/", false}, Case{dir / "config/", true}}) {
    // What start-up reads: the options file of these paths.
    const DisplayOptions o = ReadDisplayOptions(AppPaths{dir / "prog/", c.Writable}.OptionsFile());
    EXPECT_EQ(o.OptionBackground, !c.Taken);
    EXPECT_EQ(o.OptionUnits, !c.Taken);
    // The default is taken from a fresh DisplayOptions, so changing it in the program does not
    // break this test.
    EXPECT_EQ(o.WaypointColour, c.Taken ? 255u : DisplayOptions{}.WaypointColour);
    EXPECT_EQ(o.CellTriggerColour, c.Taken ? 0xFF00u : DisplayOptions{}.CellTriggerColour);
  }
}

TEST_F(EditorTest, OpeningAnotherScenarioRefreshesEveryList) {
  const auto large = LargeCorpusFile();
  const auto small = SmallCorpusFile();
  REQUIRE_CORPUS(large);
  // The refresh can only be seen between two different scenarios; the same file twice would pass
  // with stale lists.
  ASSERT_NE(large, small);
  ASSERT_TRUE(Open(large));
  MainWindow& m = Map();
  m.TriggerPage()->TriggerListView->setCurrentItem(
      m.TriggerPage()->TriggerListView->topLevelItem(0));
  m.TeamPage()->TeamListView->setCurrentItem(m.TeamPage()->TeamListView->topLevelItem(0));
  // Rows are chosen first so that the buttons are enabled. Without that, finding them disabled
  // after the second open would prove nothing.
  ASSERT_TRUE(m.TriggerPage()->EditTriggerButton->isEnabled());
  ASSERT_TRUE(m.TeamPage()->EditTeamButton->isEnabled());
  const int largeTriggers = editor->Model.TriggerList.Count();

  ASSERT_TRUE(Open(small));
  // Different trigger counts make sure that a list left over from the first scenario cannot match
  // the second.
  ASSERT_NE(editor->Model.TriggerList.Count(), largeTriggers);
  ExpectWindowsShowModel(m, editor->Model, editor->View.MapPicture);
  // Nothing is chosen in a scenario just opened.
  for (QPushButton* b : {m.TriggerPage()->EditTriggerButton, m.TriggerPage()->DeleteTriggerButton,
                         m.TeamPage()->EditTeamButton, m.TeamPage()->DeleteTeamButton}) {
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  }
}

// --- Findings that lead somewhere ---

TEST_F(EditorTest, DoubleClickedFindingScrollsTheMapToItsCell) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  Scenario& s = editor->Model;
  // The object farthest from the view's first corner gets a trigger that does not exist.
  int unit = -1;
  // Starts below any real distance, so that a unit on cell 0, whose distance is 0, is still taken.
  int farthest = -1;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    const int cell = s.UnitList.Items(i).Cell;
    // Column plus row: a cell in column 5 of row 7 has the distance 12. The largest sum lies
    // farthest towards the lower right, away from the corner where the view begins.
    const int distance = cell % kGridColumns + cell / kGridColumns;
    if (distance > farthest) {
      farthest = distance;
      unit = i;
    }
  }
  ASSERT_GE(unit, 0);
  const int cell = s.UnitList.Items(unit).Cell;
  const QSize viewSize = m.MapView->Canvas->size();
  const QPoint at = CellToPixel(s, cell, false);
  // If the cell were in view from the start, the test would pass without any scrolling.
  ASSERT_FALSE(VisibleRect(editor->View.ViewOffset, viewSize).contains(at))
      << "the cell is in view already";
  EditStep setUp("set-up");
  // Triggers are numbered from 0 to Count() - 1, so with 10 of them this stores 13, which no
  // trigger has. The check then reports the unit.
  EditUnit(s, setUp, unit,
           [&](PlacedObject& u) { u.Trigger = static_cast<int16_t>(s.TriggerList.Count() + 3); });

  StatisticsWindow* stats = m.Statistics();
  stats->CheckMission();
  QTreeWidgetItem* row = nullptr;
  for (size_t i = 0; i < stats->Findings().size(); ++i) {
    // Rule and cell are both compared, as the scenario may have findings of its own. The index in
    // Findings() is also the index in FindingRows(), and that leads from the finding to its row.
    if (stats->Findings()[i].Rule == "unit-trigger" && stats->Findings()[i].Cell == cell) {
      row = FindingRows(*stats->ErrorList)[i];
    }
  }
  ASSERT_NE(row, nullptr);
  stats->errorActivated(row);
  // The cell's first and last pixel must both be in view, so a cell cut off at the edge of the
  // window does not count.
  EXPECT_TRUE(VisibleRect(editor->View.ViewOffset, viewSize).contains(at));
  EXPECT_TRUE(VisibleRect(editor->View.ViewOffset, viewSize)
                  .contains(at + QPoint(kCellPixels - 1, kCellPixels - 1)));
}

TEST_F(EditorTest, FindingsOpenTheTriggerOrTeamTypeTheyName) {
  const auto file = LargeCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  // The last entry is used, and it must not be row 0, so a page that simply selects its first row
  // fails.
  const int lastTeam = editor->Model.TeamList.Count() - 1;
  ASSERT_GT(lastTeam, 0);
  m.OpenTeam(lastTeam);
  EXPECT_TRUE(m.Values()->isVisible());
  EXPECT_EQ(m.Values()->Pages->currentIndex(), EditValuesDialog::kTeamTypesPage);
  EXPECT_EQ(m.TeamPage()->CurrentTeam(), lastTeam);

  // A filter that hides the row gives way to it.
  m.TriggerPage()->FilterEdit->setText("no trigger has this name");
  const int lastTrigger = editor->Model.TriggerList.Count() - 1;
  m.ShowTrigger(lastTrigger);
  EXPECT_EQ(m.Values()->Pages->currentIndex(), EditValuesDialog::kTriggersPage);
  EXPECT_EQ(m.TriggerPage()->CurrentTrigger(), lastTrigger);
}

TEST_F(EditorTest, SavedOptionsTakeEffectAtOnce) {
  const auto file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(file));
  StatisticsWindow* stats = Map().Statistics();
  // The pages are filled before the boxes are changed, as filling them later would put the stored
  // options back over the changes.
  stats->FillPages();
  const bool background = editor->View.Options.OptionBackground;
  const bool units = editor->View.Options.OptionUnits;
  // Both boxes are set to the opposite of the current options, so the saved values differ whatever
  // the defaults are.
  stats->MapOnMinimapCheck->setChecked(!background);
  stats->UnitsOnMinimapCheck->setChecked(!units);
  const std::filesystem::path other = dir / "other missions";
  // The folder is created before the options are saved, so the new path names a directory that
  // exists.
  std::filesystem::create_directories(other);
  stats->MissionFolderEdit->setText(QString::fromStdString(other.string()));
  const int redraws = Map().MapView->RedrawCount();
  stats->saveOptions();
  EXPECT_EQ(editor->View.Options.OptionBackground, !background);
  EXPECT_EQ(editor->View.Options.OptionUnits, !units);
  EXPECT_EQ(editor->Directories.MissionDir, other.string());
  EXPECT_GT(Map().MapView->RedrawCount(), redraws);
}

}  // namespace
}  // namespace brindle::test
