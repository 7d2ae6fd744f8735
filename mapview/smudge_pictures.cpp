/*
 * Draws a smudge type's picture from its number alone, so the same type gives the same picture
 * each time. GeneratedSmudge sizes a transparent image from the type's box in cells, then hands
 * its painter to one of three drawing helpers chosen by the range the number falls in.
 */
#include "mapview/smudge_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "model/smudge_edits.h"

namespace brindle {
namespace {

constexpr int kCell = 24;
constexpr int kCraters = 6;
// The end of the scorch range, not a count: types 0 to 5 are craters, 6 to 11 scorches, and the
// rest bibs.
constexpr int kScorches = 12;

// A ring of earth thrown up around a dark pit, a little larger for each crater number.
void Crater(QPainter& p, int n) {
  // The pit's half-width grows from 5 to 10 pixels as n goes from 0 to 5; the rim is painted
  // first, 2.5 wider, so the pit covers its middle.
  const double r = 5.0 + n;
  const QPointF c(12 + (n % 3) - 1, 12 + (n % 2));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 96, 64, 200));
  p.drawEllipse(c, r + 2.5, (r + 2.5) * 0.85);
  p.setBrush(QColor(52, 40, 28, 235));
  p.drawEllipse(c, r, r * 0.8);
  p.setBrush(QColor(26, 20, 14, 235));
  p.drawEllipse(c + QPointF(0.8, 0.8), r * 0.5, r * 0.4);
}

// A black blotch with ragged edges, its shape from the mark's number.
void Scorch(QPainter& p, int n) {
  QPainterPath blot;
  const QPointF c(12, 12);
  for (int k = 0; k <= 12; ++k) {
    const double a = k * 2 * M_PI / 12;
    // The radius swings between 3 and 10. The factor 2 + n % 3 is whole, so k = 12 lands on the
    // same point as k = 0 and the outline closes.
    const double r = 6.5 + 3.5 * std::sin(a * (2 + n % 3) + n);
    const QPointF at = c + QPointF(std::cos(a) * r, std::sin(a) * r);
    if (k == 0) {
      blot.moveTo(at);
    } else {
      blot.lineTo(at);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawEllipse(c, 10.5, 9);
  p.setBrush(QColor(12, 10, 8, 200));
  p.drawPath(blot);
}

// Concrete slabs laid under a building, with their joints.
void Bib(QPainter& p, int columns, int rows) {
  const QRectF slab(1, 1, columns * kCell - 2, rows * kCell - 2);
  p.setPen(QPen(QColor(70, 70, 66), 1));
  p.setBrush(QColor(150, 148, 140));
  p.drawRect(slab);
  p.setPen(QPen(QColor(118, 116, 110), 1));
  // Joints fall on inner cell borders only: two columns give one at 24, a single column none.
  for (int c = 1; c < columns; ++c) p.drawLine(QLineF(c * kCell, 2, c * kCell, rows * kCell - 2));
  for (int r = 1; r < rows; ++r) p.drawLine(QLineF(2, r * kCell, columns * kCell - 2, r * kCell));
}

}  // namespace

QImage GeneratedSmudge(int type) {
  if (type < 0 || type >= kSmudgeTypeCount) return {};
  const SmudgeType& kind = SmudgeTypes()[static_cast<size_t>(type)];
  QImage picture(kind.Width * kCell, kind.Height * kCell, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended onto
  // it.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  if (type < kCraters) {
    Crater(p, type);
  } else if (type < kScorches) {
    Scorch(p, type - kCraters);
  } else {
    Bib(p, kind.Width, kind.Height);
  }
  return picture;
}

}  // namespace brindle
