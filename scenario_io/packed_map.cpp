#include "scenario_io/packed_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace brindle {
namespace {

constexpr std::string_view kMapPackHeader = "[MapPack]";
constexpr std::string_view kOverlayPackHeader = "[OverlayPack]";
constexpr std::string_view kErrorCaption = "Error while decompression";
constexpr int kFolderMessage = 9;

constexpr std::array<std::pair<int, std::string_view>, 12> kResultTexts{{
    {kPackedOk, ""},
    {kPackedFileNotFound, "File not found"},
    {kPackedPathNotFound, "Directory does not exist"},
    {kPackedAccessDenied, "Access denied!\rCheck if file is write protected"},
    {kPackedInvalidHandle, "Handle not allowed"},
    {kPackedOutOfMemory, "Not enough memory"},
    {kPackedMapFileError, "Error while opening/saving MAP-File"},
    {kPackedOverlayFileError, "Error while opening/saving OVL-File"},
    {kPackedNoMapPack, "Section [MapPack] not found"},
    {kPackedNoOverlayPack, "Section [OverlayPack] not found"},
    {kPackedMapPackCorrupt, "Error while decompression (MapPack with Format80)"},
    {kPackedOverlayPackCorrupt, "Error while decompression (OverlayPack with Format80)"},
}};
constexpr size_t kIconOffset = 2 * kMapCells;

constexpr uint16_t kDirectNumbers = 1024;  // above every real template type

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

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A line the game keeps as an entry: a key and a value around "=", once the comment is cut off.
bool IsEntryLine(std::string_view line) {
  line = line.substr(0, line.find(';'));
  size_t equals = line.find('=');
  return equals != std::string_view::npos && !TrimBlanks(line.substr(0, equals)).empty() &&
         !TrimBlanks(line.substr(equals + 1)).empty();
}

// Whether the section starting at offset start holds an entry before the next line the game
// takes for a header; end receives that line's offset (or the text's size).
bool SectionHoldsEntry(std::string_view text, size_t start, size_t& end) {
  for (size_t at = start; at < text.size();) {
    size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = TrimBlanks(text.substr(at, lineEnd - at));
    if (!line.empty() && line.back() == '\r') line = TrimBlanks(line.substr(0, line.size() - 1));
    if (!line.empty() && line.front() == '[') {
      end = at;
      return false;
    }
    if (IsEntryLine(line)) return true;
    at = lineEnd + 1;
  }
  end = text.size();
  return false;
}

// Offsets of the data of the copies of the sections the game reads, npos for a section no
// line heads, found in one pass over the text: the first copy that holds an entry, else the
// first copy, since the game drops a section without entries.
template <size_t N>
std::array<size_t, N> ChosenSectionStarts(std::string_view text,
                                          const std::array<std::string_view, N>& headers) {
  constexpr size_t npos = std::string_view::npos;
  std::array<size_t, N> first, chosen;
  first.fill(npos);
  chosen.fill(npos);
  size_t open = N;
  for (size_t at = text.find('['); at != npos && open > 0; at = text.find('[', at + 1)) {
    // Only a "[" with nothing but spaces before it on its line can begin a header.
    size_t lineStart = at;
    while (lineStart > 0 && text[lineStart - 1] == ' ') --lineStart;
    if (lineStart > 0 && text[lineStart - 1] != '\n') continue;
    for (size_t k = 0; k < N; ++k) {
      if (chosen[k] != npos || !text.substr(at).starts_with(headers[k])) continue;
      size_t lineEnd = text.find('\n', at);
      std::string_view line = text.substr(lineStart, std::min(lineEnd, text.size()) - lineStart);
      if (lineEnd != npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!IsHeaderLine(line, headers[k])) break;
      size_t next = lineEnd == npos ? text.size() : lineEnd + 1;
      if (first[k] == npos) first[k] = next;
      size_t end = next;
      if (SectionHoldsEntry(text, next, end)) {
        chosen[k] = next;
        --open;
      }
      break;
    }
  }
  for (size_t k = 0; k < N; ++k) {
    if (chosen[k] == npos) chosen[k] = first[k];
  }
  return chosen;
}

// Appends what fits of the line's value, with every "=" read as "A" (zero bits).
void AppendDataLine(std::string_view line, std::string& packedText) {
  size_t equals = line.find('=');
  if (equals != std::string_view::npos) line.remove_prefix(equals + 1);
  line = line.substr(0, kPackedTextSize - packedText.size());
  while (!line.empty()) {
    size_t padding = line.find('=');  // as a rule only at the very end
    packedText.append(line.substr(0, padding));
    if (padding == std::string_view::npos) break;
    packedText += 'A';
    line.remove_prefix(padding + 1);
  }
}

// Joins the section's data lines from its first line on, up to the next line that begins
// with "[".
void JoinDataLines(std::string_view fileText, size_t start, std::string& packedText) {
  packedText.clear();
  LineCursor lines(fileText.substr(start));
  std::string_view line;
  while (lines.Next(line) && (line.empty() || line.front() != '[')) {
    if (!line.empty() && packedText.size() < kPackedTextSize) AppendDataLine(line, packedText);
  }
}

constexpr uint8_t kEndFlag = 0x40;  // marks the NUL that ends the text; the value stays 0

constexpr std::array<uint8_t, 256> MakeBase64Values() {
  std::array<uint8_t, 256> values{};
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) {
    values[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
  }
  values[0] = kEndFlag;
  return values;
}
constexpr std::array<uint8_t, 256> kBase64Values = MakeBase64Values();

// Three bytes from four characters; false when the group holds the end of the text.
inline bool DecodeGroup(const char* group, uint8_t* out) {
  uint8_t a = kBase64Values[static_cast<uint8_t>(group[0])];
  uint8_t b = kBase64Values[static_cast<uint8_t>(group[1])];
  uint8_t c = kBase64Values[static_cast<uint8_t>(group[2])];
  uint8_t d = kBase64Values[static_cast<uint8_t>(group[3])] & 0x3F;
  bool goesOn = ((a | b | c) & kEndFlag) == 0;
  a &= 0x3F;
  b &= 0x3F;
  c &= 0x3F;
  out[0] = static_cast<uint8_t>((a << 2) | (b >> 4));
  out[1] = static_cast<uint8_t>(((b & 0x0F) << 4) | (c >> 2));
  out[2] = static_cast<uint8_t>(((c & 0x03) << 6) | d);
  return goesOn;
}

// Groups that hold no NUL, so none ends the text: three bytes from each four characters.
void DecodeWholeGroups(const char* __restrict text, size_t groups, uint8_t* __restrict out) {
  for (size_t g = 0; g < groups; ++g, text += 4, out += 3) {
    uint32_t v = (kBase64Values[static_cast<uint8_t>(text[0])] << 18) |
                 (kBase64Values[static_cast<uint8_t>(text[1])] << 12) |
                 (kBase64Values[static_cast<uint8_t>(text[2])] << 6) |
                 kBase64Values[static_cast<uint8_t>(text[3])];
    out[0] = static_cast<uint8_t>(v >> 16);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v);
  }
}

// The game's overlay numbers: 0 to 4 and 23 (barbed wire) are walls, 5 to 12 ore and gems, 21
// and 24 wooden crates (24 on water), 22 the steel crate.
constexpr int16_t CodeOfOverlayByte(int overlayByte) {
  if (overlayByte <= 4 || overlayByte == 23) return 5;
  if (overlayByte <= 8) return 0;
  if (overlayByte <= 12) return 1;
  if (overlayByte == 21 || overlayByte == 24) return 3;
  if (overlayByte == 22) return 2;
  return -1;
}

constexpr std::array<int16_t, 256> kOverlayCodes = [] {
  std::array<int16_t, 256> codes{};
  for (int b = 0; b < 256; ++b) codes[b] = CodeOfOverlayByte(b);
  return codes;
}();

// Copies n bytes between ranges that do not overlap, in a few wide moves for the short copies
// that make up most blocks, writing nothing outside the destination range.
inline void CopyApart(uint8_t* out, const uint8_t* from, size_t n) {
  auto move = [&](auto word, size_t at) {
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(out + at, &word, sizeof word);
  };
  if (n >= 16 && n <= 64) {
    for (size_t at = 0; at + 16 < n; at += 16) {
      move(uint64_t{}, at);
      move(uint64_t{}, at + 8);
    }
    move(uint64_t{}, n - 16);
    move(uint64_t{}, n - 8);
  } else if (n >= 8 && n < 16) {
    move(uint64_t{}, 0);
    move(uint64_t{}, n - 8);
  } else if (n >= 4 && n < 8) {
    move(uint32_t{}, 0);
    move(uint32_t{}, n - 4);
  } else if (n > 0 && n < 4) {
    out[0] = from[0];
    out[n / 2] = from[n / 2];
    out[n - 1] = from[n - 1];
  } else if (n > 64) {
    std::memcpy(out, from, n);
  }
}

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
    CopyApart(dst_.data() + o_, src_.data() + s_, count);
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
    uint8_t* out = dst_.data() + o_;
    const uint8_t* from = dst_.data() + start;
    size_t distance = o_ - start;
    o_ += n;
    if (start >= o_ - n) {
      std::memmove(out, from, n);  // a copy from ahead reads the old bytes
    } else if (distance >= n) {
      CopyApart(out, from, n);
    } else if (distance == 1) {
      std::memset(out, *from, n);
    } else {
      // The range reaches the bytes it produces, so they repeat with the period distance.
      CopyApart(out, from, distance);
      for (size_t done = distance; done < n; done *= 2) {
        CopyApart(out + done, out, std::min(done, n - done));
      }
    }
    return true;
  }

  std::span<const uint8_t> src_;
  std::span<uint8_t> dst_;
  size_t limit_;
  size_t s_ = 0;
  size_t o_ = 0;
};

// GraphicsIndexOf for any template number with the table scanned once per decode instead of
// once per cell: a direct table for the numbers of the real types and, as the last entry, the
// answer for every larger number when the catalogue has none; otherwise a search among those.
// The lowest index wins, 255 where no entry matches.
class TemplateIndexer {
 public:
  explicit TemplateIndexer(const Catalogue& catalogue) {
    direct_.fill(255);
    const auto& table = catalogue.GraphicsTable;
    for (size_t i = table.size(); i-- > 0;) {
      uint16_t number = table[i].TemplateNumber;
      if (number < kDirectNumbers) {
        direct_[number] = static_cast<uint8_t>(i);
      } else {
        large_[largeCount_++] = {number, static_cast<uint8_t>(i)};
      }
    }
    std::sort(large_.begin(), large_.begin() + static_cast<std::ptrdiff_t>(largeCount_));
  }

  bool AllDirect() const { return largeCount_ == 0; }
  // Only when AllDirect(): without a branch that runs of clear cells would mispredict.
  uint8_t Direct(uint16_t number) const { return direct_[std::min(number, kDirectNumbers)]; }
  uint8_t operator()(uint16_t number) const {
    if (number < kDirectNumbers) return direct_[number];
    auto end = large_.begin() + static_cast<std::ptrdiff_t>(largeCount_);
    auto it = std::lower_bound(large_.begin(), end, std::pair<uint16_t, uint8_t>{number, 0});
    return it != end && it->first == number ? it->second : 255;
  }

 private:
  std::array<uint8_t, kDirectNumbers + 1> direct_;
  std::array<std::pair<uint16_t, uint8_t>, std::tuple_size_v<decltype(Catalogue::GraphicsTable)>>
      large_;
  size_t largeCount_ = 0;
};

template <typename IndexOf>
void StoreCells(std::span<const uint8_t> blockOutput, IndexOf indexOf, CellGridArray& cells) {
  const uint8_t* __restrict numbers = blockOutput.data();
  const uint8_t* __restrict icons = numbers + kIconOffset;
  TMapCell* __restrict out = cells.data();
  for (int i = 0; i < kMapCells; ++i) {
    uint16_t number;
    std::memcpy(&number, numbers + 2 * i, 2);
    if constexpr (std::endian::native == std::endian::big)
      number = static_cast<uint16_t>((number >> 8) | (number << 8));
    out[i] = {indexOf(number), icons[i]};
  }
}

void StoreTemplatesWith(std::span<const uint8_t> blockOutput, const TemplateIndexer& indexer,
                        CellGridArray& cells) {
  if (indexer.AllDirect()) {
    StoreCells(
        blockOutput, [&](uint16_t n) { return indexer.Direct(n); }, cells);
  } else {
    StoreCells(blockOutput, indexer, cells);
  }
}

// The working buffers of one decode. The block output starts zero-filled and keeps the template
// data under the overlay blocks; the others are written in full before they are read.
struct Buffers {
  Buffers() { Text.reserve(kPackedTextSize); }
  std::string Text;
  std::array<uint8_t, kPackedBytesSize> Bytes;
  std::array<uint8_t, kBlockOutputSize> Output{};
};

// False when no line heads the section (start is npos).
bool ReadSectionAt(std::string_view fileText, size_t start, std::string& text,
                   std::span<uint8_t> packedBytes) {
  if (start == std::string_view::npos) return false;
  JoinDataLines(fileText, start, text);
  Base64ToBytes(text, packedBytes);
  return true;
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

}  // namespace

int ReadScenarioText(const std::filesystem::path& path, std::string& text) {
  std::string reason;
  return ReadScenarioText(path, text, reason);
}

int ReadScenarioText(const std::filesystem::path& path, std::string& text, std::string& reason,
                     uintmax_t limit) {
  text.clear();
  reason.clear();
  auto failed = [&](int number) {
    int code = OpenErrorCode(number, path);
    reason = number == EISDIR ? "is a folder, not a file" : std::strerror(number);
    text = std::string();
    return code;
  };
  // Without O_NONBLOCK, opening a pipe would wait for a writer before the check below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(errno);
  if (S_ISDIR(info.st_mode)) return failed(EISDIR);
  if (!S_ISREG(info.st_mode)) {
    reason = "is not a regular file (a device, a pipe or a socket); only files are read";
    return kPackedAccessDenied;
  }
  auto tooLarge = [&] {
    reason = "larger than " + std::to_string(limit >> 20) + " MB, too large for a scenario";
    text = std::string();
    return kPackedOutOfMemory;
  };
  if (static_cast<uintmax_t>(info.st_size) > limit) return tooLarge();
  try {
    // A file may grow while it is read: never more than the limit is taken from it.
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t done = 0;
    for (;;) {
      if (done == text.size()) {
        if (text.size() > limit) return tooLarge();
        text.resize(std::min<size_t>(text.size() * 2, limit + 1));
      }
      ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(errno);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    text.resize(done);
    return kPackedOk;
  } catch (const std::bad_alloc&) {
    text = std::string();
    reason = "not enough memory";
    return kPackedOutOfMemory;
  }
}

std::string_view DecodeResultText(int code) {
  for (const auto& [known, text] : kResultTexts) {
    if (known == code) return text;
  }
  return "Unbekannter Fehler";
}

int DecodePackedText(std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
                     OverlayGridArray& overlays, PackedMapBytes* asRead) {
  try {
    if (asRead) *asRead = {};
    auto b = std::make_unique<Buffers>();
    const auto [mapStart, overlayStart] =
        ChosenSectionStarts<2>(fileText, {kMapPackHeader, kOverlayPackHeader});
    if (!ReadSectionAt(fileText, mapStart, b->Text, b->Bytes)) return kPackedNoMapPack;
    if (!DecodeBlocks(b->Bytes, kMapPackBlocks, b->Output)) return kPackedMapPackCorrupt;
    StoreTemplatesWith(b->Output, TemplateIndexer(catalogue), cells);
    if (asRead) asRead->Map.assign(b->Output.begin(), b->Output.end());
    if (!ReadSectionAt(fileText, overlayStart, b->Text, b->Bytes)) return kPackedNoOverlayPack;
    if (!DecodeBlocks(b->Bytes, kOverlayPackBlocks, b->Output)) return kPackedOverlayPackCorrupt;
    StoreOverlays(b->Output, overlays);
    if (asRead) asRead->Overlay.assign(b->Output.begin(), b->Output.begin() + kMapCells);
    return kPackedOk;
  } catch (const std::bad_alloc&) {
    return kPackedOutOfMemory;
  }
}

void ShowUnpackResult(Feedback& feedback, const std::filesystem::path& path, int result) {
  std::error_code ec;
  std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    feedback.ShowCatalogueMessage(kFolderMessage, kIconStop | kStyleOk);
  }
  if (result != kPackedOk) {
    feedback.ShowBox(kErrorCaption, DecodeResultText(result), kIconStop | kStyleOk);
  }
}

int UnpackMap(Feedback& feedback, const std::filesystem::path& path, int readResult,
              std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
              OverlayGridArray& overlays, PackedMapBytes* asRead) {
  if (asRead) *asRead = {};
  int result = readResult == kPackedOk
                   ? DecodePackedText(fileText, catalogue, cells, overlays, asRead)
                   : readResult;
  if (result == kPackedOk) ConnectWalls(overlays);
  ShowUnpackResult(feedback, path, result);
  return result;
}

bool ReadPackedText(std::string_view fileText, std::string_view header, std::string& packedText) {
  size_t start = ChosenSectionStarts<1>(fileText, {header})[0];
  packedText.clear();
  if (start == std::string_view::npos) return false;
  JoinDataLines(fileText, start, packedText);
  return true;
}

void Base64ToBytes(std::string_view packedText, std::span<uint8_t> packedBytes) {
  packedText = packedText.substr(0, kPackedTextSize);
  const size_t groups = std::min(kPackedTextSize / 4, packedBytes.size() / 3);
  const char* text = packedText.data();
  uint8_t* out = packedBytes.data();
  // Only a NUL ends the text early, so the groups before the first one need no check.
  const size_t clean = std::min({packedText.find('\0'), packedText.size(), groups * 4}) / 4;
  DecodeWholeGroups(text, clean, out);
  size_t g = clean;
  size_t written = g * 3;
  for (bool goesOn = true; goesOn && g < groups && g * 4 < packedText.size(); ++g) {
    std::array<char, 4> group{};  // the text's end reads as zeros
    packedText.substr(g * 4).copy(group.data(), group.size());
    goesOn = DecodeGroup(group.data(), out + g * 3);
    written = g * 3 + 3;
  }
  std::fill(packedBytes.begin() + static_cast<std::ptrdiff_t>(written), packedBytes.end(), 0);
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
  StoreTemplatesWith(blockOutput, TemplateIndexer(catalogue), cells);
}

int16_t OverlayCodeOf(uint8_t overlayByte) { return kOverlayCodes[overlayByte]; }

void StoreOverlays(std::span<const uint8_t> blockOutput, OverlayGridArray& overlays) {
  if (blockOutput.size() < static_cast<size_t>(kMapCells)) return;
  const uint8_t* __restrict bytes = blockOutput.data();
  int16_t* __restrict codes = overlays.data();
  for (int i = 0; i < kMapCells; ++i) codes[i] = kOverlayCodes[bytes[i]];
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
