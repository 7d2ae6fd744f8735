/*
 * Exercises the loading of an init.dat catalogue and the lookups that work on it, with generated
 * files in place of a fixed sample. CatalogueText builds a valid text in memory, a test alters
 * single entries, and LoadText writes it to a temporary folder, reads it back and returns tables,
 * options, error and result together. The Lookups fixture repeats that load for each of its tests
 * and then edits two houses, so expected indices follow from the generated counts. The last test
 * concerns the program folder and changes the working directory of the process for a moment.
 */
#include "model/game_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "scenario_io/catalogue_file.h"
#include "support/test_support.h"

namespace brindle {
namespace {

using test::ScriptedFeedback;
using test::TempDir;

// A well-formed catalogue; entries can be overridden by section and key before writing.
class CatalogueText {
 public:
  // Tutorial and BASIC keys start at 1 while the other sections start at 0, so BASIC key 24 lands
  // in row 23 of its table and tutorial key 65 in row 64. The counts matter: removing a house or a
  // tutorial key makes the load fail.
  CatalogueText() {
    Pairs("JaNein", 2);
    for (int k = 1; k <= 65; ++k) Set("Tutorial", k, "Tutorial text " + std::to_string(k));
    for (int k = 0; k < 28; ++k) Set("Parameter", k, "Label " + std::to_string(k));
    Pairs("Music", 31);
    for (int k = 0; k < 20; ++k)
      Set("Spieler", k, "House" + std::to_string(k) + "*Country " + std::to_string(k));
    Pairs("Speech", 116);
    Pairs("SoundEffects", 140);
    Pairs("CarryOverM", 4);
    // The offset of 1000 keeps template number and row apart: row 3 holds template 1003, so a
    // lookup that confused the two would show up.
    for (int k = 0; k < 256; ++k)
      Set("Graphics", k, std::to_string(k + 1000) + "*PIC" + std::to_string(k));
    for (int k = 0; k < 17; ++k)
      Set("TeamTypeActions", k, "Team action " + std::to_string(k) + "*1");
    // The middle field cycles through 0, 1 and 2, which gives level 4 the group 1.
    for (int k = 0; k < 45; ++k)
      Set("LEVELS", k,
          "SCG" + std::to_string(k) + "EA*" + std::to_string(k % 3) + "*Level " +
              std::to_string(k));
    // The trailing numbers are parameter kinds: 4 is House and 1 is Number.
    for (int k = 0; k < 33; ++k) Set("TriggerEvents", k, "Event " + std::to_string(k) + "*4*1");
    // Three kinds follow the name here: 0 is None, 9 is Waypoint and 16 is TeamType.
    for (int k = 0; k < 37; ++k)
      Set("TriggerActions", k, "Action " + std::to_string(k) + "*0*9*16");
    Pairs("Terrain", 26);
    Pairs("UCommands", 24);
    for (int k = 0; k < 102; ++k) Set("Videos", k, "MOVIE" + std::to_string(k) + "*x*y");
    for (int k = 0; k < 8; ++k) Set("SpecialW", k, "Special " + std::to_string(k));
    // The order must match the kind numbers 1 to 5, because the loop below takes the section name
    // from kind - 1 and the entry count from kKindCount[kind].
    const char* sections[] = {"VEHICLE", "INFANTRY", "SHIPS", "STRUCTURES", "AIRCRAFT"};
    for (int kind = 1; kind <= 5; ++kind) {
      for (int n = 0; n < kKindCount[kind]; ++n) {
        // Three letters and the number within the section, such as STR0 for the first structure.
        // The number restarts in each section, unlike the row in the joint object table.
        std::string id = std::string(sections[kind - 1]).substr(0, 3) + std::to_string(n);
        // Four fields are the least an object entry needs. The optional fifth, the power, is left
        // out.
        Set(sections[kind - 1], n, id + "*" + id + " name*1*" + std::to_string(n + 1));
      }
    }
    for (int k = 1; k <= 24; ++k)
      Set("BASIC", k, "Key" + std::to_string(k) + "*1*Help*" + std::to_string(k));
  }

  // Replaces the value if the key exists and adds the key otherwise, so tests use it both to spoil
  // an entry and to append a surplus one.
  void Set(const std::string& section, int key, const std::string& value) {
    sections_[section][key] = value;
  }
  // Leaves a gap: the keys after the removed one keep their numbers.
  void Remove(const std::string& section, int key) { sections_[section].erase(key); }
  void Option(const std::string& key, const std::string& value) { options_[key] = value; }

  // Sections come out in alphabetical order and not in the order they were set. The OPTIONS header
  // is written even without options, in which case the display options take their defaults.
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
  // Ident and display text differ on purpose in form, as in "MusicId0*Music 0", so a check can
  // tell which of the two fields was used.
  void Pairs(const std::string& section, int count) {
    for (int k = 0; k < count; ++k) {
      Set(section, k, section + "Id" + std::to_string(k) + "*" + section + " " + std::to_string(k));
    }
  }
  // Integer keys sort by value, so 10 follows 9 in the written file instead of following 1.
  std::map<std::string, std::map<int, std::string>> sections_;
  std::map<std::string, std::string> options_;
};

struct Loaded {
  Catalogue catalogue;
  DisplayOptions options;  // read from the same file, apart from the catalogue
  std::string error;
  bool ok = false;
};

// Both reads must happen before the return, since the temporary folder lives only as long as this
// call. The options are read even when the catalogue was refused, and a refused catalogue is still
// returned so that tests can look at what was filled.
std::unique_ptr<Loaded> LoadText(const CatalogueText& text) {
  TempDir dir;
  test::WriteFileBytes(dir / "init.dat", text.Text());
  auto loaded = std::make_unique<Loaded>();
  loaded->ok = LoadCatalogue(loaded->catalogue, dir / "init.dat", &loaded->error);
  loaded->options = ReadDisplayOptions(dir / "init.dat");
  return loaded;
}

// The editor shows message 12 for a refused catalogue (see the start-up tests); the reader
// only says why.
bool RefusedWithAReason(const Loaded& l) {
  // The error carries the full path before the colon, and that path changes with the temporary
  // folder, so only its constant end is searched for.
  return !l.ok && l.error.find("init.dat: ") != std::string::npos;
}

// Samples mostly first and last rows, where a wrong count or a key base off by one would show. The
// expected values derive from the numbers CatalogueText generates.
TEST(LoadCatalogue, WellFormedFileFillsEveryTable) {
  auto l = LoadText(CatalogueText());
  ASSERT_TRUE(l->ok);
  EXPECT_TRUE(l->error.empty());
  const Catalogue& c = l->catalogue;
  EXPECT_EQ(c.HouseTable[19].Ident, "House19");
  EXPECT_EQ(c.VideoTable[5].Display, "MOVIE5");  // videos show field 1
  EXPECT_EQ(c.GraphicsTable[3].TemplateNumber, 1003);
  EXPECT_EQ(c.LevelTable[4].Group, 1);
  EXPECT_EQ(c.ActionTypeTable[36].Param2Kind, ParamKind::Waypoint);
  EXPECT_EQ(c.ActionTypeTable[36].Param3Kind, ParamKind::TeamType);
  EXPECT_EQ(c.EventTypeTable[0].Param1Kind, ParamKind::House);
  EXPECT_EQ(c.TeamActionTable[16].Kind, ParamKind::Number);
  EXPECT_EQ(ParamKindLabel(c, ParamKind::TeamType), "Label 16");
  EXPECT_EQ(c.TutorialTexts[64], "Tutorial text 65");
  // The 22 vehicles take rows 0 to 21, so infantry begins at row 22 while its own numbering
  // restarts at 0.
  const ObjectType& firstInfantry = c.ObjectTypeTable[22];
  EXPECT_EQ(firstInfantry.Kind, kKindInfantry);
  EXPECT_EQ(firstInfantry.Number, 0);
  EXPECT_EQ(firstInfantry.Ident, "INF0");
  // 22 vehicles, 26 infantry, 6 ships, 61 structures and 7 aircraft make 122 rows, so the last
  // aircraft is row 121.
  EXPECT_EQ(c.ObjectTypeTable[121].Kind, kKindAircraft);
  EXPECT_EQ(c.BasicTable[23].Key, "Key24");
  // The text sets no options, so these three are the defaults.
  EXPECT_TRUE(l->options.OptionBackground);
  EXPECT_EQ(l->options.WaypointColour, 0xFFFFFFu);
  EXPECT_EQ(l->options.CellTriggerColour, 0x80u);
}

// Structures start at row 54, after 22 + 26 + 6 other objects. A fifth field is the power, a
// missing one means 0, and a sixth is ignored. The entry with three fields leaves its row 56 empty
// instead of moving later structures up.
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

TEST(LoadCatalogue, MalformedValidatedEntriesAreRefused) {
  struct Case {
    const char* name;
    void (*change)(CatalogueText&);
  };
  // Each case spoils one entry of an otherwise valid catalogue, so a refusal can only come from
  // that entry. Kinds run from 0 to 27, which makes 28 the first bad one, and the tutorial needs
  // exactly 65 keys.
  const Case cases[] = {
      {"music with three fields", [](CatalogueText& t) { t.Set("Music", 3, "a*b*c"); }},
      {"video with two fields", [](CatalogueText& t) { t.Set("Videos", 0, "a*b"); }},
      {"missing house", [](CatalogueText& t) { t.Remove("Spieler", 7); }},
      {"64 tutorial keys", [](CatalogueText& t) { t.Remove("Tutorial", 65); }},
      {"66 tutorial keys", [](CatalogueText& t) { t.Set("Tutorial", 66, "extra"); }},
      {"template number not a number", [](CatalogueText& t) { t.Set("Graphics", 9, "x*PIC"); }},
      {"basic with three fields", [](CatalogueText& t) { t.Set("BASIC", 24, "Key*1*Help"); }},
      {"event kind past the last", [](CatalogueText& t) { t.Set("TriggerEvents", 2, "E*28*0"); }},
      {"action kind negative", [](CatalogueText& t) { t.Set("TriggerActions", 5, "A*0*-1*0"); }},
      {"team action kind 99", [](CatalogueText& t) { t.Set("TeamTypeActions", 1, "T*99"); }},
      {"basic kind not a number", [](CatalogueText& t) { t.Set("BASIC", 3, "K*two*H*D"); }},
      {"basic kind past the last", [](CatalogueText& t) { t.Set("BASIC", 3, "K*255*H*D"); }},
  };
  for (const Case& c : cases) {
    CatalogueText text;
    c.change(text);
    auto l = LoadText(text);
    EXPECT_FALSE(l->ok) << c.name;
    EXPECT_TRUE(RefusedWithAReason(*l)) << c.name;
  }
}

// A refused load still fills the tables: only the row with the bad kind stays empty, and event 3
// after it is present. BASIC key 3 is row 2 because its keys start at 1.
TEST(LoadCatalogue, AnEntryWithAnUnknownKindStaysEmpty) {
  CatalogueText text;
  text.Set("TriggerEvents", 2, "Strange*28*0");
  text.Set("BASIC", 3, "Odd*30*Help*D");
  auto l = LoadText(text);
  EXPECT_FALSE(l->ok);
  EXPECT_EQ(l->catalogue.EventTypeTable[2].Name, "");
  EXPECT_EQ(l->catalogue.EventTypeTable[2].Param2Kind, ParamKind::None);
  EXPECT_EQ(l->catalogue.BasicTable[2].Key, "");
  EXPECT_EQ(l->catalogue.EventTypeTable[3].Name, "Event 3");
}

// A missing label becomes "Error", and an option that is not a number leaves its default in place.
// Colours accept both the $ and the 0x prefix, whereas ParseNumber rejects 0x.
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
  EXPECT_FALSE(l->options.OptionBackground);
  EXPECT_TRUE(l->options.OptionUnits);
  EXPECT_EQ(l->options.WaypointColour, 0xFF00u);
  EXPECT_EQ(l->options.CellTriggerColour, 0xFFu);
}

TEST(LoadCatalogue, MissingFileIsRefused) {
  Catalogue c;
  std::string error;
  EXPECT_FALSE(LoadCatalogue(c, "/nonexistent/init.dat", &error));
  EXPECT_EQ(error, "/nonexistent/init.dat: cannot be read");
}

// A separator closes a field, so a trailing one adds nothing and "*" alone gives one empty field.
// Empty fields at the start or in the middle are kept, which holds later fields at their
// positions. Empty text gives no field at all.
TEST(SplitFields, FollowsTheSeparatorRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitFields("", '*'), V{});
  EXPECT_EQ(SplitFields("a*b*", '*'), (V{"a", "b"}));
  EXPECT_EQ(SplitFields("a**b", '*'), (V{"a", "", "b"}));
  EXPECT_EQ(SplitFields("*a", '*'), (V{"", "a"}));
  EXPECT_EQ(SplitFields("*", '*'), (V{""}));
  EXPECT_EQ(SplitFields("x>y", '>'), (V{"x", "y"}));
}

// -1 stays as it is, while -2 gives 254 (256 - 2) and -64001 gives 1535 (65536 - 64001). Leading
// blanks, a plus sign and $ for hexadecimal are accepted. A trailing blank, 0x, empty text and a
// value too large for 32 bits return the fallback, here 99.
TEST(ParseNumber, WrapsSmallNegativesAndRejectsOtherText) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  for (const Case& c :
       {Case{"-1", -1}, Case{"-2", 254}, Case{"-255", 1}, Case{"-64001", 1535}, Case{"  42", 42},
        Case{"+7", 7}, Case{"$1F", 31}, Case{"0x10", 99}, Case{"12 ", 99}, Case{"", 99},
        Case{"abc", 99}, Case{"99999999999", 99}, Case{"0", 0}}) {
    EXPECT_EQ(ParseNumber(c.text, 99), c.expected) << c.text;
  }
}

class Lookups : public ::testing::Test {
 protected:
  // The catalogue is copied because the loaded one is released at the end of SetUp. If the load
  // fails, the fatal assertion keeps the test body from running on empty tables.
  void SetUp() override {
    auto l = LoadText(CatalogueText());
    ASSERT_TRUE(l->ok);
    c = l->catalogue;
    // Rows 3 and 9 get idents that differ only in case, so a lookup by ident has two candidates
    // and must settle on the lower row.
    c.HouseTable[3] = {"Greece", "Greece (Allies)"};
    c.HouseTable[9] = {"greece", "Duplicate"};
  }
  Catalogue c;
  Scenario s;
};

// Two kinds of failure are kept apart: a text not found gives the row count, 20 for houses, while
// a mode the table does not answer gives nullopt. ByKindNumber counts within the kind, so infantry
// 2 is row 22 + 2 = 24.
TEST_F(Lookups, FindInTableIgnoresCaseAndTakesTheFirst) {
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByIdent, "GREECE"), 3);
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByDisplay, "duplicate"), 9);
  EXPECT_EQ(FindInTable(c, TableId::House, FindMode::ByIdent, "Atlantis"), 20);
  EXPECT_EQ(FindInTable(c, TableId::Sound, FindMode::ByIdent, "x"), std::nullopt);
  EXPECT_EQ(FindInTable(c, TableId::Terrain, FindMode::ByDisplay, "x"), std::nullopt);
  EXPECT_EQ(FindInTable(c, TableId::ObjectType, FindMode::ByKindNumber, "2", kKindInfantry), 24);
  EXPECT_EQ(FindInTable(c, TableId::ObjectType, FindMode::ByIdent, "str0"), 54);
}

// With 256 rows, 255 is also the index of the last one, so the result alone does not mark a number
// as unknown.
TEST_F(Lookups, GraphicsIndexOfGives255ForUnknownNumbers) {
  EXPECT_EQ(GraphicsIndexOf(c, 1000), 0);
  EXPECT_EQ(GraphicsIndexOf(c, 1200), 200);
  EXPECT_EQ(GraphicsIndexOf(c, 7), 255);
}

// A value outside the range becomes 1 and is not moved to the nearest limit: OneToFifteen turns 16
// into 1, not 15. The fallback is 1 even for None, which accepts only 0. TeamType has no upper
// limit at 5000 but refuses negatives.
TEST_F(Lookups, ParseBoundedUsesTheKindsRange) {
  struct Case {
    ParamKind kind;
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {ParamKind::House, "25", 1},
      {ParamKind::House, "19", 19},
      {ParamKind::OneToFifteen, "0", 1},
      {ParamKind::OneToFifteen, "15", 15},
      {ParamKind::OneToFifteen, "16", 1},
      {ParamKind::Waypoint, "", 1},
      {ParamKind::Waypoint, "0", 0},
      {ParamKind::Waypoint, "100", 1},
      {ParamKind::ObjectTypeIndex, "121", 121},
      {ParamKind::ObjectTypeIndex, "122", 1},
      {ParamKind::TeamActionType, "17", 1},
      {ParamKind::ZeroToThree, "3", 3},
      {ParamKind::None, "0", 0},
      {ParamKind::None, "5", 1},
      {ParamKind::TeamType, "5000", 5000},
      {ParamKind::TeamType, "-1", 1},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ParseBounded(t.kind, t.text), t.expected)
        << static_cast<int>(t.kind) << " \"" << t.text << "\"";
  }
}

// A text not found gives 1, although FindInTable would report the row count. For object kinds the
// result is the row in the joint table, so infantry 3 is 22 + 3 = 25. Number goes through the
// wrapping of ParseNumber, hence -3 becomes 253.
TEST_F(Lookups, ParamIndexOfLooksUpOrFallsBackTo1) {
  struct Case {
    ParamKind kind;
    FindMode mode;
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {ParamKind::House, FindMode::ByDisplay, "Greece (Allies)", 3},
      {ParamKind::House, FindMode::ByIdent, "GREECE", 3},
      {ParamKind::House, FindMode::ByDisplay, "nowhere", 1},
      {ParamKind::Sound, FindMode::ByIdent, "anything", 1},  // mode not answered
      {ParamKind::Sound, FindMode::ByDisplay, "SoundEffects 7", 7},
      {ParamKind::EventType, FindMode::ByDisplay, "Event 32", 32},
      {ParamKind::Number, FindMode::ByDisplay, "-3", 253},
      {ParamKind::Trigger, FindMode::ByDisplay, "x", 0},
      {ParamKind::InfantryType, FindMode::ByIdent, "INF3", 25},
      {ParamKind::InfantryType, FindMode::ByKindNumber, "3", 25},
      {ParamKind::OneToFifteen, FindMode::ByDisplay, "16", 1},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ParamIndexOf(c, t.kind, t.mode, t.text), t.expected)
        << static_cast<int>(t.kind) << " \"" << t.text << "\"";
  }
}

TEST_F(Lookups, EveryKindListsItsOwnChoices) {
  // -1 marks an unused waypoint, so after the next line only waypoint 4 is listed.
  s.Waypoints.fill(-1);
  s.Waypoints[4] = 10;
  s.TriggerList.Items(NewTriggerRecord(s)).Name = "alarm";
  s.TeamList.Items(NewTeamRecord(s)).Name = "raiders";
  s.CustomBriefingCount = 1;
  s.CustomBriefings[1] = "own";
  struct Case {
    int number;
    size_t count;
    const char* first;
  };
  // Briefings come to 67: the "[NO TEXT]" entry, 65 tutorial texts and one custom briefing.
  // Waypoints, triggers and teams list what the scenario holds; the other filled lists come from
  // the catalogue or a fixed range.
  const Case cases[] = {
      {0, 0, ""},
      {1, 0, ""},
      {2, 2, "JaNein 0"},
      {3, 102, "MOVIE0"},
      {4, 20, "Country 0"},
      {5, 31, "Music 0"},
      {6, 4, "CarryOverM 0"},
      {7, 0, ""},
      {8, 15, "1"},
      {9, 1, "4"},
      {10, 1, "alarm"},
      {11, 24, "UCommands 0"},
      {12, 33, "Event 0"},
      {13, 37, "Action 0"},
      {14, 140, "SoundEffects 0"},
      {15, 116, "Speech 0"},
      {16, 1, "raiders"},
      {17, 22, "VEH0 name"},
      {18, 26, "INF0 name"},
      {19, 6, "SHI0 name"},
      {20, 61, "STR0 name"},
      {21, 7, "AIR0 name"},
      {22, 0, ""},
      {23, 0, ""},
      {24, 8, "Special 0"},
      {25, 0, ""},
      {26, 0, ""},
      {27, 67, "[NO TEXT]"},
  };
  // Ties the table to the number of kinds, so a new kind fails here until it gets a row.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kParamKindCount));
  for (const Case& t : cases) {
    std::optional<ParamKind> kind = ParamKindFromNumber(t.number);
    ASSERT_TRUE(kind) << t.number;
    ParamChoice choice = FillParamChoice(c, s, 0, *kind, false);
    ASSERT_EQ(choice.Items.size(), t.count) << t.number;
    if (t.count > 0) {
      EXPECT_EQ(choice.Items.front(), t.first) << t.number;
    }
  }
  EXPECT_EQ(FillParamChoice(c, s, 0, ParamKind::BriefingText, false).Items.back(), "own");
}

TEST_F(Lookups, KindNumbersOutsideTheCatalogueNameNoKind) {
  EXPECT_EQ(ParamKindFromNumber(0), ParamKind::None);
  EXPECT_EQ(ParamKindFromNumber(16), ParamKind::TeamType);
  EXPECT_EQ(ParamKindFromNumber(27), ParamKind::BriefingText);
  EXPECT_EQ(ParamKindFromNumber(28), std::nullopt);
  EXPECT_EQ(ParamKindFromNumber(-1), std::nullopt);
}

// Selected is a position in the list and not the waypoint number: with 2 and 7 in use, waypoint 7
// is at position 1. Once it is unused it has no position, so the result is -1.
TEST_F(Lookups, FillParamChoiceForWaypointsSelectsOnlyUsedOnes) {
  s.Waypoints.fill(-1);
  s.Waypoints[2] = 100;
  s.Waypoints[7] = 200;
  ParamChoice used = FillParamChoice(c, s, 7, ParamKind::Waypoint, true);
  EXPECT_EQ(used.Items, (std::vector<std::string>{"2", "7"}));
  EXPECT_EQ(used.Selected, 1);
  EXPECT_TRUE(used.NumberVisible);
  EXPECT_TRUE(used.NumberText.empty());
  s.Waypoints[7] = -1;
  EXPECT_EQ(FillParamChoice(c, s, 7, ParamKind::Waypoint, true).Selected, -1);
}

// The last argument decides how a plain number is offered: true hides the list and fills the
// number text, false leaves an empty list visible. A value with no list entry, such as house 25 of
// 20 or -1, selects nothing.
TEST_F(Lookups, FillParamChoiceHidesOrShowsByKind) {
  ParamChoice none = FillParamChoice(c, s, 3, ParamKind::None, true);
  EXPECT_FALSE(none.ListVisible);
  EXPECT_FALSE(none.NumberVisible);
  ParamChoice number = FillParamChoice(c, s, 42, ParamKind::Number, true);
  EXPECT_FALSE(number.ListVisible);
  EXPECT_EQ(number.NumberText, "42");
  ParamChoice plain = FillParamChoice(c, s, 42, ParamKind::Number, false);
  EXPECT_TRUE(plain.ListVisible);
  EXPECT_TRUE(plain.Items.empty());
  ParamChoice houses = FillParamChoice(c, s, 3, ParamKind::House, true);
  EXPECT_TRUE(houses.ListVisible);
  EXPECT_TRUE(houses.NumberVisible);
  EXPECT_TRUE(houses.NumberText.empty());
  EXPECT_EQ(houses.Selected, 3);
  EXPECT_EQ(FillParamChoice(c, s, 25, ParamKind::House, false).Selected, -1);
  EXPECT_EQ(FillParamChoice(c, s, -1, ParamKind::House, false).Selected, -1);
}

// Custom briefings follow the 65 tutorial texts and count from 1, so 66 is the first own text and
// 68 would be a third, which does not exist. Object values count within their kind here, so
// infantry 0 is INF0, unlike the table rows ParamIndexOf returns. Some kinds have only a file text
// or only a display text, and the other is then empty.
TEST_F(Lookups, FileAndDisplayTexts) {
  s.CustomBriefingCount = 2;
  s.CustomBriefings[1] = "first own";
  s.CustomBriefings[2] = "second own";
  s.TriggerList.Items(NewTriggerRecord(s)).Name = "alarm";
  struct Case {
    ParamKind kind;
    int value;
    const char* file;
    const char* shown;
  };
  const Case cases[] = {
      {ParamKind::BriefingText, 66, "first own", ""},
      {ParamKind::BriefingText, 1, "Tutorial text 1", ""},
      {ParamKind::BriefingText, 65, "Tutorial text 65", ""},
      {ParamKind::BriefingText, 68, "", ""},
      {ParamKind::InfantryType, 0, "INF0", "INF0 name"},
      {ParamKind::InfantryType, 2, "INF2", "INF2 name"},
      {ParamKind::AircraftType, 6, "AIR6", "AIR6 name"},
      {ParamKind::AircraftType, 7, "", ""},
      {ParamKind::House, 3, "Greece", "Greece (Allies)"},
      {ParamKind::House, 99, "", ""},
      {ParamKind::Video, 5, "MOVIE5", "MOVIE5"},
      {ParamKind::Sound, 4, "SoundEffectsId4", ""},
      {ParamKind::Speech, 4, "SpeechId4", ""},
      {ParamKind::EventType, 3, "", "Event 3"},
      {ParamKind::ActionType, 36, "", "Action 36"},
      {ParamKind::SpecialWeapon, 2, "", "Special 2"},
      {ParamKind::Waypoint, 12, "", "12"},
      {ParamKind::TeamType, 3, "", "3"},
      {ParamKind::Number, -5, "", "-5"},
      {ParamKind::Trigger, 0, "", "alarm"},
      {ParamKind::Trigger, 1, "", ""},
      {ParamKind::ObjectTypeIndex, 3, "", ""},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ParamFileText(c, s, t.kind, t.value), t.file)
        << static_cast<int>(t.kind) << " at " << t.value;
    EXPECT_EQ(ParamDisplayText(c, s, t.kind, t.value), t.shown)
        << static_cast<int>(t.kind) << " of " << t.value;
  }
}

}  // namespace
}  // namespace brindle

namespace brindle {
namespace {

// The folder with init.dat wins over the executable's folder; both end in a separator.
TEST(ProgramDirFor, PrefersTheCurrentFolderWhenItHoldsTheCatalogue) {
  // The working directory belongs to the whole process, so it is restored before the checks and
  // before the temporary folder goes out of scope.
  test::TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto withoutCatalogue = ProgramDirFor("/usr/bin/whatever");
  // An empty file is enough, because the choice depends on the file being there and not on its
  // content.
  test::WriteFileBytes(dir / "init.dat", "");
  const auto withCatalogue = ProgramDirFor("/usr/bin/whatever");
  std::filesystem::current_path(previous);

  // Appending "" adds the final separator. Without it the paths would compare as different even
  // for the same folder.
  EXPECT_EQ(withCatalogue, dir.Path() / "");
  EXPECT_NE(withoutCatalogue, dir.Path() / "");
  // Otherwise the running program's own folder, whatever argv[0] says.
  EXPECT_TRUE(std::filesystem::exists(withoutCatalogue / "model_tests")) << withoutCatalogue;
  // A path that ends in a separator has an empty file name.
  EXPECT_EQ(withoutCatalogue.filename(), "");
}

}  // namespace
}  // namespace brindle
