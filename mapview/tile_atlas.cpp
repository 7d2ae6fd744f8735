/*
 * Loads the map's pictures and turns them into the forms a TheaterArt keeps. BuildTheaterArt runs
 * the steps in a fixed order, because the owner lists are made from the plain lists loaded before
 * them. EnsureTheaterArt builds a theater only while its Ready is unset, whereas BuildTileAtlas
 * builds each one afresh. Templates, picture lists, the background and the fixed pictures are
 * required; owner colours, smudges and interior templates have generated substitutes, and facings
 * may be left out.
 */
#include "mapview/tile_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mapview/game_templates.h"
#include "mapview/interior_pictures.h"
#include "mapview/smudge_pictures.h"
#include "model/smudge_edits.h"

namespace brindle {
namespace {

// List numbers count from 1, so slot 0 is a placeholder. OverlayList stays last: LoadImageLists
// takes list kImageListCount for the overlays.
constexpr std::array<const char*, kImageListCount + 1> kImageListNames{
    "", "UList1", "UList2", "UList3", "UList4", "UList5", "TreeList", "OverlayList"};
constexpr int kAtlasColumns = kAtlasWidth / kCellPixels;

QImage Opaque(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB32); }

// A taller atlas keeps every tile drawable when the pictures hold more tiles than 27 rows.
void EnsureAtlasRows(QImage& atlas, int bottom) {
  if (bottom <= atlas.height()) return;
  // Growing by at least kAtlasHeight keeps the copying rare: an atlas of that height doubles at
  // its first overflow.
  QImage taller(kAtlasWidth, std::max(bottom, atlas.height() + kAtlasHeight), QImage::Format_RGB32);
  taller.fill(Qt::black);
  // The old pixels keep their place at the top left, so AtlasEntry values already written stay
  // right.
  CopyOpaque(taller, 0, 0, atlas, 0, 0, atlas.width(), atlas.height());
  atlas = taller;
}

struct PackCursor {
  int X = 0;
  int Y = 0;
};

// Cuts the picture row by row into one run, so the tile at row r and column c lies r * columns + c
// tiles right of the entry's X. A 48 by 72 picture has 2 columns and 3 rows: its 6 tiles take 144
// pixels, and row 1, column 1 starts 72 pixels in. Pixels beyond the last whole tile are not
// copied.
bool PackTemplate(TheaterArt& art, int t, const QImage& picture, PackCursor& at) {
  const int columns = picture.width() / kCellPixels;
  const int rows = picture.height() / kCellPixels;
  const int tiles = columns * rows;
  if (tiles == 0 || tiles > kAtlasColumns) return false;
  // A template's tiles lie side by side in one atlas row, 24 pixels each.
  if (at.X + tiles * kCellPixels > kAtlasWidth) {
    at.X = 0;
    at.Y += kCellPixels;
  }
  EnsureAtlasRows(art.TileAtlas, at.Y + kCellPixels);
  art.AtlasEntry[static_cast<size_t>(t)] = {
      static_cast<uint16_t>(at.X), static_cast<uint16_t>(at.Y), static_cast<uint8_t>(tiles)};
  const QImage opaque = Opaque(picture);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      CopyOpaque(art.TileAtlas, at.X, at.Y, opaque, c * kCellPixels, r * kCellPixels, kCellPixels,
                 kCellPixels);
      at.X += kCellPixels;
    }
  }
  return true;
}

// Blocks of 2304 bytes on cache-line boundaries: a tile is 36 whole lines.
QImage TileByTile(const QImage& atlas) {
  const int blocks = atlas.height() / kCellPixels * kAtlasColumns;
  constexpr qsizetype kRowBytes = kCellPixels * 4;
  // aligned_alloc wants a size that is a multiple of the alignment; 2304 is 36 * 64, so any number
  // of blocks meets this.
  void* data = std::aligned_alloc(64, static_cast<size_t>(blocks) * kCellPixels * kRowBytes);
  if (data == nullptr) return {};
  // QImage uses the buffer without copying it, and the cleanup function frees it when the last
  // image sharing it is gone. A deep copy gets memory of its own and may lose the alignment.
  QImage tiles(
      static_cast<uchar*>(data), kCellPixels, blocks * kCellPixels, kRowBytes, QImage::Format_RGB32,
      [](void* buffer) { std::free(buffer); }, data);
  for (int k = 0; k < blocks; ++k) {
    CopyOpaque(tiles, 0, k * kCellPixels, atlas, k % kAtlasColumns * kCellPixels,
               k / kAtlasColumns * kCellPixels, kCellPixels, kCellPixels);
  }
  return tiles;
}

bool PackTemplates(TheaterArt& art, Theater theater, const Catalogue& catalogue,
                   PictureSource& pictures) {
  art.TileAtlas = QImage(kAtlasWidth, kAtlasHeight, QImage::Format_RGB32);
  if (art.TileAtlas.isNull()) return false;
  art.TileAtlas.fill(Qt::black);
  PackCursor at;
  for (int t = 0; t < kTemplateCount; ++t) {
    const QImage picture =
        pictures.Load(theater, catalogue.GraphicsTable[static_cast<size_t>(t)].ResourceName);
    if (picture.isNull() || !PackTemplate(art, t, picture, at)) return false;
  }
  // Both derived pictures wait until the last template is in, since packing may still replace the
  // atlas with a taller one.
  art.TileBlocks = TileByTile(art.TileAtlas);
  if (art.TileBlocks.isNull()) return false;
  // A third of the size makes each 24-pixel tile 8 by 8; the fast transformation samples single
  // pixels, so neighbouring tiles do not mix.
  art.PreviewAtlas = art.TileAtlas.scaled(art.TileAtlas.width() / 3, art.TileAtlas.height() / 3,
                                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return true;
}

// The colour an overlay shows in the preview: the mean of its opaque pixels.
QRgb MeanOpaqueColour(const QImage& strip, int x0, int w, int h) {
  long sums[3] = {0, 0, 0};
  long count = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const QRgb pixel = strip.pixel(x, y);
      if (qAlpha(pixel) < 128) continue;
      sums[0] += qRed(pixel);
      sums[1] += qGreen(pixel);
      sums[2] += qBlue(pixel);
      ++count;
    }
  }
  // Alpha 0 tells a picture without opaque pixels from a black one, as qRgb sets alpha to 255.
  if (count == 0) return qRgba(0, 0, 0, 0);
  return qRgb(static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
              static_cast<int>(sums[2] / count));
}

bool LoadImageLists(TheaterArt& art, Theater theater, PictureSource& pictures) {
  for (int n = 1; n <= kImageListCount; ++n) {
    const PictureSize size = ImageListPictureSize(n);
    const QImage strip = pictures.Load(theater, kImageListNames[static_cast<size_t>(n)]);
    // The strip must hold at least one whole picture; a narrower remainder at its right end is not
    // counted.
    if (strip.isNull() || strip.height() < size.Height || strip.width() < size.Width) return false;
    art.ObjectImageLists[static_cast<size_t>(n)] = {
        strip.convertToFormat(QImage::Format_ARGB32_Premultiplied), size.Width, size.Height,
        strip.width() / size.Width};
  }
  const PictureStrip& overlays = art.ObjectImageLists[kImageListCount];
  art.OverlayPreviewColours.clear();
  for (int i = 0; i < overlays.Count; ++i) {
    art.OverlayPreviewColours.push_back(
        MeanOpaqueColour(overlays.Strip, i * overlays.Width, overlays.Width, overlays.Height));
  }
  return true;
}

// The source's own colouring when it has one (the game's remap), else the plain list recoloured.
void PrepareOwnerLists(TheaterArt& art, Theater theater, PictureSource& pictures) {
  for (int c = 0; c < kRemapColourCount; ++c) {
    for (int n = 1; n <= kOwnerListCount; ++n) {
      const PictureStrip& plain = art.ObjectImageLists[static_cast<size_t>(n)];
      PictureStrip owned = plain;
      const auto colour = static_cast<RemapColour>(c);
      const QImage own =
          pictures.LoadOwned(theater, kImageListNames[static_cast<size_t>(n)], colour);
      // A null picture has size 0 by 0 and so also takes the recolouring path. The sizes must
      // match because the owned strip keeps the plain list's picture size and count.
      owned.Strip = own.size() == plain.Strip.size()
                        ? own.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        : RecolourForOwner(plain.Strip, colour);
      art.OwnerLists[static_cast<size_t>(c)][static_cast<size_t>(n - 1)] = std::move(owned);
    }
  }
}

// The pictures by facing the source has, for every type of lists 1..5 and every house colour.
void PrepareFacings(TheaterArt& art, Theater theater, const Catalogue& catalogue,
                    PictureSource& pictures) {
  for (int type = 0; type < static_cast<int>(catalogue.ObjectTypeTable.size()); ++type) {
    const ObjectType& object = catalogue.ObjectTypeTable[static_cast<size_t>(type)];
    if (object.ImageList < 1 || object.ImageList > kOwnerListCount) continue;
    const PictureSize size = ImageListPictureSize(object.ImageList);
    std::array<PictureStrip, kRemapColourCount> strips;
    // A type gets its facings in all house colours or not at all: one unfit strip ends the loop,
    // and the type then has no entry in Facings.
    bool complete = true;
    for (int c = 0; c < kRemapColourCount && complete; ++c) {
      const QImage strip = pictures.LoadFacings(theater, type, static_cast<RemapColour>(c));
      // Only whole pictures may fill the strip: at 24 pixels each, a width of 768 gives 32
      // facings, while 770 is refused.
      complete = !strip.isNull() && strip.height() == size.Height && strip.width() >= size.Width &&
                 strip.width() % size.Width == 0;
      if (complete) {
        strips[static_cast<size_t>(c)] = {strip, size.Width, size.Height,
                                          strip.width() / size.Width};
      }
    }
    if (complete) art.Facings.emplace(type, std::move(strips));
  }
}

// The source's smudges where it has them, the generated ones otherwise.
void PrepareSmudges(TheaterArt& art, Theater theater, PictureSource& pictures) {
  for (int t = 0; t < kSmudgeTypeCount; ++t) {
    const SmudgeType& kind = SmudgeTypes()[static_cast<size_t>(t)];
    QImage picture = pictures.LoadSmudge(theater, kind.Ident);
    if (picture.size() != QSize(kind.Width * kCellPixels, kind.Height * kCellPixels)) {
      picture = GeneratedSmudge(t);
    }
    art.SmudgePictures[static_cast<size_t>(t)] =
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
}

// Interior maps draw their objects with the temperate pictures and their ground from these.
void PrepareInterior(TheaterArt& art, PictureSource& pictures) {
  art.InteriorTemplates.assign(kGameTemplateCount, QImage());
  for (int n = 0; n < kGameTemplateCount; ++n) {
    const GameTemplate& t = GameTemplates()[static_cast<size_t>(n)];
    // Template 0 is prepared whatever its table entry says; the others need the interior flag and
    // a width.
    if (n != 0 && ((t.Theaters & kInInterior) == 0 || t.Width == 0)) continue;
    QImage picture = pictures.LoadInterior(n);
    if (picture.isNull()) picture = GeneratedInteriorTemplate(n);
    art.InteriorTemplates[static_cast<size_t>(n)] = picture.convertToFormat(QImage::Format_RGB32);
  }
}

}  // namespace

// With 8 facings a step is 32: direction 64 gives (64 + 16) / 32 = 2 clockwise, hence picture 6.
// Direction 250 gives 266 / 32 = 8, which the remainder brings back to picture 0.
int FacingPicture(int direction, int facings) {
  if (facings <= 0) return 0;
  // The facing nearest the direction, clockwise from north; the pictures turn the other way.
  const int step = 256 / facings;
  const int clockwise = ((direction & 0xFF) + step / 2) / step % facings;
  return (facings - clockwise) % facings;
}

void CopyOpaque(QImage& target, int x, int y, const QImage& source, int sx, int sy, int w, int h) {
  // The four limits are measured inside the rectangle, so one clip serves both pictures. With x =
  // -5 and sx = 0, left is 5: the copy starts at target column 0 and source column 5.
  const int left = std::max({0, -x, -sx});
  const int top = std::max({0, -y, -sy});
  const int right = std::min({w, target.width() - x, source.width() - sx});
  const int bottom = std::min({h, target.height() - y, source.height() - sy});
  if (left >= right || top >= bottom) return;
  // bits() first gives the target its own pixels if it shares them with another QImage, so copies
  // made earlier keep their content.
  uchar* out = target.bits() + (y + top) * target.bytesPerLine() + (x + left) * 4;
  const uchar* in = source.constBits() + (sy + top) * source.bytesPerLine() + (sx + left) * 4;
  const size_t bytes = static_cast<size_t>(right - left) * 4;
  for (int row = 0; row < bottom - top; ++row) {
    std::memcpy(out + row * target.bytesPerLine(), in + row * source.bytesPerLine(), bytes);
  }
}

bool BuildTheaterArt(TheaterArt& art, Theater theater, const Catalogue& catalogue,
                     PictureSource& pictures) {
  // Nothing from an earlier attempt survives, and Ready stays false until the last step, so a
  // build that fails is tried again at the next EnsureTheaterArt call.
  art = TheaterArt{};
  const QImage background = pictures.Load(theater, "GrSchnee");
  if (background.isNull()) return false;
  art.BackgroundTile = Opaque(background);
  if (!PackTemplates(art, theater, catalogue, pictures)) return false;
  if (!LoadImageLists(art, theater, pictures)) return false;
  PrepareOwnerLists(art, theater, pictures);
  PrepareFacings(art, theater, catalogue, pictures);
  PrepareSmudges(art, theater, pictures);
  if (theater == Theater::Temperate) PrepareInterior(art, pictures);
  art.Ready = true;
  return true;
}

bool LoadFixedPictures(PreparedArt& art, PictureSource& pictures) {
  art.Background = pictures.LoadShared("Hintergr");
  const QImage marker = pictures.LoadShared("BaseMarker");
  // Background may be set although the marker is absent, which is why HasFixedPictures asks for
  // both.
  if (art.Background.isNull() || marker.isNull()) return false;
  art.BaseMarker = Opaque(marker);
  return true;
}

namespace {

// The first picture the catalogue's [Graphics] names that the art lacks; empty for none.
std::string MissingTemplatePicture(Theater theater, const Catalogue& catalogue,
                                   PictureSource& pictures) {
  // Runs after a failure and loads the pictures again in table order. When all of them load, the
  // cause lies elsewhere, and the empty name brings up the general message.
  for (const GraphicsEntry& entry : catalogue.GraphicsTable) {
    if (pictures.Load(theater, entry.ResourceName).isNull()) return entry.ResourceName;
  }
  return {};
}

// A name init.dat gives that the art lacks is told by that name: it is no lack of resources.
void ShowFailure(Feedback& feedback, const std::string& missingPicture = {}) {
  if (missingPicture.empty()) {
    feedback.ShowBox(kAtlasFailureCaption, kAtlasFailureText, kStyleOk | kIconStop);
    return;
  }
  feedback.ShowBox(kAtlasFailureCaption,
                   "The picture \"" + missingPicture +
                       "\" that init.dat's [Graphics] section names is not among the "
                       "program's pictures.",
                   kStyleOk | kIconStop);
}

bool HasFixedPictures(const PreparedArt& art) {
  return !art.Background.isNull() && !art.BaseMarker.isNull();
}

}  // namespace

bool PrepareFixedPictures(PreparedArt& art, PictureSource& pictures, Feedback& feedback) {
  if (LoadFixedPictures(art, pictures)) return true;
  ShowFailure(feedback);
  return false;
}

const TheaterArt* EnsureTheaterArt(PreparedArt& art, Theater theater, const Catalogue& catalogue,
                                   PictureSource& pictures, Feedback& feedback) {
  TheaterArt& theaterArt = art.Of(theater);
  if (theaterArt.Ready && HasFixedPictures(art)) return &theaterArt;
  if ((HasFixedPictures(art) || LoadFixedPictures(art, pictures)) &&
      (theaterArt.Ready || BuildTheaterArt(theaterArt, theater, catalogue, pictures))) {
    return &theaterArt;
  }
  ShowFailure(feedback, MissingTemplatePicture(theater, catalogue, pictures));
  return nullptr;
}

bool BuildTileAtlas(PreparedArt& art, const Catalogue& catalogue, PictureSource& pictures,
                    Feedback& feedback) {
  if (!LoadFixedPictures(art, pictures)) {
    ShowFailure(feedback);
    return false;
  }
  for (int t = 0; t < kTheaterCount; ++t) {
    const auto theater = static_cast<Theater>(t);
    // Ready is not asked, so a theater already prepared is built again. Theaters finished before a
    // failing one stay prepared.
    if (!BuildTheaterArt(art.Theaters[static_cast<size_t>(t)], theater, catalogue, pictures)) {
      ShowFailure(feedback, MissingTemplatePicture(theater, catalogue, pictures));
      return false;
    }
  }
  return true;
}

}  // namespace brindle
