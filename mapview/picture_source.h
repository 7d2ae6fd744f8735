#pragma once
// Where the renderer's pictures come from: the program's embedded art, or pictures built in
// code by tests and benchmarks.

#include <QByteArray>
#include <QImage>
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brindle {

enum class Theater { Temperate = 0, Snow = 1 };
constexpr int kTheaterCount = 2;

struct PictureSource {
  virtual ~PictureSource() = default;
  // A picture of one theater (template, background tile, object list strip) by resource name,
  // compared without case; a null image when it cannot be loaded.
  virtual QImage Load(Theater theater, std::string_view name) = 0;
  // A picture shared by all theaters ("Hintergr", the BASE marker).
  virtual QImage LoadShared(std::string_view name) = 0;
};

// The art embedded as Qt resources: ":/art/<theater>/<NAME>.png" and ":/art/<NAME>.png".
// A theater's pictures also come decoded, linked into the program (DecodedTheaterPictures);
// they are indexed on the first request and handed out without a copy, and a name they lack
// falls back to the PNG.
class ResourcePictureSource : public PictureSource {
 public:
  ResourcePictureSource();
  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;

 private:
  struct DecodedPicture {
    qsizetype Offset = 0;
    int Width = 0;
    int Height = 0;
    qsizetype BytesPerLine = 0;
    QImage::Format Format = QImage::Format_Invalid;
  };
  struct DecodedTheater {
    bool Read = false;
    QByteArray Bytes;
    std::unordered_map<std::string, DecodedPicture> Pictures;  // by upper-case name
  };
  const DecodedTheater& Decoded(Theater theater);

  std::mutex mutex_;
  std::array<DecodedTheater, kTheaterCount> decoded_;
};

}  // namespace brindle
