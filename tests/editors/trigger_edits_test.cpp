#include "model/trigger_edits.h"

#include <gtest/gtest.h>

#include "editor_test_fixture.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::test {
namespace {

class TriggerEdits : public EditorTest {};

TEST_F(TriggerEdits, ReferenceCountsTakeEveryKindOfReference) {
  c.TeamActionTable[6].Kind = ParamKind::TeamType;
  for (const char* name : {"t0", "t1"}) s.TriggerList.Add(NamedTrigger(name));
  s.FileSections["INFANTRY"].KeptEntries.push_back(
      {"4=Atlantis,E1,256,10,0,Guard,0, T1 ;x", 4, 10, "E1"});
  s.FileSections["STRUCTURES"].KeptEntries.push_back(
      {"2=Atlantis,FACT,256,10,0,t0", 2, 10, "FACT"});
  TeamType team = NamedTeam("a");
  team.Trigger = 1;
  s.TeamList.Add(team);
  TeamType other = NamedTeam("b");
  other.ActionCount = 2;
  other.ActionTypes = {0, 6, 6};
  other.ActionValues = {0, 0, 1};
  s.TeamList.Add(other);
  const int reinforce = TypeNamed(c.ActionTypeTable, "Reinforcement (team)...");
  s.TriggerList.Items(0).Action2 = {reinforce, 1, -1, -1};
  EXPECT_EQ(TriggerReferenceCount(s, c, 0), 1);  // the kept structure, by name
  EXPECT_EQ(TriggerReferenceCount(s, c, 1), 2);  // kept infantry (case aside), team a
  EXPECT_EQ(TriggerReferenceCount(s, c, 2), 0);  // no such trigger
  EXPECT_EQ(TeamReferenceCount(s, c, 0), 1);     // team b's first action
  EXPECT_EQ(TeamReferenceCount(s, c, 1), 2);     // t0's action 2, team b's second action
  // Counted in one pass, every record at once: the same numbers.
  s.TriggerList.Add(NamedTrigger("T0"));  // spelled like t0 but for case: both are named
  EXPECT_EQ(TriggerReferenceCounts(s, c), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(TeamReferenceCounts(s, c), (std::vector<int>{1, 2}));
  s.TriggerList.Delete(2);

  EditStep step;
  DeleteTeamEverywhere(s, step, c, 0);
  ASSERT_EQ(s.TeamList.Count(), 1);
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[1], -1);
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[2], 0);
  EXPECT_EQ(s.TriggerList.Items(0).Action2.Param1, 0);
  step.Undo(s);
  EXPECT_EQ(s.TeamList.Count(), 2);
  EXPECT_EQ(s.TeamList.Items(1).ActionValues[2], 1);
  EXPECT_EQ(s.TriggerList.Items(0).Action2.Param1, 1);
}

// On every corpus file the one pass counts what the count per record counts.
TEST(TriggerReferenceCounts, EqualTheCountOfEachRecordOnTheCorpus) {
  const Catalogue& c = ShippedCatalogue();
  ScriptedFeedback feedback;
  auto s = std::make_unique<Scenario>();
  int files = 0;
  for (const auto& file : CorpusFiles()) {
    SCOPED_TRACE(file.filename().string());
    ClearScenario(*s);
    if (!LoadScenario(*s, c, file, feedback).FileRead) continue;
    ++files;
    const std::vector<int> triggers = TriggerReferenceCounts(*s, c);
    ASSERT_EQ(static_cast<int>(triggers.size()), s->TriggerList.Count());
    for (int i = 0; i < s->TriggerList.Count(); ++i) {
      ASSERT_EQ(triggers[static_cast<size_t>(i)], TriggerReferenceCount(*s, c, i)) << i;
    }
    const std::vector<int> teams = TeamReferenceCounts(*s, c);
    ASSERT_EQ(static_cast<int>(teams.size()), s->TeamList.Count());
    for (int i = 0; i < s->TeamList.Count(); ++i) {
      ASSERT_EQ(teams[static_cast<size_t>(i)], TeamReferenceCount(*s, c, i)) << i;
    }
  }
  if (files == 0) GTEST_SKIP() << "corpus folder absent";
}

}  // namespace
}  // namespace brindle::test
