#pragma once
// The game's house colours: each of the 20 houses draws its units, infantry, ships and
// structures in one of eight remap colours.

#include <QImage>
#include <QRgb>
#include <array>

namespace brindle {

struct PictureStrip;

enum class RemapColour : int { Gold, LightBlue, Red, Green, Orange, Blue, Grey, Brown };
constexpr int kRemapColourCount = 8;
constexpr int kOwnerListCount = 5;  // the object lists 1..5 hold what a house owns

// The remap colour of a house by its number in the house table; gold for a number outside it.
RemapColour RemapColourOfHouse(int house);

// The colour shown for a remap colour, mid-tone: the minimap's dot and the tint's target.
QRgb RemapDisplayColour(RemapColour colour);

// A picture list recoloured for an owner: the neutral (grey) body tones take the owner's
// colour at their own brightness; black outlines, white labels and coloured details stay.
QImage RecolourForOwner(const QImage& strip, RemapColour colour);

// The owner-coloured copies of lists 1..5, indexed [colour][list - 1].
using OwnerImageLists = std::array<std::array<PictureStrip, kOwnerListCount>, kRemapColourCount>;

}  // namespace brindle
