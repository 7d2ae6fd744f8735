#pragma once
// The application icon: a corner of a map (ground, a shore, a road, a wood and a waypoint flag on
// the cell grid) on a rounded plate. One description of shapes gives both the SVG and the PNGs,
// so every size shows the same picture.

#include <QByteArray>
#include <QImage>

namespace brindle::art {

// The icon as an SVG document, 256 by 256 units.
QByteArray AppIconSvg();
// The icon drawn at size by size pixels.
QImage DrawAppIcon(int size);

}  // namespace brindle::art
