#include "mapview/png_writer.h"

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(BRINDLE_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BRINDLE_PNG_SHUFFLE 1
#endif

namespace brindle {
namespace {

constexpr size_t kBandBytes = size_t{1} << 20;
constexpr int kMostThreads = 8;
constexpr int kFastestLevel = 1;
// A zlib header naming the 32 KiB window and the fastest level, its check bits included.
constexpr uchar kZlibHeader[2] = {0x78, 0x01};

// Buffers taken with new[] rather than a vector: a vector zeroes them first, and every page of
// a deflate output sized for the worst case would be faulted in for nothing.
struct Bytes {
  std::unique_ptr<uchar[]> Data;
  size_t Size = 0;
  size_t Capacity = 0;
  void Reserve(size_t capacity) {
    if (capacity <= Capacity) return;
    std::unique_ptr<uchar[]> larger(new uchar[capacity]);
    if (Size > 0) std::memcpy(larger.get(), Data.get(), Size);
    Data = std::move(larger);
    Capacity = capacity;
  }
};

struct Band {
  int FirstRow = 0;
  int EndRow = 0;
  Bytes Deflated;
  uLong Adler = 1;
  size_t RawBytes = 0;
  bool Ok = false;
};

uint32_t Adler32(uint32_t adler, const uchar* data, size_t size) {
#if defined(BRINDLE_HAVE_LIBDEFLATE)
  return libdeflate_adler32(adler, data, size);
#else
  return static_cast<uint32_t>(adler32_z(adler, data, size));
#endif
}

uint32_t Crc32(uint32_t crc, const uchar* data, size_t size) {
#if defined(BRINDLE_HAVE_LIBDEFLATE)
  return libdeflate_crc32(crc, data, size);
#else
  return static_cast<uint32_t>(crc32_z(crc, data, size));
#endif
}

void PutBigEndian(uchar* out, uint32_t value) {
  out[0] = static_cast<uchar>(value >> 24);
  out[1] = static_cast<uchar>(value >> 16);
  out[2] = static_cast<uchar>(value >> 8);
  out[3] = static_cast<uchar>(value);
}

#if defined(BRINDLE_PNG_SHUFFLE)
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Four pixels at a time, B G R A in memory, picked into R G B (A) by one shuffle. The RGB store
// writes four bytes past its twelve, so it stops while two pixels remain.
__attribute__((target("ssse3"))) int PackPixelsSsse3(const QRgb* in, int width, bool alpha,
                                                     uchar* out) {
  int x = 0;
  if (alpha) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (; x + 4 <= width; x += 4, out += 16) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(p, order));
    }
  } else {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    for (; x + 6 <= width; x += 4, out += 12) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(p, order));
    }
  }
  return x;
}
#endif

// One row as PNG stores it unfiltered: filter byte 0, then R, G, B (and A) of each pixel.
void PackRow(const QImage& picture, int y, bool alpha, uchar* out) {
  *out++ = 0;
  const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
  const int width = picture.width();
  int x = 0;
#if defined(BRINDLE_PNG_SHUFFLE)
  if (HasSsse3()) {
    x = PackPixelsSsse3(in, width, alpha, out);
    out += static_cast<size_t>(x) * (alpha ? 4 : 3);
  }
#endif
  if (alpha) {
    for (; x < width; ++x, out += 4) {
      const QRgb p = in[x];
      out[0] = static_cast<uchar>(qRed(p));
      out[1] = static_cast<uchar>(qGreen(p));
      out[2] = static_cast<uchar>(qBlue(p));
      out[3] = static_cast<uchar>(qAlpha(p));
    }
  } else {
    for (; x < width; ++x, out += 3) {
      const QRgb p = in[x];
      out[0] = static_cast<uchar>(qRed(p));
      out[1] = static_cast<uchar>(qGreen(p));
      out[2] = static_cast<uchar>(qBlue(p));
    }
  }
}

// What one thread keeps from band to band: the packed rows and the deflate state.
struct Worker {
  Bytes Raw;
  z_stream Z{};
  bool Started = false;
  ~Worker() {
    if (Started) deflateEnd(&Z);
  }
};

// A band as a piece of one deflate stream: raw deflate without a dictionary from the band
// before, ended on a byte boundary by a sync flush so the pieces join, the last one final.
// The first band carries the zlib header, the last the checksum of all bands (added later).
void DeflateBand(const QImage& picture, bool alpha, bool first, bool last, Band& band,
                 Worker& worker) {
  const size_t rowBytes = 1 + static_cast<size_t>(picture.width()) * (alpha ? 4 : 3);
  const size_t rawBytes = rowBytes * static_cast<size_t>(band.EndRow - band.FirstRow);
  worker.Raw.Reserve(rawBytes);
  uchar* raw = worker.Raw.Data.get();
  for (int y = band.FirstRow; y < band.EndRow; ++y) {
    PackRow(picture, y, alpha, raw + static_cast<size_t>(y - band.FirstRow) * rowBytes);
  }
  band.RawBytes = rawBytes;
  band.Adler = Adler32(1, raw, rawBytes);

  z_stream& z = worker.Z;
  if (!worker.Started) {
    if (deflateInit2(&z, kFastestLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      return;
    }
    worker.Started = true;
  } else if (deflateReset(&z) != Z_OK) {
    return;
  }
  const size_t lead = first ? sizeof kZlibHeader : 0;
  band.Deflated.Reserve(lead + deflateBound(&z, static_cast<uLong>(rawBytes)) + 64);
  if (first) std::memcpy(band.Deflated.Data.get(), kZlibHeader, sizeof kZlibHeader);
  z.next_in = raw;
  z.avail_in = static_cast<uInt>(rawBytes);
  size_t used = lead;
  for (;;) {
    if (used == band.Deflated.Capacity) {
      band.Deflated.Size = used;
      band.Deflated.Reserve(band.Deflated.Capacity * 2);
    }
    z.next_out = band.Deflated.Data.get() + used;
    z.avail_out = static_cast<uInt>(band.Deflated.Capacity - used);
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    used = band.Deflated.Capacity - z.avail_out;
    if (result == Z_STREAM_ERROR) break;
    if (last ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) {
      band.Ok = true;
      break;
    }
  }
  band.Deflated.Size = used;
}

void AppendChunk(QByteArray& file, const char* type, const uchar* data, size_t size) {
  uchar head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uint32_t crc = Crc32(0, head + 4, 4);
  if (size > 0) crc = Crc32(crc, data, size);  // a null buffer would restart the sum
  uchar tail[4];
  PutBigEndian(tail, crc);
  file.append(reinterpret_cast<const char*>(head), 8);
  file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  file.append(reinterpret_cast<const char*>(tail), 4);
}

// The CPUs this process may run on, which under taskset or a container's limit are fewer than
// the machine has: more threads than those only wait for each other.
int UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int ThreadCount(const PngOptions& options, size_t bands) {
  int threads = options.Threads;
  if (threads <= 0) threads = std::min(UsableCpus(), kMostThreads);
  return std::clamp(threads, 1, static_cast<int>(bands));
}

void DeflateBands(const QImage& picture, bool alpha, std::vector<Band>& bands, int threads) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    Worker worker;
    for (size_t i = next++; i < bands.size(); i = next++) {
      try {
        DeflateBand(picture, alpha, i == 0, i + 1 == bands.size(), bands[i], worker);
      } catch (const std::bad_alloc&) {
        bands[i].Ok = false;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the rest is done here
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

QByteArray EncodePng(const QImage& source, const PngOptions& options) {
  if (source.isNull()) return {};
  const bool alpha = source.hasAlphaChannel();
  const QImage picture =
      source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (picture.isNull()) return {};
  const size_t rowBytes = 1 + static_cast<size_t>(picture.width()) * (alpha ? 4 : 3);
  const int bandRows = options.BandRows > 0
                           ? options.BandRows
                           : static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes));
  try {
    std::vector<Band> bands;
    for (int y = 0; y < picture.height(); y += bandRows) {
      bands.push_back({y, std::min(y + bandRows, picture.height()), {}, 1, 0, false});
    }
    DeflateBands(picture, alpha, bands, ThreadCount(options, bands.size()));

    uLong adler = 1;
    size_t total = 0;
    for (const Band& band : bands) {
      if (!band.Ok) return {};
      adler = adler32_combine(adler, band.Adler, static_cast<z_off_t>(band.RawBytes));
      total += band.Deflated.Size + 12;
    }
    uchar check[4];
    PutBigEndian(check, static_cast<uint32_t>(adler));
    Bytes& tail = bands.back().Deflated;
    tail.Reserve(tail.Size + sizeof check);
    std::memcpy(tail.Data.get() + tail.Size, check, sizeof check);
    tail.Size += sizeof check;

    static constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uchar header[13];
    PutBigEndian(header, static_cast<uint32_t>(picture.width()));
    PutBigEndian(header + 4, static_cast<uint32_t>(picture.height()));
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, adaptive filtering (every row says 0: none)
    header[12] = 0;               // not interlaced
    QByteArray file;
    file.reserve(static_cast<qsizetype>(total + 64));
    file.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    AppendChunk(file, "IHDR", header, sizeof header);
    for (const Band& band : bands) {
      AppendChunk(file, "IDAT", band.Deflated.Data.get(), band.Deflated.Size);
    }
    AppendChunk(file, "IEND", nullptr, 0);
    return file;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace brindle
