/*
 * Supplies the palettes, noise, colour mixing and bitmap lettering that the other drawing code
 * builds on. The noise comes from hashing pixel or lattice positions with a seed, never from a
 * random generator, so a picture comes out the same on every run. Labels are set pixel by pixel
 * from a built-in glyph table and clipped at the image edges. Nothing is remembered between calls.
 */
#include "paint_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brindle::art {
namespace {

// 3x5 glyphs, each row three bits (4 = left column).
struct Glyph {
  char C;
  std::array<uint8_t, 5> Rows;
};

// In 'A' the first row is 2, binary 010, so only the middle column is set, and the third row, 7,
// is a full bar. Letters are stored in upper case only, because DrawLabel converts before it looks
// them up.
constexpr std::array<Glyph, 41> kGlyphs{{
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'?', {6, 1, 2, 0, 2}}, {'!', {2, 2, 2, 0, 2}},
    {'#', {5, 7, 5, 7, 5}},
}};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.C == c) return &g;
  }
  return nullptr;
}

// Positions outside the 3 by 5 grid count as empty, which lets the outline search look past the
// edges.
bool GlyphPixel(const Glyph& g, int x, int y) {
  return x >= 0 && x < 3 && y >= 0 && y < 5 && (g.Rows[y] >> (2 - x)) & 1;
}

void SetPixel(QImage& image, int x, int y, QColor colour) {
  if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
    image.setPixelColor(x, y, colour);
}

void DrawGlyph(QImage& image, const Glyph& g, int x, int y, QColor colour, bool outline) {
  // The loops go one pixel beyond the glyph on each side to make room for the outline.
  for (int gy = -1; gy <= 5; ++gy) {
    for (int gx = -1; gx <= 3; ++gx) {
      bool on = GlyphPixel(g, gx, gy);
      bool near = false;
      // d walks the 3 by 3 neighbourhood: 0 is up and left, 4 the pixel itself, 5 the one to the
      // right. A pixel belongs to the outline when it is empty but touches a set one.
      for (int d = 0; d < 9 && !on; ++d)
        near = near || GlyphPixel(g, gx + d % 3 - 1, gy + d / 3 - 1);
      if (outline ? near : on) SetPixel(image, x + gx, y + gy, colour);
    }
  }
}

}  // namespace

Palette TemperatePalette() {
  Palette p;
  p.Theater = "temperate";
  p.Land = QColor(98, 118, 60);
  p.LandDark = QColor(76, 94, 46);
  p.LandLight = QColor(124, 140, 78);
  p.Sand = QColor(200, 180, 124);
  p.SandDark = QColor(160, 140, 96);
  p.Water = QColor(44, 92, 150);
  p.WaterShallow = QColor(74, 130, 176);
  p.Foam = QColor(214, 232, 240);
  p.Rock = QColor(128, 112, 92);
  p.RockLight = QColor(184, 166, 136);
  p.RockDark = QColor(58, 48, 40);
  p.Road = QColor(164, 138, 98);
  p.RoadEdge = QColor(112, 94, 66);
  p.Crown = QColor(40, 104, 42);
  p.CrownLight = QColor(84, 150, 70);
  p.CrownDark = QColor(22, 62, 26);
  p.Trunk = QColor(92, 64, 38);
  return p;
}

Palette SnowPalette() {
  Palette p;
  p.Theater = "snow";
  p.Land = QColor(226, 230, 236);
  p.LandDark = QColor(196, 202, 214);
  p.LandLight = QColor(246, 248, 252);
  p.Sand = QColor(172, 170, 166);
  p.SandDark = QColor(138, 136, 134);
  p.Water = QColor(58, 96, 136);
  p.WaterShallow = QColor(122, 160, 190);
  p.Foam = QColor(236, 244, 250);
  p.Rock = QColor(120, 122, 130);
  p.RockLight = QColor(176, 180, 190);
  p.RockDark = QColor(52, 54, 62);
  p.Road = QColor(150, 142, 132);
  p.RoadEdge = QColor(104, 98, 92);
  p.Crown = QColor(46, 88, 62);
  p.CrownLight = QColor(236, 242, 246);
  p.CrownDark = QColor(26, 52, 38);
  p.Trunk = QColor(84, 64, 46);
  return p;
}

// Relies on unsigned arithmetic wrapping round; negative inputs convert to unsigned in a defined
// way, so positions left of or above zero work too. Changing a constant changes every texture
// drawn from it.
uint32_t Hash32(int a, int b, int c) {
  uint32_t h = 2166136261u;
  for (int v : {a, b, c}) {
    h ^= static_cast<uint32_t>(v);
    h *= 16777619u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
  }
  return h;
}

// The remainder runs from 0 to 10006, so both 0 and 1 can occur.
float Hash01(int a, int b, int c) { return static_cast<float>(Hash32(a, b, c) % 10007) / 10006.0f; }

float ValueNoise(float x, float y, float cell, int seed) {
  float gx = x / cell, gy = y / cell;
  // floor, unlike a plain cast, rounds down below zero: -0.5 belongs to cell -1 with fraction 0.5.
  // cell must not be zero.
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  float fx = gx - ix, fy = gy - iy;
  // This curve is flat at 0 and 1, which hides the seams between lattice cells; a fraction of 0.25
  // becomes about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  // Blends the upper and lower corner pairs along x, then those two results along y, so the value
  // stays between 0 and 1.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// t is clamped, so values beyond 0 and 1 give a or b unchanged. Alpha is mixed like the colours.
QColor Mix(const QColor& a, const QColor& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

QColor Shade(const QColor& c, float delta) {
  return delta < 0 ? Mix(c, Qt::black, -delta) : Mix(c, Qt::white, delta);
}

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels until it is filled.
  image.fill(Qt::transparent);
  return image;
}

void FillGround(QImage& image, const QColor& base, int seed) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Halving x and y gives grains of 2 by 2 pixels. A hash of 0.37 gives 1.85, floored to 1,
      // then 0.25 - 0.5 = -0.25, which darkens the base by 3.5 percent.
      float grain = std::floor(Hash01(x / 2, y / 2, seed) * 5) / 4 - 0.5f;  // few shades pack small
      image.setPixelColor(x, y, Shade(base, grain * 0.14f));
    }
  }
}

QPainter* Painter(QImage& image) {
  // The painter keeps hold of the image, so the image must outlive it.
  auto* painter = new QPainter(&image);
  painter->setRenderHint(QPainter::Antialiasing, true);
  return painter;
}

int LabelWidth(const std::string& text) {
  // Each character takes three columns and a gap, less the gap after the last: four characters
  // give 15.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 4 - 1;
}

void DrawLabel(QImage& image, const std::string& text, int x, int y, QColor ink, QColor outline) {
  // The first pass lays the outline and the second the ink. Pixels are replaced, not blended, so a
  // transparent outline clears what lies round the letters.
  for (int pass = 0; pass < 2; ++pass) {
    int cx = x;
    for (char c : text) {
      if (const Glyph* g =
              FindGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(c))))) {
        DrawGlyph(image, *g, cx, y, pass == 0 ? outline : ink, pass == 0);
      }
      // A character without a glyph still takes its four columns, which keeps the text in step
      // with LabelWidth.
      cx += 4;
    }
  }
}

void DrawLabelBottom(QImage& image, const std::string& text, int left, int width, int bottom) {
  // A width of 24 leaves room for 23 / 4 = 5 characters, 19 pixels wide, starting 2 pixels in. The
  // glyphs fill rows bottom - 6 to bottom - 2, with the outline one row beyond.
  std::string shown = text.substr(0, static_cast<size_t>(std::max(0, (width - 1) / 4)));
  DrawLabel(image, shown, left + (width - LabelWidth(shown)) / 2, bottom - 6);
}

}  // namespace brindle::art
