#pragma once
// The minimap's pictures without its window: the map scaled to one pixel per cell, the owners'
// dots and the rectangle of the part the main view shows.

#include <QImage>
#include <QRect>
#include <QSize>

#include "mapview/map_scroll.h"
#include "model/scenario_model.h"

namespace brindle {

// Resizes minimap to size; the whole of mapPicture (border included) stretched onto it when
// showMap, else black.
void RebuildMinimapPicture(QImage& minimap, QSize size, const QImage& mapPicture, bool showMap);

// The view rectangle in minimap pixels, right and bottom edges exclusive.
QRect MinimapViewRect(ScrollOffset offset, QSize kartePSize);

// What the minimap shows: its picture, a dot per placed object in its owner's colour (later
// objects over earlier ones) when showUnits, and the white view rectangle.
QImage PaintMinimapPicture(const QImage& minimap, const Scenario& s, bool showUnits,
                           ScrollOffset offset, QSize kartePSize);

}  // namespace brindle
