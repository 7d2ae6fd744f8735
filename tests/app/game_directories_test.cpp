/*
 * Checks how the game, mission and rules editor folders are found, from raw registry text up to
 * the finished GameDirectories. The Wine tests follow the chain in order: a value is read from
 * system.reg, its Windows path is mapped into the prefix, and the program name is cut off to leave
 * the folder. The ReadDirectories tests then mix the [DIR] section of init.dat with an install
 * path handed in as a callback, so they need no registry. Each test works in temporary folders,
 * and the one that changes WINEPREFIX puts it back.
 */
#include "app/game_directories.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scenario_io/ini_file.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScriptedFeedback;
using test::TempDir;
using test::WriteFileBytes;

// Single backslashes and upper-case SOFTWARE, unlike the file text, so a match needs both
// unescaping and a comparison without case.
constexpr const char* kKey = "SOFTWARE\\Westwood\\Alarmstufe Rot Windows 95 Edition";

// A system.reg as Wine writes it: keys relative to HKLM, backslashes doubled, a timestamp.
std::string RegistryText(const std::string& keyLine, const std::string& valueLines) {
  // The first section is a decoy with an InstallPath of its own: a reader that ignored section
  // headers would return C:\wrong\RA95.EXE.
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
         "[Software\\\\Microsoft\\\\Windows] 1587391234\n#time=1d616bc1e3b0d2a\n"
         "\"InstallPath\"=\"C:\\\\wrong\\\\RA95.EXE\"\n\n" +
         keyLine + " 1587391299\n#time=1d616bc1e3b0d2b\n" + valueLines + "\n";
}

// Each row writes one key line and its values into a fresh system.reg text; nullopt means that the
// key, the value or a string type is missing.
TEST(WineRegistry, ReadsStringValuesOfTheKey) {
  struct Case {
    std::string keyLine;
    std::string values;
    std::optional<std::string> expected;
  };
  const std::string key = "[Software\\\\Westwood\\\\Alarmstufe Rot Windows 95 Edition]";
  const Case cases[] = {
      {key, "\"InstallPath\"=\"C:\\\\Westwood\\\\RA\\\\RA95.EXE\"", "C:\\Westwood\\RA\\RA95.EXE"},
      // Key and value names are compared without case; quotes and non-ASCII are escaped.
      {"[SOFTWARE\\\\WESTWOOD\\\\alarmstufe rot windows 95 edition]",
       "\"installpath\"=\"D:\\\\Spiele \\\"RA\\\"\\\\Gr\\xfc\\\\ra95.exe\"",
       "D:\\Spiele \"RA\"\\Gr\xc3\xbc\\ra95.exe"},
      {key, "\"Other\"=\"x\"\n\"InstallPath\"=str(2):\"C:\\\\RA\\\\ra95.exe\"", "C:\\RA\\ra95.exe"},
      {key, "\"Version\"=dword:00000001", std::nullopt},      // value missing
      {key, "\"InstallPath\"=dword:00000001", std::nullopt},  // not a string
      {"[Software\\\\Westwood\\\\Red Alert]", "\"InstallPath\"=\"C:\\\\x\"", std::nullopt},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFileBytes(dir / "system.reg", RegistryText(c.keyLine, c.values));
    EXPECT_EQ(ReadWineRegistryString(dir / "system.reg", kKey, "InstallPath"), c.expected)
        << c.keyLine << " " << c.values;
  }
  // A file that does not exist gives the same answer as a missing value, not an error.
  EXPECT_EQ(ReadWineRegistryString(dir / "missing.reg", kKey, "InstallPath"), std::nullopt);
}

// Drive C maps to drive_c and another letter to its entry under dosdevices. A trailing backslash
// survives as a slash, while a network share or an empty path gives an empty string.
TEST(WineRegistry, DrivePathsMapIntoThePrefix) {
  TempDir prefix;
  // Only this folder exists, so its spelling on disk wins over the case asked for. C:\Games\RA has
  // no match on disk and keeps the case it was given.
  fs::create_directories(prefix / "drive_c" / "Westwood" / "RedAlert");
  struct Case {
    std::string windows;
    std::string host;
  };
  const std::string c = (prefix / "drive_c").string();
  const Case cases[] = {
      {"C:\\Westwood\\RedAlert\\", c + "/Westwood/RedAlert/"},
      // An existing folder is found whatever case the registry gives it.
      {"c:\\WESTWOOD\\redalert\\", c + "/Westwood/RedAlert/"},
      {"C:\\Games\\RA", c + "/Games/RA"},
      {"C:\\", c + "/"},
      {"D:\\RA\\", (prefix / "dosdevices" / "d:").string() + "/RA/"},
      {"\\\\server\\share", ""},
      {"", ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(WinePathToHost(k.windows, prefix.Path()), k.host) << k.windows;
  }
}

TEST(WineRegistry, InstallPathComesFromThePrefixInTheEnvironment) {
  TempDir prefix;
  fs::create_directories(prefix / "drive_c" / "Westwood" / "RA");
  WriteFileBytes(prefix / "system.reg",
                 RegistryText("[Software\\\\Westwood\\\\Alarmstufe Rot Windows 95 Edition]",
                              "\"InstallPath\"=\"C:\\\\Westwood\\\\RA\\\\RA95.EXE\""));
  // The text is copied into saved at once, because setenv may invalidate the pointer that getenv
  // returned.
  const char* old = std::getenv("WINEPREFIX");
  std::string saved = old ? old : "";
  setenv("WINEPREFIX", prefix.Path().c_str(), 1);
  const std::string found = RegisteredInstallPath();
  // The variable is put back before the checks, so later tests in this process see the old
  // environment. An unset variable is removed again, since an empty one is not the same as none.
  if (old) {
    setenv("WINEPREFIX", saved.c_str(), 1);
  } else {
    unsetenv("WINEPREFIX");
  }
  // Only the folder was created, not RA95.EXE, so the path is expected even though the program
  // itself is absent.
  EXPECT_EQ(found, (prefix / "drive_c" / "Westwood" / "RA" / "RA95.EXE").string());
  EXPECT_EQ(GameDirFromInstallPath(found), (prefix / "drive_c" / "Westwood" / "RA").string() + "/");
}

// The cut comes after the last separator, which is kept: C:\Westwood\RA\RA95.EXE gives
// C:\Westwood\RA\. A bare file name or an empty string has no folder and gives an empty result,
// and an empty path gains no separator.
TEST(GameDirectories, InstallPathLosesTheProgramName) {
  EXPECT_EQ(GameDirFromInstallPath("C:\\Westwood\\RA\\RA95.EXE"), "C:\\Westwood\\RA\\");
  EXPECT_EQ(GameDirFromInstallPath("ra95.exe"), "");
  EXPECT_EQ(GameDirFromInstallPath(""), "");
  EXPECT_EQ(WithTrailingSeparator("/games/ra"), "/games/ra/");
  EXPECT_EQ(WithTrailingSeparator("C:\\RA\\"), "C:\\RA\\");
  EXPECT_EQ(WithTrailingSeparator(""), "");
}

// One row of input and outcome. The flag complete is the expected return value, false when the
// game folder or the rules editor is left empty.
struct DirectoriesCase {
  std::string dirSection;  // the [DIR] lines of init.dat
  std::string installPath;
  GameDirectories expected;
  bool complete;
  std::string writtenRa;  // RA in the file afterwards
};

// An RA entry in the file wins over the registry. The separator is added to the value read but not
// to the file: /games/ra is returned as /games/ra/ and stays /games/ra on disk.
TEST(GameDirectories, ReadDirectoriesFollowsTheOptionsAndTheRegistry) {
  const DirectoriesCase cases[] = {
      {"RA=/games/ra\r\nMap=/maps\r\nRules=/bin/rules",
       "/ignored/RA95.EXE",
       {"/games/ra/", "/maps", "/bin/rules"},
       true,
       "/games/ra"},
      // Absent RA: the registry's folder, written at once.
      {"Map=/maps\r\nRules=/bin/rules",
       "/wine/drive_c/RA/RA95.EXE",
       {"/wine/drive_c/RA/", "/maps", "/bin/rules"},
       true,
       "/wine/drive_c/RA/"},
      {"RA=\r\nMap=/maps\r\nRules=/bin/rules",
       "/x/RA95.EXE",
       {"/x/", "/maps", "/bin/rules"},
       true,
       "/x/"},
      // Nothing registered: RA stays empty, and so does the result.
      {"Map=/maps\r\nRules=/bin/rules", "", {"", "/maps", "/bin/rules"}, false, ""},
      // Map defaults to the program folder; Rules has no default.
      {"RA=/games/ra/", "", {"/games/ra/", "/prog/", ""}, false, "/games/ra/"},
  };
  for (const DirectoriesCase& c : cases) {
    // A new folder for each row, because ReadDirectories can write RA back into init.dat.
    TempDir dir;
    WriteFileBytes(dir / "init.dat", "[Houses]\r\nA=B\r\n[DIR]\r\n" + c.dirSection +
                                         "\r\n[OPTIONS]\r\nEinheiten=1\r\n");
    ScriptedFeedback feedback;
    GameDirectories read;
    const bool ok =
        ReadDirectories(dir / "init.dat", "/prog/", read, feedback, [&] { return c.installPath; });
    EXPECT_EQ(ok, c.complete) << c.dirSection;
    EXPECT_EQ(read.GameDir, c.expected.GameDir) << c.dirSection;
    EXPECT_EQ(read.MissionDir, c.expected.MissionDir) << c.dirSection;
    EXPECT_EQ(read.RulesEditorPath, c.expected.RulesEditorPath) << c.dirSection;
    // What is missing is told on the start page, not in a box.
    EXPECT_TRUE(feedback.Boxes.empty()) << c.dirSection;
    // The file is loaded again from disk to see what was written, not what was returned.
    auto file = IniFile::Load(dir / "init.dat", nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->ReadText("DIR", "RA", "?"), c.writtenRa) << c.dirSection;
    EXPECT_EQ(file->ReadText("Houses", "A", ""), "B");  // the rest of the file stays
  }
}

// The install path still fills GameDir in memory, but the call reports failure and must not create
// an init.dat holding nothing but RA.
TEST(GameDirectories, AFileThatCannotBeReadIsNotWrittenOver) {
  TempDir dir;
  ScriptedFeedback feedback;
  GameDirectories read;
  EXPECT_FALSE(ReadDirectories(dir / "init.dat", "/prog/", read, feedback,
                               [] { return std::string("/games/ra/RA95.EXE"); }));
  EXPECT_EQ(read.GameDir, "/games/ra/");
  EXPECT_FALSE(fs::exists(dir / "init.dat"));
}

}  // namespace
}  // namespace brindle
