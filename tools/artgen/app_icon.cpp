/*
 * Builds one list of shapes in 256-unit coordinates and renders it twice, as SVG text and as a
 * raster image. Both renderers walk the list in order and switch on the shape's kind, so a new
 * kind needs a case in each. The ground rectangle also serves as the clip for whatever follows it,
 * which is why the plate and the ground must come first.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>
#include <vector>

namespace brindle::art {
namespace {

// Shapes in a 256 by 256 square, painted in order. Everything but the plate is clipped to the
// map's rounded rectangle.
struct Shape {
  enum class Kind { Plate, Map, Area, Stroke, Disc };
  Kind What;
  std::vector<QPointF> Points;  // Disc: the centre; Plate, Map: top left and bottom right
  double Size;                  // corner radius, stroke width or disc radius
  QColor Fill;                  // invalid: none
  QColor Line;                  // invalid: none
  // Outline width of an Area or Disc; a Stroke takes its width from Size instead.
  double LineWidth;
};

// The grid colour is the only translucent one, with alpha 46 of 255, so the ground shows through
// the lines.
const QColor kPlate(0x33, 0x3d, 0x24), kLand(0x6a, 0x94, 0x3f), kWater(0x2f, 0x6f, 0xb5),
    kShore(0xe0, 0xcb, 0x84), kRoad(0x8b, 0x68, 0x3c), kCrown(0x2c, 0x5e, 0x22),
    kCrownLight(0x4a, 0x82, 0x32), kFlag(0xd0, 0x32, 0x28), kPole(0x2a, 0x22, 0x18),
    kGrid(255, 255, 255, 46);

std::vector<Shape> IconShapes() {
  using K = Shape::Kind;
  // The water's outline runs along the map's left and bottom edges, where the clip cuts off the
  // outer half of the shore line. The road ends on the map's edges too, so its round caps are cut
  // flush.
  std::vector<Shape> shapes = {
      {K::Plate, {{8, 8}, {248, 248}}, 44, kPlate, {}, 0},
      {K::Map, {{24, 24}, {232, 232}}, 30, kLand, {}, 0},
      {K::Area,
       {{24, 146}, {62, 140}, {98, 158}, {128, 186}, {152, 232}, {24, 232}},
       0,
       kWater,
       kShore,
       7},
      {K::Stroke, {{232, 78}, {178, 96}, {134, 82}, {92, 110}, {24, 100}}, 12, {}, kRoad, 0},
  };
  // The map is 208 units wide, or 8 cells of 26. The seven inner lines fall at 50, 76 and so on up
  // to 206; the edges at 24 and 232 get none.
  for (int i = 1; i < 8; ++i) {  // the cell grid
    const double at = 24 + i * 26.0;
    shapes.push_back({K::Stroke, {{at, 24}, {at, 232}}, 2, {}, kGrid, 0});
    shapes.push_back({K::Stroke, {{24, at}, {232, at}}, 2, {}, kGrid, 0});
  }
  // Added after the grid so that the crowns cover its lines. The light discs come last because
  // they lie on top of the dark ones.
  const Shape trees[] = {
      {K::Disc, {{176, 156}}, 24, kCrown, kPole, 4},
      {K::Disc, {{206, 184}}, 18, kCrown, kPole, 4},
      {K::Disc, {{196, 132}}, 15, kCrown, kPole, 4},
      {K::Disc, {{170, 148}}, 9, kCrownLight, {}, 0},
      {K::Disc, {{202, 178}}, 7, kCrownLight, {}, 0},
  };
  shapes.insert(shapes.end(), std::begin(trees), std::end(trees));
  // The pole is 8 wide around x = 76 and so reaches to x = 80, where the flag's straight edge
  // begins.
  shapes.push_back({K::Stroke, {{76, 150}, {76, 52}}, 8, {}, kPole, 0});
  shapes.push_back({K::Area, {{80, 52}, {128, 70}, {80, 88}}, 0, kFlag, kPole, 4});
  return shapes;
}

// Six significant digits, with a point as the decimal sign in any locale, as SVG requires.
QString Number(double value) { return QString::number(value, 'g', 6); }

// QColor::name() gives only #rrggbb, so transparency needs an attribute of its own. For the grid,
// 46 / 255 becomes stroke-opacity="0.180392".
QString ColourAttribute(const char* name, const QColor& colour) {
  if (!colour.isValid()) return QStringLiteral(" %1=\"none\"").arg(QLatin1String(name));
  QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), colour.name());
  if (colour.alpha() < 255) {
    text += QStringLiteral(" %1-opacity=\"%2\"")
                .arg(QLatin1String(name), Number(colour.alpha() / 255.0));
  }
  return text;
}

// Gives pairs such as "24,146 62,140", the form that polygon and polyline take.
QString PointsAttribute(const std::vector<QPointF>& points) {
  QStringList list;
  for (const QPointF& p : points) list << Number(p.x()) + "," + Number(p.y());
  return list.join(' ');
}

}  // namespace

QByteArray AppIconSvg() {
  QString svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n";
  // Clipped shapes gather here and go into a single group at the end, after both rectangles, which
  // keeps the painting order of the list.
  QString clipped;
  for (const Shape& s : IconShapes()) {
    const QString paint = ColourAttribute("fill", s.Fill) + ColourAttribute("stroke", s.Line);
    switch (s.What) {
      case Shape::Kind::Plate:
      case Shape::Kind::Map: {
        const QPointF a = s.Points[0], b = s.Points[1];
        // SVG wants a size rather than a second corner: the plate from 8 to 248 becomes a width of
        // 240.
        const QString rect =
            QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"")
                .arg(Number(a.x()), Number(a.y()), Number(b.x() - a.x()), Number(b.y() - a.y()),
                     Number(s.Size));
        if (s.What == Shape::Kind::Map) {
          // The clip reuses the ground's own geometry, so the two cannot drift apart. The id must
          // match the url(#map) of the group below.
          svg += "  <defs><clipPath id=\"map\"><rect " + rect + "/></clipPath></defs>\n";
        }
        svg += "  <rect " + rect + paint + "/>\n";
        break;
      }
      case Shape::Kind::Area:
        clipped += "    <polygon points=\"" + PointsAttribute(s.Points) + "\"" + paint +
                   " stroke-width=\"" + Number(s.LineWidth) + "\" stroke-linejoin=\"round\"/>\n";
        break;
      case Shape::Kind::Stroke:
        // An SVG polyline is filled black by default, so the fill has to be switched off
        // explicitly.
        clipped += "    <polyline points=\"" + PointsAttribute(s.Points) + "\" fill=\"none\"" +
                   ColourAttribute("stroke", s.Line) + " stroke-width=\"" + Number(s.Size) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
      case Shape::Kind::Disc:
        clipped += QStringLiteral("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\"")
                       .arg(Number(s.Points[0].x()), Number(s.Points[0].y()), Number(s.Size)) +
                   paint + " stroke-width=\"" + Number(s.LineWidth) + "\"/>\n";
        break;
    }
  }
  svg += "  <g clip-path=\"url(#map)\">\n" + clipped + "  </g>\n</svg>\n";
  return svg.toUtf8();
}

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Shapes, pen widths and the clip all stay in 256-unit coordinates. At size 64 the factor is
  // 0.25, and the road's width of 12 becomes 3 pixels.
  p.scale(size / 256.0, size / 256.0);
  // An invalid colour must give NoPen, since a default QPen would draw a black line. The round
  // caps and joins match those written into the SVG.
  auto pen = [](const QColor& colour, double width) {
    if (!colour.isValid()) return QPen(Qt::NoPen);
    QPen line(colour, width);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    return line;
  };
  auto brush = [](const QColor& colour) {
    return colour.isValid() ? QBrush(colour) : QBrush(Qt::NoBrush);
  };
  for (const Shape& s : IconShapes()) {
    switch (s.What) {
      case Shape::Kind::Plate:
      case Shape::Kind::Map: {
        QPainterPath rect;
        rect.addRoundedRect(QRectF(s.Points[0], s.Points[1]), s.Size, s.Size);
        p.setPen(Qt::NoPen);
        p.setBrush(brush(s.Fill));
        p.drawPath(rect);
        // Set after the ground is painted and never lifted, so it holds for all later shapes, like
        // the clipped group in the SVG.
        if (s.What == Shape::Kind::Map) p.setClipPath(rect);
        break;
      }
      case Shape::Kind::Area:
        p.setPen(pen(s.Line, s.LineWidth));
        p.setBrush(brush(s.Fill));
        p.drawPolygon(QPolygonF(QList<QPointF>(s.Points.begin(), s.Points.end())));
        break;
      case Shape::Kind::Stroke:
        p.setPen(pen(s.Line, s.Size));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(QList<QPointF>(s.Points.begin(), s.Points.end())));
        break;
      case Shape::Kind::Disc:
        p.setPen(pen(s.Line, s.LineWidth));
        p.setBrush(brush(s.Fill));
        p.drawEllipse(s.Points[0], s.Size, s.Size);
        break;
    }
  }
  p.end();
  // Painting uses premultiplied alpha; the result is handed out as plain ARGB32.
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace brindle::art
