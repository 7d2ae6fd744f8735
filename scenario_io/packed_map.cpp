#include "scenario_io/packed_map.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace brindle {
namespace {

constexpr std::string_view kMapPackHeader = "[MapPack]";
constexpr std::string_view kOverlayPackHeader = "[OverlayPack]";
constexpr std::string_view kErrorCaption = "Error while decompression";
constexpr int kFolderMessage = 9;
constexpr size_t kIconOffset = 2 * kMapCells;

// One decode's buffers; the block output keeps the template data under the overlay blocks.
struct PackedBuffers {
  std::string Text;
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(kPackedBytesSize);
  std::vector<uint8_t> Output = std::vector<uint8_t>(kBlockOutputSize);
};

// Lines end in LF or CR LF; the last one may lack its line end.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : rest_(text) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line = rest_;
      rest_ = {};
      return true;
    }
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

bool IsHeaderLine(std::string_view line, std::string_view header) {
  line = line.substr(0, line.find(';'));
  size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  return line == header;
}

// Appends what fits of the line's value, with every "=" read as "A" (zero bits).
void AppendDataLine(std::string_view line, std::string& packedText) {
  size_t equals = line.find('=');
  if (equals != std::string_view::npos) line.remove_prefix(equals + 1);
  line = line.substr(0, kPackedTextSize - packedText.size());
  size_t start = packedText.size();
  packedText.append(line);
  std::replace(packedText.begin() + static_cast<std::ptrdiff_t>(start), packedText.end(), '=', 'A');
}

constexpr std::array<uint8_t, 256> MakeBase64Values() {
  std::array<uint8_t, 256> values{};
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) {
    values[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
  }
  return values;
}
constexpr std::array<uint8_t, 256> kBase64Values = MakeBase64Values();

// Reads commands of one block; every read and write is checked against its span.
class Format80Reader {
 public:
  Format80Reader(std::span<const uint8_t> source, std::span<uint8_t> destination, size_t limit)
      : src_(source), dst_(destination), limit_(std::min(limit, destination.size())) {}

  bool Run() {
    while (s_ < src_.size()) {
      uint8_t c = src_[s_++];
      if (c == 0x80) return true;
      if (!Command(c)) return false;
    }
    return false;
  }

 private:
  bool Command(uint8_t c) {
    if (c < 0x80) return RelativeCopy(c);
    if (c < 0xC0) return Literal(c & 0x3F);
    if (c < 0xFE) return AbsoluteCopy(c);
    if (c == 0xFE) return Fill();
    return LongCopy();
  }

  bool Has(size_t count) const { return src_.size() - s_ >= count; }
  uint32_t Word() {
    uint32_t value = src_[s_] | (src_[s_ + 1] << 8);
    s_ += 2;
    return value;
  }

  bool RelativeCopy(uint8_t c) {
    if (!Has(1)) return false;
    uint32_t distance = ((c & 0x0Fu) << 8) | src_[s_++];
    return Copy((static_cast<uint32_t>(o_) - distance) & 0xFFFF, (c >> 4) + 3u);
  }

  bool AbsoluteCopy(uint8_t c) {
    if (!Has(2)) return false;
    return Copy(Word(), (c & 0x3Fu) + 3);
  }

  bool LongCopy() {
    if (!Has(4)) return false;
    uint32_t count = Word();
    return Copy(Word(), count);
  }

  bool Literal(size_t count) {
    if (!Has(count) || limit_ - o_ < count) return false;
    std::memcpy(dst_.data() + o_, src_.data() + s_, count);
    s_ += count;
    o_ += count;
    return true;
  }

  bool Fill() {
    if (!Has(3)) return false;
    size_t count = Word();
    if (count == 0) count = 0x10000;
    uint8_t value = src_[s_++];
    if (limit_ - o_ < count) return false;
    std::memset(dst_.data() + o_, value, count);
    o_ += count;
    return true;
  }

  // A range that wraps the 16-bit space copies nothing; count 0 from start 0 is 65536 bytes.
  bool Copy(uint32_t start, uint32_t count) {
    uint32_t end = (start + count + 0xFFFF) & 0xFFFF;
    if (end < start) return true;
    size_t n = end - start + 1;
    if (limit_ - o_ < n || end >= limit_) return false;
    if (start + n <= o_) {
      std::memcpy(dst_.data() + o_, dst_.data() + start, n);
      o_ += n;
      return true;
    }
    for (size_t j = 0; j < n; ++j) dst_[o_++] = dst_[start + j];
    return true;
  }

  std::span<const uint8_t> src_;
  std::span<uint8_t> dst_;
  size_t limit_;
  size_t s_ = 0;
  size_t o_ = 0;
};

// GraphicsIndexOf scans the table; a map uses few template numbers, so each is looked up once.
class TemplateIndexCache {
 public:
  explicit TemplateIndexCache(const Catalogue& catalogue)
      : catalogue_(catalogue), indexes_(0x10000, -1) {}

  uint16_t IndexOf(uint16_t templateNumber) {
    int16_t& index = indexes_[templateNumber];
    if (index < 0) index = GraphicsIndexOf(catalogue_, templateNumber);
    return static_cast<uint16_t>(index);
  }

 private:
  const Catalogue& catalogue_;
  std::vector<int16_t> indexes_;
};

bool ReadSection(std::string_view fileText, std::string_view header, PackedBuffers& buffers) {
  if (!ReadPackedText(fileText, header, buffers.Text)) return false;
  Base64ToBytes(buffers.Text, buffers.Bytes);
  return true;
}

int DecodeInto(std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
               OverlayGridArray& overlays, PackedBuffers& buffers) {
  if (!ReadSection(fileText, kMapPackHeader, buffers)) return kPackedNoMapPack;
  if (!DecodeBlocks(buffers.Bytes, kMapPackBlocks, buffers.Output)) return kPackedMapPackCorrupt;
  StoreTemplates(buffers.Output, catalogue, cells);
  if (!ReadSection(fileText, kOverlayPackHeader, buffers)) {
    return kPackedNoOverlayPack;
  }
  if (!DecodeBlocks(buffers.Bytes, kOverlayPackBlocks, buffers.Output)) {
    return kPackedOverlayPackCorrupt;
  }
  StoreOverlays(buffers.Output, overlays);
  return kPackedOk;
}

bool FolderExists(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec);
}

// The Windows error numbers the messages are worded for.
int OpenErrorCode(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT:
      return FolderExists(path) ? kPackedFileNotFound : kPackedPathNotFound;
    case ENOTDIR:
      return kPackedPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kPackedAccessDenied;
    case ENOMEM:
      return kPackedOutOfMemory;
    case EBADF:
      return kPackedInvalidHandle;
    default:
      return kPackedUnknownOsError;
  }
}

int ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return OpenErrorCode(errno, path);
  std::array<char, 65536> chunk;
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
    text.append(chunk.data(), n);
  if (std::ferror(file.get())) return OpenErrorCode(errno, path);
  return kPackedOk;
}

}  // namespace

std::string_view DecodeResultText(int code) {
  switch (code) {
    case kPackedOk:
      return "";
    case kPackedFileNotFound:
      return "File not found";
    case kPackedPathNotFound:
      return "Directory does not exist";
    case kPackedAccessDenied:
      return "Access denied!\rCheck if file is write protected";
    case kPackedInvalidHandle:
      return "Handle not allowed";
    case kPackedOutOfMemory:
      return "Not enough memory";
    case kPackedMapFileError:
      return "Error while opening/saving MAP-File";
    case kPackedOverlayFileError:
      return "Error while opening/saving OVL-File";
    case kPackedNoMapPack:
      return "Section [MapPack] not found";
    case kPackedNoOverlayPack:
      return "Section [OverlayPack] not found";
    case kPackedMapPackCorrupt:
      return "Error while decompression (MapPack with Format80)";
    case kPackedOverlayPackCorrupt:
      return "Error while decompression (OverlayPack with Format80)";
    default:
      return "Unbekannter Fehler";
  }
}

int DecodePackedSections(const std::filesystem::path& path, const Catalogue& catalogue,
                         CellGridArray& cells, OverlayGridArray& overlays) {
  try {
    std::string text;
    int result = ReadWholeFile(path, text);
    if (result != kPackedOk) return result;
    return DecodePackedText(text, catalogue, cells, overlays);
  } catch (const std::bad_alloc&) {
    return kPackedOutOfMemory;
  }
}

int DecodePackedText(std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
                     OverlayGridArray& overlays) {
  try {
    PackedBuffers buffers;
    return DecodeInto(fileText, catalogue, cells, overlays, buffers);
  } catch (const std::bad_alloc&) {
    return kPackedOutOfMemory;
  }
}

void UnpackMap(Feedback& feedback, const std::filesystem::path& path, const Catalogue& catalogue,
               CellGridArray& cells, OverlayGridArray& overlays) {
  std::error_code ec;
  std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    feedback.ShowCatalogueMessage(kFolderMessage, kIconStop | kStyleOk);
  }
  int result = DecodePackedSections(path, catalogue, cells, overlays);
  if (result == kPackedOk) {
    ConnectWalls(overlays);
    return;
  }
  feedback.ShowBox(kErrorCaption, DecodeResultText(result), kIconStop | kStyleOk);
}

bool ReadPackedText(std::string_view fileText, std::string_view header, std::string& packedText) {
  packedText.clear();
  LineCursor lines(fileText);
  std::string_view line;
  bool found = false;
  while (!found && lines.Next(line)) found = IsHeaderLine(line, header);
  if (!found) return false;
  while (lines.Next(line) && (line.empty() || line.front() != '[')) {
    if (!line.empty() && packedText.size() < kPackedTextSize) AppendDataLine(line, packedText);
  }
  return true;
}

void Base64ToBytes(std::string_view packedText, std::span<uint8_t> packedBytes) {
  std::fill(packedBytes.begin(), packedBytes.end(), 0);
  packedText = packedText.substr(0, kPackedTextSize);
  auto at = [&](size_t i) { return i < packedText.size() ? packedText[i] : '\0'; };
  for (size_t g = 0; g * 4 < kPackedTextSize && g * 3 + 3 <= packedBytes.size(); ++g) {
    char chars[4] = {at(g * 4), at(g * 4 + 1), at(g * 4 + 2), at(g * 4 + 3)};
    uint8_t a = kBase64Values[static_cast<uint8_t>(chars[0])];
    uint8_t b = kBase64Values[static_cast<uint8_t>(chars[1])];
    uint8_t c = kBase64Values[static_cast<uint8_t>(chars[2])];
    uint8_t d = kBase64Values[static_cast<uint8_t>(chars[3])];
    packedBytes[g * 3] = static_cast<uint8_t>((a << 2) | (b >> 4));
    packedBytes[g * 3 + 1] = static_cast<uint8_t>(((b & 0x0F) << 4) | (c >> 2));
    packedBytes[g * 3 + 2] = static_cast<uint8_t>(((c & 0x03) << 6) | d);
    if (chars[0] == '\0' || chars[1] == '\0' || chars[2] == '\0') return;
  }
}

bool DecodeBlocks(std::span<const uint8_t> packedBytes, int blockCount,
                  std::span<uint8_t> blockOutput) {
  if (blockOutput.size() < static_cast<size_t>(blockCount) * kPackedBlockSize) return false;
  size_t position = 0;
  for (int k = 0; k < blockCount; ++k) {
    if (packedBytes.size() < 2 || position > packedBytes.size() - 2) return false;
    size_t length = packedBytes[position] | (packedBytes[position + 1] << 8);
    size_t start = std::min(position + 4, packedBytes.size());
    auto block = blockOutput.subspan(static_cast<size_t>(k) * kPackedBlockSize, kPackedBlockSize);
    if (!Format80Decode(packedBytes.subspan(start), block, kPackedBlockSize)) return false;
    position += 4 + length;
  }
  return true;
}

bool Format80Decode(std::span<const uint8_t> source, std::span<uint8_t> destination, size_t limit) {
  return Format80Reader(source, destination, limit).Run();
}

void StoreTemplates(std::span<const uint8_t> blockOutput, const Catalogue& catalogue,
                    CellGridArray& cells) {
  if (blockOutput.size() < kBlockOutputSize) return;
  TemplateIndexCache cache(catalogue);
  for (int i = 0; i < kMapCells; ++i) {
    auto number = static_cast<uint16_t>(blockOutput[2 * i] | (blockOutput[2 * i + 1] << 8));
    cells[i].Template = cache.IndexOf(number);
  }
  for (int i = 0; i < kMapCells; ++i) cells[i].Icon = blockOutput[kIconOffset + i];
}

int16_t OverlayCodeOf(uint8_t overlayByte) {
  if (overlayByte <= 4 || overlayByte == 24) return 5;
  if (overlayByte <= 8) return 0;
  if (overlayByte <= 12) return 1;
  if (overlayByte == 21) return 3;
  if (overlayByte == 22) return 2;
  return -1;
}

void StoreOverlays(std::span<const uint8_t> blockOutput, OverlayGridArray& overlays) {
  if (blockOutput.size() < static_cast<size_t>(kMapCells)) return;
  for (int i = 0; i < kMapCells; ++i) overlays[i] = OverlayCodeOf(blockOutput[i]);
}

void ConnectWalls(OverlayGridArray& overlays) {
  auto wall = [&](int cell) { return overlays[cell] > 4; };
  for (int i = 0; i < kMapCells; ++i) {
    if (overlays[i] < 5) continue;
    int column = i % kGridColumns;
    int16_t bits = 0;
    if (i >= kGridColumns && wall(i - kGridColumns)) bits |= 1;
    if (column < kGridColumns - 1 && wall(i + 1)) bits |= 2;
    if (i < kMapCells - kGridColumns && wall(i + kGridColumns)) bits |= 4;
    if (column > 0 && wall(i - 1)) bits |= 8;
    overlays[i] = static_cast<int16_t>(overlays[i] + bits);
  }
}

}  // namespace brindle
