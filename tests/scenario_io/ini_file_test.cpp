#include "scenario_io/ini_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace brindle {
namespace {

using test::TempDir;

TEST(IniFile, ReadsProfileStrings) {
  IniFile ini = IniFile::Parse(
      "; comment before the first section\n"
      "\n"
      "[Basic] ; trailing comment\n"
      "Name =  \"Quoted value\"  \n"
      "name=second wins not\n"
      "Intro='single'\n"
      "Raw=  a;b  \n"
      "free text line\n"
      "[UNITS]   \n"
      "0=x\n");
  EXPECT_EQ(ini.ReadText("basic", "NAME", "d"), "Quoted value");
  EXPECT_EQ(ini.ReadText("Basic", "Intro", "d"), "single");
  EXPECT_EQ(ini.ReadText("Basic", "Raw", "d"), "a;b");
  EXPECT_EQ(ini.ReadText("Basic", "Missing", "  default  "), "default");
  EXPECT_EQ(ini.ReadText("Nowhere", "x", "d"), "d");
  EXPECT_EQ(ini.ReadText("units", "0", "d"), "x");
  EXPECT_EQ(ini.KeyList("BASIC"), (std::vector<std::string>{"Name", "name", "Intro", "Raw"}));
  EXPECT_TRUE(ini.KeyList("Nowhere").empty());
}

TEST(IniFile, CutsLongValuesAt1023) {
  std::string longValue(5000, 'x');
  IniFile ini = IniFile::Parse("[S]\nk=" + longValue + "\n");
  EXPECT_EQ(ini.ReadText("S", "k", "").size(), 1023u);
}

TEST(IniFile, ReadsIntegersInEveryNotation) {
  IniFile ini = IniFile::Parse("[Map]\na=42\nb=$1F\nc=0x10\nd=0X1f\ne=-7\nf=12abc\ng=\nh= 9 \n");
  struct Case {
    const char* key;
    int32_t expected;
  };
  for (const Case& c : {Case{"a", 42}, Case{"b", 31}, Case{"c", 16}, Case{"d", 31}, Case{"e", -7},
                        Case{"f", -99}, Case{"g", -99}, Case{"h", 9}, Case{"none", -99}}) {
    EXPECT_EQ(ini.ReadInteger("Map", c.key, -99), c.expected) << c.key;
  }
}

TEST(IniFile, RepeatedSectionsAndKeysFirstOneWins) {
  IniFile ini = IniFile::Parse("[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nj=4\n");
  EXPECT_EQ(ini.ReadText("A", "k", ""), "1");
  EXPECT_EQ(ini.ReadText("A", "j", "none"), "none");
  ASSERT_TRUE(ini.RemoveSection("A"));
  EXPECT_EQ(ini.ReadText("A", "k", ""), "3");  // the next section of that name comes forward
}

TEST(IniFile, WritesInPlaceAtSectionEndOrAsNewSection) {
  IniFile ini = IniFile::Parse("[Basic]\r\nName=Old\r\nKeep = me\r\n\r\n[Map]\r\nX=1\r\n");
  ini.WriteKey("BASIC", "NAME", "New");
  ini.WriteKey("Basic", "Player", "Greece");
  ini.WriteKey("Trigs", "t1", "0,0");
  EXPECT_EQ(ini.Text(),
            "[Basic]\r\nName=New\r\nKeep = me\r\nPlayer=Greece\r\n\r\n[Map]\r\nX=1\r\n\r\n"
            "[Trigs]\r\nt1=0,0\r\n");
  EXPECT_EQ(ini.ReadText("Basic", "player", ""), "Greece");
  EXPECT_EQ(ini.ReadText("Trigs", "T1", ""), "0,0");
}

TEST(IniFile, ManyAppendsStayReadable) {
  IniFile ini = IniFile::Parse("[UNITS]\n");
  for (int i = 0; i < 2000; ++i) {
    ini.WriteKey("UNITS", std::to_string(i), "v" + std::to_string(i));
    if (i % 500 == 0) {
      EXPECT_EQ(ini.ReadText("UNITS", std::to_string(i), ""), "v" + std::to_string(i));
    }
  }
  EXPECT_EQ(ini.KeyList("UNITS").size(), 2000u);
  EXPECT_EQ(ini.ReadText("UNITS", "1999", ""), "v1999");
}

TEST(IniFile, RemoveSectionDropsHeaderAndLines) {
  IniFile ini = IniFile::Parse("[Digest]\n1=abc\n[Keep]\nk=v\n");
  EXPECT_TRUE(ini.RemoveSection("digest"));
  EXPECT_FALSE(ini.RemoveSection("Digest"));
  EXPECT_EQ(ini.Text(), "[Keep]\r\nk=v\r\n");
  ini.WriteKey("Digest", "1", "x");
  EXPECT_EQ(ini.Text(), "[Keep]\r\nk=v\r\n\r\n[Digest]\r\n1=x\r\n");
}

TEST(IniFile, KeepsOddBytesAndLinesUntouched) {
  using namespace std::string_literals;
  std::string text = "[S]\n\tk=v\xe9\n\0weird\n]=\nno equals\n[T] [U]\nk=1"s;
  IniFile ini = IniFile::Parse(text);
  EXPECT_EQ(ini.ReadText("S", "k", ""), "v\xe9");
  EXPECT_EQ(ini.ReadText("T", "k", ""), "1");
  std::string expected = "[S]\r\n\tk=v\xe9\r\n\0weird\r\n]=\r\nno equals\r\n[T] [U]\r\nk=1\r\n"s;
  EXPECT_EQ(ini.Text(), expected);
}

TEST(IniFile, SaveReplacesOnlyWithACompleteFile) {
  TempDir dir;
  IniFile ini = IniFile::Parse("[S]\nk=v\n");
  std::string error;
  ASSERT_TRUE(ini.Save(dir / "a.ini", &error)) << error;
  EXPECT_EQ(test::ReadFileBytes(dir / "a.ini"), "[S]\r\nk=v\r\n");
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(ini.Save(dir / "folder", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ini.Save(dir / "missing" / "a.ini", &error));
  EXPECT_FALSE(IniFile::Load(dir / "missing.ini", &error));
  EXPECT_FALSE(IniFile::Load(dir / "folder", &error));
  // No temporary files are left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 2);
}

// A real file read and written unchanged is identical apart from line ends.
TEST(IniFile, CorpusFilesSurviveUnchanged) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus not present";
  for (const auto& path : files) {
    std::string original = test::ReadFileBytes(path);
    std::string error;
    auto ini = IniFile::Load(path, &error);
    ASSERT_TRUE(ini) << error;
    std::string normalized;
    for (size_t i = 0; i < original.size(); ++i) {
      if (original[i] == '\r' && i + 1 < original.size() && original[i + 1] == '\n') continue;
      normalized += original[i];
    }
    if (!normalized.empty() && normalized.back() != '\n') normalized += '\n';
    std::string written = ini->Text();
    std::string writtenLf;
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') continue;
      writtenLf += written[i];
    }
    EXPECT_EQ(writtenLf, normalized) << path.filename();
  }
}

}  // namespace
}  // namespace brindle

namespace brindle {
namespace {

namespace fs = std::filesystem;

// The replacement keeps the old file's rights, refuses a write-protected file (root included)
// and writes through a link into its target.
TEST(WriteFileAtomically, RespectsTheFileItReplaces) {
  test::TempDir dir;
  std::string error;
  test::WriteFileBytes(dir / "kept.ini", "old");
  fs::permissions(dir / "kept.ini", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(dir / "kept.ini", "new", &error)) << error;
  EXPECT_EQ(test::ReadFileBytes(dir / "kept.ini"), "new");
  EXPECT_EQ(fs::status(dir / "kept.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  test::WriteFileBytes(dir / "locked.ini", "old");
  fs::permissions(dir / "locked.ini", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(WriteFileAtomically(dir / "locked.ini", "new", &error));
  EXPECT_NE(error.find("write-protected"), std::string::npos) << error;
  fs::permissions(dir / "locked.ini", fs::perms::owner_all);
  EXPECT_EQ(test::ReadFileBytes(dir / "locked.ini"), "old");

  fs::create_symlink(dir / "kept.ini", dir / "link.ini");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.ini", "through the link", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
  EXPECT_EQ(test::ReadFileBytes(dir / "kept.ini"), "through the link");
}

}  // namespace
}  // namespace brindle
