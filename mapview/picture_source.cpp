#include "mapview/picture_source.h"

#include <QFile>
#include <QImageReader>
#include <QString>
#include <cstdint>
#include <cstring>

#include "art/art_resources.h"

namespace brindle {
namespace {

QString ResourceName(std::string_view name) {
  // Resource paths are case-sensitive, so upper-casing is what makes names match without regard to
  // case.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper();
}

const char* TheaterFolder(Theater theater) {
  return theater == Theater::Snow ? "snow" : "temperate";
}

// The program's own pictures are all PNG: named so, the reader goes straight to Qt's own PNG
// decoder rather than loading every image format plugin to ask which one reads the file.
QImage LoadPath(const QString& path) {
  if (!QFile::exists(path)) return {};
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

uint32_t Read32(const char* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uchar>(at[i])) << (8 * i);
  return v;
}

qsizetype Aligned16(qsizetype at) { return (at + 15) / 16 * 16; }

bool IsFourByteFormat(uint32_t format) {
  switch (static_cast<QImage::Format>(format)) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Runs before any load can be asked of this object.
ResourcePictureSource::ResourcePictureSource() { EnsureArtResources(); }

// Records as the generator writes them; a record that does not fit ends the reading, and what
// was read before stays usable.
const ResourcePictureSource::DecodedTheater& ResourcePictureSource::Decoded(Theater theater) {
  std::lock_guard lock(mutex_);
  DecodedTheater& decoded = decoded_[static_cast<size_t>(theater)];
  if (decoded.Read) return decoded;
  decoded.Read = true;
  const std::string_view linked = DecodedTheaterPictures(static_cast<int>(theater));
  decoded.Bytes = QByteArray::fromRawData(linked.data(), static_cast<qsizetype>(linked.size()));
  const QByteArray& bytes = decoded.Bytes;
  const qsizetype size = bytes.size();
  if (size < 16 || std::memcmp(bytes.constData(), "BWPICT01", 8) != 0 ||
      reinterpret_cast<uintptr_t>(bytes.constData()) % 4 != 0) {
    return decoded;
  }
  qsizetype at = 16;
  while (at + 4 <= size) {
    const qsizetype nameLength = Read32(bytes.constData() + at);
    const qsizetype head = Aligned16(at + 4 + nameLength);
    if (nameLength <= 0 || nameLength > 256 || head + 16 > size) break;
    std::string name(bytes.constData() + at + 4, static_cast<size_t>(nameLength));
    const char* fields = bytes.constData() + head;
    const uint32_t format = Read32(fields);
    const qsizetype width = Read32(fields + 4);
    const qsizetype height = Read32(fields + 8);
    const qsizetype bytesPerLine = Read32(fields + 12);
    const qsizetype pixels = head + 16;
    if (!IsFourByteFormat(format) || width <= 0 || height <= 0 || width > 1 << 16 ||
        height > 1 << 16 || bytesPerLine < width * 4 || bytesPerLine % 4 != 0 ||
        bytesPerLine * height > size - pixels) {
      break;
    }
    decoded.Pictures[std::move(name)] = {pixels, static_cast<int>(width), static_cast<int>(height),
                                         bytesPerLine, static_cast<QImage::Format>(format)};
    at = Aligned16(pixels + bytesPerLine * height);
  }
  return decoded;
}

QImage ResourcePictureSource::Load(Theater theater, std::string_view name) {
  const DecodedTheater& decoded = Decoded(theater);
  const auto found = decoded.Pictures.find(ResourceName(name).toStdString());
  if (found != decoded.Pictures.end()) {
    const DecodedPicture& p = found->second;
    // The picture reads the program's own bytes in place; a change to it detaches a copy, as
    // for any read-only QImage.
    return QImage(reinterpret_cast<const uchar*>(decoded.Bytes.constData()) + p.Offset, p.Width,
                  p.Height, p.BytesPerLine, p.Format);
  }
  return LoadPath(QStringLiteral(":/art/%1/%2.png")
                      .arg(QLatin1String(TheaterFolder(theater)), ResourceName(name)));
}

QImage ResourcePictureSource::LoadShared(std::string_view name) {
  return LoadPath(QStringLiteral(":/art/%1.png").arg(ResourceName(name)));
}

}  // namespace brindle
