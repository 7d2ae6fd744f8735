#include "scenario_io/ini_file.h"

#include <gtest/gtest.h>

#include "scenario_io/name_index.h"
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
  fs::permissions(dir / "kept.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "scenario_io/file_layer.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/section_group.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Every line end a tool may write gives the same sections and keys; nothing is lost on writing.
TEST(IniFileLines, LfCrLfAndLoneCrEndLines) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string lines[] = {"[Basic]", "Name=x", "[Trigs]", "t1=0,1", "[UNITS]", "0=a"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const auto& line : lines) text += line + end;
    IniFile ini = IniFile::Parse(text);
    ASSERT_EQ(ini.Sections().size(), 3u) << testing::PrintToString(end);
    EXPECT_EQ(ini.ReadText("Trigs", "t1", ""), "0,1");
    EXPECT_EQ(ini.ReadText("units", "0", ""), "a");
    EXPECT_EQ(ini.Text(), "[Basic]\r\nName=x\r\n[Trigs]\r\nt1=0,1\r\n[UNITS]\r\n0=a\r\n");
  }
  // Mixed ends, a CR before CR LF and a last line without an end.
  IniFile mixed = IniFile::Parse("[A]\rk=1\r\r\nj=2\n[B]\r\nx=3");
  EXPECT_EQ(mixed.Text(), "[A]\r\nk=1\r\n\r\nj=2\r\n[B]\r\nx=3\r\n");
  EXPECT_EQ(mixed.ReadText("A", "j", ""), "2");
  EXPECT_EQ(IniFile::Parse(mixed.Text()).Text(), mixed.Text());
}

TEST(IniFileLines, HeadersAsTheGameReadsThem) {
  struct Case {
    const char* line;
    const char* name;  // nullptr: no header
  };
  const Case cases[] = {
      {"[Basic]", "Basic"}, {"  [ Basic ]  ", "Basic"}, {"[Ju;nk]", "Ju;nk"},
      {"[T] [U]", "T"},     {"[x]trailing", "x"},       {"[", nullptr},
      {"[Junk", nullptr},   {" x[Y]", nullptr},         {"]", nullptr},
      {"[]", ""},
  };
  for (const Case& c : cases) {
    auto name = IniHeaderName(c.line);
    if (c.name) {
      ASSERT_TRUE(name) << c.line;
      EXPECT_EQ(*name, c.name) << c.line;
    } else {
      EXPECT_FALSE(name) << c.line;
    }
  }
  // A stray "[" line stays inside its section and is no entry.
  IniFile ini = IniFile::Parse("[INFANTRY]\n0=a\n[Junk\n1=b\n[\n2=c\n[Map]\nX=3\n");
  EXPECT_EQ(ini.KeyList("INFANTRY"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(ini.ReadInteger("Map", "X", 0), 3);
  EXPECT_FALSE(ini.HasSection("Junk"));
}

// Many copies of one section: all of them are removed, every line is seen by a group.
TEST(IniFileLines, ManyRepeatedSections) {
  std::string text = "[Other]\nkeep=1\n";
  constexpr int kCopies = 100000;
  for (int i = 0; i < kCopies; ++i) text += "[Basic]\nk" + std::to_string(i % 7) + "=v\n";
  IniFile ini = IniFile::Parse(text);
  SectionGroup group(ini, "BASIC");
  EXPECT_EQ(group.Lines().size(), static_cast<size_t>(kCopies));
  int removed = 0;
  while (ini.RemoveSection("basic")) ++removed;
  EXPECT_EQ(removed, kCopies);
  EXPECT_EQ(ini.Text(), "[Other]\r\nkeep=1\r\n");
}

// Lines view the parsed text: a moved or copied file keeps them, and an edit of a copy leaves
// the original as it was. Texts short enough to sit inside a string object show a view left
// pointing into a moved one.
TEST(IniFileLines, CopiesAndMovesKeepTheirLines) {
  IniFile original = IniFile::Parse("[A]\nk=1\n");
  IniFile copy = original;
  copy.WriteKey("A", "k", "2");
  copy.WriteKey("B", "j", "3");
  IniFile moved = std::move(copy);
  IniFile owned = IniFile::ParseOwned(std::string("[C]\nx=y"));
  IniFile movedOwned = std::move(owned);
  EXPECT_EQ(original.Text(), "[A]\r\nk=1\r\n");
  EXPECT_EQ(moved.Text(), "[A]\r\nk=2\r\n\r\n[B]\r\nj=3\r\n");
  EXPECT_EQ(movedOwned.ReadText("C", "x", ""), "y");
}

// Rising numbered keys need no index until the run breaks or a key is looked up; either way a
// repeated key's first line is the one found.
TEST(SectionGroup, NumberedKeysAndTheirFirstLines) {
  struct Case {
    const char* text;
    const char* key;       // looked up
    const char* expected;  // its first line, nullptr: none
  };
  const Case cases[] = {
      {"[S]\n0=a\n1=b\n2=c\n", "1", "1=b"},
      {"[S]\n0=a\n1=b\n2=c\n", "01", nullptr},
      {"[S]\n0=a\n2=b\n1=c\n2=d\n", "2", "2=b"},
      {"[S]\n0=a\n01=b\n1=c\n1=d\n", "1", "1=c"},
      {"[S]\n5=a\nK=b\nk=c\n5=d\n", "K", "K=b"},
      {"[S]\n; note\n3=a\n\n4=b\n[S]\n3=c\n", "3", "3=a"},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(c.text);
    SectionGroup group(ini, "S");
    const SectionGroup::Line* found = group.Find(c.key);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.text;
    EXPECT_EQ(found->Text(), c.expected) << c.text;
    for (const SectionGroup::Line& line : group.Lines()) {
      if (line.IsKey() && EqualsNoCase(line.Key(), c.key)) {
        EXPECT_EQ(&group.FirstOf(line), found) << c.text << " " << line.Text();
      }
    }
  }
  // Without any lookup, a repeat after the run still finds its first line.
  IniFile ini = IniFile::Parse("[S]\n0=a\n1=b\n1=c\n");
  SectionGroup group(ini, "S");
  EXPECT_EQ(group.FirstOf(group.Lines()[2]).Text(), "1=b");
  EXPECT_EQ(group.FirstOf(group.Lines()[0]).Text(), "0=a");
}

// The name index behind groups and trigger lookups: first position wins, letter case aside,
// through many growths of its table.
TEST(NoCaseIndex, FirstPositionOfANameWins) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("Name" + std::to_string(i));
  names.push_back("NAME17");
  names.push_back("name4999");
  auto nameAt = [&](uint32_t i) -> std::string_view { return names[i]; };
  NoCaseIndex index;
  for (uint32_t i = 0; i < names.size(); ++i) {
    uint32_t first = index.FirstOrAdd(names[i], i, nameAt);
    EXPECT_EQ(first, i < 5000 ? i : (i == 5000 ? 17u : 4999u)) << names[i];
  }
  for (uint32_t i = 0; i < 5000; i += 7) EXPECT_EQ(index.Find(names[i], nameAt), i);
  EXPECT_EQ(index.Find("nAmE123", nameAt), 123u);
  EXPECT_FALSE(index.Find("Name5000", nameAt));
  EXPECT_FALSE(index.Find("", nameAt));
  EXPECT_FALSE(NoCaseIndex().Find("x", nameAt));
}

int MakeFifo(const fs::path& path) { return ::mkfifo(path.c_str(), 0600); }

// Reading takes regular files only, never more than the limit, and never waits on a pipe.
TEST(ReadScenarioTextLimits, OnlyRegularFilesUpToTheLimit) {
  test::TempDir dir;
  std::string text, reason;
  ASSERT_EQ(MakeFifo(dir / "pipe"), 0);
  EXPECT_NE(ReadScenarioText(dir / "pipe", text, reason), kPackedOk);
  EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
  fs::create_directory(dir / "folder");
  EXPECT_EQ(ReadScenarioText(dir / "folder", text, reason), kPackedAccessDenied);
  EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
  {
    std::ofstream big(dir / "big.ini", std::ios::binary);  // sparse: takes no disk space
  }
  fs::resize_file(dir / "big.ini", kScenarioSizeLimit + 1);
  EXPECT_EQ(ReadScenarioText(dir / "big.ini", text, reason), kPackedOutOfMemory);
  EXPECT_TRUE(text.empty());
  fs::resize_file(dir / "big.ini", 3);
  EXPECT_EQ(ReadScenarioText(dir / "big.ini", text, reason), kPackedOk);
  EXPECT_EQ(text, std::string(3, '\0'));
  EXPECT_EQ(ReadScenarioText(dir / "none.ini", text, reason), kPackedFileNotFound);
}

// Counts calls and fails the chosen one, as a full disk or a broken rename would.
class FailingLayer : public FileLayer {
 public:
  size_t WriteBudget = SIZE_MAX;  // bytes written before the disk is full
  bool FailRename = false;
  std::vector<std::string> Calls;
  ssize_t Write(int fd, const void* data, size_t size) override {
    Calls.push_back("write");
    if (WriteBudget == 0) {
      errno = ENOSPC;
      return -1;
    }
    size_t n = std::min(size, WriteBudget);
    WriteBudget -= n;
    return FileLayer::Write(fd, data, n);
  }
  int Fsync(int fd) override {
    Calls.push_back("fsync");
    return FileLayer::Fsync(fd);
  }
  int Rename(const char* from, const char* to) override {
    Calls.push_back("rename");
    if (FailRename) {
      errno = EXDEV;
      return -1;
    }
    return FileLayer::Rename(from, to);
  }
};

struct LayerScope {
  explicit LayerScope(FileLayer& layer) { SetFileLayer(&layer); }
  ~LayerScope() { SetFileLayer(nullptr); }
};

size_t EntriesIn(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(WriteFileAtomically, FailuresLeaveTheFileAndNoTemporary) {
  test::TempDir dir;
  const fs::path target = dir / "mission.ini";
  test::WriteFileBytes(target, "old contents");
  struct Case {
    const char* name;
    size_t budget;
    bool failRename;
    const char* reason;
  };
  for (const Case& c : {Case{"disk full at once", 0, false, "No space left"},
                        Case{"disk full midway", 5, false, "No space left"},
                        Case{"rename refused", SIZE_MAX, true, "cross-device"}}) {
    FailingLayer layer;
    layer.WriteBudget = c.budget;
    layer.FailRename = c.failRename;
    LayerScope scope(layer);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, std::string(100, 'n'), &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(test::ReadFileBytes(target), "old contents") << c.name;
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << c.name;
  }
  // The data reaches the disk before the rename makes it the file.
  FailingLayer layer;
  LayerScope scope(layer);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "new", &error)) << error;
  EXPECT_EQ(layer.Calls, (std::vector<std::string>{"write", "fsync", "rename"}));
}

// Piece by piece: nothing under the name until Commit, the old file intact when the writer is
// dropped or the disk fills up midway, and no temporary file left either way.
TEST(AtomicFileWriter, ShowsTheFileOnlyWhenCommitted) {
  test::TempDir dir;
  const fs::path target = dir / "picture.png";
  test::WriteFileBytes(target, "old contents");
  std::string error;
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target, &error)) << error;
    ASSERT_TRUE(writer.Write("first ", &error)) << error;
    ASSERT_TRUE(writer.Write("second", &error)) << error;
    EXPECT_EQ(test::ReadFileBytes(target), "old contents");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);  // the file and the temporary beside it
  }
  EXPECT_EQ(test::ReadFileBytes(target), "old contents");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  {
    FailingLayer layer;
    layer.WriteBudget = 8;
    LayerScope scope(layer);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target, &error)) << error;
    EXPECT_TRUE(writer.Write("12345", &error));
    EXPECT_FALSE(writer.Write("67890", &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_FALSE(writer.Write("more", &error));  // done after a failure
    EXPECT_FALSE(writer.Commit(&error));
    EXPECT_EQ(test::ReadFileBytes(target), "old contents");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  }
  // A large file in many pieces arrives whole; its data is flushed before the rename.
  FailingLayer layer;
  LayerScope scope(layer);
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(target, &error)) << error;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string piece(100000 + static_cast<size_t>(i), static_cast<char>('a' + i % 26));
    ASSERT_TRUE(writer.Write(piece, &error)) << error;
    expected += piece;
  }
  ASSERT_TRUE(writer.Commit(&error)) << error;
  EXPECT_FALSE(writer.Commit(&error));  // once only
  EXPECT_EQ(test::ReadFileBytes(target), expected);
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  ASSERT_GE(layer.Calls.size(), 3u);
  EXPECT_EQ(layer.Calls[layer.Calls.size() - 2], "fsync");
  EXPECT_EQ(layer.Calls.back(), "rename");
}

TEST(WriteFileAtomically, RefusesWhatIsNoRegularFile) {
  test::TempDir dir;
  std::string error;
  ASSERT_EQ(MakeFifo(dir / "pipe"), 0);
  EXPECT_FALSE(WriteFileAtomically(dir / "pipe", "x", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(fs::is_regular_file(dir / "pipe"));
  // A link to a pipe is refused the same way; the link stays.
  fs::create_symlink(dir / "pipe", dir / "to-pipe");
  EXPECT_FALSE(WriteFileAtomically(dir / "to-pipe", "x", &error));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "a.ini", "x", &error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

TEST(WriteFileAtomically, DanglingLinkIsWrittenThroughOrRefused) {
  test::TempDir dir;
  std::string error;
  fs::create_symlink("target.ini", dir / "relative-link.ini");
  ASSERT_TRUE(WriteFileAtomically(dir / "relative-link.ini", "data", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "relative-link.ini"));
  EXPECT_EQ(test::ReadFileBytes(dir / "target.ini"), "data");
  fs::create_symlink(dir / "gone" / "x.ini", dir / "nowhere.ini");
  EXPECT_FALSE(WriteFileAtomically(dir / "nowhere.ini", "data", &error));
  EXPECT_NE(error.find("link points into a folder"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "nowhere.ini"));
}

TEST(WriteFileAtomically, LongNamesAndStaleTemporaries) {
  test::TempDir dir;
  std::string error;
  const std::string longName = std::string(250, 'm') + ".ini";  // 254 bytes
  ASSERT_TRUE(WriteFileAtomically(dir / longName, "long", &error)) << error;
  EXPECT_EQ(test::ReadFileBytes(dir / longName), "long");
  // A temporary file left by a save that was killed (its process is gone) goes with the next
  // save; another program's file of a similar name stays.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string stale = std::string(kTemporaryPrefix) + std::to_string(child) + "-1.tmp";
  test::WriteFileBytes(dir / stale, "half a file");
  test::WriteFileBytes(dir / ".bw~notes.tmp", "not ours");
  ASSERT_TRUE(WriteFileAtomically(dir / "a.ini", "a", &error)) << error;
  EXPECT_FALSE(fs::exists(dir / stale));
  EXPECT_TRUE(fs::exists(dir / ".bw~notes.tmp"));
  EXPECT_EQ(EntriesIn(dir.Path()), 3u);
}

// The system decides who may replace a file: a folder anyone may write into does not let a user
// replace a file he may not write. As root, a child that became another user tries it.
TEST(WriteFileAtomically, AsksTheSystemForTheRightToWrite) {
  test::TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  const fs::path theirs = dir / "theirs.ini";
  test::WriteFileBytes(theirs, "old");
  // Group members may write; the owner and everyone else may not.
  fs::permissions(theirs, fs::perms::group_read | fs::perms::group_write,
                  fs::perm_options::replace);
  auto attempt = [&] {
    std::string error;
    if (WriteFileAtomically(theirs, "new", &error)) return 1;
    return error.find("may not write") != std::string::npos ? 0 : 2;
  };
  int outcome = 0;
  if (::geteuid() == 0) {
    pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      ::_exit(attempt());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome = WIFEXITED(status) ? WEXITSTATUS(status) : 4;
  } else {
    outcome = attempt();
  }
  EXPECT_EQ(outcome, 0);
  fs::permissions(theirs, fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(test::ReadFileBytes(theirs), "old");
}

TEST(WriteFileAtomically, KeepsOwnerAndGroup) {
  test::TempDir dir;
  const fs::path path = dir / "owned.ini";
  test::WriteFileBytes(path, "old");
  // Root can hand the file to another user first; a user's own file must simply stay his.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error;
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(test::ReadFileBytes(path), "new");
}

// The handler removes the registered paths and the process still dies of the signal.
TEST(TemporaryPaths, SignalsRemoveThem) {
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    test::TempDir dir;
    const fs::path folder = dir / "private";
    fs::create_directory(folder);
    test::WriteFileBytes(folder / "level.tmp", "copy");
    test::WriteFileBytes(dir / "other.tmp", "not registered");
    pid_t child = ::fork();
    if (child == 0) {
      RemoveTemporaryPathsOnSignals();
      RegisterTemporaryPath((folder / "level.tmp").c_str());
      RegisterTemporaryPath(folder.c_str(), true);
      ::raise(number);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number;
    EXPECT_FALSE(fs::exists(folder)) << number;
    EXPECT_TRUE(fs::exists(dir / "other.tmp")) << number;
  }
}

}  // namespace
}  // namespace brindle
