/*
 * Drives the trigger and team pages and their wizards on a large loaded mission and judges them by
 * whole saves. One test runs an edit of each kind, undoes it and expects the same bytes as before.
 * The other links a new team type to a new trigger, expects two added lines and loads the result
 * again to check the numbers. The saves go to the fixture's own directory.
 */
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
    // A skip or a fatal failure in the base SetUp returns from that function only, so this one has
    // to stop by itself before it reads the loaded mission.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(loaded.FileRead) << loaded.Error;
    // The tests pick rows up to 10; in a shorter list topLevelItem would give null.
    ASSERT_GT(s.TriggerList.Count(), 100);
    ASSERT_GT(s.TeamList.Count(), 50);
  }
  std::string Saved(const std::string& name) {
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(SaveScenario(s, c, dir / name, feedback, &error)) << error;
    return ReadFileBytes(dir / name);
  }
  void SelectTrigger(int row) {
    triggers.TriggerListView->setCurrentItem(triggers.TriggerListView->topLevelItem(row));
  }
  void SelectTeam(int row) {
    teams.TeamListView->setCurrentItem(teams.TeamListView->topLevelItem(row));
  }
};

// Order does not matter in a multiset, but a line that occurs twice still counts twice.
std::multiset<std::string> Lines(const std::string& text) {
  std::multiset<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The lines of `a` that `b` lacks. set_difference needs sorted ranges, which multisets are, so the
// result is sorted too.
std::vector<std::string> Minus(const std::multiset<std::string>& a,
                               const std::multiset<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Name is both the trace label and the step name the action must hand over.
struct StepCase {
  const char* Name;
  std::function<void()> Do;
};

TEST_F(TriggerCorpus, EachStepUndoneGivesAByteIdenticalSave) {
  const StepCase cases[] = {
      {"Edit Trigger",
       [this] {
         SelectTrigger(5);
         triggers.editTrigger();
         triggerWizard.NameEdit->setText("renamed");
         triggerWizard.RepeatableCombo->setCurrentIndex(2);
         triggerWizard.confirm();
       }},
      {"Delete Trigger",
       [this] {
         SelectTrigger(3);
         feedback.Answers = {kButtonYes};
         triggers.deleteTrigger();
       }},
      {"Copy Trigger",
       [this] {
         SelectTrigger(10);
         triggers.copyTrigger();
         triggerWizard.NameEdit->setText("copy1");
         triggerWizard.confirm();
       }},
      {"New Team",
       [this] {
         teams.newTeam();
         teamWizard.NameEdit->setText("newteam");
         teamWizard.UnitsCombo->setCurrentIndex(0);
         teamWizard.addTeamUnit();
         teamWizard.confirm();
       }},
      {"Delete Team",
       [this] {
         SelectTeam(2);
         feedback.Answers = {kButtonYes};
         teams.deleteTeam();
       }},
      {"Edit Team",
       [this] {
         SelectTeam(4);
         teams.editTeam();
         // The tick is inverted rather than set, so the team type changes whether or not it had a
         // trigger.
         teamWizard.TriggerCheck->setChecked(!teamWizard.TriggerCheck->isChecked());
         teamWizard.triggerToggled();
         teamWizard.confirm();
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
    // The undo works on the scenario, so the rows are rebuilt before the next case selects one.
    triggers.RefreshTriggerList();
    teams.RefreshTeamList();
    // EXPECT_EQ would print both whole saves on a failure.
    EXPECT_TRUE(Saved("undone.ini") == before) << "the save after undo differs";
  }
}

TEST_F(TriggerCorpus, ANewTriggerLinkedToANewTeamTypeIsExactlyTwoNewLines) {
  const std::string before = Saved("before.ini");
  const int triggerCount = s.TriggerList.Count();
  triggers.newTrigger();
  triggerWizard.NameEdit->setText("nt1");
  triggerWizard.CountryCombo->setCurrentIndex(2);
  triggerWizard.confirm();
  teams.newTeam();
  teamWizard.NameEdit->setText("tt1");
  // A new trigger goes to the end of the list, so the old count is its index. This works only once
  // the trigger wizard has been confirmed.
  teamWizard.TriggerCombo->setCurrentIndex(triggerCount);
  ASSERT_TRUE(teamWizard.TriggerCombo->currentText().startsWith("nt1"));
  teamWizard.UnitCountSpin->setValue(2);
  teamWizard.UnitsCombo->setCurrentIndex(1);
  teamWizard.addTeamUnit();
  teamWizard.confirm();
  EXPECT_EQ(stepNames, (std::vector<std::string>{"New Trigger", "New Team"}));
  const std::string after = Saved("after.ini");

  std::vector<std::string> added = Minus(Lines(after), Lines(before));
  // No old line may vanish; a changed line would show up here as well as among the added ones.
  EXPECT_TRUE(Minus(Lines(before), Lines(after)).empty());
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].rfind("nt1=", 0), 0u) << added[0];
  EXPECT_EQ(added[1].rfind("tt1=", 0), 0u) << added[1];

  auto reloaded = std::make_unique<Scenario>();
  fs::create_directory(dir / "again");
  ASSERT_TRUE(LoadScenario(*reloaded, c, dir / "after.ini", feedback).FileRead);
  ASSERT_EQ(reloaded->TriggerList.Count(), triggerCount + 1);
  const Trigger& nt1 = reloaded->TriggerList.Items(triggerCount);
  EXPECT_EQ(nt1.Name, "nt1");
  EXPECT_EQ(nt1.House, 2);
  const TeamType& tt1 = reloaded->TeamList.Items(reloaded->TeamList.Count() - 1);
  EXPECT_EQ(tt1.Name, "tt1");
  // The file must lead back to the same trigger, now the last one loaded.
  EXPECT_EQ(tt1.Trigger, triggerCount);
  EXPECT_EQ(tt1.UnitCount, 1);
  EXPECT_EQ(tt1.UnitNumbers[1], 2);
  EXPECT_EQ(tt1.UnitTypes[1], 1);
}

}  // namespace
}  // namespace brindle::test
