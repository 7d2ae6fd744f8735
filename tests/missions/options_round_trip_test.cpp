// The Options page's file written and read back the way start-up reads it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_directories.h"
#include "missions/options_file.h"
#include "model/game_catalogue.h"
#include "model/text_rules.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/ini_file.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScriptedFeedback;
using test::ShippedInitDat;
using test::TempDir;
using test::WriteFileBytes;

// Each test works on its own copy of the shipped init.dat in a temporary folder, so writing
// options leaves the shipped file alone and no test sees another's changes.
class OptionsFileTest : public ::testing::Test {
 protected:
  TempDir program;
  // Built from program, so it has to stay declared after it: members are initialised in the order
  // of their declaration.
  fs::path initDat = program / "init.dat";
  ScriptedFeedback feedback;
  std::string error;
  OptionsFileTest() { fs::copy_file(ShippedInitDat(), initDat); }

  // What start-up takes from the file: the display options and the directories; the catalogue
  // still reads as well.
  ProgramOptions ReadBack(const std::function<std::string()>& installPath = {}) {
    Catalogue c;
    EXPECT_TRUE(LoadCatalogue(c, initDat));
    GameDirectories dirs;
    // installPath is the source for a game directory the file does not give. The tests pass their
    // own function here to control what that lookup finds.
    ReadDirectories(initDat, program.Path(), dirs, feedback, installPath);
    ProgramOptions fromFile{dirs.GameDir, dirs.MissionDir, dirs.RulesEditorPath};
    fromFile.Display = ReadDisplayOptions(initDat);
    return fromFile;
  }
};

TEST_F(OptionsFileTest, WrittenOptionsReadBackAsTheyWere) {
  // Between them the two cases give both switches both values and take the colours to their ends,
  // 0 and 0xFFFFFF. They also cover paths with slashes and with backslashes.
  const ProgramOptions cases[] = {
      {"/games/ra/", "/home/me/maps", "/usr/bin/rules-editor", {false, true, 0x00FF00, 0xFF0000}},
      {"C:\\Westwood\\RA\\", "D:\\Maps", "C:\\Tools\\RulesEd.exe", {true, false, 0, 0xFFFFFF}},
  };
  const std::string before = ReadFileBytes(initDat);
  // The second case is written over the first, so the checks after the loop see the values of the
  // second.
  for (const ProgramOptions& options : cases) {
    ASSERT_TRUE(WriteOptions(initDat, options, &error)) << error;
    EXPECT_EQ(ReadBack(), options);
  }
  // Written key by key: the catalogue's sections stay as they were.
  IniFile was = IniFile::Parse(before), now = IniFile::Parse(ReadFileBytes(initDat));
  // DIR and OPTIONS are the sections the options live in. The others must keep their lines
  // exactly, in content and order.
  for (const IniSection& section : was.Sections()) {
    if (EqualsNoCase(section.Name, "DIR") || EqualsNoCase(section.Name, "OPTIONS")) continue;
    const IniSection* kept = now.FindSection(section.Name);
    ASSERT_NE(kept, nullptr) << section.Name;
    EXPECT_EQ(kept->Lines, section.Lines) << section.Name;
  }
  // Colours are stored as decimal text: 0xFFFFFF becomes 16777215. The two switches are stored as
  // 1 and 0.
  EXPECT_EQ(now.ReadText("OPTIONS", "WaypointColor", ""), "0") << "decimal";
  EXPECT_EQ(now.ReadText("OPTIONS", "CellTriggerColor", ""), "16777215");
  EXPECT_EQ(now.ReadText("OPTIONS", "Hintergrund", ""), "1");
  EXPECT_EQ(now.ReadText("OPTIONS", "Einheiten", ""), "0");
}

// A text may be decimal or hexadecimal after 0x or $, in either case, with blanks around it: "
// 16711680 " is 0xFF0000. Text without a usable number, such as "abc", a bare "0x" or nothing,
// gives white, 0xFFFFFF.
TEST_F(OptionsFileTest, ColoursReadInDecimalOrHexadecimal) {
  struct Case {
    std::string Text;
    uint32_t Waypoint;
  };
  const Case cases[] = {
      {"255", 255},      {"0xFF", 255},    {"$FF", 255},   {"0XfF", 255},
      {"abc", 0xFFFFFF}, {"0x", 0xFFFFFF}, {"", 0xFFFFFF}, {" 16711680 ", 0xFF0000},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(ReadFileBytes(initDat));
    ini.WriteKey("OPTIONS", "WaypointColor", c.Text);
    // Only the waypoint colour is compared below; this key just puts a second, differently
    // prefixed text beside it.
    ini.WriteKey("OPTIONS", "CellTriggerColor", "$" + c.Text);
    ASSERT_TRUE(ini.Save(initDat, &error));
    ProgramOptions read = ReadBack([] { return std::string("C:\\RA\\ra95.exe"); });
    EXPECT_EQ(read.Display.WaypointColour, c.Waypoint) << c.Text;
  }
}

TEST_F(OptionsFileTest, MissingGameDirectoryComesFromWinesRegistryAndStays) {
  TempDir prefix;
  fs::create_directories(prefix / "drive_c" / "Westwood" / "RA");
  // The registry file doubles its backslashes, so the value stands for C:\Westwood\RA\RA95.EXE.
  // Drive C is drive_c below the prefix and the program's name is dropped, which leaves the folder
  // drive_c/Westwood/RA created above.
  WriteFileBytes(prefix / "system.reg",
                 "WINE REGISTRY Version 2\n\n"
                 "[Software\\\\Westwood\\\\Alarmstufe Rot Windows 95 Edition] 1587391299\n"
                 "\"InstallPath\"=\"C:\\\\Westwood\\\\RA\\\\RA95.EXE\"\n");
  // The empty game directory is what forces the lookup.
  ProgramOptions options{"", (program / "maps").string(), "/bin/true"};
  ASSERT_TRUE(WriteOptions(initDat, options, &error)) << error;

  const char* old = std::getenv("WINEPREFIX");
  // Copied, because a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("WINEPREFIX", prefix.Path().c_str(), 1);
  ProgramOptions read = ReadBack(RegisteredInstallPath);
  // A variable that was not set is removed again rather than left empty, so later tests find the
  // environment as it was.
  old ? setenv("WINEPREFIX", saved.c_str(), 1) : unsetenv("WINEPREFIX");

  const std::string gameDir = DirectoryWithSeparator((prefix / "drive_c/Westwood/RA").string());
  EXPECT_EQ(read.GameDir, gameDir);
  EXPECT_TRUE(feedback.Boxes.empty()) << "every directory is known";
  // The file now names the folder, so saving the options again keeps it.
  read.Display.WaypointColour = 0x123456;
  ASSERT_TRUE(WriteOptions(initDat, read, &error)) << error;
  // This lookup finds nothing, so the game directory can come only from the file.
  EXPECT_EQ(ReadBack([] { return std::string(); }), read);
}

// An empty path stays empty, since a lone separator would name the root folder. A closing
// backslash counts as a separator too, even where the platform's own is a slash.
TEST(OptionsSeparator, IsAppendedOnlyWhenMissing) {
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  EXPECT_EQ(DirectoryWithSeparator(""), "");
  EXPECT_EQ(DirectoryWithSeparator("/games/ra"), "/games/ra" + sep);
  EXPECT_EQ(DirectoryWithSeparator("/games/ra/"), "/games/ra/");
  EXPECT_EQ(DirectoryWithSeparator("C:\\RA\\"), "C:\\RA\\");
}

}  // namespace
}  // namespace brindle
