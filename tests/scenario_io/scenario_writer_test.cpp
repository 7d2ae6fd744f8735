/*
 * These tests check the text a scenario is saved as. A test loads a small INI text or fills the
 * model in code, may change it through edit functions that record into an EditStep, then saves and
 * compares the lines of single sections. Values nobody touched are expected as they were read,
 * edited ones in the writer's own format, and an undone step must give the earlier bytes again.
 * The tests share the fixture's scenario, catalogue, feedback and temporary folder, so a later
 * Load or Save in a test builds on what the earlier calls left. Failing saves and imports are
 * checked for what they must leave alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "model/scenario_edits.h"
#include "model/smudge_edits.h"
#include "model/terrain_edits.h"
#include "scenario_fixture.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/packed_map_encoder.h"
#include "scenario_io/scenario_format.h"

namespace brindle::test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Section headers of a saved text in order.
Lines Headers(const std::string& text) {
  Lines headers;
  for (size_t pos = 0; pos < text.size();) {
    // Lines are split at CRLF only, so a save with bare line feeds would count as one long line
    // and the header comparison would fail. A last line without CRLF ends at the text's size, and
    // adding 2 then takes pos past the end and stops the loop.
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    if (text[pos] == '[') headers.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return headers;
}

// The trigger is an index into TriggerList, with -1 for none. Both values are narrowed to 16 bits,
// so they must fit in int16_t.
CellTrigger MakeCellTrigger(int cell, int trigger) {
  CellTrigger ct;
  ct.Cell = static_cast<int16_t>(cell);
  ct.Trigger = static_cast<int16_t>(trigger);
  return ct;
}

// The tests below rely on the order in which BuildFreshModel adds its objects: 0 vehicle, 1
// infantry, 2 ship, 3 plain structure, 4 base structure, 5 an object of no kind.
class ScenarioWriter : public ScenarioIo {
 protected:
  // A model built in code, as the editors leave it, over a loaded text with a few sections.
  void BuildFreshModel() {
    scenario = std::make_unique<Scenario>();
    ClearScenario(S());
    // The text is set directly and not loaded, so no model value counts as read from it. Its
    // sections each stand for one rule: [Digest] is dropped, [Custom] is copied with its spacing
    // and comment, [LEGAL] mixes owned and foreign keys, and Theater=x must give way to the
    // model's value.
    S().LoadedText =
        "[Digest]\n1=abc\n[Custom]\nfoo = bar ; kept\n[MapPack]\n1=AAAA\n"
        "[LEGAL]\nCopyright=old\nOther=keep\n[Map]\nTheater=x\n";
    S().MapInfo = {30, 20, 5, 6, true, "me", "1", "test"};
    // A waypoint of -1 is unset and gets no line, so of the whole array only 98=700 is expected.
    S().Waypoints.fill(-1);
    S().Waypoints[98] = 700;
    // BasicValues runs parallel to BasicTable: the same index names the key and holds its value.
    for (size_t k = 0; k < catalogue.BasicTable.size(); ++k) {
      S().BasicValues[k] = catalogue.BasicTable[k].Default;
    }
    // The new record becomes trigger 0. The first cell trigger and the structures below refer to
    // it by that index, and a save with an index past the end of the list fails.
    NewTriggerRecord(S());
    S().TriggerList.Items(0).Name = "alarm";
    TeamType team;
    team.Name = "hunters";
    team.Priority = 7;
    S().TeamList.Add(team);
    S().CellTriggerList.Add(MakeCellTrigger(300, 0));
    // With -1 there is no trigger to name, so cell 301 must not appear in [CellTriggers].
    S().CellTriggerList.Add(MakeCellTrigger(301, -1));
    auto add = [&](uint16_t kind, uint16_t type, bool base) {
      PlacedObject u;
      u.Kind = kind;
      u.UnitType = type;
      u.House = 1;
      u.Health = 256;
      u.Cell = 1000;
      u.Action = 3;
      // Only structures get trigger 0, so the expected lines show both forms: "alarm" for the
      // power plant and "None" for the others.
      u.Trigger = kind == kKindStructure ? 0 : -1;
      u.IsBase = base;
      S().UnitList.Add(u);
    };
    // There is one object for each section, so each is numbered 0 there. The type numbers come out
    // as 1TNK, E1, SS, POWR and FACT. The last object has no kind and must appear in no section.
    add(kKindVehicle, 0, false);
    add(kKindInfantry, 22, false);
    add(kKindShip, 48, false);
    add(kKindStructure, 54, false);
    add(kKindStructure, 55, true);
    add(kKindNone, 1, false);
  }
};

TEST_F(ScenarioWriter, WritesEveryOwnedSectionInItsFormat) {
  BuildFreshModel();
  std::string text = Save();
  EXPECT_EQ(text.find("[Digest]"), std::string::npos);
  EXPECT_EQ(SectionLines(text, "Custom"), Lines{"foo = bar ; kept"});
  // Here an owned key that is already in the section gets its new value in place, the foreign key
  // stays where it was, and the missing owned keys are added at the end.
  EXPECT_EQ(SectionLines(text, "LEGAL"),
            (Lines{"Copyright=me", "Other=keep", "Version=1", "Description=test"}));
  EXPECT_EQ(SectionLines(text, "Map"),
            (Lines{"Theater=Snow", "Width=30", "Height=20", "X=5", "Y=6"}));
  EXPECT_EQ(SectionLines(text, "Briefing"), (Lines{"1=", "2=", "3=", "4=", "5=", "6="}));
  EXPECT_EQ(SectionLines(text, "Spain"), (Lines{"MaxUnit=150", "MaxInfantry=150", "MaxBuilding=150",
                                                "MaxVessel=50", "IQ=5", "TechLevel=15"}));
  EXPECT_EQ(SectionLines(text, "Basic"), (Lines{"Name=<none>", "Player=Greece", "NewINIFormat=3"}));
  EXPECT_EQ(SectionLines(text, "TeamTypes"), Lines{"hunters=0,0,7,0,0,-1,-1,0,0"});
  EXPECT_EQ(SectionLines(text, "Trigs"),
            Lines{"alarm=0,0,0,0,0,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1"});
  EXPECT_EQ(SectionLines(text, "Waypoints"), Lines{"98=700"});
  EXPECT_EQ(SectionLines(text, "CellTriggers"), Lines{"300=alarm"});
  EXPECT_EQ(SectionLines(text, "UNITS"), Lines{"0=Greece,1TNK,256,1000,0,Guard,None"});
  EXPECT_EQ(SectionLines(text, "INFANTRY"), Lines{"0=Greece,E1,256,1000,0,Guard,0,None"});
  EXPECT_EQ(SectionLines(text, "SHIPS"), Lines{"0=Greece,SS,256,1000,0,Guard,None"});
  // A structure's line has no action field, although the model holds Action 3 for it; the trigger
  // name comes straight after the direction.
  EXPECT_EQ(SectionLines(text, "STRUCTURES"), Lines{"0=Greece,POWR,256,1000,0,alarm,0,0"});
  // A base entry holds only type and cell under a three-digit number. The Player line is the base
  // list's own owner and not the object's house: the structure belongs to Greece, yet the line
  // says Spain.
  EXPECT_EQ(SectionLines(text, "Base"), (Lines{"Player=Spain", "Count=1", "000=FACT,1000"}));
  // Comparing the complete list of headers also catches a section that is written twice, left over
  // or out of place, which the checks of single sections could miss.
  Lines headers = Headers(text);
  Lines expected{"[Custom]", "[MapPack]", "[LEGAL]", "[Briefing]", "[Map]", "[Base]"};
  for (const NamePair& house : catalogue.HouseTable) expected.push_back("[" + house.Ident + "]");
  for (const char* name : {"[Basic]", "[TeamTypes]", "[Trigs]", "[Waypoints]", "[CellTriggers]",
                           "[UNITS]", "[INFANTRY]", "[SHIPS]", "[STRUCTURES]"}) {
    expected.push_back(name);
  }
  EXPECT_EQ(headers, expected);
  // A successful save makes its destination the scenario's current path; ExpectFailure checks that
  // a failed one does not.
  EXPECT_EQ(S().ScenarioPath, (dir / "saved.ini").string());
}

TEST_F(ScenarioWriter, CountryWithDefaultsGetsTheFourLimits) {
  BuildFreshModel();
  // Country 0 is Spain. IQ 0 and TechLevel 1 count as defaults here and get no line, while the
  // four Max limits are written even at their default values. The second save adds three more
  // values to show where each falls in the writer's fixed key order.
  CountryValues& spain = S().Countries[0];
  spain.IQ = 0;
  spain.TechLevel = 1;
  EXPECT_EQ(SectionLines(Save(), "Spain"),
            (Lines{"MaxUnit=150", "MaxInfantry=150", "MaxBuilding=150", "MaxVessel=50"}));
  spain.Credits = 100;
  spain.Allies = "Greece";
  spain.PlayerControl = true;
  EXPECT_EQ(SectionLines(Save(), "Spain"),
            (Lines{"Credits=100", "MaxUnit=150", "MaxInfantry=150", "MaxBuilding=150",
                   "MaxVessel=50", "Allies=Greece", "PlayerControl=yes"}));
}

TEST_F(ScenarioWriter, BaseFlagMovesAStructureBetweenSections) {
  BuildFreshModel();
  // Item 4 is the FACT structure. Without the flag it joins POWR in [STRUCTURES], and [Base] stays
  // with its owner and a count of 0.
  S().UnitList.Items(4).IsBase = false;
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "STRUCTURES").size(), 2u);
  EXPECT_EQ(SectionLines(text, "Base"), (Lines{"Player=Spain", "Count=0"}));
}

// Mend: only structures go into [Base]; another object with the flag stays in its section.
TEST_F(ScenarioWriter, BaseFlagOnAVehicleKeepsItInItsSection) {
  BuildFreshModel();
  // Items 0 to 2 are the vehicle, the infantryman and the ship. The base structure at index 4
  // keeps its flag, so the count must stay 1.
  for (int i = 0; i < 3; ++i) S().UnitList.Items(i).IsBase = true;
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "UNITS"), Lines{"0=Greece,1TNK,256,1000,0,Guard,None"});
  EXPECT_EQ(SectionLines(text, "INFANTRY"), Lines{"0=Greece,E1,256,1000,0,Guard,0,None"});
  EXPECT_EQ(SectionLines(text, "SHIPS"), Lines{"0=Greece,SS,256,1000,0,Guard,None"});
  EXPECT_EQ(SectionLines(text, "Base"), (Lines{"Player=Spain", "Count=1", "000=FACT,1000"}));
}

TEST_F(ScenarioWriter, NewBaseListGetsItsOwnerWhenTheFileHadNone) {
  Load("[Base]\nCount=0\n[STRUCTURES]\n0=USSR,POWR,256,10,0,None,0,0\n");
  // An unedited save does not fill in the missing Player key. It appears only after SetBaseOwner,
  // where house 2 is USSR.
  EXPECT_EQ(SectionLines(Save(), "Base"), Lines{"Count=0"});
  EditStep step;
  // Edits work on a changed copy that is handed back by index, which lets the step record the
  // change for undo.
  PlacedObject u = S().UnitList.Items(0);
  u.IsBase = true;
  ReplaceUnit(S(), step, 0, u);
  SetBaseOwner(S(), step, 2);
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "Base"), (Lines{"Player=USSR", "Count=1", "000=POWR,10"}));
  // Loading the result closes the circle: an entry in [Base] must come back as a structure with
  // IsBase set.
  Load(text);
  EXPECT_TRUE(S().UnitList.Items(0).IsBase);
}

TEST_F(ScenarioWriter, SaveReportsProgress) {
  BuildFreshModel();
  Save();
  // The exact sequence is compared, so adding, dropping or moving a progress step in the writer
  // breaks this test. The final 0 resets the display after 95, and the window must be shown once
  // and be hidden at the end.
  EXPECT_EQ(feedback.Progress, (std::vector<int>{5, 10, 25, 50, 60, 75, 95, 0}));
  EXPECT_EQ(feedback.ProgressWindowShows, 1);
  EXPECT_FALSE(feedback.ProgressWindowVisible);
}

// Mend: a value the user did not change is written back exactly as it was read.
TEST_F(ScenarioWriter, UnchangedValuesAreWrittenBackAsRead) {
  // Nearly every value here is one the model cannot reproduce from its own fields: an unknown
  // house, an unknown action, a number that is no number, a hexadecimal value, a trigger with
  // three fields. Writing any of them from the model would change the file.
  std::string text = RoundTrip(
      "[Map]\nTheater=INTERIOR\nWidth=200\nx= 0x10\n[Greece]\nTechLevel=182\nPlayerControl=Yes\n"
      "Credits=abc\n[Waypoints]\n0=12 ;note\n[Basic]\nName=\"Quoted\"\n[Base]\nPlayer=Atlantis\n"
      "Count=0\n[SelfBriefings]\n1= first \n[UNITS]\n0=greece,1tnk,256,10,0,Dance,none\n"
      "[TeamTypes]\nt=1,0,7,0,0,-1,-1,1,XTNK:2,0\n[Trigs]\nodd=1,2,3\n");
  EXPECT_EQ(SectionLines(text, "Map"), (Lines{"Theater=INTERIOR", "Width=200", "x= 0x10"}));
  // Only the order changes: Credits stood last in the file but comes first among the writer's
  // keys. The values keep their spelling, even the unreadable "abc".
  EXPECT_EQ(SectionLines(text, "Greece"),
            (Lines{"Credits=abc", "TechLevel=182", "PlayerControl=Yes"}));
  EXPECT_EQ(SectionLines(text, "Waypoints"), Lines{"0=12 ;note"});
  EXPECT_EQ(SectionLines(text, "Basic"), Lines{"Name=\"Quoted\""});  // defaults stay unwritten
  EXPECT_EQ(SectionLines(text, "Base"), (Lines{"Player=Atlantis", "Count=0"}));
  EXPECT_EQ(SectionLines(text, "SelfBriefings"), Lines{"1= first "});
  EXPECT_EQ(SectionLines(text, "UNITS"), Lines{"0=greece,1tnk,256,10,0,Dance,none"});
  EXPECT_EQ(SectionLines(text, "TeamTypes"), Lines{"t=1,0,7,0,0,-1,-1,1,XTNK:2,0"});
  EXPECT_EQ(SectionLines(text, "Trigs"), Lines{"odd=1,2,3"});
  EXPECT_TRUE(SectionLines(text, "Spain").empty());  // absent and unchanged: still absent
}

// Mend: a value the user changes is written from the model in the writer's formats, even when it
// equals what the loader took for a missing or unreadable value.
TEST_F(ScenarioWriter, EditedValuesAreWrittenFromTheModel) {
  Load(
      "[Map]\nTheater=INTERIOR\nWidth=200\n[Greece]\nTechLevel=182\nPlayerControl=yes\n"
      "Credits=50\n[Basic]\nName=Old\n[Trigs]\nodd=1,2,3\n[Spain]\nIQ=2\n");
  EditStep step;
  MapSettings info = S().MapInfo;
  info.Snow = false;  // Interior reads as Temperate; choosing Temperate is still an edit
  info.Width = 40;
  info.X = 2;  // the loader's default for the missing key
  // Each call marks one field as edited. Height and Y are not among them, so they must stay absent
  // from the saved section although the model holds values for them.
  for (MapField field : {MapField::Theater, MapField::Width, MapField::X}) {
    SetMapValue(S(), step, field, info);
  }
  // Country 1 is Greece. Credits and PlayerControl are not passed to SetCountryValue and keep the
  // text that was read.
  CountryValues greece = S().Countries[1];
  greece.TechLevel = 5;
  greece.MaxUnit = 150;  // the default, but chosen
  for (CountryField field : {CountryField::TechLevel, CountryField::MaxUnit}) {
    SetCountryValue(S(), step, catalogue, 1, field, greece);
  }
  SetBasicValue(S(), step, catalogue, 0, "New");
  SetBasicValue(S(), step, catalogue, 2, "3");  // equals the default
  Trigger trigger = S().TriggerList.Items(0);
  trigger.House = 4;
  // A trigger is replaced as a whole, so all 18 fields are now written. The three-field line had
  // left the model at its defaults, which is why the first field becomes 0 where the file had 1;
  // the second is the house just set, 4.
  ReplaceTrigger(S(), step, 0, trigger);
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "Map"), (Lines{"Theater=Temperate", "Width=40", "X=2"}));
  EXPECT_EQ(SectionLines(text, "Greece"),
            (Lines{"Credits=50", "MaxUnit=150", "TechLevel=5", "PlayerControl=yes"}));
  EXPECT_EQ(SectionLines(text, "Spain"), Lines{"IQ=2"});
  EXPECT_EQ(SectionLines(text, "Basic"), (Lines{"Name=New", "NewINIFormat=3"}));
  EXPECT_EQ(SectionLines(text, "Trigs"),
            Lines{"odd=0,4,0,0,0,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1"});
}

// Undoing every edit gives back the save of the unedited file, byte for byte.
TEST_F(ScenarioWriter, UndoingEditsRestoresTheUneditedSave) {
  // The text mixes what is easy to lose on undo: a comment after a waypoint, references to a
  // trigger by name, and a unit of the unknown house Atlantis.
  Load(
      "[Map]\nTheater=INTERIOR\nWidth=20\n[Greece]\nCredits=50\n[Waypoints]\n3=77 ;x\n"
      "[Trigs]\nt1=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n"
      "[CellTriggers]\n9=t1\n[UNITS]\n0=Greece,1TNK,256,10,0,Guard,t1\n"
      "1=Atlantis,1TNK,256,11,0,Guard,t1\n");
  const std::string before = Save();
  // All edits go into one step, so a single Undo has to take back the rename and the later
  // deletion of the same trigger, along with everything that refers to it.
  EditStep step;
  MapSettings info = S().MapInfo;
  info.Snow = true;
  SetMapValue(S(), step, MapField::Theater, info);
  SetWaypoint(S(), step, 3, 80);
  SetWaypoint(S(), step, 4, 81);
  Trigger renamed = S().TriggerList.Items(0);
  renamed.Name = "t2";
  ReplaceTrigger(S(), step, 0, renamed);
  DeleteAllTriggersEdit(S(), step);
  DeleteAllUnitsEdit(S(), step);
  // This guards the test itself: if the edits did not reach the saved text, the comparison after
  // Undo would prove nothing.
  EXPECT_NE(Save(), before);
  step.Undo(S());
  EXPECT_EQ(Save(), before);
  step.Redo(S());
  std::string redone = Save();
  EXPECT_EQ(SectionLines(redone, "Waypoints"), (Lines{"3=80", "4=81"}));
  // Deleting all units also removes the Atlantis entry, which was in the file but names a house
  // the catalogue lacks.
  EXPECT_TRUE(SectionLines(redone, "UNITS").empty());
  EXPECT_TRUE(SectionLines(redone, "CellTriggers").empty());
}

// Mend: keys the editor does not own stay in the sections it rewrites, after the owned keys.
TEST_F(ScenarioWriter, UnownedKeysFollowTheOwnedKeysInTheirOrder) {
  std::string text = RoundTrip(
      "[Basic]\nZed=1\nName=x\n; why\nAlpha=2\nName=second\n[Map]\nExtra=1\nWidth=30\n\n"
      "[Greece]\nEdge=North\nIQ=3\n[Base]\nUnknown=1\nPlayer=USSR\nCount=1\n000=POWR,5\n");
  // The first Name is the owned one and moves to the front. The second is treated like a foreign
  // line and keeps its place after Alpha, and the comment stays between Zed and Alpha.
  EXPECT_EQ(SectionLines(text, "Basic"),
            (Lines{"Name=x", "Zed=1", "; why", "Alpha=2", "Name=second"}));
  EXPECT_EQ(SectionLines(text, "Map"), (Lines{"Width=30", "Extra=1"}));
  EXPECT_EQ(SectionLines(text, "Greece"), (Lines{"IQ=3", "Edge=North"}));
  EXPECT_EQ(SectionLines(text, "Base"),
            (Lines{"Player=USSR", "Count=1", "000=POWR,5", "Unknown=1"}));
}

// Mend: object sections keep every entry; what the model cannot hold is saved unchanged.
TEST_F(ScenarioWriter, ObjectEntriesAreRenumberedAndKept) {
  std::string units = "[UNITS]\n";
  // Keys run down from 1024 to 0 while cells run up from 1 to 1025. The first line, key 1024 with
  // cell 1, is saved as number 0, which shows that new numbers follow the order of the lines and
  // not the old keys.
  for (int i = 0; i < 1025; ++i) {
    units +=
        std::to_string(1024 - i) + "=Greece,1TNK,256," + std::to_string(i + 1) + ",0,Guard,None\n";
  }
  std::string text = RoundTrip(units +
                               "[INFANTRY]\n7=Greece,E1,256,50,1,Guard,64\n"
                               "2=Atlantis,E1,256,51,1,Guard,0,None\n"
                               "; comment\n");
  Lines written = SectionLines(text, "UNITS");
  ASSERT_EQ(written.size(), 1025u);
  EXPECT_EQ(written[0], "0=Greece,1TNK,256,1,0,Guard,None");
  EXPECT_EQ(written[1024], "1024=Greece,1TNK,256,1025,0,Guard,None");  // beyond the limit
  EXPECT_EQ(
      SectionLines(text, "INFANTRY"),
      (Lines{"0=Greece,E1,256,50,1,Guard,64", "1=Atlantis,E1,256,51,1,Guard,0,None", "; comment"}));
  // The list holds 1024 of the 1025 units; the one left over is kept as text and still written at
  // its place in the sequence.
  EXPECT_EQ(S().FileSections["UNITS"].KeptEntries.size(), 1u);
}

TEST_F(ScenarioWriter, EditedObjectIsWrittenInTheWritersFormat) {
  Load(
      "[INFANTRY]\n0=greece,e1,256,50,1,guard,64\n1=greece,e1,256,51,1,guard,64\n"
      "[UNITS]\n0=greece,1tnk,256,10,0,Dance,none\n");
  EditStep step;
  PlacedObject moved = S().UnitList.Items(1);  // vehicles load before infantry
  moved.Cell = 60;
  ReplaceUnit(S(), step, 1, moved);
  std::string text = Save();
  // Only the moved man is rewritten, with proper spelling and the trigger field the old line
  // lacked. His neighbour keeps its lower case and short form.
  EXPECT_EQ(SectionLines(text, "INFANTRY"),
            (Lines{"0=Greece,E1,256,60,1,Guard,64,None", "1=greece,e1,256,51,1,guard,64"}));
  EXPECT_EQ(SectionLines(text, "UNITS"), Lines{"0=greece,1tnk,256,10,0,Dance,none"});
}

TEST_F(ScenarioWriter, RenamedTriggerRenamesItsReferences) {
  Load(
      "[Trigs]\nold=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1\n[CellTriggers]\n5=OLD\n"
      "[UNITS]\n0=Greece,1TNK,256,10,0,Guard,OLD\n");
  // The references say OLD while the trigger is called old, so names are matched without regard to
  // case. The cell trigger and the unit are not edited themselves, yet must follow the rename.
  EditStep step;
  Trigger renamed = S().TriggerList.Items(0);
  renamed.Name = "fresh";
  ReplaceTrigger(S(), step, 0, renamed);
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "Trigs"),
            Lines{"fresh=0,0,0,0,1,-1,-1,0,-1,-1,0,-1,-1,-1,0,-1,-1,-1"});
  EXPECT_EQ(SectionLines(text, "CellTriggers"), Lines{"5=fresh"});
  EXPECT_EQ(SectionLines(text, "UNITS"), Lines{"0=Greece,1TNK,256,10,0,Guard,fresh"});
}

TEST_F(ScenarioWriter, SecondSaveOfTheReloadedFileIsIdentical) {
  // The input is untidy on purpose: a comment before the first header, a section that appears
  // twice, a short structure line, an unknown house, a repeated base number and no line break at
  // the end. The first save may tidy this up; the second must find nothing more to change.
  std::string first = RoundTrip(
      ";top\n[Basic]\nName=x\nOdd=1\n[Map]\nTheater=JUNGLE\n[STRUCTURES]\n[Custom]\na=1\n"
      "[STRUCTURES]\n3=Greece,POWR,256,10,0,None\n9=Nobody,POWR,256,10,0,None,0,0\n"
      "[Base]\nCount=2\nPlayer=USSR\n001=POWR,1\n001=FACT,2\n[Digest]\n1=xyz");
  std::string second = RoundTrip(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(SectionLines(first, "Custom"), Lines{"a=1"});
}

TEST_F(ScenarioWriter, EverySaveStartsFromTheCopyOfTheLoadedFile) {
  Load("[Keep]\nx=1\n[Map]\nWidth=20\n");
  Save("one.ini");
  // A save that started from the last written file instead of LoadedText would pick up [Intruder]
  // and lose [Keep].
  WriteFileBytes(dir / "one.ini", "[Intruder]\ny=2\n");  // the file saved last, changed since
  EditStep step;
  MapSettings info = S().MapInfo;
  info.Width = 30;
  SetMapValue(S(), step, MapField::Width, info);
  std::string second = Save("two.ini");
  EXPECT_EQ(SectionLines(second, "Keep"), Lines{"x=1"});
  EXPECT_EQ(SectionLines(second, "Map"), Lines{"Width=30"});
  EXPECT_TRUE(SectionLines(second, "Intruder").empty());
}

class SaveFailure : public ScenarioWriter {
 protected:
  // The loaded text has no triggers, which makes even index 0 a reference past the end in the last
  // test of this fixture.
  void SetUp() override { Load("[Map]\nWidth=20\n"); }
  // The save fails, names a reason and leaves the old destination as it was.
  void ExpectFailure(const fs::path& path) {
    // For a folder or a missing path there are no earlier bytes. If the failed save leaves a file
    // where none was, the check below compares it with the empty string, so partly written content
    // fails too.
    std::string before = fs::is_regular_file(path) ? ReadFileBytes(path) : std::string();
    std::string error;
    EXPECT_FALSE(SaveScenario(S(), catalogue, path, feedback, &error));
    EXPECT_FALSE(error.empty());
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadFileBytes(path), before);
    }
    EXPECT_NE(S().ScenarioPath, path.string());
  }
};

// The save needs nothing on disk but its destination: the loaded file gone and a stray working
// file of another editor beside it change nothing.
TEST_F(ScenarioWriter, SavesFromItsOwnTextWhateverLiesOnDisk) {
  Load("[Map]\nWidth=20\n[Other]\nx=1\n");
  // The expected text is taken before the disk is disturbed, so the later save is measured against
  // the undisturbed state.
  const std::string expected = *ScenarioText(S(), catalogue, S().LoadedText, nullptr);
  fs::remove(dir / "mission.ini");
  WriteFileBytes(dir / "level.tmp", "[Other]\nx=2\n[Intruder]\ny=3\n");
  // Boxes shown while loading are cleared, so the check at the end sees only those of the save.
  feedback.Boxes.clear();
  std::string error;
  ASSERT_TRUE(SaveScenario(S(), catalogue, dir / "old.ini", feedback, &error)) << error;
  EXPECT_EQ(ReadFileBytes(dir / "old.ini"), expected);
  EXPECT_NE(expected.find("x=1"), std::string::npos);
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(SaveFailure, OntoAFolder) {
  fs::create_directory(dir / "folder.ini");
  // The folder is not empty, so the check at the end can also tell whether the failed save touched
  // its contents.
  WriteFileBytes(dir / "folder.ini" / "inside", "x");
  ExpectFailure(dir / "folder.ini");
  EXPECT_EQ(ReadFileBytes(dir / "folder.ini" / "inside"), "x");
}

TEST_F(SaveFailure, IntoAFolderThatDoesNotExist) { ExpectFailure(dir / "gone" / "x.ini"); }

TEST_F(SaveFailure, IntoAReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directory(dir / "locked");
  WriteFileBytes(dir / "locked" / "old.ini", "old content");
  // The folder can still be read and entered, but no entry in it can be created, renamed or
  // removed. The file old.ini itself stays writable, so the expected failure comes from the
  // folder's permissions.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  ExpectFailure(dir / "locked" / "old.ini");
  // Write permission has to come back, or the file inside could not be deleted afterwards.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  // One entry means old.ini alone: the failed save left no working file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "locked"), fs::directory_iterator()), 1);
}

TEST_F(SaveFailure, WithATriggerReferencePastTheEnd) {
  WriteFileBytes(dir / "old.ini", "old content");
  PlacedObject u;
  u.Kind = kKindVehicle;
  u.Trigger = 0;  // there are no triggers
  S().UnitList.Add(u);
  ExpectFailure(dir / "old.ini");
  // The bad unit is removed first, so the second failure can come only from the cell trigger,
  // whose index 3 is also past the end of the empty list.
  S().UnitList.Clear();
  S().CellTriggerList.Add(MakeCellTrigger(10, 3));
  ExpectFailure(dir / "old.ini");
}

// The import is an edit: nothing on disk changes until a save, which writes the imported lines
// into the copy the game reads; undo gives the old map back.
TEST_F(ScenarioWriter, ImportMapIsAnUndoableEdit) {
  // The old map has an empty section before the real one and three lines against the new map's
  // two. A leftover header or a leftover "3=OLD3" would therefore show. The imported file has no
  // overlay section, so the scenario's own must survive.
  const std::string original =
      "[Basic]\nName=x\n[MapPack]\n[MapPack]\n1=OLD1\n2=OLD2\n3=OLD3\n\n[OverlayPack]\n"
      "1=OVL\n[Keep]\na=1\n";
  Load(original);
  const std::string before = Save();
  WriteFileBytes(dir / "other.mpr", "[MapPack]\n1=NEW1\n; note\n2=NEW2\n[Trigs]\n");
  std::string error;
  // Reading the other file and applying it are separate steps: ReadImportedMap can fail without
  // touching the model, and only ImportPackedMap changes it, recording the change in the step.
  std::optional<ImportedMap> map = ReadImportedMap(dir / "other.mpr", S(), catalogue, &error);
  ASSERT_TRUE(map) << error;
  EditStep step;
  ImportPackedMap(S(), step, std::move(*map));
  EXPECT_EQ(ReadFileBytes(dir / "mission.ini"), original);
  std::string text = Save();
  EXPECT_EQ(SectionLines(text, "MapPack"), (Lines{"1=NEW1", "2=NEW2"}));
  EXPECT_EQ(SectionLines(text, "OverlayPack"), Lines{"1=OVL"});
  EXPECT_EQ(SectionLines(text, "Keep"), Lines{"a=1"});
  step.Undo(S());
  EXPECT_EQ(Save(), before);
}

// A packed section that does not decode has empty grids in the model: it is saved as read even
// after a terrain edit, never encoded from those grids, and terrain editing is refused.
TEST_F(ScenarioWriter, APackedSectionThatDoesNotDecodeIsSavedAsRead) {
  auto section = [](std::string_view header, const std::vector<std::string>& lines) {
    std::string text = std::string(header) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  const std::vector<uint8_t> broken{0x30, 0x75, 0x00, 0x20, 0x81, 0x41};  // claims 30000 bytes
  const Lines good = Base64Lines(PackPayloadBlocks(std::vector<uint8_t>(kBlockOutputSize, 0)));
  const Lines goodOverlay = Base64Lines(PackPayloadBlocks(std::vector<uint8_t>(kMapCells, 0xFF)));
  const Lines bad = Base64Lines(broken);
  // An "=" or a NUL inside the first block's header.
  Lines withEquals = good;
  // Position 4 is right after the first group of four characters, so the padding sign stands in
  // the middle of the data instead of at its end.
  withEquals[0].insert(4, "=");
  Lines withNul = good;
  withNul[0][3] = '\0';
  struct Case {
    const char* name;
    Lines map, overlay;
    bool mapKept, overlayKept;
  };
  // The two flags are not symmetrical. When the map section fails, the overlay section is kept as
  // read as well; when only the overlay fails, the map still counts as decoded.
  const Case cases[] = {
      {"map block broken", bad, goodOverlay, true, true},
      {"overlay block broken", good, bad, false, true},
      {"an = inside the map's data", withEquals, goodOverlay, true, true},
      {"a NUL inside the map's data", withNul, goodOverlay, true, true},
      {"both decode", good, goodOverlay, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("[Basic]\nName=x\n" + section("[MapPack]", c.map) + section("[OverlayPack]", c.overlay));
    EXPECT_EQ(S().MapPackUndecoded, c.mapKept);
    EXPECT_EQ(S().OverlayPackUndecoded, c.overlayKept);
    EXPECT_EQ(TerrainEditable(S()), !c.mapKept && !c.overlayKept);
    EXPECT_EQ(TerrainLockedText(S()).empty(), TerrainEditable(S()));
    // A terrain edit reaching the model all the same, as brindle-cli roundtrip --repack does.
    EditStep step;
    // This is the top left cell of the map area, as an index counted row by row. With X 5 and Y 6
    // it would be 6 * kGridColumns + 5.
    const int cell = S().MapInfo.Y * kGridColumns + S().MapInfo.X;
    // The entry gives the cell, then its template 3 with icon 1, then overlay 2.
    SetCells(S(), step, {{cell, {3, 1}, 2}});
    const std::string saved = Save();
    // This checks both directions: a kept section must equal the lines that were read, and a
    // decoded one must differ, because the edit forces it to be encoded again.
    EXPECT_EQ(SectionLines(saved, "MapPack") == c.map, c.mapKept);
    EXPECT_EQ(SectionLines(saved, "OverlayPack") == c.overlay, c.overlayKept);
  }
  // The load runs inside the argument, so the message is asked for the newly loaded scenario. It
  // must name the section that locks the terrain.
  EXPECT_NE(TerrainLockedText(*[&] {
              Load("[MapPack]\n" + bad[0] + "\n");
              return scenario.get();
            }())
                .find("MapPack"),
            std::string::npos);
}

// An imported map that does not decode is as one loaded: kept as read, its terrain not editable;
// undoing the import gives the decoded map back.
TEST_F(ScenarioWriter, AnImportedMapThatDoesNotDecodeIsKeptAsRead) {
  auto section = [](std::string_view header, const Lines& lines) {
    std::string text = std::string(header) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  const Lines good = Base64Lines(PackPayloadBlocks(std::vector<uint8_t>(kBlockOutputSize, 0)));
  const Lines goodOverlay = Base64Lines(PackPayloadBlocks(std::vector<uint8_t>(kMapCells, 0xFF)));
  const Lines bad = Base64Lines(std::vector<uint8_t>{0x30, 0x75, 0x00, 0x20, 0x81, 0x41});
  Load("[Basic]\nName=x\n" + section("[MapPack]", good) + section("[OverlayPack]", goodOverlay));
  ASSERT_TRUE(TerrainEditable(S()));
  WriteFileBytes(dir / "other.mpr", section("[MapPack]", bad));
  std::string error;
  std::optional<ImportedMap> map = ReadImportedMap(dir / "other.mpr", S(), catalogue, &error);
  ASSERT_TRUE(map) << error;
  EditStep step;
  ImportPackedMap(S(), step, std::move(*map));
  EXPECT_TRUE(S().MapPackUndecoded);
  // This differs from loading, where a broken map section marks the overlay as undecoded too. The
  // imported file brings no overlay, so the decoded one of the scenario stays valid.
  EXPECT_FALSE(S().OverlayPackUndecoded) << "the overlay stays the scenario's";
  EXPECT_FALSE(TerrainEditable(S()));
  // The paint has its own step so that it can be undone before the import; the steps are taken
  // back in the reverse order of the edits.
  EditStep paint;
  SetCells(S(), paint, {{S().MapInfo.Y * kGridColumns + S().MapInfo.X, {3, 1}, -1}});
  EXPECT_EQ(SectionLines(Save(), "MapPack"), bad);
  paint.Undo(S());
  step.Undo(S());
  EXPECT_FALSE(S().MapPackUndecoded);
  EXPECT_TRUE(TerrainEditable(S()));
}

// Edited grids are written by the encoder into the copy the game reads; unedited ones keep
// their lines; an undone edit gives the lines as read back.
TEST_F(ScenarioWriter, EditedGridsAreEncodedAndDecodeBack) {
  const auto file = CorpusFiles();
  if (file.empty()) GTEST_SKIP() << "no corpus";
  const Catalogue& shipped = ShippedCatalogue();
  // The loop looks for the first corpus file whose packed map decodes and returns after testing
  // it. If none qualifies, the test is skipped, not passed.
  for (const fs::path& path : file) {
    std::string text = ReadFileBytes(path);
    if (text.find("[MapPack]") == std::string::npos) continue;
    scenario = std::make_unique<Scenario>();
    ClearScenario(S());
    if (LoadScenario(S(), shipped, path, feedback).PackedMap != kPackedOk) continue;
    std::string error;
    ASSERT_TRUE(SaveScenario(S(), shipped, dir / "plain.ini", feedback, &error));
    EditStep step;
    int cell = S().MapInfo.Y * kGridColumns + S().MapInfo.X;
    // The cell keeps its template and gets icon 0 and overlay 0, so the template comparison below
    // holds for the edited cell as well.
    SetCells(S(), step, {{cell, {S().CellGrid[cell].Template, 0}, 0}});
    ASSERT_TRUE(SaveScenario(S(), shipped, dir / "painted.ini", feedback, &error));
    auto back = std::make_unique<Scenario>();
    CellGridArray cells;
    OverlayGridArray overlays;
    // Both grids get defined starting values before decoding, so no cell is compared
    // uninitialised.
    for (MapCell& c : cells) c.Template = 255;
    overlays.fill(-1);
    ASSERT_EQ(DecodePackedText(ReadFileBytes(dir / "painted.ini"), shipped, cells, overlays),
              kPackedOk);
    // The decoded walls are joined up before the comparison, because the grid in the model is
    // compared in that state.
    ConnectWalls(overlays);
    EXPECT_EQ(cells[cell].Icon, 0);
    for (int i = 0; i < kMapCells; ++i) {
      ASSERT_EQ(cells[i].Template, S().CellGrid[i].Template) << i;
      ASSERT_EQ(overlays[i], S().OverlayGrid[i]) << i;
    }
    step.Undo(S());
    ASSERT_TRUE(SaveScenario(S(), shipped, dir / "undone.ini", feedback, &error));
    EXPECT_EQ(ReadFileBytes(dir / "undone.ini"), ReadFileBytes(dir / "plain.ini"));
    return;  // one real map shows it
  }
  GTEST_SKIP() << "no corpus map with a packed map that decodes";
}

// Terrain objects are carried over as read until one is edited; then the list is written, a
// type the catalogue lacks as it was written.
TEST_F(ScenarioWriter, TerrainObjectsAreWrittenOnceEdited) {
  Load("[Terrain]\n100=T01\n200=ZZ9\n[Other]\nx=1\n");
  // Section names are compared with their case: the untouched list stays under [Terrain], while
  // the edited one is written under [TERRAIN] and the old section disappears.
  EXPECT_EQ(SectionLines(Save(), "Terrain"), (Lines{"100=T01", "200=ZZ9"}));
  EditStep step;
  TerrainObject moved = S().TerrainList.Items(0);
  // The key of a terrain line is its cell, so moving the object changes 100=T01 into 150=T01.
  moved.Cell = 150;
  ReplaceTerrain(S(), step, 0, moved);
  std::string text = Save();
  EXPECT_TRUE(SectionLines(text, "Terrain").empty());
  EXPECT_EQ(SectionLines(text, "TERRAIN"), (Lines{"150=T01", "200=ZZ9"}));
  EXPECT_EQ(SectionLines(text, "Other"), Lines{"x=1"});
  Load(text);
  ASSERT_EQ(S().TerrainList.Count(), 2);
  EXPECT_EQ(S().TerrainList.Items(0).Cell, 150);
  EXPECT_EQ(S().TerrainList.Items(1).Ident, "ZZ9");
}

// Smudges are carried over as read, spelling and all, until one is edited; then the list is
// written in the game's form, "cell=NAME,cell,data", and undo gives the file as read again.
TEST_F(ScenarioWriter, SmudgesAreWrittenInTheGameFormOnceEdited) {
  Load("[Smudge]\n785 = sc3, 785 ,0\n1419=SC4,1419,2\n5=BIB1,300,0\nbad\n[Other]\nx=1\n");
  // Four lines give three marks: "bad" cannot be read as a smudge and lives on only as text.
  ASSERT_EQ(S().Smudges.size(), 3u);
  EXPECT_EQ(S().Smudges[0], (SmudgeMark{"sc3", 785, 0}));
  EXPECT_EQ(S().Smudges[1].Data, 2);
  EXPECT_EQ(S().Smudges[2].Cell, 300);  // the value's cell, not the key
  const std::string unedited = Save();
  EXPECT_EQ(SectionLines(unedited, "Smudge"),
            (Lines{"785 = sc3, 785 ,0", "1419=SC4,1419,2", "5=BIB1,300,0", "bad"}));
  EditStep step;
  DeleteSmudge(S(), step, 1);
  // Type 0 is written as CR1. Placing can be refused, so the result is checked before the list is
  // compared.
  ASSERT_TRUE(PlaceSmudge(S(), step, 0, 4000));
  const std::string edited = Save();
  EXPECT_TRUE(SectionLines(edited, "Smudge").empty());
  // The rewritten list comes from the model alone: "bad" is gone, and the key 5 becomes 300, the
  // cell in its value. Undo must bring both back.
  EXPECT_EQ(SectionLines(edited, "SMUDGE"),
            (Lines{"785=sc3,785,0", "300=BIB1,300,0", "4000=CR1,4000,0"}));
  EXPECT_EQ(SectionLines(edited, "Other"), Lines{"x=1"});
  step.Undo(S());
  EXPECT_EQ(Save(), unedited);
  Load(edited);
  ASSERT_EQ(S().Smudges.size(), 3u) << edited;
  // A fresh load starts unedited, so the rewritten lines are again carried over as read.
  EXPECT_FALSE(S().SmudgesEdited);
}

// Mend: a failed import changes nothing, on disk or in the model.
TEST_F(ScenarioWriter, FailedImportChangesNothing) {
  Load("[MapPack]\n1=OLD1\n");
  const std::string before = Save();
  std::string error;
  EXPECT_FALSE(ReadImportedMap(dir / "absent.mpr", S(), catalogue, &error));
  EXPECT_FALSE(error.empty());
  // This file exists and can be read but has no [MapPack], which must be refused just like a
  // missing file.
  WriteFileBytes(dir / "plain.ini", "[Basic]\nName=y\n");
  EXPECT_FALSE(ReadImportedMap(dir / "plain.ini", S(), catalogue, &error));
  EXPECT_EQ(Save(), before);
}

}  // namespace
}  // namespace brindle::test
