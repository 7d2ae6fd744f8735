#include "art/art_resources.h"

#include <QtCore/qglobal.h>

#include <QtCore/QResource>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBrindleArt() { Q_INIT_RESOURCE(brindle_art); }

namespace brindle {

void EnsureArtResources() {
  static const bool done = (InitBrindleArt(), true);
  (void)done;
}

}  // namespace brindle
