#pragma once
// What the map view draws over MapPicture as it shows it, never into it: the frame of the
// selected object and the placement cursor.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "mapview/map_editing.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// The selected object's footprint in MapPicture pixels; empty when nothing is selected.
QRect UnitFrame(const Scenario& s, const Catalogue& catalogue, int unitIndex);
// A kept entry covers its own cell.
QRect KeptFrame(const Scenario& s, const KeptRef& ref);

// A two-tone frame just inside rect, legible on any ground.
void DrawSelectionFrame(QPainter& painter, QRect rect);

// The placement cursor: black pen, button-face brush, mixed as destination AND NOT source, so
// its outline leaves the picture unchanged and its inside darkens it.
void DrawPlacementCursor(QImage& target, QRect rect, QColor buttonFace);

inline const QColor kSelectionOuter{255, 230, 0};
inline const QColor kSelectionInner{0, 0, 0};

}  // namespace brindle
