// The open document stays as it is when another file is refused, and a save never silently
// replaces a file another program changed since it was read.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "app/editor_fixture.h"
#include "app/help_window.h"
#include "app/scenario_explorer.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "editors/waypoints_window.h"
#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_header.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro placed in the test
// body; inside a helper function it would end only the helper and the test would run on.
#define REQUIRE_CORPUS(path) \
  if ((path).empty()) GTEST_SKIP() << "corpus folder absent"

TEST_F(EditorTest, ARefusedOpenOfAHugeFileLeavesTheDocumentAsItWas) {
  const fs::path file = SmallCorpusFile();
  REQUIRE_CORPUS(file);
  ASSERT_TRUE(Open(CopyToMissions(file)));
  Map().DeleteAllWaypointsAction->trigger();  // an unsaved change, so the question would come
  const std::string before = SaveBytes("before.ini");
  ASSERT_FALSE(before.empty());
  const size_t steps = editor->History.Size();
  const std::string path = editor->Model.ScenarioPath;
  const fs::path big = dir / "big.ini";
  { std::ofstream(big) << "[Basic]\n"; }
  // Growing the short file to one byte past the limit tests the boundary without writing out the
  // content.
  fs::resize_file(big, kScenarioSizeLimit + 1);
  feedback.Boxes.clear();

  EXPECT_FALSE(Map().OpenFile(big));
  // This stops the test on a mismatch, because the next line reads Boxes[0]. Exactly one box means
  // the refusal came with no other question before or after it.
  ASSERT_EQ(feedback.Boxes.size(), 1u) << "no question about the unsaved changes first";
  EXPECT_EQ(feedback.Boxes[0].Text, "big.ini is larger than 64 MB");
  EXPECT_EQ(editor->Model.ScenarioPath, path);
  EXPECT_EQ(editor->History.Size(), steps);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole scenario files.
  EXPECT_TRUE(SaveBytes("after.ini") == before) << "the document saves as before";
  // The document's own file still saves.
  Map().SaveAction->trigger();
  EXPECT_TRUE(ReadFileBytes(path) == before);
}

// Starts each test with a writable copy open and an edit not yet saved. A test calls ChangeOnDisk
// after this and before Save, so the file differs from what the editor read.
class ChangedOnDisk : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    source = SmallCorpusFile();
    // Leaves source empty rather than skipping here; REQUIRE_CORPUS in each test then does the
    // skip.
    if (source.empty()) return;
    file = CopyToMissions(source);
    ASSERT_TRUE(Open(file));
    Map().DeleteAllWaypointsAction->trigger();
  }
  // What the document saves as now (Save As moves the document, so this comes last).
  std::string DocumentBytes() { return SaveBytes("check.ini"); }
  void ChangeOnDisk() {
    // The stream is a temporary, closed at the end of this statement, so the read on the next line
    // sees the added text.
    std::ofstream(file, std::ios::app) << "; changed by another program\r\n";
    changed = ReadFileBytes(file);
  }
  fs::path source, file;
  std::string changed;
};

TEST_F(ChangedOnDisk, CancelLeavesTheOtherProgramsFile) {
  REQUIRE_CORPUS(source);
  ChangeOnDisk();
  feedback.Boxes.clear();
  feedback.Answers = {kButtonCancel};
  Map().SaveAction->trigger();
  ASSERT_EQ(feedback.CountOf("File changed"), 1);
  // The file still holds the other program's line, so Cancel wrote nothing to it.
  EXPECT_TRUE(ReadFileBytes(file) == changed);
  EXPECT_TRUE(Map().windowTitle().endsWith("*")) << "still unsaved";
}

TEST_F(ChangedOnDisk, OverwriteSavesAndAsksNoMore) {
  REQUIRE_CORPUS(source);
  ChangeOnDisk();
  feedback.Boxes.clear();
  // In this question Yes means overwrite, No means save under another name, and Cancel leaves both
  // the file and the document alone.
  feedback.Answers = {kButtonYes};
  Map().SaveAction->trigger();
  EXPECT_EQ(feedback.CountOf("File changed"), 1);
  EXPECT_TRUE(ReadFileBytes(file) != changed);
  EXPECT_FALSE(Map().windowTitle().endsWith("*"));
  // Boxes is not cleared before this second save, so a count still at 1 means it asked nothing.
  // The script is used up by now, and a further question would get Cancel.
  Map().SaveAction->trigger();
  EXPECT_EQ(feedback.CountOf("File changed"), 1) << "our own save is no change by another";
  // The two sides may be evaluated in either order: DocumentBytes writes check.ini and does not
  // touch this file.
  EXPECT_TRUE(ReadFileBytes(file) == DocumentBytes());
}

TEST_F(ChangedOnDisk, SaveAsWritesTheOtherFileAndKeepsThisOne) {
  REQUIRE_CORPUS(source);
  ChangeOnDisk();
  feedback.Answers = {kButtonNo};
  const fs::path other = dir / "other.ini";
  // Must be set before Save, which asks for the path once the question is answered No.
  // DocumentBytes replaces this callback later, so the comparison with its result comes last.
  Map().AskSavePath = [other] { return QString::fromStdString(other.string()); };
  Map().SaveAction->trigger();
  EXPECT_TRUE(ReadFileBytes(file) == changed);
  EXPECT_TRUE(ReadFileBytes(other) == DocumentBytes());
}

// The counterpart of the tests above: the document has an unsaved edit here too, so the question
// must depend on the file having changed and not on the edit.
TEST_F(ChangedOnDisk, AnUnchangedFileSavesWithoutAQuestion) {
  REQUIRE_CORPUS(source);
  feedback.Boxes.clear();
  Map().SaveAction->trigger();
  EXPECT_EQ(feedback.CountOf("File changed"), 0);
  EXPECT_TRUE(ReadFileBytes(file) == DocumentBytes());
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// The smallest corpus file of each theater.
std::filesystem::path SmallestOfTheater(bool snow) {
  std::filesystem::path best;
  std::uintmax_t size = 0;
  for (const auto& file : CorpusFiles()) {
    const auto header = ReadScenarioHeaderFile(file);
    // A file whose header cannot be read is passed over, whichever theater is wanted.
    if (!header || header->Snow != snow) continue;
    const std::uintmax_t fileSize = std::filesystem::file_size(file);
    // The empty check lets the first match in: size starts at 0, and no file is smaller than that.
    // On equal sizes the earlier file stays.
    if (best.empty() || fileSize < size) {
      best = file;
      size = fileSize;
    }
  }
  return best;
}

TEST_F(EditorTest, ImportMapOfAnotherTheaterAsksFirstAndSaysTheBackgroundIsReplaced) {
  const auto temperate = SmallestOfTheater(false);
  const auto snow = SmallestOfTheater(true);
  if (temperate.empty() || snow.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_TRUE(Open(CopyToMissions(temperate)));
  Map().AskImportPath = [&snow] { return QString::fromStdString(snow.string()); };
  feedback.Boxes.clear();
  feedback.Answers = {kButtonYes, kButtonNo};  // message 39, then the theater question
  Map().ImportMapAction->trigger();
  ASSERT_EQ(feedback.CountOf("Import Map"), 1);
  EXPECT_NE(feedback.Boxes.back().Text.find("SNOW map and this mission is TEMPERATE"),
            std::string::npos)
      << feedback.Boxes.back().Text;
  // Opening a file leaves no undo steps, so 0 shows that the refused import added none.
  EXPECT_EQ(editor->History.Size(), 0u) << "answered No: nothing imported";

  feedback.Boxes.clear();
  feedback.Answers = {kButtonYes, kButtonYes};
  Map().ImportMapAction->trigger();
  // However much the import replaces, it is one undo step.
  EXPECT_EQ(editor->History.Size(), 1u);
  EXPECT_EQ(feedback.CountOf("Background replaced"), 1);
  EXPECT_EQ(Map().UndoAction->text(), "Undo Import Map");

  // The same theater goes on without the question.
  feedback.Boxes.clear();
  // One answer is enough, for message 39 alone.
  feedback.Answers = {kButtonYes};
  // The mission stays temperate even after taking in the snow map, so importing a temperate file
  // crosses no theater.
  Map().AskImportPath = [&temperate] { return QString::fromStdString(temperate.string()); };
  Map().ImportMapAction->trigger();
  EXPECT_EQ(feedback.CountOf("Import Map"), 0);
  EXPECT_EQ(editor->History.Size(), 2u);
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// Puts a trigger types file in the configuration folder before the editor starts, because the
// tables are expected to hold its entries as soon as SetUp is done. A derived fixture sets
// fileText first and then calls this SetUp.
class UserTriggerTypes : public EditorTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "config");
    // An empty fileText leaves the folder without the file.
    if (!fileText.empty()) WriteFileBytes(dir / "config" / "trigger-types.ini", fileText);
    EditorTest::SetUp();
  }
  // Filled when the fixture is constructed, so a derived SetUp can still replace it.
  std::string fileText =
      ReadFileBytes(ShippedInitDat().parent_path() / "trigger-types.example.ini");
};

TEST_F(UserTriggerTypes, TheFileInTheConfigurationFolderJoinsTheTablesAndTheOptionsPage) {
  // The example file adds 4 actions to the 40 shipped ones, numbered 0 to 39, which gives 44
  // entries and makes 40 the first added index.
  EXPECT_EQ(editor->Tables.ActionTypeTable.size(), 44u);
  EXPECT_EQ(editor->Tables.ActionTypeTable[40].Name, "Give credits...");
  const QString shown = Map().Statistics()->TriggerTypesLabel->text();
  EXPECT_TRUE(shown.contains("trigger-types.ini")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("4 actions added")) << shown.toStdString();
  EXPECT_TRUE(feedback.Boxes.empty());
}

class MalformedUserTriggerTypes : public UserTriggerTypes {
 protected:
  void SetUp() override {
    // Assigned before the base SetUp, which writes the text to disk and starts the editor.
    fileText = "[TriggerActions]\n40=Give credits...*4*1\n";
    UserTriggerTypes::SetUp();
  }
};

TEST_F(MalformedUserTriggerTypes, IsSaidAtStartAndLeftOut) {
  // The table has the shipped size, so the bad entry added nothing and the editor still started.
  EXPECT_EQ(editor->Tables.ActionTypeTable.size(), ShippedCatalogue().ActionTypeTable.size());
  ASSERT_EQ(feedback.CountOf("Trigger types"), 1);
  // The message names the section and the key, so a user can find the entry.
  EXPECT_NE(feedback.Boxes[0].Text.find("[TriggerActions] 40"), std::string::npos)
      << feedback.Boxes[0].Text;
  EXPECT_TRUE(Map().Statistics()->TriggerTypesLabel->text().contains("the shipped ones only"));
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// Each window's Help button (or F1) shows its own page of the help.
struct HelpCase {
  const char* Name;
  int Topic;
  const char* Heading;
  // Brings the window to where help can be asked for, asks, and closes a window that would get in
  // the way.
  std::function<void(MainWindow&)> AskForHelp;
};

// GoogleTest finds this through the namespace of HelpCase and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.Name; }

class WindowHelp : public EditorTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(WindowHelp, ShowsTheWindowsTopic) {
  const auto file = SmallCorpusFile();
  if (file.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_TRUE(Open(file));
  ASSERT_NE(Map().Help(), nullptr);
  // Hidden first, so that being visible afterwards can only come from the request.
  Map().Help()->hide();
  GetParam().AskForHelp(Map());
  EXPECT_TRUE(Map().Help()->isVisible());
  EXPECT_EQ(Map().Help()->Browser->source(), HelpTopicUrl(GetParam().Topic));
  EXPECT_TRUE(HasHelpTopic(GetParam().Topic));
  // The address alone would not show that the page has content; the heading proves the right text
  // was loaded.
  EXPECT_TRUE(Map().Help()->Browser->toHtml().contains(GetParam().Heading))
      << Map().Help()->Browser->toPlainText().left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowHelp,
    ::testing::Values(
        HelpCase{"TriggerWizard", 13, "Trigger Wizard",
                 [](MainWindow& m) {
                   m.TriggerWizard()->OpenTriggerWizard(kWizardNew, -1);
                   m.TriggerWizard()->HelpButton->click();
                   // Cancelling closes the wizard without adding the trigger it was opened for.
                   m.TriggerWizard()->cancel();
                 }},
        HelpCase{"TeamTypeWizard", 12, "TeamType Wizard",
                 [](MainWindow& m) {
                   m.TeamWizard()->OpenTeamWizard(kWizardNew, -1);
                   m.TeamWizard()->HelpButton->click();
                   m.TeamWizard()->cancel();
                 }},
        HelpCase{"ScenarioManager", kScenarioManagerHelpTopic, "Scenario Manager",
                 [](MainWindow& m) { m.Manager()->HelpButton->click(); }},
        HelpCase{"EditValuesF1", EditValuesDialog::kHelpTopic, "Edit Values",
                 [](MainWindow& m) {
                   m.Values()->show();
                   QTest::keyClick(m.Values(), Qt::Key_F1);
                   m.Values()->hide();
                 }},
        HelpCase{"WaypointsWindowF1", WaypointsWindow::kHelpTopic, "Waypoints and cell triggers",
                 [](MainWindow& m) {
                   m.Waypoints()->show();
                   QTest::keyClick(m.Waypoints(), Qt::Key_F1);
                 }},
        HelpCase{"ScenarioExplorer", kExplorerHelpTopic, "Scenario Explorer",
                 [](MainWindow& m) { m.Explorer()->HelpButton->click(); }},
        HelpCase{"MainToolbar", 15, "The toolbar", [](MainWindow& m) { m.HelpButton->click(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// Run only by EditorExit: opens a file, edits it, closes the editor through Exit (discarding
// the change) and lets the event loop end as the program's does.
TEST_F(EditorTest, DISABLED_ChildOpensEditsAndQuits) {
  const auto file = SmallCorpusFile();
  // Fails where other tests skip: the parent has already checked for the corpus and expects one
  // passed test in the output.
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(Open(CopyToMissions(file)));
  Map().DeleteAllWaypointsAction->trigger();
  ASSERT_TRUE(Map().windowTitle().endsWith("*"));
  feedback.Answers = {kButtonNo};  // Discard
  // Queued to run once exec has started, since leaving the program before that would not end the
  // loop.
  QTimer::singleShot(0, &Map(), [this] { Map().ExitAction->trigger(); });
  // If Exit does not end the loop, this does so after 20 seconds with status 7, which fails the
  // check below well within the parent's 60 second wait.
  QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(Map().isVisible());
}

// Runs this same test program again as a child process, because only a separate process shows the
// exit status and a crash during shutdown.
TEST(EditorExit, QuitsWithStatus0AfterOpeningEditingAndClosingAFile) {
  if (SmallCorpusFile().empty()) GTEST_SKIP() << "corpus folder absent";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Lets the child run without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests",
               "--gtest_filter=EditorTest.DISABLED_ChildOpensEditsAndQuits"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray out = child.readAllStandardOutput();
  // Checked apart from the exit code, which means nothing after a crash.
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  // A filter that matches no test can also end with status 0; this line proves that the child test
  // ran.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
}  // namespace brindle::test
