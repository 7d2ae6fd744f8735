/*
 * Allocates 32-bit pictures on aligned memory that the QImage then owns.
 */
#include "mapview/picture_buffer.h"

#include <cstdlib>

namespace brindle {

QImage NewAlignedPicture(QSize size, QImage::Format format) {
  if (size.isEmpty()) return {};
  // Rounds a row up to whole 64-byte blocks: 20 pixels are 80 bytes and become 128. The total is
  // thus a multiple of the alignment, as aligned_alloc expects.
  const qsizetype rowBytes = (static_cast<qsizetype>(size.width()) * 4 + kPictureAlignment - 1) /
                             kPictureAlignment * kPictureAlignment;
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(size.height());
  void* data = std::aligned_alloc(kPictureAlignment, bytes);
  if (data == nullptr) return {};
  // QImage calls the cleanup function when the last copy sharing the buffer goes.
  return QImage(
      static_cast<uchar*>(data), size.width(), size.height(), rowBytes, format,
      [](void* buffer) { std::free(buffer); }, data);
}

}  // namespace brindle
