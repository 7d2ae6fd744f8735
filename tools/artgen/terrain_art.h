#pragma once
// Terrain template pictures: one whole picture per template, W*24 by H*24 pixels, so its tiles
// join up inside it; features leave it where real maps continue them.

#include <QImage>
#include <string>

#include "art_inputs.h"
#include "paint_kit.h"

namespace brindle::art {

// The picture for a template; name is the picture's resource name (it picks details of the
// small patch pieces).
QImage DrawTemplate(const TemplateInfo& info, const std::string& name, const Palette& palette);

// The clear ground background, 96 by 96, seamless when tiled.
QImage DrawClearGround(const Palette& palette);

}  // namespace brindle::art
