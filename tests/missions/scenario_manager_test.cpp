#include "missions/scenario_manager.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "mission_test_support.h"
#include "model/scenario_edits.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::IconPicture;
using test::ReadFileBytes;
using test::ScriptedFeedback;
using test::ShippedCatalogue;
using test::TempDir;
using test::WriteFileBytes;

// A small mission read as the editor reads one, so that the loader's copy exists.
constexpr const char* kMission =
    "[Basic]\r\nName=Small test\r\nPlayer=Greece\r\n"
    "[Map]\r\nTheater=TEMPERATE\r\nX=1\r\nY=1\r\nWidth=40\r\nHeight=40\r\n"
    "[Briefing]\r\n1=Go north@\r\n2=Find the base\r\n"
    "[Waypoints]\r\n98=2000\r\n";

// The window works on the scenario, the feedback and the folders declared here, reaching some of
// them through lambdas that capture this. It is declared last, so it is destroyed before the
// things it uses.
class ScenarioManagerTest : public ::testing::Test {
 protected:
  std::unique_ptr<Scenario> owned = std::make_unique<Scenario>();
  Scenario& s = *owned;
  const Catalogue& c = ShippedCatalogue();
  ScriptedFeedback feedback;
  TempDir work, game;
  // Handed out anew at each call of the GameDir link, so a test can point the window at another
  // folder after it has been built.
  std::string gameDir = game.Path().string() + "/";
  EditHistory history;
  std::vector<std::string> stepNames;
  std::unique_ptr<ScenarioManager> window;

  ScenarioManagerTest() {
    WriteFileBytes(work / "small.ini", kMission);
    LoadResult result = LoadScenario(s, c, work / "small.ini", feedback);
    EXPECT_TRUE(result.FileRead) << result.Error;
    ScenarioManagerLinks links{s, c, feedback};
    links.GameDir = [this] { return gameDir; };
    // Plays the part of the editor's undo list. The name is noted before the step is moved into
    // the history, after which the step is no longer to be read.
    links.HandStep = [this](EditStep&& step) {
      stepNames.push_back(step.Name());
      history.Push(std::move(step));
    };
    window = std::make_unique<ScenarioManager>(std::move(links));
    window->Prepare();
  }
  ScenarioManager& W() { return *window; }
  // The side comes first, because its click refills the list. Rows count from 0 within the side
  // and are not indices into the level table; SelectedLevel() gives those.
  void ChooseLevel(int side, int row) {
    W().SideGroup->button(side)->click();
    W().LevelList->setCurrentItem(W().LevelList->topLevelItem(row));
  }
  // The numbers of all boxes shown so far, oldest first. Boxes are not cleared between actions, so
  // expected lists grow as a test goes on.
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const auto& box : feedback.Boxes) numbers.push_back(box.Number);
    return numbers;
  }
  // Icons have no comparison of their own, so the row's mark is recognised by its pixels.
  bool RowInstalled(int row) {
    return IconPicture(W().LevelList->topLevelItem(row)->icon(0)) ==
           IconPicture(QIcon(":/art/LEVEL_INSTALLED.png"));
  }
  // Reads the rows as shown, with their number in front, such as "(5) five".
  std::vector<std::string> BriefingRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < W().BriefingList->count(); ++i) {
      rows.push_back(W().BriefingList->item(i)->text().toStdString());
    }
    return rows;
  }
  // Goes through the edit field as a user would, so length limits and messages apply. The custom
  // briefings have to be chosen first with button 1.
  void AddCustom(const std::string& text) {
    W().BriefingEdit->setText(QString::fromStdString(text));
    W().addBriefing();
  }
};

TEST_F(ScenarioManagerTest, LevelListShowsEachSidesLevelsAndSelectsTheirIndex) {
  for (int side : {kSideAllies, kSideSoviets, kSideAnts}) {
    const std::vector<int> levels = LevelsOfSide(c, side);
    W().SideGroup->button(side)->click();
    ASSERT_EQ(W().LevelList->topLevelItemCount(), static_cast<int>(levels.size()));
    // Changing sides drops the choice: SelectedLevel() gives -1 and OK is disabled until a row is
    // picked, so an install cannot go to a level of the side left behind.
    EXPECT_EQ(W().SelectedLevel(), -1) << "another side's row stays unchosen";
    EXPECT_FALSE(W().OkButton->isEnabled());
    // The first and last rows catch a list that is shifted by one at either end.
    for (int row : {0, static_cast<int>(levels.size()) - 1}) {
      ChooseLevel(side, row);
      const LevelEntry& level = c.LevelTable[size_t(W().SelectedLevel())];
      EXPECT_EQ(W().SelectedLevel(), levels[size_t(row)]);
      EXPECT_EQ(W().LevelList->topLevelItem(row)->text(0).toStdString(), level.Title);
      EXPECT_EQ(W().LevelList->topLevelItem(row)->text(1).toStdString(), level.File);
      EXPECT_TRUE(W().OkButton->isEnabled());
    }
  }
  ChooseLevel(kSideSoviets, 2);
  // The Soviet levels end just before index 41 of the level table, so their first row has the
  // index 41 less the length of the list, and this row is two further on.
  EXPECT_EQ(W().SelectedLevel(), 2 + 41 - W().LevelList->topLevelItemCount());
  EXPECT_EQ(W().LevelList->columnWidth(0), 100);
  EXPECT_EQ(W().LevelList->columnWidth(1), 90);
}

TEST_F(ScenarioManagerTest, InstallWritesTheMissionAndItsInstructions) {
  // A path of the test's own, to show further down that installing does not replace it with the
  // file in the game folder.
  s.ScenarioPath = (work / "small.ini").string();
  ChooseLevel(kSideSoviets, 1);
  EXPECT_FALSE(RowInstalled(1));
  W().InstructionEdits[2]->setText("Third line");
  W().confirm();
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(feedback.Boxes.empty()) << feedback.Boxes.front().Text;
  EXPECT_EQ(s.Briefings[3], "Third line") << "typed lines are the scenario's";
  EXPECT_EQ(stepNames, std::vector<std::string>{"Instructions"});
  std::string error;
  // Worked out after the install, so that it holds the third line that confirm() has just stored
  // in the scenario.
  const std::optional<std::string> expected = ScenarioText(s, c, s.LoadedText, &error);
  ASSERT_TRUE(expected) << error;
  EXPECT_EQ(ReadFileBytes(game / "SCU02EA.ini"), *expected);
  IniFile missionIni = IniFile::Parse(ReadFileBytes(game / "Mission.ini"));
  // All six keys are written, with empty values for the lines left blank.
  EXPECT_EQ(missionIni.KeyList("SCU02EA.ini"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  const char* values[] = {"Go north@", "Find the base", "Third line", "", "", ""};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(missionIni.RawValue("SCU02EA.ini", std::to_string(n)), values[n - 1]) << n;
  }
  EXPECT_TRUE(RowInstalled(1));
  // The install refreshes the icons without losing the choice: row 1 of the Soviets is still level
  // 22 of the table.
  EXPECT_EQ(W().SelectedLevel(), 22) << "the chosen row stays chosen";
  EXPECT_EQ(s.ScenarioPath, (work / "small.ini").string()) << "installing is no Save As";

  // Without "Save instructions" Mission.ini stays as it is.
  const std::string before = ReadFileBytes(game / "Mission.ini");
  // With the box cleared the mission file is still installed, but the changed line must not reach
  // Mission.ini.
  W().InstructionsCheck->setChecked(false);
  ChooseLevel(kSideAllies, 0);
  W().InstructionEdits[0]->setText("Changed");
  W().confirm();
  EXPECT_TRUE(fs::exists(game / "SCG01EA.ini"));
  EXPECT_EQ(ReadFileBytes(game / "Mission.ini"), before);
}

TEST_F(ScenarioManagerTest, FailedInstallShowsMessage16) {
  ChooseLevel(kSideAllies, 0);
  // The folder does not exist. The second half of the test names a plain file instead, which must
  // fail with the same message and keep its content.
  gameDir = (game / "absent").string();
  W().confirm();
  EXPECT_EQ(Numbers(), std::vector<int>{16});
  // A file where the game's folder should be.
  WriteFileBytes(game / "plain", "x");
  gameDir = (game / "plain").string();
  W().confirm();
  EXPECT_EQ(Numbers(), (std::vector<int>{16, 16}));
  EXPECT_EQ(ReadFileBytes(game / "plain"), "x");
}

// Two levels are installed, so that the test can tell removing the chosen one from removing
// everything: the second keeps its icon, and its section in Mission.ini stays.
TEST_F(ScenarioManagerTest, UninstallRemovesTheChosenLevelAndItsInstructions) {
  ChooseLevel(kSideAnts, 0);
  W().confirm();
  ChooseLevel(kSideAnts, 1);
  W().confirm();
  ChooseLevel(kSideAnts, 0);
  W().uninstall();
  EXPECT_FALSE(RowInstalled(0));
  EXPECT_TRUE(RowInstalled(1));
  EXPECT_FALSE(fs::exists(game / "SCA01EA.ini"));
  IniFile missionIni = IniFile::Parse(ReadFileBytes(game / "Mission.ini"));
  EXPECT_FALSE(missionIni.HasSection("SCA01EA.ini"));
  EXPECT_TRUE(missionIni.HasSection("SCA02EA.ini"));
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(ScenarioManagerTest, UninstallAllAsksFirst) {
  for (int row : {0, 3}) {
    ChooseLevel(kSideAllies, row);
    W().confirm();
  }
  const std::string missionIni = ReadFileBytes(game / "Mission.ini");
  // Refusing leaves the files and icons alone; the same question, message 22, then comes again and
  // is accepted.
  feedback.Answers = {kButtonNo};
  W().uninstallAll();
  EXPECT_TRUE(fs::exists(game / "SCG01EA.ini"));
  EXPECT_TRUE(RowInstalled(3));
  feedback.Answers = {kButtonYes};
  W().uninstallAll();
  EXPECT_EQ(Numbers(), (std::vector<int>{22, 22}));
  EXPECT_EQ(feedback.Boxes[0].Style, kIconQuestion | kStyleYesNo);  // a question
  EXPECT_FALSE(RowInstalled(0));
  EXPECT_FALSE(RowInstalled(3));
  EXPECT_FALSE(fs::exists(game / "SCG01EA.ini"));
  EXPECT_FALSE(fs::exists(game / "SCG03EB.ini"));
  // Unlike uninstall() for one level, uninstallAll() removes the mission files but leaves
  // Mission.ini byte for byte as it was.
  EXPECT_EQ(ReadFileBytes(game / "Mission.ini"), missionIni);
}

TEST_F(ScenarioManagerTest, PreviewShowsALineForEveryAt) {
  W().InstructionEdits[0]->setText("Go north@");
  W().InstructionEdits[1]->clear();
  // The six fields are joined by five line breaks and the @ adds a sixth, which makes seven lines.
  EXPECT_EQ(W().PreviewText->toPlainText(), "Go north\n\n\n\n\n\n");  // seven lines
  W().PreviewCheck->setChecked(false);
  W().InstructionEdits[0]->setText("Hidden");
  EXPECT_EQ(W().PreviewText->toPlainText(), "Go north\n\n\n\n\n\n") << "not refreshed";
  // Ticking the box only allows refreshing again; the text changes with the next edit, as the line
  // typed into the last field shows.
  W().PreviewCheck->setChecked(true);
  EXPECT_EQ(W().PreviewText->toPlainText(), "Go north\n\n\n\n\n\n") << "ticking alone neither";
  W().InstructionEdits[5]->setText("a@@b");
  // Five breaks between the fields and two from the @ signs make seven, so there are eight lines.
  EXPECT_EQ(W().PreviewText->blockCount(), 8);
  EXPECT_EQ(W().InstructionEdits[0]->maxLength(), 74);
}

TEST_F(ScenarioManagerTest, OpeningShowsTheScenariosLinesAndPreview) {
  EXPECT_EQ(W().InstructionEdits[0]->text(), "Go north@");
  EXPECT_EQ(W().InstructionEdits[1]->text(), "Find the base");
  EXPECT_EQ(W().PreviewText->toPlainText(), "Go north\n\nFind the base\n\n\n\n");
  // Filling the fields from the scenario must not count as typing, or merely opening the window
  // would add an undo step.
  EXPECT_TRUE(stepNames.empty()) << "showing the lines changes nothing";
}

TEST_F(ScenarioManagerTest, CustomBriefingsAreAddedReplacedAndDeletedAsSteps) {
  // The list opens on the shipped texts, which can be neither added to nor deleted, so both
  // buttons are disabled until the custom briefings are chosen.
  EXPECT_EQ(BriefingRows().size(), 65u);
  EXPECT_EQ(BriefingRows()[0], "(1) " + c.TutorialTexts[0]);
  EXPECT_FALSE(W().AddBriefingButton->isEnabled());
  EXPECT_FALSE(W().DeleteButton->isEnabled());
  W().BriefingGroup->button(1)->click();
  EXPECT_TRUE(BriefingRows().empty());
  W().addBriefing();
  EXPECT_EQ(Numbers(), std::vector<int>{2}) << "an empty text";
  for (const char* text : {"one", "two", "three", "four", "five"}) AddCustom(text);
  EXPECT_TRUE(W().AddBriefingButton->isEnabled());
  EXPECT_EQ(s.CustomBriefingCount, 5);
  EXPECT_EQ(BriefingRows()[4], "(5) five");

  W().BriefingList->setCurrentRow(1);
  EXPECT_EQ(W().BriefingEdit->text(), "two");
  W().BriefingEdit->setText("TWO");
  // With a row chosen, entering a text replaces that row instead of adding one. CustomBriefings
  // counts from 1, so row 1 is entry 2.
  W().briefingEntered();
  EXPECT_EQ(s.CustomBriefings[2], "TWO");

  W().BriefingList->setCurrentRow(2);
  feedback.Answers = {kButtonNo};
  W().deleteChosen();
  EXPECT_EQ(s.CustomBriefingCount, 5);
  feedback.Answers = {kButtonYes};
  W().deleteChosen();
  // The briefings after the deleted one move up and are renumbered, so "four" goes from (4) to
  // (3).
  EXPECT_EQ(BriefingRows(),
            (std::vector<std::string>{"(1) one", "(2) TWO", "(3) four", "(4) five"}));
  W().BriefingList->setCurrentRow(-1);
  W().deleteChosen();
  // In order: 2 for the empty text, 20 for the refused and then the accepted delete, and 21 for
  // deleting with no row chosen.
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 20, 20, 21}));
  // Five additions, one replacement and one delete. The empty text, the refused delete and the
  // delete without a row hand over no step.
  EXPECT_EQ(stepNames.size(), 7u);
  ASSERT_TRUE(history.Undo(s));
  EXPECT_EQ(s.CustomBriefingCount, 5) << "a delete is undone as one step";
  EXPECT_EQ(s.CustomBriefings[3], "three");
}

TEST_F(ScenarioManagerTest, AddingPastTheLimitShowsMessage1) {
  EditStep step;
  // Fills the scenario to its limit directly. The step stays local and is not handed to the
  // history, as only the attempt to add another is of interest.
  SetCustomBriefings(s, step, std::vector<std::string>(kCustomBriefingMax, "x"));
  W().BriefingGroup->button(1)->click();
  AddCustom("one too many");
  EXPECT_EQ(Numbers(), std::vector<int>{1});
  EXPECT_EQ(s.CustomBriefingCount, kCustomBriefingMax);
  EXPECT_EQ(W().BriefingEdit->maxLength(), 60);
}

TEST_F(ScenarioManagerTest, BriefingsInstallAsTutorialIniAndGo) {
  W().BriefingGroup->button(1)->click();
  AddCustom("Hold the bridge");
  AddCustom("Find the spy");
  W().install();
  EXPECT_EQ(Numbers(), std::vector<int>{42});
  IniFile tutorial = IniFile::Parse(ReadFileBytes(game / "Tutorial.ini"));
  std::vector<std::string> keys;
  // The shipped texts take keys 1 to 65 and the custom ones follow, so the two added here become
  // 66 and 67. Key 65 holds TutorialTexts[64], as the table counts from 0.
  for (int k = 1; k <= 67; ++k) keys.push_back(std::to_string(k));
  EXPECT_EQ(tutorial.KeyList("Tutorial"), keys);
  EXPECT_EQ(tutorial.RawValue("Tutorial", "65"), c.TutorialTexts[64]);
  EXPECT_EQ(tutorial.RawValue("Tutorial", "67"), "Find the spy");
  W().uninstallBriefings();
  EXPECT_FALSE(fs::exists(game / "Tutorial.ini"));
  EXPECT_EQ(Numbers(), std::vector<int>{42}) << "removing asks and tells nothing";
}

}  // namespace
}  // namespace brindle
