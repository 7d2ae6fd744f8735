#pragma once
// Top-down shapes of single objects, drawn into a picture of any list size.

#include <QImage>
#include <string>

#include "paint_kit.h"

namespace brindle::art {

// kind as in the catalogue (1 vehicle .. 5 aircraft, 0 unknown); the shape keeps labelSpace
// pixels free at the bottom.
void DrawObjectShape(QImage& image, int kind, const std::string& ident, int labelSpace);
// A terrain object (tree, clump, ice floe, ore mine) at the top-left of a 96 by 72 picture.
void DrawTerrainObject(QImage& image, const std::string& ident, int index, const Palette& palette);
// Overlay code 0 ore, 1 gems, 2 steel crate, 3 wood crate, 4 none, 5..20 wall by neighbours.
void DrawOverlay(QImage& image, int code);

}  // namespace brindle::art
