#pragma once
// The prepared pictures: per theater the tile atlas cut from the 256 template pictures, the
// background tile and the seven object picture lists; and the pictures all theaters share.

#include <QImage>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "mapview/occupancy.h"
#include "mapview/owner_colours.h"
#include "mapview/picture_source.h"
#include "model/scenario_model.h"

namespace brindle {

constexpr int kTemplateCount = 256;
constexpr int kAtlasWidth = 1848;  // 77 tiles
constexpr int kAtlasHeight = 648;  // 27 tiles
constexpr int kPreviewTilePixels = 8;

struct AtlasPlace {  // where a template's first tile lies in the atlas
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t TileCount = 0;
};

struct PictureStrip {  // a horizontal strip; picture i starts at x = i * Width
  QImage Strip;        // ARGB32 premultiplied: the alpha channel is the mask
  int Width = 0;
  int Height = 0;
  int Count = 0;
};

struct TheaterArt {
  bool Ready = false;
  QImage TileAtlas;     // RGB32
  QImage PreviewAtlas;  // the atlas at a third of its size, 8 by 8 pixels per tile
  // The atlas again tile by tile, 24 pixels wide: the tile at atlas row r, column c is block
  // r * 77 + c, its rows one after another, so a full redraw reads each tile as one piece.
  QImage TileBlocks;
  std::array<AtlasPlace, kTemplateCount> AtlasEntry{};
  QImage BackgroundTile;                                             // "GrSchnee", 96 by 96, RGB32
  std::array<PictureStrip, kImageListCount + 1> ObjectImageLists{};  // 1..7 used
  std::vector<QRgb> OverlayPreviewColours;  // per overlay picture; alpha 0 = nothing to show
  OwnerImageLists OwnerLists;               // lists 1..5 once per house colour
  // Where the pictures have them (the game's): per object type and house colour a strip of
  // its pictures by facing, north first, counter-clockwise (32 for vehicles, 8 for infantry).
  std::map<int, std::array<PictureStrip, kRemapColourCount>> Facings;
  // Craters, scorch marks and bibs by smudge type (CR1..BIB3), each its box at 24 pixels a
  // cell, ARGB32 premultiplied.
  std::array<QImage, 15> SmudgePictures;
  // The interior theater's ground by template number 0..400 (null: no interior art), kept with
  // the temperate pictures that interior maps draw their objects with; see interior_pictures.h.
  std::vector<QImage> InteriorTemplates;
};

// The picture of a facing strip for a placed direction (0 north, 64 east, ...).
int FacingPicture(int direction, int facings);

// Owned by the application and read by every drawing; a theater is prepared when a scenario
// of it is first shown (EnsureTheaterArt), so Ready tells whether it can be drawn yet.
struct PreparedArt {
  std::array<TheaterArt, kTheaterCount> Theaters;
  QImage Background;  // background of the about and progress window
  QImage BaseMarker;  // 12 by 13, RGB32: drawn opaque
  const TheaterArt& Of(Theater theater) const { return Theaters[static_cast<size_t>(theater)]; }
  TheaterArt& Of(Theater theater) { return Theaters[static_cast<size_t>(theater)]; }
};

inline Theater TheaterOf(const MapSettings& info) {
  return info.Snow ? Theater::Snow : Theater::Temperate;
}

}  // namespace brindle
