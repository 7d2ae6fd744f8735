#pragma once
// The program's own pictures of craters, scorch marks and bibs, drawn in code.

#include <QImage>

namespace brindle {

// Smudge type 0..14 (CR1..CR6, SC1..SC6, BIB1..BIB3) as a picture of its box, 24 pixels a
// cell, ARGB32 premultiplied; null for another number.
QImage GeneratedSmudge(int type);

}  // namespace brindle
