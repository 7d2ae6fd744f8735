#include "scenario_io/mission_check.h"

#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace brindle::test {
namespace {

using Texts = std::vector<std::string>;

class MissionCheck : public ScenarioIo {
 protected:
  void SetUp() override {
    // The check finds the player in the eighth basic value, as the shipped catalogue has it.
    catalogue.BasicTable[1] = {"Intro", ParamKind::Video, "Video", ""};
    catalogue.BasicTable[7] = {"Player", ParamKind::House, "Country", "Greece"};
  }

  // A mission none of the rules find fault with: the tests below break one thing each.
  static std::string GoodMission(const std::string& extra = "") {
    return "[Basic]\nName=x\nPlayer=Greece\nNewINIFormat=3\n"
           "[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
           "[Waypoints]\n98=200\n[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
           "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n" +
           extra;
  }

  std::vector<MissionFinding> Check(const std::string& text) {
    Load(text);
    return CheckMission(S(), catalogue, S().LoadedText);
  }

  Texts CheckTexts(const std::string& text) {
    Texts out;
    for (const MissionFinding& f : Check(text)) out.push_back(f.Text);
    return out;
  }
};

TEST_F(MissionCheck, AGoodMissionHasNoFinding) { EXPECT_EQ(CheckTexts(GoodMission()), Texts{}); }

TEST_F(MissionCheck, TheEssentialsInTheirOrder) {
  std::vector<MissionFinding> f = Check("[Basic]\nPlayer=Greece\n[Map]\nWidth=126\nHeight=126\n");
  Texts texts;
  for (const MissionFinding& x : f) texts.push_back(x.Text);
  EXPECT_EQ(texts, (Texts{"Not Units added", "Player is out of credits", "Waypoint 98 not set",
                          "Fullsize Maps only available with Mission-CD 2", "No Win-Trigger added",
                          "No Lose-Trigger added"}));
  for (const MissionFinding& x : f) EXPECT_EQ(x.Status, FindingStatus::Missing);
}

TEST_F(MissionCheck, FullsizeNeedsBothSidesAbove125) {
  struct Case {
    int width, height;
    bool fires;
  };
  for (Case c : {Case{126, 125, false}, Case{125, 126, false}, Case{126, 126, true}}) {
    Load("[Map]\nWidth=" + std::to_string(c.width) + "\nHeight=" + std::to_string(c.height));
    bool fired = false;
    for (const MissionFinding& f : CheckMission(S(), catalogue)) fired |= f.Rule == "fullsize";
    EXPECT_EQ(fired, c.fires) << c.width << "x" << c.height;
  }
}

TEST_F(MissionCheck, BrokenTriggerLinksOfUnitsAndTeams) {
  Load(GoodMission());
  S().UnitList.Items(0).Trigger = 1;  // one trigger: position 1 is past the end
  for (int i = 0; i < 4; ++i) {
    TeamType t;
    t.Name = "t" + std::to_string(i);
    t.Trigger = i == 3 ? 5 : -1;
    S().TeamList.Add(t);
  }
  std::vector<MissionFinding> f = CheckMission(S(), catalogue);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Text, "Wrong Trigger connected with Unit at cell: 300");
  EXPECT_EQ(f[0].Cell, 300);
  EXPECT_EQ(f[1].Text, "Wrong Trigger connected with Team Nr.3");
  EXPECT_EQ(f[1].TeamIndex, 3);
  EXPECT_EQ(f[1].Status, FindingStatus::BrokenLink);
}

TEST_F(MissionCheck, WhatTheGameWouldTripOver) {
  std::string longName(130, 'n');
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
  EXPECT_EQ(f[6].Text,
            "Section [Custom] appears 2 times with entries; the game reads only one of them");
}

TEST_F(MissionCheck, CountryLimitsAndTriggerParameters) {
  catalogue.ActionTypeTable[3] = {"Force Trigger", ParamKind::Trigger, ParamKind::None,
                                  ParamKind::None};
  std::vector<MissionFinding> f = Check(
      "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n"
      "[Greece]\nCredits=10\nMaxUnit=0\n[Waypoints]\n98=200\n"
      "[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
      "fire=0,1,0,0,1,-1,-1,0,-1,-1,3,4,-1,-1,0,-1,-1,-1\n"
      "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Rule, "missing-trigger");
  EXPECT_EQ(f[0].TriggerIndex, 1);
  EXPECT_EQ(f[1].Text, "Country Greece has 1 vehicles, more than its MaxUnit of 0");
}

TEST_F(MissionCheck, PowerSumsSplitUsageFromProduction) {
  catalogue.ObjectTypeTable[54].Power = 100;
  catalogue.ObjectTypeTable[55].Power = -1;
  catalogue.ObjectTypeTable[0].Power = -20;
  Load(
      "[STRUCTURES]\n0=Greece,POWR,256,10,0,None,0,0\n1=Greece,FACT,256,12,0,None,0,0\n"
      "[UNITS]\n0=Greece,1TNK,256,14,0,Guard,None\n");
  std::vector<PowerBalance> power = PowerBalances(S(), catalogue);
  EXPECT_EQ(power[1].Usage, 20);
  EXPECT_EQ(power[1].Production, 99);
  EXPECT_EQ(power[0].Usage, 0);
  EXPECT_EQ(PlayerCountry(S(), catalogue), 1);  // the default of the basic value
}

// Every real file is checked without harm, and the findings point where they say.
TEST(MissionCheckCorpus, EveryFileIsCheckedAndFindingsPointInsideTheGrid) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no corpus";
  const Catalogue& catalogue = ShippedCatalogue();
  ScriptedFeedback feedback;
  for (const std::filesystem::path& file : CorpusFiles()) {
    TempDir dir;
    auto s = std::make_unique<Scenario>();
    ClearScenario(*s);
    LoadScenario(*s, catalogue, file, feedback);
    for (const MissionFinding& f : CheckMission(*s, catalogue, s->LoadedText)) {
      EXPECT_FALSE(f.Text.empty()) << file;
      EXPECT_LT(f.Cell, kGridCells) << file;
      EXPECT_LT(f.TriggerIndex, s->TriggerList.Count()) << file;
      EXPECT_LT(f.TeamIndex, s->TeamList.Count()) << file;
    }
  }
}

}  // namespace
}  // namespace brindle::test
