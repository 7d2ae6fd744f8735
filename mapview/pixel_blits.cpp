/*
 * Puts premultiplied 32-bit pixels over other pictures and fills rectangles, working on the pixel
 * memory itself. DrawOver checks the formats, clips, and turns the rectangles into start pointers
 * and byte strides for DrawOverRows, which copies opaque rows and blends the others. Blending goes
 * eight pixels at a time with AVX2, then four with SSE2, then singly, each step taking up at the
 * pixel where the one before stopped. The three share one rounding, so a premultiplied pixel comes
 * out the same whichever step reaches it.
 */
#include "mapview/pixel_blits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace brindle {
namespace {

// The painter's multiply of each byte of x by a / 255, rounded its way.
inline uint32_t ByteMultiply(uint32_t x, uint32_t a) {
  // Two bytes are multiplied at once, each in a 16-bit lane of its own. The largest sum, 65025 +
  // 254 + 128 = 65407, still fits, so no lane spills into the next. Byte 200 with a = 127: 25400 +
  // 99 + 128 = 25627, and / 256 gives 100.
  uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  // These two results already sit in the high byte of their lanes, where they belong, so they are
  // masked rather than shifted down.
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

inline uint32_t OverPixel(uint32_t s, uint32_t d) {
  if (s >= 0xff000000u) return s;
  if (s == 0) return d;
  // The plain addition relies on s being premultiplied: its colours are at most its alpha and the
  // scaled d at most 255 - alpha, so no byte carries into its neighbour.
  return s + ByteMultiply(d, 255 - (s >> 24));
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BRINDLE_WITH_AVX2 1
// Eight pixels at once where the machine has AVX2, as the painter itself draws there.
__attribute__((target("avx2"), always_inline)) inline int OverEights(uint32_t* out,
                                                                     const uint32_t* in,
                                                                     int count) {
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i evenBytes = _mm256_set1_epi32(0x00ff00ff);
  const __m256i half = _mm256_set1_epi16(0x80);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    // Skipping leaves the target as it is, which is right because a premultiplied pixel of alpha 0
    // has no colour to add.
    if (_mm256_testz_si256(s, alphas)) continue;  // all clear
    __m256i* to = reinterpret_cast<__m256i*>(out + x);
    if (_mm256_testc_si256(s, alphas)) {  // all opaque
      _mm256_storeu_si256(to, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(to);
    __m256i inverse = _mm256_srli_epi32(_mm256_xor_si256(s, _mm256_set1_epi32(-1)), 24);
    // 255 - alpha is copied into both 16-bit lanes of its pixel: alpha 0x80 gives 0x7f, then
    // 0x007f007f.
    inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
    __m256i even = _mm256_mullo_epi16(_mm256_and_si256(d, evenBytes), inverse);
    even = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(even, _mm256_srli_epi16(even, 8)), half), 8);
    __m256i odd = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse);
    odd = _mm256_andnot_si256(
        evenBytes, _mm256_add_epi16(_mm256_add_epi16(odd, _mm256_srli_epi16(odd, 8)), half));
    _mm256_storeu_si256(to, _mm256_add_epi8(s, _mm256_or_si256(even, odd)));
  }
  return x;
}

// The AVX2 functions are compiled in whatever the machine, so this must be asked at run time
// before one is called.
bool HasAvx2() { return Cpu().Avx2; }
#endif

// From pixel x on: four at a time where the machine has SSE2, then one by one.
void OverRowFrom(uint32_t* out, const uint32_t* in, int x, int count) {
#if defined(__SSE2__)
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i evenBytes = _mm_set1_epi32(0x00ff00ff);
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i zero = _mm_setzero_si128();
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i a = _mm_and_si128(s, alphas);
    // SSE2 has no whole-register test, so the alphas are compared and all 16 mask bits must be
    // set.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
    __m128i* to = reinterpret_cast<__m128i*>(out + x);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xffff) {
      _mm_storeu_si128(to, s);
      continue;
    }
    // Four pixels at once, each byte as the painter's rounding has it: (t + t / 256 + 128) / 256.
    const __m128i d = _mm_loadu_si128(to);
    __m128i inverse = _mm_srli_epi32(_mm_xor_si128(s, _mm_set1_epi32(-1)), 24);
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    __m128i even = _mm_mullo_epi16(_mm_and_si128(d, evenBytes), inverse);
    even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(even, _mm_srli_epi16(even, 8)), half), 8);
    __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
    odd = _mm_andnot_si128(evenBytes,
                           _mm_add_epi16(_mm_add_epi16(odd, _mm_srli_epi16(odd, 8)), half));
    _mm_storeu_si128(to, _mm_add_epi8(s, _mm_or_si128(even, odd)));
  }
#endif
  for (; x < count; ++x) out[x] = OverPixel(in[x], out[x]);
}

void OverRow(uint32_t* out, const uint32_t* in, int count) { OverRowFrom(out, in, 0, count); }

#if defined(BRINDLE_WITH_AVX2)
// Every row in one call: a picture's rows are short, and a call per row costs about as much as
// drawing one.
__attribute__((target("avx2"))) void OverRowsAvx2(uchar* out, qsizetype outStride, const uchar* in,
                                                  qsizetype inStride, int count, int rows) {
  for (int row = 0; row < rows; ++row, in += inStride, out += outStride) {
    auto* to = reinterpret_cast<uint32_t*>(out);
    const auto* from = reinterpret_cast<const uint32_t*>(in);
    const int x = OverEights(to, from, count);
    // With 30 pixels, AVX2 does 24, SSE2 the next 4 and the single-pixel loop the last 2.
    if (x < count) OverRowFrom(to, from, x, count);
  }
}
#endif

// The pictures written here as a painter would write them.
bool TakesDirectDrawing(const QImage& target) {
  return target.format() == QImage::Format_RGB32 ||
         target.format() == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

bool DrawOver(QImage& target, QPoint at, const QImage& source, QRect from) {
  const bool opaque = source.format() == QImage::Format_RGB32;
  if (!TakesDirectDrawing(target) ||
      (!opaque && source.format() != QImage::Format_ARGB32_Premultiplied)) {
    return false;
  }
  from &= source.rect();
  QRect area = QRect(at, from.size()) & target.rect();
  if (area.isEmpty()) return true;
  // What the target's edge cuts off is skipped in the source too: at x = -3, reading starts three
  // columns further right.
  const QPoint start = from.topLeft() + (area.topLeft() - at);
  const int count = area.width();
  const uchar* in = source.constBits() + start.y() * source.bytesPerLine() + start.x() * 4;
  // bits() detaches a target that shares its pixels, so other copies of the picture keep theirs.
  uchar* out = target.bits() + area.top() * target.bytesPerLine() + area.left() * 4;
  DrawOverRows(out, target.bytesPerLine(), in, source.bytesPerLine(), count, area.height(), opaque);
  return true;
}

void DrawOverRows(uchar* out, qsizetype outStride, const uchar* in, qsizetype inStride, int count,
                  int rows, bool opaque) {
  if (opaque) {
    for (int row = 0; row < rows; ++row, in += inStride, out += outStride) {
      // Only count pixels are copied, not the stride, as the rectangle may be narrower than either
      // picture.
      std::memcpy(out, in, static_cast<size_t>(count) * 4);
    }
    return;
  }
#if defined(BRINDLE_WITH_AVX2)
  if (HasAvx2()) {
    OverRowsAvx2(out, outStride, in, inStride, count, rows);
    return;
  }
#endif
  for (int row = 0; row < rows; ++row, in += inStride, out += outStride) {
    OverRow(reinterpret_cast<uint32_t*>(out), reinterpret_cast<const uint32_t*>(in), count);
  }
}

bool FillOpaque(QImage& target, QRect area, QColor colour) {
  if (!TakesDirectDrawing(target) || colour.alpha() != 255) return false;
  area = area.normalized() & target.rect();
  if (area.isEmpty()) return true;
  // At alpha 255 the plain and premultiplied values are equal, so one value suits both target
  // formats.
  const QRgb value = colour.rgba();
  const qsizetype stride = target.bytesPerLine();
  uchar* row = target.bits() + area.top() * stride + area.left() * 4;
  for (int y = 0; y < area.height(); ++y, row += stride) {
    std::fill_n(reinterpret_cast<QRgb*>(row), area.width(), value);
  }
  return true;
}

}  // namespace brindle
