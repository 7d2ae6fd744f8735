#include "scenario_io/packed_map_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

constexpr size_t kMapBytes = kMapPackBlocks * kPackedBlockSize;
constexpr size_t kOverlayBytes = kOverlayPackBlocks * kPackedBlockSize;
constexpr size_t kIconOffset = 2 * kMapCells;
constexpr size_t kLineLength = 70;
constexpr uint8_t kNoOverlay = 0xFF;
constexpr int16_t kWallCode = 5;

// What the commands can say: copies of 3 to 10 bytes up to 4095 back in two bytes, of 3 to 64
// bytes from anywhere in three, longer ones in five; fills of any length in four; 1 to 63
// literal bytes after a command byte.
constexpr size_t kMinCopy = 3;
constexpr size_t kShortCopyMax = 10;
constexpr size_t kShortDistanceMax = 4095;
constexpr size_t kMediumCopyMax = 64;
constexpr size_t kLiteralMax = 63;
constexpr uint8_t kEndCommand = 0x80;

struct Choice {
  size_t Length = 0;  // bytes produced; 0 for none
  size_t Cost = 0;    // bytes of the command
  size_t Start = 0;   // copy source in the block
  bool Fill = false;
  long Gain() const { return static_cast<long>(Length) - static_cast<long>(Cost); }
  bool BetterThan(const Choice& other) const {
    return Gain() > other.Gain() || (Gain() == other.Gain() && Length > other.Length);
  }
};

// The cheapest way to copy up to length bytes from start to position p.
Choice CopyChoice(size_t p, size_t start, size_t length) {
  Choice best;
  if (p - start <= kShortDistanceMax) best = {std::min(length, kShortCopyMax), 2, start};
  Choice medium{std::min(length, kMediumCopyMax), 3, start};
  if (medium.BetterThan(best)) best = medium;
  Choice longCopy{length, 5, start};
  if (length > kMediumCopyMax && longCopy.BetterThan(best)) best = longCopy;
  return best;
}

// How many bytes from a and from b agree, at most limit; a < b, the ranges may overlap, as the
// decoder's copies may.
size_t MatchLength(const uint8_t* data, size_t a, size_t b, size_t limit) {
  size_t k = 0;
  for (; k + 8 <= limit; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, data + a + k, 8);
    std::memcpy(&y, data + b + k, 8);
    if (uint64_t diff = x ^ y) {
      int bits = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                            : std::countl_zero(diff);
      return k + static_cast<size_t>(bits) / 8;
    }
  }
  while (k < limit && data[a + k] == data[b + k]) ++k;
  return k;
}

// Greedy parsing with a look one byte ahead, over chains of earlier positions with the same
// three bytes; the chains are cut short so that a block costs about the same whatever it holds.
class Format80Compressor {
 public:
  Format80Compressor(std::span<const uint8_t> block, std::vector<uint8_t>& out)
      : data_(block.data()), size_(block.size()), out_(out) {
    head_.fill(-1);
  }

  void Run() {
    size_t p = 0;
    Choice here = Best(p);
    while (p < size_) {
      Insert(p);
      if (here.Gain() <= 0) {
        here = Best(++p);
        continue;
      }
      // One literal may buy a better command; a long one is seldom beaten that way.
      if (here.Length < kNoLookAhead) {
        Choice next = Best(p + 1);
        if (next.Gain() > here.Gain() + 1) {
          ++p;
          here = next;
          continue;
        }
      }
      FlushLiterals(p);
      Emit(here, p);
      // Inside a long command only its last positions are worth finding again.
      for (size_t q = std::max(p + 1, p + here.Length - std::min(here.Length, kTailInserts));
           q < p + here.Length; ++q) {
        Insert(q);
      }
      p += here.Length;
      literalStart_ = p;
      here = Best(p);
    }
    FlushLiterals(size_);
    out_.push_back(kEndCommand);
  }

 private:
  static constexpr int kHashBits = 13;
  static constexpr int kChainDepth = 96;
  static constexpr size_t kLongEnough = 1024;
  static constexpr size_t kLongRun = 64;
  static constexpr size_t kTailInserts = 64;
  static constexpr size_t kNoLookAhead = 16;

  uint32_t Hash(size_t p) const {
    uint32_t v = data_[p] | (data_[p + 1] << 8) | (data_[p + 2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  void Insert(size_t p) {
    if (p + kMinCopy > size_) return;
    uint32_t h = Hash(p);
    prev_[p] = head_[h];
    head_[h] = static_cast<int16_t>(p);
  }

  Choice Best(size_t p) const {
    Choice best;
    if (p + kMinCopy > size_) return best;
    const size_t remaining = size_ - p;
    size_t run = 1 + MatchLength(data_, p, p + 1, remaining - 1);
    if (run >= kMinCopy) best = {run, 4, 0, true};
    if (run >= kLongRun) return best;  // a copy could hardly do better
    int depth = kChainDepth;
    for (int16_t c = head_[Hash(p)]; c >= 0 && depth-- > 0; c = prev_[c]) {
      auto start = static_cast<size_t>(c);
      if (data_[start] != data_[p] || data_[start + 2] != data_[p + 2]) continue;
      // Past the two-byte copy's lengths only a longer copy is better: test its last byte first.
      if (!best.Fill && best.Length > kShortCopyMax &&
          (best.Length >= remaining || data_[start + best.Length] != data_[p + best.Length])) {
        continue;
      }
      size_t length = MatchLength(data_, start, p, remaining);
      if (length < kMinCopy) continue;
      Choice copy = CopyChoice(p, start, length);
      if (copy.BetterThan(best)) best = copy;
      if (length == remaining || length >= kLongEnough) break;
    }
    return best;
  }

  void FlushLiterals(size_t end) {
    while (literalStart_ < end) {
      size_t n = std::min(end - literalStart_, kLiteralMax);
      out_.push_back(static_cast<uint8_t>(0x80 | n));
      out_.insert(out_.end(), data_ + literalStart_, data_ + literalStart_ + n);
      literalStart_ += n;
    }
  }

  void Word(size_t value) {
    out_.push_back(static_cast<uint8_t>(value));
    out_.push_back(static_cast<uint8_t>(value >> 8));
  }

  void Emit(const Choice& c, size_t p) {
    if (c.Fill) {
      out_.push_back(0xFE);
      Word(c.Length);
      out_.push_back(data_[p]);
    } else if (c.Cost == 2) {
      size_t distance = p - c.Start;
      out_.push_back(static_cast<uint8_t>(((c.Length - kMinCopy) << 4) | (distance >> 8)));
      out_.push_back(static_cast<uint8_t>(distance));
    } else if (c.Cost == 3) {
      out_.push_back(static_cast<uint8_t>(0xC0 + (c.Length - kMinCopy)));
      Word(c.Start);
    } else {
      out_.push_back(0xFF);
      Word(c.Length);
      Word(c.Start);
    }
  }

  const uint8_t* data_;
  size_t size_;
  std::vector<uint8_t>& out_;
  size_t literalStart_ = 0;
  std::array<int16_t, 1 << kHashBits> head_;
  std::array<int16_t, kPackedBlockSize> prev_;
};

using NumberIndexes = std::array<uint8_t, 0x10000>;

// GraphicsIndexOf for every number, as the decoder answers it.
std::unique_ptr<NumberIndexes> IndexesOfNumbers(const Catalogue& catalogue) {
  auto indexes = std::make_unique<NumberIndexes>();
  indexes->fill(255);
  const auto& table = catalogue.GraphicsTable;
  for (size_t i = table.size(); i-- > 0;) {
    (*indexes)[table[i].TemplateNumber] = static_cast<uint8_t>(i);
  }
  return indexes;
}

// The number written for each GraphicsTable index. An entry whose number an earlier entry
// already answers cannot be told apart; "unknown" (255) then takes a number the table lacks.
std::array<uint16_t, 256> NumbersOfIndexes(const Catalogue& catalogue,
                                           const NumberIndexes& indexes) {
  std::array<uint16_t, 256> numbers{};
  for (size_t t = 0; t < numbers.size(); ++t) {
    numbers[t] = catalogue.GraphicsTable[t].TemplateNumber;
  }
  if (indexes[numbers[255]] != 255) {
    uint32_t free = 0xFFFF;
    while (indexes[free] != 255) --free;  // at most 256 of the 65536 numbers are taken
    numbers[255] = static_cast<uint16_t>(free);
  }
  return numbers;
}

constexpr int16_t ShownCode(int16_t code) {
  return code >= kWallCode && code <= kWallCode + 15 ? kWallCode : code;
}

// The first overlay byte that decodes to each code; none (0xFF) for the codes no byte gives.
std::array<uint8_t, 6> OverlayBytesOfCodes() {
  std::array<uint8_t, 6> bytes;
  bytes.fill(kNoOverlay);
  for (int b = 254; b >= 0; --b) {
    int16_t code = OverlayCodeOf(static_cast<uint8_t>(b));
    if (code >= 0 && code <= kWallCode) bytes[static_cast<size_t>(code)] = static_cast<uint8_t>(b);
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> MapPackPayload(const Scenario& s, const Catalogue& catalogue) {
  std::vector<uint8_t> out(kMapBytes);
  const auto indexes = IndexesOfNumbers(catalogue);
  const auto numbers = NumbersOfIndexes(catalogue, *indexes);
  const bool asRead = s.MapPackBytes.size() == kMapBytes;
  for (int i = 0; i < kMapCells; ++i) {
    const MapCell& cell = s.CellGrid[i];
    uint16_t number = numbers[std::min<uint16_t>(cell.Template, 255)];
    auto icon = static_cast<uint8_t>(cell.Icon);
    if (asRead) {
      auto readNumber =
          static_cast<uint16_t>(s.MapPackBytes[2 * i] | (s.MapPackBytes[2 * i + 1] << 8));
      uint8_t readIcon = s.MapPackBytes[kIconOffset + i];
      if ((*indexes)[readNumber] == cell.Template && readIcon == cell.Icon) {
        number = readNumber;
        icon = readIcon;
      }
    }
    out[2 * i] = static_cast<uint8_t>(number);
    out[2 * i + 1] = static_cast<uint8_t>(number >> 8);
    out[kIconOffset + i] = icon;
  }
  return out;
}

std::vector<uint8_t> OverlayPackPayload(const Scenario& s) {
  std::vector<uint8_t> out(kOverlayBytes);
  const auto bytes = OverlayBytesOfCodes();
  const bool asRead = s.OverlayPackBytes.size() == kOverlayBytes;
  for (int i = 0; i < kMapCells; ++i) {
    int16_t shown = ShownCode(s.OverlayGrid[i]);
    if (asRead && OverlayCodeOf(s.OverlayPackBytes[i]) == shown) {
      out[i] = s.OverlayPackBytes[i];
    } else {
      out[i] = shown >= 0 && shown <= kWallCode ? bytes[static_cast<size_t>(shown)] : kNoOverlay;
    }
  }
  return out;
}

void Format80Encode(std::span<const uint8_t> block, std::vector<uint8_t>& out) {
  auto compressor = std::make_unique<Format80Compressor>(
      block.first(std::min(block.size(), kPackedBlockSize)), out);
  compressor->Run();
}

std::vector<uint8_t> PackPayloadBlocks(std::span<const uint8_t> payload) {
  std::vector<uint8_t> out;
  out.reserve(payload.size() / 2);
  for (size_t at = 0; at < payload.size(); at += kPackedBlockSize) {
    auto block = payload.subspan(at, std::min(kPackedBlockSize, payload.size() - at));
    size_t header = out.size();
    out.insert(out.end(),
               {0, 0, static_cast<uint8_t>(block.size()), static_cast<uint8_t>(block.size() >> 8)});
    Format80Encode(block, out);
    size_t length = out.size() - header - 4;
    out[header] = static_cast<uint8_t>(length);
    out[header + 1] = static_cast<uint8_t>(length >> 8);
  }
  return out;
}

std::vector<std::string> Base64Lines(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    text += kAlphabet[(v >> 18) & 63];
    text += kAlphabet[(v >> 12) & 63];
    text += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  std::vector<std::string> lines;
  lines.reserve(text.size() / kLineLength + 1);
  for (size_t at = 0, key = 1; at < text.size(); at += kLineLength, ++key) {
    lines.push_back(std::to_string(key) + "=" + text.substr(at, kLineLength));
  }
  return lines;
}

std::vector<std::string> EncodeMapPackLines(const Scenario& s, const Catalogue& catalogue) {
  return Base64Lines(PackPayloadBlocks(MapPackPayload(s, catalogue)));
}

std::vector<std::string> EncodeOverlayPackLines(const Scenario& s) {
  return Base64Lines(PackPayloadBlocks(OverlayPackPayload(s)));
}

}  // namespace brindle
