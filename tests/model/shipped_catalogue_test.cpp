// The init.dat that ships with the program: it must load cleanly and keep the promises the
// rest of the program builds on (counts, game numbering, picture lists, parameter kinds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "model/game_catalogue.h"
#include "scenario_io/catalogue_file.h"
#include "support/test_support.h"

namespace brindle {
namespace {

struct LoadedCatalogue {
  Catalogue Tables;
  std::string Error;
  bool Ok = false;
};

// Loaded directly rather than through ShippedCatalogue so the invariants below are still
// checked when the load reports a damaged file.
const LoadedCatalogue& Shipped() {
  static const LoadedCatalogue loaded = [] {
    LoadedCatalogue l;
    l.Ok = LoadCatalogue(l.Tables, test::ShippedInitDat(), &l.Error);
    return l;
  }();
  return loaded;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Lookups take the first case-insensitive match, so a repeated text hides a later entry.
template <typename Range, typename Column>
void ExpectUniqueColumn(const Range& entries, Column column, const std::string& what) {
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    std::string text = column(entry);
    EXPECT_FALSE(text.empty()) << what;
    EXPECT_TRUE(seen.insert(Lower(text)).second) << what << " repeats " << text;
  }
}

TEST(ShippedCatalogueTest, LoadsWithoutBeingRefused) {
  const LoadedCatalogue& c = Shipped();
  EXPECT_TRUE(c.Ok);
  EXPECT_EQ(c.Error, "");
}

// Picture counts of the five object lists; the footprint comes from the list.
constexpr int kPicturesInList[] = {0, 68, 22, 3, 7, 10};

TEST(ShippedCatalogueTest, EveryObjectSlotIsFilledWithAPictureInsideItsList) {
  const Catalogue& c = Shipped().Tables;
  for (int kind = kKindVehicle; kind <= kKindAircraft; ++kind) {
    for (int n = 0; n < kKindCount[kind]; ++n) {
      const ObjectType& t = c.ObjectTypeTable[kKindOffset[kind] + n];
      SCOPED_TRACE("kind " + std::to_string(kind) + " entry " + std::to_string(n));
      EXPECT_EQ(t.Kind, kind);
      EXPECT_EQ(t.Number, n);
      ASSERT_GE(t.ImageList, 1);
      ASSERT_LE(t.ImageList, 5);
      EXPECT_GE(t.ImageIndex, 1);
      EXPECT_LE(t.ImageIndex, kPicturesInList[t.ImageList]);
      if (kind != kKindStructure) {
        EXPECT_EQ(t.ImageList, 1) << t.Ident;
      }
    }
  }
  // The loader finds types by ident and the team type wizard by display name, both over the
  // whole table.
  ExpectUniqueColumn(
      c.ObjectTypeTable, [](const ObjectType& t) { return t.Ident; }, "object ident");
  ExpectUniqueColumn(
      c.ObjectTypeTable, [](const ObjectType& t) { return t.Display; }, "object display name");
}

TEST(ShippedCatalogueTest, ObjectTypesKeepTheGameNumberingFootprintsAndPower) {
  struct Case {
    int GlobalIndex;
    const char* Ident;
    int ImageList;
    int Power;
  };
  const Case cases[] = {
      {0, "4TNK", 1, 0},    {21, "STNK", 1, 0},    {22, "E1", 1, 0},      {47, "MECH", 1, 0},
      {48, "SS", 1, 0},     {53, "MSUB", 1, 0},    {54, "ATEK", 2, -200}, {56, "WEAP", 4, -30},
      {61, "GAP", 5, -60},  {65, "FACT", 3, 0},    {69, "SAM", 2, -20},   {71, "POWR", 2, 100},
      {72, "APWR", 3, 200}, {85, "TSLA", 5, -150}, {90, "DOMF", 2, -2},   {91, "MINV", 1, 0},
      {93, "V01", 2, 0},    {111, "V19", 1, 0},    {114, "LAR1", 1, 0},   {115, "TRAN", 1, 0},
      {121, "HIND", 1, 0},
  };
  const Catalogue& c = Shipped().Tables;
  for (const Case& expected : cases) {
    const ObjectType& t = c.ObjectTypeTable[expected.GlobalIndex];
    EXPECT_EQ(t.Ident, expected.Ident) << expected.GlobalIndex;
    EXPECT_EQ(t.ImageList, expected.ImageList) << expected.Ident;
    EXPECT_EQ(t.Power, expected.Power) << expected.Ident;
  }
}

TEST(ShippedCatalogueTest, ParameterKindsOfferTheRightChoices) {
  const Catalogue& c = Shipped().Tables;
  // Trigger parameters are stored as the game's numbers: team, trigger, then data.
  using K = ParamKind;
  struct ActionCase {
    int Type;
    K Team, Trigger, Data;
  };
  const ActionCase actions[] = {
      {1, K::None, K::None, K::House},         {4, K::TeamType, K::None, K::None},
      {8, K::None, K::None, K::Waypoint},      {10, K::None, K::None, K::Video},
      {11, K::None, K::None, K::BriefingText}, {12, K::None, K::Trigger, K::None},
      {19, K::None, K::None, K::Sound},        {20, K::None, K::None, K::Music},
      {21, K::None, K::None, K::Speech},       {22, K::None, K::Trigger, K::None},
      {27, K::None, K::None, K::Number},       {33, K::None, K::None, K::SpecialWeapon}};
  for (const ActionCase& a : actions) {
    const ActionTypeEntry& entry = c.ActionTypeTable[a.Type];
    EXPECT_EQ(entry.Param1Kind, a.Team) << entry.Name;
    EXPECT_EQ(entry.Param2Kind, a.Trigger) << entry.Name;
    EXPECT_EQ(entry.Param3Kind, a.Data) << entry.Name;
  }
  EXPECT_EQ(c.EventTypeTable[23].Param1Kind, K::TeamType);       // a team leaves the map
  EXPECT_EQ(c.EventTypeTable[21].Param2Kind, K::InfantryType);   // infantry type built
  EXPECT_EQ(c.EventTypeTable[32].Param2Kind, K::StructureType);  // building exists
  EXPECT_EQ(c.TeamActionTable[3].Kind, K::Waypoint);             // move to waypoint
  EXPECT_EQ(c.TeamActionTable[11].Kind, K::Command);  // "Do this..." takes an order number
  ExpectUniqueColumn(
      c.EventTypeTable, [](const auto& e) { return e.Name; }, "event");
  ExpectUniqueColumn(
      c.ActionTypeTable, [](const auto& a) { return a.Name; }, "action");
  ExpectUniqueColumn(
      c.TeamActionTable, [](const auto& t) { return t.Name; }, "team action");
  for (const auto& t : c.TeamActionTable) EXPECT_EQ(t.Name.find('>'), std::string::npos);
}

TEST(ShippedCatalogueTest, TablesFollowTheGameOrderAndNames) {
  const Catalogue& c = Shipped().Tables;
  auto ident = [](const NamePair& p) { return p.Ident; };
  auto display = [](const NamePair& p) { return p.Display; };
  ExpectUniqueColumn(c.HouseTable, ident, "house");
  ExpectUniqueColumn(c.HouseTable, display, "house display");
  EXPECT_EQ(c.HouseTable[0].Ident, "Spain");
  EXPECT_EQ(c.HouseTable[2].Ident, "USSR");
  EXPECT_EQ(c.HouseTable[8].Ident, "GoodGuy");
  EXPECT_EQ(c.HouseTable[19].Ident, "Multi8");

  ExpectUniqueColumn(c.CommandTable, ident, "unit order");
  ExpectUniqueColumn(c.CommandTable, display, "unit order display");
  EXPECT_EQ(c.CommandTable[5].Ident, "Guard");
  EXPECT_EQ(c.CommandTable[10].Ident, "Area Guard");  // new objects start with order 10
  EXPECT_EQ(c.CommandTable[14].Ident, "Hunt");

  ExpectUniqueColumn(c.MusicTable, ident, "theme");
  ExpectUniqueColumn(c.MusicTable, display, "theme title");
  ExpectUniqueColumn(c.SoundTable, display, "sound");
  ExpectUniqueColumn(c.SpeechTable, display, "speech");
  ExpectUniqueColumn(c.TerrainTable, ident, "terrain object");
  ExpectUniqueColumn(c.VideoTable, ident, "movie");
  ExpectUniqueColumn(
      c.TutorialTexts, [](const std::string& t) { return t; }, "tutorial");

  // Allies first, the Soviet levels end at 40, the ant levels are 41 to 44.
  for (size_t i = 0; i < c.LevelTable.size(); ++i) {
    int group = i <= 20 ? 0 : i <= 40 ? 1 : 2;
    EXPECT_EQ(c.LevelTable[i].Group, group) << c.LevelTable[i].File;
    EXPECT_EQ(c.LevelTable[i].File.size(), 7u) << i;
  }
}

TEST(ShippedCatalogueTest, BasicEntriesDefaultToValuesTheirListsHold) {
  const Catalogue& c = Shipped().Tables;
  ExpectUniqueColumn(
      c.BasicTable, [](const BasicEntry& b) { return b.Key; }, "basic key");
  EXPECT_EQ(c.BasicTable[7].Key, "Player");  // the statistics read the player from entry 8
  EXPECT_EQ(c.BasicTable[7].Kind, ParamKind::House);
  EXPECT_EQ(c.BasicTable[13].Key, "NewINIFormat");
  EXPECT_EQ(c.BasicTable[13].Default, "3");  // the writer uses the current layouts
  for (const BasicEntry& b : c.BasicTable) {
    EXPECT_FALSE(b.Help.empty()) << b.Key;
    EXPECT_FALSE(b.Default.empty()) << b.Key;
    TableId table;
    switch (b.Kind) {
      case ParamKind::YesNo:
        table = TableId::YesNo;
        break;
      case ParamKind::Video:
        table = TableId::Video;
        break;
      case ParamKind::House:
        table = TableId::House;
        break;
      case ParamKind::CarryOver:
        table = TableId::CarryOver;
        break;
      default:
        continue;
    }
    auto index = FindInTable(c, table, FindMode::ByIdent, b.Default);
    ASSERT_TRUE(index.has_value()) << b.Key;
    EXPECT_LT(*index, TableSize(table)) << b.Key << " default " << b.Default;
  }
}

}  // namespace
}  // namespace brindle
