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
  const fs::path file =
      CorpusDir() / "borgfriend__cncnet-ra-archive-missions__FullCollection--CMU770EA.ini";
  return fs::exists(file) ? file : fs::path();
}

// Adds line after the line that starts with head, in the file's own line end.
std::string InsertAfter(std::string text, const std::string& head, const std::string& line) {
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const size_t at = text.find(head + end);
  EXPECT_NE(at, std::string::npos) << head;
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

std::string PlainRoundTrip(const fs::path& in, const fs::path& out) {
  auto s = std::make_unique<Scenario>();
  ScriptedFeedback quiet;
  const LoadResult loaded = LoadScenario(*s, ShippedCatalogue(), in, {}, quiet);
  EXPECT_TRUE(loaded.LevelCopyMade) << loaded.Error;
  std::string error;
  EXPECT_TRUE(SaveScenarioFrom(*s, ShippedCatalogue(), out, loaded.LevelText, quiet, &error))
      << error;
  return ReadFileBytes(out);
}

// The first line where two saves differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return {};
  const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  auto lineAt = [start](const std::string& t) {
    return t.substr(start, t.find('\n', start) - start);
  };
  return "round trip: " + lineAt(a) + "\nsaved:      " + lineAt(b);
}

// Closes the next modal window with a key, a button or the dialog's own reject.
void CloseNextModalWith(std::function<void(QWidget*)> close) {
  auto* poll = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, ticks, close = std::move(close)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && ++*ticks < 1000) return;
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
auto Click(QPushButton* button) {
  return [button](QWidget*) { button->click(); };
}

struct WindowCase {
  const char* Name;
  std::function<void(TMap&)> OpenAndClose;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.Name; }

void EditValuesPage(TMap& m, QAction* item, const std::function<void(QWidget*)>& close) {
  CloseNextModalWith(close);
  item->trigger();
}

// The first placed object the catalogue knows, selected as a click on it would.
int SelectFirstUnit(TMap& m, Scenario& s, MapViewState& view) {
  (void)m;
  if (s.UnitList.Count() == 0) return -1;
  view.SelectedUnit = 0;
  return 0;
}

class UntouchedWindowTest : public EditorTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(UntouchedWindowTest, ClosedUnchangedLeavesNoStepAndTheRoundTripBytes) {
  const fs::path corpus = LongBriefingFile();
  if (corpus.empty()) GTEST_SKIP() << "corpus file absent";
  const fs::path file = missionDir / "CMU770EA.ini";
  WriteFileBytes(file, FixtureText(corpus));
  const std::string expected = PlainRoundTrip(file, dir / "plain.ini");
  ASSERT_FALSE(expected.empty());
  ASSERT_TRUE(Open(file));
  TMap& m = Map();
  SelectFirstUnit(m, editor->Model, editor->View);

  GetParam().OpenAndClose(m);

  EXPECT_EQ(editor->History.Size(), 0u) << m.Undo1->text().toStdString();
  EXPECT_FALSE(m.windowTitle().endsWith("*")) << m.windowTitle().toStdString();
  const std::string saved = SaveBytes("saved.ini");
  EXPECT_TRUE(saved == expected) << FirstDifference(expected, saved);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, UntouchedWindowTest,
    ::testing::Values(
        WindowCase{"ManagerEscape",
                   [](TMap& m) {
                     CloseNextModalWith(PressEscape);
                     m.InAlarmstufeRotinstallieren1->trigger();
                   }},
        WindowCase{"ManagerClose",
                   [](TMap& m) {
                     CloseNextModalWith(Click(m.Manager()->CloseB));
                     m.InAlarmstufeRotinstallieren1->trigger();
                   }},
        WindowCase{"ManagerInstructionsPageClose",
                   [](TMap& m) {
                     CloseNextModalWith([&m](QWidget*) {
                       m.Manager()->Seiten->setCurrentIndex(TForm6::kInstructionsPage);
                       m.Manager()->Zeilen[0]->setFocus();
                       m.Manager()->Zeilen[2]->setFocus();
                       m.Manager()->CloseB->click();
                     });
                     m.InAlarmstufeRotinstallieren1->trigger();
                   }},
        WindowCase{"BasicValuesEscape",
                   [](TMap& m) { EditValuesPage(m, m.Allgemein1, PressEscape); }},
        WindowCase{"TeamTypesEscape", [](TMap& m) { EditValuesPage(m, m.Teams1, PressEscape); }},
        WindowCase{"TriggersEscape", [](TMap& m) { EditValuesPage(m, m.Trigger1, PressEscape); }},
        WindowCase{"CountriesEscape", [](TMap& m) { EditValuesPage(m, m.Lnder1, PressEscape); }},
        WindowCase{"CountriesStoreUnchanged",
                   [](TMap& m) {
                     EditValuesPage(m, m.Lnder1, [&m](QWidget*) {
                       TForm1* v = m.Values();
                       for (int row = 0; row < v->LaenderL->topLevelItemCount(); ++row) {
                         v->LaenderL->setCurrentItem(v->LaenderL->topLevelItem(row));
                         v->BitBtn1->click();
                       }
                       v->reject();
                     });
                   }},
        WindowCase{"MapInfoEscape", [](TMap& m) { EditValuesPage(m, m.Karteninfo1, PressEscape); }},
        WindowCase{"MapInfoStoreUnchanged",
                   [](TMap& m) {
                     EditValuesPage(m, m.Karteninfo1, [&m](QWidget*) {
                       m.Values()->OKB->click();
                       m.Values()->BitBtn2->click();
                       m.Values()->reject();
                     });
                   }},
        WindowCase{"TriggerWizardOkUnchanged",
                   [](TMap& m) {
                     for (int i = 0; i < 8; ++i) {
                       m.TriggerWizard()->OpenTriggerWizard(kWizardEdit, i);
                       m.TriggerWizard()->OKB->click();
                     }
                   }},
        WindowCase{"TriggerWizardCancel",
                   [](TMap& m) {
                     m.TriggerWizard()->OpenTriggerWizard(kWizardEdit, 0);
                     m.TriggerWizard()->CancelB->click();
                   }},
        WindowCase{"TeamWizardOkUnchanged",
                   [](TMap& m) {
                     for (int i = 0; i < 8; ++i) {
                       m.TeamWizard()->OpenTeamWizard(kWizardEdit, i);
                       m.TeamWizard()->OKB->click();
                     }
                   }},
        WindowCase{"TeamWizardEscape",
                   [](TMap& m) {
                     m.TeamWizard()->OpenTeamWizard(kWizardEdit, 0);
                     PressEscape(m.TeamWizard());
                   }},
        WindowCase{"WaypointsWindowStoreUnchanged",
                   [](TMap& m) {
                     m.WegpunkteZelltrigger1->trigger();
                     m.Waypoints()->WegAnwendenB->click();
                     m.Waypoints()->ZellAnwendenB->click();
                     m.WegpunkteZelltrigger1->trigger();
                   }},
        WindowCase{"PropertiesOkUnchanged",
                   [](TMap& m) {
                     m.RunProperties = [](TForm9& p) {
                       p.OKBClick();
                       return int(QDialog::Accepted);
                     };
                     m.EigenschaftClick();
                   }},
        WindowCase{"PropertiesCancel",
                   [](TMap& m) {
                     CloseNextModalWith(Click(m.Properties()->AbbrechenB));
                     m.EigenschaftClick();
                   }},
        WindowCase{"MinimapShownAndHidden",
                   [](TMap& m) {
                     m.bersichtskarte1->trigger();
                     m.bersichtskarte1->trigger();
                   }},
        WindowCase{"StatisticsEscape",
                   [](TMap& m) {
                     CloseNextModalWith(PressEscape);
                     m.Statistiken1->trigger();
                   }},
        WindowCase{"ExplorerCancel",
                   [](TMap& m) {
                     CloseNextModalWith(Click(m.Explorer()->AbbrechenB));
                     m.Scenarioffnen1->trigger();
                   }},
        WindowCase{"ImportMapCancelled",
                   [](TMap& m) {
                     m.AskImportPath = [] { return QString(); };
                     m.Hintergrundimportieren1->trigger();
                   }},
        WindowCase{"AboutClosed",
                   [](TMap& m) {
                     CloseNextModalWith(PressEscape);
                     m.ber1->trigger();
                   }},
        WindowCase{"HelpShownAndClosed",
                   [](TMap& m) {
                     m.Liesmich1->trigger();
                     if (m.Help()) m.Help()->close();
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace brindle::test
