/*
 * Checks putting a level and its texts into a game folder and taking them out again. A list row is
 * first turned into an index of the level table; the entry found there gives the file name and the
 * section name in Mission.ini. The text functions are tested on strings, then the installing
 * functions on a temporary folder whose files are read back. File and section names are matched
 * without regard to case, and the rest of the user's Mission.ini has to survive.
 */
#include "missions/mission_install.h"

#include <gtest/gtest.h>

#include <map>

#include "scenario_io/ini_file.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ShippedCatalogue;
using test::TempDir;
using test::WriteFileBytes;

// The numbers from..to as text, both ends included; the key lists of numbered sections are
// compared with it.
std::vector<std::string> Keys(int from, int to) {
  std::vector<std::string> keys;
  for (int k = from; k <= to; ++k) keys.push_back(std::to_string(k));
  return keys;
}

// A catalogue whose level table holds the given number of levels per side, side by side.
Catalogue LevelsBySide(int allies, int soviets, int ants) {
  Catalogue c;
  size_t i = 0;
  // The index runs on across the sides: 25, 16 and 4 levels give Allies 0 to 24, Soviets 25 to 40
  // and Ants 41 to 44. The sum must not exceed the table's size.
  for (auto [side, count] : {std::pair{0, allies}, {1, soviets}, {2, ants}}) {
    for (int n = 0; n < count; ++n, ++i) {
      c.LevelTable[i] = {"L" + std::to_string(i), static_cast<uint8_t>(side), "T"};
    }
  }
  return c;
}

TEST(SelectedLevel, RowsOfEachSideNameTheirLevelsInTableOrder) {
  const Catalogue& c = ShippedCatalogue();
  for (int side : {kSideAllies, kSideSoviets, kSideAnts}) {
    const int rows = static_cast<int>(LevelsOfSide(c, side).size());
    ASSERT_GT(rows, 0);
    // The list holds the side's levels and they close up to 41 (Soviets) and 45 (Ants).
    const int offset = side == kSideAllies ? 0 : (side == kSideSoviets ? 41 : 45) - rows;
    for (int row = 0; row < rows; ++row) {
      int level = SelectedLevel(c, side, row);
      EXPECT_EQ(level, row + offset) << side << " " << row;
      // The index must also lead to a level of the side asked for, which the arithmetic above
      // alone would not show.
      EXPECT_EQ(c.LevelTable[static_cast<size_t>(level)].Group, side);
    }
    EXPECT_EQ(SelectedLevel(c, side, -1), -1) << "nothing selected";
    EXPECT_EQ(SelectedLevel(c, side, rows), -1);
  }
}

TEST(SelectedLevel, FollowsTheTableWhateverItsSizes) {
  struct Case {
    Catalogue Tables;
    int Side, Row, Expected;
  };
  Catalogue interleaved = LevelsBySide(21, 20, 4);
  // The swap puts an Allied level at 30. The Allied rows are then 0, 1, 2, 4 to 20 and 30, so row
  // 3 is index 4 and row 20 is index 30; a fixed offset per side would get both wrong.
  std::swap(interleaved.LevelTable[3], interleaved.LevelTable[30]);  // a Soviet level at 3
  const Case cases[] = {
      {LevelsBySide(25, 16, 4), kSideSoviets, 2, 27},  // 16 Soviet levels: 2 + 41 - 16
      {LevelsBySide(25, 16, 4), kSideAnts, 3, 44},
      {LevelsBySide(21, 20, 4), kSideAllies, 20, 20},
      {interleaved, kSideSoviets, 0, 3},
      {interleaved, kSideAllies, 3, 4},
      {interleaved, kSideAllies, 20, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectedLevel(c.Tables, c.Side, c.Row), c.Expected) << c.Side << " " << c.Row;
  }
}

TEST(GameFiles, AreFoundWhateverTheirLetterCase) {
  TempDir dir;
  WriteFileBytes(dir / "mission.INI", "x");
  fs::create_directory(dir / "tutorial.ini");  // a folder is no file
  EXPECT_EQ(FindFileNoCase(dir.Path(), "Mission.ini"), dir / "mission.INI");
  EXPECT_TRUE(FileExistsNoCase(dir.Path(), "MISSION.INI"));
  EXPECT_FALSE(FileExistsNoCase(dir.Path(), "Tutorial.ini"));
  // With no file of that name the path comes back as it was asked for, which gives a new file its
  // usual spelling.
  EXPECT_EQ(FindFileNoCase(dir.Path(), "Tutorial.ini"), dir / "Tutorial.ini");
  // Puts a second spelling beside the first, which needs a file system that tells names apart by
  // case. The exact spelling then wins, while FilesNamedNoCase gives both.
  WriteFileBytes(dir / "Mission.ini", "y");
  EXPECT_EQ(FindFileNoCase(dir.Path(), "Mission.ini"), dir / "Mission.ini") << "exact first";
  EXPECT_EQ(FilesNamedNoCase(dir.Path(), "mission.ini").size(), 2u);
  EXPECT_TRUE(FilesNamedNoCase(dir / "absent", "mission.ini").empty());
}

TEST(MissionIni, LevelSectionIsWrittenAfreshAndOthersStay) {
  // The level's section is present in another letter case and has a key 7. Exactly the keys 1 to 6
  // may remain, so the section is replaced and not merged.
  const std::string existing =
      "; the game's own\r\n[SCU01EA.ini]\r\n1=Keep me\r\n\r\n[scg01ea.INI]\r\n1=old\r\n7=x\r\n";
  const InstructionLines lines = {"Go north@", "", "Take the base", "", "", "Last"};
  IniFile ini = IniFile::Parse(MissionIniWith(existing, "SCG01EA.ini", lines));
  EXPECT_EQ(ini.KeyList("SCG01EA.ini"), Keys(1, 6));
  // Empty fields are written as well, so line n is always key n.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(ini.RawValue("SCG01EA.ini", std::to_string(n)), lines[static_cast<size_t>(n - 1)]);
  }
  EXPECT_EQ(ini.ReadText("SCU01EA.ini", "1", ""), "Keep me");
  EXPECT_EQ(ini.Preamble().front(), "; the game's own");
  bool changed = false;
  IniFile without = IniFile::Parse(MissionIniWithout(ini.Text(), "scg01ea.ini", &changed));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(without.HasSection("SCG01EA.ini"));
  EXPECT_TRUE(without.HasSection("SCU01EA.ini"));
  // The flag is still true from the first removal; it has to be set to false when there is nothing
  // to remove.
  MissionIniWithout(without.Text(), "SCG01EA.ini", &changed);
  EXPECT_FALSE(changed);
}

// The game looks the instructions up by the level's file name in upper case (section names are
// case-sensitive to it); the other bytes of the file stay exactly as they were, line ends and
// all, so that removing the section gives the file back.
TEST(MissionIni, TheSectionIsNamedAsTheGameLooksItUpAndTheRestStaysByteForByte) {
  const InstructionLines lines = {"One", "", "", "", "", "Six"};
  struct Case {
    const char* name;
    std::string existing;
  };
  // The cases differ in how the old text ends, since the new section is added after it and must
  // start on a line of its own.
  const Case cases[] = {
      {"none", ""},
      {"LF ends, no blank line at the end", "[SCU01EA.INI]\n1=Other\n"},
      {"CR LF ends, a blank line at the end", "; mine\r\n[X.INI]\r\n1=y\r\n\r\n"},
      {"the last line without a line end", "[X.INI]\r\n1=y"},
      {"another level's section", "[A.INI]\r\n1=a\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string with = MissionIniWith(c.existing, "SCG01EA.ini", lines);
    EXPECT_NE(with.find("[SCG01EA.INI]"), std::string::npos) << with;
    EXPECT_EQ(with.find("[SCG01EA.ini]"), std::string::npos) << with;
    EXPECT_EQ(IniFile::Parse(with).ReadText("SCG01EA.INI", "6", ""), "Six");
    bool changed = false;
    const std::string without = MissionIniWithout(with, "SCG01EA.ini", &changed);
    EXPECT_TRUE(changed);
    // Text that ended in a line feed comes back exactly. "[X.INI]\r\n1=y" had to be given a line
    // end before the section could follow, and that one is kept on removal.
    if (c.existing.empty() || c.existing.back() == '\n') {
      EXPECT_EQ(without, c.existing);
    } else {
      EXPECT_EQ(without, c.existing + "\r\n");  // the line end the section needed stays
    }
  }
  // An old copy under the editor's former spelling goes when the level is installed again.
  const std::string old = "[SCG01EA.ini]\r\n1=old\r\n[B.INI]\r\n1=b\r\n";
  const std::string with = MissionIniWith(old, "SCG01EA.ini", lines);
  // The old section stood first, but the new one goes to the end, after [B.INI].
  EXPECT_EQ(with, "[B.INI]\r\n1=b\r\n[SCG01EA.INI]\r\n1=One\r\n2=\r\n3=\r\n4=\r\n5=\r\n6=Six\r\n");
}

class GameDirTest : public ::testing::Test {
 protected:
  TempDir game;
  const Catalogue& c = ShippedCatalogue();
  // Refers into c, so it has to be declared after it.
  const LevelEntry& level = c.LevelTable[21];  // Soviet 1
  std::string error;
  // Reads the file anew at each call, so a test sees what the last step left on disk.
  IniFile MissionIni() { return IniFile::Parse(ReadFileBytes(game / "Mission.ini")); }
};

TEST_F(GameDirTest, InstallWritesTheLevelAndItsInstructions) {
  const InstructionLines lines = {"One", "Two", "", "Four", "", ""};
  ASSERT_TRUE(InstallMission(game.Path(), level, "[Basic]\r\nName=A\r\n", &lines, &error)) << error;
  EXPECT_EQ(ReadFileBytes(game / "SCU01EA.ini"), "[Basic]\r\nName=A\r\n");
  EXPECT_EQ(MissionIni().KeyList("SCU01EA.ini"), Keys(1, 6));
  EXPECT_EQ(MissionIni().ReadText("SCU01EA.ini", "4", "?"), "Four");
  // Installing again overwrites the level and keeps one section.
  ASSERT_TRUE(InstallMission(game.Path(), level, "new", &lines, &error)) << error;
  // The level's text is written as given, without being parsed; "new" is no valid scenario.
  EXPECT_EQ(ReadFileBytes(game / "SCU01EA.ini"), "new");
  EXPECT_EQ(MissionIni().SectionIndexes("SCU01EA.ini")->size(), 1u);
}

TEST_F(GameDirTest, InstallUsesTheGamesFilesWhateverTheirCase) {
  // Both files exist in unusual spellings. They have to be written in place, because a second file
  // differing only in case would leave two candidates for one name.
  WriteFileBytes(game / "MISSION.INI", "[Other.ini]\r\n1=x\r\n");
  WriteFileBytes(game / "scu01ea.INI", "old");
  const InstructionLines lines = {"a", "b", "c", "d", "e", "f"};
  ASSERT_TRUE(InstallMission(game.Path(), level, "new", &lines, &error)) << error;
  EXPECT_EQ(ReadFileBytes(game / "scu01ea.INI"), "new");
  EXPECT_FALSE(fs::exists(game / "SCU01EA.ini"));
  EXPECT_FALSE(fs::exists(game / "Mission.ini"));
  IniFile ini = IniFile::Parse(ReadFileBytes(game / "MISSION.INI"));
  EXPECT_EQ(ini.ReadText("Other.ini", "1", ""), "x");
  EXPECT_EQ(ini.ReadText("SCU01EA.ini", "6", ""), "f");
}

TEST_F(GameDirTest, InstallWithoutInstructionsLeavesMissionIniAlone) {
  // A null pointer means that the level has no instructions to install, which differs from six
  // empty lines: those would still write a section.
  ASSERT_TRUE(InstallMission(game.Path(), level, "text", nullptr, &error)) << error;
  EXPECT_TRUE(fs::exists(game / "SCU01EA.ini"));
  EXPECT_FALSE(FileExistsNoCase(game.Path(), "Mission.ini"));
}

TEST_F(GameDirTest, NothingIsWrittenWithoutAGameDirectory) {
  const InstructionLines lines;
  // An empty path stands for a folder that was never chosen, and the other one names a folder that
  // does not exist. Neither may be created or replaced by the current folder.
  for (const fs::path& dir : {fs::path(), game / "absent"}) {
    // Cleared in each round so that the message found afterwards comes from this call.
    error.clear();
    EXPECT_FALSE(InstallMission(dir, level, "text", &lines, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(InstallBriefings(dir, c, Scenario(), &error));
  }
  EXPECT_TRUE(fs::is_empty(game.Path()));
}

TEST_F(GameDirTest, UninstallRemovesTheLevelAndOnlyItsSection) {
  const InstructionLines lines = {"a", "", "", "", "", ""};
  ASSERT_TRUE(InstallMission(game.Path(), level, "text", &lines, &error));
  // A second level shares Mission.ini, to show that its file and section are left in place.
  ASSERT_TRUE(InstallMission(game.Path(), c.LevelTable[0], "text", &lines, &error));
  // Two spellings of the level's file now exist at once, and removal has to take both.
  WriteFileBytes(game / "SCU01EA.INI", "a second spelling");
  ASSERT_TRUE(UninstallLevel(game.Path(), level, &error)) << error;
  EXPECT_FALSE(FileExistsNoCase(game.Path(), "SCU01EA.ini"));
  EXPECT_FALSE(MissionIni().HasSection("SCU01EA.ini"));
  EXPECT_TRUE(MissionIni().HasSection("SCG01EA.ini"));
  EXPECT_TRUE(fs::exists(game / "SCG01EA.ini"));
  // A level that is not installed is no error.
  EXPECT_TRUE(UninstallLevel(game.Path(), level, &error)) << error;
}

// Install then uninstall gives the game's folder back byte for byte: no Mission.ini when there
// was none, and one without a blank line at its end keeps it so.
TEST_F(GameDirTest, InstallThenUninstallLeavesTheFolderAsItWas) {
  // Maps each relative path to the file's bytes. Folders get a marker, so an empty folder that
  // appears or vanishes is noticed too.
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(game.Path())) {
      files[fs::relative(entry.path(), game.Path()).string()] =
          entry.is_regular_file() ? ReadFileBytes(entry.path()) : "<folder>";
    }
    return files;
  };
  const InstructionLines lines = {"a", "b", "", "", "", ""};
  // The empty string stands for no Mission.ini at all. In that round installing creates the file,
  // and uninstalling has to delete it instead of leaving an empty one.
  const std::vector<std::string> before = {"", "[SCG01EA.INI]\n1=Theirs\n",
                                           "[SCG01EA.INI]\r\n1=Theirs\r\n\r\n"};
  for (const std::string& missionIni : before) {
    SCOPED_TRACE(missionIni);
    for (const auto& entry : fs::directory_iterator(game.Path())) fs::remove_all(entry.path());
    WriteFileBytes(game / "ra95.exe", "game");
    fs::create_directory(game / "movies");
    if (!missionIni.empty()) WriteFileBytes(game / "Mission.ini", missionIni);
    const auto was = snapshot();
    ASSERT_TRUE(InstallMission(game.Path(), level, "[Basic]\r\n", &lines, &error)) << error;
    // Proves that installing changed something; otherwise the comparison after uninstalling would
    // pass without any work done.
    EXPECT_NE(snapshot(), was);
    ASSERT_TRUE(UninstallLevel(game.Path(), level, &error)) << error;
    EXPECT_EQ(snapshot(), was);
  }
}

TEST_F(GameDirTest, UninstallAllRemovesEveryLevelFileButNotMissionIni) {
  const InstructionLines lines = {"a", "", "", "", "", ""};
  // The first Allied level, the first Soviet one and the last entry, so both ends of the table are
  // covered.
  for (size_t i : {0u, 21u, 44u}) {
    ASSERT_TRUE(InstallMission(game.Path(), c.LevelTable[i], "t", &lines, &error));
  }
  WriteFileBytes(game / "ra95.exe", "game");
  const std::string missionIni = ReadFileBytes(game / "Mission.ini");
  ASSERT_TRUE(UninstallAllLevels(game.Path(), c, &error)) << error;
  for (const LevelEntry& l : c.LevelTable) {
    EXPECT_FALSE(FileExistsNoCase(game.Path(), LevelFileName(l))) << l.File;
  }
  // Unlike UninstallLevel, this keeps the instruction sections, so the file has to match the copy
  // taken before.
  EXPECT_EQ(ReadFileBytes(game / "Mission.ini"), missionIni);
  EXPECT_TRUE(fs::exists(game / "ra95.exe"));
}

TEST_F(GameDirTest, TutorialIniHoldsTheStandardTextsThenTheCustomOnes) {
  Scenario s;
  s.CustomBriefingCount = 2;
  // Custom texts are counted from 1, so slot 0 stays unused here.
  s.CustomBriefings[1] = "Hold the bridge";
  s.CustomBriefings[2] = "Find the spy";
  WriteFileBytes(game / "tutorial.ini", "[Old]\r\n1=gone\r\n");
  ASSERT_TRUE(InstallBriefings(game.Path(), c, s, &error)) << error;
  IniFile ini = IniFile::Parse(ReadFileBytes(game / "tutorial.ini"));
  // The old section is gone: the file is written whole, unlike Mission.ini, where other sections
  // stay.
  ASSERT_EQ(ini.Sections().size(), 1u);
  EXPECT_EQ(ini.Sections()[0].Name, "Tutorial");
  EXPECT_EQ(ini.KeyList("Tutorial"), Keys(1, 67));
  for (int n = 1; n <= 65; ++n) {
    // Key n holds entry n - 1 of the 65 standard texts; the two custom ones follow as 66 and 67.
    EXPECT_EQ(ini.RawValue("Tutorial", std::to_string(n)), c.TutorialTexts[size_t(n - 1)]) << n;
  }
  EXPECT_EQ(ini.RawValue("Tutorial", "66"), "Hold the bridge");
  EXPECT_EQ(ini.RawValue("Tutorial", "67"), "Find the spy");
  ASSERT_TRUE(RemoveBriefings(game.Path(), &error)) << error;
  EXPECT_FALSE(FileExistsNoCase(game.Path(), "Tutorial.ini"));
  EXPECT_TRUE(RemoveBriefings(game.Path(), &error)) << "a missing file is no error";
}

TEST(InstructionPreview, EveryAtEndsALineAndEveryFieldOne) {
  struct Case {
    InstructionLines Lines;
    std::vector<std::string> Expected;
  };
  // The number of lines is six fields plus one for each @. The last case has three of them and
  // gives nine lines: "a@@b" yields a, an empty line and b, and "@d" yields an empty line and d.
  const Case cases[] = {
      {{"Go north@", "", "", "", "", ""}, {"Go north", "", "", "", "", "", ""}},
      {{}, {"", "", "", "", "", ""}},
      {{"a@@b", "c", "", "", "", "@d"}, {"a", "", "b", "c", "", "", "", "", "d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewLines(c.Lines), c.Expected) << c.Lines[0];
}

TEST(BriefingRows, ShowTheirNumberInBrackets) {
  EXPECT_EQ(BriefingRowText(66, "Find the spy"), "(66) Find the spy");
}

}  // namespace
}  // namespace brindle
