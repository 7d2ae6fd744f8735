// MIX archives: ids, Blowfish, the three layouts, hostile indexes, and mounting a game folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_data_writer.h"
#include "gamedata/game_files.h"
#include "gamedata/mix_archive.h"

namespace brindle::test {
namespace {

using namespace gamedata;

TEST(MixFileId, KnownAnswers) {
  EXPECT_EQ(MixFileId("CONQUER.MIX"), 0xA2361104u);
  EXPECT_EQ(MixFileId("TEMPERAT.MIX"), 0x42010709u);
  EXPECT_EQ(MixFileId("LOCAL.MIX"), 0x97A79A21u);
  EXPECT_EQ(MixFileId("conquer.mix"), 0xA2361104u);  // names compare without case
  EXPECT_EQ(MixFileId(""), 0u);
}

// Each pair of digits becomes one byte, so "4EF9" gives 0x4E, 0xF9. Testing text[i] before text[i
// + 1] keeps the read inside the terminator, and a last digit without a partner is dropped.
ByteVector Hex(const char* text) {
  ByteVector out;
  for (size_t i = 0; text[i] != 0 && text[i + 1] != 0; i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(text + i, 2), nullptr, 16)));
  }
  return out;
}

// Encrypt and Decrypt both work in place on one 8-byte block. Decrypt is given what Encrypt left
// behind, so its check also relies on the encryption above it.
TEST(Blowfish, StandardTestVectors) {
  struct Vector {
    const char* Key;
    const char* Plain;
    const char* Cipher;
  };
  const Vector vectors[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const Vector& v : vectors) {
    const Blowfish cipher(Hex(v.Key));
    ByteVector block = Hex(v.Plain);
    cipher.Encrypt(block);
    EXPECT_EQ(block, Hex(v.Cipher)) << v.Key;
    cipher.Decrypt(block);
    EXPECT_EQ(block, Hex(v.Plain)) << v.Key;
  }
}

TEST(MixKey, TheGameKeyIs319Bits) {
  const MixKey& key = GamePublicKey();
  // ASSERT rather than EXPECT, because the next line indexes the modulus. The bytes are
  // big-endian: 7 bits in the first and 39 * 8 in the rest make 319.
  ASSERT_EQ(key.Modulus.size(), 40u);
  EXPECT_EQ(key.Modulus[0], 0x51);  // 0x51 = 0b1010001: 7 bits in the top byte, 319 in all
  EXPECT_EQ(key.Exponent, 65537u);
}

// Laid end to end in this order the contents start at 0, 768, 771 and 771 and end at 1071. The
// empty file shares its offset with the one after it, so a reader must accept an entry of size 0.
const NamedFiles kFiles{{"TEMPERAT.PAL", ByteVector(768, 7)},
                        {"CLEAR1.TEM", {1, 2, 3}},
                        {"EMPTY.SHP", {}},
                        {"LONGER NAME.BIN", ByteVector(300, 0xAB)}};

class MixLayouts : public ::testing::TestWithParam<MixLayout> {};

// Runs once per layout. Files are looked up by id and not by position, because WriteMix sorts its
// index by signed id and so need not keep the order of kFiles.
TEST_P(MixLayouts, EveryFileReadsBack) {
  const ByteVector bytes = WriteMix(kFiles, GetParam());
  auto archive = ReadMixArchive(StorageOf(bytes), bytes, TestKeys().Public);
  ASSERT_TRUE(archive) << archive.Error();
  EXPECT_EQ(archive->Encrypted, GetParam() == MixLayout::Encrypted);
  EXPECT_EQ(archive->Extended, GetParam() != MixLayout::Plain);
  ASSERT_EQ(archive->Entries.size(), kFiles.size());
  for (const auto& [name, content] : kFiles) {
    const uint32_t id = MixFileId(name);
    const auto entry = std::find_if(archive->Entries.begin(), archive->Entries.end(),
                                    [id](const MixEntry& e) { return e.Id == id; });
    // Must stop the test here: the entry is dereferenced next, and end() may not be.
    ASSERT_NE(entry, archive->Entries.end()) << name;
    const Bytes got = archive->Of(*entry);
    EXPECT_EQ(ByteVector(got.begin(), got.end()), content) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(All, MixLayouts,
                         ::testing::Values(MixLayout::Plain, MixLayout::Extended,
                                           MixLayout::Encrypted));

TEST(MixArchive, EncryptedIndexNeedsItsKey) {
  const ByteVector bytes = WriteMix(kFiles, MixLayout::Encrypted);
  // The game's key opens another index: what comes out is no sound index of this archive.
  auto archive = ReadMixArchive(StorageOf(bytes), bytes, GamePublicKey());
  // Decrypting with the wrong key gives arbitrary bytes, so no particular error can be expected.
  // Either a refusal or a wrong number of entries passes.
  EXPECT_FALSE(archive && archive->Entries.size() == kFiles.size());
}

// Overwrites four bytes in place, low byte first, where PutU32 appends. The caller must make sure
// that at + 3 lies inside the buffer.
void PokeU32(ByteVector& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

TEST(MixArchive, HostileIndexesGiveClearMessages) {
  const ByteVector plain = WriteMix(kFiles, MixLayout::Plain);
  const ByteVector encrypted = WriteMix(kFiles, MixLayout::Encrypted);
  struct Case {
    const char* What;
    ByteVector Bytes;
    const char* Message;
  };
  ByteVector pastEnd = plain;
  // A plain archive starts with a 2-byte count and a 4-byte body size, then 12 bytes per entry:
  // id, offset, size. The first offset is therefore at 10 and the first size at 14. 0xFFFFFF00 is
  // 256 short of 2^32, so a 32-bit sum with a size of 256 or more would wrap round to a small
  // number.
  PokeU32(pastEnd, 6 + 4, 0xFFFFFF00);  // first entry's offset
  ByteVector sizePastEnd = plain;
  PokeU32(sizePastEnd, 6 + 8, 0x7FFFFFFF);  // first entry's size
  ByteVector countPastSize = plain;
  // The count becomes 0x7FFF, or 32767 entries of 12 bytes each: 393204 bytes of index claimed in
  // an archive of 6 + 48 + 1071 = 1125 bytes.
  countPastSize[0] = 0xFF;
  countPastSize[1] = 0x7F;
  // The extended case has its 4 leading bytes but only one byte of the 6-byte header behind them.
  // In the encrypted archive, 4 leading bytes and two 40-byte key blocks end at 84. A cut at 50
  // falls inside the key blocks; a cut at 92 leaves one 8-byte cipher block, enough to learn the
  // count of 4 but not to hold the 56 bytes of padded index.
  const std::vector<Case> cases{
      {"empty", {}, "not an archive"},
      {"one byte", {1}, "not an archive"},
      {"offset past the end", pastEnd, "passes the end of the archive"},
      {"size past the end", sizePastEnd, "passes the end of the archive"},
      {"count past the size", countPastSize, "entries passes the end"},
      {"extended without header", {0, 0, 0, 0, 5}, "cut short"},
      {"encrypted, key cut", ByteVector(encrypted.begin(), encrypted.begin() + 50),
       "encrypted index is cut short"},
      {"encrypted, index cut", ByteVector(encrypted.begin(), encrypted.begin() + 92),
       "encrypted index of 4 entries is cut short"},
  };
  for (const Case& c : cases) {
    auto archive = ReadMixArchive(StorageOf(c.Bytes), c.Bytes, TestKeys().Public);
    ASSERT_FALSE(archive) << c.What;
    EXPECT_NE(archive.Error().find(c.Message), std::string::npos)
        << c.What << ": " << archive.Error();
  }
}

// Gives each test an empty folder of its own and deletes it afterwards, whether the test passed or
// not.
class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel processes out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("brindle-gamedata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left, since stray files would be
    // mounted along with the test's own.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& name, const ByteVector& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before Mount reads it. Binary mode keeps newline bytes as they are.
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  static std::string Text(const GameFiles& files, const std::string& name) {
    const auto file = files.Find(name);
    return file ? std::string(file->Data.begin(), file->Data.end()) : std::string("<none>");
  }
  std::filesystem::path folder_;
};

ByteVector Of(const std::string& text) { return ByteVector(text.begin(), text.end()); }

TEST_F(GameFolder, LooseFilesFirstThenArchivesInRegistrationOrder) {
  // MAIN.MIX holds CONQUER.MIX (nested, encrypted) which holds TEMPERAT.MIX; REDALERT.MIX is
  // registered before MAIN.MIX, so its copy of a name wins; the loose file wins over both.
  const ByteVector temperat = WriteMix({{"T01.TEM", Of("tree")}}, MixLayout::Extended);
  // Archives are built from the inside out, because a nested archive is simply the content bytes
  // of a file in the one around it.
  const ByteVector conquer = WriteMix(
      {{"TEMPERAT.MIX", temperat}, {"1TNK.SHP", Of("conquer tank")}}, MixLayout::Encrypted);
  Write("MAIN.MIX", WriteMix({{"CONQUER.MIX", conquer}, {"SHARED.BIN", Of("main")}}));
  Write("REDALERT.MIX", WriteMix({{"SHARED.BIN", Of("redalert")}, {"LOOSE.BIN", Of("mixed")}}));
  Write("loose.bin", Of("loose"));
  // The tests' own key is needed here: CONQUER.MIX was encrypted with it, and TEMPERAT.MIX can be
  // reached only through CONQUER.MIX.
  auto files = GameFiles::Mount(folder_, TestKeys().Public);
  ASSERT_TRUE(files) << files.Error();
  EXPECT_TRUE(files->Problems().empty());
  std::vector<std::string> mounted;
  // Archives lying in the folder itself have no parent and show as "NAME<". The expected list puts
  // both of them ahead of the nested ones.
  for (const MountedArchive& a : files->Archives()) mounted.push_back(a.Name + "<" + a.Parent);
  EXPECT_EQ(mounted, (std::vector<std::string>{"REDALERT.MIX<", "MAIN.MIX<", "CONQUER.MIX<MAIN.MIX",
                                               "TEMPERAT.MIX<CONQUER.MIX"}));
  EXPECT_EQ(Text(*files, "shared.bin"), "redalert");
  EXPECT_EQ(Text(*files, "LOOSE.BIN"), "loose");
  EXPECT_EQ(Text(*files, "1tnk.shp"), "conquer tank");
  EXPECT_EQ(Text(*files, "T01.TEM"), "tree");
  EXPECT_FALSE(files->Has("MISSING.SHP"));
  EXPECT_EQ(Text(*files, "MISSING.SHP"), "<none>");
}

// The inner archive is reported as a problem and not mounted, while the outer one goes on serving
// its other files.
TEST_F(GameFolder, AnArchiveInsideItselfIsMountedOnce) {
  const ByteVector inner = WriteMix({{"A.BIN", Of("inner")}});
  Write("REDALERT.MIX", WriteMix({{"REDALERT.MIX", inner}, {"B.BIN", Of("outer")}}));
  auto files = GameFiles::Mount(folder_);
  ASSERT_TRUE(files) << files.Error();
  ASSERT_EQ(files->Archives().size(), 1u);
  ASSERT_EQ(files->Problems().size(), 1u);
  EXPECT_NE(files->Problems()[0].find("holds an archive of its own name"), std::string::npos);
  EXPECT_EQ(Text(*files, "B.BIN"), "outer");
}

TEST_F(GameFolder, DamagedArchivesAreLeftOutAndNamed) {
  ByteVector bad = WriteMix({{"X.BIN", Of("x")}});
  // The only entry now claims 1000 bytes of a body that holds one. Its size field is at 6 + 8,
  // after the header, id and offset.
  PokeU32(bad, 6 + 8, 1000);
  Write("MAIN.MIX", bad);
  Write("LOCAL.MIX", {});
  Write("SNOW.MIX", WriteMix({{"SNOW.PAL", ByteVector(768, 1)}}));
  auto files = GameFiles::Mount(folder_);
  // Damaged archives do not make Mount fail; they are listed in Problems and the sound ones stay
  // usable.
  ASSERT_TRUE(files) << files.Error();
  ASSERT_EQ(files->Archives().size(), 1u);
  EXPECT_EQ(files->Archives()[0].Name, "SNOW.MIX");
  ASSERT_EQ(files->Problems().size(), 2u);
  // rfind with position 0 can match only at the start, so this tests a prefix. LOCAL.MIX is
  // reported first although MAIN.MIX was written first.
  EXPECT_EQ(files->Problems()[0].rfind("LOCAL.MIX: not an archive", 0), 0u) << files->Problems()[0];
  EXPECT_EQ(files->Problems()[1].rfind("MAIN.MIX: entry 0", 0), 0u) << files->Problems()[1];
}

TEST_F(GameFolder, AMissingFolderFails) {
  auto files = GameFiles::Mount(folder_ / "nothing here");
  ASSERT_FALSE(files);
  EXPECT_NE(files.Error().find("does not exist"), std::string::npos);
}

// A real installed game, when BRINDLE_GAME_DIR names one.
TEST(InstalledGame, MountsAndFindsTheTemperatePalette) {
  const char* dir = std::getenv("BRINDLE_GAME_DIR");
  // An empty value counts as unset, so the variable can be blanked to skip the test.
  if (dir == nullptr || *dir == 0) GTEST_SKIP() << "BRINDLE_GAME_DIR is not set";
  auto files = GameFiles::Mount(dir);
  ASSERT_TRUE(files) << files.Error();
  // ADD_FAILURE does not stop the test, so all problems of the installation are listed in one run.
  for (const std::string& problem : files->Problems()) ADD_FAILURE() << problem;
  EXPECT_TRUE(files->Has("TEMPERAT.PAL"));
  EXPECT_TRUE(files->Has("CLEAR1.TEM"));
  EXPECT_TRUE(files->Has("PALETTE.CPS"));
}

}  // namespace
}  // namespace brindle::test
