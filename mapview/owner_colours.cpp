#include "mapview/owner_colours.h"

#include <algorithm>

namespace brindle {
namespace {

// Houses 0..19 in the house table's order (Spain, Greece, USSR, England, Ukraine, Germany,
// France, Turkey, GoodGuy, BadGuy, Neutral, Special, Multi1..Multi8).
constexpr std::array<RemapColour, 20> kHouseRemaps{
    RemapColour::Gold,      RemapColour::LightBlue, RemapColour::Red,  RemapColour::Green,
    RemapColour::Orange,    RemapColour::Grey,      RemapColour::Blue, RemapColour::Brown,
    RemapColour::LightBlue, RemapColour::Red,       RemapColour::Gold, RemapColour::Gold,
    RemapColour::Gold,      RemapColour::LightBlue, RemapColour::Red,  RemapColour::Green,
    RemapColour::Orange,    RemapColour::Grey,      RemapColour::Blue, RemapColour::Brown};

constexpr std::array<QRgb, kRemapColourCount> kDisplayColours{
    0xFFE0B838,  // gold
    0xFF5AA0E6,  // light blue
    0xFFD42A20,  // red
    0xFF38A83C,  // green
    0xFFEC8A1E,  // orange
    0xFF2C48C8,  // blue
    0xFF9A9A9A,  // grey
    0xFF966440,  // brown
};

// Grey-ish tones between the outline's black and the label's white are the body.
constexpr int kBodySaturation = 64;
constexpr int kDarkest = 30;
constexpr int kBrightest = 235;
constexpr int kMidTone = 150;  // a body pixel this bright takes the display colour itself

}  // namespace

RemapColour RemapColourOfHouse(int house) {
  if (house < 0 || house >= static_cast<int>(kHouseRemaps.size())) return RemapColour::Gold;
  return kHouseRemaps[static_cast<size_t>(house)];
}

QRgb RemapDisplayColour(RemapColour colour) { return kDisplayColours[static_cast<size_t>(colour)]; }

namespace {

// A pixel (not premultiplied) in the owner's colour when it is of the body, else unchanged.
inline QRgb RecolourPixel(QRgb pixel, QRgb target) {
  if (qAlpha(pixel) == 0) return pixel;
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  const int high = std::max({r, g, b});
  const int low = std::min({r, g, b});
  const int light = (r * 30 + g * 59 + b * 11) / 100;
  if (high - low >= kBodySaturation || light < kDarkest || light > kBrightest) return pixel;
  const auto tone = [&](int channel) { return std::min(255, channel * light / kMidTone); };
  return qRgba(tone(qRed(target)), tone(qGreen(target)), tone(qBlue(target)), qAlpha(pixel));
}

// Whether every pixel is opaque or wholly clear (0): premultiplied or not, such a pixel reads
// the same, so the strip can be recoloured in place without the two conversions.
bool OnlyOpaqueOrClear(const QImage& strip) {
  if (strip.format() != QImage::Format_ARGB32_Premultiplied) return false;
  for (int y = 0; y < strip.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
    for (int x = 0, w = strip.width(); x < w; ++x) {
      if (qAlpha(row[x]) != 255 && row[x] != 0) return false;
    }
  }
  return true;
}

}  // namespace

QImage RecolourForOwner(const QImage& strip, RemapColour colour) {
  const QRgb target = RemapDisplayColour(colour);
  const bool inPlace = OnlyOpaqueOrClear(strip);
  QImage out = inPlace ? strip.copy() : strip.convertToFormat(QImage::Format_ARGB32);
  // Neighbouring pixels mostly repeat: the last one's result is kept.
  QRgb lastIn = 0, lastOut = 0;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0, w = out.width(); x < w; ++x) {
      const QRgb pixel = row[x];
      if (pixel != lastIn) {
        lastIn = pixel;
        lastOut = RecolourPixel(pixel, target);
      }
      row[x] = lastOut;
    }
  }
  return inPlace ? out : out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace brindle
