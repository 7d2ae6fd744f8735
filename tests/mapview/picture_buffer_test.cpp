#include "mapview/picture_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace brindle::test {
namespace {

// Small pictures come from the heap, large ones from pages of their own: both aligned as the
// redraw wants them, writable to the last byte, and left as they were by FaultInPicture.
TEST(PictureBuffer, AlignedWritableAndKeptByFaultingIn) {
  for (const QSize size : {QSize(1, 1), QSize(37, 5), QSize(2328, 2328), QSize(4099, 1030)}) {
    QImage picture = NewAlignedPicture(size);
    ASSERT_FALSE(picture.isNull()) << size.width();
    EXPECT_EQ(picture.size(), size);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(picture.constBits()) % kPictureAlignment, 0u);
    EXPECT_EQ(picture.bytesPerLine() % kPictureAlignment, 0);
    EXPECT_GE(picture.bytesPerLine(), size.width() * 4);
    for (int y = 0; y < size.height(); y += std::max(1, size.height() / 7)) {
      for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x % 251, y % 241, 9));
    }
    picture.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
    const QImage before = picture.copy();
    FaultInPicture(picture);
    EXPECT_EQ(picture, before) << size.width();
    EXPECT_EQ(picture.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
  }
  QImage none;
  FaultInPicture(none);  // nothing to do, and no crash
  EXPECT_TRUE(NewAlignedPicture(QSize(0, 5)).isNull());
}

}  // namespace
}  // namespace brindle::test
