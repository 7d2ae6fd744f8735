#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "corpus_pages_fixture.h"
#include "scenario_io/scenario_writer.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

class TriggerCorpus : public CorpusListPages {
 protected:
  void SetUp() override {
    CorpusListPages::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(loaded.FileRead) << loaded.Error;
    ASSERT_GT(s.TriggerList.Count(), 100);
    ASSERT_GT(s.TeamList.Count(), 50);
  }
  std::string Saved(const std::string& name) {
    std::string error;
    EXPECT_TRUE(SaveScenario(s, c, dir / name, feedback, &error)) << error;
    return ReadFileBytes(dir / name);
  }
  void SelectTrigger(int row) {
    triggers.TriggerL->setCurrentItem(triggers.TriggerL->topLevelItem(row));
  }
  void SelectTeam(int row) { teams.TeamL->setCurrentItem(teams.TeamL->topLevelItem(row)); }
};

std::multiset<std::string> Lines(const std::string& text) {
  std::multiset<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

std::vector<std::string> Minus(const std::multiset<std::string>& a,
                               const std::multiset<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

struct StepCase {
  const char* Name;
  std::function<void()> Do;
};

TEST_F(TriggerCorpus, EachStepUndoneGivesAByteIdenticalSave) {
  const StepCase cases[] = {
      {"Edit Trigger",
       [this] {
         SelectTrigger(5);
         triggers.EditTriggerBClick();
         triggerWizard.NameE->setText("renamed");
         triggerWizard.RepeatableC->setCurrentIndex(2);
         triggerWizard.OKBClick();
       }},
      {"Delete Trigger",
       [this] {
         SelectTrigger(3);
         feedback.Answers = {kButtonYes};
         triggers.DeleteTriggerBClick();
       }},
      {"Copy Trigger",
       [this] {
         SelectTrigger(10);
         triggers.CopyTriggerBClick();
         triggerWizard.NameE->setText("copy1");
         triggerWizard.OKBClick();
       }},
      {"New Team",
       [this] {
         teams.NewTeamBClick();
         teamWizard.NameE->setText("newteam");
         teamWizard.UnitsC->setCurrentIndex(0);
         teamWizard.UnitAddBClick();
         teamWizard.OKBClick();
       }},
      {"Delete Team",
       [this] {
         SelectTeam(2);
         feedback.Answers = {kButtonYes};
         teams.DeleteTeamBClick();
       }},
      {"Edit Team",
       [this] {
         SelectTeam(4);
         teams.EditTeamBClick();
         teamWizard.TriggerCheck->setChecked(!teamWizard.TriggerCheck->isChecked());
         teamWizard.TriggerCheckClick();
         teamWizard.OKBClick();
       }},
  };
  const std::string before = Saved("before.ini");
  for (const StepCase& k : cases) {
    SCOPED_TRACE(k.Name);
    stepNames.clear();
    k.Do();
    ASSERT_EQ(stepNames, std::vector<std::string>{k.Name});
    EXPECT_NE(Saved("edited.ini"), before);
    ASSERT_TRUE(history.Undo(s));
    triggers.RefreshTriggerList();
    teams.RefreshTeamList();
    EXPECT_TRUE(Saved("undone.ini") == before) << "the save after undo differs";
  }
}

TEST_F(TriggerCorpus, ANewTriggerLinkedToANewTeamTypeIsExactlyTwoNewLines) {
  const std::string before = Saved("before.ini");
  const int triggerCount = s.TriggerList.Count();
  triggers.NewTriggerBClick();
  triggerWizard.NameE->setText("nt1");
  triggerWizard.CountryC->setCurrentIndex(2);
  triggerWizard.OKBClick();
  teams.NewTeamBClick();
  teamWizard.NameE->setText("tt1");
  teamWizard.TriggerC->setCurrentIndex(triggerCount);
  ASSERT_TRUE(teamWizard.TriggerC->currentText().startsWith("nt1"));
  teamWizard.UnitsVE->setValue(2);
  teamWizard.UnitsC->setCurrentIndex(1);
  teamWizard.UnitAddBClick();
  teamWizard.OKBClick();
  EXPECT_EQ(stepNames, (std::vector<std::string>{"New Trigger", "New Team"}));
  const std::string after = Saved("after.ini");

  std::vector<std::string> added = Minus(Lines(after), Lines(before));
  EXPECT_TRUE(Minus(Lines(before), Lines(after)).empty());
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].rfind("nt1=", 0), 0u) << added[0];
  EXPECT_EQ(added[1].rfind("tt1=", 0), 0u) << added[1];

  auto reloaded = std::make_unique<Scenario>();
  fs::create_directory(dir / "again");
  ASSERT_TRUE(LoadScenario(*reloaded, c, dir / "after.ini", feedback).FileRead);
  ASSERT_EQ(reloaded->TriggerList.Count(), triggerCount + 1);
  const TTriggers& nt1 = reloaded->TriggerList.Items(triggerCount);
  EXPECT_EQ(nt1.Name, "nt1");
  EXPECT_EQ(nt1.House, 2);
  const TTeams& tt1 = reloaded->TeamList.Items(reloaded->TeamList.Count() - 1);
  EXPECT_EQ(tt1.Name, "tt1");
  EXPECT_EQ(tt1.Trigger, triggerCount);
  EXPECT_EQ(tt1.UnitCount, 1);
  EXPECT_EQ(tt1.UnitNumbers[1], 2);
  EXPECT_EQ(tt1.UnitTypes[1], 1);
}

}  // namespace
}  // namespace brindle::test
