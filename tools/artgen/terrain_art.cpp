/*
 * Paints terrain pieces made of 24 pixel cells, with DrawTemplate choosing the painter by the kind
 * of the piece. Rivers, roads and cliffs start as exits on the piece's edges, become ports, are
 * joined into a path and are then stroked in several bands, wide ones first. Coasts are computed
 * pixel by pixel from a grid of wetness values that includes the neighbours' values around the
 * piece. Most pieces begin with the common ground texture and put features on top. Irregular
 * details come from hashes of positions and piece numbers, so the same input gives the same
 * picture.
 */
#include "terrain_art.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace brindle::art {
namespace {

// Cell size in pixels. It is an even integer, so kCell / 2 in Hub is exactly 12.
constexpr int kCell = 24;

// A place where a feature crosses the edge of the piece. At is in pixels and Inward is a unit
// vector at right angles to that edge; curves leave along it, so they meet the next piece without
// a kink.
struct Port {
  QPointF At;
  QPointF Inward;
};

// The offset is used as pixels along the side, counted from the left or the top. Any side other
// than N, S or W is treated as east.
Port PortOf(const Exit& exit, int width, int height) {
  switch (exit.Side) {
    case 'N':
      return {QPointF(exit.Offset, 0), QPointF(0, 1)};
    case 'S':
      return {QPointF(exit.Offset, height), QPointF(0, -1)};
    case 'W':
      return {QPointF(0, exit.Offset), QPointF(1, 0)};
    default:
      return {QPointF(width, exit.Offset), QPointF(-1, 0)};
  }
}

// Keeps the order of info.Exits, which DeckPath relies on when it takes the first and the last
// road exit.
std::vector<Port> PortsOf(const TemplateInfo& info, char feature) {
  std::vector<Port> ports;
  for (const Exit& exit : info.Exits) {
    if (exit.Feature == feature)
      ports.push_back(PortOf(exit, info.Width * kCell, info.Height * kCell));
  }
  return ports;
}

// Centre of the cells maps use: where branches of a feature meet.
QPointF Hub(const TemplateInfo& info) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int i = 0; i < info.Width * info.Height; ++i) {
    // An empty Used string means that every cell counts; otherwise it needs one character for each
    // cell, row by row. A 2 by 2 piece with 1001 averages the centres (12, 12) and (36, 36) and
    // gets the hub (24, 24).
    if (!info.Used.empty() && info.Used[static_cast<size_t>(i)] != '1') continue;
    sx += (i % info.Width) * kCell + kCell / 2;
    sy += (i / info.Width) * kCell + kCell / 2;
    ++n;
  }
  // Without any used cell there is nothing to average, so the middle of the piece stands in and
  // the division by zero is avoided.
  if (n == 0) return QPointF(info.Width * kCell / 2.0, info.Height * kCell / 2.0);
  return QPointF(sx / n, sy / n);
}

// With no known exits a feature runs along the longer side, through the middle.
std::vector<Port> DefaultPorts(const TemplateInfo& info) {
  double w = info.Width * kCell, h = info.Height * kCell;
  // A square piece counts as wide and gets a horizontal feature. A 3 by 2 piece runs from (0, 24)
  // to (72, 24).
  if (info.Width >= info.Height) {
    return {{QPointF(0, h / 2), QPointF(1, 0)}, {QPointF(w, h / 2), QPointF(-1, 0)}};
  }
  return {{QPointF(w / 2, 0), QPointF(0, 1)}, {QPointF(w / 2, h), QPointF(0, -1)}};
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Smooth curves from every exit: straight through for two exits, to a common hub otherwise.
QPainterPath Network(const std::vector<Port>& ports, QPointF hub) {
  QPainterPath path;
  if (ports.size() == 2) {
    // The handles reach 0.42 of the distance into the piece from both ends, so ports 50 pixels
    // apart get handles of 21 pixels.
    double k = Distance(ports[0].At, ports[1].At) * 0.42;
    path.moveTo(ports[0].At);
    path.cubicTo(ports[0].At + ports[0].Inward * k, ports[1].At + ports[1].Inward * k, ports[1].At);
    return path;
  }
  for (const Port& port : ports) {
    double k = Distance(port.At, hub) * 0.5;
    // Each arm starts its own subpath at the edge and ends at the hub, where the round caps used
    // by Stroke merge the arms.
    path.moveTo(port.At);
    path.cubicTo(port.At + port.Inward * k, hub, hub);
  }
  return path;
}

// Falls, fords and bridges carry one river straight through: keep the two exits farthest apart.
std::vector<Port> FarthestPair(const std::vector<Port>& ports) {
  if (ports.size() <= 2) return ports;
  size_t a = 0, b = 1;
  for (size_t i = 0; i < ports.size(); ++i) {
    for (size_t j = i + 1; j < ports.size(); ++j) {
      if (Distance(ports[i].At, ports[j].At) > Distance(ports[a].At, ports[b].At)) {
        a = i;
        b = j;
      }
    }
  }
  return {ports[a], ports[b]};
}

// Only the feature r is limited, and only in pieces whose kind is not river; other features may
// have any number of arms.
bool Branches(const TemplateInfo& info, char feature) {
  return feature != 'r' || info.Kind == "river";
}

// Ports are reduced first and replaced by the default ones only if there were none at all. With
// fallback off the result can be an empty path, which DrawRoad uses to try other ways of drawing.
QPainterPath FeaturePath(const TemplateInfo& info, char feature, bool fallback) {
  std::vector<Port> ports = PortsOf(info, feature);
  if (!Branches(info, feature)) ports = FarthestPair(ports);
  if (ports.empty() && fallback) ports = DefaultPorts(info);
  return Network(ports, Hub(info));
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width,
            QPointF shift = QPointF()) {
  // The brush is cleared because drawPath would otherwise also fill the area enclosed by a curve.
  // The round caps reach half a width past the ends, so a band that ends on the image edge is cut
  // there at its full width.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path.translated(shift));
}

// A blob: an irregular filled polygon around a centre.
QPainterPath Blob(QPointF centre, double rx, double ry, int seed) {
  QPainterPath path;
  const int n = 11;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    double r = 0.78 + 0.36 * Hash01(seed, i);
    QPointF pt(centre.x() + std::cos(a) * rx * r, centre.y() + std::sin(a) * ry * r);
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

// The shadow reuses the outline of the stone, shifted down and right. The dark edge is drawn last
// so that the highlight cannot cover it.
void DrawStone(QPainter& p, const Palette& pal, QPointF c, double r, int seed) {
  QPainterPath stone = Blob(c, r, r * 0.8, seed);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawPath(stone.translated(r * 0.35, r * 0.35));
  p.setBrush(pal.Rock);
  p.drawPath(stone);
  p.setBrush(pal.RockLight);
  p.drawPath(Blob(c - QPointF(r * 0.25, r * 0.25), r * 0.45, r * 0.35, seed + 7));
  p.setPen(QPen(pal.RockDark, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(stone);
}

// Centres are spread over the area, and the radius varies from 0.5 to 1.5 times the given size.
// The seed passed on includes i, so the stones differ in outline too.
void DrawPebbles(QPainter& p, const Palette& pal, QRectF area, int count, double size, int seed) {
  for (int i = 0; i < count; ++i) {
    QPointF c(area.left() + Hash01(seed, i, 1) * area.width(),
              area.top() + Hash01(seed, i, 2) * area.height());
    DrawStone(p, pal, c, size * (0.5 + Hash01(seed, i, 3)), seed * 31 + i);
  }
}

QImage Ground(const TemplateInfo& info, const Palette& pal) {
  QImage image = Blank(info.Width * kCell, info.Height * kCell);
  // DrawClearGround passes the same colour and the same 11; keep both calls alike, or the ground
  // in the pieces will no longer match the clear ground.
  FillGround(image, pal.Land, 11);
  return image;
}

// Water colour by depth 0 (at the shore line) .. 1, with a faint ripple texture.
QColor WaterAt(const Palette& pal, float depth, int x, int y) {
  QColor c = Mix(pal.WaterShallow, pal.Water, std::min(1.0f, depth * 2.5f));
  float ripple = ((x + 2 * y) % 9 == 0 && Hash01(x, y, 5) > 0.6f) ? 0.12f : 0.0f;
  return Shade(c, ripple + (Hash01(x / 2, y / 2, 6) - 0.5f) * 0.05f);
}

void FillWater(QImage& image, const Palette& pal) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, WaterAt(pal, 1.0f, x, y));
  }
}

// Wetness grid with one ring of cells around the template taken from its neighbours.
struct WetField {
  int W = 0, H = 0;
  std::vector<float> V;  // (W + 2) * (H + 2)
  // Valid for x from -1 to W and y from -1 to H; the + 1 shifts the ring to index 0. With W = 2 a
  // row has four entries, so At(-1, -1) is entry 0 and At(0, 0) is entry 5. The range is not
  // checked here.
  float& At(int x, int y) { return V[static_cast<size_t>((y + 1) * (W + 2) + x + 1)]; }
  // Gaussian-weighted cell centres: rounder coasts than straight interpolation.
  float Sample(double px, double py) {
    // Subtracting 0.5 puts whole numbers on cell centres, so pixel position 12 is grid position 0.
    double gx = px / kCell - 0.5, gy = py / kCell - 0.5;
    int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    double sum = 0, weights = 0;
    // Looks at 4 by 4 cells around the point. A cell at distance 1 weighs about 0.24 against 1 for
    // a cell right at the point.
    for (int y = iy - 1; y <= iy + 2; ++y) {
      for (int x = ix - 1; x <= ix + 2; ++x) {
        double d2 = (x - gx) * (x - gx) + (y - gy) * (y - gy);
        double w = std::exp(-d2 / 0.7);
        // Near the border this window reaches beyond the ring; clamping repeats the outermost
        // values there.
        sum += w * At(std::clamp(x, -1, W), std::clamp(y, -1, H));
        weights += w;
      }
    }
    // Dividing by the sum of the weights keeps the result within the range of the cell values,
    // wherever the point lies between the centres.
    return static_cast<float>(sum / weights);
  }
};

WetField MakeWetField(const TemplateInfo& info) {
  // Everything starts at 0.5, the value PaintShore treats as the shore line.
  WetField f{info.Width, info.Height,
             std::vector<float>(static_cast<size_t>((info.Width + 2) * (info.Height + 2)), 0.5f)};
  // The inner cells have to be filled before the border, because missing border values are copied
  // from them.
  for (int i = 0; i < info.Width * info.Height; ++i) {
    f.At(i % info.Width, i / info.Width) =
        info.Wetness.empty() ? 0.5f : info.Wetness[static_cast<size_t>(i)];
  }
  const std::vector<float>& b = info.BorderWetness;
  // A negative or absent border value means that nothing is known about that neighbour; the
  // adjacent inner cell is used, so the wetness continues unchanged across that edge.
  auto border = [&](size_t k, int inX, int inY) {
    return k < b.size() && b[k] >= 0 ? b[k] : f.At(inX, inY);
  };
  int w = info.Width, h = info.Height;
  // The border list runs top, right, bottom, left; top and bottom go left to right, the sides
  // downwards. For a 2 by 3 piece these are entries 0 to 1, 2 to 4, 5 to 6 and 7 to 9.
  for (int x = 0; x < w; ++x) {
    f.At(x, -1) = border(static_cast<size_t>(x), x, 0);
    f.At(x, h) = border(static_cast<size_t>(w + h + x), x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    f.At(w, y) = border(static_cast<size_t>(w + y), w - 1, y);
    f.At(-1, y) = border(static_cast<size_t>(2 * w + h + y), 0, y);
  }
  // The list has no corner values, so each corner is the mean of its two neighbours in the ring,
  // which must already be set.
  f.At(-1, -1) = (f.At(0, -1) + f.At(-1, 0)) / 2;
  f.At(w, -1) = (f.At(w - 1, -1) + f.At(w, 0)) / 2;
  f.At(-1, h) = (f.At(0, h) + f.At(-1, h - 1)) / 2;
  f.At(w, h) = (f.At(w - 1, h) + f.At(w, h - 1)) / 2;
  return f;
}

// The coast wanders a little inside the piece but meets its borders where neighbours expect it.
float CoastNoise(int x, int y, int width, int height, int seed) {
  int edge = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
  // No noise on the outermost pixels and full strength from 10 pixels inwards, so the shift never
  // moves the shore line at a joint.
  float fade = std::clamp(edge / 10.0f, 0.0f, 1.0f);
  return (ValueNoise(x, y, 9, seed) - 0.5f) * 0.07f * fade;
}

// s is the wetness stretched around the shore line: 0 on the line, positive in the water,
// about 1 a cell away from it.
QColor ShorePixel(const Palette& pal, float s, int x, int y, bool cliff, const QColor& land) {
  if (s > 0) {
    if (!cliff && s < 0.03f)
      return Mix(Mix(pal.Foam, pal.WaterShallow, 0.4f), pal.WaterShallow, s / 0.03f);
    return WaterAt(pal, std::min(1.0f, s * 4.0f), x, y);
  }
  if (cliff) {
    if (s > -0.12f) return Shade(pal.RockDark, (Hash01(x, y, 3) - 0.5f) * 0.2f);
    if (s > -0.34f) {
      // Runs from 0 at the foot to 1 at the upper edge, so the rock gets lighter away from the
      // water.
      float t = (-0.12f - s) / 0.22f;
      return Shade(Mix(pal.Rock, pal.RockLight, t), (Hash01(x / 2, y / 2, 4) - 0.5f) * 0.25f);
    }
    return land;
  }
  if (s > -0.3f) return Shade(pal.Sand, (Hash01(x, y, 8) - 0.5f) * 0.12f);
  if (s > -0.4f) return Mix(pal.SandDark, land, (-0.3f - s) / 0.1f);
  return land;
}

// Needs the ground in the image beforehand, because dry pixels are read back and kept as they are.
void PaintShore(QImage& image, const TemplateInfo& info, const Palette& pal, bool cliff) {
  WetField field = MakeWetField(info);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Samples at the middle of the pixel. The piece number seeds the noise, so pieces with equal
      // wetness still get different coasts.
      float v = field.Sample(x + 0.5, y + 0.5) +
                CoastNoise(x, y, image.width(), image.height(), info.Number);
      image.setPixelColor(x, y,
                          ShorePixel(pal, (v - 0.5f) * 3.5f, x, y, cliff, image.pixelColor(x, y)));
    }
  }
}

QImage DrawShore(const TemplateInfo& info, const Palette& pal, bool cliff) {
  QImage image = Ground(info, pal);
  PaintShore(image, info, pal, cliff);
  return image;
}

QImage DrawWaterRocks(const TemplateInfo& info, const Palette& pal) {
  QImage image = Blank(info.Width * kCell, info.Height * kCell);
  FillWater(image, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  // One rock for each column, in the top row of cells. The foam ring goes first so that the stone
  // lies on top of it.
  for (int i = 0; i < info.Width; ++i) {
    QPointF c(i * kCell + 12, 12);
    p->setPen(QPen(pal.Foam, 1.5));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(c, 9, 7.5);
    DrawStone(*p, pal, c, 6.5, info.Number * 5 + i);
  }
  return image;
}

// Each stroke is narrower than the one before and leaves its edge visible: per side 2 pixels of
// dark sand, 3 of sand and 2.5 of shallow water. In another order the wide strokes would hide the
// narrow ones.
void DrawRiverBand(QPainter& p, const QPainterPath& path, const Palette& pal) {
  Stroke(p, path, pal.SandDark, 26);
  Stroke(p, path, pal.Sand, 22);
  Stroke(p, path, pal.WaterShallow, 16);
  Stroke(p, path, pal.Water, 11);
}

void DrawRoadBand(QPainter& p, const QPainterPath& path, const Palette& pal) {
  Stroke(p, path, pal.RoadEdge, 13);
  Stroke(p, path, pal.Road, 10);
  // The two ruts are shifted diagonally, so a single offset separates them on horizontal and on
  // vertical stretches alike.
  Stroke(p, path, Shade(pal.Road, -0.12f), 1.2, QPointF(-2.5, -2.5));
  Stroke(p, path, Shade(pal.Road, -0.12f), 1.2, QPointF(2.5, 2.5));
}

// Two soft shadows, the rock body, a shaded streak towards the lower right and light streaks
// towards the upper left. The streaks scale with the width, so the thin ledge in DrawFalls gets
// the same look; the shadow offsets are fixed.
void DrawCliffBand(QPainter& p, const QPainterPath& path, const Palette& pal, double width = 16) {
  Stroke(p, path, QColor(0, 0, 0, 45), width + 10, QPointF(4, 5));
  Stroke(p, path, QColor(0, 0, 0, 70), width + 4, QPointF(2, 3));
  Stroke(p, path, pal.RockDark, width + 2);
  Stroke(p, path, pal.Rock, width);
  Stroke(p, path, Shade(pal.Rock, -0.22f), width * 0.3, QPointF(width * 0.18, width * 0.18));
  Stroke(p, path, Shade(pal.Rock, 0.12f), width * 0.22, QPointF(-width * 0.08, -width * 0.08));
  Stroke(p, path, pal.RockLight, width * 0.16, QPointF(-width * 0.3, -width * 0.3));
}

void DrawCliffRocks(QPainter& p, const QPainterPath& path, const Palette& pal, int seed) {
  // An empty path has no points to place stones on.
  if (path.isEmpty()) return;
  int n = std::max(3, static_cast<int>(path.length() / 9));
  for (int i = 0; i < n; ++i) {
    // Each stone stays within its own share of the path, which spreads them evenly and keeps the
    // value in the 0 to 1 range that pointAtPercent needs. A path of 72 pixels gets 8 stones, and
    // a short one at least 3.
    QPointF at = path.pointAtPercent((i + Hash01(seed, i)) / n);
    QPointF off((Hash01(seed, i, 1) - 0.5) * 9, (Hash01(seed, i, 2) - 0.5) * 9);
    DrawStone(p, pal, at + off, 1.6 + Hash01(seed, i, 3) * 1.6, seed + i);
  }
}

// Planks across the road's line, broken where the bridge is damaged or gone.
void DrawDeck(QPainter& p, const QPainterPath& road, const Palette& pal, const std::string& kind,
              int seed) {
  const bool damaged = kind == "bridge_damaged";
  const bool destroyed = kind == "bridge_destroyed";
  QPainterPath deck = road;
  // From here the strokes get narrower: shadow, pale rim, dark gap and the planked surface 12
  // pixels wide.
  Stroke(p, deck, QColor(0, 0, 0, 100), 18, QPointF(3, 4));
  Stroke(p, deck, QColor(200, 196, 186), 17);
  Stroke(p, deck, QColor(70, 58, 46), 14);
  Stroke(p, deck, QColor(150, 122, 84), 12);
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0;
    QPointF a = deck.pointAtPercent(t);
    double angle = deck.angleAtPercent(t) * M_PI / 180.0;
    // Qt measures path angles counter-clockwise while y grows downwards, so (sin, cos) is at right
    // angles to the path. At angle 0 the offset is (0, 6), and the joint spans exactly the 12
    // pixel surface.
    QPointF n(std::sin(angle) * 6, std::cos(angle) * 6);
    p.setPen(QPen(QColor(96, 76, 52), 1));
    p.drawLine(a - n, a + n);
  }
  if (!damaged && !destroyed) return;
  // A damaged bridge gets three small dark holes at 0.25, 0.5 and 0.75 of its length. A destroyed
  // one gets a single gap in the middle in the water colour, its radius 0.18 of the length, so 9
  // pixels for a deck of 50, with some rubble in it.
  int holes = destroyed ? 1 : 3;
  for (int i = 0; i < holes; ++i) {
    double t = destroyed ? 0.5 : 0.25 + 0.25 * i;
    QPointF c = deck.pointAtPercent(t);
    p.setPen(Qt::NoPen);
    p.setBrush(destroyed ? pal.Water : QColor(30, 26, 22));
    double r = destroyed ? deck.length() * 0.18 : 4.5;
    p.drawPath(Blob(c, r, r * 0.8, seed + i));
    if (destroyed) DrawPebbles(p, pal, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 5, 2, seed);
  }
}

// With two or more road exits the deck joins the first and the last. Otherwise it is a straight
// line through the hub at right angles to the middle of the river, reaching half the shorter side
// each way, so 24 pixels for a 3 by 2 piece. Fords use the same line for their stones.
QPainterPath DeckPath(const TemplateInfo& info, const QPainterPath& river) {
  std::vector<Port> roads = PortsOf(info, 'd');
  QPointF hub = Hub(info);
  if (roads.size() >= 2) return Network({roads.front(), roads.back()}, hub);
  // Without a river the angle is 0 and the deck runs vertically.
  double angle = river.isEmpty() ? 0 : river.angleAtPercent(0.5) * M_PI / 180.0;
  QPointF across(std::sin(angle), std::cos(angle));
  double reach = std::min(info.Width, info.Height) * kCell * 0.5;
  QPainterPath deck;
  deck.moveTo(hub - across * reach);
  deck.lineTo(hub + across * reach);
  return deck;
}

// A rock ledge across the river with white water falling away below it.
void DrawFalls(QPainter& p, QPointF at, double angle, const Palette& pal, double half) {
  QPointF across(std::sin(angle) * half, std::cos(angle) * half);
  // The sine is negated because y grows downwards in the image.
  QPointF along(std::cos(angle), -std::sin(angle));
  QPainterPath ledge;
  ledge.moveTo(at - across * 1.5);
  ledge.lineTo(at + across * 1.5);
  DrawCliffBand(p, ledge, pal, 7);
  p.setPen(Qt::NoPen);
  // Four foam streaks, each 3.5 pixels further on, narrower and 40 less opaque than the last:
  // alpha 200, 160, 120 and 80.
  for (int i = 0; i < 4; ++i) {
    p.setBrush(QColor(pal.Foam.red(), pal.Foam.green(), pal.Foam.blue(), 200 - i * 40));
    QPointF c = at + along * (6 + i * 3.5);
    p.drawEllipse(c, half * (0.8 - i * 0.1), 2.2);
  }
}

void DrawStepStones(QPainter& p, const QPainterPath& across, const Palette& pal, int seed) {
  if (across.isEmpty()) return;
  Stroke(p, across, QColor(pal.Sand.red(), pal.Sand.green(), pal.Sand.blue(), 150), 12);
  // Eleven stones at 1/12 to 11/12 of the way, so none sits right on the ends. The sand stroke
  // beneath is translucent and lets the river show through.
  for (int i = 1; i < 12; ++i) {
    DrawStone(p, pal, across.pointAtPercent(i / 12.0), 2.4, seed + i);
  }
}

// Bridges that maps lay over open water rather than over a river.
bool OverOpenWater(const TemplateInfo& info) {
  float sum = 0;
  int known = 0;
  for (float v : info.BorderWetness) {
    // Negative entries are unknown neighbours and are left out of the mean: 0.5, 0.3 and -1 give
    // 0.4, which counts as open water.
    if (v < 0) continue;
    sum += v;
    ++known;
  }
  // The count is tested first, so a border with no known value gives false instead of a division
  // by zero.
  return known > 0 && sum / known > 0.35f;
}

// Handles rivers and everything built on them. Layers go from the ground or shore to the river,
// then the deck, stones, falls or cliff, so whatever crosses the river covers it.
QImage DrawRiverKind(const TemplateInfo& info, const Palette& pal) {
  const bool bridge = info.Kind.rfind("bridge", 0) == 0;
  const bool open = bridge && OverOpenWater(info);
  QImage image = open ? DrawShore(info, pal, false) : Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  // Computed over open water too, although the band is not drawn there, because DeckPath may need
  // its direction.
  QPainterPath river = FeaturePath(info, 'r', true);
  if (!open) DrawRiverBand(*p, river, pal);
  if (bridge) DrawDeck(*p, DeckPath(info, river), pal, info.Kind, info.Number);
  if (info.Kind == "falls") {
    DrawFalls(*p, river.pointAtPercent(0.5), river.angleAtPercent(0.5) * M_PI / 180.0, pal, 9);
  }
  if (info.Kind == "ford") DrawStepStones(*p, DeckPath(info, river), pal, info.Number);
  if (info.Kind == "river_cliff") {
    QPainterPath cliff = FeaturePath(info, 'c', true);
    DrawCliffBand(*p, cliff, pal);
    // The angle is taken near the end of the river path, while the falls themselves sit at the
    // hub.
    DrawFalls(*p, Hub(info), river.angleAtPercent(0.9) * M_PI / 180.0, pal, 8);
  }
  return image;
}

// River mouths with a road over the beach: shore drawing, road on top.
QImage DrawCrossing(const TemplateInfo& info, const Palette& pal) {
  QImage image = DrawShore(info, pal, false);
  std::unique_ptr<QPainter> p(Painter(image));
  // No fallback: without road exits the path is empty and only the shore remains.
  DrawRoadBand(*p, FeaturePath(info, 'd', false), pal);
  return image;
}

// Two cells touching at a corner carry a road from corner to corner; such pieces meet their
// neighbours at the corners, so no edge of theirs continues a road.
QPainterPath DiagonalRoad(const TemplateInfo& info) {
  QPainterPath road;
  double w = info.Width * kCell, h = info.Height * kCell;
  // Any other size or cell pattern returns an empty path, which sends DrawRoad on to its patches.
  if (info.Width != 2 || info.Height != 2) return road;
  if (info.Used == "1001") {
    road.moveTo(0, 0);
    road.lineTo(w, h);
  } else if (info.Used == "0110") {
    road.moveTo(w, 0);
    road.lineTo(0, h);
  }
  return road;
}

QImage DrawRoad(const TemplateInfo& info, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  // Tries three ways in turn: a road between exits, a diagonal between two cells, and last a
  // rounded patch of 22 by 18 pixels in each used cell.
  QPainterPath road = FeaturePath(info, 'd', false);
  if (road.isEmpty()) road = DiagonalRoad(info);
  if (road.isEmpty()) {  // a patch of road surface over the cells maps use
    p->setPen(Qt::NoPen);
    p->setBrush(pal.Road);
    for (int i = 0; i < info.Width * info.Height; ++i) {
      if (info.Used.empty() || info.Used[static_cast<size_t>(i)] == '1') {
        p->drawRoundedRect(QRectF((i % info.Width) * kCell, (i / info.Width) * kCell, kCell, kCell)
                               .adjusted(1, 3, -1, -3),
                           4, 4);
      }
    }
    return image;
  }
  DrawRoadBand(*p, road, pal);
  return image;
}

QImage DrawCliff(const TemplateInfo& info, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  QPainterPath cliff = FeaturePath(info, 'c', true);
  DrawCliffBand(*p, cliff, pal);
  // Loose stones go on after the band so that they break up its smooth edges.
  DrawCliffRocks(*p, cliff, pal, info.Number);
  return image;
}

QImage DrawRough(const TemplateInfo& info, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  QRectF area(3, 3, image.width() - 6, image.height() - 6);
  p->setPen(Qt::NoPen);
  p->setBrush(Mix(pal.LandDark, pal.SandDark, 0.4f));
  p->drawPath(Blob(area.center(), area.width() * 0.45, area.height() * 0.42, info.Number));
  // Five stones for each cell, so 20 on a 2 by 2 piece, with centres at least 3 pixels from the
  // edge.
  DrawPebbles(*p, pal, area, 5 * info.Width * info.Height, 1.6, info.Number);
  return image;
}

QImage DrawBoulders(const TemplateInfo& info, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  // One boulder per column in the top row, with a base radius of 8 to 10 pixels.
  for (int i = 0; i < info.Width; ++i) {
    DrawStone(*p, pal, QPointF(i * kCell + 12, 12), 8 + Hash01(info.Number, i) * 2,
              info.Number * 3 + i);
  }
  return image;
}

void DrawWreck(QPainter& p, QPointF c, bool plane) {
  p.setPen(QPen(QColor(30, 30, 30), 1));
  p.setBrush(QColor(70, 70, 66));
  if (plane) {
    p.drawRect(QRectF(c.x() - 8, c.y() - 1.5, 16, 3));
    p.drawRect(QRectF(c.x() - 1.5, c.y() - 7, 3, 14));
    p.drawRect(QRectF(c.x() + 4, c.y() - 3.5, 2, 7));
  } else {
    p.drawRect(QRectF(c.x() - 6, c.y() - 4, 12, 8));
    p.setBrush(QColor(50, 50, 48));
    p.drawEllipse(c, 3, 3);
    p.drawLine(c, c + QPointF(7, -3));
  }
}

void DrawWallDebris(QPainter& p, const Palette& pal, QRectF area, int seed) {
  p.setPen(QPen(pal.RockDark, 1));
  for (int i = 0; i < 5; ++i) {
    double x = area.left() + Hash01(seed, i) * (area.width() - 10);
    double y = area.top() + Hash01(seed, i, 1) * (area.height() - 6);
    // Each further piece is 0.1 darker than the one before, so overlapping pieces stay
    // distinguishable.
    p.setBrush(Shade(pal.RockLight, -0.1f * i));
    p.drawRect(QRectF(x, y, 5 + Hash01(seed, i, 2) * 8, 4));
  }
}

QImage DrawPatch(const TemplateInfo& info, const std::string& name, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  QRectF area(2, 2, image.width() - 4, image.height() - 4);
  p->setPen(Qt::NoPen);
  p->setBrush(Mix(pal.LandDark, pal.SandDark, 0.55f));
  // The inner, darker blob below has half these radii and another seed, so the two outlines do not
  // run parallel.
  p->drawPath(Blob(area.center(), area.width() * 0.44, area.height() * 0.4, info.Number));
  p->setBrush(Mix(pal.LandDark, QColor(40, 34, 28), 0.35f));
  p->drawPath(Blob(area.center(), area.width() * 0.22, area.height() * 0.2, info.Number + 3));
  // The kind only leads here; the beginning of the name decides what lies on the patch. Other
  // names leave it bare.
  if (name.rfind("FLUGZEUG", 0) == 0) DrawWreck(*p, area.center(), true);
  if (name.rfind("PANZER", 0) == 0) DrawWreck(*p, area.center(), false);
  if (name.rfind("MAUER", 0) == 0) DrawWallDebris(*p, pal, area, info.Number);
  return image;
}

QImage DrawHill(const TemplateInfo& info, const Palette& pal) {
  QImage image = Ground(info, pal);
  std::unique_ptr<QPainter> p(Painter(image));
  QPointF c(image.width() / 2.0, image.height() / 2.0);
  p->setPen(Qt::NoPen);
  p->setBrush(QColor(0, 0, 0, 70));
  // Shadow and hill share seed 400, so the shadow has exactly the hill's outline. Sizes and seeds
  // are fixed, so the piece's dimensions change only the image size and the centre.
  p->drawPath(Blob(c + QPointF(4, 4), 40, 28, 400));
  p->setBrush(Mix(pal.SandDark, pal.Rock, 0.5f));
  p->drawPath(Blob(c, 40, 28, 400));
  p->setBrush(Mix(pal.Sand, pal.RockLight, 0.5f));
  p->drawPath(Blob(c - QPointF(6, 6), 24, 15, 401));
  p->setBrush(QColor(24, 18, 14));
  p->drawEllipse(c + QPointF(2, 2), 6, 4.5);
  return image;
}

// Draws three marks, each a tuft of two blades or a light dot. Anchors lie 4 to 20 pixels into the
// cell and blades reach 3 up and 1.5 sideways, so nothing crosses into the next cell.
void DecorateClearCell(QPainter& p, const Palette& pal, int cellX, int cellY) {
  int seed = cellX * 7 + cellY * 13;
  for (int i = 0; i < 3; ++i) {
    QPointF at(cellX * kCell + 4 + Hash01(seed, i) * 16,
               cellY * kCell + 4 + Hash01(seed, i, 1) * 16);
    if (Hash01(seed, i, 2) < 0.5) {
      p.setPen(QPen(pal.LandDark, 1));
      p.drawLine(at, at + QPointF(-1.5, -3));
      p.drawLine(at, at + QPointF(1.5, -3));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.LandLight);
      p.drawEllipse(at, 1.2, 1.0);
    }
  }
}

}  // namespace

QImage DrawClearGround(const Palette& pal) {
  // Sixteen cells in a 96 by 96 image, each with its own marks.
  QImage image = Blank(4 * kCell, 4 * kCell);
  FillGround(image, pal.Land, 11);
  std::unique_ptr<QPainter> p(Painter(image));
  for (int i = 0; i < 16; ++i) DecorateClearCell(*p, pal, i % 4, i / 4);
  return image;
}

QImage DrawTemplate(const TemplateInfo& info, const std::string& name, const Palette& pal) {
  const std::string& k = info.Kind;
  // The piece's own width and height are not used here; clear ground is 4 by 4 cells.
  if (k == "clear") return DrawClearGround(pal);
  if (k == "water") {
    QImage image = Blank(info.Width * kCell, info.Height * kCell);
    FillWater(image, pal);
    return image;
  }
  if (k == "shore" || k == "shore_cliff") return DrawShore(info, pal, k == "shore_cliff");
  if (k == "shore_rock") return DrawWaterRocks(info, pal);
  if (k == "crossing") return DrawCrossing(info, pal);
  if (k == "road") return DrawRoad(info, pal);
  if (k == "cliff") return DrawCliff(info, pal);
  if (k == "rough") return DrawRough(info, pal);
  if (k == "boulder") return DrawBoulders(info, pal);
  if (k == "patch") return DrawPatch(info, name, pal);
  if (k == "hill") return DrawHill(info, pal);
  // Rivers, falls, fords, bridges and river cliffs end here. So does an unknown kind, which then
  // gets a plain river, so a new kind needs its own test above.
  return DrawRiverKind(info, pal);
}

}  // namespace brindle::art
