#pragma once
// Where the renderer's pictures come from: the program's embedded art, or pictures built in
// code by tests and benchmarks.

#include <QImage>
#include <string_view>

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
class ResourcePictureSource : public PictureSource {
 public:
  ResourcePictureSource();
  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;
};

}  // namespace brindle
