/*
 * Draws single map objects as flat vector shapes with QPainter. Each of the three public functions
 * opens a painter on the caller's image and picks a helper by kind, by identifier text or by
 * numeric code. Vehicles, infantry, ships and aircraft are drawn around the origin in a 24 unit
 * frame that DrawObjectShape moves and scales, while structures, terrain objects and overlays use
 * image pixels directly. Helpers leave their last pen and brush set on the shared painter, and
 * some later drawing calls use them. Variation comes from hashes of the identifier or index
 * instead of a running random generator.
 */
#include "shapes.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>

namespace brindle::art {
namespace {

const QColor kOutline(20, 22, 24);
const QColor kHull(132, 136, 128);
const QColor kHullDark(88, 92, 86);
const QColor kHullLight(176, 180, 170);
const QColor kTrack(44, 44, 42);

// rfind with start position 0 can match only at the beginning, so the string is not searched any
// further.
bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool Ends(const std::string& s, const char* suffix) {
  std::string x(suffix);
  // The size test has to come first: with a suffix longer than s the subtraction would wrap around
  // and compare would throw.
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}
bool AnyOf(const std::string& s, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (s == n) return true;
  }
  return false;
}

// Leaves the outline pen and the fill brush set on the painter, so a caller that draws something
// else afterwards must set its own.
void Box(QPainter& p, QRectF r, const QColor& fill, double radius = 1.5) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

void Disc(QPainter& p, QPointF c, double r, const QColor& fill) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
}

// Two strokes on the same line: the dark one is 1.6 wider, which leaves 0.8 of outline on each
// long side. Flat caps stop both strokes exactly at the end points, so the muzzle has no outline.
void Barrel(QPainter& p, QPointF from, QPointF to, double width) {
  p.setPen(QPen(kOutline, width + 1.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(from, to);
  p.setPen(QPen(kHullLight, width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(from, to);
}

// Vehicles face up in a 24 by 24 frame centred on (0, 0).
void Tank(QPainter& p, const std::string& id) {
  Box(p, QRectF(-8, -8, 4, 16), kTrack, 1);
  Box(p, QRectF(4, -8, 4, 16), kTrack, 1);
  Box(p, QRectF(-5, -7, 10, 14), kHull);
  // Identifiers starting with 4 get two barrels at x -1.5 and 1.5; the others get one on the
  // centre line.
  bool twin = Starts(id, "4");
  Barrel(p, QPointF(twin ? -1.5 : 0, -1), QPointF(twin ? -1.5 : 0, -11), 1.6);
  if (twin) Barrel(p, QPointF(1.5, -1), QPointF(1.5, -11), 1.6);
  // The turret comes last because it covers the inner barrel ends: it spans y -3 to 5 and the
  // barrels start at y -1.
  Disc(p, QPointF(0, 1), 4, kHullLight);
}

void Truck(QPainter& p, const std::string& id) {
  // Each pass draws one axle, at y -7.5 to -3.5 and at 3.5 to 7.5. The wheels go first so that the
  // cab and the bed overlap their inner edges.
  for (double y : {-6.0, 5.0}) {
    Box(p, QRectF(-7.5, y - 1.5, 2.5, 4), kTrack, 0.5);
    Box(p, QRectF(5, y - 1.5, 2.5, 4), kTrack, 0.5);
  }
  Box(p, QRectF(-5.5, -9, 11, 6), kHullLight);
  Box(p, QRectF(-6, -2, 12, 11), id == "HARV" ? QColor(150, 130, 80) : kHull);
  if (id == "MCV") Disc(p, QPointF(0, 3.5), 3, kHullDark);
}

void Launcher(QPainter& p, const std::string& id) {
  Box(p, QRectF(-7, -7, 3, 14), kTrack, 1);
  Box(p, QRectF(4, -7, 3, 14), kTrack, 1);
  Box(p, QRectF(-4.5, -6, 9, 13), kHull);
  if (id == "V2RL") {
    Box(p, QRectF(-1.8, -10, 3.6, 14), QColor(200, 200, 196), 1.8);
  } else if (id == "ARTY") {
    Barrel(p, QPointF(0, 2), QPointF(0, -12), 2);
  } else {
    Disc(p, QPointF(0, 0), 3.5, kHullLight);
    // Uses the outline pen that Disc has just set; another call in between would change the look
    // of this line.
    p.drawLine(QPointF(-3, -4), QPointF(3, 4));
  }
}

void Ant(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  // Three pairs of legs, mirrored left and right. They are drawn before the body so that its
  // ellipses hide the inner ends.
  for (int i = -1; i <= 1; ++i) {
    p.drawLine(QPointF(0, i * 3), QPointF(-8, i * 4 - 1));
    p.drawLine(QPointF(0, i * 3), QPointF(8, i * 4 - 1));
  }
  p.setBrush(QColor(96, 56, 40));
  p.drawEllipse(QPointF(0, -7), 3, 3);
  p.drawEllipse(QPointF(0, -1), 2.5, 3.5);
  p.drawEllipse(QPointF(0, 6), 4, 5);
}

// The identifier lists are checked in order and Tank takes whatever is left, so a new vehicle gets
// tank tracks and a turret until it is added to one of the lists.
void Vehicle(QPainter& p, const std::string& id) {
  if (Starts(id, "ANT")) return Ant(p);
  if (AnyOf(id, {"HARV", "MCV", "TRUK", "DTRK", "JEEP"})) return Truck(p, id);
  if (AnyOf(id, {"V2RL", "ARTY", "MNLY", "MRJ", "MGG", "APC", "STNK"})) return Launcher(p, id);
  Tank(p, id);
}

void Infantry(QPainter& p, const std::string& id) {
  if (id == "DOG") {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(120, 96, 70));
    p.drawEllipse(QPointF(0, 1), 2.5, 5);
    p.drawEllipse(QPointF(0, -5), 2, 2.2);
    return;
  }
  // An identifier starting with C, or one in the list, counts as unarmed: it gets the paler
  // clothing colour and no gun line. Any other identifier that reaches this point is armed.
  bool armed = !Starts(id, "C") && !AnyOf(id, {"EINSTEIN", "DELPHI", "CHAN", "GNRL", "SPY", "THF"});
  p.setPen(QPen(kOutline, 1));
  p.setBrush(armed ? QColor(150, 140, 100) : QColor(170, 150, 130));
  p.drawEllipse(QPointF(0, 1.5), 4.5, 3);  // shoulders
  p.setBrush(QColor(226, 196, 160));
  p.drawEllipse(QPointF(0, 1), 2.2, 2.2);  // head
  if (armed) {
    p.setPen(QPen(kOutline, 1.4));
    p.drawLine(QPointF(3, 2), QPointF(3, -5));
  }
}

// The length is in units of the scaled frame, not pixels; the bow lies at -length / 2 and the
// stern at +length / 2. All lengthwise details are fractions of l, so they stretch with the hull,
// while the widths are fixed.
void Ship(QPainter& p, const std::string& id, double length) {
  double l = length / 2;
  bool sub = AnyOf(id, {"SS", "MSUB"});
  QPainterPath hull;
  double w = sub ? 3.5 : 5.5;
  hull.moveTo(0, -l);
  // w is the position of the control points. A Bezier curve stays inside them, so the hull is
  // somewhat narrower than 2 * w at its widest.
  hull.cubicTo(w, -l * 0.5, w, l * 0.6, w * 0.7, l);
  hull.lineTo(-w * 0.7, l);
  // Ends on the starting point at the bow, so the outline has no gap although the path is never
  // closed explicitly.
  hull.cubicTo(-w, l * 0.6, -w, -l * 0.5, 0, -l);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(sub ? QColor(70, 74, 78) : kHull);
  p.drawPath(hull);
  if (sub) {
    Box(p, QRectF(-1.5, -2, 3, 5), kHullDark, 1);
    return;
  }
  Box(p, QRectF(-3, -l * 0.2, 6, l * 0.5), kHullLight, 1);
  Disc(p, QPointF(0, -l * 0.45), 2, kHullDark);
  // The extra deck begins behind the superstructure: with l = 10 the superstructure covers y -2 to
  // 3 and this box 3.5 to 8.5.
  if (id == "CARR" || id == "LST") Box(p, QRectF(-3.5, l * 0.35, 7, l * 0.5), kHullDark, 0.5);
}

void Aircraft(QPainter& p, const std::string& id) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kHullLight);
  if (AnyOf(id, {"TRAN", "HELI", "HIND"})) {
    p.drawEllipse(QPointF(0, 0), 3, 6);
    p.drawRect(QRectF(-0.8, 5, 1.6, 6));
    // The rotor circles are outlines only; with the body brush still set they would cover the
    // fuselage drawn before them.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 40, 160), 1.2));
    p.drawEllipse(QPointF(0, -1), 9, 9);
    if (id == "TRAN") p.drawEllipse(QPointF(0, 6), 6, 6);
    return;
  }
  // The outline runs from the nose down the right side and back up the left with mirrored x
  // values, so a change to one point needs the same change to its partner.
  QPainterPath plane;
  plane.moveTo(0, -10);
  plane.lineTo(1.8, -3);
  plane.lineTo(10, 2);
  plane.lineTo(1.8, 1.5);
  plane.lineTo(1.5, 7);
  plane.lineTo(4.5, 10);
  plane.lineTo(-4.5, 10);
  plane.lineTo(-1.5, 7);
  plane.lineTo(-1.8, 1.5);
  plane.lineTo(-10, 2);
  plane.lineTo(-1.8, -3);
  plane.closeSubpath();
  p.drawPath(plane);
}

// The low 16 bits of the identifier's hash select one of the four colours, so a building keeps its
// colour from call to call. std::hash may give other values with another standard library, which
// would change the choice. The modulus has to match the number of entries in kRoofs.
QColor RoofColour(const std::string& id) {
  static const QColor kRoofs[] = {QColor(150, 148, 140), QColor(128, 110, 96),
                                  QColor(116, 124, 134), QColor(160, 140, 112)};
  return kRoofs[Hash32(static_cast<int>(std::hash<std::string>{}(id)&0xFFFF), 3) % 4];
}

void Wall(QPainter& p, QRectF r) {
  Box(p, r.adjusted(2, 5, -2, -5), QColor(150, 146, 136), 1);
  p.setPen(QPen(kOutline, 0.8));
  p.drawLine(QPointF(r.center().x(), r.top() + 5), QPointF(r.center().x(), r.bottom() - 5));
}

void Field(QPainter& p, QRectF r, const std::string& id) {
  Box(p, r.adjusted(1, 1, -1, -1), QColor(140, 120, 70), 0.5);
  p.setPen(QPen(id == "V15" ? QColor(100, 80, 50) : QColor(110, 140, 50), 1.5));
  // Furrows are 4 pixels apart and stop short of the lower edge: an area 24 high gets rows at 4,
  // 8, 12, 16 and 20.
  for (double y = r.top() + 4; y < r.bottom() - 2; y += 4) {
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
  }
}

void Defence(QPainter& p, QRectF r, const std::string& id) {
  // The centre sits half a width above the bottom edge, so in a tall area the square base stays at
  // the foot. An area of 24 by 48 gives the centre (12, 36) and s = 1, with the base from y 27 to
  // 45.
  QPointF c(r.center().x(), r.bottom() - r.width() / 2);
  double s = r.width() / 24;
  Box(p, QRectF(c.x() - 9 * s, c.y() - 9 * s, 18 * s, 18 * s), QColor(120, 118, 110), 3 * s);
  if (id == "TSLA") {
    Disc(p, c, 5 * s, QColor(90, 100, 130));
    Disc(p, c, 2.5 * s, QColor(190, 210, 250));
    return;
  }
  Disc(p, c, 5 * s, kHullLight);
  // These two get a pair of barrels that start at one point and spread to 4 * s on either side;
  // the others get one pointing straight up.
  bool up = AnyOf(id, {"AGUN", "SAM"});
  Barrel(p, c, c + QPointF(up ? 4 * s : 0, -9 * s), 1.8 * s);
  if (up) Barrel(p, c, c + QPointF(-4 * s, -9 * s), 1.8 * s);
}

// Paints from back to front: shadow, walls, inner roof, lit half, ridge, vents and then the
// details of particular identifiers. Each layer covers part of the one before, so the order
// matters.
void Building(QPainter& p, QRectF r, const std::string& id) {
  QRectF body = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRect(body.translated(2, 2));
  Box(p, body, RoofColour(id), 1);
  QRectF roof = body.adjusted(body.width() * 0.18, body.height() * 0.18, -body.width() * 0.18,
                              -body.height() * 0.18);
  QColor tone = RoofColour(id);
  bool wide = body.width() >= body.height();
  // The ridge follows the longer side, and the half above or to the left of it is lit, opposite
  // the shadow at the lower right. An area of 48 by 24 has a body of 45 by 21 and a roof of 28.8
  // by 13.44, so the lit strip is 6.72 high. A square body counts as wide.
  QRectF lit = wide ? QRectF(roof.left(), roof.top(), roof.width(), roof.height() / 2)
                    : QRectF(roof.left(), roof.top(), roof.width() / 2, roof.height());
  Box(p, roof, Shade(tone, -0.12f), 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Shade(tone, 0.2f));
  p.drawRect(lit.adjusted(0.5, 0.5, 0, 0));
  p.setPen(QPen(Shade(tone, -0.4f), 1));
  p.drawLine(wide ? QLineF(roof.left(), roof.center().y(), roof.right(), roof.center().y())
                  : QLineF(roof.center().x(), roof.top(), roof.center().x(), roof.bottom()));
  // Gives 0, 1 or 2 vents. The second argument is 9 here and 3 in RoofColour, so the vent count is
  // not simply tied to the colour.
  int vents =
      static_cast<int>(Hash32(static_cast<int>(std::hash<std::string>{}(id)&0xFFFF), 9) % 3);
  for (int i = 0; i < vents; ++i) {
    Box(p, QRectF(body.left() + 2 + i * 5, body.bottom() - 4.5, 3.5, 3), Shade(tone, -0.3f), 0.3);
  }
  if (id == "DOME") Disc(p, roof.center(), roof.width() * 0.45, kHullLight);
  // Matches any identifier that ends in PWR, not just PWR itself.
  if (Ends(id, "PWR")) {
    Disc(p, roof.topLeft() + QPointF(3, 3), 2.5, kHullDark);
    Disc(p, roof.topRight() + QPointF(-3, 3), 2.5, kHullDark);
  }
  if (id == "HPAD") {
    p.setPen(QPen(Qt::white, 1.5));
    QPointF c = roof.center();
    p.drawLine(c + QPointF(-3, -4), c + QPointF(-3, 4));
    p.drawLine(c + QPointF(3, -4), c + QPointF(3, 4));
    p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
  }
}

// Sorts identifiers into groups with fixed looks. Building takes everything not listed, so a new
// structure needs an entry here only if it should not look like a house. The discs for mines and
// barrels have fixed pixel sizes and do not grow with the area.
void Structure(QPainter& p, QRectF r, const std::string& id) {
  if (AnyOf(id, {"SBAG", "CYCL", "BRIK", "BARB", "WOOD", "FENC"})) return Wall(p, r);
  if (AnyOf(id, {"MINV", "MINP"})) {
    Disc(p, r.center(), 4, QColor(90, 90, 84));
    Disc(p, r.center(), 1.5, QColor(200, 60, 40));
    return;
  }
  if (AnyOf(id, {"BARL", "BRL3"})) {
    Disc(p, r.center() + QPointF(-3, -2), 3.5, QColor(150, 110, 60));
    if (id == "BRL3") Disc(p, r.center() + QPointF(3, 2), 3.5, QColor(150, 110, 60));
    return;
  }
  if (AnyOf(id, {"V12", "V13"})) {
    Disc(p, r.center(), 6, QColor(200, 170, 80));
    return;
  }
  if (AnyOf(id, {"V14", "V15", "V16", "V17", "V18"})) return Field(p, r, id);
  if (AnyOf(id, {"GUN", "PBOX", "HBOX", "FTUR", "TSLA", "AGUN", "SAM", "GAP"})) {
    return Defence(p, r, id);
  }
  Building(p, r, id);
}

void Unknown(QPainter& p, QRectF r) {
  p.setPen(QPen(kOutline, 1, Qt::DashLine));
  p.setBrush(QColor(110, 110, 110, 150));
  p.drawRect(r.adjusted(2, 2, -2, -2));
}

}  // namespace

void DrawObjectShape(QImage& image, int kind, const std::string& ident, int labelSpace) {
  // The unique_ptr destroys the painter on every return path, which ends painting before the
  // caller uses the image again.
  std::unique_ptr<QPainter> p(Painter(image));
  QRectF area(0, 0, image.width(), image.height() - labelSpace);
  // Structure and Unknown work in image pixels, so they have to run before the translate and scale
  // below.
  if (kind == 4) return Structure(*p, area, ident);
  if (kind == 0) return Unknown(*p, area);
  // Half of the label space counts towards the height, which keeps the shape larger. A 48 by 48
  // image with labelSpace 12 has an area of 48 by 36, and the scale is min(48, 42) / 24 = 1.75
  // instead of 1.5.
  double scale = std::min(area.width(), area.height() + labelSpace * 0.5) / 24.0;
  p->translate(area.center());
  p->scale(scale, scale);
  if (kind == 1) Vehicle(*p, ident);
  if (kind == 2) {
    // This multiplies with the scale already set, because the infantry coordinates fill only the
    // middle of the frame.
    p->scale(1.3, 1.3);
    Infantry(*p, ident);
  }
  // Dividing by the scale turns the longer side back into frame units, and the 2 leaves one unit
  // free at each end. An area of 24 by 48 without a label has scale 1 and a ship of length 46.
  if (kind == 3) Ship(*p, ident, std::max(area.width(), area.height()) / scale - 2);
  if (kind == 5) Aircraft(*p, ident);
}

namespace {

// One round tree top in pixels: C is the centre and R the horizontal radius. DrawCrowns flattens
// it slightly in height.
struct Crown {
  QPointF C;
  double R;
};

// Three passes over the list: all shadows, then all trunks, then the crowns. Merging them would
// let the shadow of one crown fall on top of another. Within the last pass later entries cover
// earlier ones.
void DrawCrowns(QPainter& p, const std::vector<Crown>& crowns, const Palette& pal, int seed) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  for (const Crown& c : crowns)
    p.drawEllipse(c.C + QPointF(c.R * 0.45, c.R * 0.4), c.R, c.R * 0.85);
  for (const Crown& c : crowns) {
    p.setBrush(pal.Trunk);
    p.drawEllipse(c.C + QPointF(0, c.R * 0.55), 2.2, 2.2);
  }
  for (size_t i = 0; i < crowns.size(); ++i) {
    const Crown& c = crowns[i];
    p.setPen(QPen(pal.CrownDark, 1));
    p.setBrush(pal.Crown);
    p.drawEllipse(c.C, c.R, c.R * 0.92);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
      // Crown index and spot number both go into the hash, so each crown gets its own pattern, and
      // the same seed repeats it.
      double a = Hash01(seed, static_cast<int>(i), k) * 2 * M_PI;
      QPointF at =
          c.C + QPointF(std::cos(a), std::sin(a)) * c.R * 0.45 - QPointF(c.R * 0.2, c.R * 0.2);
      p.setBrush(Mix(pal.Crown, pal.CrownLight, 0.55f));
      p.drawEllipse(at, c.R * 0.3, c.R * 0.27);
    }
  }
}

void Conifer(QPainter& p, QPointF c, double r, const Palette& pal) {
  QPolygonF star;
  // The 28 points alternate between full radius and 0.8 of it, which gives 14 tips.
  for (int i = 0; i < 28; ++i) {
    double a = M_PI * i / 14, k = i % 2 ? 0.8 : 1.0;
    star << c + QPointF(std::cos(a) * r * k, std::sin(a) * r * k);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawPolygon(star.translated(r * 0.4, r * 0.35));
  p.setPen(QPen(pal.CrownDark, 1));
  p.setBrush(Shade(pal.Crown, -0.15f));
  p.drawPolygon(star);
  p.setBrush(Mix(pal.Crown, pal.CrownLight, 0.45f));
  // Qt applies the last call in the chain first: the star is moved to the origin, halved and moved
  // back, so it shrinks around c and not around the image corner.
  p.drawPolygon(
      QTransform().translate(c.x(), c.y()).scale(0.5, 0.5).translate(-c.x(), -c.y()).map(star));
}

// Trees differ by their number: one broad crown, a few lobes, or a conifer.
void Tree(QPainter& p, int w, int h, const Palette& pal, int seed) {
  // The radius follows the shorter side: 2 by 2 cells give 20.16 pixels, 2 by 1 cells 10.08. The
  // centre lies a little up and left of the middle, away from the shadow.
  double r = std::min(w, h) * 24 * 0.42;
  QPointF c(w * 12.0 - 1, h * 12.0 - 2);
  // The form depends on the seed alone, so a given index keeps its form in every palette.
  switch (Hash32(seed, 77) % 3) {
    case 0:
      DrawCrowns(p, {{c, r}}, pal, seed);
      break;
    case 1:
      DrawCrowns(p,
                 {{c + QPointF(-r * 0.35, r * 0.2), r * 0.62},
                  {c + QPointF(r * 0.35, r * 0.25), r * 0.6},
                  {c + QPointF(0, -r * 0.3), r * 0.66}},
                 pal, seed);
      break;
    default:
      Conifer(p, c, r, pal);
  }
}

// Plants one crown for each cell of the box, so 3 by 2 cells get 6 and 4 by 3 cells get 12. The
// last hash argument keeps x, y and radius independent of each other.
void Clump(QPainter& p, int w, int h, const Palette& pal, int seed) {
  std::vector<Crown> crowns;
  int n = w * h;
  for (int i = 0; i < n; ++i) {
    double x = 8 + Hash01(seed, i, 1) * (w * 24 - 16);
    double y = 8 + Hash01(seed, i, 2) * (h * 24 - 18);
    crowns.push_back({QPointF(x, y), 8 + Hash01(seed, i, 3) * 4});
  }
  DrawCrowns(p, crowns, pal, seed);
}

void Ice(QPainter& p, int w, int h, int seed) {
  QPainterPath floe;
  const int n = 9;
  QPointF c(w * 12.0, h * 12.0);
  // Nine corners at steps of 40 degrees, each pulled in to between 0.75 and 1 of an ellipse that
  // stays 2 pixels inside the box. The first needs moveTo, otherwise the outline would start at
  // (0, 0).
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n, k = 0.75 + 0.25 * Hash01(seed, i);
    QPointF pt = c + QPointF(std::cos(a) * (w * 12 - 2) * k, std::sin(a) * (h * 12 - 2) * k);
    if (i == 0)
      floe.moveTo(pt);
    else
      floe.lineTo(pt);
  }
  floe.closeSubpath();
  p.setPen(QPen(QColor(120, 150, 176), 1));
  p.setBrush(QColor(226, 238, 246));
  p.drawPath(floe);
  p.setPen(QPen(QColor(180, 204, 222), 1));
  p.drawLine(c + QPointF(-4, -2), c + QPointF(3, 2));
}

void Mine(QPainter& p, const Palette& pal) {
  QPointF c(12, 12);
  p.setPen(QPen(pal.RockDark, 1));
  p.setBrush(pal.Rock);
  p.drawEllipse(c, 10, 8);
  p.setBrush(QColor(40, 30, 20));
  p.drawEllipse(c + QPointF(0, 1), 4, 3);
  p.setBrush(QColor(224, 184, 60));
  for (int i = 0; i < 4; ++i) p.drawEllipse(c + QPointF(-7 + i * 4.5, -5 + (i % 2) * 2), 1.6, 1.6);
}

// Size in cells of 24 pixels. Both outputs start at 2 and later lines overwrite them, so ICE02
// becomes 1 wide and 2 high, and ICE03 2 wide and 1 high.
void BoxSize(const std::string& id, int& w, int& h) {
  w = 2;
  h = 2;
  if (id == "T08" || id == "ICE03") h = 1;
  if (id == "ICE02") w = 1;
  if (AnyOf(id, {"ICE04", "ICE05", "MINE"}) || Starts(id, "BOXES")) w = h = 1;
  if (AnyOf(id, {"TC01", "TC02", "TC03"})) w = 3;
  if (AnyOf(id, {"TC04", "TC05"})) {
    w = 4;
    h = 3;
  }
}

}  // namespace

void DrawTerrainObject(QImage& image, const std::string& ident, int index, const Palette& pal) {
  std::unique_ptr<QPainter> p(Painter(image));
  int w = 2, h = 2;
  BoxSize(ident, w, h);
  // Different indices give different seeds, for example 56 for index 3, so two trees of the same
  // size can still look different.
  int seed = index * 17 + 5;
  if (Starts(ident, "ICE")) return Ice(*p, w, h, seed);
  if (ident == "MINE") return Mine(*p, pal);
  if (Starts(ident, "BOXES")) {
    p->setPen(QPen(kOutline, 1));
    p->setBrush(QColor(150, 110, 60));
    p->drawRect(QRectF(3, 3, 18, 18));
    return;
  }
  if (Starts(ident, "TC")) return Clump(*p, w, h, pal, seed);
  // Every identifier not caught above is drawn as a tree.
  Tree(*p, w, h, pal, seed);
}

namespace {

// The flag also serves as the hash seed, 0 or 1, so ore and gems each have one fixed arrangement.
// Ore centres lie between 4 and 20 with radii up to 3.2, which keeps the lumps inside the 24 pixel
// cell.
void Ore(QPainter& p, bool gems) {
  p.setPen(Qt::NoPen);
  p.setBrush(gems ? QColor(120, 90, 150, 120) : QColor(176, 140, 50, 150));
  p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 8, 8);
  for (int i = 0; i < 11; ++i) {
    QPointF c(4 + Hash01(gems, i, 1) * 16, 4 + Hash01(gems, i, 2) * 16);
    double r = 1.6 + Hash01(gems, i, 3) * 1.6;
    p.setPen(QPen(kOutline, 0.7));
    if (gems) {
      QPolygonF d(
          {c + QPointF(0, -r - 1), c + QPointF(r, 0), c + QPointF(0, r + 1), c + QPointF(-r, 0)});
      p.setBrush(i % 2 ? QColor(90, 200, 230) : QColor(200, 90, 200));
      p.drawPolygon(d);
    } else {
      p.setBrush(i % 2 ? QColor(232, 190, 60) : QColor(190, 146, 40));
      p.drawEllipse(c, r, r * 0.85);
    }
  }
}

void Crate(QPainter& p, bool steel) {
  QRectF r(4, 4, 16, 16);
  Box(p, r, steel ? QColor(150, 156, 164) : QColor(168, 122, 64), 1);
  p.setPen(QPen(steel ? QColor(90, 96, 104) : QColor(104, 70, 34), 1.5));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
  // Box left its fill brush set; without this line the inner frame would be filled and hide the
  // cross.
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
}

// Each bit adds an arm from the middle to one side: 1 up, 2 right, 4 down, 8 left. The post is
// drawn last and covers the inner ends of the arms; with no bits set it stands alone.
void WallPiece(QPainter& p, int bits) {
  QColor stone(158, 154, 144);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(stone);
  if (bits & 1) p.drawRect(QRectF(8, 0, 8, 12));
  if (bits & 2) p.drawRect(QRectF(12, 8, 12, 8));
  if (bits & 4) p.drawRect(QRectF(8, 12, 8, 12));
  if (bits & 8) p.drawRect(QRectF(0, 8, 12, 8));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(8.5, 8.5, 7, 7));
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Shade(stone, 0.15f));
  p.drawRect(QRectF(7, 7, 10, 10));
}

}  // namespace

void DrawOverlay(QImage& image, int code) {
  std::unique_ptr<QPainter> p(Painter(image));
  if (code == 0 || code == 1) return Ore(*p, code == 1);
  if (code == 2 || code == 3) return Crate(*p, code == 2);
  // Codes 5 to 20 become neighbour bits 0 to 15: code 10 gives 5, which is 1 + 4, a wall running
  // up and down. Code 4 matches none of the tests and draws nothing.
  if (code >= 5) WallPiece(*p, code - 5);
}

}  // namespace brindle::art
