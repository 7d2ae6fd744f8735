// Drawing straight into the picture gives the pixels QPainter gives: pictures drawn over at
// every clipping, and opaque fills.

#include "mapview/pixel_blits.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <random>

namespace brindle::test {
namespace {

// Valid premultiplied pixels: clear, opaque and part-transparent ones, as the art has them.
QImage RandomPicture(QSize size, QImage::Format format, unsigned seed) {
  QImage picture(size, format);
  std::mt19937 random(seed);
  for (int y = 0; y < size.height(); ++y) {
    // Writes whole 32-bit pixels, so only formats with four bytes a pixel may be passed in.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      // About a quarter of the pixels are clear, a quarter opaque and the rest get a random alpha.
      const unsigned kind = random() % 4;
      int alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
      // Has to come before the channels are drawn, because the lambda reads alpha by reference and
      // limits each channel to it. With alpha 128 a channel lies in 0 to 128, as premultiplied
      // pixels require.
      if (format == QImage::Format_RGB32) alpha = 255;
      const auto channel = [&] {
        return alpha == 0 ? 0 : static_cast<int>(random() % (alpha + 1));
      };
      row[x] = qRgba(channel(), channel(), channel(), alpha);
    }
  }
  return picture;
}

TEST(PixelBlits, DrawOverGivesThePaintersPixels) {
  struct Case {
    QImage::Format Target;
    QImage::Format Source;
  };
  const Case kinds[] = {
      {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied},
      {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
      {QImage::Format_RGB32, QImage::Format_RGB32},
  };
  // Corners inside, across every edge and wholly outside; source rectangles of odd widths so
  // every tail of the four-pixel steps is met, and one reaching past the source.
  const QPoint corners[] = {{5, 7}, {-9, 3}, {30, -6}, {34, 33}, {-50, 0}, {0, 60}, {1, 1}};
  // The source is 48 by 24, so the rectangle at (40, 10) has only 8 by 14 pixels to give out of
  // its 20 by 30.
  const QRect froms[] = {
      {0, 0, 24, 24}, {3, 2, 13, 9}, {24, 0, 7, 24}, {40, 10, 20, 30}, {1, 1, 1, 1}};
  unsigned seed = 1;
  for (const Case& kind : kinds) {
    const QImage source = RandomPicture(QSize(48, 24), kind.Source, seed++);
    for (const QPoint at : corners) {
      for (const QRect from : froms) {
        const QImage ground = RandomPicture(QSize(41, 37), kind.Target, seed++);
        QImage painted = ground.copy();
        {
          QPainter painter(&painted);
          painter.drawImage(at, source, from);
        }
        QImage direct = ground.copy();
        // True means the blit was handled here, and that includes corners such as (0, 60), where
        // nothing lands on the 37 rows of the ground.
        ASSERT_TRUE(DrawOver(direct, at, source, from));
        EXPECT_EQ(direct, painted)
            << "format " << kind.Target << " over " << kind.Source << " at " << at.x() << ","
            << at.y() << " from " << from.x() << "," << from.y() << " " << from.width();
      }
    }
  }
}

TEST(PixelBlits, FormatsAndColoursLeftToThePainter) {
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::white);
  const QImage before = target;
  // Plain ARGB32 is not premultiplied, so it is refused. A refusal must leave the target
  // untouched, since the caller is then to paint it another way.
  const QImage plain = RandomPicture(QSize(4, 4), QImage::Format_ARGB32, 3);
  EXPECT_FALSE(DrawOver(target, QPoint(0, 0), plain, plain.rect()));
  EXPECT_FALSE(FillOpaque(target, QRect(0, 0, 4, 4), QColor(10, 20, 30, 128)));
  QImage indexed(8, 8, QImage::Format_Indexed8);
  EXPECT_FALSE(FillOpaque(indexed, QRect(0, 0, 4, 4), Qt::red));
  EXPECT_EQ(target, before);
}

TEST(PixelBlits, FillOpaqueGivesThePaintersPixels) {
  // On the 33 by 35 ground the second area is cut to columns 0 to 2 over the full height and the
  // third to 3 by 5 pixels. The one of zero width must still return true and change nothing.
  const QRect areas[] = {
      {2, 3, 5, 1}, {-3, -3, 6, 40}, {30, 30, 20, 20}, {0, 0, 0, 5}, {9, 9, 1, 1}};
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const QRect area : areas) {
      // Both results start from copies of the same ground, so a pixel wrongly written outside the
      // area shows up as a difference too.
      const QImage ground = RandomPicture(QSize(33, 35), format, 7);
      QImage painted = ground.copy();
      {
        QPainter painter(&painted);
        painter.fillRect(area, QColor(200, 40, 90));
      }
      QImage direct = ground.copy();
      ASSERT_TRUE(FillOpaque(direct, area, QColor(200, 40, 90)));
      EXPECT_EQ(direct, painted) << area.x() << "," << area.y() << " " << area.width();
    }
  }
}

}  // namespace
}  // namespace brindle::test
