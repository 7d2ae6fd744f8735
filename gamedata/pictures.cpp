/*
 * Decodes the game's palettes, CPS pictures, house colour tables, templates and shapes from bytes
 * already in memory into structures that own their data. Every reader first proves that the header
 * and tables fit the file, then copies or unpacks; the first problem ends the read with a reason,
 * so no half-read picture gets out. ReadHouseRemaps builds on ReadCps, and ReadShape decodes its
 * frames in order because later ones are differences against earlier ones. Pixels stay palette
 * indices throughout; turning them into colours is left to the caller.
 */
#include "gamedata/pictures.h"

#include <map>
#include <string>

#include "gamedata/codecs.h"

namespace brindle::gamedata {
namespace {

constexpr size_t kPaletteBytes = 768;
constexpr size_t kCpsHeader = 10;
constexpr uint8_t kCpsRaw = 0;
constexpr uint8_t kCpsLcw = 4;
constexpr size_t kLargestPicture = size_t{1} << 22;  // 4 MiB of pixels
constexpr size_t kTemplateHeader = 40;
constexpr size_t kShapeHeader = 14;
constexpr size_t kShapeEntry = 8;
constexpr uint8_t kKeyFrame = 0x80;
constexpr uint8_t kXorOverKey = 0x40;
constexpr uint8_t kXorOverPrevious = 0x20;
constexpr int kRemapSources = 16;

// The result is dereferenced unchecked, so callers must first make sure that the field lies inside
// the file.
int16_t I16At(Bytes bytes, size_t at) { return static_cast<int16_t>(*U16At(bytes, at)); }
int32_t I32At(Bytes bytes, size_t at) { return static_cast<int32_t>(*U32At(bytes, at)); }

}  // namespace

Result<Palette> ReadPalette(Bytes file) {
  if (file.size() < kPaletteBytes) {
    return Result<Palette>::Fail("a palette of " + std::to_string(file.size()) +
                                 " bytes; 768 needed");
  }
  Palette palette{};
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t r = file[3 * i], g = file[3 * i + 1], b = file[3 * i + 2];
    if (r > 63 || g > 63 || b > 63) {
      return Result<Palette>::Fail("palette colour " + std::to_string(i) +
                                   " has a channel above 63");
    }
    // The shifts place each channel in its byte and multiply it by four: channels 63, 32, 0 give
    // 0xFFFC8000. The check above keeps a channel from spilling into the next one.
    palette[i] = 0xFF000000u | (uint32_t{r} << 18) | (uint32_t{g} << 10) | (uint32_t{b} << 2);
  }
  return palette;
}

Result<CpsPicture> ReadCps(Bytes file) {
  using R = Result<CpsPicture>;
  if (file.size() < kCpsHeader) return R::Fail("a CPS file cut short in its header");
  const uint8_t method = file[2];
  const uint32_t unpacked = *U32At(file, 4);
  const uint16_t paletteLength = *U16At(file, 8);
  // The size comes from the file, so it is bounded before the pixels are allocated.
  if (unpacked > kLargestPicture)
    return R::Fail("a CPS picture of " + std::to_string(unpacked) +
                   " bytes is larger than any of the game's");
  if (!Inside(kCpsHeader, paletteLength, file.size())) {
    return R::Fail("the CPS palette passes the end of the file");
  }
  CpsPicture picture;
  picture.PaletteBytes.assign(file.begin() + kCpsHeader, file.begin() + kCpsHeader + paletteLength);
  // The pixels follow the palette, whose length may be zero. With a palette of 768 bytes they
  // start at 778.
  const Bytes data = file.subspan(kCpsHeader + paletteLength);
  picture.Pixels.assign(unpacked, 0);
  if (method == kCpsLcw) {
    auto written = LcwDecode(data, picture.Pixels);
    if (!written) return R::Fail("CPS: " + written.Error());
    // A short LCW stream would leave zeros at the end, so it is an error. Raw data may be longer
    // than the picture; the surplus is ignored.
    if (*written != unpacked) return R::Fail("CPS: the picture is cut short");
  } else if (method == kCpsRaw) {
    if (data.size() < unpacked) return R::Fail("CPS: the picture is cut short");
    std::copy(data.begin(), data.begin() + unpacked, picture.Pixels.begin());
  } else {
    return R::Fail("CPS: unknown compression " + std::to_string(method));
  }
  return picture;
}

HouseRemaps IdentityRemaps() {
  HouseRemaps remaps{};
  for (RemapTable& table : remaps) {
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  }
  return remaps;
}

Result<HouseRemaps> ReadHouseRemaps(Bytes file) {
  auto picture = ReadCps(file);
  if (!picture) return Result<HouseRemaps>::Fail(picture.Error());
  if (picture->Pixels.size() < static_cast<size_t>(kCpsWidth) * kRemapCount) {
    return Result<HouseRemaps>::Fail("the house colours need 8 rows of 320 pixels");
  }
  // Starting from the identity leaves every index outside the 16 sources unchanged.
  HouseRemaps remaps = IdentityRemaps();
  const uint8_t* pixels = picture->Pixels.data();
  for (int p = 0; p < kRemapCount; ++p) {
    for (int i = 0; i < kRemapSources; ++i) {
      // Row 0 serves as both source and target for the first house, so that table remains the
      // identity. If a source index occurs twice, the later column wins.
      remaps[static_cast<size_t>(p)][pixels[i]] = pixels[p * kCpsWidth + i];
    }
  }
  return remaps;
}

const uint8_t* TemplateFile::ImageOfIcon(int icon) const {
  if (icon < 0) return nullptr;
  int image = -1;
  // An icon inside the cell map takes the map's word, even when that is "none"; only icons beyond
  // the map count as image numbers. With a map of one cell and 16 images, icon 5 is image 5.
  if (icon < static_cast<int>(CellImage.size())) {
    image = CellImage[static_cast<size_t>(icon)];
  } else if (icon < ImageCount) {
    image = icon;
  }
  if (image < 0) return nullptr;
  return Images.data() + static_cast<size_t>(image) * IconWidth * IconHeight;
}

Result<TemplateFile> ReadTemplate(Bytes file) {
  using R = Result<TemplateFile>;
  if (file.size() < kTemplateHeader) {
    return R::Fail("a template of " + std::to_string(file.size()) + " bytes; its header is 40");
  }
  TemplateFile t;
  t.IconWidth = I16At(file, 0);
  t.IconHeight = I16At(file, 2);
  t.ImageCount = I16At(file, 4);
  t.Columns = I16At(file, 8);
  t.Rows = I16At(file, 10);
  const int32_t icons = I32At(file, 16);
  const int32_t map = I32At(file, 36);
  if (t.IconWidth <= 0 || t.IconHeight <= 0 || t.IconWidth > 64 || t.IconHeight > 64) {
    return R::Fail("a template with " + std::to_string(t.IconWidth) + " by " +
                   std::to_string(t.IconHeight) + " pixel cells");
  }
  // Signs are checked before the casts below, where a negative value would turn into a huge
  // unsigned one.
  if (t.ImageCount < 0 || t.Columns < 0 || t.Rows < 0 || icons < 0 || map < 0) {
    return R::Fail("a template with a negative count or offset");
  }
  const size_t imageBytes = static_cast<size_t>(t.IconWidth) * t.IconHeight;
  if (!Inside(static_cast<uint64_t>(icons), imageBytes * t.ImageCount, file.size())) {
    return R::Fail("the template's " + std::to_string(t.ImageCount) +
                   " images pass the end of the file");
  }
  const size_t cells = static_cast<size_t>(t.Columns) * t.Rows;
  if (!Inside(static_cast<uint64_t>(map), cells, file.size())) {
    return R::Fail("the template's cell map passes the end of the file");
  }
  t.Images.assign(file.begin() + icons, file.begin() + icons + imageBytes * t.ImageCount);
  t.CellImage.resize(cells);
  for (size_t c = 0; c < cells; ++c) {
    const uint8_t image = file[static_cast<size_t>(map) + c];
    // Image numbers beyond the count become "none" too, so ImageOfIcon cannot point past Images.
    t.CellImage[c] = (image == 0xFF || image >= t.ImageCount) ? int16_t{-1} : int16_t{image};
  }
  return t;
}

Result<ShapeFile> ReadShape(Bytes file) {
  using R = Result<ShapeFile>;
  if (file.size() < kShapeHeader) return R::Fail("a shape cut short in its header");
  const size_t frames = *U16At(file, 0);
  ShapeFile shape;
  shape.Width = *U16At(file, 6);
  shape.Height = *U16At(file, 8);
  const size_t frameBytes = static_cast<size_t>(shape.Width) * shape.Height;
  if (frameBytes == 0 || frameBytes > kLargestPicture) {
    return R::Fail("a shape of " + std::to_string(shape.Width) + " by " +
                   std::to_string(shape.Height) + " pixels");
  }
  // The table must hold two entries more than there are frames, though only the first of these is
  // read, as an end mark for the last frame. Ten frames need 14 + 12 * 8 = 110 bytes.
  if (!Inside(kShapeHeader, (frames + 2) * kShapeEntry, file.size())) {
    return R::Fail("the shape's table of " + std::to_string(frames) +
                   " frames passes the end of the file");
  }
  struct Entry {
    uint32_t Offset;
    uint8_t Format;
    uint32_t Reference;
  };
  std::vector<Entry> entries(frames + 1);
  std::map<uint32_t, size_t> keyAt;  // key frame offset -> frame
  for (size_t i = 0; i <= frames; ++i) {
    const uint32_t a = *U32At(file, kShapeHeader + i * kShapeEntry);
    const uint32_t b = *U32At(file, kShapeHeader + i * kShapeEntry + 4);
    // The low 24 bits are the offset and the top byte the format: 0x80000072 is a key frame at
    // 0x72.
    entries[i] = {a & 0xFFFFFF, static_cast<uint8_t>(a >> 24), b};
    if (entries[i].Offset > file.size()) {
      return R::Fail("frame " + std::to_string(i) + " of the shape points past the end of the " +
                     std::to_string(file.size()) + "-byte file");
    }
    // Later frames name their key by file offset, not by number. When two key frames share an
    // offset, the first is kept.
    if (i < frames && entries[i].Format == kKeyFrame) keyAt.emplace(entries[i].Offset, i);
  }
  // A frame's data runs to the next frame's start, or to the end of the file.
  const auto dataOf = [&](size_t i) {
    const uint32_t begin = entries[i].Offset;
    uint32_t end = static_cast<uint32_t>(file.size());
    for (size_t k = i + 1; k <= frames; ++k) {
      // Entries that share this frame's offset are passed over. With offsets 110, 110 and 400,
      // frame 0's data runs from 110 to 400.
      if (entries[k].Offset > begin) {
        end = std::min(end, entries[k].Offset);
        break;
      }
    }
    return file.subspan(begin, end - begin);
  };
  shape.Frames.reserve(frames);
  for (size_t i = 0; i < frames; ++i) {
    const Entry& entry = entries[i];
    // Pixels that a key frame's data does not reach stay 0, the transparent index.
    std::vector<uint8_t> pixels(frameBytes, 0);
    const std::string which = "frame " + std::to_string(i) + ": ";
    if (entry.Format == kKeyFrame) {
      auto written = LcwDecode(dataOf(i), pixels);
      if (!written) return R::Fail(which + written.Error());
    } else if (entry.Format == kXorOverKey || entry.Format == kXorOverPrevious) {
      if (entry.Format == kXorOverKey) {
        const auto key = keyAt.find(entry.Reference & 0xFFFFFF);
        // A key must come earlier, because its decoded pixels are taken from Frames, which holds
        // only the frames before this one.
        if (key == keyAt.end() || key->second >= i) {
          return R::Fail(which + "its key frame is not an earlier frame of the shape");
        }
        pixels = shape.Frames[key->second];
      } else {
        if (i == 0) return R::Fail(which + "the first frame has no frame before it");
        // The delta applies to the previous frame as decoded, whatever format that frame had.
        pixels = shape.Frames[i - 1];
      }
      auto applied = ApplyXorDelta(dataOf(i), pixels);
      if (!applied) return R::Fail(which + applied.Error());
    } else {
      return R::Fail(which + "unknown format " + std::to_string(entry.Format));
    }
    shape.Frames.push_back(std::move(pixels));
  }
  return shape;
}

}  // namespace brindle::gamedata
