/*
 * Registers the embedded pictures with Qt on request and hands out each theater's decoded block as
 * a view of the linked data, copying nothing.
 */
#include "art/art_resources.h"

#include <QtCore/qglobal.h>

#include <QtCore/QResource>

// From the generated decoded_pictures.cpp.
extern "C" const char brindle_decoded_temperate[], brindle_decoded_temperate_end[];
extern "C" const char brindle_decoded_snow[], brindle_decoded_snow_end[];

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBrindleArt() { Q_INIT_RESOURCE(brindle_art); }

namespace brindle {

void EnsureArtResources() {
  // A function-local static is initialised once, so later calls do not register the resources
  // again.
  static const bool done = (InitBrindleArt(), true);
  (void)done;
}

std::string_view DecodedTheaterPictures(int theater) {
  if (theater == 0) {
    // The end symbol gives the length, so zero bytes inside the data do not cut it short.
    return {brindle_decoded_temperate,
            static_cast<size_t>(brindle_decoded_temperate_end - brindle_decoded_temperate)};
  }
  if (theater == 1) {
    return {brindle_decoded_snow,
            static_cast<size_t>(brindle_decoded_snow_end - brindle_decoded_snow)};
  }
  return {};
}

}  // namespace brindle
