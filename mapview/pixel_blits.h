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

// RGB32 and ARGB32 premultiplied: the pictures the direct drawing writes as a painter would.
bool TakesDirectDrawing(const QImage& target);

// Draws the `from` rectangle of source with its top-left corner at `at`, clipped to the
// target, as QPainter::drawImage does: RGB32 sources are copied, ARGB32 premultiplied ones
// drawn over. False, with nothing drawn, for other formats.
bool DrawOver(QImage& target, QPoint at, const QImage& source, QRect from);

// Fills the rectangle, clipped to the target, as QPainter::fillRect does with an opaque colour.
// False, with nothing drawn, for a colour that is not opaque.
bool FillOpaque(QImage& target, QRect area, QColor colour);

// Copies a run of bytes into memory far larger than the caches, piece by piece between other
// work, with stores that bypass the caches where the machine has them: the memory takes in
// each piece while the caller goes on with its work instead of waiting for one long copy.
class StreamedCopy {
 public:
  void Start(uchar* to, const uchar* from, size_t bytes);
  // About that many more bytes (to the next 64-byte line of the target), when any are left.
  void Step(size_t bytes);
  // The rest; after it the bytes are in memory for other threads to read.
  void Finish();

 private:
  uchar* to_ = nullptr;
  const uchar* from_ = nullptr;
  size_t left_ = 0;
};

}  // namespace brindle
