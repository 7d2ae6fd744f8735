// Hostile files and failing disks: every case loads without a crash, tells its failure once, and
// a failed save leaves the destination byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/text_rules.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/file_layer.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/packed_map_encoder.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "scenario_io/section_group.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScriptedFeedback;
using test::TempDir;
using test::WriteFileBytes;

// Takes three bytes at a time as one 24-bit number, with zeros for bytes past the end. A group of
// have bytes gives have + 1 digits and '=' for the rest: the single byte 0x41 becomes 0x410000,
// whose first two digits are both 16, so the result is "QQ==". The text has no line breaks, so a
// case can put it behind one key.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t have = std::min<size_t>(3, bytes.size() - i);
    uint32_t n = 0;
    for (size_t k = 0; k < 3; ++k) n = n << 8 | (k < have ? bytes[i + k] : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= have ? digits[(n >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// The callback gets the index from 0, so it can make keys unique or repeat them on purpose. A
// count of 0 leaves the bare header.
std::string RepeatLines(const std::string& section, int count,
                        const std::function<std::string(int)>& line) {
  std::string text = "[" + section + "]\n";
  for (int i = 0; i < count; ++i) text += line(i) + "\n";
  return text;
}

// Only in these sections does LostLines accept a changed key. A section the save starts to
// renumber has to be added here, or its entries count as lost.
bool Renumbered(std::string_view section) {
  for (std::string_view name : {"UNITS", "INFANTRY", "SHIPS", "STRUCTURES", "Base"}) {
    if (EqualsNoCase(section, name)) return true;
  }
  return false;
}

// The lines of the input an unedited save lost: every line stays as written, except [Digest],
// blank lines, the headers of the editor's sections and, in the sections it numbers anew, the
// keys (the value stays) and the count.
std::vector<std::string> LostLines(const std::string& input, const std::string& saved) {
  // Both files must live to the end of the function, because the set of lines holds views and no
  // copies.
  const IniFile before = IniFile::Parse(input);
  const IniFile after = IniFile::Parse(saved);
  std::unordered_set<std::string_view> lines;
  std::unordered_set<std::string> values;
  for (std::string_view line : after.Preamble()) lines.insert(line);
  for (const IniSection& section : after.Sections()) {
    for (std::string_view line : section.Lines) {
      lines.insert(line);
      // Values are gathered from all sections of the saved text, so an entry counts as kept
      // wherever its value turns up.
      if (auto kv = SplitIniLine(line)) values.emplace(kv->second);
    }
  }
  std::vector<std::string> lost;
  std::unordered_set<std::string> seen;
  for (std::string_view line : before.Preamble()) {
    if (!IsBlankLine(line) && !lines.count(line)) lost.emplace_back(line);
  }
  for (const IniSection& section : before.Sections()) {
    if (EqualsNoCase(section.Name, "Digest")) continue;
    for (std::string_view line : section.Lines) {
      auto kv = SplitIniLine(line);
      // The insert has to run before the skips below, so that the first entry of a key is noted
      // even when its line survived. The newline between section and key cannot occur in either,
      // so two different pairs never form the same string. Sections of one name share their keys,
      // letter case aside.
      bool repeated =
          kv && !seen.insert(LowerAscii(section.Name) + '\n' + LowerAscii(kv->first)).second;
      if (IsBlankLine(line) || lines.count(line)) continue;
      // In a renumbered section a later entry of a key already seen may be dropped, as may the
      // count; any other entry must still have its value somewhere in the saved text.
      if (Renumbered(section.Name) && kv &&
          (repeated || EqualsNoCase(kv->first, "Count") || values.count(std::string(kv->second))))
        continue;
      // The section name tells where the line stood. The cut at 80 characters and the stop after
      // six entries keep a failure readable when an input has lines of megabytes or thousands of
      // them.
      lost.push_back("[" + section.Name + "] " + std::string(line.substr(0, 80)));
      if (lost.size() > 5) return lost;
    }
  }
  return lost;
}

// Gives each test its own folder and one current scenario. A load replaces that scenario and the
// feedback, and Save writes whatever was loaded last, so the order of the calls decides what a
// test sees.
class Hostile : public ::testing::Test {
 protected:
  TempDir dir;
  const Catalogue& catalogue = test::ShippedCatalogue();
  std::unique_ptr<Scenario> scenario = std::make_unique<Scenario>();
  ScriptedFeedback feedback;

  LoadResult LoadFile(const fs::path& path) {
    // A new object for each load keeps anything of the previous input out of this one. The
    // feedback starts anew as well, so boxes counted after a load belong to that load.
    scenario = std::make_unique<Scenario>();
    ClearScenario(*scenario);
    feedback = ScriptedFeedback();
    return LoadScenario(*scenario, catalogue, path, feedback);
  }
  // The input always lands in in.ini, over the one before it. Tests of paths that must not be
  // overwritten call LoadFile instead.
  LoadResult Load(const std::string& text) {
    WriteFileBytes(dir / "in.ini", text);
    return LoadFile(dir / "in.ini");
  }
  bool Save(const fs::path& path, std::string& error) {
    return SaveScenario(*scenario, catalogue, path, feedback, &error);
  }
};

// The text is a function, so an input of many megabytes exists only while its own case runs.
struct InputCase {
  const char* name;
  std::function<std::string()> text;
  std::function<void(const Scenario&, const LoadResult&)> check;
};

// The size is tested only before each section, so the text ends at or above 20 MiB by at most one
// section of 200 keys. The section names differ, so none of them repeats.
std::string Scenario20MB() {
  std::string text = "[Basic]\nName=Big\nNewINIFormat=3\n[Map]\nWidth=50\nHeight=50\n";
  for (int s = 0; text.size() < (20u << 20); ++s) {
    text += "[Rules" + std::to_string(s) + "]\n";
    for (int k = 0; k < 200; ++k) text += "Key" + std::to_string(k) + "=some rule value, 12, 34\n";
  }
  return text;
}

// A map of water and ore, packed as the writer packs it, every line ended by lineEnd.
std::string PackedMapWithLineEnds(const std::string& lineEnd) {
  std::vector<uint8_t> map(kBlockOutputSize), overlay(kMapCells, 0xFF);
  // Every seventh byte follows its index, cut to eight bits (index 259 gives 3), and the six
  // between are 1. The packer so meets short runs as well as changing bytes.
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i % 7 == 0 ? i : 1);
  for (size_t i = 0; i < overlay.size(); i += 5) overlay[i] = 6;
  std::string text = "[Basic]" + lineEnd + "Name=Ends" + lineEnd;
  // The pairs hold pointers, so the two large arrays are not copied into the list.
  for (auto [header, bytes] :
       {std::pair{"[MapPack]", &map}, std::pair{"[OverlayPack]", &overlay}}) {
    text += header + lineEnd;
    // An end such as CR CR LF or LF CR leaves a blank line after each packed line, which the
    // reader has to pass over without losing its place in the data.
    for (const std::string& line : Base64Lines(PackPayloadBlocks(*bytes))) text += line + lineEnd;
  }
  return text;
}

std::vector<InputCase> InputCases() {
  using namespace std::string_literals;
  // For inputs where no particular content is expected: the load, the save and the search for lost
  // lines are the whole test.
  auto none = [](const Scenario&, const LoadResult&) {};
  return {
      {"empty", [] { return std::string(); },
       [](const Scenario& s, const LoadResult& r) {
         // An empty file counts as read. Having no map pack has a result of its own, apart from a
         // corrupt one.
         EXPECT_TRUE(r.FileRead);
         EXPECT_EQ(r.PackedMap, kPackedNoMapPack);
         EXPECT_EQ(s.UnitList.Count(), 0);
       }},
      {"lone carriage returns",
       [] {
         // If a lone CR did not end a line, the whole text would be a single line and both counts
         // would be 0.
         return "[Basic]\rName=Old Mac\r[Trigs]\rt1=0,1,0,0,1,0,0,0,-1,-1,1,0,0,0,0,-1,-1,-1\r"
                "[TERRAIN]\r500=T01\r[UNITS]\r0=Greece,1TNK,256,400,0,Guard,t1\r"s;
       },
       [](const Scenario& s, const LoadResult&) {
         EXPECT_EQ(s.TriggerList.Count(), 1);
         EXPECT_EQ(s.UnitList.Count(), 1);
       }},
      {"stray brackets inside sections",
       [] {
         // Neither "[" nor "[Junk" has a closing bracket, so neither starts a section: Width still
         // belongs to [Map] and the second soldier to [INFANTRY].
         return "[Map]\nX=3\n[\nWidth=40\n[INFANTRY]\n0=Greece,E1,256,400,0,Guard,0,None\n"
                "[Junk\n1=USSR,E1,256,401,1,Guard,0,None\n"s;
       },
       [](const Scenario& s, const LoadResult&) {
         EXPECT_EQ(s.MapInfo.Width, 40);
         EXPECT_EQ(s.UnitList.Count(), 2);
       }},
      {"binary",
       [] {
         std::mt19937 random(7);
         // The fixed seed gives the same 65536 bytes on every run, so a failure can be repeated.
         std::string bytes(1 << 16, '\0');
         for (char& ch : bytes) ch = static_cast<char>(random());
         return bytes;
       },
       none},
      {"20 MB", Scenario20MB,
       [](const Scenario& s, const LoadResult& r) {
         EXPECT_TRUE(r.FileRead) << r.Error;
         EXPECT_EQ(s.MapInfo.Width, 50);
       }},
      {"single 10 MB line",
       [] { return "[Basic]\nName=" + std::string(10u << 20, 'n') + "\n[Map]\nWidth=20\n"; },
       [](const Scenario& s, const LoadResult&) { EXPECT_EQ(s.MapInfo.Width, 20); }},
      {"NUL bytes in values",
       [] {
         // The s suffix keeps the bytes after each NUL; without it the string would end at
         // "Name=a". The literal is broken after the second \0 because "\000" would be taken as
         // one octal escape and swallow the two zeros of 400.
         return "[Basic]\nName=a\0b\n[UNITS]\n0=Greece,1TNK,256,4\0"
                "00,0,Guard,None\n"s;
       },
       none},
      {"base64 with foreign characters",
       [] {
         // Mixes bytes above 127, control bytes, punctuation and misplaced '=' signs. The check
         // leaves open which failure is reported, as long as the map does not pass as decoded.
         return "[MapPack]\n1=\xe4\xf6\xfc!!**~~QAAA\n2=\x01\x02\x03====\n[OverlayPack]\n1=@@@@\n"s;
       },
       [](const Scenario&, const LoadResult& r) { EXPECT_NE(r.PackedMap, kPackedOk); }},
      {"packed lengths past the data",
       [] {
         // A chunk that claims 30000 compressed bytes and holds six.
         std::vector<uint8_t> chunk{0x30, 0x75, 0x00, 0x20, 0x81, 0x41, 0x81, 0x42, 0x80, 0x00};
         // The length stands low byte first: 0x30 0x75 is 0x7530, which is 30000. Both sections
         // hold the broken chunk, and the result names the map pack.
         return "[MapPack]\n1=" + Base64(chunk) + "\n[OverlayPack]\n1=" + Base64(chunk) + "\n";
       },
       [](const Scenario&, const LoadResult& r) { EXPECT_EQ(r.PackedMap, kPackedMapPackCorrupt); }},
      {"1500 objects in one section",
       [] {
         // The list stops at 1024 units, but the unedited save must still carry the other 476,
         // since LostLines looks for the value of each line.
         return RepeatLines("UNITS", 1500, [](int i) {
           return std::to_string(i) + "=Greece,1TNK,256," + std::to_string(200 + i) +
                  ",0,Guard,None";
         });
       },
       [](const Scenario& s, const LoadResult&) { EXPECT_EQ(s.UnitList.Count(), 1024); }},
      {"100000 triggers",
       [] {
         // Unlike the units, the triggers have no limit that this number reaches: all of them must
         // be in the list.
         return RepeatLines("Trigs", 100000, [](int i) {
           return "t" + std::to_string(i) + "=0,1,0,0,1,0,0,0,-1,-1,1,0,0,0,0,-1,-1,-1";
         });
       },
       [](const Scenario& s, const LoadResult&) { EXPECT_EQ(s.TriggerList.Count(), 100000); }},
      {"team type counts beyond its fields",
       [] {
         // The eighth value is the count. One line claims 65535 entries and has one, one claims
         // -5, and one has its 40 entries but then a second count with nothing behind it. Each
         // must still give a team.
         return "[TeamTypes]\nbig=1,0,0,0,0,-1,0,65535,E1:2\nneg=1,0,0,0,0,-1,0,-5,E1:2,99999\n"
                "many=1,0,0,0,0,-1,0,40," +
                [] {
                  std::string units;
                  for (int i = 0; i < 40; ++i) units += "E1:1,";
                  return units;
                }() +
                "40\n";
       },
       [](const Scenario& s, const LoadResult&) { EXPECT_EQ(s.TeamList.Count(), 3); }},
      {"a line without a value before the entry of its key",
       [] { return "[UNITS]\n900=\n900=USSR,4TNK,256,4000,0,Guard,None\n"s; },
       [](const Scenario& s, const LoadResult&) {
         // The line "900=" must not hide the real entry that follows under the same key. The count
         // is asserted first because Items(0) needs an element.
         ASSERT_EQ(s.UnitList.Count(), 1);
         EXPECT_EQ(s.UnitList.Items(0).Cell, 4000);
       }},
      {"a packed map of bytes that do not compress",
       [] {
         // Random bytes hardly compress, so packing cannot be counted on to make the data shorter.
         // The fixed seed keeps the case the same on every run.
         std::mt19937 random(2024);
         std::vector<uint8_t> map(kBlockOutputSize), overlay(kMapCells);
         for (auto& b : map) b = static_cast<uint8_t>(random());
         for (auto& b : overlay) b = static_cast<uint8_t>(random());
         std::string text = "[MapPack]\n";
         for (const std::string& line : Base64Lines(PackPayloadBlocks(map))) text += line + "\n";
         text += "[OverlayPack]\n";
         for (const std::string& line : Base64Lines(PackPayloadBlocks(overlay))) {
           text += line + "\n";
         }
         return text;
       },
       [](const Scenario& s, const LoadResult& r) {
         EXPECT_EQ(r.PackedMap, kPackedOk);
         EXPECT_FALSE(s.MapPackUndecoded);
       }},
      {"packed lines ending in CR CR LF", [] { return PackedMapWithLineEnds("\r\r\n"); },
       [](const Scenario&, const LoadResult& r) { EXPECT_EQ(r.PackedMap, kPackedOk); }},
      {"packed lines ending in LF CR", [] { return PackedMapWithLineEnds("\n\r"); },
       [](const Scenario&, const LoadResult& r) { EXPECT_EQ(r.PackedMap, kPackedOk); }},
      {"packed lines ending in a lone CR", [] { return PackedMapWithLineEnds("\r"); },
       [](const Scenario& s, const LoadResult& r) {
         EXPECT_EQ(r.PackedMap, kPackedOk);
         EXPECT_FALSE(s.MapPackUndecoded);
       }},
      {"keys repeated thousands of times",
       [] {
         std::string text;
         for (const char* section : {"Basic", "UNITS", "Waypoints", "Trigs", "Other"}) {
           text += RepeatLines(section, 5000, [](int i) {
             return i % 2 ? "0=Greece,1TNK,256,300,0,Guard,None" : "0=1";
           });
         }
         return text;
       },
       none},
  };
}

TEST_F(Hostile, InputsLoadAndSurviveAnUneditedSave) {
  for (const InputCase& c : InputCases()) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text();
    LoadResult result = Load(text);
    EXPECT_TRUE(result.FileRead) << result.Error;
    // Has to run before the second load below, which replaces the scenario it looks at.
    c.check(*scenario, result);
    std::string error;
    // A failed save ends the whole test, because without out.ini there is nothing to compare or
    // load again.
    ASSERT_TRUE(Save(dir / "out.ini", error)) << error;
    const std::vector<std::string> lost = LostLines(text, ReadFileBytes(dir / "out.ini"));
    EXPECT_TRUE(lost.empty()) << testing::PrintToString(lost);
    // What the save wrote loads again as it did.
    LoadResult again = LoadFile(dir / "out.ini");
    EXPECT_TRUE(again.FileRead) << again.Error;
  }
}

// A packed map that does not decode is told once, in words, by the editor's boxes.
TEST_F(Hostile, BrokenPackedMapIsToldOnce) {
  // After the four header bytes only two bytes of data follow, against the 30000 claimed.
  std::vector<uint8_t> chunk{0x30, 0x75, 0x00, 0x20, 0x81, 0x41};
  LoadResult result = Load("[MapPack]\n1=" + Base64(chunk) + "\n");
  // The load itself returns the failure and must not show it. A box from the load as well as one
  // from this call would make two.
  ShowLoadFailures(result, dir / "in.ini", feedback);
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_NE(feedback.Boxes[0].Text.find("MapPack"), std::string::npos) << feedback.Boxes[0].Text;
}

TEST_F(Hostile, PathWithSpacesAndNonAscii) {
  // The names mix spaces with UTF-8 sequences of two and three bytes. Both the read and the write
  // have to pass them on unchanged.
  const fs::path folder = dir / "Mes missions d\xc3\xa9j\xc3\xa0 faites";
  fs::create_directory(folder);
  const fs::path path = folder / "Sc\xc3\xa9nario \xe2\x84\x96 1.ini";
  WriteFileBytes(path, "[Basic]\nName=Accents\n[Map]\nWidth=33\n");
  LoadResult result = LoadFile(path);
  ASSERT_TRUE(result.FileRead) << result.Error;
  EXPECT_EQ(scenario->MapInfo.Width, 33);
  std::string error;
  ASSERT_TRUE(Save(folder / "copie \xc3\xa9t\xc3\xa9.ini", error)) << error;
  EXPECT_NE(ReadFileBytes(folder / "copie \xc3\xa9t\xc3\xa9.ini").find("Width=33"),
            std::string::npos);
}

TEST_F(Hostile, InputsThatAreNoFilesAreRefusedInWords) {
  // Nothing holds the other end of the pipe, so a reader that simply opened it and waited would
  // hang the test here.
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.ini");
  for (const char* name : {"pipe.ini", "folder.ini"}) {
    LoadResult result = LoadFile(dir / name);
    EXPECT_FALSE(result.FileRead) << name;
    EXPECT_NE(result.Error.find(name), std::string::npos) << result.Error;
  }
}

// A file layer whose disk is full after a few bytes.
class FullDisk : public FileLayer {
 public:
  // First writes short, then fails: a call for 100 bytes writes 10 and returns 10, and the call
  // for the rest gets ENOSPC. The saving code so has to handle a partial write before it meets the
  // error. Once the budget is used up, each further call fails.
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (budget_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    size_t n = std::min(size, budget_);
    budget_ -= n;
    return FileLayer::Write(fd, data, n);
  }

 private:
  size_t budget_ = 10;
};

// Prepare gets an empty folder of its own and builds the destination in it. The reason is a piece
// of text the error must contain.
struct DestinationCase {
  const char* name;
  std::function<fs::path(const TempDir&)> prepare;  // returns the destination
  const char* reason;
};

TEST_F(Hostile, FailedSavesLeaveTheDestinationAsItWas) {
  const std::string original = "[Basic]\nName=Original\n";
  std::vector<DestinationCase> cases{
      {"read-only file",
       [&](const TempDir& d) {
         WriteFileBytes(d / "ro.ini", original);
         // Renaming over a file needs rights on its folder and none on the file, so the save has
         // to look at the file's own mode to refuse this one.
         fs::permissions(d / "ro.ini", fs::perms::owner_read | fs::perms::group_read);
         return d / "ro.ini";
       },
       "write-protected"},
      {"a folder",
       [](const TempDir& d) {
         fs::create_directory(d / "dir.ini");
         return d / "dir.ini";
       },
       "folder"},
      {"a FIFO",
       [](const TempDir& d) {
         ::mkfifo((d / "fifo.ini").c_str(), 0600);
         return d / "fifo.ini";
       },
       "not a regular file"},
      {"a link to a FIFO",
       [](const TempDir& d) {
         ::mkfifo((d / "fifo").c_str(), 0600);
         // Link and target share the folder, which is why two entries are expected for this case
         // below.
         fs::create_symlink(d / "fifo", d / "link.ini");
         return d / "link.ini";
       },
       "not a regular file"},
      {"a folder that does not exist", [](const TempDir& d) { return d / "gone" / "x.ini"; },
       "does not exist"},
      {"a disk that fills up",
       [&](const TempDir& d) {
         WriteFileBytes(d / "full.ini", original);
         return d / "full.ini";
       },
       "No space left"},
  };
  // One loaded scenario serves all the cases. It lies in the fixture's folder, so it does not
  // disturb the count of entries in the target folders.
  Load("[Basic]\nName=New one\n[Map]\nWidth=40\n");
  for (const DestinationCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir target;
    const fs::path path = c.prepare(target);
    struct stat before {};
    // Looks at the path itself and does not follow a link, so a link replaced by a file would show
    // up as a changed type.
    bool existed = ::lstat(path.c_str(), &before) == 0;
    // Only a regular file is read; reading the FIFO would wait for a writer.
    const std::string bytes = existed && S_ISREG(before.st_mode) ? ReadFileBytes(path) : "";
    FullDisk full;
    // The case is picked by its name, which must match the list above word for word. Otherwise the
    // save would run on the real disk and succeed.
    if (std::string(c.name) == "a disk that fills up") SetFileLayer(&full);
    std::string error;
    // This must not be an assertion that leaves the test: the layer is reset on the next line, and
    // without that it would point to an object that is gone.
    EXPECT_FALSE(Save(path, error));
    SetFileLayer(nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    struct stat after {};
    EXPECT_EQ(::lstat(path.c_str(), &after) == 0, existed);
    if (existed) {
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
      if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(ReadFileBytes(path), bytes);
      }
    }
    // Nothing but what was there before (the destination, a link's target) is left.
    size_t entries = 0;
    // In the case of the missing folder there is nothing to list, and the iterator would throw.
    if (fs::is_directory(path.parent_path())) {
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(path.parent_path())) ++entries;
    }
    // None for the missing folder, two for the link and its FIFO, one for the others. A temporary
    // file left by the failed save would raise the number.
    EXPECT_EQ(entries, !existed ? 0u : fs::is_symlink(path) ? 2u : 1u);
    // A link is left out because permissions follows it and would change its target.
    if (existed && !fs::is_symlink(path)) fs::permissions(path, fs::perms::owner_all);
  }
}

// Text in UTF-16 or UTF-32, with a byte order mark or without (told by its NUL bytes), is
// refused in words and nothing of it is taken for a scenario; a UTF-8 byte order mark is read
// past and kept by the save.
TEST_F(Hostile, WideTextIsRefusedAndAUtf8MarkIsKept) {
  const std::string plain = "[Basic]\r\nName=Wide\r\n[Map]\r\nWidth=40\r\n";
  // Writes each character of the ASCII text as one unit of width bytes. The shift picks the byte
  // for each place: with width 2, '[' (0x5B) has shifts 8 and 0 in big-endian order and gives 00
  // 5B, while little-endian gives 5B 00.
  auto wide = [&](int width, bool bigEndian, bool mark) {
    std::string out;
    auto put = [&](uint32_t code) {
      for (int i = 0; i < width; ++i) {
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        out += static_cast<char>((code >> shift) & 0xFF);
      }
    };
    if (mark) put(0xFEFF);
    for (char ch : plain) put(static_cast<uint8_t>(ch));
    return out;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* kind;
  };
  // The UTF-32 LE mark is FF FE 00 00 and starts with the UTF-16 LE mark FF FE, so the longer one
  // must be tried first to name the right kind.
  const Case cases[] = {
      {"UTF-16 LE with its mark", wide(2, false, true), "UTF-16"},
      {"UTF-16 BE with its mark", wide(2, true, true), "UTF-16"},
      {"UTF-16 LE without a mark", wide(2, false, false), "UTF-16"},
      {"UTF-16 BE without a mark", wide(2, true, false), "UTF-16"},
      {"UTF-32 LE with its mark", wide(4, false, true), "UTF-32"},
      {"UTF-32 BE with its mark", wide(4, true, true), "UTF-32"},
      {"UTF-32 LE without a mark", wide(4, false, false), "UTF-32"},
      {"UTF-32 BE without a mark", wide(4, true, false), "UTF-32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult result = Load(c.text);
    EXPECT_FALSE(result.FileRead);
    EXPECT_NE(result.Error.find(c.kind), std::string::npos) << result.Error;
    EXPECT_TRUE(scenario->LoadedText.empty());
    // Drops anything shown during the load, so the first box is the one ShowLoadFailures makes.
    feedback.Boxes.clear();
    ShowLoadFailures(result, dir / "in.ini", feedback);
    ASSERT_FALSE(feedback.Boxes.empty());
    // The error names the one kind that was found, while the box always speaks of both.
    EXPECT_NE(feedback.Boxes[0].Text.find("UTF-16 or UTF-32"), std::string::npos)
        << feedback.Boxes[0].Text;
  }
  LoadResult marked = Load("\xEF\xBB\xBF" + plain);
  // If the mark were taken as part of the first line, [Basic] would be no header and the name
  // checked below would be missing.
  ASSERT_TRUE(marked.FileRead) << marked.Error;
  EXPECT_EQ(scenario->MapInfo.Width, 40);
  // BasicValues runs parallel to BasicTable, so the row of the key gives the index of its value.
  for (size_t k = 0; k < catalogue.BasicTable.size(); ++k) {
    if (catalogue.BasicTable[k].Key == "Name") {
      EXPECT_EQ(scenario->BasicValues[k], "Wide");
    }
  }
  std::string error;
  ASSERT_TRUE(Save(dir / "out.ini", error)) << error;
  const std::string saved = ReadFileBytes(dir / "out.ini");
  // Searching backwards from position 0 tests only the start of the text. The next line then looks
  // for a second mark anywhere after it.
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(saved.find("\xEF\xBB\xBF", 1), std::string::npos);
  // This load replaces the scenario, so the edits marked below are made to the one read from the
  // saved file.
  EXPECT_EQ(LoadFile(dir / "out.ini").FileRead, true);
  EXPECT_EQ(scenario->MapInfo.Width, 40);
  // Also when the packed sections are written anew.
  scenario->CellGridEdited = scenario->OverlayGridEdited = true;
  ASSERT_TRUE(Save(dir / "repacked.ini", error)) << error;
  const std::string repacked = ReadFileBytes(dir / "repacked.ini");
  // The bracket in the pattern demands that the first header follows the mark at once, with no
  // blank line between them.
  EXPECT_EQ(repacked.rfind("\xEF\xBB\xBF[", 0), 0u) << repacked.substr(0, 40);
  EXPECT_EQ(repacked.find("\xEF\xBB\xBF", 1), std::string::npos);
}

// A file near the read limit with LF ends grows by its CR LF ends when saved: whatever the save
// writes reads back, and a text past the limit is refused before anything is written.
TEST_F(Hostile, WhatTheSaveWritesReadsBack) {
  struct Case {
    const char* name;
    size_t lines;  // of 1024 bytes each, LF included
    bool saves;
  };
  // Sixteen blocks of 1024 bytes leave 16384 bytes free, which tens of thousands of added CRs
  // overrun. 2048 blocks leave 2097152 bytes, more than one byte a line can fill.
  const size_t full = kScenarioSizeLimit / 1024;
  // The save adds one byte a line and a few lines of its own.
  const Case cases[] = {{"grows past the limit", full - 16, false},
                        {"stays under the limit", full - 2048, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "[Basic]\nName=Big\n[Rules]\n";
    const std::string value(1024 - 8 - 1, 'v');
    // The loop goes by size and not by a number of lines. Counting from 1000000 keeps the keys
    // unique and all of one length.
    for (size_t i = 0; text.size() + 1024 <= c.lines * 1024; ++i) {
      text += "K" + std::to_string(1000000 + i) + "=" + value + "\n";
    }
    // The input has to fit the limit itself, so that a refusal can only come from the growth on
    // saving.
    ASSERT_LE(text.size(), kScenarioSizeLimit);
    LoadResult result = Load(text);
    ASSERT_TRUE(result.FileRead) << result.Error;
    // The old content shows whether a refused save touched the destination.
    WriteFileBytes(dir / "dest.ini", "old");
    std::string error;
    EXPECT_EQ(Save(dir / "dest.ini", error), c.saves) << error;
    if (c.saves) {
      EXPECT_TRUE(LoadFile(dir / "dest.ini").FileRead);
    } else {
      EXPECT_NE(error.find("64 MB"), std::string::npos) << error;
      EXPECT_EQ(ReadFileBytes(dir / "dest.ini"), "old");
    }
  }
}

// What lies beside the loaded file between load and save (the old working file's name as a
// file of another scenario, or as a folder) does not reach the save: it writes the loaded text.
TEST_F(Hostile, FilesBesideTheLoadedOneDoNotReachTheSave) {
  // The file comes first and the folder second, and the removal at the end of each round clears
  // the name: the folder could not be made while the file was there.
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "another scenario's text");
    Load("[Basic]\nName=Loaded\n[Extra]\nk=v\n");
    if (folder) {
      fs::create_directory(dir / "level.tmp");
    } else {
      WriteFileBytes(dir / "level.tmp", "[Basic]\nName=Other\n[Foreign]\nf=1\n");
    }
    std::string error;
    ASSERT_TRUE(Save(dir / "dest.ini", error)) << error;
    const std::string saved = ReadFileBytes(dir / "dest.ini");
    EXPECT_NE(saved.find("Name=Loaded"), std::string::npos);
    EXPECT_NE(saved.find("[Extra]"), std::string::npos);
    EXPECT_EQ(saved.find("Foreign"), std::string::npos);
    fs::remove_all(dir / "level.tmp");
  }
}

// init.dat is the program's own file: a damaged one is refused with message 12.
TEST(HostileCatalogue, DamagedCataloguesAreRefused) {
  const std::string shipped = ReadFileBytes(test::ShippedInitDat());
  // Each case parses the shipped text anew, so the damage of one does not reach the next. The
  // check on the removal makes sure that the section was there to lose.
  auto without = [&](const std::string& section) {
    IniFile ini = IniFile::Parse(shipped);
    EXPECT_TRUE(ini.RemoveSection(section));
    return ini.Text();
  };
  auto sameTemplates = [&] {
    IniFile ini = IniFile::Parse(shipped);
    // Gives all 256 keys the same value, replacing those present and adding those that are not.
    for (int k = 0; k < 256; ++k) ini.WriteKey("Graphics", std::to_string(k), "7*SAME");
    return ini.Text();
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // The padding alone is 1048576 bytes, so the last case passes 1 MB whatever the size of the
  // shipped file.
  std::vector<Case> cases{
      {"no [VEHICLE]", without("VEHICLE")},
      {"no [AIRCRAFT]", without("AIRCRAFT")},
      {"no [STRUCTURES]", without("STRUCTURES")},
      {"one template number", sameTemplates()},
      {"over 1 MB", shipped + "[Padding]\n" + std::string(1u << 20, 'p') + "\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir / "init.dat", c.text);
    Catalogue catalogue;
    std::string error;
    EXPECT_FALSE(LoadCatalogue(catalogue, dir / "init.dat", &error));
    // The message must begin with the full path and a colon, so the user learns which file was
    // refused.
    EXPECT_EQ(error.rfind((dir / "init.dat").string() + ": ", 0), 0u) << error;
  }
  // The shipped file itself passes.
  TempDir dir;
  // The counterpart to the cases above: written the same way into a folder of the same kind, the
  // undamaged text loads, so the refusals come from the damage.
  WriteFileBytes(dir / "init.dat", shipped);
  Catalogue catalogue;
  std::string error;
  EXPECT_TRUE(LoadCatalogue(catalogue, dir / "init.dat", &error));
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace brindle
