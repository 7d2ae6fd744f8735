#pragma once
// The game's picture files: palettes, the house colour remap (PALETTE.CPS), terrain templates
// and shapes. Each reader checks every count and offset against the file's length.

#include <array>
#include <cstdint>
#include <vector>

#include "gamedata/byte_reader.h"
#include "gamedata/result.h"

namespace brindle::gamedata {

// 256 colours as 0xAARRGGBB, each 6-bit channel shifted left by two; all opaque.
using Palette = std::array<uint32_t, 256>;
constexpr uint8_t kTransparentIndex = 0;
constexpr uint8_t kShadowIndex = 4;

Result<Palette> ReadPalette(Bytes file);

struct CpsPicture {
  std::vector<uint8_t> Pixels;  // 320 a row
  std::vector<uint8_t> PaletteBytes;
};
constexpr int kCpsWidth = 320;
Result<CpsPicture> ReadCps(Bytes file);

// Per house colour (gold, light blue, red, green, orange, blue, grey, brown) the index each
// palette index becomes.
using RemapTable = std::array<uint8_t, 256>;
constexpr int kRemapCount = 8;
using HouseRemaps = std::array<RemapTable, kRemapCount>;
// From PALETTE.CPS: row 0's first 16 pixels are the indices remapped, row p's their targets.
Result<HouseRemaps> ReadHouseRemaps(Bytes file);
HouseRemaps IdentityRemaps();

struct TemplateFile {
  int IconWidth = 0;
  int IconHeight = 0;
  int Columns = 0;  // the template's size in cells
  int Rows = 0;
  int ImageCount = 0;
  std::vector<int16_t> CellImage;  // per cell of the template, -1 for none
  std::vector<uint8_t> Images;     // ImageCount images of IconWidth * IconHeight bytes
  // The image of a map cell's icon: through the cell map, or directly for templates with
  // more images than cells (the clear ground); null for none.
  const uint8_t* ImageOfIcon(int icon) const;
};
Result<TemplateFile> ReadTemplate(Bytes file);

struct ShapeFile {
  int Width = 0;
  int Height = 0;
  std::vector<std::vector<uint8_t>> Frames;  // Width * Height indices each
};
Result<ShapeFile> ReadShape(Bytes file);

}  // namespace brindle::gamedata
