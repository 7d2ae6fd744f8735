#include "mapview/png_writer.h"

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "model/cpu_features.h"
#include "scenario_io/ini_file.h"

#if defined(BRINDLE_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BRINDLE_PNG_SHUFFLE 1
#endif

namespace brindle {
namespace {

// A band's packed rows stay in the second-level cache between packing and deflating, and its
// buffers are faulted in once for the few a thread reuses; smaller bands cost a few bytes each.
constexpr size_t kBandBytes = size_t{256} << 10;
constexpr int kMostThreads = 8;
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
bool HasSsse3() { return Cpu().Ssse3; }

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

// The deflate encoder of the map pictures: greedy matches of one probe into a hash of the last
// position of each eight bytes, coded with the fixed Huffman codes, one block a band. It runs
// several times as fast as zlib's fastest level on tile pictures, whose repeats are found by a
// single probe, for about a fifth more bytes; and it knows where its bits end, so bands
// deflated apart join with a sync flush of its own.
class BitWriter {
 public:
  explicit BitWriter(uchar* out) : out_(out), start_(out) {}
  // At most 32 bits at a time; the buffer needs 8 bytes of room past what is written. Without a
  // branch: the whole word is stored every time and the pointer moves by the bytes completed.
  void Put(uint64_t bits, int count) {
    buffer_ |= bits << filled_;
    filled_ += count;
    std::memcpy(out_, &buffer_, 8);  // little endian: the first bits in the first byte
    out_ += filled_ >> 3;
    buffer_ >>= filled_ & ~7;
    filled_ &= 7;
  }
  // Pads to a byte boundary and returns the bytes written.
  size_t Finish() {
    if (filled_ > 0) *out_++ = static_cast<uchar>(buffer_);
    buffer_ = 0;
    filled_ = 0;
    return static_cast<size_t>(out_ - start_);
  }

 private:
  uchar* out_;
  uchar* start_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

struct Code {
  uint32_t Bits = 0;  // in the order they are written, extra bits included
  int Count = 0;
};

uint32_t Reversed(uint32_t code, int count) {
  uint32_t r = 0;
  for (int i = 0; i < count; ++i) r |= ((code >> i) & 1u) << (count - 1 - i);
  return r;
}

// The fixed codes of deflate's literal/length alphabet.
Code FixedLiteral(int symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xc0 + symbol - 280, 8), 8};
}

struct FixedCodes {
  std::array<Code, 256> Literals;
  std::array<Code, 259> Lengths;  // by match length 3..258: code and extra bits
  std::array<Code, 30> Distances;
  Code End;
  FixedCodes() {
    for (int b = 0; b < 256; ++b) Literals[static_cast<size_t>(b)] = FixedLiteral(b);
    End = FixedLiteral(256);
    static constexpr int kBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int s = 0; s < 29; ++s) {
      const int end = s == 28 ? 259 : kBase[s + 1];
      for (int length = kBase[s]; length < end; ++length) {
        const Code code = FixedLiteral(257 + s);
        const auto extra = static_cast<uint32_t>(length - kBase[s]);
        Lengths[static_cast<size_t>(length)] = {code.Bits | extra << code.Count,
                                                code.Count + kExtra[s]};
      }
    }
    for (int d = 0; d < 30; ++d) Distances[static_cast<size_t>(d)] = {Reversed(d, 5), 5};
  }
};

const FixedCodes& Codes() {
  static const FixedCodes codes;
  return codes;
}

// The distance's code and extra bits, for 1..32768.
Code DistanceCode(uint32_t distance) {
  const uint32_t v = distance - 1;
  if (v < 4) return Codes().Distances[v];
  const int top = 31 - __builtin_clz(v);  // 2..14
  const int extra = top - 1;
  const uint32_t symbol = 2 * static_cast<uint32_t>(top) + ((v >> extra) & 1u);
  const Code code = Codes().Distances[symbol];
  return {code.Bits | (v & ((1u << extra) - 1)) << 5, 5 + extra};
}

// 2 K entries of 16 bits: the table stays in the first-level cache beside the band's bytes (at 16
// K entries every probe went to the second level, and the encoder ran half as fast again). Eight
// bytes hashed propose places that go on matching, where four proposed many short repeats
// inside a pixel's colours: fewer, longer matches, in fewer bytes. An entry keeps the low bits
// of a position, which give the distance back exactly within the window; a stale or colliding
// entry only proposes a place whose bytes are compared anyway.
constexpr int kHashBits = 11;
constexpr uint32_t kWindow = 32768;
constexpr int kLongestMatch = 258;

uint32_t Load32(const uchar* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// How far two places agree past their first four bytes, at most most bytes.
size_t MatchLength(const uchar* earlier, const uchar* here, size_t most) {
  size_t length = 4;
  while (length + 8 <= most) {
    uint64_t a, b;
    std::memcpy(&a, earlier + length, 8);
    std::memcpy(&b, here + length, 8);
    if (a != b) return length + static_cast<size_t>(__builtin_ctzll(a ^ b)) / 8;
    length += 8;
  }
  while (length < most && earlier[length] == here[length]) ++length;
  return length;
}

uint32_t HashOf(const uchar* p) {
  uint64_t eight;
  std::memcpy(&eight, p, 8);
  return static_cast<uint32_t>((eight * 0x9e3779b97f4a7c15ull) >> (64 - kHashBits));
}

// Room the encoder needs for size input bytes: nine bits a byte at worst, and the flush.
size_t DeflatedBound(size_t size) { return size + size / 8 + 64; }

// One band as one fixed-code block; ends on a byte boundary: by a final block for the last band,
// else by an empty stored block (a sync flush). positions holds 1 << kHashBits entries.
size_t DeflateFixed(const uchar* in, size_t size, bool last, uchar* out, uint16_t* positions) {
  const FixedCodes& codes = Codes();
  std::fill_n(positions, size_t{1} << kHashBits, uint16_t{0});
  BitWriter bits(out);
  bits.Put(last ? 3 : 2, 3);  // BFINAL, then BTYPE 01: fixed codes
  size_t i = 0;
  size_t previous = 0;  // the distance of the last match
  while (i + 8 <= size) {
    const uint32_t four = Load32(in + i);
    const uint32_t h = HashOf(in + i);
    size_t distance = static_cast<uint16_t>(i - positions[h]);
    positions[h] = static_cast<uint16_t>(i);
    // The last match's distance first: a tile goes on repeating past a unit drawn over it.
    bool found = previous != 0 && previous <= i && Load32(in + i - previous) == four;
    if (found) {
      distance = previous;
    } else {
      found = distance != 0 && distance <= kWindow && distance <= i &&
              Load32(in + i - distance) == four;
    }
    if (found) {
      previous = distance;
      const size_t candidate = i - distance;
      const size_t length =
          MatchLength(in + candidate, in + i, std::min<size_t>(kLongestMatch, size - i));
      const Code& lengthCode = codes.Lengths[length];
      const Code distanceCode = DistanceCode(static_cast<uint32_t>(i - candidate));
      // At most 13 and 18 bits: one put for both.
      bits.Put(lengthCode.Bits | uint64_t{distanceCode.Bits} << lengthCode.Count,
               lengthCode.Count + distanceCode.Count);
      // The match's last position, so a run goes on from where it ended.
      const size_t end = i + length;
      if (end + 7 <= size && length > 4) {
        positions[HashOf(in + end - 1)] = static_cast<uint16_t>(end - 1);
      }
      i = end;
    } else {
      const Code& literal = codes.Literals[in[i]];
      bits.Put(literal.Bits, literal.Count);
      ++i;
    }
  }
  for (; i < size; ++i) {
    const Code& literal = codes.Literals[in[i]];
    bits.Put(literal.Bits, literal.Count);
  }
  bits.Put(codes.End.Bits, codes.End.Count);
  if (!last) bits.Put(0, 3);  // an empty stored block: header, then length 0 on a byte boundary
  size_t used = bits.Finish();
  if (!last) {
    static constexpr uchar kEmptyStored[4] = {0x00, 0x00, 0xff, 0xff};
    std::memcpy(out + used, kEmptyStored, sizeof kEmptyStored);
    used += sizeof kEmptyStored;
  }
  return used;
}

// What one thread keeps from band to band: the packed rows and the hash of positions.
struct Worker {
  Bytes Raw;
  std::unique_ptr<uint16_t[]> Positions{new uint16_t[size_t{1} << kHashBits]};
};

// A band as a piece of one deflate stream: no dictionary from the band before, ended on a byte
// boundary so the pieces join, the last one final. The first band carries the zlib header,
// the last the checksum of all bands (added later).
void DeflateBand(const QImage& picture, bool alpha, bool first, bool last, Band& band,
                 Worker& worker) {
  const size_t rowBytes = 1 + static_cast<size_t>(picture.width()) * (alpha ? 4 : 3);
  const size_t rawBytes = rowBytes * static_cast<size_t>(band.EndRow - band.FirstRow);
  worker.Raw.Reserve(rawBytes + 16);  // the shuffled packing may write past a row's end
  uchar* raw = worker.Raw.Data.get();
  for (int y = band.FirstRow; y < band.EndRow; ++y) {
    PackRow(picture, y, alpha, raw + static_cast<size_t>(y - band.FirstRow) * rowBytes);
  }
  band.RawBytes = rawBytes;
  band.Adler = Adler32(1, raw, rawBytes);
  const size_t lead = first ? sizeof kZlibHeader : 0;
  band.Deflated.Reserve(lead + DeflatedBound(rawBytes) + 8);  // + the checksum of the last
  uchar* out = band.Deflated.Data.get();
  if (first) std::memcpy(out, kZlibHeader, sizeof kZlibHeader);
  band.Deflated.Size = lead + DeflateFixed(raw, rawBytes, last, out + lead, worker.Positions.get());
  band.Ok = true;
}

// One chunk through put(data, size): length, type, data, CRC.
template <typename Put>
bool PutChunk(Put& put, const char* type, const uchar* data, size_t size) {
  uchar head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uint32_t crc = Crc32(0, head + 4, 4);
  if (size > 0) crc = Crc32(crc, data, size);  // a null buffer would restart the sum
  uchar tail[4];
  PutBigEndian(tail, crc);
  return put(head, sizeof head) && (size == 0 || put(data, size)) && put(tail, sizeof tail);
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

// Deflates the bands on threads and hands each finished one, in order and one at a time, to
// deliver(band); a buffer deliver leaves in the band deflates a later one, so the output of a large
// picture reuses a few buffers rather than faulting in fresh memory for every band. False when a
// band could not be deflated or deliver said false; the bands after it are not deflated then.
template <typename Deliver>
bool DeflateBands(const QImage& picture, bool alpha, std::vector<Band>& bands, int threads,
                  Deliver& deliver) {
  std::mutex lock;
  std::vector<Bytes> spare;              // buffers of bands delivered
  std::vector<char> done(bands.size());  // deflated, waiting for their turn
  size_t delivered = 0;
  bool delivering = false;
  std::atomic<bool> stopped{false};
  std::atomic<size_t> next{0};
  const auto run = [&] {
    Worker worker;
    for (size_t i = next++; i < bands.size() && !stopped; i = next++) {
      Band& band = bands[i];
      {
        const std::lock_guard<std::mutex> guard(lock);
        if (!spare.empty()) {
          band.Deflated = std::move(spare.back());
          band.Deflated.Size = 0;
          spare.pop_back();
        }
      }
      try {
        DeflateBand(picture, alpha, i == 0, i + 1 == bands.size(), band, worker);
      } catch (const std::bad_alloc&) {
        band.Ok = false;
      }
      std::unique_lock<std::mutex> guard(lock);
      done[i] = 1;
      if (delivering) continue;  // the thread delivering takes this band when its turn comes
      delivering = true;
      while (delivered < bands.size() && done[delivered] && !stopped) {
        Band& ready = bands[delivered];
        guard.unlock();
        bool ok = ready.Ok;
        try {
          ok = ok && deliver(ready);
        } catch (const std::bad_alloc&) {
          ok = false;
        }
        guard.lock();
        if (!ok) stopped = true;
        if (ready.Deflated.Data) spare.push_back(std::move(ready.Deflated));
        ++delivered;
      }
      delivering = false;
    }
  };
  // Out of memory on a helper thread stops the work rather than the program; a delivery cut
  // short leaves its band undelivered, so the whole is reported as failed.
  const auto work = [&] {
    try {
      run();
    } catch (const std::bad_alloc&) {
      stopped = true;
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
  return !stopped && delivered == bands.size();
}

// The picture as PNG stores it and its bands, before any is deflated.
struct PngPlan {
  QImage Picture;
  bool Alpha = false;
  uchar Header[13] = {};
  std::vector<Band> Bands;
  size_t RawBytes = 0;
};

bool Plan(const QImage& source, const PngOptions& options, PngPlan& plan) {
  if (source.isNull()) return false;
  plan.Alpha = source.hasAlphaChannel();
  plan.Picture = source.convertToFormat(plan.Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QImage& picture = plan.Picture;
  if (picture.isNull()) return false;
  const size_t rowBytes = 1 + static_cast<size_t>(picture.width()) * (plan.Alpha ? 4 : 3);
  plan.RawBytes = rowBytes * static_cast<size_t>(picture.height());
  const int bandRows = options.BandRows > 0
                           ? options.BandRows
                           : static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes));
  for (int y = 0; y < picture.height(); y += bandRows) {
    plan.Bands.push_back({y, std::min(y + bandRows, picture.height()), {}, 1, 0, false});
  }
  uchar* header = plan.Header;
  PutBigEndian(header, static_cast<uint32_t>(picture.width()));
  PutBigEndian(header + 4, static_cast<uint32_t>(picture.height()));
  header[8] = 8;                   // bits per channel
  header[9] = plan.Alpha ? 6 : 2;  // RGBA or RGB
  header[10] = header[11] = 0;     // deflate, adaptive filtering (every row says 0: none)
  header[12] = 0;                  // not interlaced
  return true;
}

// The whole file through put(data, size), in order; the image data goes out band by band as
// the bands are deflated, from whichever thread finished the band due. False when the picture
// cannot be encoded or put said false.
template <typename Put>
bool StreamPng(const QImage& source, const PngOptions& options, Put& put) {
  PngPlan plan;
  if (!Plan(source, options, plan)) return false;
  static constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!put(kSignature, sizeof kSignature) ||
      !PutChunk(put, "IHDR", plan.Header, sizeof plan.Header)) {
    return false;
  }
  uLong adler = 1;
  const Band* last = &plan.Bands.back();
  auto deliver = [&](Band& band) {
    adler = adler32_combine(adler, band.Adler, static_cast<z_off_t>(band.RawBytes));
    if (&band == last) {  // the zlib stream ends with the checksum of all bands
      uchar check[4];
      PutBigEndian(check, static_cast<uint32_t>(adler));
      Bytes& tail = band.Deflated;
      tail.Reserve(tail.Size + sizeof check);
      std::memcpy(tail.Data.get() + tail.Size, check, sizeof check);
      tail.Size += sizeof check;
    }
    return PutChunk(put, "IDAT", band.Deflated.Data.get(), band.Deflated.Size);
  };
  if (!DeflateBands(plan.Picture, plan.Alpha, plan.Bands, ThreadCount(options, plan.Bands.size()),
                    deliver)) {
    return false;
  }
  return PutChunk(put, "IEND", nullptr, 0);
}

}  // namespace

QByteArray EncodePng(const QImage& source, const PngOptions& options) {
  try {
    QByteArray file;
    if (!source.isNull()) {
      // Room for the worst case is only address space: pages are touched as bytes arrive.
      const size_t rowBytes = 1 + static_cast<size_t>(source.width()) * 4;
      file.reserve(static_cast<qsizetype>(
          DeflatedBound(rowBytes * static_cast<size_t>(source.height())) + 4096));
    }
    auto put = [&file](const uchar* data, size_t size) {
      file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
      return true;
    };
    if (!StreamPng(source, options, put)) return {};
    return file;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool WritePngFile(const QImage& picture, const std::filesystem::path& path, std::string* error,
                  const PngOptions& options) {
  AtomicFileWriter writer;
  if (!writer.Open(path, error)) return false;
  bool written = true;
  auto put = [&](const uchar* data, size_t size) {
    written = writer.Write(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return written;
  };
  bool encoded = false;
  try {
    encoded = StreamPng(picture, options, put);
  } catch (const std::bad_alloc&) {
    encoded = false;
  }
  if (!encoded) {
    if (written && error) *error = path.string() + ": not enough memory to encode the picture";
    return false;  // the writer removes its temporary file
  }
  return writer.Commit(error);
}

}  // namespace brindle
