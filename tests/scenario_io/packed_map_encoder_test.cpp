#include "scenario_io/packed_map_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scenario_io/packed_map.h"
#include "support/test_support.h"

namespace brindle {
namespace {

using Bytes = std::vector<uint8_t>;

// Entry i holds template number i + 100, so that a number and an index are never confused.
const Catalogue& OffsetCatalogue() {
  // Index 3 is written as 103 and index 255 as 355. A test that mixed up index and number would
  // therefore fail instead of passing by coincidence.
  static const Catalogue catalogue = [] {
    Catalogue c;
    for (size_t i = 0; i < c.GraphicsTable.size(); ++i) {
      c.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>(i + 100);
    }
    return c;
  }();
  return catalogue;
}

// Index 255 is what the decoder stores for a number the catalogue lacks, and -1 is no overlay, so
// this is a blank map. No bytes as read are set, which leaves the encoder only the grids to work
// from.
std::unique_ptr<Scenario> EmptyScenario() {
  auto s = std::make_unique<Scenario>();
  for (auto& cell : s->CellGrid) cell = {255, 0};
  s->OverlayGrid.fill(-1);
  return s;
}

// The lines already carry their keys, so only line ends are added; the blank line closes the
// section.
std::string SectionText(std::string_view header, const std::vector<std::string>& lines) {
  std::string text = std::string(header) + "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text + "\r\n";
}

// Grids starts blank, so a failed decode leaves a valid scenario to look at. AsRead receives the
// raw section bytes the decoder saw.
struct Decoded {
  int Result = 0;
  std::unique_ptr<Scenario> Grids = EmptyScenario();
  PackedMapBytes AsRead;
};

// What the loader makes of a file holding the lines: grids with linked walls, bytes as read.
Decoded DecodeLines(const std::vector<std::string>& map, const std::vector<std::string>& overlay,
                    const Catalogue& catalogue) {
  Decoded d;
  std::string text = SectionText("[MapPack]", map) + SectionText("[OverlayPack]", overlay);
  d.Result = DecodePackedText(text, catalogue, d.Grids->CellGrid, d.Grids->OverlayGrid, &d.AsRead);
  // Decoding stores each wall as an unlinked one. Linking is a separate step and is done only when
  // both sections decoded.
  if (d.Result == kPackedOk) ConnectWalls(d.Grids->OverlayGrid);
  return d;
}

// The scenario's walls must be linked before this call, because the result comes back linked and
// would differ otherwise.
Decoded RoundTrip(const Scenario& s, const Catalogue& catalogue) {
  return DecodeLines(EncodeMapPackLines(s, catalogue), EncodeOverlayPackLines(s), catalogue);
}

// The first cell where the grids differ, -1 when none does.
int FirstDifference(const Scenario& a, const Scenario& b) {
  for (int i = 0; i < kMapCells; ++i) {
    if (a.CellGrid[i].Template != b.CellGrid[i].Template ||
        a.CellGrid[i].Icon != b.CellGrid[i].Icon || a.OverlayGrid[i] != b.OverlayGrid[i]) {
      return i;
    }
  }
  return -1;
}

// ---- Format80Encode -------------------------------------------------------------------------

struct BlockCase {
  const char* Name;
  Bytes Block;
};

// Each block stresses one choice of the encoder: fills, literals, near and far copies, and lengths
// below a full block. The size test picks blocks by position, so new cases belong at the end.
std::vector<BlockCase> BlockCases() {
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(8192);
  Bytes noise(kPackedBlockSize), brokenRuns(kPackedBlockSize), pairs(kPackedBlockSize),
      far(kPackedBlockSize), words(kPackedBlockSize);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  // In brokenRuns a run of 254 bytes 0xFF ends at offsets 254, 509 and so on, with 0, 1 and onward
  // as the breaking byte. In words, two bytes out of 14 differ from 0xFF: offsets 6 and 7, then 20
  // and 21.
  for (size_t i = 0; i < kPackedBlockSize; ++i) {
    brokenRuns[i] = i % 255 == 254 ? static_cast<uint8_t>(i / 255) : 0xFF;
    pairs[i] = i % 2 ? 0x12 : 0x34;
    far[i] = noise[i % 5000];  // repeats from beyond the two-byte copy's reach
    words[i] = static_cast<uint8_t>((i / 2) % 7 == 3 ? i : 0xFF);
  }
  return {
      {"AllZero", Bytes(kPackedBlockSize, 0)},
      {"Random", noise},
      {"LongRunsBrokenEvery255Bytes", brokenRuns},
      {"TwoByteRepeat", pairs},
      {"FarRepeats", far},
      {"WordsBetweenClearCells", words},
      {"ShortBlock", Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 9}},
      {"OneByte", Bytes{7}},
      {"Empty", Bytes{}},
  };
}

TEST(Format80EncodeTest, DecodesToTheBlock) {
  for (const auto& c : BlockCases()) {
    SCOPED_TRACE(c.Name);
    Bytes commands;
    Format80Encode(c.Block, commands);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), 0x80);
    // The filler 0xAA shows whether the commands wrote more than the block. For the empty block
    // the whole output must still be 0xAA.
    Bytes out(kPackedBlockSize, 0xAA);
    ASSERT_TRUE(Format80Decode(commands, out, kPackedBlockSize));
    EXPECT_TRUE(std::equal(c.Block.begin(), c.Block.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(c.Block.size()), out.end(),
                            [](uint8_t b) { return b == 0xAA; }));
  }
}

TEST(Format80EncodeTest, RepeatsCostLittleAndNoiseLittleMore) {
  const auto cases = BlockCases();
  // Takes the position of a case in BlockCases, so the numbers below depend on its order.
  auto size = [&](size_t k) {
    Bytes commands;
    Format80Encode(cases[k].Block, commands);
    return commands.size();
  };
  // A fill takes four bytes and the end command one, which makes five.
  EXPECT_LE(size(0), 8u);                            // one fill
  // A literal command covers at most 63 bytes, so 8192 bytes need 131 command bytes and one end
  // byte: 8324 in all, against a limit of 8355.
  EXPECT_LE(size(1), kPackedBlockSize * 102 / 100);  // literals with their command bytes
  // The block has 32 breaks, at offsets 254 to 8159, and eight bytes are allowed for each.
  EXPECT_LE(size(2), 32u * 8);                       // a few bytes per break
  EXPECT_LE(size(3), 16u);
  // The first 5000 bytes are noise and cost about 5080 with their command bytes; the other 3192
  // repeat them and must come from copies.
  EXPECT_LE(size(4), 5000u * 102 / 100 + 32);  // the repeat is one or two copies
}

// ---- Blocks and lines -----------------------------------------------------------------------

TEST(PackPayloadBlocksTest, HeadersAsTheDecoderReadsThem) {
  Bytes payload(3 * kPackedBlockSize);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * i >> 7);
  Bytes packed = PackPayloadBlocks(payload);
  size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    ASSERT_LE(at + 4, packed.size());
    // Both header fields are stored low byte first: the length of the commands, then the size of
    // the block once unpacked. The length excludes the four header bytes, so the next header is at
    // 4 plus length.
    size_t length = packed[at] | (packed[at + 1] << 8);
    EXPECT_EQ(packed[at + 2] | (packed[at + 3] << 8), static_cast<int>(kPackedBlockSize));
    EXPECT_EQ(packed[at + 4 + length - 1], 0x80) << k;
    at += 4 + length;
  }
  EXPECT_EQ(at, packed.size());
  // The decoder gets the packed bytes in a buffer of fixed size, so the rest is filled with zeros.
  packed.resize(kPackedBytesSize);
  Bytes out(kBlockOutputSize);
  ASSERT_TRUE(DecodeBlocks(packed, 3, out));
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), out.begin()));
}

TEST(Base64LinesTest, SeventyCharactersUnderCountedKeys) {
  // Sizes 52 to 54 all become 72 characters, just over one line, so the second line holds two; for
  // 52 these are only the padding. Size 1000 gives 1336 characters, 19 full lines and one of six.
  // Since 70 is no multiple of four, groups run across line ends.
  for (size_t size : {0u, 1u, 2u, 3u, 52u, 53u, 54u, 1000u}) {
    SCOPED_TRACE(size);
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    auto lines = Base64Lines(bytes);
    std::string joined;
    for (size_t k = 0; k < lines.size(); ++k) {
      std::string key = std::to_string(k + 1) + "=";
      ASSERT_EQ(lines[k].substr(0, key.size()), key);
      std::string value = lines[k].substr(key.size());
      if (k + 1 < lines.size()) {
        EXPECT_EQ(value.size(), 70u);
      } else {
        // A last line is never empty. For zero bytes this means that there must be no line at all.
        EXPECT_GE(value.size(), 1u);
        EXPECT_LE(value.size(), 70u);
      }
      joined += value;
    }
    EXPECT_EQ(joined.size(), (size + 2) / 3 * 4);
    Bytes decoded(kPackedBytesSize);
    Base64ToBytes(joined, decoded);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), decoded.begin()));
  }
}

// The standard alphabet and padding, against the known answers of RFC 4648 (sections 9 and 10),
// with tails of one and of two bytes: a round trip through our own decoder would not see a wrong
// pad.
TEST(Base64LinesTest, KnownAnswersOfTheStandard) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {{"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"},
                        // Section 9's examples, which use "+" and "/".
                        {"\x14\xfb\x9c\x03\xd9\x7e", "FPucA9l+"},
                        {"\x14\xfb\x9c\x03\xd9", "FPucA9k="},
                        {"\x14\xfb\x9c\x03", "FPucAw=="},
                        {"\xfb\xff", "+/8="}};
  for (const Case& c : cases) {
    const Bytes bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(Base64Lines(bytes), std::vector<std::string>{"1=" + c.text}) << c.text;
  }
  EXPECT_TRUE(Base64Lines(Bytes{}).empty());
}

// ---- From the grids -------------------------------------------------------------------------

using Painter = void (*)(Scenario&, std::mt19937&);

// The painter is a plain function pointer, which a lambda without captures converts to. It gets a
// blank scenario and a seeded generator and must leave walls linked.
struct GridCase {
  const char* Name;
  Painter Paint;
};

const std::vector<GridCase>& GridCases() {
  static const std::vector<GridCase> cases{
      {"OneTemplateEverywhere",
       [](Scenario& s, std::mt19937&) {
         for (auto& cell : s.CellGrid) cell = {17, 0};
       }},
      {"Random",
       [](Scenario& s, std::mt19937& random) {
         // These are the codes the decoder can store. The 5 is an unlinked wall, which
         // ConnectWalls below turns into its linked form.
         const int16_t codes[] = {-1, 0, 1, 2, 3, 5};
         for (int i = 0; i < kMapCells; ++i) {
           s.CellGrid[i] = {static_cast<uint16_t>(random() % 256),
                            static_cast<uint16_t>(random() % 256)};
           s.OverlayGrid[i] = codes[random() % 6];
         }
         ConnectWalls(s.OverlayGrid);
       }},
      {"LongRunsBrokenEvery255Cells",
       [](Scenario& s, std::mt19937&) {
         // Runs of 254 equal cells are cut by one odd cell. The template there stays below 200, so
         // it is never 255, the index for unknown numbers.
         for (int i = 0; i < kMapCells; ++i) {
           bool broken = i % 255 == 254;
           s.CellGrid[i] = {static_cast<uint16_t>(broken ? i % 200 : 3),
                            static_cast<uint16_t>(broken ? 9 : 0)};
           s.OverlayGrid[i] = broken ? 1 : -1;
         }
       }},
      {"WallsAndOreBesideClearGround",
       [](Scenario& s, std::mt19937&) {
         // The wall passes from cell 255 to 256, the end of one row and the start of the next,
         // where walls must not join.
         for (int i = 200; i < 260; ++i) s.OverlayGrid[i] = 5;
         for (int i = 300; i < 5000; i += 3) s.OverlayGrid[i] = 0;
         ConnectWalls(s.OverlayGrid);
       }},
  };
  return cases;
}

TEST(PackedMapEncoderTest, StressedGridsDecodeToThemselves) {
  for (const auto& c : GridCases()) {
    SCOPED_TRACE(c.Name);
    auto s = EmptyScenario();
    // Made anew for each case, so one painter's draws do not change what the next one gets.
    std::mt19937 random(1996);
    c.Paint(*s, random);
    Decoded back = RoundTrip(*s, OffsetCatalogue());
    ASSERT_EQ(back.Result, kPackedOk);
    EXPECT_EQ(FirstDifference(*s, *back.Grids), -1);
  }
}

// Whatever the writer writes the reader reads: random bytes do not compress, so every block comes
// out longer than it unpacks to, and the grids of random bytes still decode to themselves.
TEST(PackedMapEncoderTest, RandomGridsOfEveryByteDecodeToThemselves) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto s = EmptyScenario();
    s->MapPackBytes.resize(kBlockOutputSize);
    s->OverlayPackBytes.resize(kOverlayPackBlocks * kPackedBlockSize);
    for (auto& b : s->MapPackBytes) b = static_cast<uint8_t>(random());
    for (auto& b : s->OverlayPackBytes) b = static_cast<uint8_t>(random());
    const size_t packed = PackPayloadBlocks(s->MapPackBytes).size();
    EXPECT_GT(packed, kBlockOutputSize) << "random bytes do not compress";
    EXPECT_LE(packed, kMapPackBlocks * kPackedBlockMax);
    // The grids as those bytes decode: read them once, then write them again.
    const std::string text =
        SectionText("[MapPack]", Base64Lines(PackPayloadBlocks(s->MapPackBytes))) +
        SectionText("[OverlayPack]", Base64Lines(PackPayloadBlocks(s->OverlayPackBytes)));
    Decoded first;
    first.Result = DecodePackedText(text, test::ShippedCatalogue(), first.Grids->CellGrid,
                                    first.Grids->OverlayGrid, &first.AsRead);
    ASSERT_EQ(first.Result, kPackedOk);
    EXPECT_EQ(first.AsRead.Map, s->MapPackBytes);
    EXPECT_EQ(first.AsRead.Overlay, s->OverlayPackBytes);
    Scenario& read = *first.Grids;
    read.MapPackBytes = first.AsRead.Map;
    read.OverlayPackBytes = first.AsRead.Overlay;
    Decoded back = RoundTrip(read, test::ShippedCatalogue());
    ASSERT_EQ(back.Result, kPackedOk);
    EXPECT_EQ(back.AsRead.Map, s->MapPackBytes);
    EXPECT_EQ(back.AsRead.Overlay, s->OverlayPackBytes);
  }
}

// A file's cells that the catalogue cannot tell apart keep their bytes until they are edited.
TEST(PackedMapEncoderTest, UneditedCellsKeepTheirBytesAsRead) {
  auto read = EmptyScenario();
  // The map payload is two bytes of template number per cell for the whole map, followed by one
  // icon byte per cell. The overlay payload is one byte per cell.
  read->MapPackBytes.assign(2 * kMapCells + kMapCells, 0);
  read->OverlayPackBytes.assign(kMapCells, 0xFF);
  auto setCell = [&](int cell, uint16_t number, uint8_t icon, uint8_t overlay) {
    read->MapPackBytes[2 * cell] = static_cast<uint8_t>(number);
    read->MapPackBytes[2 * cell + 1] = static_cast<uint8_t>(number >> 8);
    read->MapPackBytes[2 * kMapCells + cell] = icon;
    read->OverlayPackBytes[cell] = overlay;
  };
  for (int i = 0; i < kMapCells; ++i) setCell(i, 0xFFFF, 0, 0xFF);
  setCell(7, 40, 2, 23);       // a number the catalogue lacks; fence, which decodes as none
  setCell(8, 100 + 6, 1, 13);  // a known template; haystacks, also none
  setCell(9, 5000, 4, 24);     // unknown again; the overlay byte that decodes as a wall
  setCell(10, 0xFFFF, 0, 2);   // a brick wall
  std::string text =
      SectionText("[MapPack]", Base64Lines(PackPayloadBlocks(read->MapPackBytes))) +
      SectionText("[OverlayPack]", Base64Lines(PackPayloadBlocks(read->OverlayPackBytes)));
  PackedMapBytes asRead;
  ASSERT_EQ(DecodePackedText(text, OffsetCatalogue(), read->CellGrid, read->OverlayGrid, &asRead),
            kPackedOk);
  ConnectWalls(read->OverlayGrid);
  // What the decoder reports as read must match the hand-made bytes, because the encoder compares
  // the grids with those bytes to find edited cells.
  EXPECT_EQ(asRead.Map, read->MapPackBytes);
  EXPECT_EQ(asRead.Overlay, read->OverlayPackBytes);
  EXPECT_EQ(MapPackPayload(*read, OffsetCatalogue()), read->MapPackBytes);
  EXPECT_EQ(OverlayPackPayload(*read), read->OverlayPackBytes);

  // The icon is still 2, so only the template counts as an edit here; index 3 becomes 103.
  read->CellGrid[7] = {3, 2};  // edited: the catalogue's number for index 3
  // An unknown number survives only while the whole cell is unchanged. With another icon the old
  // 5000 is given up and index 255 is written as 355.
  read->CellGrid[9].Icon = 5;  // still unknown, other icon: the catalogue's number for 255
  read->OverlayGrid[7] = 0;    // ore: the first byte of ore
  read->OverlayGrid[8] = -1;   // unchanged: the haystacks stay
  // Gems are read from bytes 9 to 12, and the encoder writes the first of them.
  read->OverlayGrid[10] = 1;   // gems over the wall
  Bytes map = MapPackPayload(*read, OffsetCatalogue());
  Bytes overlay = OverlayPackPayload(*read);
  auto number = [&](int cell) { return map[2 * cell] | (map[2 * cell + 1] << 8); };
  EXPECT_EQ(number(7), 103);
  EXPECT_EQ(number(8), 106);
  EXPECT_EQ(number(9), 355);
  EXPECT_EQ(map[2 * kMapCells + 9], 5);
  // Cell 0 was not edited, so it keeps 0xFFFF instead of turning into 355.
  EXPECT_EQ(number(0), 0xFFFF);
  EXPECT_EQ(overlay[7], 5);
  EXPECT_EQ(overlay[8], 13);
  // Only the terrain of cell 9 was edited. Terrain and overlay are judged apart, so the overlay
  // byte stays.
  EXPECT_EQ(overlay[9], 24);
  EXPECT_EQ(overlay[10], 9);
}

TEST(PackedMapEncoderTest, UnknownCellsGetANumberTheCatalogueLacksWhenEntry255IsShadowed) {
  Catalogue catalogue = OffsetCatalogue();
  // A lookup takes the first match, so writing 100 for an unknown cell would read back as index 0.
  // The encoder has to find a number that no entry has; cell 4 really is index 0 and must still
  // come back as such.
  catalogue.GraphicsTable[255].TemplateNumber = 100;  // answered by entry 0
  auto s = EmptyScenario();
  s->CellGrid[4] = {0, 0};
  Decoded back = RoundTrip(*s, catalogue);
  ASSERT_EQ(back.Result, kPackedOk);
  EXPECT_EQ(FirstDifference(*s, *back.Grids), -1);
}

// ---- The corpus -----------------------------------------------------------------------------

struct CorpusMap {
  std::unique_ptr<Scenario> Read = EmptyScenario();
  size_t PackedTextSize = 0;  // the joined base64 text of both sections as written
};

// Fills the scenario as the loader would, with linked walls and the bytes as read. On false the
// map may be half filled and is to be dropped.
bool LoadCorpusMap(const std::filesystem::path& path, CorpusMap& map) {
  const std::string text = test::ReadFileBytes(path);
  PackedMapBytes asRead;
  Scenario& s = *map.Read;
  if (DecodePackedText(text, test::ShippedCatalogue(), s.CellGrid, s.OverlayGrid, &asRead) !=
      kPackedOk) {
    return false;
  }
  ConnectWalls(s.OverlayGrid);
  s.MapPackBytes = std::move(asRead.Map);
  s.OverlayPackBytes = std::move(asRead.Overlay);
  // A successful decode has found both sections, so the results need no test here.
  for (std::string_view header : {"[MapPack]", "[OverlayPack]"}) {
    std::string packed;
    ReadPackedText(text, header, packed);
    map.PackedTextSize += packed.size();
  }
  return true;
}

// Counts the characters after the first equals sign, so padding is included and keys are not:
// "12=ABC=" counts 4.
size_t ValueSize(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() - line.find('=') - 1;
  return size;
}

// Each map makes the trip twice. With its bytes as read it must come back byte for byte; with them
// cleared only the grids must agree, since unknown numbers and merged overlay bytes are then lost.
TEST(PackedMapEncoderCorpusTest, EveryMapDecodesToItselfAndKeepsItsBytes) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus not found";
  const Catalogue& catalogue = test::ShippedCatalogue();
  int checked = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    CorpusMap map;
    if (!LoadCorpusMap(path, map)) continue;  // the decoder's own tests cover broken files
    Scenario& s = *map.Read;
    EXPECT_EQ(MapPackPayload(s, catalogue), s.MapPackBytes);
    EXPECT_EQ(OverlayPackPayload(s), s.OverlayPackBytes);
    Decoded back = RoundTrip(s, catalogue);
    ASSERT_EQ(back.Result, kPackedOk);
    EXPECT_EQ(FirstDifference(s, *back.Grids), -1);
    EXPECT_EQ(back.AsRead.Map, s.MapPackBytes);
    // As if every cell had been edited: from the grids and the catalogue alone.
    s.MapPackBytes.clear();
    s.OverlayPackBytes.clear();
    Decoded fresh = RoundTrip(s, catalogue);
    ASSERT_EQ(fresh.Result, kPackedOk);
    EXPECT_EQ(FirstDifference(s, *fresh.Grids), -1);
    ++checked;
  }
  // Fails when files exist but not one of them decoded, which would otherwise pass without testing
  // a map.
  EXPECT_GT(checked, 0);
}

TEST(PackedMapEncoderCorpusTest, PackedTextAtMostFivePercentLongerThanTheOriginals) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus not found";
  size_t original = 0, ours = 0;
  for (const auto& path : files) {
    CorpusMap map;
    if (!LoadCorpusMap(path, map)) continue;
    original += map.PackedTextSize;
    ours += ValueSize(EncodeMapPackLines(*map.Read, test::ShippedCatalogue())) +
            ValueSize(EncodeOverlayPackLines(*map.Read));
  }
  ASSERT_GT(original, 0u);
  // The totals over all maps are compared, so one map may exceed five percent. Multiplying both
  // sides keeps the test in whole numbers.
  EXPECT_LE(ours * 100, original * 105) << "ours " << ours << ", originals " << original;
  // Puts both totals into the test report, where a change in packing shows even while the limit
  // holds.
  RecordProperty("ours", static_cast<int>(ours));
  RecordProperty("originals", static_cast<int>(original));
}

}  // namespace
}  // namespace brindle
