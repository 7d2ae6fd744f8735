// The game's picture readers: palettes, CPS and the house remap, templates, shapes, and the
// two codecs, each into buffers of exact size so that overruns are seen.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamedata/codecs.h"
#include "gamedata/pictures.h"

using namespace brindle;
using namespace brindle::gamedata;

namespace {

// Accepts a success of any kind; a failure has to carry a text, because an empty reason would
// leave the caller nothing to report.
template <class R>
void CheckFailure(const R& result) {
  if (!result && result.Error().empty()) fuzz::Fail("a failure without its reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 picks the reader and byte 1 sizes the output of the two codecs; an input of exactly two
  // bytes therefore tests a reader on empty data.
  if (size < 2) return 0;
  const uint8_t mode = data[0] % 6;
  const std::vector<uint8_t> bytes(data + 2, data + size);
  switch (mode) {
    case 0:
      CheckFailure(ReadPalette(bytes));
      break;
    case 1:
      CheckFailure(ReadHouseRemaps(bytes));
      break;
    case 2: {
      auto t = ReadTemplate(bytes);
      CheckFailure(t);
      if (t) {
        // Goes ImageCount icons beyond the cell table, so ImageOfIcon is also asked about numbers
        // the table does not have. Null is an accepted answer; any other pointer needs a whole
        // image of IconWidth * IconHeight bytes inside Images.
        for (int icon = 0; icon < static_cast<int>(t->CellImage.size()) + t->ImageCount; ++icon) {
          const uint8_t* image = t->ImageOfIcon(icon);
          if (image != nullptr &&
              (image < t->Images.data() ||
               image + t->IconWidth * t->IconHeight > t->Images.data() + t->Images.size())) {
            fuzz::Fail("an image outside the template");
          }
        }
      }
      break;
    }
    case 3: {
      auto shape = ReadShape(bytes);
      CheckFailure(shape);
      if (shape) {
        for (const auto& frame : shape->Frames) {
          if (frame.size() != static_cast<size_t>(shape->Width) * shape->Height) {
            fuzz::Fail("a frame of another size");
          }
        }
      }
      break;
    }
    case 4: {
      // From 0 to 4080 bytes in steps of 16; zero makes an empty output.
      std::vector<uint8_t> out(static_cast<size_t>(data[1]) * 16);
      auto written = LcwDecode(bytes, out);
      CheckFailure(written);
      if (written && *written > out.size()) fuzz::Fail("LCW wrote past its output");
      break;
    }
    default: {
      // The frame starts as zeros, so the delta is applied to a blank picture.
      std::vector<uint8_t> frame(static_cast<size_t>(data[1]) * 16);
      CheckFailure(ApplyXorDelta(bytes, frame));
      break;
    }
  }
  return 0;
}
