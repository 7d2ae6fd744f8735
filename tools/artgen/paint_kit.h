#pragma once
// Shared drawing helpers: deterministic noise, the theater palettes and a tiny bitmap font
// (the generator runs without a font system, so labels look the same on every machine).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <string>

namespace brindle::art {

struct Palette {
  QString Theater;  // "temperate" or "snow", the resource folder
  QColor Land, LandDark, LandLight;
  QColor Sand, SandDark;
  QColor Water, WaterShallow, Foam;
  QColor Rock, RockLight, RockDark;
  QColor Road, RoadEdge;
  QColor Crown, CrownLight, CrownDark, Trunk;
};

Palette TemperatePalette();
Palette SnowPalette();

// Hash of a few integers into 0..1, the same on every run.
float Hash01(int a, int b, int c = 0);
uint32_t Hash32(int a, int b, int c = 0);
// Smooth value noise on a lattice of the given cell size.
float ValueNoise(float x, float y, float cell, int seed);

QColor Mix(const QColor& a, const QColor& b, float t);
QColor Shade(const QColor& c, float delta);  // delta -1..1 darkens or lightens

// A new transparent picture.
QImage Blank(int width, int height);
// Ground texture: fine grain around the colour, based on the pixel position only.
void FillGround(QImage& image, const QColor& base, int seed);
QPainter* Painter(QImage& image);  // antialiased painter; caller deletes

// Width in pixels of a label in the bitmap font (3x5 glyphs, one pixel apart).
int LabelWidth(const std::string& text);
// Draws upper-case letters, digits and a few signs with a one-pixel dark outline.
void DrawLabel(QImage& image, const std::string& text, int x, int y, QColor ink = Qt::white,
               QColor outline = QColor(16, 16, 16));
// The label fitted to maxWidth (cut at the end) and centred at the bottom of the area.
void DrawLabelBottom(QImage& image, const std::string& text, int left, int width, int bottom);

}  // namespace brindle::art
