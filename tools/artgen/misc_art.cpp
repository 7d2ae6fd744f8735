/*
 * Draws the small fixed pictures from hard-coded coordinates and colours, so repeated calls give
 * equal images. Each function makes a canvas with Blank and paints on it through an antialiased
 * painter, kept in a unique_ptr because Painter hands over ownership. Lettering goes through
 * DrawLabel, which sets pixels directly and not through that painter.
 */
#include "misc_art.h"

#include <QPainterPath>
#include <memory>

namespace brindle::art {

// A pale map paper with faint contour lines: it sits behind text, so it stays quiet.
QImage DrawWindowBackground() {
  QImage image = Blank(62, 39);
  FillGround(image, QColor(226, 221, 204), 21);
  std::unique_ptr<QPainter> p(Painter(image));
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(QColor(196, 188, 164), 1));
  QPainterPath contour;
  // The curve runs from -2 to 64 on a picture 62 wide, so its ends fall outside and the line seems
  // to go on.
  contour.moveTo(-2, 27);
  contour.cubicTo(18, 19, 36, 35, 64, 21);
  p->drawPath(contour);
  p->drawEllipse(QPointF(15, 10), 8, 4);
  return image;
}

QImage DrawBaseMarker() {
  QImage image = Blank(12, 13);
  image.fill(QColor(24, 24, 24));
  std::unique_ptr<QPainter> p(Painter(image));
  p->setPen(Qt::NoPen);
  p->setBrush(QColor(236, 196, 40));
  p->drawRect(QRectF(1, 1, 10, 11));
  QImage letter = Blank(3, 5);
  // The transparent outline leaves the letter without the usual dark edge, which would not fit in
  // a 3 by 5 image anyway.
  DrawLabel(letter, "B", 0, 0, QColor(24, 24, 24), Qt::transparent);
  p->drawImage(QRect(3, 1, 6, 10), letter);  // doubled, nearest pixels
  return image;
}

QImage DrawStatusMissing() {
  QImage image = Blank(16, 16);
  std::unique_ptr<QPainter> p(Painter(image));
  p->setPen(QPen(QColor(110, 10, 10), 1));
  p->setBrush(QColor(212, 36, 30));
  p->drawEllipse(QRectF(1, 1, 14, 14));
  // Closes the painter before DrawLabel changes the same image's pixels directly.
  p.reset();
  DrawLabel(image, "!", 6, 5, Qt::white, QColor(110, 10, 10));
  return image;
}

// Two chain links pulled apart.
QImage DrawStatusBrokenLink() {
  QImage image = Blank(16, 16);
  std::unique_ptr<QPainter> p(Painter(image));
  p->setPen(QPen(QColor(120, 80, 0), 1));
  p->setBrush(QColor(244, 184, 32));
  // The half-pixel offset puts the one-pixel pen exactly on the outermost pixels, 0 to 1 and 15 to
  // 16.
  p->drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p->setPen(QPen(QColor(40, 30, 10), 1.6));
  p->setBrush(Qt::NoBrush);
  // The two links meet only at the point 8, 8, which is also the middle of the red stroke.
  p->drawRoundedRect(QRectF(2, 8, 6, 4), 2, 2);
  p->drawRoundedRect(QRectF(8, 4, 6, 4), 2, 2);
  p->setPen(QPen(QColor(200, 20, 20), 1.4));
  p->drawLine(QPointF(7, 5), QPointF(9, 11));
  return image;
}

QImage DrawLevelInstalled() {
  QImage image = Blank(16, 16);
  std::unique_ptr<QPainter> p(Painter(image));
  p->setPen(QPen(QColor(20, 80, 30), 1));
  p->setBrush(QColor(60, 170, 70));
  p->drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  p->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p->drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 4.5)}));
  return image;
}

QImage DrawLevelNotInstalled() {
  QImage image = Blank(16, 16);
  std::unique_ptr<QPainter> p(Painter(image));
  p->setPen(QPen(QColor(90, 90, 90), 1.2, Qt::DashLine));
  p->setBrush(QColor(220, 220, 220));
  // The box ends at 14.5 and half the pen adds 0.6, so the dashes stay inside the 16 pixels.
  p->drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  return image;
}

}  // namespace brindle::art
