// Every window reachable from the menus, opened and closed without a change, records no step
// and changes no byte of the saved file: it equals the plain round trip of the loaded file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/editor_fixture.h"
#include "app/help_window.h"
#include "app/minimap_window.h"
#include "app/properties_dialog.h"
#include "app/scenario_explorer.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// A campaign mission whose instruction lines are longer than the Scenario Manager's fields.
fs::path LongBriefingFile() {
  // Gives an empty path when the corpus file is absent, which the test takes as the sign to skip
  // itself.
  const fs::path file =
      CorpusDir() / "borgfriend__cncnet-ra-archive-missions__FullCollection--CMU770EA.ini";
  return fs::exists(file) ? file : fs::path();
}

// Adds line after the line that starts with head, in the file's own line end.
std::string InsertAfter(std::string text, const std::string& head, const std::string& line) {
  // One \r\n anywhere makes the whole text count as \r\n text. The line end is part of the search,
  // so head matches only where a line ends with it; "[UNITS]" followed by other characters is
  // passed over.
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const size_t at = text.find(head + end);
  EXPECT_NE(at, std::string::npos) << head;
  // The insert position is the start of the following line: for "[Basic]\r\n" found at 0 it is 7 +
  // 2 = 9. When head is missing the text comes back unchanged and the test is marked failed, but
  // goes on.
  if (at != std::string::npos) text.insert(at + head.size() + end.size(), line + end);
  return text;
}

// The corpus file with an unknown key, a kept entry (a unit type the catalogue lacks) and an
// unknown section added.
std::string FixtureText(const fs::path& corpus) {
  std::string text = ReadFileBytes(corpus);
  text = InsertAfter(text, "[Basic]", "ModderKey=kept as read");
  text = InsertAfter(text, "[UNITS]", "900=USSR,ZZZZ,256,2000,0,Guard,None");
  return text + "[ModderSection]\nA=1\n";
}

// Loads and saves with no editor or window involved. Whatever the loader and writer change by
// themselves is therefore in the expected bytes too, and a later difference can only come from the
// editor session. The checks here are not fatal, so the caller has to make sure the result is not
// empty.
std::string PlainRoundTrip(const fs::path& in, const fs::path& out) {
  auto s = std::make_unique<Scenario>();
  ClearScenario(*s);
  ScriptedFeedback quiet;
  const LoadResult loaded = LoadScenario(*s, ShippedCatalogue(), in, quiet);
  EXPECT_TRUE(loaded.FileRead) << loaded.Error;
  std::string error;
  EXPECT_TRUE(SaveScenario(*s, ShippedCatalogue(), out, quiet, &error)) << error;
  return ReadFileBytes(out);
}

// The first line where two saves differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // Walks the common start of both texts. Equal texts give an empty string; if one text is just
  // the beginning of the other, the walk stops at the shorter one's end and that still counts as a
  // difference.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return {};
  const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  // On a last line without a newline, find gives npos; npos minus start is still larger than what
  // is left, so substr takes the rest of the text.
  auto lineAt = [start](const std::string& t) {
    return t.substr(start, t.find('\n', start) - start);
  };
  return "round trip: " + lineAt(a) + "\nsaved:      " + lineAt(b);
}

// Closes the next modal window with a key, a button or the dialog's own reject.
void CloseNextModalWith(std::function<void(QWidget*)> close) {
  // Has to be called before the window opens, because a modal window runs its own event loop and
  // the caller is stuck until it closes. The timer ticks inside that loop, finds the window and
  // closes it from there. The tick count is shared with the lambda since both outlive this call.
  auto* poll = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, ticks, close = std::move(close)] {
    QWidget* modal = QApplication::activeModalWidget();
    // Up to 999 ticks pass without a modal window, at 5 ms each about 5 seconds. The next one
    // gives up, so the timer does not stay behind and close a window of a later step.
    if (!modal && ++*ticks < 1000) return;
    // Stopped before close runs: close may process events itself, and another tick would then call
    // it a second time.
    poll->stop();
    poll->deleteLater();
    if (!modal) return;
    close(modal);
    // Whatever the close did, the window must not stay up and hang the test.
    if (modal->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  });
  poll->start(5);
}

void PressEscape(QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }
// The button is looked up when Click is called, before the window is shown, so the window object
// must already exist by then. The modal widget handed to the returned function is not used.
auto Click(QPushButton* button) {
  return [button](QWidget*) { button->click(); };
}

struct WindowCase {
  const char* Name;
  std::function<void(MainWindow&)> OpenAndClose;
};

// GoogleTest finds this by its name and prints the case as Name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.Name; }

// The closer is armed before the trigger, since trigger may not return until the modal window is
// gone.
void EditValuesPage(QAction* item, const std::function<void(QWidget*)>& close) {
  CloseNextModalWith(close);
  item->trigger();
}

// The first placed object the catalogue knows, selected as a click on it would.
int SelectFirstUnit(Scenario& s, MapViewState& view) {
  // With no objects the selection is left as it was and -1 is returned; otherwise entry 0 becomes
  // the selected one. The test ignores the result.
  if (s.UnitList.Count() == 0) return -1;
  view.SelectedUnit = 0;
  return 0;
}

class UntouchedWindowTest : public EditorTest, public ::testing::WithParamInterface<WindowCase> {};

// Each case runs the same course: write the prepared file, take its plain round trip as the
// expected bytes, open it in the editor, run one window, save. Three things are then checked: the
// undo history, the title and the saved bytes. The last catches a window that changes the model
// without recording a step.
TEST_P(UntouchedWindowTest, ClosedUnchangedLeavesNoStepAndTheRoundTripBytes) {
  const fs::path corpus = LongBriefingFile();
  if (corpus.empty()) GTEST_SKIP() << "corpus file absent";
  const fs::path file = missionDir / "CMU770EA.ini";
  WriteFileBytes(file, FixtureText(corpus));
  // Taken from the same prepared file that the editor opens, so the added key, unit and section
  // are in both results.
  const std::string expected = PlainRoundTrip(file, dir / "plain.ini");
  ASSERT_FALSE(expected.empty());
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  SelectFirstUnit(editor->Model, editor->View);

  GetParam().OpenAndClose(m);

  EXPECT_EQ(editor->History.Size(), 0u) << m.UndoAction->text().toStdString();
  EXPECT_FALSE(m.windowTitle().endsWith("*")) << m.windowTitle().toStdString();
  const std::string saved = SaveBytes("saved.ini");
  // Compared inside EXPECT_TRUE so that a failure prints only the first differing line of each
  // save and not two whole mission files.
  EXPECT_TRUE(saved == expected) << FirstDifference(expected, saved);
}

// The lambda at the end turns Name into the test's name, so a new case needs a name of its own
// made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Windows, UntouchedWindowTest,
    ::testing::Values(
        WindowCase{"ManagerEscape",
                   [](MainWindow& m) {
                     CloseNextModalWith(PressEscape);
                     m.ScenarioManagerAction->trigger();
                   }},
        WindowCase{"ManagerClose",
                   [](MainWindow& m) {
                     CloseNextModalWith(Click(m.Manager()->CloseButton));
                     m.ScenarioManagerAction->trigger();
                   }},
        WindowCase{"ManagerInstructionsPageClose",
                   [](MainWindow& m) {
                     // The focus goes into field 0 and on to field 2, so field 0 is left without
                     // being edited. With instruction lines longer than the fields, a field that
                     // wrote its text back on leaving could cut the line; the saved bytes would
                     // show it.
                     CloseNextModalWith([&m](QWidget*) {
                       m.Manager()->Pages->setCurrentIndex(ScenarioManager::kInstructionsPage);
                       m.Manager()->InstructionEdits[0]->setFocus();
                       m.Manager()->InstructionEdits[2]->setFocus();
                       m.Manager()->CloseButton->click();
                     });
                     m.ScenarioManagerAction->trigger();
                   }},
        WindowCase{"BasicValuesEscape",
                   [](MainWindow& m) { EditValuesPage(m.BasicValuesAction, PressEscape); }},
        WindowCase{"TeamTypesEscape",
                   [](MainWindow& m) { EditValuesPage(m.TeamTypesAction, PressEscape); }},
        WindowCase{"TriggersEscape",
                   [](MainWindow& m) { EditValuesPage(m.TriggersAction, PressEscape); }},
        WindowCase{"CountriesEscape",
                   [](MainWindow& m) { EditValuesPage(m.CountriesAction, PressEscape); }},
        WindowCase{"CountriesStoreUnchanged",
                   [](MainWindow& m) {
                     // Selects every country in turn and applies what the fields show. Storing
                     // equal values must record no step. Apply is pressed once for each row while
                     // the window stays up, so reject ends it afterwards.
                     EditValuesPage(m.CountriesAction, [&m](QWidget*) {
                       EditValuesDialog* v = m.Values();
                       for (int row = 0; row < v->CountryList->topLevelItemCount(); ++row) {
                         v->CountryList->setCurrentItem(v->CountryList->topLevelItem(row));
                         v->ApplyButton->click();
                       }
                       v->reject();
                     });
                   }},
        WindowCase{"MapInfoEscape",
                   [](MainWindow& m) { EditValuesPage(m.MapInfoAction, PressEscape); }},
        WindowCase{"MapInfoStoreUnchanged",
                   [](MainWindow& m) {
                     // Ok comes first so that the unchanged fields go through the storing path;
                     // Close and reject then make sure the window is gone.
                     EditValuesPage(m.MapInfoAction, [&m](QWidget*) {
                       m.Values()->OkButton->click();
                       m.Values()->CloseButton->click();
                       m.Values()->reject();
                     });
                   }},
        WindowCase{"TriggerWizardOkUnchanged",
                   [](MainWindow& m) {
                     // No closer is armed for the wizards: the Open call returns with the wizard
                     // ready, and the test presses its button directly. Going through indexes 0 to
                     // 7 lets triggers of different content pass through the fields, as a value
                     // that a field cannot show exactly would be changed by Ok.
                     for (int i = 0; i < 8; ++i) {
                       m.TriggerWizard()->OpenTriggerWizard(kWizardEdit, i);
                       m.TriggerWizard()->OkButton->click();
                     }
                   }},
        WindowCase{"TriggerWizardCancel",
                   [](MainWindow& m) {
                     m.TriggerWizard()->OpenTriggerWizard(kWizardEdit, 0);
                     m.TriggerWizard()->CancelButton->click();
                   }},
        WindowCase{"TeamWizardOkUnchanged",
                   [](MainWindow& m) {
                     // The same for teams 0 to 7: Ok has to write back just what was read.
                     for (int i = 0; i < 8; ++i) {
                       m.TeamWizard()->OpenTeamWizard(kWizardEdit, i);
                       m.TeamWizard()->OkButton->click();
                     }
                   }},
        WindowCase{"TeamWizardEscape",
                   [](MainWindow& m) {
                     m.TeamWizard()->OpenTeamWizard(kWizardEdit, 0);
                     PressEscape(m.TeamWizard());
                   }},
        WindowCase{"WaypointsWindowStoreUnchanged",
                   [](MainWindow& m) {
                     // The same action opens the window and puts it away again. In between both
                     // Apply buttons are pressed with the fields as they came up.
                     m.WaypointsWindowAction->trigger();
                     m.Waypoints()->ApplyWaypointButton->click();
                     m.Waypoints()->ApplyCellTriggerButton->click();
                     m.WaypointsWindowAction->trigger();
                   }},
        WindowCase{"PropertiesOkUnchanged",
                   [](MainWindow& m) {
                     // Takes the place of running the dialog: it confirms with untouched fields
                     // and reports Accepted, so no modal loop starts and no closer is needed.
                     m.RunProperties = [](ObjectPropertiesDialog& p) {
                       p.confirm();
                       return int(QDialog::Accepted);
                     };
                     m.editProperties();
                   }},
        WindowCase{"PropertiesCancel",
                   [](MainWindow& m) {
                     // Here RunProperties is left alone, so the dialog runs as it does for the
                     // user and needs the closer.
                     CloseNextModalWith(Click(m.Properties()->CancelButton));
                     m.editProperties();
                   }},
        WindowCase{"MinimapShownAndHidden",
                   [](MainWindow& m) {
                     // Two triggers bring the minimap back to the state it had, whether it was
                     // shown or hidden before.
                     m.MinimapAction->trigger();
                     m.MinimapAction->trigger();
                   }},
        WindowCase{"StatisticsEscape",
                   [](MainWindow& m) {
                     CloseNextModalWith(PressEscape);
                     m.StatisticsAction->trigger();
                   }},
        WindowCase{"ExplorerCancel",
                   [](MainWindow& m) {
                     CloseNextModalWith(Click(m.Explorer()->CancelButton));
                     m.OpenScenarioAction->trigger();
                   }},
        WindowCase{"ImportMapCancelled",
                   [](MainWindow& m) {
                     // An empty path is what a cancelled Qt file dialog returns, so the import has
                     // to end without touching the map.
                     m.AskImportPath = [] { return QString(); };
                     m.ImportMapAction->trigger();
                   }},
        WindowCase{"AboutClosed",
                   [](MainWindow& m) {
                     CloseNextModalWith(PressEscape);
                     m.AboutAction->trigger();
                   }},
        WindowCase{"HelpShownAndClosed",
                   [](MainWindow& m) {
                     m.HelpContentsAction->trigger();
                     // The help window is not modal, so it is closed directly; the check covers
                     // the case that no window was made.
                     if (m.Help()) m.Help()->close();
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace brindle::test
