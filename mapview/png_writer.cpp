/*
 * Encodes a picture as PNG by deflating bands of rows in parallel and joining the pieces into one
 * zlib stream. EncodePng converts the pixels and lays out the bands, DeflateBands shares them
 * among threads, and DeflateBand fills in one Band. Once all threads are joined, EncodePng
 * combines the checksums and writes the chunks in band order. A band's bytes depend only on its
 * rows and on whether it is first or last, so the thread count cannot alter the file. A band that
 * fails keeps Ok false, and the result is then an empty array.
 */
#include "mapview/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace brindle {
namespace {

constexpr size_t kBandBytes = size_t{1} << 20;
constexpr int kMostThreads = 8;
constexpr int kFastestLevel = 1;
// A zlib header naming the 32 KiB window and the fastest level, its check bits included.
constexpr uchar kZlibHeader[2] = {0x78, 0x01};

// One run of rows, EndRow exclusive, and what came of it. A single thread writes it; the others
// are read after the join. Adler starts at 1, the Adler-32 value of no data.
struct Band {
  int FirstRow = 0;
  int EndRow = 0;
  std::vector<uchar> Deflated;
  uLong Adler = 1;
  size_t RawBytes = 0;
  bool Ok = false;
};

// PNG stores numbers high byte first: 0x12345678 is written as 12 34 56 78, whatever the byte
// order of the machine.
void PutBigEndian(uchar* out, uint32_t value) {
  out[0] = static_cast<uchar>(value >> 24);
  out[1] = static_cast<uchar>(value >> 16);
  out[2] = static_cast<uchar>(value >> 8);
  out[3] = static_cast<uchar>(value);
}

// One row as PNG stores it unfiltered: filter byte 0, then R, G, B (and A) of each pixel.
void PackRow(const QImage& picture, int y, bool alpha, uchar* out) {
  *out++ = 0;
  // Reading a row as QRgb needs a 32-bit format, which EncodePng's conversion provides.
  const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
  const int width = picture.width();
  if (alpha) {
    for (int x = 0; x < width; ++x, out += 4) {
      const QRgb p = in[x];
      out[0] = static_cast<uchar>(qRed(p));
      out[1] = static_cast<uchar>(qGreen(p));
      out[2] = static_cast<uchar>(qBlue(p));
      out[3] = static_cast<uchar>(qAlpha(p));
    }
  } else {
    for (int x = 0; x < width; ++x, out += 3) {
      const QRgb p = in[x];
      out[0] = static_cast<uchar>(qRed(p));
      out[1] = static_cast<uchar>(qGreen(p));
      out[2] = static_cast<uchar>(qBlue(p));
    }
  }
}

// A band as a piece of one deflate stream: raw deflate without a dictionary from the band
// before, ended on a byte boundary by a sync flush so the pieces join, the last one final.
// The first band carries the zlib header, the last the checksum of all bands (added later).
void DeflateBand(const QImage& picture, bool alpha, bool first, bool last, Band& band) {
  // The 1 is the filter byte: 100 RGB pixels take 301 bytes.
  const size_t rowBytes = 1 + static_cast<size_t>(picture.width()) * (alpha ? 4 : 3);
  std::vector<uchar> raw(rowBytes * static_cast<size_t>(band.EndRow - band.FirstRow));
  for (int y = band.FirstRow; y < band.EndRow; ++y) {
    PackRow(picture, y, alpha, raw.data() + static_cast<size_t>(y - band.FirstRow) * rowBytes);
  }
  band.RawBytes = raw.size();
  // Taken over this band alone, starting from 1, so that the bands need not wait for each other;
  // EncodePng combines the sums.
  band.Adler = adler32_z(1, raw.data(), raw.size());

  z_stream z{};
  // Negative window bits ask for raw deflate. A header and checksum on each piece would break the
  // joined stream.
  if (deflateInit2(&z, kFastestLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return;
  }
  const size_t lead = first ? sizeof kZlibHeader : 0;
  // deflateBound reckons with a single finishing call, so the 64 bytes leave room for the flush
  // marker. The loop below still grows the buffer if that is not enough.
  band.Deflated.resize(lead + deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  if (first) std::memcpy(band.Deflated.data(), kZlibHeader, sizeof kZlibHeader);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  size_t used = lead;
  for (;;) {
    // resize may move the buffer, so the position is kept as a count and next_out is set afresh on
    // each pass.
    if (used == band.Deflated.size()) band.Deflated.resize(band.Deflated.size() * 2);
    z.next_out = band.Deflated.data() + used;
    z.avail_out = static_cast<uInt>(band.Deflated.size() - used);
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    used = band.Deflated.size() - z.avail_out;
    if (result == Z_STREAM_ERROR) break;
    // The last band is done only at the end of the stream. The others are done when all input is
    // taken and output space is left over; a full buffer could mean that flushed bytes are still
    // waiting.
    if (last ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) {
      band.Ok = true;
      break;
    }
  }
  deflateEnd(&z);
  band.Deflated.resize(used);
}

// Appends length, type, data and checksum, 12 bytes besides the data. The length counts the data
// alone, while the checksum covers the type too.
void AppendChunk(QByteArray& file, const char* type, const uchar* data, size_t size) {
  uchar head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32_z(0, head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // a null buffer would restart the sum
  uchar tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  file.append(reinterpret_cast<const char*>(head), 8);
  file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  file.append(reinterpret_cast<const char*>(tail), 4);
}

int ThreadCount(const PngOptions& options, size_t bands) {
  int threads = options.Threads;
  if (threads <= 0) {
    // hardware_concurrency may return 0 when the number is not known; the clamp makes that 1.
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  }
  return std::clamp(threads, 1, static_cast<int>(bands));
}

void DeflateBands(const QImage& picture, bool alpha, std::vector<Band>& bands, int threads) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // The atomic counter hands each index to one thread, so no two threads touch the same band and
    // no lock is needed.
    for (size_t i = next++; i < bands.size(); i = next++) {
      try {
        DeflateBand(picture, alpha, i == 0, i + 1 == bands.size(), bands[i]);
      } catch (const std::bad_alloc&) {
        // An exception leaving a thread's function would end the program, so lack of memory is
        // passed on as a failed band.
        bands[i].Ok = false;
      }
    }
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works as well.
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the rest is done here
    }
  }
  work();
  // The helpers use this function's locals by reference, so they must end before it returns.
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
  // A picture 3072 pixels wide without alpha has rows of 9217 bytes, so a band gets 113 rows. A
  // row longer than a band still gets a band of its own.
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
      // Order matters here: each step appends the next band's sum, and needs that band's
      // uncompressed length to do so.
      adler = adler32_combine(adler, band.Adler, static_cast<z_off_t>(band.RawBytes));
      total += band.Deflated.size() + 12;
    }
    uchar check[4];
    PutBigEndian(check, static_cast<uint32_t>(adler));
    // The zlib trailer follows the last band's data and belongs in the same chunk, so it goes in
    // before the chunks are written.
    bands.back().Deflated.insert(bands.back().Deflated.end(), check, check + 4);

    static constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uchar header[13];
    PutBigEndian(header, static_cast<uint32_t>(picture.width()));
    PutBigEndian(header + 4, static_cast<uint32_t>(picture.height()));
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, adaptive filtering (every row says 0: none)
    header[12] = 0;               // not interlaced
    QByteArray file;
    // The 64 covers the signature (8), the header chunk (25), the checksum (4) and the end chunk
    // (12), 49 bytes in all.
    file.reserve(static_cast<qsizetype>(total + 64));
    file.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    AppendChunk(file, "IHDR", header, sizeof header);
    // Readers take consecutive IDAT chunks as one stream, so each band can be a chunk of its own.
    for (const Band& band : bands) {
      AppendChunk(file, "IDAT", band.Deflated.data(), band.Deflated.size());
    }
    AppendChunk(file, "IEND", nullptr, 0);
    return file;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace brindle
