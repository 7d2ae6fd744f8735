#pragma once
// The pictures the brush preview shows under the pointer: what a tool would put down, drawn by
// the map view at half opacity. Pure functions of the tool and the theater's art, so a tool of
// its own can ask for its picture the same way.

#include <QImage>

#include "mapview/map_painting.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "model/game_catalogue.h"

namespace brindle {

// Picture index of a strip; null when the strip has no such picture.
QImage StripPicture(const PictureStrip& strip, int index);
// A paint tool's picture: the template's own, or cells of the ground or overlay it lays at the
// brush size (the caller places it at the brush's top left cell).
QImage PaintToolPicture(const PaintTool& tool, const Catalogue& catalogue, PictureSource& pictures,
                        Theater theater);
// A faint square of size for what has no picture of its own.
QImage BlankPreview(QSize size);
// The placed object's picture for an object type, null when it has none.
QImage ObjectTypePicture(const Catalogue& catalogue, const TheaterArt& art, int type);

}  // namespace brindle
