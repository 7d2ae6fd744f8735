#pragma once
// The small fixed pictures: window background, BASE marker, mission-check and level icons.

#include <QImage>

#include "paint_kit.h"

namespace brindle::art {

QImage DrawWindowBackground();   // 62 by 39
QImage DrawBaseMarker();         // 12 by 13
QImage DrawStatusMissing();      // 16 by 16
QImage DrawStatusBrokenLink();   // 16 by 16
QImage DrawLevelInstalled();     // 16 by 16
QImage DrawLevelNotInstalled();  // 16 by 16

}  // namespace brindle::art
