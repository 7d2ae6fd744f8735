#pragma once
// Start-up preparation of the pictures: the template tiles cut into one atlas per theater,
// the background tiles, the object picture lists and the two fixed pictures.

#include "mapview/theater_art.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"

namespace brindle {

inline constexpr const char* kAtlasFailureCaption = "Error while initialising";
inline constexpr const char* kAtlasFailureText =
    "Fatal Error: Could not open ressources\r\rBRINDLE could not open its textures, because not "
    "enough system ressources are currently available\rPlease close all open programs and REDUCE "
    "YOUR COLOR RESOLUTION TO 16bpp (65.000 colors)!";

// Prepares one theater's pictures; false when one is missing or unusable.
bool BuildTheaterArt(TheaterArt& art, Theater theater, const Catalogue& catalogue,
                     PictureSource& pictures);
// "Hintergr" and the BASE marker; false when one cannot be loaded.
bool LoadFixedPictures(PreparedArt& art, PictureSource& pictures);

// Start-up: the pictures all theaters share. On failure shows the stop box and returns false;
// the program then ends.
bool PrepareFixedPictures(PreparedArt& art, PictureSource& pictures, Feedback& feedback);

// The pictures of one theater, prepared on the first call and kept; the fixed pictures too
// when they are not yet there. On failure shows the stop box and returns null.
const TheaterArt* EnsureTheaterArt(PreparedArt& art, Theater theater, const Catalogue& catalogue,
                                   PictureSource& pictures, Feedback& feedback);

// Everything at once: the fixed pictures and both theaters (tools and checks of the art).
bool BuildTileAtlas(PreparedArt& art, const Catalogue& catalogue, PictureSource& pictures,
                    Feedback& feedback);

// Opaque copy of a w by h rectangle between two 32-bit pictures, clipped to both. Rows go
// through plain memcpy: streaming stores of 96-byte tile rows leave cache lines half written.
void CopyOpaque(QImage& target, int x, int y, const QImage& source, int sx, int sy, int w, int h);

}  // namespace brindle
