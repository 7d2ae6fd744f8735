#pragma once
// The map's drawing at whole-pixel offsets written straight into 32-bit pictures, with the
// pixels QPainter gives: a premultiplied picture drawn over (source-over), an opaque fill, and
// rows copied out past the caches. A painter call costs more than drawing a 24-pixel picture,
// and the map draws thousands.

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

// Copies bytes into memory far larger than the caches with stores that bypass them where the
// machine has such stores (the bytes are not read again soon); after it the bytes are in memory
// for other threads to read.
void StreamCopy(uchar* to, const uchar* from, size_t bytes);

}  // namespace brindle
