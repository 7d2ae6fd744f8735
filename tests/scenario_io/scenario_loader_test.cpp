/*
 * Checks how scenario text becomes a Scenario, what a save writes back, and which messages a load
 * leaves to be shown. Most tests go through the fixture: Load writes the text to a temporary
 * folder and reads it into a fresh model, and Save or RoundTrip returns the written text. Since
 * Load replaces the model, a reference taken through S() is dead after the next Load. The feedback
 * object is not replaced, so what it records belongs to the whole test. Expected type, house and
 * order numbers are indexes into the tables of SmallCatalogue. The tests at the end call the
 * loader's helpers directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "model/scenario_edits.h"
#include "scenario_fixture.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_format.h"

namespace brindle::test {
using Lines = std::vector<std::string>;
namespace {

// Builds a section with keys from 0 and cells from 100, so Units(3) ends with key 2 on cell 102.
// The type is 1TNK whatever the section, and a caller that wants another kind must replace it.
std::string Units(int count, const std::string& section = "UNITS") {
  std::string text = "[" + section + "]\n";
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i) + "=Greece,1TNK,256," + std::to_string(100 + i) + ",0,Guard,None\n";
  }
  return text;
}

// One [Map] body with the values expected from it. The lines also serve as the trace text that
// names a failing case.
struct MapCase {
  const char* lines;
  int width, height, x, y;
  bool snow;
};

TEST_F(ScenarioIo, MapValuesTakeDefaultsAndLowBounds) {
  // A missing or unreadable number takes the default, 64 for the sizes and 2 for the corner, while
  // a number out of range becomes 1. So Y=abc gives 2, but X=127 gives 1 although Y=126 is still
  // accepted. Both 0x10 and $20 are read as hexadecimal, giving 16 and 32.
  const MapCase cases[] = {
      {"", 64, 64, 2, 2, false},
      {"Width=200\nHeight=0\nX=127\nY=126\n", 1, 1, 1, 126, false},
      {"Width=0x10\nHeight=$20\nX=10\nY=abc\n", 16, 32, 10, 2, false},
      {"Theater=SNOW\n", 64, 64, 2, 2, true},
      {"Theater=Interior\n", 64, 64, 2, 2, false},
      {"theater = snow \nwidth=50\n", 50, 64, 2, 2, true},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.lines);
    Load(std::string("[Map]\n") + c.lines);
    EXPECT_EQ(S().MapInfo.Width, c.width);
    EXPECT_EQ(S().MapInfo.Height, c.height);
    EXPECT_EQ(S().MapInfo.X, c.x);
    EXPECT_EQ(S().MapInfo.Y, c.y);
    EXPECT_EQ(S().MapInfo.Snow, c.snow);
    // The origin is the corner cell times 24: X=10 must give 240. It has to follow the corrected
    // corner, so the refused X=127 gives 24.
    EXPECT_EQ(S().MapOrigin.X, c.x * 24);
    EXPECT_EQ(S().MapOrigin.Y, c.y * 24);
  }
}

TEST_F(ScenarioIo, CountriesReadRangesDefaultsAndPlayerControl) {
  Load(
      "[Greece]\nCredits=40000\nMaxUnit=20\nTechLevel=182\nIQ=3\nAllies=Spain,England\n"
      "PlayerControl=yes\n[ussr]\nPlayerControl=Yes\nCredits=300\n[Spain]\nPlayerControl=no\n"
      "[England]\nPlayerControl=True\n[Ukraine]\nPlayerControl=nope\n");
  const CountryValues& greece = S().Countries[1];
  // Credits of 40000 and a tech level of 182 are out of range and become 0. That differs from a
  // missing value: a tech level that is not given is 1, as the country without a section shows
  // below.
  EXPECT_EQ(greece.Credits, 0);
  EXPECT_EQ(greece.MaxUnit, 20);
  // MaxInfantry and MaxVessel are not in the text, so these are defaults filled in beside the
  // values that were read.
  EXPECT_EQ(greece.MaxInfantry, 150);
  EXPECT_EQ(greece.MaxVessel, 50);
  EXPECT_EQ(greece.TechLevel, 0);
  EXPECT_EQ(greece.IQ, 3);
  EXPECT_EQ(greece.Allies, "Spain,England");
  EXPECT_TRUE(greece.PlayerControl);
  // Read as the game reads a flag: Y, T or 1 first.
  EXPECT_TRUE(S().Countries[2].PlayerControl);
  EXPECT_TRUE(S().Countries[3].PlayerControl);
  // The text is "nope": a value that begins with N is off, even if it is not the plain word "no".
  EXPECT_FALSE(S().Countries[4].PlayerControl);
  EXPECT_FALSE(S().Countries[0].PlayerControl);
  EXPECT_EQ(S().Countries[2].Credits, 300);
  EXPECT_EQ(S().Countries[5].TechLevel, 1);  // no section: the loader's defaults
  EXPECT_EQ(S().Countries[5].IQ, 0);
}

TEST_F(ScenarioIo, BasicLegalBriefingAndWaypoints) {
  // The name has blanks outside its quotes and the briefing key has blanks around "=". Neither the
  // blanks nor the quotes may reach the model.
  Load(
      "[BASIC]\nName= \"Red Dawn\" \n[LEGAL]\nVersion=2\n[Briefing]\n1 = First line\n"
      "[Waypoints]\n0=100\n98=0x20\n99=-1\n5=abc\n");
  EXPECT_EQ(S().BasicValues[0], "Red Dawn");
  EXPECT_EQ(S().BasicValues[1], "Greece");  // default
  EXPECT_EQ(S().MapInfo.Version, "2");
  EXPECT_EQ(S().MapInfo.Copyright, "[NO VALUE]");
  EXPECT_EQ(S().Briefings[1], "First line");
  EXPECT_EQ(S().Briefings[2], "");
  EXPECT_EQ(S().Waypoints[0], 100);
  EXPECT_EQ(S().Waypoints[98], 32);
  EXPECT_EQ(S().Waypoints[99], -1);
  // Text that is no number leaves the waypoint unset at -1, the same value as an explicit -1 or a
  // waypoint that is not listed.
  EXPECT_EQ(S().Waypoints[5], -1);
  EXPECT_EQ(S().Waypoints[1], -1);
}

TEST_F(ScenarioIo, ObjectLinesOfEveryKind) {
  // The trigger is named "fire" here and "FIRE" on the tank's line, and the house names vary in
  // case too, so the lookups must ignore case. Each section orders its fields in its own way:
  // infantry has the place within the cell before the order and the direction after it, and
  // structures have no order at all.
  Load(
      "[Trigs]\nfire=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n"
      "[UNITS]\n0=greece,2TNK,128,300,64,Attack,FIRE\n"
      "[INFANTRY]\n0=USSR,E1,256,400,3,Move,96,None\n"
      "[SHIPS]\n0=Spain,SS,256,500,0,Sleep,None\n"
      "[STRUCTURES]\n0=England,POWR,-2,600,0,fire,7,1\n1=England,FACT,-1,700,0,None,0,0\n");
  // The list holds vehicles, infantry, ships and structures in that order, so the fixed indexes
  // below depend on the order in which the sections are loaded.
  ASSERT_EQ(S().UnitList.Count(), 5);
  const PlacedObject& tank = S().UnitList.Items(0);
  EXPECT_EQ(tank.Kind, kKindVehicle);
  EXPECT_EQ(tank.House, 1);
  EXPECT_EQ(tank.UnitType, 1);
  EXPECT_EQ(tank.Health, 128);
  EXPECT_EQ(tank.Cell, 300);
  EXPECT_EQ(tank.Direction, 64);
  EXPECT_EQ(tank.Action, 1);
  EXPECT_EQ(tank.Trigger, 0);
  const PlacedObject& man = S().UnitList.Items(1);
  EXPECT_EQ(man.Kind, kKindInfantry);
  // The type is the index in the whole object table, not within the kind: E1 is the first infantry
  // type but stands at 22.
  EXPECT_EQ(man.UnitType, 22);
  EXPECT_EQ(man.SubPosition, 3);
  EXPECT_EQ(man.Action, 2);
  EXPECT_EQ(man.Direction, 96);
  // The word None in the trigger field means no trigger, stored as -1.
  EXPECT_EQ(man.Trigger, -1);
  EXPECT_EQ(S().UnitList.Items(2).Kind, kKindShip);
  const PlacedObject& power = S().UnitList.Items(3);
  EXPECT_EQ(power.Health, 254);  // -2 wraps to 254
  EXPECT_EQ(power.Trigger, 0);
  EXPECT_EQ(power.PassValue, 7);
  EXPECT_TRUE(power.Repair);
  EXPECT_EQ(S().UnitList.Items(4).Health, 0);  // -1 is outside 0..256
}

TEST_F(ScenarioIo, ObjectFieldsOutOfRangeAndUnknownOrders) {
  Load(
      "[UNITS]\n0=Greece,1TNK,300,0,999,Dance,Nobody\n1=Greece,1TNK,256,x,0,Guard,None\n"
      "[INFANTRY]\n0=Greece,E1,256,y,9,Guard,0,None\n");
  ASSERT_EQ(S().UnitList.Count(), 3);
  const PlacedObject& u = S().UnitList.Items(0);
  // Health 300 and direction 999 are out of range and become 0, but cell 0 becomes 1. An unknown
  // trigger name gives -1 and does not cost the object its place in the list.
  EXPECT_EQ(u.Health, 0);
  EXPECT_EQ(u.Cell, 1);
  EXPECT_EQ(u.Direction, 0);
  EXPECT_EQ(u.Action, 1);  // an order the table lacks
  EXPECT_EQ(u.Trigger, -1);
  EXPECT_EQ(S().UnitList.Items(1).Cell, 200);  // no number: 200 outside infantry
  EXPECT_EQ(S().UnitList.Items(2).Cell, 1);    // ... and 0, so 1, for infantry
  EXPECT_EQ(S().UnitList.Items(2).SubPosition, 0);
}

// The game reads every entry in file order, whatever its key.
TEST_F(ScenarioIo, ObjectEntriesInFileOrderWithGapsAndUnorderedKeys) {
  // The keys run 5, 0, 3, foo while the cells run 10 to 13 in file order. Sorting by key or
  // counting up from 0 would therefore reorder or lose objects.
  Load(
      "[UNITS]\n5=Greece,1TNK,256,10,0,Guard,None\n0=Greece,1TNK,256,11,0,Guard,None\n"
      "; a note\n3=Greece,1TNK,256,12,0,Guard,None\nfoo=Greece,1TNK,256,13,0,Guard,None\n");
  ASSERT_EQ(S().UnitList.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(S().UnitList.Items(i).Cell, 10 + i);
  EXPECT_EQ(S().FileSections["UNITS"].OtherLines.Lines(), std::vector<std::string>{"; a note"});
}

TEST_F(ScenarioIo, HeadersWithBlanksOrCommentsAndBytesAboveAscii) {
  // The text starts with a blank line and a comment that belong to no section, and the name holds
  // single bytes above 127 that are not valid UTF-8. The bytes must pass through load and save
  // without being converted.
  std::string text =
      "\n; made by hand\n[UNITS]   ; vehicles\n0=Greece,1TNK,256,10,0,Guard,None\n"
      "[Basic] \nName=Caf\xe9 \xabun\xbb\n";
  Load(text);
  EXPECT_EQ(S().UnitList.Count(), 1);
  EXPECT_EQ(S().BasicValues[0], "Caf\xe9 \xabun\xbb");
  std::string saved = Save();
  // The line break before the comment is the file's leading blank line, which has to survive the
  // save. The text was written with LF ends and is saved with CR LF.
  EXPECT_NE(saved.find("\r\n; made by hand\r\n"), std::string::npos);
  EXPECT_EQ(SectionLines(saved, "Basic"), std::vector<std::string>{"Name=Caf\xe9 \xabun\xbb"});
}

TEST_F(ScenarioIo, MissingTrailingFieldsTakeDefaults) {
  // The infantry lines stop after the direction, after the order, or not at all, and the structure
  // stops after its trigger. A line cut short like this still gives an object, with direction 0,
  // trigger -1 and repair off for what is absent.
  Load(
      "[INFANTRY]\n0=Greece,E1,256,400,2,Guard,64\n1=Greece,E1,256,401,1,Guard\n"
      "2=Greece,E1,256,402,0,Guard,32,None\n"
      "[STRUCTURES]\n0=Greece,POWR,256,500,0,None\n");
  ASSERT_EQ(S().UnitList.Count(), 4);
  EXPECT_EQ(S().UnitList.Items(0).Direction, 64);
  EXPECT_EQ(S().UnitList.Items(0).Trigger, -1);
  EXPECT_EQ(S().UnitList.Items(1).Direction, 0);
  EXPECT_EQ(S().UnitList.Items(2).Cell, 402);
  EXPECT_EQ(S().UnitList.Items(3).PassValue, 0);
  EXPECT_FALSE(S().UnitList.Items(3).Repair);
}

TEST_F(ScenarioIo, LinesTheModelCannotHoldAreKeptAsWritten) {
  Load(
      "[UNITS]\n0=Atlantis,1TNK,256,10,0,Guard,None\n1=Greece,XTNK,256,11,0,Guard,None\n"
      "2=Greece,1TNK,256\n3=Greece,1TNK,256,12,0,Guard,None\n4=\n");
  // Just the line with key 3 becomes an object. An unknown house, an unknown type or a missing
  // cell each keep a line out of the model.
  ASSERT_EQ(S().UnitList.Count(), 1);
  EXPECT_EQ(S().UnitList.Items(0).Cell, 12);
  // A kept entry holds the whole line, its number, the cell and the type name. The line that ends
  // after the health has no cell, hence -1, but its type is still recorded.
  EXPECT_EQ(S().FileSections["UNITS"].KeptEntries,
            (std::vector<KeptEntry>{{"0=Atlantis,1TNK,256,10,0,Guard,None", 0, 10, "1TNK"},
                                    {"1=Greece,XTNK,256,11,0,Guard,None", 1, 11, "XTNK"},
                                    {"2=Greece,1TNK,256", 2, -1, "1TNK"}}));
  // A line without a value is no entry to the game: kept as written among the other lines.
  EXPECT_EQ(S().FileSections["UNITS"].OtherLines.Lines(), std::vector<std::string>{"4="});
}

// Mend: a kept entry is the line the game reads, the first of its key, and saving twice gives
// the same text; kept entries keep their place among the section's entries.
TEST_F(ScenarioIo, RepeatedKeptKeyKeepsItsFirstLine) {
  // Key 1 occurs twice, and looking it up yields the first line both times. So the Atlantis line
  // is kept twice and the Greek one on cell 12 is gone. The save numbers the entries anew, which
  // moves the second copy to key 2 and the 2TNK line from 2 to 3.
  std::string once = RoundTrip(
      "[UNITS]\n0=Greece,1TNK,256,10,0,Guard,None\n1=Atlantis,1TNK,256,11,0,Guard,None\n"
      "1=Greece,1TNK,256,12,0,Guard,None\n2=Greece,2TNK,256,13,0,Guard,None\n");
  EXPECT_EQ(SectionLines(once, "UNITS"),
            (Lines{"0=Greece,1TNK,256,10,0,Guard,None", "1=Atlantis,1TNK,256,11,0,Guard,None",
                   "2=Atlantis,1TNK,256,11,0,Guard,None", "3=Greece,2TNK,256,13,0,Guard,None"}));
  // After the first save no key is repeated, so a further load and save must not change a byte.
  EXPECT_EQ(RoundTrip(once), once);
}

// Kept entries before, between and after the model's, in runs: each keeps its place.
TEST_F(ScenarioIo, KeptEntriesKeepTheirPlacesAroundTheModels) {
  const Lines lines{"0=Atlantis,1TNK,256,10,0,Guard,None", "1=Greece,1TNK,256,11,0,Guard,None",
                    "2=Atlantis,2TNK,256,12,0,Guard,None", "3=Atlantis,3TNK,256,13,0,Guard,None",
                    "4=Greece,2TNK,256,14,0,Guard,None",   "5=Greece,3TNK,256,15,0,Guard,None",
                    "6=Atlantis,4TNK,256,16,0,Guard,None", "7=Atlantis,1TNK,256,17,0,Guard,None"};
  std::string text = "[UNITS]\n";
  for (const std::string& line : lines) text += line + "\n";
  std::string once = RoundTrip(text);
  EXPECT_EQ(SectionLines(once, "UNITS"), lines);
  EXPECT_EQ(RoundTrip(once), once);
}

// Mend: the game cuts a line at its first ";", so a comment after a value leaves the value.
TEST_F(ScenarioIo, CommentsAfterValuesAreCutOff) {
  // The comments stand with and without a blank before ";", after numbers, names and trigger
  // names. If the comment stayed on the value, "t1 ;tank" would match no trigger, and the trigger
  // line would end in something that is no number.
  Load(
      "[Waypoints]\n1=11802   ;tm1 wait\n2=;nothing\n[Basic]\nName=Red ; title\n"
      "[Trigs]\nt1=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1 ; fires\n"
      "[CellTriggers]\n77=t1 ;door\n[TeamTypes]\nteam=2,0,7,0,0,-1,0,1,E1:3,0;x\n"
      "[UNITS]\n0=Greece,1TNK,256,10,0,Guard,t1 "
      ";tank\n[INFANTRY]\n0=Greece,E1,256,10,0,Guard,0,t1;a\n");
  EXPECT_EQ(S().Waypoints[1], 11802);
  // Nothing is left before the ";", so this counts as a line without a value and the waypoint
  // stays unset.
  EXPECT_EQ(S().Waypoints[2], -1);
  EXPECT_EQ(S().BasicValues[0], "Red");
  ASSERT_EQ(S().TriggerList.Count(), 1);
  EXPECT_EQ(S().TriggerList.Items(0).Event1.Type, 1);
  ASSERT_EQ(S().CellTriggerList.Count(), 1);
  EXPECT_EQ(S().CellTriggerList.Items(0).Trigger, 0);
  ASSERT_EQ(S().TeamList.Count(), 1);
  EXPECT_EQ(S().TeamList.Items(0).UnitCount, 1);
  EXPECT_EQ(S().TeamList.Items(0).ActionCount, 0);
  ASSERT_EQ(S().UnitList.Count(), 2);
  EXPECT_EQ(S().UnitList.Items(0).Trigger, 0);
  EXPECT_EQ(S().UnitList.Items(1).Trigger, 0);
  // Unchanged, the line keeps its comment; edited, it is written without it.
  EXPECT_EQ(SectionLines(Save(), "Waypoints"), (Lines{"1=11802   ;tm1 wait", "2=;nothing"}));
  EditStep step;
  // The edit changes waypoint 1 alone. The save may rewrite that line, but must leave the
  // untouched "2=;nothing" as it was.
  SetWaypoint(S(), step, 1, 11803);
  EXPECT_EQ(SectionLines(Save(), "Waypoints"), (Lines{"1=11803", "2=;nothing"}));
}

TEST_F(ScenarioIo, RepeatedObjectKeyReadsTheFirstValueTwice) {
  Load("[UNITS]\n0=Greece,1TNK,256,10,0,Guard,None\n0=Greece,1TNK,256,99,0,Guard,None\n");
  ASSERT_EQ(S().UnitList.Count(), 2);
  // The second line says cell 99, but a lookup by key finds the first line again, so both objects
  // stand on cell 10.
  EXPECT_EQ(S().UnitList.Items(1).Cell, 10);
}

TEST_F(ScenarioIo, RepeatedSectionsReadAsOne) {
  // The structure names a trigger whose line comes later in the file, under a second [Trigs]
  // header. It resolves because headers of the same name are read as one section and triggers are
  // loaded before objects.
  Load(
      "[STRUCTURES]\n[Trigs]\n[STRUCTURES]\n0=Greece,POWR,256,10,0,t1,0,0\n"
      "[Trigs]\nt1=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n");
  ASSERT_EQ(S().TriggerList.Count(), 1);
  ASSERT_EQ(S().UnitList.Count(), 1);
  EXPECT_EQ(S().UnitList.Items(0).Trigger, 0);
}

TEST_F(ScenarioIo, UnitLimitEndsEachSectionAfterItsFirstObject) {
  std::string text =
      Units(1500) + Units(3, "INFANTRY") + Units(3, "SHIPS") + Units(3, "STRUCTURES");
  // Give each section types of its own kind so that every line is valid.
  auto replace = [&text](const std::string& section, const std::string& type) {
    size_t at = text.find("[" + section + "]");
    // The search does not advance past a replacement, which is fine because the new names do not
    // contain 1TNK. It runs on to the end of the text, not just to the end of the section.
    for (size_t p = text.find("1TNK", at); p != std::string::npos; p = text.find("1TNK", p)) {
      text.replace(p, 4, type);
    }
  };
  // Work from the last section back to the first. Starting with INFANTRY would turn the ships and
  // structures into E1 as well, and nothing would be left for the other two calls.
  replace("STRUCTURES", "POWR");
  replace("SHIPS", "SS");
  replace("INFANTRY", "E1");
  Load(text);
  // Vehicles stop at 1024, and each of the other three sections still adds its first object: 1024
  // + 3 = 1027.
  ASSERT_EQ(S().UnitList.Count(), 1027);
  EXPECT_EQ(S().UnitList.Items(1023).Kind, kKindVehicle);
  EXPECT_EQ(S().UnitList.Items(1024).Kind, kKindInfantry);
  EXPECT_EQ(S().UnitList.Items(1025).Kind, kKindShip);
  EXPECT_EQ(S().UnitList.Items(1026).Kind, kKindStructure);
  // What goes over the limit is kept as text so that a save does not lose it: 1500 - 1024 = 476
  // vehicles, and 3 - 1 = 2 infantry.
  EXPECT_EQ(S().FileSections["UNITS"].KeptEntries.size(), 476u);
  EXPECT_EQ(S().FileSections["INFANTRY"].KeptEntries.size(), 2u);
}

TEST_F(ScenarioIo, TeamTypeFields) {
  // The eighth field says how many type:number pairs follow, and after those comes the number of
  // actions with their own pairs. For alpha that is one unit, e1:5, then one action, 3:0. A count
  // of 0 is followed directly by the next part, as in beta.
  Load("[TeamTypes]\nalpha=2,3,7,0,0,-1,-1,1,e1:5,1,3:0\nbeta=1,0,5,0,1,2,0,0,0\n");
  ASSERT_EQ(S().TeamList.Count(), 2);
  const TeamType& t = S().TeamList.Items(0);
  EXPECT_EQ(t.Name, "alpha");
  EXPECT_EQ(t.House, 2);
  EXPECT_EQ(t.TeamFlags, 3);
  EXPECT_EQ(t.Priority, 7);
  EXPECT_EQ(t.Waypoint, -1);
  EXPECT_EQ(t.Trigger, -1);
  ASSERT_EQ(t.UnitCount, 1);
  // The unit and action arrays are filled from index 1, so with a count of 1 the entry is at [1].
  EXPECT_EQ(t.UnitTypes[1], 22);
  EXPECT_EQ(t.UnitNumbers[1], 5);
  ASSERT_EQ(t.ActionCount, 1);
  EXPECT_EQ(t.ActionTypes[1], 3);
  EXPECT_EQ(t.ActionValues[1], 0);
  EXPECT_EQ(S().TeamList.Items(1).UnitCount, 0);
}

TEST_F(ScenarioIo, MalformedTeamTypesReadNothingBeyondTheirFields) {
  // The third team announces 40 units and really lists 40, more than the arrays take, so the count
  // has to stop at kTeamEntryMax.
  std::string many = "many=1,0,7,0,0,-1,-1,40";
  for (int i = 0; i < 40; ++i) many += ",E1:1";
  Load("[TeamTypes]\nshort=1,0,7,0,0,-1,-1,5,E1:2\nnocolon=1,0,7,0,0,-1,-1,1,E2,1,4\n" + many +
       ",0\n");
  ASSERT_EQ(S().TeamList.Count(), 3);
  // The line announces five units but ends after one. The count must give what was read, not what
  // was announced, and no actions may be made up.
  EXPECT_EQ(S().TeamList.Items(0).UnitCount, 1);
  EXPECT_EQ(S().TeamList.Items(0).ActionCount, 0);
  EXPECT_EQ(S().TeamList.Items(1).UnitTypes[1], 23);
  // A pair without a colon still names its type or action. Here the unit is E2 with number 0, and
  // the action after it is 4.
  EXPECT_EQ(S().TeamList.Items(1).UnitNumbers[1], 0);
  EXPECT_EQ(S().TeamList.Items(1).ActionTypes[1], 4);
  EXPECT_EQ(S().TeamList.Items(2).UnitCount, kTeamEntryMax);
}

TEST_F(ScenarioIo, TriggersNeedExactlyEighteenNumbers) {
  Load(
      "[Trigs]\ngood=2,5,1,1,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n"
      "short=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
  // The short line keeps its place in the list, since other records refer to triggers by index and
  // dropping it would shift those that follow.
  ASSERT_EQ(S().TriggerList.Count(), 2);
  const Trigger& good = S().TriggerList.Items(0);
  EXPECT_EQ(good.RepeatKind, 2);
  EXPECT_EQ(good.House, 5);
  EXPECT_EQ(good.Event1.Type, 3);
  // This is the last of the eighteen numbers, so a field skipped or read twice earlier in the line
  // would show here.
  EXPECT_EQ(good.Action2.Param3, 16);
  const Trigger& shortOne = S().TriggerList.Items(1);
  // A line with too few numbers is not used in part: none of its ones arrive. The types are 0 and
  // the parameters -1.
  EXPECT_EQ(shortOne.RepeatKind, 0);
  EXPECT_EQ(shortOne.Event1.Type, 0);
  EXPECT_EQ(shortOne.Event1.Param1, -1);
  EXPECT_EQ(shortOne.Action2.Param3, -1);
}

TEST_F(ScenarioIo, CellTriggersAndTerrain) {
  Load(
      "[Trigs]\nAlarm=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n"
      "[CellTriggers]\n300=alarm\n301=ghost\n[TERRAIN]\n400=t01\n401=CACTUS\n");
  ASSERT_EQ(S().CellTriggerList.Count(), 2);
  EXPECT_EQ(S().CellTriggerList.Items(0).Cell, 300);
  EXPECT_EQ(S().CellTriggerList.Items(0).Trigger, 0);
  // An unknown trigger name does not drop the cell trigger. It stays in the list with -1.
  EXPECT_EQ(S().CellTriggerList.Items(1).Trigger, -1);
  ASSERT_EQ(S().TerrainList.Count(), 2);
  EXPECT_EQ(S().TerrainList.Items(0).TerrainType, 0);
  EXPECT_EQ(S().TerrainList.Items(0).Cell, 400);
  // A terrain name the table lacks is stored as type 26 and the object stays in the list.
  EXPECT_EQ(S().TerrainList.Items(1).TerrainType, 26);
}

TEST_F(ScenarioIo, BaseEntries) {
  // Count=3 covers the keys 000 to 002. Of these 002 has no cell and becomes a kept entry, while
  // 003 lies past the count and stays among the other lines.
  Load("[BASE]\nCount=3\nPlayer=ussr\n000=POWR,100\n001=FACT,200\n002=POWR\n003=FACT,9\n");
  ASSERT_EQ(S().UnitList.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(S().UnitList.Items(i).IsBase);
    // Base structures get house 0 in the object list. The owner from Player, ussr with index 2, is
    // held once for the whole base in BaseOwner.
    EXPECT_EQ(S().UnitList.Items(i).House, 0);
    EXPECT_EQ(S().UnitList.Items(i).Kind, kKindStructure);
  }
  EXPECT_EQ(S().UnitList.Items(1).UnitType, 55);
  EXPECT_EQ(S().UnitList.Items(1).Cell, 200);
  EXPECT_EQ(S().BaseOwner, 2);
  EXPECT_EQ(S().FileSections["Base"].KeptEntries,
            (std::vector<KeptEntry>{{"002=POWR", 2, -1, "POWR"}}));
  EXPECT_EQ(S().FileSections["Base"].OtherLines.Lines(), std::vector<std::string>{"003=FACT,9"});
}

// The game takes a line without a value (or with only a comment after "=") as no entry, in
// every section: the next line of the same key is the entry. The save keeps what the game reads.
TEST_F(ScenarioIo, ALineWithoutAValueIsNoEntry) {
  // The check is a function because it runs twice, on the model loaded from the text and on the
  // one loaded from the save. A failed ASSERT leaves just that function, so the later cases still
  // run.
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const Scenario&)> check;
  };
  // The string begins with "=", so a case puts the key in front of it. The eighteen numbers make
  // it a complete trigger whose first event has type 1.
  const std::string trigger = "=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1";
  const Case cases[] = {
      {"units", "[UNITS]\n900=\n900=USSR,2TNK,256,4000,0,Guard,None\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.UnitList.Count(), 1);
         EXPECT_EQ(s.UnitList.Items(0).UnitType, 1);
         EXPECT_EQ(s.UnitList.Items(0).Cell, 4000);
       }},
      {"infantry with a comment only",
       "[INFANTRY]\n5= ; gone\n5=Greece,E2,256,300,1,Guard,0,None\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.UnitList.Count(), 1);
         EXPECT_EQ(s.UnitList.Items(0).UnitType, 23);
       }},
      {"structures", "[STRUCTURES]\n0=\n0=USSR,POWR,256,500,0,None\n",
       [](const Scenario& s) { ASSERT_EQ(s.UnitList.Count(), 1); }},
      {"ships", "[SHIPS]\n1=   \n1=USSR,SS,256,600,0,Guard,None\n",
       [](const Scenario& s) { ASSERT_EQ(s.UnitList.Count(), 1); }},
      {"basic", "[Basic]\nName=\nName=Real\n",
       [](const Scenario& s) { EXPECT_EQ(s.BasicValues[0], "Real"); }},
      {"basic without a second line", "[Basic]\nPlayer=\n",
       [](const Scenario& s) { EXPECT_EQ(s.BasicValues[1], "Greece"); }},
      {"map", "[Map]\nWidth=\nWidth=30\n",
       [](const Scenario& s) { EXPECT_EQ(s.MapInfo.Width, 30); }},
      {"waypoints", "[Waypoints]\n98=\n98=500\n",
       [](const Scenario& s) { EXPECT_EQ(s.Waypoints[98], 500); }},
      {"country", "[USSR]\nCredits=\nCredits=500\n",
       [](const Scenario& s) { EXPECT_EQ(s.Countries[2].Credits, 500); }},
      {"triggers", "[Trigs]\nalarm=\nalarm" + trigger + "\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.TriggerList.Count(), 1);
         EXPECT_EQ(s.TriggerList.Items(0).Event1.Type, 1);
       }},
      {"team types", "[TeamTypes]\nhunt=\nhunt=2,0,7,0,0,0,-1,1,1TNK:2,0\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.TeamList.Count(), 1);
         EXPECT_EQ(s.TeamList.Items(0).Priority, 7);
         EXPECT_EQ(s.TeamList.Items(0).UnitCount, 1);
       }},
      {"cell triggers", "[Trigs]\nalarm" + trigger + "\n[CellTriggers]\n300=\n300=alarm\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.CellTriggerList.Count(), 1);
         EXPECT_EQ(s.CellTriggerList.Items(0).Trigger, 0);
       }},
      {"terrain", "[TERRAIN]\n400=\n400=T01\n401=MINE ; ore\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.TerrainList.Count(), 2);
         EXPECT_EQ(s.TerrainList.Items(0).TerrainType, 0);
         EXPECT_EQ(s.TerrainList.Items(1).TerrainType, 1);
       }},
      {"base", "[Base]\nPlayer=USSR\nCount=1\n000=\n000=POWR,100\n",
       [](const Scenario& s) {
         ASSERT_EQ(s.UnitList.Count(), 1);
         EXPECT_EQ(s.UnitList.Items(0).Cell, 100);
       }},
      {"briefing", "[Briefing]\n1=\n1=Go north\n",
       [](const Scenario& s) { EXPECT_EQ(s.Briefings[1], "Go north"); }},
      {"legal", "[LEGAL]\nVersion=\nVersion=2\n",
       [](const Scenario& s) { EXPECT_EQ(s.MapInfo.Version, "2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    c.check(S());
    // What the save writes reads back the same.
    const std::string saved = Save();
    // The reload uses another file name and again starts from a fresh model, so nothing from the
    // first load can make the second check pass.
    Load(saved, "again.ini");
    c.check(S());
  }
}

TEST_F(ScenarioIo, BaseWithoutPlayerIsSkippedAndHugeCountStops) {
  Load("[Base]\nCount=1\n000=POWR,100\n");
  EXPECT_EQ(S().UnitList.Count(), 0);
  Load("[Base]\nPlayer=Greece\nCount=100000\n000=POWR,100\n");
  // The count alone must not drive the loop. ThreeDigitKey turns 1000 and above into "000", so
  // without a stop the one structure would be added again and again.
  EXPECT_EQ(S().UnitList.Count(), 1);  // keys past "999" would all read "000" again
}

TEST_F(ScenarioIo, MoreThanHundredCustomBriefingsShowMessage23Once) {
  std::string text = "[SelfBriefings]\n";
  // One text more than the 100 that fit. The first hundred must be held and the last one causes
  // the message.
  for (int i = 1; i <= 101; ++i) text += std::to_string(i) + "=Text " + std::to_string(i) + "\n";
  Load(text);
  EXPECT_EQ(S().CustomBriefingCount, 100);
  EXPECT_EQ(S().CustomBriefings[100], "Text 100");
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 23);
  EXPECT_EQ(feedback.Boxes[0].Style, kIconInformation);
}

TEST_F(ScenarioIo, StagesAndProgressInOrder) {
  Load("[Map]\n");
  // The order matters where names are looked up: triggers come before cell triggers and objects,
  // because those store the index of a trigger found by name. The MapPack stage is reported even
  // though this text has none.
  const std::vector<std::string> stages{"Decompress MapPack",
                                        "Load BASIC",
                                        "Load MAP",
                                        "Load Countries",
                                        "Load Waypoints",
                                        "Load TeamTypes",
                                        "Load Triggers",
                                        "Load CellTriggers",
                                        "Load Terrain",
                                        "Load Units - Vehicles",
                                        "Load Units - Infantry",
                                        "Load Units - Ships",
                                        "Load Units - Structures",
                                        "Load BASE"};
  EXPECT_EQ(feedback.Stages, stages);
  // There are fewer progress values than stages, so the two lists cannot be matched entry by
  // entry.
  EXPECT_EQ(feedback.Progress, (std::vector<int>{23, 25, 40, 50, 60, 70, 80, 85}));
}

// The scenario keeps the file's text exactly as read, and the load writes nothing at all.
TEST_F(ScenarioIo, LoadedTextIsTheFileAsReadAndNothingIsWritten) {
  // The text mixes LF with CR LF and has no line end after its last line, so a loader that tidied
  // up line ends before storing the text would fail here.
  LoadResult result = Load("; note\n[Map]\r\nWidth=10\n[Other]\nx=1");
  EXPECT_TRUE(result.FileRead);
  EXPECT_EQ(S().LoadedText, "; note\n[Map]\r\nWidth=10\n[Other]\nx=1");
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    entries.push_back(e.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"mission.ini"});
  EXPECT_EQ(result.PackedMap, kPackedNoMapPack);
  // 16384 is 128 times 128. With no packed map, the grids must still hold their empty values up to
  // this index: template 255 and overlay -1.
  EXPECT_EQ(S().CellGrid[16384].Template, 255);
  EXPECT_EQ(S().OverlayGrid[16384], -1);
}

TEST_F(ScenarioIo, LineEndsDoNotChangeTheModel) {
  const std::string lf =
      "[Map]\nWidth=30\nTheater=snow\n[UNITS]\n0=Greece,1TNK,256,10,0,Guard,None\n";
  std::string crlf;
  // Builds the same text with CR LF ends. If the CR stayed on a value, "snow" and "None" would no
  // longer match their words.
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Load(lf);
  int width = S().MapInfo.Width;
  Load(crlf);
  EXPECT_EQ(S().MapInfo.Width, width);
  EXPECT_TRUE(S().MapInfo.Snow);
  EXPECT_EQ(S().UnitList.Count(), 1);
}

TEST_F(ScenarioIo, UnreadableFileLoadsDefaultsAndKeepsNoText) {
  WriteFileBytes(dir / "level.tmp", "stale copy of another scenario");
  scenario = std::make_unique<Scenario>();
  // Text left from an earlier scenario must be cleared when reading fails, or the model would hold
  // defaults together with the text of another file.
  S().LoadedText = "text of the scenario loaded before";
  LoadResult result = LoadScenario(S(), catalogue, dir / "missing.ini", feedback);
  EXPECT_FALSE(result.FileRead);
  EXPECT_EQ(result.PackedMap, kPackedFileNotFound);
  EXPECT_TRUE(S().LoadedText.empty());
  // Another program's file of that name is none of the loader's business.
  EXPECT_EQ(ReadFileBytes(dir / "level.tmp"), "stale copy of another scenario");
  EXPECT_EQ(S().MapInfo.Width, 64);
  // The load returns its failures; the editor shows them once, in this order.
  EXPECT_TRUE(feedback.Boxes.empty());
  ShowLoadFailures(result, dir / "missing.ini", feedback);
  // The missing file gives two boxes, one for the text and one for the packed map, in that order.
  ASSERT_EQ(feedback.Boxes.size(), 2u);
  EXPECT_EQ(feedback.Boxes[0].Text, "File not found");
  EXPECT_EQ(feedback.Boxes[1].Caption, "Error while loading");
}

TEST_F(ScenarioIo, MissingFolderShowsMessage9AndTheCodecsText) {
  scenario = std::make_unique<Scenario>();
  std::filesystem::path path = dir / "no-such-folder" / "x.ini";
  // LoadScenario runs first as an argument, and its result is then shown. The path is passed twice
  // because the messages depend on it: a missing folder gives message 9 and one box more than a
  // missing file.
  ShowLoadFailures(LoadScenario(S(), catalogue, path, feedback), path, feedback);
  ASSERT_EQ(feedback.Boxes.size(), 3u);
  EXPECT_EQ(feedback.Boxes[0].Number, 9);
  EXPECT_EQ(feedback.Boxes[1].Caption, "Error while decompression");
  EXPECT_EQ(feedback.Boxes[1].Text, "Directory does not exist");
}

TEST_F(ScenarioIo, ALoadWithoutPackedMapShowsOnlyThatBox) {
  LoadResult result = Load("[Map]\nWidth=10\n");
  ShowLoadFailures(result, dir / "mission.ini", feedback);
  ASSERT_EQ(feedback.Boxes.size(), 1u);  // only the missing packed map
  EXPECT_EQ(feedback.Boxes[0].Caption, "Error while decompression");
}

TEST_F(ScenarioIo, BinaryJunkLoadsWithoutHarm) {
  std::string junk;
  // 37 and 256 have no common factor, so the bytes run through all 256 values, zero, line ends and
  // brackets included, and repeat after 256 steps.
  for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 37) % 256);
  LoadResult result = Load(junk + "\n[UNITS]\n0=\xff\xfe,\x01\n");
  EXPECT_TRUE(result.FileRead);
  // The [UNITS] line has two fields and a house no table knows, so it must not become an object.
  EXPECT_EQ(S().UnitList.Count(), 0);
}

TEST(ScenarioLoader, TriggerIndexOfIgnoresCase) {
  Scenario s;
  NewTriggerRecord(s);
  NewTriggerRecord(s);
  NewTriggerRecord(s);
  s.TriggerList.Items(0).Name = "Alpha";
  s.TriggerList.Items(1).Name = "None";
  s.TriggerList.Items(2).Name = "alpha";
  // Two names match without regard to case, and the first one wins.
  EXPECT_EQ(TriggerIndexOf(s, "ALPHA"), 0);
  // "None" is found here as the real name of a trigger. The lookup itself gives the word no
  // special meaning.
  EXPECT_EQ(TriggerIndexOf(s, "none"), 1);
  EXPECT_EQ(TriggerIndexOf(s, "beta"), -1);
  EXPECT_EQ(TriggerIndexOf(s, ""), -1);
}

TEST(ScenarioLoader, ThreeDigitKey) {
  // A number that does not fit three digits gives "000" instead of a longer key or a sign, so a
  // caller that counts has to stop at 999 itself.
  const std::pair<int, const char*> cases[] = {{0, "000"},    {7, "007"},   {10, "010"},
                                               {99, "099"},   {100, "100"}, {999, "999"},
                                               {1000, "000"}, {-1, "000"}};
  for (const auto& [n, key] : cases) EXPECT_EQ(ThreeDigitKey(n), key) << n;
}

TEST(ScenarioLoader, CopyTextFileReplacesAppendsAndReportsFailure) {
  TempDir dir;
  ScriptedFeedback feedback;
  WriteFileBytes(dir / "a.txt", "one\ntwo");
  EXPECT_TRUE(CopyTextFile(dir / "a.txt", dir / "b.txt", kCopyReplace, feedback));
  EXPECT_TRUE(CopyTextFile(dir / "a.txt", dir / "b.txt", kCopyAppend, feedback));
  // The copy writes CR LF and also ends the last line, which had no line end in the source. That
  // is why the appended copy starts on a line of its own.
  EXPECT_EQ(ReadFileBytes(dir / "b.txt"), "one\r\ntwo\r\none\r\ntwo\r\n");
  EXPECT_TRUE(feedback.Boxes.empty());
  // The source is missing here, and the target must not be created either, as checked at the end.
  // In the next call the source is fine but the target is a directory.
  EXPECT_FALSE(CopyTextFile(dir / "none.txt", dir / "c.txt", kCopyReplace, feedback));
  EXPECT_FALSE(CopyTextFile(dir / "a.txt", dir.Path(), kCopyReplace, feedback));
  // What is no regular file is not written into, whichever the mode.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (int mode : {kCopyReplace, kCopyAppend}) {
    EXPECT_FALSE(CopyTextFile(dir / "a.txt", dir / "pipe", mode, feedback));
  }
  // Replace mode must not delete the pipe and put a regular file in its place.
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  // One box for each refused copy: the missing source, the directory, and the pipe once in each
  // mode.
  ASSERT_EQ(feedback.Boxes.size(), 4u);
  EXPECT_EQ(feedback.Boxes[0].Caption, "Error while loading");
  EXPECT_EQ(feedback.Boxes[0].Text, "Error");
  EXPECT_FALSE(std::filesystem::exists(dir / "c.txt"));
}

}  // namespace
}  // namespace brindle::test
