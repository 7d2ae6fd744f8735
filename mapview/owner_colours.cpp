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

QImage RecolourForOwner(const QImage& strip, RemapColour colour) {
  QImage out = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb target = RemapDisplayColour(colour);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb pixel = row[x];
      if (qAlpha(pixel) == 0) continue;
      const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
      const int high = std::max({r, g, b});
      const int low = std::min({r, g, b});
      const int light = (r * 30 + g * 59 + b * 11) / 100;
      if (high - low >= kBodySaturation || light < kDarkest || light > kBrightest) continue;
      const auto tone = [&](int channel) { return std::min(255, channel * light / kMidTone); };
      row[x] = qRgba(tone(qRed(target)), tone(qGreen(target)), tone(qBlue(target)), qAlpha(pixel));
    }
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace brindle
