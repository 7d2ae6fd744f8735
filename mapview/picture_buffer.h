#pragma once
// Pictures whose buffer and every row start on a 64-byte boundary, so tile rows fall on
// the same cache-line split wherever the allocator would have put the pixels.

#include <QImage>
#include <QSize>

namespace brindle {

constexpr int kPictureAlignment = 64;

// A 32-bit picture of the given size, unfilled; null when the memory cannot be had.
QImage NewAlignedPicture(QSize size, QImage::Format format = QImage::Format_RGB32);

// Has the system hand over the picture's memory now rather than page by page as it is first
// written, so that a thread with nothing else to do takes the faults a redraw would take. The
// pixels stay as they were (fresh memory reads as zero).
void FaultInPicture(QImage& picture);

}  // namespace brindle
