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

#include "model/cpu_features.h"
#include "model/wall_links.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define BRINDLE_AVX2_PATHS 1
#endif

namespace brindle {
namespace {

constexpr std::string_view kMapPackHeader = "[MapPack]";
constexpr std::string_view kOverlayPackHeader = "[OverlayPack]";
constexpr std::string_view kErrorCaption = "Error while decompression";
constexpr int kFolderMessage = 9;

constexpr std::array<std::pair<int, std::string_view>, 13> kResultTexts{{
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
    {kPackedWideText,
     "The file is Unicode text (UTF-16 or UTF-32), not a scenario's 8-bit text.\rSave it as "
     "ANSI (Windows-1252) text and open it again."},
}};
constexpr size_t kIconOffset = 2 * kMapCells;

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

// The end of the line from p on, with the loader's rule (ForEachLine): LF, CR LF and a lone CR
// each end a line, so CR CR LF ends a line and an empty one, as LF CR does. Returns where the
// line's text ends and sets next to where the next line begins.
const char* LineEnd(const char* p, const char* end, const char*& next) {
  const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
  const char* stop = newline ? newline : end;
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
  if (cr) {
    next = cr + 1 == newline ? newline + 1 : cr + 1;
    return cr;
  }
  next = newline ? newline + 1 : end;
  return stop;
}

size_t LineEnd(std::string_view text, size_t at, size_t& next) {
  const char* begin = text.data();
  const char* after = nullptr;
  const char* stop = LineEnd(begin + at, begin + text.size(), after);
  next = static_cast<size_t>(after - begin);
  return static_cast<size_t>(stop - begin);
}

bool IsLineBreak(char ch) { return ch == '\n' || ch == '\r'; }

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
    size_t next = 0;
    const size_t lineEnd = LineEnd(text, at, next);
    std::string_view line = TrimBlanks(text.substr(at, lineEnd - at));
    if (!line.empty() && line.front() == '[') {
      end = at;
      return false;
    }
    if (IsEntryLine(line)) return true;
    at = next;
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
    if (lineStart > 0 && !IsLineBreak(text[lineStart - 1])) continue;
    for (size_t k = 0; k < N; ++k) {
      // The letter after "[" first: most sections are others, and a call to compare costs more.
      const std::string_view header = headers[k];
      if (chosen[k] != npos ||
          (header.size() > 1 && (at + 1 >= text.size() || text[at + 1] != header[1])) ||
          !text.substr(at).starts_with(header)) {
        continue;
      }
      size_t next = 0;
      const size_t lineEnd = LineEnd(text, at, next);
      std::string_view line = text.substr(lineStart, lineEnd - lineStart);
      if (!IsHeaderLine(line, headers[k])) break;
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

#if BRINDLE_AVX2_PATHS
// Sixteen characters at a time (SSE2, which every x86-64 has): bits of the places of ch.
inline uint32_t PlacesOf(__m128i chars, char ch) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, _mm_set1_epi8(ch))));
}
#endif

// LineEnd for the line from p, also giving its first "=" (null when it has none): in one pass
// of sixteen characters a step where it can, since the lines of a packed section are long.
const char* ScanLine(const char* p, const char* end, const char*& equals, const char*& next) {
  equals = nullptr;
  const char* q = p;
#if BRINDLE_AVX2_PATHS
  for (; end - q >= 16; q += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const uint32_t breaks = PlacesOf(chars, '\n') | PlacesOf(chars, '\r');
    // Only an "=" before the line's end counts.
    const uint32_t before = breaks ? (breaks & (0u - breaks)) - 1 : 0xFFFFu;
    if (const uint32_t eq = PlacesOf(chars, '=') & before; eq && !equals) {
      equals = q + std::countr_zero(eq);
    }
    if (breaks) {
      const char* stop = q + std::countr_zero(breaks);
      next = *stop == '\r' && stop + 1 < end && stop[1] == '\n' ? stop + 2 : stop + 1;
      return stop;
    }
  }
#endif
  const char* stop = LineEnd(q, end, next);
  if (!equals) equals = static_cast<const char*>(std::memchr(q, '=', stop - q));
  return stop;
}

// Copies n characters of a line's value to `to`, every "=" as "A". Sixteen at a time while
// room characters can be written at `to` and readable read from `from`.
void CopyValue(char* __restrict to, const char* __restrict from, size_t n, size_t room,
               size_t readable) {
  size_t i = 0;
#if BRINDLE_AVX2_PATHS
  const __m128i equals = _mm_set1_epi8('=');
  const __m128i a = _mm_set1_epi8('A');
  for (; i < n && i + 16 <= room && i + 16 <= readable; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i eq = _mm_cmpeq_epi8(chars, equals);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_or_si128(_mm_andnot_si128(eq, chars), _mm_and_si128(eq, a)));
  }
#endif
  for (; i < n; ++i) to[i] = from[i] == '=' ? 'A' : from[i];
}

// Joins the section's data lines from offset start on (lines ended as the loader ends them), up
// to the next line that begins with "[", into out (kPackedTextSize characters at most); returns the
// count. Of each line the value after its first "=" is taken (the whole line without one), every
// further "=" read as "A".
size_t JoinDataLines(std::string_view fileText, size_t start, char* out) {
  const char* p = fileText.data() + start;
  const char* const end = fileText.data() + fileText.size();
  size_t size = 0;
  while (p < end) {
    const char* equals = nullptr;
    const char* next = nullptr;
    const char* lineEnd = ScanLine(p, end, equals, next);
    if (lineEnd > p && *p == '[') break;
    if (lineEnd > p && size < kPackedTextSize) {
      const char* value = equals ? equals + 1 : p;
      size_t n = std::min(static_cast<size_t>(lineEnd - value), kPackedTextSize - size);
      // The copy may write past the value's end, where the next line's value goes.
      CopyValue(out + size, value, n, kPackedTextSize - size, static_cast<size_t>(end - value));
      size += n;
    }
    p = next;
  }
  return size;
}

constexpr uint8_t kEndFlag = 0x40;  // marks the NUL that ends the text; the value stays 0

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<uint8_t, 256> MakeBase64Values() {
  std::array<uint8_t, 256> values{};
  for (size_t i = 0; i < kBase64Alphabet.size(); ++i) {
    values[static_cast<uint8_t>(kBase64Alphabet[i])] = static_cast<uint8_t>(i);
  }
  values[0] = kEndFlag;
  return values;
}
constexpr std::array<uint8_t, 256> kBase64Values = MakeBase64Values();

// For the k-th character of a group, its six bits already in place in the little-endian word of
// the group's three bytes, so that a group takes four loads, three ORs and one store.
constexpr std::array<std::array<uint32_t, 256>, 4> MakePlacedValues() {
  std::array<std::array<uint32_t, 256>, 4> placed{};
  for (int c = 1; c < 256; ++c) {  // the NUL never reaches these tables
    uint32_t v = kBase64Values[c];
    placed[0][c] = v << 2;
    placed[1][c] = (v >> 4) | ((v & 0x0F) << 12);
    placed[2][c] = ((v >> 2) << 8) | ((v & 0x03) << 22);
    placed[3][c] = v << 16;
  }
  return placed;
}
constexpr std::array<std::array<uint32_t, 256>, 4> kPlacedValues = MakePlacedValues();

inline uint32_t GroupWord(const char* text) {
  return kPlacedValues[0][static_cast<uint8_t>(text[0])] |
         kPlacedValues[1][static_cast<uint8_t>(text[1])] |
         kPlacedValues[2][static_cast<uint8_t>(text[2])] |
         kPlacedValues[3][static_cast<uint8_t>(text[3])];
}

inline void StoreLittle(uint8_t* out, uint32_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  std::memcpy(out, &word, 4);
}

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

#if BRINDLE_AVX2_PATHS
bool HasAvx2() { return Cpu().Avx2; }
bool HasAvx512Vbmi() { return Cpu().Avx512Vbmi; }

// Each character's six bits, as kBase64Values gives them (0 for a character outside the
// alphabet), 32 at a time: a mask per range of the alphabet picks its offset.
__attribute__((target("avx2"))) inline __m256i InRange(__m256i c, char low, char high) {
  const __m256i t = _mm256_sub_epi8(c, _mm256_set1_epi8(low));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(t, _mm256_set1_epi8(static_cast<char>(high - low))), t);
}

__attribute__((target("avx2"))) inline __m256i Base64Values(__m256i c) {
  const __m256i upper =
      _mm256_and_si256(InRange(c, 'A', 'Z'), _mm256_sub_epi8(c, _mm256_set1_epi8('A')));
  const __m256i lower =
      _mm256_and_si256(InRange(c, 'a', 'z'), _mm256_sub_epi8(c, _mm256_set1_epi8('a' - 26)));
  const __m256i digit =
      _mm256_and_si256(InRange(c, '0', '9'), _mm256_add_epi8(c, _mm256_set1_epi8(52 - '0')));
  const __m256i plus =
      _mm256_and_si256(_mm256_cmpeq_epi8(c, _mm256_set1_epi8('+')), _mm256_set1_epi8(62));
  const __m256i slash =
      _mm256_and_si256(_mm256_cmpeq_epi8(c, _mm256_set1_epi8('/')), _mm256_set1_epi8(63));
  return _mm256_or_si256(_mm256_or_si256(upper, lower),
                         _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
}

// Eight groups a step, 24 bytes from 32 characters; stops while a 32-byte store still ends
// inside the groups' bytes. Returns the groups done.
__attribute__((target("avx2"))) size_t DecodeGroupsAvx2(const char* text, size_t groups,
                                                        uint8_t* out) {
  // Per group: six bits each into one word a << 18 | b << 12 | c << 6 | d, then its three bytes
  // high first, packed to the front.
  const __m256i pairs = _mm256_set1_epi32(0x01400140);
  const __m256i quads = _mm256_set1_epi32(0x00011000);
  const __m256i bytes = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2,
                                         1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i front = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  size_t g = 0;
  for (; g + 8 + 3 <= groups; g += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 4 * g));
    __m256i v = _mm256_maddubs_epi16(Base64Values(c), pairs);
    v = _mm256_madd_epi16(v, quads);
    v = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, bytes), front);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * g), v);
  }
  return g;
}

// Sixteen groups a step, 48 bytes from 64 characters: the six bits of each character from a
// byte permute of a 128-entry table (0 past it), combined as in DecodeGroupsAvx2, and the bytes
// picked into place by one more permute. Stops while a 64-byte store still ends inside the
// groups' bytes; returns the groups done.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t DecodeGroupsVbmi(const char* text,
                                                                               size_t groups,
                                                                               uint8_t* out) {
  alignas(64) uint8_t values[128], picks[64];
  for (int c = 0; c < 128; ++c) values[c] = kBase64Values[c] & 0x3F;
  for (int j = 0; j < 64; ++j) picks[j] = static_cast<uint8_t>(4 * (j / 3) + 2 - j % 3);
  const __m512i lowValues = _mm512_load_si512(values);
  const __m512i highValues = _mm512_load_si512(values + 64);
  const __m512i pick = _mm512_load_si512(picks);
  const __m512i pairs = _mm512_set1_epi32(0x01400140);
  const __m512i quads = _mm512_set1_epi32(0x00011000);
  size_t g = 0;
  for (; g + 16 + 6 <= groups; g += 16) {
    const __m512i c = _mm512_loadu_si512(text + 4 * g);
    const __mmask64 ascii = ~_mm512_movepi8_mask(c);
    __m512i v = _mm512_maskz_permutex2var_epi8(ascii, lowValues, c, highValues);
    v = _mm512_madd_epi16(_mm512_maddubs_epi16(v, pairs), quads);
    // The zero-masked form with every lane kept: GCC 12 warns of the plain one's undefined
    // pass-through value.
    _mm512_storeu_si512(out + 3 * g, _mm512_maskz_permutexvar_epi8(~__mmask64{0}, pick, v));
  }
  return g;
}
#endif

// Groups that hold no NUL, so none ends the text. Each but the last stores four bytes, the
// fourth overwritten by the next group, so nothing is written past groups * 3 bytes.
void DecodeWholeGroups(const char* __restrict text, size_t groups, uint8_t* __restrict out) {
#if BRINDLE_AVX2_PATHS
  if (HasAvx512Vbmi()) {
    const size_t done = DecodeGroupsVbmi(text, groups, out);
    text += 4 * done;
    out += 3 * done;
    groups -= done;
  }
  if (HasAvx2()) {
    const size_t done = DecodeGroupsAvx2(text, groups, out);
    text += 4 * done;
    out += 3 * done;
    groups -= done;
  }
#endif
  if (groups == 0) return;
  for (size_t g = 1; g < groups; ++g, text += 4, out += 3) StoreLittle(out, GroupWord(text));
  uint32_t last = GroupWord(text);
  out[0] = static_cast<uint8_t>(last);
  out[1] = static_cast<uint8_t>(last >> 8);
  out[2] = static_cast<uint8_t>(last >> 16);
}

// Decodes the text's groups into out (room for kPackedBytesSize bytes at most, its size);
// returns the count of bytes written. Every byte after those is zero in the game's buffer.
size_t DecodeBase64(std::string_view packedText, std::span<uint8_t> packedBytes) {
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
  return written;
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

// How far past a position the word moves of the common commands may write, and the room the
// working buffers leave past their end for them.
constexpr size_t kWideRun = 80;
constexpr size_t kSlack = kWideRun;

// Sixteen bytes, loaded before they are stored.
inline void Move16(uint8_t* to, const uint8_t* from) {
  uint8_t bytes[16];
  std::memcpy(bytes, from, sizeof bytes);
  std::memcpy(to, bytes, sizeof bytes);
}

// Eight bytes as a little-endian word, the first byte lowest.
inline uint64_t Load64(const uint8_t* from) {
  uint64_t word;
  std::memcpy(&word, from, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline void Store64(uint8_t* to, uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(to, &word, 8);
}

// A copy from fewer than 8 bytes back repeats its first `distance` bytes: those spread over a
// word by one multiplication (the copies do not overlap, so nothing carries), and the next word
// is the same pattern moved on by 8 bytes, made by two shifts. From 8 back (index 8), the word
// itself repeats.
struct ShortPeriod {
  uint64_t Mask = ~uint64_t{0};
  uint64_t Spread = 1;
  int Right = 0;
  int Left = 0;
};

constexpr std::array<ShortPeriod, 9> kShortPeriods = [] {
  std::array<ShortPeriod, 9> periods{};
  for (int d = 1; d < 8; ++d) {
    ShortPeriod& p = periods[d];
    p.Mask = (uint64_t{1} << (8 * d)) - 1;
    p.Spread = 0;
    for (int at = 0; at < 8; at += d) p.Spread |= uint64_t{1} << (8 * at);
    p.Right = 8 * (8 % d);
    p.Left = 8 * (d - 8 % d);
  }
  return periods;
}();

inline uint64_t NextPeriodWord(uint64_t word, const ShortPeriod& p) {
  return (word >> p.Right) | (word << p.Left);
}

// Decodes one block of Format80 commands into out, at most limit bytes; produced receives how
// far it got, also on failure. Every read of the source is checked against its size. Bytes of
// out past the position reached may be overwritten up to capacity, so a copy reads out only
// below that position, where every byte is final; a copy of bytes not yet produced reads them
// from old (limit bytes), which holds what the block held before.
bool DecodeBlock(const uint8_t* src, size_t srcSize, uint8_t* out, size_t capacity,
                 const uint8_t* old, size_t limit, size_t& produced) {
  size_t s = 0;
  size_t o = 0;
  // The common commands take a path of whole-word moves while kWideRun bytes can be read, and
  // written below both capacity and limit, so that their counts (64 at most) need no check; and
  // below positions where the commands' 16-bit arithmetic could wrap.
  const size_t readEnd = srcSize > kWideRun ? srcSize - kWideRun : 0;
  const size_t writeEnd = std::min<size_t>({capacity > kWideRun ? capacity - kWideRun : 0,
                                            limit > kWideRun ? limit - kWideRun : 0, 0xFF00});

  // A range that wraps the 16-bit space copies nothing; count 0 from start 0 is 65536 bytes.
  auto copy = [&](uint32_t start, uint32_t count) {
    uint32_t last = (start + count + 0xFFFF) & 0xFFFF;
    if (last < start) return true;
    size_t n = last - start + 1;
    if (limit - o < n || last >= limit) return false;
    uint8_t* to = out + o;
    const uint8_t* from = out + start;
    size_t distance = o - start;
    if (start >= o) {
      std::memcpy(to, old + start, n);  // a copy from ahead reads the old bytes
    } else if (distance >= n) {
      CopyApart(to, from, n);
    } else if (distance == 1) {
      std::memset(to, *from, n);
    } else {
      // The range reaches the bytes it produces, so they repeat with the period distance.
      CopyApart(to, from, distance);
      for (size_t done = distance; done < n; done *= 2) {
        CopyApart(to + done, to, std::min(done, n - done));
      }
    }
    o += n;
    return true;
  };
  auto word = [&] {
    uint32_t value = src[s] | (src[s + 1] << 8);
    s += 2;
    return value;
  };

  for (;;) {
    if (s < readEnd && o < writeEnd) {
      const uint32_t c = src[s];
      uint8_t* to = out + o;
      if (c < 0x80) {
        const size_t distance = ((c & 0x0Fu) << 8) | src[s + 1];
        const size_t n = (c >> 4) + 3;  // 10 at most
        // Loads come before the stores, since a load that overlaps a store just made waits for
        // it. A copy apart from the bytes it produces is one 16-byte move; one from at most 8
        // bytes back repeats them, spread over two words. Few instructions: the commands are
        // short, so this path's length is most of a block's time.
        if (distance >= n && distance <= o) {
          Move16(to, to - distance);
          s += 2;
          o += n;
          continue;
        }
        if (distance != 0 && distance <= 8 && distance <= o) {
          const ShortPeriod& p = kShortPeriods[distance];
          const uint64_t w = (Load64(to - distance) & p.Mask) * p.Spread;
          Store64(to, w);
          Store64(to + 8, NextPeriodWord(w, p));
          s += 2;
          o += n;
          continue;
        }
      } else if (c < 0xC0) {
        const size_t n = c & 0x3F;
        if (n != 0) {
          const uint8_t* from = src + s + 1;
          std::memcpy(to, from, 16);
          for (size_t at = 16; at < n; at += 16) std::memcpy(to + at, from + at, 16);
          s += 1 + n;
          o += n;
          continue;
        }
      } else if (c < 0xFE) {
        const size_t start = src[s + 1] | (src[s + 2] << 8);
        const size_t n = (c & 0x3F) + 3;
        // From 16 bytes back or more, each move reads only bytes that are final.
        if (start + 16 <= o) {
          const uint8_t* from = out + start;
          // 64 bytes at most: 0xFE and 0xFF are other commands.
          for (size_t at = 0; at < 64; at += 16) std::memcpy(to + at, from + at, 16);
          s += 3;
          o += n;
          continue;
        }
      }
    }
    // Any command, checked step by step.
    if (s >= srcSize) break;
    uint8_t c = src[s++];
    if (c < 0x80) {
      if (s == srcSize) break;
      uint32_t distance = ((c & 0x0Fu) << 8) | src[s++];
      if (!copy((static_cast<uint32_t>(o) - distance) & 0xFFFF, (c >> 4) + 3u)) break;
    } else if (c < 0xC0) {
      if (c == 0x80) {
        produced = o;
        return true;
      }
      size_t count = c & 0x3F;
      if (srcSize - s < count || limit - o < count) break;
      CopyApart(out + o, src + s, count);
      s += count;
      o += count;
    } else if (c < 0xFE) {
      if (srcSize - s < 2) break;
      uint32_t start = word();
      if (!copy(start, (c & 0x3Fu) + 3)) break;
    } else if (c == 0xFE) {
      if (srcSize - s < 3) break;
      size_t count = word();
      if (count == 0) count = 0x10000;
      uint8_t value = src[s++];
      if (limit - o < count) break;
      std::memset(out + o, value, count);
      o += count;
    } else {
      if (srcSize - s < 4) break;
      uint32_t count = word();
      uint32_t start = word();
      if (!copy(start, count)) break;
    }
  }
  produced = o;
  return false;
}

// Walks the blocks by their 4-byte headers, decodeOne(k, bytes from the block's start) for each
// in turn; false at a header past the bytes or at the first block that fails.
template <typename DecodeOne>
bool ForEachBlock(std::span<const uint8_t> packedBytes, int blockCount, DecodeOne decodeOne) {
  size_t position = 0;
  for (int k = 0; k < blockCount; ++k) {
    if (packedBytes.size() < 2 || position > packedBytes.size() - 2) return false;
    size_t length = packedBytes[position] | (packedBytes[position + 1] << 8);
    size_t start = std::min(position + 4, packedBytes.size());
    if (!decodeOne(static_cast<size_t>(k), packedBytes.subspan(start))) return false;
    position += 4 + length;
  }
  return true;
}

// Decompresses blockCount blocks into consecutive 8192-byte parts of out, each over the old
// bytes at the same place in old (zeros when old is null); out has room for kSlack bytes more.
// Each block is completed with its old bytes past what it produced.
bool DecodeBlocksInto(std::span<const uint8_t> packedBytes, int blockCount, uint8_t* out,
                      const uint8_t* old) {
  static constexpr std::array<uint8_t, kPackedBlockSize> kZeros{};
  const size_t capacity = static_cast<size_t>(blockCount) * kPackedBlockSize + kSlack;
  return ForEachBlock(packedBytes, blockCount, [&](size_t k, std::span<const uint8_t> source) {
    size_t offset = k * kPackedBlockSize;
    const uint8_t* blockOld = old ? old + offset : kZeros.data();
    size_t produced = 0;
    if (!DecodeBlock(source.data(), source.size(), out + offset, capacity - offset, blockOld,
                     kPackedBlockSize, produced)) {
      return false;
    }
    std::memcpy(out + offset + produced, blockOld + produced, kPackedBlockSize - produced);
    return true;
  });
}

// GraphicsIndexOf for every template number at once: the lowest index of an entry with the
// number, 255 where none has it. Built for the last catalogue its thread decoded with, and kept
// while the catalogue's numbers stay the same, which is checked on every use.
class TemplateIndex {
 public:
  static constexpr size_t kEntries = std::tuple_size_v<decltype(Catalogue::GraphicsTable)>;
  // Three bytes past the last number, so that a 4-byte gather at any number stays inside.
  using Table = std::array<uint8_t, 0x10000 + 3>;

  const Table& For(const Catalogue& catalogue) {
    const auto& entries = catalogue.GraphicsTable;
    bool same = built_;
    for (size_t i = 0; i < kEntries; ++i) same &= numbers_[i] == entries[i].TemplateNumber;
    if (!same) {
      index_.fill(255);
      for (size_t i = kEntries; i-- > 0;) {
        numbers_[i] = entries[i].TemplateNumber;
        index_[numbers_[i]] = static_cast<uint8_t>(i);
      }
      built_ = true;
    }
    return index_;
  }

 private:
  bool built_ = false;
  std::array<uint16_t, kEntries> numbers_;
  Table index_;
};
static_assert(TemplateIndex::kEntries <= 256, "indexes are bytes");
static_assert(sizeof(MapCell) == 4);

#if BRINDLE_AVX2_PATHS
// Sixteen cells a step: each index gathered with its neighbours and masked to its byte, the
// icons widened beside them. A step of one template number (open ground, water) looks it up
// once, since gathers are slow.
__attribute__((target("avx2"))) void StoreCellsAvx2(const uint8_t* numbers, const uint8_t* icons,
                                                    const uint8_t* index, uint8_t* out) {
  const __m256i low = _mm256_set1_epi32(0xFF);
  const int* table = reinterpret_cast<const int*>(index);
  for (int i = 0; i < kMapCells; i += 16) {
    __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(numbers + 2 * i));
    __m128i icon = _mm_loadu_si128(reinterpret_cast<const __m128i*>(icons + i));
    __m256i first = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(pairs));
    __m256i second = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(pairs, 1));
    const int head = numbers[2 * i] | (numbers[2 * i + 1] << 8);
    const __m256i same = _mm256_cmpeq_epi16(pairs, _mm256_set1_epi16(static_cast<short>(head)));
    if (_mm256_movemask_epi8(same) == -1) {
      first = second = _mm256_set1_epi32(index[head]);
    } else {
      first = _mm256_and_si256(_mm256_i32gather_epi32(table, first, 1), low);
      second = _mm256_and_si256(_mm256_i32gather_epi32(table, second, 1), low);
    }
    first = _mm256_or_si256(first, _mm256_slli_epi32(_mm256_cvtepu8_epi32(icon), 16));
    second = _mm256_or_si256(second,
                             _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(icon, 8)), 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 32), second);
  }
}

// Sixty-four cells a step without gathers: the indexes of numbers below 512 (every number the
// game's templates use) sit in eight registers, and a byte permute looks up 64 of them at once
// in each quarter of them; 0xFFFF (no template) takes its own index, and a step with any other
// number looks those up one by one.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void StoreCellsVbmi(const uint8_t* numbers,
                                                                           const uint8_t* icons,
                                                                           const uint8_t* index,
                                                                           uint8_t* out) {
  __m512i table[8];
  for (int k = 0; k < 8; ++k) table[k] = _mm512_loadu_si512(index + 64 * k);
  const __m512i clear = _mm512_set1_epi8(static_cast<char>(index[0xFFFF]));
  alignas(64) uint8_t lowPicks[64], highPicks[64];
  for (int k = 0; k < 64; ++k) {
    lowPicks[k] = static_cast<uint8_t>(2 * k);
    highPicks[k] = static_cast<uint8_t>(2 * k + 1);
  }
  const __m512i lowPick = _mm512_load_si512(lowPicks);
  const __m512i highPick = _mm512_load_si512(highPicks);
  constexpr __mmask64 kIndexAndIcon = 0x5555555555555555;
  __m512i cellPick[4];
  for (int q = 0; q < 4; ++q) {
    alignas(64) uint8_t picks[64];
    for (int j = 0; j < 16; ++j) {
      picks[4 * j] = static_cast<uint8_t>(16 * q + j);
      picks[4 * j + 1] = picks[4 * j + 3] = 0;
      picks[4 * j + 2] = static_cast<uint8_t>(64 + 16 * q + j);
    }
    cellPick[q] = _mm512_load_si512(picks);
  }
  for (int i = 0; i < kMapCells; i += 64) {
    const __m512i a = _mm512_loadu_si512(numbers + 2 * i);
    const __m512i b = _mm512_loadu_si512(numbers + 2 * i + 64);
    const __m512i low = _mm512_permutex2var_epi8(a, lowPick, b);  // the numbers' low bytes
    const __m512i high = _mm512_permutex2var_epi8(a, highPick, b);
    const __mmask64 upper = _mm512_movepi8_mask(low);  // 128 to 255 within 256
    const __mmask64 second = _mm512_cmpeq_epi8_mask(high, _mm512_set1_epi8(1));
    const __mmask64 first = _mm512_cmpeq_epi8_mask(high, _mm512_setzero_si512());
    const __mmask64 none = _mm512_cmpeq_epi8_mask(_mm512_and_si512(low, high),
                                                  _mm512_set1_epi8(static_cast<char>(0xFF)));
    const __m512i below256 =
        _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(table[0], low, table[1]),
                               _mm512_permutex2var_epi8(table[2], low, table[3]));
    const __m512i below512 =
        _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(table[4], low, table[5]),
                               _mm512_permutex2var_epi8(table[6], low, table[7]));
    __m512i found =
        _mm512_mask_blend_epi8(none, _mm512_mask_blend_epi8(second, below256, below512), clear);
    if (const __mmask64 other = ~(first | second | none); other != 0) {
      alignas(64) uint8_t step[64];
      _mm512_store_si512(step, found);
      for (int k = 0; k < 64; ++k) {
        if (other >> k & 1) step[k] = index[numbers[2 * (i + k)] | numbers[2 * (i + k) + 1] << 8];
      }
      found = _mm512_load_si512(step);
    }
    // Each cell's four bytes: its index, 0, its icon, 0, picked from both at once.
    const __m512i icon = _mm512_loadu_si512(icons + i);
    for (int q = 0; q < 4; ++q) {
      _mm512_storeu_si512(out + 4 * (i + 16 * q),
                          _mm512_maskz_permutex2var_epi8(kIndexAndIcon, found, cellPick[q], icon));
    }
  }
}

// Every byte past 31 has no code, so the first 32 codes in two shuffles cover them all.
constexpr std::array<int8_t, 32> kFirstOverlayCodes = [] {
  std::array<int8_t, 32> codes{};
  for (int b = 0; b < 32; ++b) codes[b] = static_cast<int8_t>(kOverlayCodes[b]);
  return codes;
}();
static_assert(std::all_of(kOverlayCodes.begin() + 32, kOverlayCodes.end(),
                          [](int16_t code) { return code == -1; }));

__attribute__((target("avx2"))) void StoreOverlaysAvx2(const uint8_t* bytes, int16_t* codes) {
  const auto* table = reinterpret_cast<const __m128i*>(kFirstOverlayCodes.data());
  const __m256i lower = _mm256_broadcastsi128_si256(_mm_loadu_si128(table));
  const __m256i upper = _mm256_broadcastsi128_si256(_mm_loadu_si128(table + 1));
  const __m256i last = _mm256_set1_epi8(31);
  const __m256i fifteen = _mm256_set1_epi8(15);
  for (int i = 0; i < kMapCells; i += 32) {
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    b = _mm256_min_epu8(b, last);
    __m256i code = _mm256_blendv_epi8(_mm256_shuffle_epi8(lower, b), _mm256_shuffle_epi8(upper, b),
                                      _mm256_cmpgt_epi8(b, fifteen));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(codes + i),
                        _mm256_cvtepi8_epi16(_mm256_castsi256_si128(code)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(codes + i + 16),
                        _mm256_cvtepi8_epi16(_mm256_extracti128_si256(code, 1)));
  }
}
#endif

// First each cell's index alone, one table load apiece, then index and icon together into the
// cells, in a loop the compiler widens.
void StoreCells(std::span<const uint8_t> blockOutput, const TemplateIndex::Table& index,
                std::span<uint8_t, kMapCells> scratch, CellGridArray& cells) {
  const uint8_t* __restrict numbers = blockOutput.data();
  const uint8_t* __restrict icons = numbers + kIconOffset;
#if BRINDLE_AVX2_PATHS
  if (HasAvx512Vbmi()) {
    StoreCellsVbmi(numbers, icons, index.data(), reinterpret_cast<uint8_t*>(cells.data()));
    return;
  }
  if (HasAvx2()) {
    StoreCellsAvx2(numbers, icons, index.data(), reinterpret_cast<uint8_t*>(cells.data()));
    return;
  }
#endif
  uint8_t* __restrict indexes = scratch.data();
  for (int i = 0; i < kMapCells; ++i) {
    uint16_t number;
    std::memcpy(&number, numbers + 2 * i, 2);
    if constexpr (std::endian::native == std::endian::big) number = __builtin_bswap16(number);
    indexes[i] = index[number];
  }
  auto* __restrict out = reinterpret_cast<uint8_t*>(cells.data());
  for (int i = 0; i < kMapCells; ++i) {
    uint32_t cell = std::endian::native == std::endian::little
                        ? indexes[i] | (uint32_t{icons[i]} << 16)
                        : (uint32_t{indexes[i]} << 16) | icons[i];
    std::memcpy(out + 4 * i, &cell, 4);
  }
}

// The working buffers of a decode, kept per thread so that a decode allocates nothing once
// its thread has decoded before. Each is written before it is read.
struct Buffers {
  TemplateIndex Templates;
  std::array<uint8_t, kMapCells> Indexes;
  std::array<char, kPackedTextSize> Text;
  std::array<uint8_t, kPackedBytesSize> Bytes;
  std::array<uint8_t, kBlockOutputSize + kSlack> Map;
  std::array<uint8_t, kOverlayPackBlocks * kPackedBlockSize + kSlack> Overlay;
};

Buffers& WorkingBuffers() {
  thread_local std::unique_ptr<Buffers> buffers;
  if (!buffers) buffers = std::make_unique<Buffers>();
  return *buffers;
}

// The section's decoded bytes; false when no line heads the section (start is npos). The game's
// buffer holds zeros past them, and a block that reads one of those fails anyway, since from
// there on no command ends it: so the bytes are not zero-filled, the view ends at them.
bool ReadSectionAt(std::string_view fileText, size_t start, Buffers& b,
                   std::span<const uint8_t>& bytes) {
  if (start == std::string_view::npos) return false;
  size_t length = JoinDataLines(fileText, start, b.Text.data());
  size_t written = DecodeBase64({b.Text.data(), length}, b.Bytes);
  bytes = std::span<const uint8_t>(b.Bytes).first(written);
  return true;
}

}  // namespace

std::string_view DecodeResultText(int code) {
  for (const auto& [known, text] : kResultTexts) {
    if (known == code) return text;
  }
  return "Unbekannter Fehler";
}

int DecodePackedText(std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
                     OverlayGridArray& overlays, PackedMapBytes* asRead) {
  // A UTF-8 byte order mark is no part of the first line.
  if (fileText.starts_with("\xEF\xBB\xBF")) fileText.remove_prefix(3);
  try {
    if (asRead) *asRead = {};
    Buffers& b = WorkingBuffers();
    const auto [mapStart, overlayStart] =
        ChosenSectionStarts<2>(fileText, {kMapPackHeader, kOverlayPackHeader});
    std::span<const uint8_t> bytes;
    if (!ReadSectionAt(fileText, mapStart, b, bytes)) return kPackedNoMapPack;
    if (!DecodeBlocksInto(bytes, kMapPackBlocks, b.Map.data(), nullptr)) {
      return kPackedMapPackCorrupt;
    }
    const auto map = std::span<const uint8_t>(b.Map).first(kBlockOutputSize);
    StoreCells(map, b.Templates.For(catalogue), b.Indexes, cells);
    if (asRead) asRead->Map.assign(map.begin(), map.end());
    if (!ReadSectionAt(fileText, overlayStart, b, bytes)) return kPackedNoOverlayPack;
    // The overlay blocks decode over the map's bytes, as in the game's one buffer.
    if (!DecodeBlocksInto(bytes, kOverlayPackBlocks, b.Overlay.data(), b.Map.data())) {
      return kPackedOverlayPackCorrupt;
    }
    const auto overlay = std::span<const uint8_t>(b.Overlay).first(kMapCells);
    StoreOverlays(overlay, overlays);
    if (asRead) asRead->Overlay.assign(overlay.begin(), overlay.end());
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

int UnpackMap(int readResult, std::string_view fileText, const Catalogue& catalogue,
              CellGridArray& cells, OverlayGridArray& overlays, PackedMapBytes* asRead) {
  if (asRead) *asRead = {};
  const int result = readResult == kPackedOk
                         ? DecodePackedText(fileText, catalogue, cells, overlays, asRead)
                         : readResult;
  if (result == kPackedOk) ConnectWalls(overlays);
  return result;
}

bool ReadPackedText(std::string_view fileText, std::string_view header, std::string& packedText) {
  size_t start = ChosenSectionStarts<1>(fileText, {header})[0];
  packedText.clear();
  if (start == std::string_view::npos) return false;
  packedText.resize(kPackedTextSize);
  packedText.resize(JoinDataLines(fileText, start, packedText.data()));
  return true;
}

void Base64ToBytes(std::string_view packedText, std::span<uint8_t> packedBytes) {
  size_t written = DecodeBase64(packedText, packedBytes);
  std::fill(packedBytes.begin() + static_cast<std::ptrdiff_t>(written), packedBytes.end(), 0);
}

bool DecodeBlocks(std::span<const uint8_t> packedBytes, int blockCount,
                  std::span<uint8_t> blockOutput) {
  if (blockOutput.size() < static_cast<size_t>(blockCount) * kPackedBlockSize) return false;
  return ForEachBlock(packedBytes, blockCount, [&](size_t k, std::span<const uint8_t> source) {
    return Format80Decode(source, blockOutput.subspan(k * kPackedBlockSize, kPackedBlockSize),
                          kPackedBlockSize);
  });
}

bool Format80Decode(std::span<const uint8_t> source, std::span<uint8_t> destination, size_t limit) {
  limit = std::min(limit, destination.size());
  // The decoder may write past where it got; those bytes get their old values back.
  std::vector<uint8_t> old(destination.begin(),
                           destination.begin() + static_cast<std::ptrdiff_t>(limit));
  size_t produced = 0;
  bool ok = DecodeBlock(source.data(), source.size(), destination.data(), limit, old.data(), limit,
                        produced);
  if (produced < limit) {
    std::memcpy(destination.data() + produced, old.data() + produced, limit - produced);
  }
  return ok;
}

void StoreTemplates(std::span<const uint8_t> blockOutput, const Catalogue& catalogue,
                    CellGridArray& cells) {
  if (blockOutput.size() < kBlockOutputSize) return;
  Buffers& b = WorkingBuffers();
  StoreCells(blockOutput, b.Templates.For(catalogue), b.Indexes, cells);
}

int16_t OverlayCodeOf(uint8_t overlayByte) { return kOverlayCodes[overlayByte]; }

void StoreOverlays(std::span<const uint8_t> blockOutput, OverlayGridArray& overlays) {
  if (blockOutput.size() < static_cast<size_t>(kMapCells)) return;
  const uint8_t* __restrict bytes = blockOutput.data();
  int16_t* __restrict codes = overlays.data();
#if BRINDLE_AVX2_PATHS
  if (HasAvx2()) {
    StoreOverlaysAvx2(bytes, codes);
    return;
  }
#endif
  for (int i = 0; i < kMapCells; ++i) codes[i] = kOverlayCodes[bytes[i]];
}

void ConnectWalls(OverlayGridArray& overlays) {
  // Adding the bits keeps a wall a wall, so the links read in place are those of the decode.
  auto wall = [&](int cell) { return overlays[cell] > 4; };
  for (int i = 0; i < kMapCells; ++i) {
    if (overlays[i] < 5) continue;
    overlays[i] = static_cast<int16_t>(overlays[i] + WallLinkBits(i, wall));
  }
}

}  // namespace brindle
