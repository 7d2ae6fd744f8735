#include "scenario_io/packed_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace brindle {
namespace {

using Bytes = std::vector<uint8_t>;

// Lies outside the numbers of IdentityCatalogue, so a cell holding it reads as index 255.
constexpr uint16_t kNoTemplate = 0xFFFF;

// A literal with its NUL bytes kept.
template <size_t N>
std::string Raw(const char (&text)[N]) {
  // The array length counts the closing NUL, which is dropped; NUL bytes inside the literal stay,
  // where a plain conversion would stop at the first.
  return std::string(text, N - 1);
}

// Entry i holds template number i: numbers 0..255 map to themselves, all others to 255. Keeps
// the expected figures independent of the shipped init.dat.
const Catalogue& IdentityCatalogue() {
  static const Catalogue catalogue = [] {
    Catalogue c;
    for (size_t i = 0; i < c.GraphicsTable.size(); ++i) {
      c.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>(i);
    }
    return c;
  }();
  return catalogue;
}

// Test-side Format80 writer: fills for runs of four or more, literals for the rest.
Bytes EncodeFormat80(const Bytes& data) {
  // Measures the run of equal bytes that starts at i, capped at 0xFFFF because a fill stores its
  // length in 16 bits.
  auto runAt = [&](size_t i) {
    size_t run = 1;
    while (i + run < data.size() && data[i + run] == data[i] && run < 0xFFFF) ++run;
    return run;
  };
  Bytes out;
  size_t i = 0;
  while (i < data.size()) {
    // A fill costs four bytes, so shorter runs gain nothing by it. Its layout is 0xFE, the count
    // low byte first, and the value: five sevens become FE 05 00 07.
    if (size_t run = runAt(i); run >= 4) {
      out.insert(out.end(),
                 {0xFE, static_cast<uint8_t>(run), static_cast<uint8_t>(run >> 8), data[i]});
      i += run;
      continue;
    }
    // A literal command has six bits for its count, hence 63. The count is at least 1, because the
    // run at i is known to be shorter than four; a count of 0 would write 0x80, which is the end
    // command.
    size_t count = 0;
    while (i + count < data.size() && count < 63 && runAt(i + count) < 4) ++count;
    out.push_back(static_cast<uint8_t>(0x80 | count));
    out.insert(out.end(), data.begin() + static_cast<long>(i),
               data.begin() + static_cast<long>(i + count));
    i += count;
  }
  out.push_back(0x80);
  return out;
}

// Each 8192-byte part becomes a header (length, two unused bytes) and its commands.
Bytes PackBlocks(const Bytes& payload) {
  Bytes out;
  // The last part may be shorter than a full block, which the min takes care of.
  for (size_t at = 0; at < payload.size(); at += kPackedBlockSize) {
    Bytes part(
        payload.begin() + static_cast<long>(at),
        payload.begin() + static_cast<long>(std::min(at + kPackedBlockSize, payload.size())));
    Bytes commands = EncodeFormat80(part);
    // The length fits its 16 bits: even a block without a run needs only 8192 bytes, 131 command
    // bytes and the end byte.
    out.insert(out.end(), {static_cast<uint8_t>(commands.size()),
                           static_cast<uint8_t>(commands.size() >> 8), 0x00, 0x20});
    out.insert(out.end(), commands.begin(), commands.end());
  }
  return out;
}

// Packs three bytes into four characters and pads a short last group: the bytes 1, 0, 0, 0, 0x81
// give "AQAAAIE=".
std::string ToBase64(const Bytes& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// A section as the game writes it: numbered lines of 70 characters.
std::string SectionText(std::string_view header, const std::string& base64) {
  std::string text = std::string(header) + "\r\n";
  // Keys count from 1. An empty text yields the header alone, a section without entries.
  for (size_t at = 0, key = 1; at < base64.size(); at += 70, ++key) {
    text += std::to_string(key) + "=" + base64.substr(at, 70) + "\r\n";
  }
  return text;
}

// A blank map: no known template, icon 0, no overlay. Tests change single cells and then ask for
// the text, which is packed anew on each call, so changes must come first.
struct MapFixture {
  std::vector<uint16_t> Templates = std::vector<uint16_t>(kMapCells, kNoTemplate);
  Bytes Icons = Bytes(kMapCells, 0);
  Bytes Overlays = Bytes(kMapCells, 0xFF);

  Bytes MapPayload() const {
    Bytes out;
    // All template numbers come first, low byte first, and then all icons. With 16384 cells this
    // makes 49152 bytes, six blocks; the overlays fill two.
    for (uint16_t t : Templates) out.insert(out.end(), {uint8_t(t & 0xFF), uint8_t(t >> 8)});
    out.insert(out.end(), Icons.begin(), Icons.end());
    return out;
  }
  std::string MapBase64() const { return ToBase64(PackBlocks(MapPayload())); }
  std::string OverlayBase64() const { return ToBase64(PackBlocks(Overlays)); }
  std::string Text() const {
    return "[Basic]\r\nName=Fixture\r\n\r\n" + SectionText("[MapPack]", MapBase64()) + "\r\n" +
           SectionText("[OverlayPack]", OverlayBase64());
  }
};

// Holds the decoder's targets. Template 77 and icon 88 mark cells that were never written. The
// grids are larger than the map, so cell 16384 exists and must keep its mark.
struct Grids {
  CellGridArray Cells;
  OverlayGridArray Overlays;
  Grids() {
    Cells.fill({77, 88});
    Overlays.fill(-1);
  }
};

// Runs the decoder alone: no boxes are shown and walls stay unlinked.
int Decode(std::string_view text, Grids& grids) {
  return DecodePackedText(text, IdentityCatalogue(), grids.Cells, grids.Overlays);
}

bool SameCells(const CellGridArray& a, const CellGridArray& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](const MapCell& x, const MapCell& y) {
    return x.Template == y.Template && x.Icon == y.Icon;
  });
}

// ---- Format80Decode -------------------------------------------------------------------------

struct Format80Case {
  const char* Name;
  Bytes Source;
  bool Ok;
  Bytes Expected;  // the start of the block; the rest keeps its old bytes (0xAA)
};

const Bytes kSevens{7, 7, 7, 7, 7};

std::vector<Format80Case> Format80Cases() {
  return {
      {"EndOnlyLeavesBlockAsItWas", {0x80}, true, {}},
      {"Literal", {0x83, 1, 2, 3, 0x80}, true, {1, 2, 3}},
      {"RelativeCopyRepeatsWhatItProduces",
       {0x82, 1, 2, 0x10, 0x02, 0x80},
       true,
       {1, 2, 1, 2, 1, 2}},
      {"RelativeCopyOfTenFromEightBack",
       {0x88, 1, 2, 3, 4, 5, 6, 7, 8, 0x70, 0x08, 0x80},
       true,
       {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}},
      {"RelativeCopyOfTenFromTwelveBack",
       {0x8C, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x70, 0x0C, 0x80},
       true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"RelativeCopyOfTenFromNineBackReachesItsOwnBytes",
       {0x89, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x70, 0x09, 0x80},
       true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1}},
      {"AbsoluteCopy", {0x83, 1, 2, 3, 0xC1, 0x01, 0x00, 0x80}, true, {1, 2, 3, 2, 3, 2, 3}},
      {"Fill", {0xFE, 0x05, 0x00, 0x07, 0x80}, true, kSevens},
      {"LongCopy", {0x82, 1, 2, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x80}, true, {1, 2, 1, 2, 1, 2, 1}},
      {"FillCountZeroIs65536AndFails", {0xFE, 0x00, 0x00, 0x07, 0x80}, false, {}},
      {"LongCopyCountZeroFromStartZeroFails", {0x81, 9, 0xFF, 0, 0, 0, 0, 0x80}, false, {}},
      {"LongCopyCountZeroFromOtherStartIsSkipped", {0x81, 9, 0xFF, 0, 0, 5, 0, 0x80}, true, {9}},
      {"AbsoluteCopyWrappingIsSkipped", {0x81, 9, 0xC0, 0xFE, 0xFF, 0x80}, true, {9}},
      {"RelativeCopyWrappingIsSkipped", {0x81, 9, 0x00, 0x02, 0x81, 4, 0x80}, true, {9, 4}},
      {"CopyFromBeyondTheBlockFails", {0x81, 9, 0x00, 0x05, 0x80}, false, {}},
      {"CopyReachingPastTheBlockFails", {0xC0, 0xFE, 0x1F, 0x80}, false, {}},
      {"CopyAheadReadsTheOldBytes", {0xC0, 0x10, 0x00, 0x80}, true, {0xAA, 0xAA, 0xAA}},
      {"NoEndCommandFails", {0x83, 1, 2, 3}, false, {}},
      {"EmptySourceFails", {}, false, {}},
      {"LiteralPastTheSourceFails", {0x85, 1, 2}, false, {}},
      {"RelativeCopyWithoutDistanceFails", {0x81, 1, 0x10}, false, {}},
      {"AbsoluteCopyWithoutStartFails", {0xC0, 0x01}, false, {}},
      {"FillWithoutValueFails", {0xFE, 0x01, 0x00}, false, {}},
      {"LongCopyWithoutStartFails", {0xFF, 0x01, 0x00, 0x00}, false, {}},
  };
}

// Each case also runs with bytes after its end command, which are never read: a long source
// lets the decoder take its wide path for the common commands.
TEST(Format80DecodeTest, Commands) {
  for (const auto& c : Format80Cases()) {
    for (size_t unread : {0, 100}) {
      SCOPED_TRACE(std::string(c.Name) + (unread ? " with unread bytes" : ""));
      if (unread && !c.Ok) continue;
      Bytes source = c.Source;
      source.resize(source.size() + unread, 0x77);
      Bytes block(kPackedBlockSize, 0xAA);
      EXPECT_EQ(Format80Decode(source, block, kPackedBlockSize), c.Ok);
      if (!c.Ok) continue;
      EXPECT_TRUE(std::equal(c.Expected.begin(), c.Expected.end(), block.begin()));
      EXPECT_TRUE(std::all_of(block.begin() + static_cast<long>(c.Expected.size()), block.end(),
                              [](uint8_t b) { return b == 0xAA; }));
    }
  }
}

TEST(Format80DecodeTest, ExactlyFullBlockSucceedsAndOneMoreByteFails) {
  // The 16 bytes past the limit belong to the span, so only the limit argument keeps the decoder
  // out of them.
  Bytes block(kPackedBlockSize + 16, 0xAA);
  // The count 00 20 is 0x2000, or 8192, which fills the block to its last byte.
  EXPECT_TRUE(Format80Decode(Bytes{0xFE, 0x00, 0x20, 0x01, 0x80}, block, kPackedBlockSize));
  EXPECT_EQ(std::count(block.begin(), block.end(), 0x01), static_cast<long>(kPackedBlockSize));

  std::fill(block.begin(), block.end(), 0xAA);
  // A fill of 0x1FFF leaves room for one byte, and the literal after it brings two.
  Bytes overflow{0xFE, 0xFF, 0x1F, 0x01, 0x82, 0x02, 0x03, 0x80};
  EXPECT_FALSE(Format80Decode(overflow, block, kPackedBlockSize));
  EXPECT_TRUE(std::all_of(block.begin() + kPackedBlockSize, block.end(),
                          [](uint8_t b) { return b == 0xAA; }));
}

// Short copies that repeat the bytes they produce, from the wide path into the checked one at
// the block's end: exactly up to the limit succeeds, one copy more fails and writes nothing
// past it.
TEST(Format80DecodeTest, RepeatingShortCopiesUpToTheEndOfTheBlock) {
  Bytes commands{0x82, 1, 2};
  for (size_t i = 0; i < (kPackedBlockSize - 2) / 10; ++i)
    commands.insert(commands.end(), {0x70, 2});
  for (bool oneMore : {false, true}) {
    SCOPED_TRACE(oneMore ? "one copy more" : "up to the limit");
    Bytes source = commands;
    if (oneMore) source.insert(source.end(), {0x00, 1});
    source.push_back(0x80);
    Bytes block(kPackedBlockSize + 100, 0xAA);
    EXPECT_EQ(Format80Decode(source, block, kPackedBlockSize), !oneMore);
    for (size_t i = 0; i < kPackedBlockSize && !oneMore; ++i) ASSERT_EQ(block[i], 1 + i % 2) << i;
    EXPECT_TRUE(std::all_of(block.begin() + kPackedBlockSize, block.end(),
                            [](uint8_t b) { return b == 0xAA; }));
  }
}

// Random commands must neither write past the limit nor read past either span, and must end.
TEST(Format80DecodeTest, RandomInputStaysInsideItsBuffers) {
  std::mt19937 random(1996);
  Bytes block(kPackedBlockSize + 64);
  for (int round = 0; round < 5000; ++round) {
    Bytes source(random() % 400);
    for (auto& b : source) b = static_cast<uint8_t>(random());
    std::fill(block.begin(), block.end(), 0x5A);
    // The result is ignored, since random commands may succeed or fail. What counts is that the 64
    // bytes behind the block stay 0x5A.
    Format80Decode(source, std::span<uint8_t>(block).first(kPackedBlockSize), kPackedBlockSize);
    ASSERT_TRUE(std::all_of(block.begin() + kPackedBlockSize, block.end(),
                            [](uint8_t b) { return b == 0x5A; }));
  }
}

// ---- Base64ToBytes --------------------------------------------------------------------------

Bytes Base64(std::string_view text) {
  // Prefilled with 0xEE, so a byte the decoder failed to clear would show.
  Bytes bytes(kPackedBytesSize, 0xEE);
  Base64ToBytes(text, bytes);
  return bytes;
}

TEST(Base64ToBytesTest, DecodesGroupsAndZeroFillsTheRest) {
  Bytes bytes = Base64("QUJDREVG");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "ABCDEF");
  EXPECT_TRUE(std::all_of(bytes.begin() + 6, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(Base64ToBytesTest, CharactersOutsideTheAlphabetCountAsZero) {
  // The letter A has the value 0, so it shows what an invalid character should decode to. 0xC4 is
  // negative where char is signed, which must not upset a table lookup.
  EXPECT_EQ(Base64("Q!JD"), Base64("QAJD"));
  EXPECT_EQ(Base64("Q JD"), Base64("QAJD"));
  EXPECT_EQ(Base64("Q\xC4JD"), Base64("QAJD"));
}

TEST(Base64ToBytesTest, AZeroInTheFourthPlaceDoesNotEndTheText) {
  // The NUL counts as zero bits: Q, U and J still give A, B and the top two bits of C, which is
  // 0x40 or @. The next group is read as usual.
  Bytes bytes = Base64(Raw("QUJ\0QUJD"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "AB@ABC");
}

TEST(Base64ToBytesTest, AZeroInTheFirstThreePlacesEndsTheText) {
  // The second group must not be decoded in any of the three, so bytes 3 and up are zero. The
  // group holding the NUL may still write its own three bytes.
  for (const std::string& text : {Raw("\0UJDQUJD"), Raw("Q\0JDQUJD"), Raw("QU\0DQUJD")}) {
    Bytes bytes = Base64(text);
    EXPECT_TRUE(std::all_of(bytes.begin() + 3, bytes.end(), [](uint8_t b) { return b == 0; }));
  }
}

TEST(Base64ToBytesTest, AFullTextFillsEveryByte) {
  std::string text;
  // Each group gives A, B, C. Looking at the third byte of every group shows that the last group
  // is decoded too.
  for (size_t i = 0; i < kPackedTextSize / 4; ++i) text += "QUJD";
  Bytes bytes = Base64(text);
  for (size_t i = 0; i < kPackedBytesSize; i += 3) ASSERT_EQ(bytes[i + 2], 'C') << i;
}

// Long texts take the decoder's wide steps: every character, at every place of a group and
// of a step, reads as the alphabet gives it, 0 outside it, and a NUL far in still ends the text.
TEST(Base64ToBytesTest, EveryCharacterAtEveryPlaceOfALongText) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The view excludes the literal's closing NUL, so a NUL is not found either and counts as 0.
  const auto sixBits = [&](char c) {
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? 0u : static_cast<unsigned>(at);
  };
  // A slow model of the decoder to compare with. It ignores an incomplete last group, stops when
  // the output is full, and after a NUL in the first three places it writes that group and ends.
  const auto expected = [&](std::string_view text) {
    Bytes bytes(kPackedBytesSize, 0);
    for (size_t g = 0; g + 4 <= text.size() && (g / 4 + 1) * 3 <= bytes.size(); g += 4) {
      const unsigned word = sixBits(text[g]) << 18 | sixBits(text[g + 1]) << 12 |
                            sixBits(text[g + 2]) << 6 | sixBits(text[g + 3]);
      for (int k = 0; k < 3; ++k) bytes[g / 4 * 3 + k] = static_cast<uint8_t>(word >> (16 - 8 * k));
      if (text.substr(g, 3).find('\0') != std::string_view::npos) break;
    }
    return bytes;
  };
  // The formula yields 1 to 255 and never NUL, so the text is read to its end. A character returns
  // every 255 places, and as 255 is odd it meets all four places of a group within 1020
  // characters; the shifts move the whole pattern along.
  for (int shift = 0; shift < 37; ++shift) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += static_cast<char>(1 + (i * 7 + shift) % 255);
    ASSERT_EQ(Base64(text), expected(text)) << "shift " << shift;
  }
  std::string ended(2000, 'Q');
  ended[1202] = '\0';  // the third place of group 300
  const Bytes bytes = Base64(ended);
  EXPECT_EQ(bytes, expected(ended));
  // Group 300 still writes bytes 900 to 902; zeros start at 903, the first byte of the next group.
  EXPECT_TRUE(std::all_of(bytes.begin() + 903, bytes.end(), [](uint8_t b) { return b == 0; }));
}

// ---- ReadPackedText -------------------------------------------------------------------------

struct SectionCase {
  const char* Name;
  std::string File;
  bool Found;
  std::string Text;
};

// The name must match in letter case; spaces around the header and a comment after it are allowed,
// a tab is not.
std::vector<SectionCase> HeaderCases() {
  // When a section is repeated, the first copy with an entry is read, and an entry needs both a
  // key and a value. "1= ;x" has only a comment for a value and "=ab" has no key, so the second
  // copy wins there. If no copy has an entry, the first is read, and its plain line "abc" counts
  // as data.
  return {
      {"Exact", "[MapPack]\n1=abc\n", true, "abc"},
      {"OtherLetterCase", "[mappack]\n1=abc\n", false, ""},
      {"FollowedByText", "[MapPack] x\n1=abc\n", false, ""},
      {"FollowedByComment", "[MapPack] ; packed terrain\n1=abc\n", true, "abc"},
      {"CommentWithoutSpace", "[MapPack];x\n1=abc\n", true, "abc"},
      {"SurroundedBySpaces", "   [MapPack]   \n1=abc\n", true, "abc"},
      {"CommentInsideName", "[Map;Pack]\n1=abc\n", false, ""},
      {"TabIsNoSpace", "[MapPack]\t\n1=abc\n", false, ""},
      {"OnlyOtherSections", "[Basic]\nName=x\n[OverlayPack]\n1=abc\n", false, ""},
      {"EmptyFile", "", false, ""},
      {"LastLineWithoutData", "[Basic]\n[MapPack]", true, ""},
      {"CrLfLineEnds", "[Basic]\r\n[MapPack]\r\n1=ab\r\n2=cd\r\n", true, "abcd"},
      {"FirstOfTwoHeadersWins", "[MapPack]\n1=ab\n[MapPack]\n1=cd\n", true, "ab"},
      {"EmptyCopyBeforeTheReal", "[MapPack]\r\n[MapPack]\r\n1=ab\r\n", true, "ab"},
      {"CopyOfBlanksAndCommentsIsEmpty",
       "[MapPack]\n\n; none\n \t\n[Basic]\nx=1\n[MapPack]\n1=ab\n", true, "ab"},
      {"KeyWithoutValueIsNoEntry", "[MapPack]\n1= ;x\n=ab\n[MapPack]\n2=cd\n", true, "cd"},
      {"IndentedHeaderStartsACopy", "[MapPack]\n  [MapPack]\n1=ab\n", true, "ab"},
      {"WithoutEntriesTheFirstCopyIsRead", "[MapPack]\nabc\n[MapPack]\n\n", true, "abc"},
  };
}

std::vector<SectionCase> DataLineCases() {
  const std::string h = "[MapPack]\n";
  return {
      {"TextAfterFirstEquals", h + "1=ab=c==\n", true, "abAcAA"},
      {"LineWithoutEqualsTakenWhole", h + "abc\n", true, "abc"},
      {"SpaceBeforeKeyKeepsNothingOfIt", h + " 1=abc\n", true, "abc"},
      {"EmptyLinesSkipped", h + "1=ab\n\n\r\n2=cd\n", true, "abcd"},
      {"KeysInFileOrder", h + "2=ab\n1=cd\n2=ef\n", true, "abcdef"},
      {"EndsAtNextSection", h + "1=ab\n[Basic]\n2=cd\n", true, "ab"},
      {"IndentedBracketDoesNotEnd", h + "1=ab\n [x]=cd\n", true, "abcd"},
      {"NoFinalNewline", h + "1=ab\n2=cd", true, "abcd"},
      {"SemicolonKept", h + "1=ab;cd\n", true, "ab;cd"},
      {"SpacesKept", h + "1= ab \n", true, " ab "},
      // The line ends the loader takes: LF, CR LF and a lone CR each end a line.
      {"LoneCrEndsALine", h + "1=a\rb\n", true, "ab"},
      {"CrCrLfEndsALineAndAnEmptyOne", h + "1=ab\r\r\n2=cd\r\r\n", true, "abcd"},
      {"LfCrEndsALineAndAnEmptyOne", h + "1=ab\n\r2=cd\n\r[Basic]\n\r3=ef\n", true, "abcd"},
      {"OnlyLoneCrs", "[Basic]\rx=1\r[MapPack]\r1=ab\r2=cd\r[Basic]\r3=ef", true, "abcd"},
      {"NulAndHighBytesKept", h + Raw("1=a\0b\xE9\n"), true, Raw("a\0b\xE9")},
  };
}

void RunSectionCases(const std::vector<SectionCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Text from before the call must be replaced and not added to.
    std::string text = "stale";
    EXPECT_EQ(ReadPackedText(c.File, "[MapPack]", text), c.Found);
    if (c.Found) {
      EXPECT_EQ(text, c.Text);
    }
  }
}

TEST(ReadPackedTextTest, HeaderMatching) { RunSectionCases(HeaderCases()); }

TEST(ReadPackedTextTest, DataLines) { RunSectionCases(DataLineCases()); }

// Long lines take the reader's wide steps: each line end and each "=" at every place of a step,
// against the rules applied one character at a time.
TEST(ReadPackedTextTest, LongLinesEndAndSplitAtEveryPlace) {
  const std::string_view breaks[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\r"};
  std::string lines;
  for (int i = 0; i < 600; ++i) {
    std::string line;
    for (int j = 0; j < i % 150; ++j) line += static_cast<char>('a' + (i + j) % 26);
    if (!line.empty() && i % 3 != 0) line[(i * 7) % line.size()] = '=';
    if (!line.empty() && i % 5 == 0) line[(i * 3) % line.size()] = '=';
    lines += line + std::string(breaks[i % 5]);
  }
  const auto expected = [](std::string_view text) {
    std::string joined;
    for (size_t at = 0; at < text.size();) {
      const size_t stop = std::min(text.find_first_of("\r\n", at), text.size());
      std::string_view line = text.substr(at, stop - at);
      at = stop + (text.substr(stop, 2) == "\r\n" ? 2 : 1);
      if (const size_t eq = line.find('='); eq != std::string_view::npos)
        line.remove_prefix(eq + 1);
      for (char c : line) joined += c == '=' ? 'A' : c;
    }
    return joined;
  };
  for (const std::string& body : {lines, lines.substr(0, lines.size() - 1)}) {
    std::string text;
    ASSERT_TRUE(ReadPackedText("[MapPack]\n" + body, "[MapPack]", text));
    EXPECT_EQ(text, expected(body));
  }
}

TEST(ReadPackedTextTest, TextIsCutAtTheLimit) {
  std::string line(10 * 1024 * 1024, 'Q');
  line[kPackedTextSize - 1] = '=';
  std::string text;
  ASSERT_TRUE(ReadPackedText("[MapPack]\n1=" + line + "\n2=xyz\n", "[MapPack]", text));
  EXPECT_EQ(text.size(), kPackedTextSize);
  EXPECT_EQ(text.back(), 'A');

  std::string lines = "[MapPack]\n1=" + std::string(65000, 'a') + "\n2=" + std::string(4000, 'b');
  ASSERT_TRUE(ReadPackedText(lines, "[MapPack]", text));
  EXPECT_TRUE(text == std::string(65000, 'a') + std::string(kPackedTextSize - 65000, 'b'));
}

// ---- DecodeBlocks ---------------------------------------------------------------------------

Bytes Block(uint16_t lengthField, const Bytes& commands) {
  Bytes out{uint8_t(lengthField & 0xFF), uint8_t(lengthField >> 8), 0xFF, 0xFF};
  out.insert(out.end(), commands.begin(), commands.end());
  return out;
}

// Joins the blocks and fills up with zeros to the size the loader's buffer has, so what follows
// the last block is zeros.
Bytes Packed(std::initializer_list<Bytes> blocks) {
  Bytes out;
  for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
  out.resize(kPackedBytesSize);
  return out;
}

TEST(DecodeBlocksTest, NextBlockFollowsTheDeclaredLength) {
  // Block 0 declares two bytes more than its commands use; the unused header bytes are 0xFF.
  Bytes packed = Packed({Block(5, {0x81, 0x11, 0x80, 0x81, 0x22}), Block(3, {0x81, 0x33, 0x80})});
  Bytes output(kBlockOutputSize, 0);
  ASSERT_TRUE(DecodeBlocks(packed, 2, output));
  EXPECT_EQ(output[0], 0x11);
  // The literal 0x22 lies behind the end command, so it is not run, although it is within the
  // declared length.
  EXPECT_EQ(output[1], 0x00);
  // Block 1 starts at 8192 in the output even though block 0 produced a single byte.
  EXPECT_EQ(output[kPackedBlockSize], 0x33);
}

TEST(DecodeBlocksTest, FailuresOfMalformedBlocks) {
  struct Case {
    const char* Name;
    Bytes Packed;
  };
  // Two blocks are asked for each time. In SecondBlockMissing the first is fine, but the zeros
  // after it read as a block of length 0, which has no end command. BlockRunsIntoTheEnd declares
  // two bytes where only one is left.
  const std::vector<Case> cases{
      {"LengthPastThePackedBytes", Packed({Block(0xFFFF, {0x80})})},
      {"SecondBlockMissing", Packed({Block(1, {0x80})})},
      {"BlockRunsIntoTheEnd", Bytes{0x02, 0x00, 0x00, 0x00, 0x81}},
      {"HeaderCutShort", Bytes{0x05}},
      {"NoBytes", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes output(kBlockOutputSize, 0);
    EXPECT_FALSE(DecodeBlocks(c.Packed, 2, output));
  }
}

// ---- Storing templates and overlays ---------------------------------------------------------

TEST(StoreTest, TemplatesBecomeGraphicsIndexesWithIconsAsStored) {
  Catalogue catalogue;
  // Entries 3 and 4 share a number, and the lower index must win.
  catalogue.GraphicsTable[0].TemplateNumber = 9;
  catalogue.GraphicsTable[3].TemplateNumber = 0x1234;
  catalogue.GraphicsTable[4].TemplateNumber = 0x1234;
  Bytes output(kBlockOutputSize, 0);
  const std::vector<std::pair<int, uint16_t>> cells{{0, 0x1234}, {1, 9}, {2, 500}, {16383, 9}};
  for (auto [cell, number] : cells) {
    output[2 * cell] = number & 0xFF;
    output[2 * cell + 1] = number >> 8;
    // Icons from 200 up would turn negative if they were read as signed bytes. Cell 16383 gets
    // 233.
    output[2 * kMapCells + cell] = static_cast<uint8_t>(200 + cell % 50);
  }
  CellGridArray grid;
  grid.fill({77, 88});
  StoreTemplates(output, catalogue, grid);
  EXPECT_EQ(grid[0].Template, 3);
  EXPECT_EQ(grid[1].Template, 0);
  EXPECT_EQ(grid[2].Template, 255);
  EXPECT_EQ(grid[2].Icon, 202);
  EXPECT_EQ(grid[16383].Template, 0);
  EXPECT_EQ(grid[16383].Icon, 200 + 16383 % 50);
  EXPECT_EQ(grid[5].Icon, 0);
  EXPECT_EQ(grid[16384].Template, 77);  // outside the map
}

// Every template number, through a table with repeated numbers, answers as GraphicsIndexOf:
// with the table's numbers high, and with them below 600 as the game's are, 0xFFFF among them.
TEST(StoreTest, EveryTemplateNumberAnswersAsGraphicsIndexOf) {
  Catalogue high, low;
  for (size_t i = 0; i < high.GraphicsTable.size(); ++i) {
    high.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>((i * 7919) % 300 + 65200);
    low.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>((i * 7919) % 600);
  }
  high.GraphicsTable[255].TemplateNumber = 3;
  low.GraphicsTable[200].TemplateNumber = 0xFFFF;
  Bytes output(kBlockOutputSize, 0);
  CellGridArray grid;
  for (const Catalogue* catalogue : {&high, &low}) {
    for (uint32_t first = 0; first < 0x10000; first += kMapCells) {
      for (int i = 0; i < kMapCells; ++i) {
        output[2 * i] = static_cast<uint8_t>(first + i);
        output[2 * i + 1] = static_cast<uint8_t>((first + i) >> 8);
      }
      StoreTemplates(output, *catalogue, grid);
      for (int i = 0; i < kMapCells; ++i) {
        auto number = static_cast<uint16_t>(first + i);
        ASSERT_EQ(grid[i].Template, GraphicsIndexOf(*catalogue, number)) << number;
      }
    }
  }
}

TEST(StoreTest, OverlayBytesToCodes) {
  // Overlay bytes fall into a few codes, and all others mean none. Ranges such as 5 to 8 for ore
  // collapse to one code, so the byte cannot be regained from the code.
  std::vector<int16_t> expected(256, -1);
  for (int b : {0, 1, 2, 3, 4, 23}) expected[b] = 5;
  for (int b = 5; b <= 8; ++b) expected[b] = 0;
  for (int b = 9; b <= 12; ++b) expected[b] = 1;
  expected[21] = 3;
  expected[22] = 2;
  expected[24] = 3;
  Bytes output(kBlockOutputSize, 0);
  // Writes each byte value into 64 cells, as 16384 cells share 256 values.
  for (int i = 0; i < kMapCells; ++i) output[i] = static_cast<uint8_t>(i);
  OverlayGridArray overlays;
  overlays.fill(99);
  StoreOverlays(output, overlays);
  for (int i = 0; i < kMapCells; ++i) ASSERT_EQ(overlays[i], expected[i % 256]) << i;
  EXPECT_EQ(overlays[16384], 99);
}

// ---- ConnectWalls ---------------------------------------------------------------------------

struct WallCase {
  const char* Name;
  std::vector<int> Walls;
  std::vector<std::pair<int, int16_t>> Expected;
};

// A linked wall is 5 plus a bit for each neighbouring wall: 1 above, 2 right, 4 below and 8 left.
// Cells 10 and 11 side by side become 5+2=7 and 5+8=13, and the middle of the cross becomes
// 5+15=20.
TEST(ConnectWallsTest, NeighbourBits) {
  // Cells 127 and 128 follow each other in number but lie in different rows, so both stay 5. Cell
  // 16383 is the last of the map and must not look at the row beyond it.
  const std::vector<WallCase> cases{
      {"SideBySideInColumns10And11", {10, 11}, {{10, 7}, {11, 13}}},
      {"Column127DoesNotReachNextRow", {127, 128}, {{127, 5}, {128, 5}}},
      {"AboveAndBelow", {300, 428}, {{300, 9}, {428, 6}}},
      {"Cross", {1000, 872, 1128, 999, 1001}, {{1000, 20}, {872, 9}, {999, 7}}},
      {"LastRowHasNothingBelow", {16383, 16255}, {{16383, 6}, {16255, 9}}},
      {"Alone", {5000}, {{5000, 5}, {5001, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OverlayGridArray overlays;
    overlays.fill(-1);
    overlays[4999] = 2;  // a single overlay is no wall
    for (int cell : c.Walls) overlays[cell] = 5;
    ConnectWalls(overlays);
    for (auto [cell, code] : c.Expected) EXPECT_EQ(overlays[cell], code) << cell;
    EXPECT_EQ(overlays[16384], -1);
  }
}

// ---- Whole sections -------------------------------------------------------------------------

TEST(DecodePackedTextTest, FillsBothGrids) {
  MapFixture map;
  map.Templates[0] = 5;
  map.Icons[0] = 3;
  // An unknown number changes only the template to 255; the icon is kept as stored.
  map.Templates[100] = 300;  // not in the catalogue
  map.Icons[100] = 7;
  map.Templates[16383] = 255;
  map.Icons[16383] = 9;
  map.Overlays[10] = 23;
  map.Overlays[11] = 24;
  map.Overlays[12] = 21;
  Grids grids;
  ASSERT_EQ(Decode(map.Text(), grids), kPackedOk);
  EXPECT_EQ(grids.Cells[0].Template, 5);
  EXPECT_EQ(grids.Cells[0].Icon, 3);
  EXPECT_EQ(grids.Cells[100].Template, 255);
  EXPECT_EQ(grids.Cells[100].Icon, 7);
  EXPECT_EQ(grids.Cells[16383].Icon, 9);
  EXPECT_EQ(grids.Cells[1].Template, 255);
  // Mend: 23 is the game's barbed wire, a wall; 24 its water crate.
  EXPECT_EQ(grids.Overlays[10], 5);  // linking walls is left to UnpackMap
  EXPECT_EQ(grids.Overlays[11], 3);
  EXPECT_EQ(grids.Overlays[12], 3);
  EXPECT_EQ(grids.Cells[16384].Template, 77);
}

TEST(DecodePackedTextTest, PaddingDecodesLikeZeroCharacters) {
  MapFixture map;
  map.Templates[42] = 17;
  Bytes packed = PackBlocks(map.MapPayload());
  while (packed.size() % 3 != 1) packed.push_back(0);  // ignored bytes after the last block
  // The loop above leaves one byte in the last group, so the text has to end in two padding
  // characters.
  std::string padded = ToBase64(packed);
  ASSERT_EQ(padded.substr(padded.size() - 2), "==");
  // A has the value 0, so the two spellings give the same bytes.
  std::string zeros = padded.substr(0, padded.size() - 2) + "AA";
  std::string overlay = SectionText("[OverlayPack]", map.OverlayBase64());
  Grids a, b;
  ASSERT_EQ(Decode(SectionText("[MapPack]", padded) + overlay, a), kPackedOk);
  ASSERT_EQ(Decode(SectionText("[MapPack]", zeros) + overlay, b), kPackedOk);
  EXPECT_TRUE(SameCells(a.Cells, b.Cells));
  EXPECT_EQ(a.Cells[42].Template, 17);
}

TEST(DecodePackedTextTest, OverlaySectionMayComeFirst) {
  MapFixture map;
  map.Templates[7] = 12;
  map.Overlays[7] = 6;
  Grids grids;
  // The [Basic] header in between ends the overlay data, so the sections need not be neighbours.
  std::string text = SectionText("[OverlayPack]", map.OverlayBase64()) + "[Basic]\r\n" +
                     SectionText("[MapPack]", map.MapBase64());
  ASSERT_EQ(Decode(text, grids), kPackedOk);
  EXPECT_EQ(grids.Cells[7].Template, 12);
  EXPECT_EQ(grids.Overlays[7], 0);
}

// One real map repeats every section: an empty header, then the one with the data.
TEST(DecodePackedTextTest, EmptyHeadersBeforeTheRealSections) {
  MapFixture map;
  map.Templates[9] = 33;
  map.Icons[9] = 2;
  map.Overlays[9] = 21;
  // The empty copies stand in front of complete sections, so choosing the first header of a name
  // would find no data.
  const std::string text = "[MapPack]\r\n\r\n[OverlayPack]\r\n\r\n" + map.Text();
  Grids grids;
  ASSERT_EQ(Decode(text, grids), kPackedOk);
  EXPECT_EQ(grids.Cells[9].Template, 33);
  EXPECT_EQ(grids.Cells[9].Icon, 2);
  EXPECT_EQ(grids.Overlays[9], 3);
}

// Short overlay blocks leave the template bytes that lie under them.
TEST(DecodePackedTextTest, OverlayBlocksAreWrittenOverTemplateData) {
  MapFixture map;
  std::fill(map.Templates.begin(), map.Templates.end(), 22);
  // Two blocks of one command each, the end command, so they decode well and write nothing.
  std::string endOnly = ToBase64(Bytes{1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0x80});
  Grids grids;
  ASSERT_EQ(
      Decode(SectionText("[MapPack]", map.MapBase64()) + SectionText("[OverlayPack]", endOnly),
             grids),
      kPackedOk);
  // Both sections unpack into the same buffer. The map left 22 and 0 there, the two bytes of each
  // number, so even cells read 22, code 2, and odd cells read 0, a wall.
  EXPECT_EQ(grids.Overlays[0], 2);  // low byte 22
  EXPECT_EQ(grids.Overlays[1], 5);  // high byte 0
  EXPECT_EQ(grids.Overlays[16383], 5);
}

TEST(DecodePackedTextTest, FailuresFillOnlyTheSectionsThatDecoded) {
  MapFixture map;
  map.Templates[3] = 4;
  map.Overlays[3] = 22;
  const std::string mapText = SectionText("[MapPack]", map.MapBase64());
  const std::string overlayText = SectionText("[OverlayPack]", map.OverlayBase64());
  // One declared byte, a literal of length 1 whose data is missing. The base64 text in the overlay
  // case below holds the same bytes.
  const std::string broken = SectionText("[MapPack]", ToBase64(Bytes{1, 0, 0, 0, 0x81}));
  struct Case {
    const char* Name;
    std::string Text;
    int Result;
    bool CellsFilled;
  };
  // The map is stored before the overlay section is looked at, so its cells are filled even when
  // the overlay fails. A broken map ends the work at once, valid overlay or not. A header without
  // data counts as corrupt, not as missing.
  const std::vector<Case> cases{
      {"NoMapPack", overlayText, kPackedNoMapPack, false},
      {"NoOverlayPack", mapText, kPackedNoOverlayPack, true},
      {"MapPackCorrupt", broken + overlayText, kPackedMapPackCorrupt, false},
      {"OverlayPackCorrupt", mapText + "[OverlayPack]\n1=AQAAAIE=\n", kPackedOverlayPackCorrupt,
       true},
      {"EmptyMapPack", "[MapPack]\n" + overlayText, kPackedMapPackCorrupt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Grids grids;
    EXPECT_EQ(Decode(c.Text, grids), c.Result);
    EXPECT_EQ(grids.Cells[3].Template, c.CellsFilled ? 4 : 77);
    // The fixture has 22 at this cell, which would read as code 2, so -1 shows that no overlay was
    // stored.
    EXPECT_EQ(grids.Overlays[3], -1);
  }
}

// A fresh decode's map blocks start from zeros: short blocks leave template 0, icon 0, and the
// overlay blocks written over them leave zero bytes, walls.
TEST(DecodePackedTextTest, ShortBlocksLeaveZeros) {
  // Six blocks of a lone end command. The map section needs all six; the overlay section needs
  // only the first two, and the rest is ignored.
  const std::string endOnly = ToBase64(Bytes{1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0x80,
                                             1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0x80});
  Grids grids;
  ASSERT_EQ(
      Decode(SectionText("[MapPack]", endOnly) + SectionText("[OverlayPack]", endOnly), grids),
      kPackedOk);
  EXPECT_EQ(grids.Cells[5].Template, 0);
  EXPECT_EQ(grids.Cells[5].Icon, 0);
  EXPECT_EQ(grids.Overlays[5], 5);
}

// ---- Files and UnpackMap --------------------------------------------------------------------

// The explorer's way: the file read, the packed map unpacked from its text, then what the
// result is told to the user; the unpack itself shows nothing.
int UnpackFile(test::ScriptedFeedback& feedback, const std::filesystem::path& path, Grids& grids) {
  std::string text;
  int read = ReadScenarioText(path, text);
  const int result = UnpackMap(read, text, IdentityCatalogue(), grids.Cells, grids.Overlays);
  ShowUnpackResult(feedback, path, result);
  return result;
}

// A file that cannot be read shows its error once and leaves the grids alone.
TEST(UnpackMapTest, FilesThatCannotBeRead) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "plain.ini", "[Basic]\n");
  // A folder with a file's name, to tell a path that cannot be opened as a file from one that does
  // not exist.
  std::filesystem::create_directory(dir / "folder.ini");
  struct Case {
    const char* Name;
    std::filesystem::path Path;
    int Result;
  };
  const std::vector<Case> cases{
      {"FileMissing", dir / "missing.ini", kPackedFileNotFound},
      {"FolderMissing", dir / "nowhere" / "map.ini", kPackedPathNotFound},
      {"FolderIsAFile", dir / "plain.ini" / "map.ini", kPackedPathNotFound},
      {"PathIsAFolder", dir / "folder.ini", kPackedAccessDenied},
      {"NoSection", dir / "plain.ini", kPackedNoMapPack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::ScriptedFeedback feedback;
    Grids grids;
    EXPECT_EQ(UnpackFile(feedback, c.Path, grids), c.Result);
    // The last box is read next, so the test must stop here if there is none.
    ASSERT_FALSE(feedback.Boxes.empty());
    EXPECT_EQ(feedback.Boxes.back().Text, DecodeResultText(c.Result));
    // A missing folder shows a numbered message first. Only boxes with number 0 are counted, so
    // that the decode error is seen to appear once.
    EXPECT_EQ(std::count_if(feedback.Boxes.begin(), feedback.Boxes.end(),
                            [](const test::ShownBox& b) { return b.Number == 0; }),
              1);
    EXPECT_EQ(grids.Cells[0].Template, 77);
  }
}

TEST(ReadScenarioTextTest, ReadsEveryByteOrTheErrorCode) {
  test::TempDir dir;
  // NUL, 0xFF and a lone carriage return would be lost or changed by text handling, and the 200000
  // characters after them show that a long file is read whole.
  std::string bytes = Raw("[Basic]\r\n\0\xFF\r") + std::string(200000, 'x');
  test::WriteFileBytes(dir / "bytes.ini", bytes);
  std::string text = "old";
  EXPECT_EQ(ReadScenarioText(dir / "bytes.ini", text), kPackedOk);
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(ReadScenarioText(dir / "missing.ini", text), kPackedFileNotFound);
  EXPECT_EQ(ReadScenarioText(dir.Path(), text), kPackedAccessDenied);
}

TEST(ReadScenarioTextTest, UnreadableFileIsAccessDenied) {
  test::TempDir dir;
  auto path = dir / "locked.ini";
  test::WriteFileBytes(path, "[MapPack]\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // Some users, such as root, can read the file in spite of its permissions, and then the error
  // cannot be provoked.
  if (!test::ReadFileBytes(path).empty()) GTEST_SKIP() << "permissions do not bind this user";
  std::string text;
  EXPECT_EQ(ReadScenarioText(path, text), kPackedAccessDenied);
}

TEST(DecodeResultTextTest, TextsOfTheCodes) {
  // Plain numbers are used on purpose to pin the values of the codes, not just their names. Codes
  // without a text of their own, such as 4 and -1, share the one for an unknown error.
  const std::vector<std::pair<int, std::string>> cases{
      {255, ""},
      {2, "File not found"},
      {3, "Directory does not exist"},
      {5, "Access denied!\rCheck if file is write protected"},
      {6, "Handle not allowed"},
      {8, "Not enough memory"},
      {20, "Error while opening/saving MAP-File"},
      {21, "Error while opening/saving OVL-File"},
      {30, "Section [MapPack] not found"},
      {31, "Section [OverlayPack] not found"},
      {34, "Error while decompression (MapPack with Format80)"},
      {35, "Error while decompression (OverlayPack with Format80)"},
      {kPackedUnknownOsError, "Unbekannter Fehler"},
      {4, "Unbekannter Fehler"},
      {-1, "Unbekannter Fehler"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(DecodeResultText(code), text) << code;
}

TEST(UnpackMapTest, LinksWallsAndShowsNothingOnSuccess) {
  MapFixture map;
  // Bytes 0 and 23 are both walls, so the two cells join: 5+2=7 on the left and 5+8=13 on the
  // right.
  map.Overlays[10] = 0;
  map.Overlays[11] = 23;
  test::TempDir dir;
  test::WriteFileBytes(dir / "walls.mpr", map.Text());
  test::ScriptedFeedback feedback;
  Grids grids;
  UnpackFile(feedback, dir / "walls.mpr", grids);
  EXPECT_TRUE(feedback.Boxes.empty());
  EXPECT_EQ(grids.Overlays[10], 7);
  EXPECT_EQ(grids.Overlays[11], 13);
}

TEST(UnpackMapTest, FailureShowsOneBoxAndLinksNoWalls) {
  MapFixture map;
  map.Overlays[10] = 0;
  map.Overlays[11] = 0;
  test::TempDir dir;
  test::WriteFileBytes(dir / "nooverlay.mpr", SectionText("[MapPack]", map.MapBase64()));
  test::ScriptedFeedback feedback;
  Grids grids;
  // Two walls side by side that linking would turn into 7 and 13. They must still be 5 after the
  // failure.
  grids.Overlays[10] = 5;
  grids.Overlays[11] = 5;
  UnpackFile(feedback, dir / "nooverlay.mpr", grids);
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Caption, "Error while decompression");
  EXPECT_EQ(feedback.Boxes[0].Text, "Section [OverlayPack] not found");
  EXPECT_EQ(feedback.Boxes[0].Style, kIconStop | kStyleOk);
  EXPECT_EQ(grids.Overlays[10], 5);
  // The map section decoded, so its cells were stored: 0xFFFF became 255 where the marker 77 had
  // been.
  EXPECT_EQ(grids.Cells[10].Template, 255);
}

TEST(UnpackMapTest, MissingFolderShowsMessage9AndGoesOn) {
  test::TempDir dir;
  test::ScriptedFeedback feedback;
  Grids grids;
  UnpackFile(feedback, dir / "gone" / "map.ini", grids);
  // The numbered message about the folder comes first and does not stop the work; the decode error
  // follows as a second box.
  ASSERT_EQ(feedback.Boxes.size(), 2u);
  EXPECT_EQ(feedback.Boxes[0].Number, 9);
  EXPECT_EQ(feedback.Boxes[0].Text, "Error while decompressing");
  EXPECT_EQ(feedback.Boxes[0].Style, kIconStop | kStyleOk);
  EXPECT_EQ(feedback.Boxes[1].Caption, "Error while decompression");
  EXPECT_EQ(feedback.Boxes[1].Text, "Directory does not exist");
}

TEST(UnpackMapTest, LeavesTheCurrentDirectoryAlone) {
  MapFixture map;
  test::TempDir dir;
  test::WriteFileBytes(dir / "map.mpr", map.Text());
  // Taken before the call, as the process has one current directory and the loader must not move
  // it.
  auto before = std::filesystem::current_path();
  test::ScriptedFeedback feedback;
  Grids grids;
  UnpackFile(feedback, dir / "map.mpr", grids);
  EXPECT_TRUE(feedback.Boxes.empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
}

// ---- Malformed input ------------------------------------------------------------------------

const std::vector<int> kAnyResult{kPackedOk, kPackedNoMapPack, kPackedNoOverlayPack,
                                  kPackedMapPackCorrupt, kPackedOverlayPackCorrupt};

bool IsDecodeResult(int result) {
  return std::find(kAnyResult.begin(), kAnyResult.end(), result) != kAnyResult.end();
}

TEST(MalformedInputTest, TruncatedMapPackTextFails) {
  MapFixture map;
  // Scattered numbers break the long runs, so there are many commands in which a cut can fall.
  for (int i = 0; i < kMapCells; i += 37) map.Templates[i] = static_cast<uint16_t>(i);
  std::string base64 = map.MapBase64();
  std::string overlay = SectionText("[OverlayPack]", map.OverlayBase64());
  // Cut at whole groups, so that no byte keeps only some of its bits.
  for (size_t cut = 0; cut + 8 < base64.size(); cut += 4) {
    Grids grids;
    // Each cut loses at least the last twelve characters, and with them the final end command. The
    // missing bytes read as zeros, so the last block cannot finish. At cut 0 the section is only a
    // header.
    ASSERT_EQ(Decode(SectionText("[MapPack]", base64.substr(0, cut)) + overlay, grids),
              kPackedMapPackCorrupt)
        << cut;
  }
}

TEST(MalformedInputTest, HugeLinesAndNulBytes) {
  MapFixture map;
  map.Templates[5] = 6;
  const std::string good = map.Text();
  const std::string huge(10 * 1024 * 1024, 'x');
  struct Case {
    const char* Name;
    std::string Text;
    int Result;
  };
  // A long line of A is nothing but zeros and never reaches an end command. A NUL after the header
  // spoils the match, so the section is not found. In NulInData the second group starts with a
  // NUL, so only the bytes 1, 0, 0 arrive and the block has no valid commands.
  const std::vector<Case> cases{
      {"HugeLineBeforeTheSections", "[Junk]\n" + huge + "\n" + good, kPackedOk},
      {"HugeFileWithoutLineEnds", huge, kPackedNoMapPack},
      {"HugeDataLine", "[MapPack]\n1=" + std::string(10 * 1024 * 1024, 'A') + "\n",
       kPackedMapPackCorrupt},
      {"NulBytesElsewhere", Raw("[Basic]\nName=a\0b\n\0\0\0\n") + good, kPackedOk},
      {"NulAfterHeader", Raw("[MapPack]\0\n1=AAAA\n"), kPackedNoMapPack},
      {"NulInData", Raw("[MapPack]\n1=AQAA\0AIAA\n"), kPackedMapPackCorrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Grids grids;
    EXPECT_EQ(Decode(c.Text, grids), c.Result);
  }
}

TEST(MalformedInputTest, RandomSectionsNeverCrash) {
  std::mt19937 random(31337);
  // Includes the padding character, which may fall anywhere. The closing NUL is left out by the
  // minus one where a character is drawn.
  static constexpr char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=/";
  for (int round = 0; round < 300; ++round) {
    std::string text = "[MapPack]\n1=";
    size_t length = random() % 3000;
    for (size_t i = 0; i < length; ++i) text += kChars[random() % (sizeof(kChars) - 1)];
    // Two blocks with only an end command, so the overlay is valid and the result depends on the
    // random map section.
    text += "\n[OverlayPack]\n1=AQAAAIABAAAAgA==\n";
    Grids grids;
    ASSERT_TRUE(IsDecodeResult(Decode(text, grids))) << round;
  }
}

// ---- The corpus -----------------------------------------------------------------------------

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
  // FNV-1a: each byte is mixed in by xor before the multiplication, and the product wraps at 64
  // bits. Swapping the two steps would give other digests than the table holds.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

// Per cell: Template, Icon and overlay code, each 16 bits little-endian.
uint64_t GridDigest(const Grids& grids) {
  // Fixed byte order makes the digest the same on any machine. The code -1 goes in as FF FF.
  Bytes bytes;
  for (int i = 0; i < kMapCells; ++i) {
    for (uint16_t v :
         {grids.Cells[i].Template, grids.Cells[i].Icon, static_cast<uint16_t>(grids.Overlays[i])}) {
      bytes.push_back(static_cast<uint8_t>(v));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return Fnv1a(bytes);
}

// Raw block output of one section: template numbers and icons, or overlay bytes.
uint64_t SectionDigest(const std::string& file, std::string_view header, int blocks) {
  std::string text;
  // Repeats the decoder's steps up to the raw blocks and stops before anything is stored. A wrong
  // digest here points at unpacking; a wrong grid digest alone points at storing or linking.
  Bytes packed(kPackedBytesSize), output(kBlockOutputSize);
  // EXPECT is used since ASSERT would return without a value, which a function that returns one
  // does not allow.
  EXPECT_TRUE(ReadPackedText(file, header, text));
  Base64ToBytes(text, packed);
  EXPECT_TRUE(DecodeBlocks(packed, blocks, output));
  return Fnv1a(std::span<const uint8_t>(output).first(blocks * kPackedBlockSize));
}

// One cell written out in plain numbers, which tells more on a failure than a digest that differs.
struct CellFigure {
  int Cell;
  uint16_t Template;  // with IdentityCatalogue: the number itself below 256, else 255
  uint16_t Icon;
  int16_t Overlay;
};

// A row of expected results for one file. The digests and cells are compared only when Result is
// kPackedOk.
struct CorpusFigures {
  const char* Name;     // where the file came from, for messages only
  uint64_t FileDigest;  // FNV-1a 64 of the file's bytes: the file is known by its content
  int Result;           // of Decode
  uint64_t MapDigest;
  uint64_t OverlayDigest;
  uint64_t GridDigest;
  std::vector<CellFigure> Cells;
};

uint64_t FileDigest(const std::string& file) {
  // The text is viewed as bytes without a copy, so it has to outlive the call.
  return Fnv1a(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
}

// Figures from a separate throwaway decoder written in Python for this purpose (base64 checked
// against Python's own module, Format80 and wall linking written out by hand): FNV-1a 64 of the
// raw MapPack output (49152 bytes), of the raw OverlayPack output (16384 bytes) and of the
// grids after UnpackMap with IdentityCatalogue, plus single cells it printed. The damaged file
// has no figures: its MapPack does not decode.
std::vector<CorpusFigures> CorpusFigureTable() {
  // The zeros in the damaged file's row are placeholders that no test compares.
  return {
      {"CMU763EA.ini", 0x84fdf120a74c5e8d, kPackedMapPackCorrupt, 0, 0, 0, {}},
      {"CMU770EA.ini",
       0x9ecf7207ebea5bd7,
       kPackedOk,
       0x6edb85af24ef7016,
       0x4a0dc1258c93249f,
       // Its barbed wire (overlay byte 23) is a wall, so the wall at 9323 gains a neighbour.
       0x9b26dbe4b140b58b,
       {{9323, 255, 0, 12}, {4686, 255, 9, -1}, {8096, 147, 4, -1}, {8923, 255, 0, 0}}},
      {"IcePirates_v1.0.mpr",
       0xec5791845db6b69e,
       kPackedOk,
       0xe0f346f93f16cf25,
       0x17745aad7d0a6778,
       0x8f46d797b6d41cb1,
       {{3553, 255, 0, -1}, {7420, 139, 1, -1}, {8758, 255, 0, 0}}},
      {"zombies_evacuation.mpr",
       0x3a9f4c4d390fb73c,
       kPackedOk,
       0x2619762cac1b7947,
       0x58795d4e9fa28312,
       0xac13082e9f063ddc,
       {{5739, 255, 0, 9}, {6052, 255, 15, -1}, {6378, 135, 2, -1}}},
      {"scg10eb.ini",
       0xb17e050c38b88832,
       kPackedOk,
       0x591ef22961672592,
       0x0d65b7532d396325,
       0xf4719c0d9dfdddaf,
       {{9688, 255, 0, -1}, {7657, 255, 0, -1}}},
  };
}

const CorpusFigures* KnownFigures(const std::string& file) {
  // The table lives as long as the program, so the pointers handed out stay valid. A file is found
  // by its content, so renaming it changes nothing, while any changed byte makes it unknown.
  static const std::vector<CorpusFigures> table = CorpusFigureTable();
  const uint64_t digest = FileDigest(file);
  for (const CorpusFigures& f : table) {
    if (f.FileDigest == digest) return &f;
  }
  return nullptr;
}

// A real scenario decodes cleanly unless it is a file known to be damaged.
TEST(CorpusTest, EveryFileDecodes) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus file";
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string file = test::ReadFileBytes(path);
    const CorpusFigures* known = KnownFigures(file);
    Grids grids;
    // A file without a row is expected to decode, so a damaged file added to the corpus needs a
    // row with its result.
    EXPECT_EQ(Decode(file, grids), known ? known->Result : kPackedOk);
  }
}

TEST(CorpusTest, DecodedFilesMatchIndependentFigures) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus file";
  int checked = 0;
  for (const auto& path : files) {
    const std::string file = test::ReadFileBytes(path);
    const CorpusFigures* f = KnownFigures(file);
    if (!f || f->Result != kPackedOk) continue;
    SCOPED_TRACE(std::string(f->Name) + " as " + path.filename().string());
    ++checked;
    EXPECT_EQ(SectionDigest(file, "[MapPack]", kMapPackBlocks), f->MapDigest);
    EXPECT_EQ(SectionDigest(file, "[OverlayPack]", kOverlayPackBlocks), f->OverlayDigest);
    test::ScriptedFeedback feedback;
    Grids grids;
    // Goes through UnpackMap and not Decode, because the grid digest was taken with linked walls.
    UnpackFile(feedback, path, grids);
    EXPECT_TRUE(feedback.Boxes.empty());
    EXPECT_EQ(GridDigest(grids), f->GridDigest);
    // The overlay codes can be read by the wall bits: 12 at cell 9323 is 5+7, walls above, right
    // and below, and a 9 is 5+4, a wall below only.
    for (const auto& c : f->Cells) {
      EXPECT_EQ(grids.Cells[c.Cell].Template, c.Template) << c.Cell;
      EXPECT_EQ(grids.Cells[c.Cell].Icon, c.Icon) << c.Cell;
      EXPECT_EQ(grids.Overlays[c.Cell], c.Overlay) << c.Cell;
    }
  }
  // Skipping keeps a corpus without any known file from looking like a passed comparison.
  if (checked == 0) GTEST_SKIP() << "no corpus file has independent figures";
}

// Damaged copies of a real map: cut short, or characters replaced at random. Any file that
// decodes and whose packed sections are long enough for the damage will do.
TEST(CorpusTest, DamagedRealMapNeverCrashes) {
  // Damage lands within the first 8012 characters after the header starts and cuts within 12000,
  // so a file this long is hit each time.
  constexpr size_t kDamagedSpan = 12000;
  std::string file;
  size_t start = std::string::npos;
  for (const auto& path : test::CorpusFiles()) {
    std::string text = test::ReadFileBytes(path);
    size_t at = text.find("[MapPack]");
    Grids grids;
    // The length is tested before the costly decode, and the first file that meets both conditions
    // is enough.
    if (at != std::string::npos && text.size() >= at + kDamagedSpan &&
        Decode(text, grids) == kPackedOk) {
      file = std::move(text);
      start = at;
      break;
    }
  }
  if (file.empty()) GTEST_SKIP() << "no corpus file with a long packed map";
  std::mt19937 random(4242);
  for (int round = 0; round < 200; ++round) {
    std::string damaged = file;
    for (int k = 0; k < 5; ++k) {
      // Starting 12 characters in leaves the nine of the header alone, so the section is still
      // found. A newline or bracket among the replacements can split a line or end the section
      // early, and a semicolon or equals sign changes the data.
      damaged[start + 12 + random() % 8000] = "AZaz09+/=\n;["[random() % 12];
    }
    Grids grids;
    ASSERT_TRUE(IsDecodeResult(Decode(damaged, grids))) << round;
    // A cut within the first nine characters loses the header itself, a later one some or all of
    // the data; either way the result must be one of the known codes.
    ASSERT_TRUE(IsDecodeResult(Decode(file.substr(0, start + random() % kDamagedSpan), grids)));
  }
}

}  // namespace
}  // namespace brindle
