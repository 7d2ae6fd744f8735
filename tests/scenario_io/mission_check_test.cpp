/*
 * Loads small mission texts, runs the mission check on the resulting scenario and compares the
 * findings with the expected ones. A shared fixture supplies the catalogue, a mission without
 * findings and helpers that load a text and return its findings. Most tests add or spoil something
 * in a text, while a few change the loaded scenario or the catalogue directly. Several compare the
 * whole list in order, so a new rule that fires on these texts, or a changed rule order, breaks
 * them. The last test runs the same check over real files and tests general bounds instead of
 * exact findings.
 */
#include "scenario_io/mission_check.h"

#include <gtest/gtest.h>

#include <random>

#include "scenario_fixture.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/packed_map_encoder.h"

namespace brindle::test {
namespace {

using Texts = std::vector<std::string>;

// Tests work on the one scenario returned by S(). They may adjust the catalogue before loading, to
// give a table entry the meaning the case needs.
class MissionCheck : public ScenarioIo {
 protected:
  void SetUp() override {
    // The check finds the player in the eighth basic value, as the shipped catalogue has it.
    catalogue.BasicTable[1] = {"Intro", ParamKind::Video, "Video", ""};
    // The last field is the default: PlayerCountry yields Greece, index 1, even when a text has no
    // [Basic] section, which the power test relies on.
    catalogue.BasicTable[7] = {"Player", ParamKind::House, "Country", "Greece"};
  }

  // A mission none of the rules find fault with: the tests below break one thing each.
  static std::string GoodMission(const std::string& extra = "") {
    // Several values silence a rule: Credits the credit rule, waypoint 98 the start rule, and the
    // action codes 1 and 2, the 11th and 15th fields of the trigger, the win and lose rules. The
    // extra text comes last, directly after [UNITS], so it has to open with its own section header
    // or its lines would count as more units.
    return "[Basic]\nName=x\nPlayer=Greece\nNewINIFormat=3\n"
           "[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
           "[Waypoints]\n98=200\n[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
           "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n" +
           extra;
  }

  // Load comes first because CheckMission reads the scenario it fills. Loops call this once per
  // case, so a load has to replace the previous scenario entirely, or objects of an earlier case
  // would show up in the next one's findings.
  std::vector<MissionFinding> Check(const std::string& text) {
    Load(text);
    return CheckMission(S(), catalogue, S().LoadedText);
  }

  // Keeps the order of the findings, so comparing the result also tests the order of the rules.
  Texts CheckTexts(const std::string& text) {
    Texts out;
    for (const MissionFinding& f : Check(text)) out.push_back(f.Text);
    return out;
  }
};

// The baseline for the other tests: a finding here would also turn up in the exact lists of tests
// that build on GoodMission.
TEST_F(MissionCheck, AGoodMissionHasNoFinding) { EXPECT_EQ(CheckTexts(GoodMission()), Texts{}); }

TEST_F(MissionCheck, TheEssentialsInTheirOrder) {
  // Leaves out units, credits, waypoints and triggers, and sets both map sides to 126, so six
  // rules fire together.
  std::vector<MissionFinding> f = Check("[Basic]\nPlayer=Greece\n[Map]\nWidth=126\nHeight=126\n");
  Texts texts;
  for (const MissionFinding& x : f) texts.push_back(x.Text);
  EXPECT_EQ(texts, (Texts{"Not Units added", "Player is out of credits", "Waypoint 98 not set",
                          "Fullsize Maps only available with Mission-CD 2", "No Win-Trigger added",
                          "No Lose-Trigger added"}));
  // Something absent has the status Missing; a reference that points nowhere is BrokenLink, as the
  // next tests show.
  for (const MissionFinding& x : f) EXPECT_EQ(x.Status, FindingStatus::Missing);
}

TEST_F(MissionCheck, FullsizeNeedsBothSidesAbove125) {
  struct Case {
    int width, height;
    bool fires;
  };
  // The limit is exclusive and both sides must pass it: 126x125 and 125x126 stay silent, 126x126
  // fires.
  for (Case c : {Case{126, 125, false}, Case{125, 126, false}, Case{126, 126, true}}) {
    Load("[Map]\nWidth=" + std::to_string(c.width) + "\nHeight=" + std::to_string(c.height));
    bool fired = false;
    // These bare maps also lack units, waypoints and triggers, so other findings are expected and
    // just this rule is looked for.
    for (const MissionFinding& f : CheckMission(S(), catalogue)) fired |= f.Rule == "fullsize";
    EXPECT_EQ(fired, c.fires) << c.width << "x" << c.height;
  }
}

TEST_F(MissionCheck, BrokenTriggerLinksOfUnitsAndTeams) {
  Load(GoodMission());
  // Set after loading, because a trigger name in the text that does not exist is reported by a
  // different rule, missing-trigger.
  S().UnitList.Items(0).Trigger = 1;  // one trigger: position 1 is past the end
  for (int i = 0; i < 4; ++i) {
    TeamType t;
    t.Name = "t" + std::to_string(i);
    // -1 means no trigger and must give no finding, so of the four teams just the last is wrong: 5
    // is past the single trigger.
    t.Trigger = i == 3 ? 5 : -1;
    S().TeamList.Add(t);
  }
  std::vector<MissionFinding> f = CheckMission(S(), catalogue);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Text, "Wrong Trigger connected with Unit at cell: 300");
  EXPECT_EQ(f[0].Cell, 300);
  // The number in the text is the zero-based index, so the fourth team is Nr.3.
  EXPECT_EQ(f[1].Text, "Wrong Trigger connected with Team Nr.3");
  EXPECT_EQ(f[1].TeamIndex, 3);
  EXPECT_EQ(f[1].Status, FindingStatus::BrokenLink);
}

TEST_F(MissionCheck, WhatTheGameWouldTripOver) {
  // With the 20 characters from the equals sign on, the [TeamTypes] line comes to 150, enough for
  // the long-line rule.
  std::string longName(130, 'n');
  // One fault per expected finding: unit 1 and waypoint 7 lie outside the map, unit 2 and the cell
  // trigger name triggers that do not exist, unit 3 has an unknown country, the team type line is
  // too long, and [Custom] returns as [custom]. The good unit 0 and waypoint 98 must stay silent.
  std::vector<MissionFinding> f = Check(
      "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
      "[Waypoints]\n98=200\n7=16000\n"
      "[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
      "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n1=Greece,1TNK,256,6000,0,Guard,None\n"
      "2=Greece,1TNK,256,301,0,Guard,gone\n3=Atlantis,1TNK,256,302,0,Guard,None\n"
      "[CellTriggers]\n400=missing\n[TeamTypes]\n" +
      longName + "=1,0,7,0,0,-1,-1,0,0\n[Custom]\na=1\n[custom]\nb=2\n");
  std::vector<std::string> rules;
  for (const MissionFinding& x : f) rules.push_back(x.Rule);
  // Findings come grouped by rule, not by place in the text: unit 3 stands before the cell trigger
  // in the file, yet its kept-entry follows both missing-trigger findings.
  EXPECT_EQ(rules, (std::vector<std::string>{"outside-map", "outside-map", "missing-trigger",
                                             "missing-trigger", "kept-entry", "long-line",
                                             "repeated-section"}));
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0].Cell, 6000);  // objects come before waypoints
  EXPECT_EQ(f[1].Text, "Waypoint 7 outside the map rectangle at cell: 16000");
  EXPECT_EQ(f[2].Text, "Object at cell 301 names trigger gone, which does not exist");
  EXPECT_EQ(f[3].Cell, 400);
  EXPECT_EQ(f[4].Cell, 302);
  EXPECT_EQ(f[4].Section, "UNITS");
  EXPECT_EQ(f[5].Section, "TeamTypes");
  // Section names are compared without regard to case, and the message uses the first spelling.
  EXPECT_EQ(f[6].Text,
            "Section [Custom] appears 2 times with entries; the game reads only one of them");
}

TEST_F(MissionCheck, CountryLimitsAndTriggerParameters) {
  // Declares the first value of action 3 to be a trigger index, so that the 4 in the "fire" line
  // is checked against the trigger list.
  catalogue.ActionTypeTable[3] = {"Force Trigger", ParamKind::Trigger, ParamKind::None,
                                  ParamKind::None};
  std::vector<MissionFinding> f = Check(
      "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n"
      "[Greece]\nCredits=10\nMaxUnit=0\n[Waypoints]\n98=200\n"
      "[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
      "fire=0,1,0,0,1,-1,-1,0,-1,-1,3,4,-1,-1,0,-1,-1,-1\n"
      "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n");
  // "fire" names trigger 4 while just 0 and 1 exist, and the one unit exceeds a MaxUnit of 0. Zero
  // is thus a real limit; GoodMission, which has no MaxUnit line, gives no such finding.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Rule, "missing-trigger");
  EXPECT_EQ(f[0].TriggerIndex, 1);
  EXPECT_EQ(f[1].Text, "Country Greece has 1 vehicles, more than its MaxUnit of 0");
}

TEST_F(MissionCheck, PowerSumsSplitUsageFromProduction) {
  // The three types are those of the two structures and the unit below. Their values are chosen so
  // that each possible way of summing gives a different result.
  catalogue.ObjectTypeTable[54].Power = 100;
  catalogue.ObjectTypeTable[55].Power = -1;
  catalogue.ObjectTypeTable[0].Power = -20;
  Load(
      "[STRUCTURES]\n0=Greece,POWR,256,10,0,None,0,0\n1=Greece,FACT,256,12,0,None,0,0\n"
      "[UNITS]\n0=Greece,1TNK,256,14,0,Guard,None\n");
  std::vector<PowerBalance> power = PowerBalances(S(), catalogue);
  // The -20 counts as a usage of 20, but the -1 is taken off production: 100 - 1 = 99. Usage would
  // be 21 and production 100 if the sign alone decided.
  EXPECT_EQ(power[1].Usage, 20);
  EXPECT_EQ(power[1].Production, 99);
  // Country 0 owns nothing here, so the sums must be kept per country.
  EXPECT_EQ(power[0].Usage, 0);
  EXPECT_EQ(PlayerCountry(S(), catalogue), 1);  // the default of the basic value
}

// A map whose [Basic] names no Player is a multiplayer map: no campaign rule of credits, start
// point, win or lose trigger applies; its start waypoints 0 to 7 are checked instead.
TEST_F(MissionCheck, MultiplayerMapsHaveTheirOwnRules) {
  const std::string map =
      "[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n";
  struct Case {
    const char* name;
    std::string text;
    MissionKind kind;
    std::vector<std::string> rules;
  };
  // The start waypoints 0 and 7 are the two ends of the range. An empty Player counts as none, and
  // 98=-1 counts as not set, so it is not reported as outside the map. With starts 0 and 1 the
  // count of two is met although 1 lies outside; that one gets mp-start-outside instead of
  // outside-map, while waypoint 9 is no start and gets the general rule.
  const Case cases[] = {
      {"two starts",
       "[Basic]\nName=mp\n" + map + "[Waypoints]\n0=200\n7=330\n",
       MissionKind::Multiplayer,
       {}},
      {"an empty Player line",
       "[Basic]\nPlayer=\n" + map + "[Waypoints]\n0=200\n1=330\n",
       MissionKind::Multiplayer,
       {}},
      {"one start",
       "[Basic]\nName=mp\n" + map + "[Waypoints]\n3=200\n98=-1\n",
       MissionKind::Multiplayer,
       {"mp-starts"}},
      {"no start", "[Basic]\nName=mp\n" + map, MissionKind::Multiplayer, {"mp-starts"}},
      {"a start outside",
       "[Basic]\nName=mp\n" + map + "[Waypoints]\n0=200\n1=16000\n9=16001\n",
       MissionKind::Multiplayer,
       {"mp-start-outside", "outside-map"}},
      {"a campaign mission keeps its rules",
       "[Basic]\nPlayer=Greece\n" + map,
       MissionKind::Campaign,
       {"no-credits", "no-start", "no-win", "no-lose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MissionFinding> f = Check(c.text);
    EXPECT_EQ(MissionKindOf(S()), c.kind);
    std::vector<std::string> rules;
    for (const MissionFinding& x : f) rules.push_back(x.Rule);
    // Compares the full list, so a campaign rule that fired on a multiplayer map would fail here
    // as well.
    EXPECT_EQ(rules, c.rules);
  }
  std::vector<MissionFinding> f = Check(cases[2].text);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Status, FindingStatus::Missing);
  EXPECT_EQ(f[0].Text,
            "Multiplayer map with 1 of the start waypoints 0 to 7 set; it needs at least two");
  f = Check(cases[4].text);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Status, FindingStatus::BrokenLink);
  EXPECT_EQ(f[0].Text, "Start waypoint 1 outside the map rectangle at cell: 16000");
  EXPECT_EQ(f[0].Cell, 16000);
  EXPECT_EQ(f[1].Text, "Waypoint 9 outside the map rectangle at cell: 16001");
  // A Player set in the editor makes the map a campaign mission.
  Load(cases[0].text);
  // The text has no Player line, yet the loaded section must hold a Player key: the loop marks an
  // entry and adds none. The Edited mark alone turns the map into a campaign mission.
  for (auto& [key, line] : S().FileSections["Basic"].Keys) {
    if (key == "Player") line.Edited = true;
  }
  EXPECT_EQ(MissionKindOf(S()), MissionKind::Campaign);
  EXPECT_EQ(MissionKindName(MissionKind::Campaign), "campaign");
  EXPECT_EQ(MissionKindName(MissionKind::Multiplayer), "multiplayer");
}

// The "outside the map" rule at the rectangle's edges, columns and rows alike.
TEST_F(MissionCheck, OutsideTheMapAtTheRectanglesEdges) {
  const int x = 10, y = 20, width = 30, height = 40;
  struct Case {
    int column, row;
    bool outside;
  };
  // Columns 10 to 39 and rows 20 to 59 are inside, so 40 and 60 are the first ones outside. The
  // other coordinate stays 5 inside its edge, so that one edge is tested at a time.
  const Case cases[] = {
      {x - 1, y + 5, true},           {x, y + 5, false},         {x + width - 1, y + 5, false},
      {x + width, y + 5, true},       {x + 5, y - 1, true},      {x + 5, y, false},
      {x + 5, y + height - 1, false}, {x + 5, y + height, true},
  };
  for (const Case& c : cases) {
    // Cells are numbered row by row, so one number carries both coordinates.
    const int cell = c.row * kGridColumns + c.column;
    SCOPED_TRACE("column " + std::to_string(c.column) + ", row " + std::to_string(c.row));
    // Puts a unit, a waypoint and a cell trigger on the same cell. Trigger "t" is defined so that
    // the cell trigger has a real one to name.
    const std::string text = "[Basic]\nPlayer=Greece\n[Map]\nX=" + std::to_string(x) +
                             "\nY=" + std::to_string(y) + "\nWidth=" + std::to_string(width) +
                             "\nHeight=" + std::to_string(height) +
                             "\n[UNITS]\n0=Greece,1TNK,256," + std::to_string(cell) +
                             ",0,Guard,None\n[Waypoints]\n5=" + std::to_string(cell) +
                             "\n[Trigs]\nt=0,1,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n"
                             "[CellTriggers]\n" +
                             std::to_string(cell) + "=t\n";
    int found = 0;
    for (const MissionFinding& f : Check(text)) {
      // The text has no credits and no win or lose trigger, so findings of other rules are passed
      // over.
      if (f.Rule != "outside-map") continue;
      ++found;
      EXPECT_EQ(f.Cell, cell);
    }
    EXPECT_EQ(found, c.outside ? 3 : 0) << "object, waypoint and cell trigger";
  }
}

// A trigger action naming a team type by its index: the last team type is there, the index equal
// to the number of team types is not (nor is the trigger index equal to the number of triggers).
TEST_F(MissionCheck, AnActionNamingTheTeamTypeIndexEqualToTheirNumber) {
  catalogue.ActionTypeTable[4] = {"Create Team", ParamKind::TeamType, ParamKind::None,
                                  ParamKind::None};
  catalogue.ActionTypeTable[3] = {"Force Trigger", ParamKind::Trigger, ParamKind::None,
                                  ParamKind::None};
  const std::string teams = "[TeamTypes]\nt0=1,0,7,0,0,-1,-1,0,0\nt1=1,0,7,0,0,-1,-1,0,0\n";
  struct Case {
    int action, value;
    const char* rule;  // nullptr: no finding
  };
  // Two team types; two triggers: "win" and the one under test.
  const Case cases[] = {
      {4, 1, nullptr}, {4, 2, "missing-team"}, {3, 1, nullptr}, {3, 2, "missing-trigger"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.action) + " naming " + std::to_string(c.value));
    const std::string trigger = "act=0,1,0,0,1,-1,-1,0,-1,-1," + std::to_string(c.action) + "," +
                                std::to_string(c.value) + ",-1,-1,0,-1,-1,-1\n";
    std::vector<std::string> rules;
    std::string text = GoodMission(teams);
    // Must match the line in GoodMission character for character, or find fails and the insert
    // lands in the wrong place. Inserting right behind it gives the new trigger index 1 and keeps
    // it inside [Trigs].
    const std::string win = "win=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n";
    text.insert(text.find(win) + win.size(), trigger);
    for (const MissionFinding& f : Check(text)) {
      rules.push_back(f.Rule);
      if (f.Rule == "missing-team" || f.Rule == "missing-trigger") {
        EXPECT_EQ(f.TriggerIndex, 1);
      }
    }
    EXPECT_EQ(rules, c.rule ? std::vector<std::string>{c.rule} : std::vector<std::string>{});
  }
}

// The game stages a packed section's blocks in 32000 bytes: a map of cells that do not compress
// saves and reads back in the editor, but the game cannot read it, and the check says so.
TEST_F(MissionCheck, APackedMapTooLargeForTheGame) {
  // A fixed seed gives the same bytes on each run, so the packed size does not vary between runs.
  std::mt19937 random(7);
  std::vector<uint8_t> noise(kBlockOutputSize);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  std::string packed = "[MapPack]\n";
  for (const std::string& line : Base64Lines(PackPayloadBlocks(noise))) packed += line + "\n";
  std::string plain = "[MapPack]\n";
  // The same amount of data, but zeros compress well, which shows that the rule goes by the packed
  // size and not by the unpacked one.
  for (const std::string& line :
       Base64Lines(PackPayloadBlocks(std::vector<uint8_t>(kBlockOutputSize, 0)))) {
    plain += line + "\n";
  }
  for (const auto& [text, fires] : {std::pair{packed, true}, std::pair{plain, false}}) {
    std::vector<std::string> found;
    for (const MissionFinding& f : Check(GoodMission(text))) {
      if (f.Rule == "packed-size") found.push_back(f.Text);
    }
    ASSERT_EQ(found.size(), fires ? 1u : 0u);
    if (fires) {
      // Pins just the first digit of the size, so a small change in the encoder's output does not
      // break the test.
      EXPECT_NE(found[0].find("[MapPack] holds 4"), std::string::npos) << found[0];
      EXPECT_NE(found[0].find("more than the 32000"), std::string::npos) << found[0];
    }
  }
}

// Two triggers or team types whose names differ only in letter case: the game links every
// reference to the first, so the second is a finding.
TEST_F(MissionCheck, NamesDifferingOnlyInCase) {
  const std::string trig = "=0,1,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n";
  // Opens [Trigs] a second time; its entries join those of GoodMission, which puts "win" at 0,
  // "man1" at 1 and "mAn1" at 2. The repeated section can bring findings of its own, hence the
  // filter by rule below.
  std::vector<MissionFinding> f =
      Check(GoodMission("[Trigs]\nman1" + trig + "mAn1" + trig + "other" + trig +
                        "[TeamTypes]\nhunt=1,0,7,0,0,-1,-1,0,0\nHUNT=1,0,7,0,0,-1,-1,0,0\n"));
  std::vector<const MissionFinding*> named;
  for (const MissionFinding& x : f) {
    if (x.Rule == "name-case") named.push_back(&x);
  }
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0]->Text,
            "triggers man1 and mAn1 differ only in letter case; the game links every reference "
            "to man1");
  EXPECT_EQ(named[0]->TriggerIndex, 2);  // after "win" and "man1"
  EXPECT_EQ(named[0]->Status, FindingStatus::BrokenLink);
  // HUNT, the later of the two team types, carries the finding, just as the later trigger does.
  EXPECT_EQ(named[1]->TeamIndex, 1);
  EXPECT_EQ(CheckTexts(GoodMission()), Texts{});
}

// Every real file is checked without harm, and the findings point where they say.
TEST(MissionCheckCorpus, EveryFileIsCheckedAndFindingsPointInsideTheGrid) {
  // Without real files the test is skipped, so a run without them does not count as a pass.
  if (CorpusFiles().empty()) GTEST_SKIP() << "no corpus";
  const Catalogue& catalogue = ShippedCatalogue();
  ScriptedFeedback feedback;
  for (const std::filesystem::path& file : CorpusFiles()) {
    TempDir dir;
    // A new scenario for each file, cleared before loading, so nothing carries over from the file
    // before.
    auto s = std::make_unique<Scenario>();
    ClearScenario(*s);
    LoadScenario(*s, catalogue, file, feedback);
    const bool multiplayer = MissionKindOf(*s) == MissionKind::Multiplayer;
    for (const MissionFinding& f : CheckMission(*s, catalogue, s->LoadedText)) {
      // No campaign rule on a map without a Player.
      if (multiplayer) {
        for (const char* text : {"Player is out of credits", "Waypoint 98 not set",
                                 "No Win-Trigger added", "No Lose-Trigger added"}) {
          EXPECT_NE(f.Text, text) << file;
        }
      }
      EXPECT_FALSE(f.Text.empty()) << file;
      EXPECT_LT(f.Cell, kGridCells) << file;
      // Just the upper end is tested. With an empty list the count is 0, so a finding that
      // concerns no trigger must hold a negative index to pass; the same goes for teams.
      EXPECT_LT(f.TriggerIndex, s->TriggerList.Count()) << file;
      EXPECT_LT(f.TeamIndex, s->TeamList.Count()) << file;
    }
  }
}

}  // namespace
}  // namespace brindle::test
