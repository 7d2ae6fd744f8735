#include "model/game_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/test_support.h"

namespace brindle {
namespace {

using test::ScriptedFeedback;
using test::TempDir;

// A well-formed catalogue; entries can be overridden by section and key before writing.
class CatalogueText {
 public:
  CatalogueText() {
    Pairs("JaNein", 2);
    for (int k = 1; k <= 65; ++k) Set("Tutorial", k, "Tutorial text " + std::to_string(k));
    for (int k = 0; k < 28; ++k) Set("Parameter", k, "Label " + std::to_string(k));
    Pairs("Music", 31);
    for (int k = 0; k < 20; ++k) Set("Spieler", k, "House" + std::to_string(k) + "*Country " + std::to_string(k));
    Pairs("Speech", 116);
    Pairs("SoundEffects", 140);
    Pairs("CarryOverM", 4);
    for (int k = 0; k < 256; ++k) Set("Graphics", k, std::to_string(k + 1000) + "*PIC" + std::to_string(k));
    for (int k = 0; k < 17; ++k) Set("TeamTypeActions", k, "Team action " + std::to_string(k) + "*1");
    for (int k = 0; k < 45; ++k) Set("LEVELS", k, "SCG" + std::to_string(k) + "EA*" + std::to_string(k % 3) + "*Level " + std::to_string(k));
    for (int k = 0; k < 33; ++k) Set("TriggerEvents", k, "Event " + std::to_string(k) + "*4*1");
    for (int k = 0; k < 37; ++k) Set("TriggerActions", k, "Action " + std::to_string(k) + "*0*9*16");
    Pairs("Terrain", 26);
    Pairs("UCommands", 24);
    for (int k = 0; k < 102; ++k) Set("Videos", k, "MOVIE" + std::to_string(k) + "*x*y");
    for (int k = 0; k < 8; ++k) Set("SpecialW", k, "Special " + std::to_string(k));
    const char* sections[] = {"VEHICLE", "INFANTRY", "SHIPS", "STRUCTURES", "AIRCRAFT"};
    for (int kind = 1; kind <= 5; ++kind) {
      for (int n = 0; n < kKindCount[kind]; ++n) {
        std::string id = std::string(sections[kind - 1]).substr(0, 3) + std::to_string(n);
        Set(sections[kind - 1], n, id + "*" + id + " name*1*" + std::to_string(n + 1));
      }
    }
    for (int k = 1; k <= 24; ++k) Set("BASIC", k, "Key" + std::to_string(k) + "*1*Help*" + std::to_string(k));
  }

  void Set(const std::string& section, int key, const std::string& value) {
    sections_[section][key] = value;
  }
  void Remove(const std::string& section, int key) { sections_[section].erase(key); }
  void Option(const std::string& key, const std::string& value) { options_[key] = value; }

  std::string Text() const {
    std::ostringstream out;
    for (const auto& [name, keys] : sections_) {
      out << "[" << name << "]\r\n";
      for (const auto& [key, value] : keys) out << key << "=" << value << "\r\n";
    }
    out << "[OPTIONS]\r\n";
    for (const auto& [key, value] : options_) out << key << "=" << value << "\r\n";
    return out.str();
  }

 private:
  void Pairs(const std::string& section, int count) {
    for (int k = 0; k < count; ++k) {
      Set(section, k, section + "Id" + std::to_string(k) + "*" + section + " " + std::to_string(k));
    }
  }
  std::map<std::string, std::map<int, std::string>> sections_;
  std::map<std::string, std::string> options_;
};

struct Loaded {
  Catalogue catalogue;
  ScriptedFeedback feedback;
  bool ok = false;
};

std::unique_ptr<Loaded> LoadText(const CatalogueText& text) {
  TempDir dir;
  test::WriteFileBytes(dir / "init.dat", text.Text());
  auto loaded = std::make_unique<Loaded>();
  loaded->ok = LoadCatalogue(loaded->catalogue, dir / "init.dat", loaded->feedback);
  return loaded;
}

bool ShowedMessage12(const Loaded& l) {
  return l.feedback.Boxes.size() == 1 && l.feedback.Boxes[0].Number == 12 &&
         l.feedback.Boxes[0].Style == 0x10;
}

TEST(LoadCatalogue, WellFormedFileFillsEveryTable) {
  auto l = LoadText(CatalogueText());
  ASSERT_TRUE(l->ok);
  EXPECT_TRUE(l->feedback.Boxes.empty());
  const Catalogue& c = l->catalogue;
  EXPECT_EQ(c.HouseTable[19].Ident, "House19");
  EXPECT_EQ(c.VideoTable[5].Display, "MOVIE5");  // videos show field 1
  EXPECT_EQ(c.GraphicsTable[3].TemplateNumber, 1003);
  EXPECT_EQ(c.LevelTable[4].Group, 1);
  EXPECT_EQ(c.ActionTypeTable[36].Param3Kind, 16);
  EXPECT_EQ(c.TutorialTexts[64], "Tutorial text 65");
  const ObjectType& firstInfantry = c.ObjectTypeTable[22];
  EXPECT_EQ(firstInfantry.Kind, kKindInfantry);
  EXPECT_EQ(firstInfantry.Number, 0);
  EXPECT_EQ(firstInfantry.Ident, "INF0");
  EXPECT_EQ(c.ObjectTypeTable[121].Kind, kKindAircraft);
  EXPECT_EQ(c.BasicTable[23].Key, "Key24");
  EXPECT_TRUE(c.OptionBackground);
  EXPECT_EQ(c.WaypointColour, 0xFFFFFFu);
  EXPECT_EQ(c.CellTriggerColour, 0x80u);
}

TEST(LoadCatalogue, ObjectEntriesTakeFourOrMoreFields) {
  CatalogueText text;
  text.Set("VEHICLE", 0, "4TNK*Mammoth*1*1");
  text.Set("STRUCTURES", 0, "POWR*Power Plant*2*1*100");
  text.Set("STRUCTURES", 1, "APWR*Advanced*2*2*200*extra");
  text.Set("STRUCTURES", 2, "SHORT*three*2");
  auto l = LoadText(text);
  ASSERT_TRUE(l->ok);  // a short object entry is skipped without the failure message
  const auto& t = l->catalogue.ObjectTypeTable;
  EXPECT_EQ(t[0].Power, 0);
  EXPECT_EQ(t[54].Power, 100);
  EXPECT_EQ(t[55].Power, 200);
  EXPECT_EQ(t[56].Kind, kKindNone);
  EXPECT_TRUE(t[56].Ident.empty());
}

TEST(LoadCatalogue, MalformedValidatedEntriesShowMessage12) {
  struct Case {
    const char* name;
    void (*change)(CatalogueText&);
  };
  const Case cases[] = {
      {"music with three fields", [](CatalogueText& t) { t.Set("Music", 3, "a*b*c"); }},
      {"video with two fields", [](CatalogueText& t) { t.Set("Videos", 0, "a*b"); }},
      {"missing house", [](CatalogueText& t) { t.Remove("Spieler", 7); }},
      {"64 tutorial keys", [](CatalogueText& t) { t.Remove("Tutorial", 65); }},
      {"66 tutorial keys", [](CatalogueText& t) { t.Set("Tutorial", 66, "extra"); }},
      {"template number not a number", [](CatalogueText& t) { t.Set("Graphics", 9, "x*PIC"); }},
      {"basic with three fields", [](CatalogueText& t) { t.Set("BASIC", 24, "Key*1*Help"); }},
  };
  for (const Case& c : cases) {
    CatalogueText text;
    c.change(text);
    auto l = LoadText(text);
    EXPECT_FALSE(l->ok) << c.name;
    EXPECT_TRUE(ShowedMessage12(*l)) << c.name;
  }
}

TEST(LoadCatalogue, TolerantWhereTheFormatAllows) {
  CatalogueText text;
  text.Set("Music", 0, "BIGF226M*Bigfoot*");  // a trailing separator adds no field
  text.Remove("Parameter", 5);                // labels are not validated
  text.Option("Hintergrund", "0");
  text.Option("WaypointColor", "$FF00");
  text.Option("CellTriggerColor", "0x0000FF");
  text.Option("Einheiten", "nonsense");
  auto l = LoadText(text);
  ASSERT_TRUE(l->ok);
  EXPECT_EQ(l->catalogue.MusicTable[0].Display, "Bigfoot");
  EXPECT_EQ(l->catalogue.ParamKindLabels[5], "Error");
  EXPECT_FALSE(l->catalogue.OptionBackground);
  EXPECT_TRUE(l->catalogue.OptionUnits);
  EXPECT_EQ(l->catalogue.WaypointColour, 0xFF00u);
  EXPECT_EQ(l->catalogue.CellTriggerColour, 0xFFu);
}

TEST(LoadCatalogue, MissingFileShowsMessage12) {
  Catalogue c;
  ScriptedFeedback feedback;
  EXPECT_FALSE(LoadCatalogue(c, "/nonexistent/init.dat", feedback));
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 12);
}

TEST(SplitFields, FollowsTheSeparatorRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitFields("", '*'), V{});
  EXPECT_EQ(SplitFields("a*b*", '*'), (V{"a", "b"}));
  EXPECT_EQ(SplitFields("a**b", '*'), (V{"a", "", "b"}));
  EXPECT_EQ(SplitFields("*a", '*'), (V{"", "a"}));
  EXPECT_EQ(SplitFields("*", '*'), (V{""}));
  EXPECT_EQ(SplitFields("x>y", '>'), (V{"x", "y"}));
}

TEST(ParseNumber, WrapsSmallNegativesAndRejectsOtherText) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  for (const Case& c : {Case{"-1", -1}, Case{"-2", 254}, Case{"-255", 1}, Case{"-64001", 1535},
                        Case{"  42", 42}, Case{"+7", 7}, Case{"$1F", 31}, Case{"0x10", 99},
                        Case{"12 ", 99}, Case{"", 99}, Case{"abc", 99}, Case{"99999999999", 99},
                        Case{"0", 0}}) {
    EXPECT_EQ(ParseNumber(c.text, 99), c.expected) << c.text;
  }
}

class Lookups : public ::testing::Test {
 protected:
  void SetUp() override {
    auto l = LoadText(CatalogueText());
    ASSERT_TRUE(l->ok);
    c = l->catalogue;
    c.HouseTable[3] = {"Greece", "Greece (Allies)"};
    c.HouseTable[9] = {"greece", "Duplicate"};
  }
  Catalogue c;
  Scenario s;
};

TEST_F(Lookups, FindInTableIgnoresCaseAndTakesTheFirst) {
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByIdent, "GREECE"), 3);
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByDisplay, "duplicate"), 9);
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByIdent, "Atlantis"), 20);
  EXPECT_EQ(FindInTable(c, TableId::Sound, FindMode::ByIdent, "x"), std::nullopt);
  EXPECT_EQ(FindInTable(c, TableId::Terrain, FindMode::ByDisplay, "x"), std::nullopt);
  EXPECT_EQ(FindInTable(c, TableId::ObjectType, FindMode::ByKindNumber, "2", kKindInfantry), 24);
  EXPECT_EQ(FindInTable(c, TableId::ObjectType, FindMode::ByIdent, "str0"), 54);
}

TEST_F(Lookups, GraphicsIndexOfGives255ForUnknownNumbers) {
  EXPECT_EQ(GraphicsIndexOf(c, 1000), 0);
  EXPECT_EQ(GraphicsIndexOf(c, 1200), 200);
  EXPECT_EQ(GraphicsIndexOf(c, 7), 255);
}

TEST_F(Lookups, ParseBoundedUsesTheKindsRange) {
  EXPECT_EQ(ParseBounded(4, "25"), 1);
  EXPECT_EQ(ParseBounded(4, "19"), 19);
  EXPECT_EQ(ParseBounded(8, "0"), 1);
  EXPECT_EQ(ParseBounded(9, ""), 1);
  EXPECT_EQ(ParseBounded(9, "0"), 0);
  EXPECT_EQ(ParseBounded(25, "121"), 121);
  EXPECT_EQ(ParseBounded(25, "122"), 1);
}

TEST_F(Lookups, ParamIndexOfLooksUpOrFallsBackTo1) {
  EXPECT_EQ(ParamIndexOf(c, 4, FindMode::ByDisplay, "Greece (Allies)"), 3);
  EXPECT_EQ(ParamIndexOf(c, 4, FindMode::ByDisplay, "nowhere"), 1);
  EXPECT_EQ(ParamIndexOf(c, 14, FindMode::ByIdent, "anything"), 1);  // mode not answered
  EXPECT_EQ(ParamIndexOf(c, 1, FindMode::ByDisplay, "-3"), 253);
  EXPECT_EQ(ParamIndexOf(c, 10, FindMode::ByDisplay, "x"), 0);
  EXPECT_EQ(ParamIndexOf(c, 18, FindMode::ByIdent, "INF3"), 25);
}

TEST_F(Lookups, FillParamChoiceForWaypointsSelectsOnlyUsedOnes) {
  s.Waypoints.fill(-1);
  s.Waypoints[2] = 100;
  s.Waypoints[7] = 200;
  ParamChoice used = FillParamChoice(c, s, 7, 9, true);
  EXPECT_EQ(used.Items, (std::vector<std::string>{"2", "7"}));
  EXPECT_EQ(used.Selected, 1);
  EXPECT_TRUE(used.NumberVisible);
  EXPECT_TRUE(used.NumberText.empty());
  s.Waypoints[7] = -1;
  EXPECT_EQ(FillParamChoice(c, s, 7, 9, true).Selected, -1);
}

TEST_F(Lookups, FillParamChoiceHidesOrShowsByKind) {
  ParamChoice none = FillParamChoice(c, s, 3, 0, true);
  EXPECT_FALSE(none.ListVisible);
  EXPECT_FALSE(none.NumberVisible);
  ParamChoice number = FillParamChoice(c, s, 42, 1, true);
  EXPECT_FALSE(number.ListVisible);
  EXPECT_EQ(number.NumberText, "42");
  ParamChoice plain = FillParamChoice(c, s, 42, 1, false);
  EXPECT_TRUE(plain.ListVisible);
  EXPECT_TRUE(plain.Items.empty());
  ParamChoice houses = FillParamChoice(c, s, 3, 4, false);
  EXPECT_EQ(houses.Items.size(), 20u);
  EXPECT_EQ(houses.Selected, 3);
  EXPECT_EQ(FillParamChoice(c, s, 25, 4, false).Selected, -1);
  ParamChoice numbers = FillParamChoice(c, s, 0, 8, false);
  EXPECT_EQ(numbers.Items.front(), "1");
  EXPECT_EQ(numbers.Items.size(), 15u);
  EXPECT_EQ(FillParamChoice(c, s, 0, 19, false).Items.size(), 6u);  // ships
}

TEST_F(Lookups, FileAndDisplayTexts) {
  s.CustomBriefingCount = 2;
  s.CustomBriefings[1] = "first own";
  s.CustomBriefings[2] = "second own";
  EXPECT_EQ(ParamFileText(c, s, 27, 66), "first own");
  EXPECT_EQ(ParamFileText(c, s, 27, 1), "Tutorial text 1");
  EXPECT_EQ(ParamFileText(c, s, 27, 68), "");
  EXPECT_EQ(ParamFileText(c, s, 18, 0), "INF0");
  EXPECT_EQ(ParamFileText(c, s, 4, 3), "Greece");
  EXPECT_EQ(ParamFileText(c, s, 12, 3), "");
  EXPECT_EQ(ParamDisplayText(c, s, 4, 3), "Greece (Allies)");
  EXPECT_EQ(ParamDisplayText(c, s, 18, 2), "INF2 name");
  EXPECT_EQ(ParamDisplayText(c, s, 9, 12), "12");
  EXPECT_EQ(ParamDisplayText(c, s, 4, 99), "");
  s.TriggerList.Items(NewTriggerRecord(s)).Name = "alarm";
  EXPECT_EQ(ParamDisplayText(c, s, 10, 0), "alarm");
  EXPECT_EQ(ParamDisplayText(c, s, 10, 1), "");
}

}  // namespace
}  // namespace brindle

namespace brindle {
namespace {

// The folder with init.dat wins over the executable's folder; both end in a separator.
TEST(ProgramDirFor, PrefersTheCurrentFolderWhenItHoldsTheCatalogue) {
  test::TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto withoutCatalogue = ProgramDirFor("/usr/bin/whatever");
  test::WriteFileBytes(dir / "init.dat", "");
  const auto withCatalogue = ProgramDirFor("/usr/bin/whatever");
  std::filesystem::current_path(previous);

  EXPECT_EQ(withCatalogue, dir.Path() / "");
  EXPECT_NE(withoutCatalogue, dir.Path() / "");
  // Otherwise the running program's own folder, whatever argv[0] says.
  EXPECT_TRUE(std::filesystem::exists(withoutCatalogue / "model_tests")) << withoutCatalogue;
  EXPECT_EQ(withoutCatalogue.filename(), "");
}

}  // namespace
}  // namespace brindle
