#include "mapview/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "scenario_io/file_layer.h"
#include "support/test_support.h"

namespace brindle::test {
namespace {

// Pixels that defeat any shortcut: noise, with runs of one colour so deflate finds matches.
QImage NoisePicture(QSize size, QImage::Format format, unsigned seed) {
  QImage picture(size, format);
  std::mt19937 random(seed);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // Drawn for every pixel, used or not, so the noise at a place depends only on the seed and
      // the size. The standard fixes the output of mt19937, so the picture is the same on every
      // platform.
      const QRgb noise = static_cast<QRgb>(random());
      const QRgb run = qRgba(x / 8 * 40, y * 3, 90, 255);
      // Stretches of 5 pixels, shifted by one stretch from row to row; one in three is a run and
      // the others are noise.
      const QRgb pixel = (x / 5 + y) % 3 == 0 ? run : noise;
      picture.setPixel(x, y, format == QImage::Format_RGB32 ? pixel | 0xff000000u : pixel);
    }
  }
  if (format == QImage::Format_ARGB32_Premultiplied) {
    // setPixel takes premultiplied values here: keep each channel within its alpha.
    picture = picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(format);
  }
  return picture;
}

// QImageReader opens the buffer itself. Bytes it can't read give a null image, which the callers
// notice by its size.
QImage ReadPng(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "png");
  return reader.read();
}

// The chunks of a PNG file, each checked against its CRC; the IDAT data joined.
struct PngParts {
  std::vector<std::string> Types;
  QByteArray ImageData;
  bool CrcsHold = true;
};

PngParts SplitPng(const QByteArray& file) {
  PngParts parts;
  const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
  // The first chunk comes after the 8 bytes of the PNG signature.
  size_t at = 8;
  // A chunk has at least 12 bytes: length, type and CRC of 4 each, with the data between the last
  // two. Numbers are stored with the high byte first.
  while (at + 12 <= static_cast<size_t>(file.size())) {
    const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                            uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
    const uchar* crcAt = bytes + at + 8 + length;
    const uint32_t crc =
        uint32_t{crcAt[0]} << 24 | uint32_t{crcAt[1]} << 16 | uint32_t{crcAt[2]} << 8 | crcAt[3];
    // The CRC covers the type and the data but not the length, hence the start at 4 and the length
    // + 4.
    parts.CrcsHold = parts.CrcsHold && crc32(0, bytes + at + 4, length + 4) == crc;
    parts.Types.push_back(type);
    if (type == "IDAT") {
      parts.ImageData.append(reinterpret_cast<const char*>(bytes + at + 8),
                             static_cast<qsizetype>(length));
    }
    at += 12 + length;
  }
  return parts;
}

// BandRows and Threads go to EncodePng as its options; with 0 for BandRows the encoder uses its
// default height.
struct PngCase {
  QSize Size;
  QImage::Format Format;
  int BandRows;
  int Threads;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, ReadsBackPixelForPixelAndIsAValidZlibStream) {
  const PngCase& c = GetParam();
  const QImage source = NoisePicture(c.Size, c.Format, 11);
  const QByteArray file = EncodePng(source, {c.BandRows, c.Threads});
  ASSERT_FALSE(file.isEmpty());

  const bool alpha = source.hasAlphaChannel();
  const QImage expected =
      source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QImage read = ReadPng(file);
  ASSERT_EQ(read.size(), c.Size);
  EXPECT_EQ(read.hasAlphaChannel(), alpha);
  // The reader may choose another pixel format, so both sides are brought to the same one before
  // comparing.
  const QImage got = read.convertToFormat(expected.format());
  // Counted instead of expected one by one: the largest case has 3048 * 400 pixels, and a broken
  // encoder would print a message for each.
  int differing = 0;
  for (int y = 0; y < c.Size.height(); ++y) {
    for (int x = 0; x < c.Size.width(); ++x) differing += got.pixel(x, y) != expected.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);

  // Checked without libpng: chunk order and CRCs, and one zlib stream whose Adler-32 holds.
  const PngParts parts = SplitPng(file);
  EXPECT_TRUE(parts.CrcsHold);
  ASSERT_GE(parts.Types.size(), 3u);
  EXPECT_EQ(parts.Types.front(), "IHDR");
  EXPECT_EQ(parts.Types.back(), "IEND");
  // In the file each row starts with one filter byte, followed by 3 or 4 bytes per pixel. A 7 by 5
  // picture without alpha has 22 bytes a row and 110 in all.
  const size_t rowBytes = 1 + static_cast<size_t>(c.Size.width()) * (alpha ? 4 : 3);
  // The spare byte lets a stream that is one byte too long come out with a wrong size.
  std::vector<uchar> raw(rowBytes * static_cast<size_t>(c.Size.height()) + 1);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // uncompress gives Z_OK only for a complete stream with a matching checksum, so bands that are
  // joined wrongly fail here.
  ASSERT_EQ(
      uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(parts.ImageData.constData()),
                 static_cast<uLong>(parts.ImageData.size())),
      Z_OK);
  EXPECT_EQ(rawSize, rowBytes * static_cast<size_t>(c.Size.height()));
}

// Bands that don't divide the height are included: 5 rows in bands of 2 leave a last band of 1,
// and 97 rows in bands of 10 leave one of 7. With bands of 1 there are far more bands than
// threads.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngRoundTrip,
    ::testing::Values(PngCase{{1, 1}, QImage::Format_RGB32, 0, 0},
                      PngCase{{7, 5}, QImage::Format_RGB32, 2, 3},  // a short last band
                      PngCase{{301, 97}, QImage::Format_RGB32, 1, 8},
                      PngCase{{301, 97}, QImage::Format_ARGB32, 10, 4},
                      PngCase{{64, 40}, QImage::Format_ARGB32_Premultiplied, 0, 1},
                      PngCase{{3048, 400}, QImage::Format_RGB32, 0, 0}));  // default bands

// Repeats the encoder codes as matches of every kind: the longest (one colour), overlapping
// ones three bytes back (a repeated pixel), one row back, and stripes just inside and outside
// the window.
TEST(PngWriter, RepeatsOfEveryDistanceReadBackPixelForPixel) {
  struct Pattern {
    const char* Name;
    QSize Size;
    QRgb (*Pixel)(int x, int y);
  };
  const Pattern patterns[] = {
      {"one colour", {900, 300}, [](int, int) { return qRgb(12, 200, 7); }},
      {"pixel runs", {333, 200}, [](int x, int) { return qRgb(x / 7 % 256, 3, 250); }},
      {"rows alike", {640, 120}, [](int x, int y) { return qRgb(x * 37 % 256, x % 13, y / 40); }},
      // Each pixel of a period unique: a repeat lies 32766 bytes back, inside the window, or
      // 32769 bytes back, just outside it.
      {"period inside",
       {11000, 3},
       [](int x, int y) { return qRgb(x % 10922 & 255, x % 10922 >> 8, y); }},
      {"period outside",
       {11000, 3},
       [](int x, int y) { return qRgb(x % 10923 & 255, x % 10923 >> 8, y); }},
  };
  for (const Pattern& p : patterns) {
    QImage source(p.Size, QImage::Format_RGB32);
    for (int y = 0; y < p.Size.height(); ++y) {
      for (int x = 0; x < p.Size.width(); ++x) source.setPixel(x, y, p.Pixel(x, y));
    }
    for (int bandRows : {0, 1, 5}) {
      const QImage read = ReadPng(EncodePng(source, {bandRows, 2}));
      ASSERT_EQ(read.size(), p.Size) << p.Name;
      EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), source) << p.Name << " " << bandRows;
    }
  }
}

// 150 rows in bands of 7 make 22 bands, the last of 3 rows. With 40 threads there are more threads
// than bands, and the bytes must still come out in the same order.
TEST(PngWriter, SameBytesWhateverTheNumberOfThreads) {
  const QImage source = NoisePicture({200, 150}, QImage::Format_RGB32, 5);
  const QByteArray one = EncodePng(source, {7, 1});
  EXPECT_EQ(EncodePng(source, {7, 5}), one);
  EXPECT_EQ(EncodePng(source, {7, 40}), one);
  EXPECT_NE(EncodePng(source, {8, 1}), one);  // the bands, not the threads, shape the stream
}

// The source has one byte per pixel, so the encoder can't take its rows as they are. The grey
// value has to come back in all three channels.
TEST(PngWriter, PicturesWithoutAlphaBecomeRgb) {
  QImage grey(9, 4, QImage::Format_Grayscale8);
  grey.fill(77);
  const QImage read = ReadPng(EncodePng(grey));
  ASSERT_EQ(read.size(), QSize(9, 4));
  EXPECT_FALSE(read.hasAlphaChannel());
  EXPECT_EQ(read.pixel(8, 3), qRgb(77, 77, 77));
}

// Written to a file, the picture is the same bytes as encoded in memory, whatever the threads;
// a failure leaves the file that was there and no temporary beside it.
TEST(PngWriter, FileHoldsTheEncodedBytesAndFailuresLeaveTheOldFile) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const QImage source = NoisePicture({301, 97}, QImage::Format_RGB32, 3);
  const fs::path target = dir / "map.png";
  std::string error;
  for (const PngOptions& options : {PngOptions{1, 1}, PngOptions{3, 4}, PngOptions{}}) {
    ASSERT_TRUE(WritePngFile(source, target, &error, options)) << error;
    const std::string bytes = test::ReadFileBytes(target);
    EXPECT_EQ(QByteArray::fromStdString(bytes), EncodePng(source, options));
  }
  const std::string kept = test::ReadFileBytes(target);
  EXPECT_FALSE(WritePngFile(QImage(), target, &error));
  EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
  EXPECT_EQ(test::ReadFileBytes(target), kept);
  fs::create_directory(dir / "folder.png");
  EXPECT_FALSE(WritePngFile(source, dir / "folder.png", &error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  EXPECT_FALSE(WritePngFile(source, dir / "missing" / "map.png", &error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 2u);  // map.png and the folder: no temporary file
}

// A disk that fills up while the bands are written, from whichever thread writes them: the
// failure is reported, the old picture stays and no temporary file is left.
class DiskFullAfter : public FileLayer {
 public:
  explicit DiskFullAfter(size_t budget) : budget_(budget) {}
  ssize_t Write(int fd, const void* data, size_t size) override {
    const std::lock_guard<std::mutex> guard(lock_);
    if (budget_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const size_t n = std::min(size, budget_);
    budget_ -= n;
    return FileLayer::Write(fd, data, n);
  }

 private:
  std::mutex lock_;
  size_t budget_;
};

TEST(PngWriter, AFullDiskMidwayLeavesTheOldPicture) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path target = dir / "map.png";
  test::WriteFileBytes(target, "the old picture");
  const QImage source = NoisePicture({640, 480}, QImage::Format_RGB32, 8);
  const size_t whole = static_cast<size_t>(EncodePng(source, {16, 3}).size());
  for (const size_t budget : {size_t{0}, size_t{40}, whole / 2, whole - 1}) {
    DiskFullAfter layer(budget);
    SetFileLayer(&layer);
    std::string error;
    EXPECT_FALSE(WritePngFile(source, target, &error, {16, 3})) << budget;
    SetFileLayer(nullptr);
    EXPECT_NE(error.find("No space left"), std::string::npos) << budget << ": " << error;
    EXPECT_EQ(test::ReadFileBytes(target), "the old picture") << budget;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << budget;
  }
}

// PNG has no valid form for a picture of width or height 0, so the result is empty and not a file
// without rows.
TEST(PngWriter, NullPictureGivesNoBytes) { EXPECT_TRUE(EncodePng(QImage()).isEmpty()); }

}  // namespace
}  // namespace brindle::test
