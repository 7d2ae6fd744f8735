// LCW, XOR deltas, palettes, the house remap, templates and shapes, sound and damaged.

#include "gamedata/pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "game_data_writer.h"
#include "gamedata/codecs.h"

namespace brindle::test {
namespace {

using namespace gamedata;

// Returns an empty vector on failure and puts the message in `error` if one is given. The 0xEE
// filling would show up in a comparison if the decoder counted bytes it had not written.
ByteVector Decoded(const ByteVector& lcw, size_t size, std::string* error = nullptr) {
  ByteVector out(size, 0xEE);
  auto written = LcwDecode(lcw, out);
  if (!written) {
    if (error) *error = written.Error();
    return {};
  }
  out.resize(*written);
  return out;
}

// Short copies store their length less 3: 0x00 copies 3 and 0xC1 copies 4. The relative copy
// overlaps its own output, since only two bytes exist when it starts; it has to go byte by byte so
// that the third byte repeats the A just written.
TEST(Lcw, EveryCommandKind) {
  // literal "AB", relative copy 4 back 3 bytes... built so each command's output is known.
  const ByteVector lcw{0x82, 'A',  'B',               // literal AB
                       0x00, 0x02,                    // relative copy of 3 from 2 back: ABA
                       0xC1, 0x00, 0x00,              // absolute copy of 4 from 0: ABAB
                       0xFE, 0x03, 0x00, 'z',         // fill 3 z
                       0xFF, 0x02, 0x00, 0x01, 0x00,  // long copy of 2 from 1: BA
                       0x80};
  EXPECT_EQ(Decoded(lcw, 64),
            ByteVector({'A', 'B', 'A', 'B', 'A', 'A', 'B', 'A', 'B', 'z', 'z', 'z', 'B', 'A'}));
  // Longer than one literal run can be, so the decoder has to join several.
  const ByteVector pixels(200, 9);
  EXPECT_EQ(Decoded(LcwLiterals(pixels), 200), pixels);
}

TEST(Lcw, DamagedDataFailsClearly) {
  // Room is the size of the output buffer. The two "reaches outside" cases have written a single
  // byte when they ask for one 5 back or for position 4. The overflow case fills 255 bytes into 8.
  const struct {
    const char* What;
    ByteVector Data;
    size_t Room;
    const char* Message;
  } cases[] = {
      {"no end mark", {0x81, 'a'}, 8, "ends without its end mark"},
      {"literal past the data", {0x85, 'a'}, 8, "literal run passes the end"},
      {"copy before the start", {0x81, 'a', 0x00, 0x05, 0x80}, 8, "reaches outside"},
      {"absolute copy ahead", {0x81, 'a', 0xC0, 0x04, 0x00, 0x80}, 8, "reaches outside"},
      {"output overflow", {0xFE, 0xFF, 0x00, 1, 0x80}, 8, "does not fit"},
      {"fill cut", {0xFE, 0x01}, 8, "fill lacks"},
  };
  for (const auto& c : cases) {
    std::string error;
    // An empty result alone proves little, as valid data may decode to nothing; the message check
    // below settles it.
    EXPECT_TRUE(Decoded(c.Data, c.Room, &error).empty()) << c.What;
    EXPECT_NE(error.find(c.Message), std::string::npos) << c.What << ": " << error;
  }
}

// A 0x80 command is followed by a 16-bit little-endian word: 0x0002 skips 2, 0x8002 takes 2
// literal bytes, 0xC003 fills 3, and 0 ends. The commands cover 2 + 2 + 2 + 2 + 2 + 3 = 13 pixels,
// so the last 7 keep their 1. Skipped pixels keep it too, while the others are XORed: 1 ^ 0x10 =
// 0x11, 1 ^ 5 = 4.
TEST(XorDelta, EveryCommandKind) {
  ByteVector frame(20, 1);
  const ByteVector delta{0x00, 2,    0x03,           // fill 2 with xor 3
                         0x82,                       // skip 2
                         0x02, 0x10, 0x20,           // xor next 2
                         0x80, 0x02, 0x00,           // long skip 2
                         0x80, 0x02, 0x80, 5,    6,  // long literal of 2
                         0x80, 0x03, 0xC0, 0x40,     // long fill 3 with xor 0x40
                         0x80, 0x00, 0x00};          // end
  ASSERT_TRUE(ApplyXorDelta(delta, frame));
  const ByteVector expected{2,    2,    1,    1, 0x11, 0x21, 1, 1, 4, 7,
                            0x41, 0x41, 0x41, 1, 1,    1,    1, 1, 1, 1};
  EXPECT_EQ(frame, expected);
}

// Against 20 pixels: a fill of 30, a skip of 127, a literal of 5 with only 2 bytes present, a long
// skip of 64, and a delta with no end command.
TEST(XorDelta, CommandsPastTheFrameFail) {
  for (const ByteVector& delta :
       {ByteVector{0x00, 30, 1, 0x80, 0, 0}, ByteVector{0xFF}, ByteVector{0x05, 1, 2},
        ByteVector{0x80, 0x40, 0x00, 0x80, 0, 0}, ByteVector{}}) {
    ByteVector frame(20, 0);
    auto applied = ApplyXorDelta(delta, frame);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.Error().rfind("XOR delta damaged", 0), 0u);
  }
}

// Stays within the six bits of a palette channel. The step of 7 makes the three channels of a
// colour differ, so swapped channels would be noticed.
uint8_t Ramp(int index, int channel) { return static_cast<uint8_t>((index + channel * 7) % 64); }

TEST(PaletteFile, SixBitChannelsShiftedByTwo) {
  auto palette = ReadPalette(WritePalette(Ramp));
  ASSERT_TRUE(palette) << palette.Error();
  // 7 << 2 = 0x1C and 14 << 2 = 0x38; the top byte is full alpha.
  EXPECT_EQ((*palette)[0], 0xFF001C38u);   // 0, 7, 14 shifted by two
  EXPECT_EQ((*palette)[63], 0xFFFC1834u);  // 63, 6, 13
  ByteVector high = WritePalette(Ramp);
  // Byte 5 is the third channel of colour 1, and 64 is the first value too large for six bits.
  high[5] = 64;
  EXPECT_FALSE(ReadPalette(high));
  EXPECT_NE(ReadPalette(ByteVector(767)).Error().find("768 needed"), std::string::npos);
}

// The first 16 pixels of row 0 name the indices to be replaced, 80 to 95, and row p gives house p
// its targets in the same columns. Index 83 is column 3, so house 2 gets 2 * 16 + 3 = 35. Row 5
// comes out as 80 + i and is an identity as well.
TEST(HouseRemap, RowsGiveEachColourItsTargets) {
  ByteVector pixels(320 * 200, 0);
  for (int i = 0; i < 16; ++i) {
    pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(80 + i);  // gold: identity
    for (int p = 1; p < 8; ++p)
      pixels[static_cast<size_t>(p * 320 + i)] = static_cast<uint8_t>(p * 16 + i);
  }
  auto remaps = ReadHouseRemaps(WriteCps(pixels));
  ASSERT_TRUE(remaps) << remaps.Error();
  EXPECT_EQ((*remaps)[0][83], 83);  // gold keeps its own
  EXPECT_EQ((*remaps)[2][83], 35);  // red: row 2, column 3
  EXPECT_EQ((*remaps)[7][95], 127);
  EXPECT_EQ((*remaps)[5][10], 10);  // outside the 16 remapped indices nothing changes
  ByteVector cut = WriteCps(pixels);
  // Half the file loses the end of the packed pixels, so the picture cannot be decoded.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(ReadHouseRemaps(cut));
  // A sound picture, but with 4 rows it has no targets for the later houses.
  EXPECT_FALSE(ReadHouseRemaps(WriteCps(ByteVector(320 * 4, 0))));
}

// Cell values choose images, and the images are filled with 30 and 40: cell 0 holds 1 and shows
// 40, cell 2 holds 0 and shows 30. Index 575 is the last of an image's 24 * 24 pixels. Icon 4 lies
// outside the 2 by 2 cells.
TEST(Template, CellsMapToTheirImages) {
  auto t = ReadTemplate(WriteTemplate(2, 2, {1, 0xFF, 0, 7}, 2, {30, 40}));
  ASSERT_TRUE(t) << t.Error();
  EXPECT_EQ(t->IconWidth, 24);
  EXPECT_EQ(t->Columns, 2);
  ASSERT_NE(t->ImageOfIcon(0), nullptr);
  EXPECT_EQ(t->ImageOfIcon(0)[0], 40);
  EXPECT_EQ(t->ImageOfIcon(1), nullptr);  // 0xFF: empty
  EXPECT_EQ(t->ImageOfIcon(2)[575], 30);
  EXPECT_EQ(t->ImageOfIcon(3), nullptr);  // 7 >= count: empty
  EXPECT_EQ(t->ImageOfIcon(4), nullptr);
  // The clear ground: one cell, sixteen images chosen by position.
  auto clear = ReadTemplate(WriteTemplate(1, 1, {0}, 16, std::vector<uint8_t>(16, 5)));
  ASSERT_TRUE(clear);
  // The cell map has one entry, yet icon 15 is valid: in a 1 by 1 template the icon picks the
  // image directly, and the limit is the image count of 16.
  ASSERT_NE(clear->ImageOfIcon(15), nullptr);
  EXPECT_EQ(clear->ImageOfIcon(16), nullptr);
}

void PokeU32(ByteVector& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

TEST(Template, DamagedHeadersFail) {
  const ByteVector good = WriteTemplate(1, 1, {0}, 1, {3});
  ByteVector imagesPast = good;
  // Offset 4 is the low byte of the image count. 90 images would need 51840 bytes in a file of
  // 617.
  imagesPast[4] = 90;  // 90 images
  ByteVector mapPast = good;
  // Offset 36 holds the position of the cell map, the last field of the header.
  PokeU32(mapPast, 36, 100000);
  ByteVector wide = good;
  // The first field is the cell width, which becomes 0x1000, or 4096, instead of 24.
  wide[0] = 0;
  wide[1] = 0x10;
  for (const auto& [bytes, message] :
       std::vector<std::pair<ByteVector, std::string>>{{ByteVector(39), "its header is 40"},
                                                       {imagesPast, "images pass the end"},
                                                       {mapPast, "cell map passes the end"},
                                                       {wide, "pixel cells"}}) {
    auto t = ReadTemplate(bytes);
    ASSERT_FALSE(t) << message;
    EXPECT_NE(t.Error().find(message), std::string::npos) << t.Error();
  }
}

// Frame 1 turns the first four pixels of the key into 3 ^ 5 = 6. Frame 2 skips those and still
// shows 6, which proves that it builds on frame 1 and not on the key; its own change is 3 ^ 1 = 2.
TEST(Shape, KeyFramesAndBothDeltaKinds) {
  const ByteVector key(12, 3);
  ByteVector xorKey{0x00, 4, 0x05, 0x80, 0, 0};          // first 4 pixels ^5 over the key
  ByteVector xorPrevious{0x84, 0x01, 0x01, 0x80, 0, 0};  // skip 4, pixel 4 ^1 over the previous
  const ByteVector bytes =
      WriteShape(4, 3, {{0x80, LcwLiterals(key)}, {0x40, xorKey, 0}, {0x20, xorPrevious}});
  auto shape = ReadShape(bytes);
  ASSERT_TRUE(shape) << shape.Error();
  ASSERT_EQ(shape->Frames.size(), 3u);
  EXPECT_EQ(shape->Frames[0], key);
  EXPECT_EQ(shape->Frames[1], (ByteVector{6, 6, 6, 6, 3, 3, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(shape->Frames[2], (ByteVector{6, 6, 6, 6, 2, 3, 3, 3, 3, 3, 3, 3}));
}

TEST(Shape, FramesPointingOutsideFail) {
  const ByteVector good = WriteShape(4, 3, {{0x80, LcwLiterals(ByteVector(12, 3))}});
  ByteVector pastEnd = good;
  // The frame table starts at 14 with the offset in the low three bytes and the format in the
  // fourth, at 17.
  PokeU32(pastEnd, 14, 0x80000000u | 5000);
  ByteVector tableCut = good;
  // 200 frames would need a table ending at 14 + 202 * 8 = 1630, far beyond this 52-byte file.
  tableCut[0] = 200;
  ByteVector firstDelta = WriteShape(4, 3, {{0x20, {0x80, 0, 0}}});
  ByteVector badFormat = good;
  pastEnd[17] = 0x80;
  badFormat[17] = 0x11;
  ByteVector empty = good;
  // Offset 6 is the low byte of the width.
  empty[6] = 0;
  for (const auto& [bytes, message] :
       std::vector<std::pair<ByteVector, std::string>>{{ByteVector(10), "cut short in its header"},
                                                       {pastEnd, "points past the end"},
                                                       {tableCut, "passes the end of the file"},
                                                       {firstDelta, "no frame before it"},
                                                       {badFormat, "unknown format"},
                                                       {empty, "a shape of 0 by 3"}}) {
    auto shape = ReadShape(bytes);
    ASSERT_FALSE(shape) << message;
    EXPECT_NE(shape.Error().find(message), std::string::npos) << shape.Error();
  }
}

}  // namespace
}  // namespace brindle::test
