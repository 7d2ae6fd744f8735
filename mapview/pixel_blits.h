#pragma once
// The map's drawing at whole-pixel offsets written straight into 32-bit pictures, with the
// pixels QPainter gives: a premultiplied picture drawn over (source-over) and an opaque fill.
// A painter call costs more than drawing a 24-pixel picture, and the map draws thousands.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

namespace brindle {

// Draws the `from` rectangle of source with its top-left corner at `at`, clipped to the
// target, as QPainter::drawImage does: RGB32 sources are copied, ARGB32 premultiplied ones
// drawn over. False, with nothing drawn, for other formats (the target RGB32 or ARGB32
// premultiplied, the formats written here as the painter writes them).
bool DrawOver(QImage& target, QPoint at, const QImage& source, QRect from);

// Fills the rectangle, clipped to the target, as QPainter::fillRect does with an opaque colour.
// False, with nothing drawn, for a colour that is not opaque or a target of another format.
bool FillOpaque(QImage& target, QRect area, QColor colour);

// Rows of a source drawn over rows of a target as DrawOver draws them, without clipping: count
// pixels of each of rows rows, copied where the source is opaque (RGB32), else drawn over.
void DrawOverRows(uchar* out, qsizetype outStride, const uchar* in, qsizetype inStride, int count,
                  int rows, bool opaque);

}  // namespace brindle
