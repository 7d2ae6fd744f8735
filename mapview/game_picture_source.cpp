/*
 * Draws ground, object, facing, smudge and interior pictures from an installed game's files, in
 * the strip layouts of the built-in source. GamePictureSource finds a file through GameFiles,
 * decodes it with the gamedata readers and paints it; Impl keeps the palettes, remaps and shapes
 * already read. Load and LoadShared start from the fallback's picture and replace what the game
 * can supply, while the other loaders return a null image when they cannot draw. FromFolder makes
 * a source only if the folder yields a theater's palette, and SwitchablePictures passes each
 * request to the source in use.
 */
#include <QPainter>
#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "gamedata/game_files.h"
#include "gamedata/pictures.h"
#include "mapview/game_templates.h"
#include "mapview/occupancy.h"
#include "mapview/picture_source.h"
#include "model/game_catalogue.h"
#include "model/smudge_edits.h"

namespace brindle {
namespace {

using gamedata::GameFiles;
using gamedata::HouseRemaps;
using gamedata::Palette;
using gamedata::ShapeFile;

constexpr int kCell = 24;
constexpr int kClearVariants = 4;     // the clear ground repeats every four cells each way
constexpr QRgb kShadow = 0x80000000;  // half-opaque black, premultiplied
// The position is the list number. Entry 0 only fills the place, so the searches start at 1.
constexpr std::array<const char*, kImageListCount + 1> kListNames{
    "", "ULIST1", "ULIST2", "ULIST3", "ULIST4", "ULIST5", "TREELIST", "OVERLAYLIST"};
constexpr int kTreeList = 6;
constexpr int kOverlayList = 7;
// Both tables give the shape frame for 0 to 8 neighbours. The plain ore and gem pictures use the
// middle entry, number 4: ore frame 6 and gem frame 1.
constexpr std::array<int, 9> kOreFrames{0, 1, 3, 4, 6, 7, 8, 10, 11};
constexpr std::array<int, 9> kGemFrames{0, 0, 0, 1, 1, 1, 2, 2, 2};
constexpr int kWallCode = 5;
// Frames 0 to 31 are the body's facings. A vehicle with at least 64 frames has its turret in 32 to
// 63, in the same order.
constexpr int kTurretFrames = 32;

// Names are compared and cached in upper case, so every name from a caller or the catalogue passes
// through here first.
std::string Upper(std::string_view name) {
  std::string text(name);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Any theater other than snow uses the temperate files.
const char* Extension(Theater theater) { return theater == Theater::Snow ? "SNO" : "TEM"; }
const char* PaletteName(Theater theater) {
  return theater == Theater::Snow ? "SNOW.PAL" : "TEMPERAT.PAL";
}

// One frame of a shape in colours: index 0 clear, the shadow index half-dark, others through
// the remap and the palette.
void DrawFrame(QImage& target, int x, int y, const ShapeFile& shape, int frame,
               const Palette& palette, const gamedata::RemapTable* remap) {
  // A missing frame draws nothing, and the rows and columns below are clipped, so callers may pass
  // negative positions or shapes larger than the target. The target must have 32 bits a pixel.
  if (frame < 0 || frame >= static_cast<int>(shape.Frames.size())) return;
  const std::vector<uint8_t>& pixels = shape.Frames[static_cast<size_t>(frame)];
  for (int row = 0; row < shape.Height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int column = 0; column < shape.Width; ++column) {
      const int tx = x + column;
      if (tx < 0 || tx >= target.width()) continue;
      uint8_t index = pixels[static_cast<size_t>(row * shape.Width + column)];
      if (index == gamedata::kTransparentIndex) continue;
      if (index == gamedata::kShadowIndex) {
        // Shadow falls only on pixels still fully clear. A turret's shadow therefore does not blot
        // out the body drawn before it, and overlapping shadows do not add up.
        if (line[tx] == 0) line[tx] = kShadow;
        continue;
      }
      // The transparent and shadow indices were dealt with above, before the remap, so a house
      // colour table cannot change them.
      if (remap != nullptr) index = (*remap)[index];
      line[tx] = palette[index];
    }
  }
}

}  // namespace

// Everything read from the files is kept here for the life of the source, failures included: a
// read flag, or an empty entry in Shapes, means the file was tried and should not be searched for
// again.
struct GamePictureSource::Impl {
  std::unordered_map<std::string, int> SlotOfName;  // resource name -> graphics slot
  std::array<std::optional<Palette>, kTheaterCount> Palettes;
  std::array<bool, kTheaterCount> PaletteRead{};
  std::optional<HouseRemaps> Remaps;
  bool RemapsRead = false;
  std::unordered_map<std::string, std::optional<ShapeFile>> Shapes;
  std::optional<Palette> InteriorPalette;
  bool InteriorRead = false;

  const Palette* PaletteOf(const GameFiles& files, Theater theater) {
    const auto t = static_cast<size_t>(theater);
    if (!PaletteRead[t]) {
      // Set before the attempt, so a missing or damaged palette is looked up once and then stays
      // null.
      PaletteRead[t] = true;
      if (const auto file = files.Find(PaletteName(theater))) {
        if (auto palette = gamedata::ReadPalette(file->Data)) Palettes[t] = *palette;
      }
    }
    return Palettes[t] ? &*Palettes[t] : nullptr;
  }
  const HouseRemaps* RemapsOf(const GameFiles& files) {
    if (!RemapsRead) {
      RemapsRead = true;
      if (const auto file = files.Find("PALETTE.CPS")) {
        if (auto remaps = gamedata::ReadHouseRemaps(file->Data)) Remaps = *remaps;
      }
    }
    return Remaps ? &*Remaps : nullptr;
  }
  // A shape by any of its names, the first the archives hold; null when none reads.
  const ShapeFile* Shape(const GameFiles& files, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      // try_emplace leaves an empty entry that records a failed name, and the loop goes on to the
      // next one. Pointers handed out stay valid as more shapes are added, because unordered_map
      // does not move its elements; ObjectStrip relies on this when it holds several shapes at
      // once.
      auto [at, fresh] = Shapes.try_emplace(name);
      if (fresh) {
        if (const auto file = files.Find(name)) {
          if (auto shape = gamedata::ReadShape(file->Data)) at->second = std::move(*shape);
        }
      }
      if (at->second) return &*at->second;
    }
    return nullptr;
  }
};

GamePictureSource::GamePictureSource(std::shared_ptr<const GameFiles> files,
                                     const Catalogue& catalogue, PictureSource& fallback)
    : files_(std::move(files)),
      catalogue_(catalogue),
      fallback_(fallback),
      impl_(std::make_unique<Impl>()) {
  for (size_t slot = 0; slot < catalogue.GraphicsTable.size(); ++slot) {
    // When two slots share a resource name, the first one is kept.
    impl_->SlotOfName.try_emplace(Upper(catalogue.GraphicsTable[slot].ResourceName),
                                  static_cast<int>(slot));
  }
}

GamePictureSource::~GamePictureSource() = default;

std::unique_ptr<GamePictureSource> GamePictureSource::FromFolder(
    const std::filesystem::path& folder, const Catalogue& catalogue, PictureSource& fallback,
    std::string* reason) {
  auto files = GameFiles::Mount(folder);
  if (!files) {
    if (reason) *reason = files.Error();
    return nullptr;
  }
  // One theater's palette is enough; the pictures of the other theater then come from the
  // fallback. With neither, almost nothing could be drawn, so the folder is refused and the
  // damaged archives are named, as they may be the cause.
  if (!files->Has(PaletteName(Theater::Temperate)) && !files->Has(PaletteName(Theater::Snow))) {
    if (reason) {
      *reason = "no archive in " + folder.string() + " holds a theater's palette";
      for (const std::string& problem : files->Problems()) *reason += "; " + problem;
    }
    return nullptr;
  }
  return std::make_unique<GamePictureSource>(std::make_shared<const GameFiles>(std::move(*files)),
                                             catalogue, fallback);
}

// The unit chooser's icons: each type's picture from the game where it has one, fitted into
// the left of its icon beside the generated label.
QImage GamePictureSource::LoadShared(std::string_view name) {
  QImage strip = fallback_.LoadShared(name);
  const std::string upper = Upper(name);
  // The name must be CHOOSER and one character, the digit of the object kind; anything else is the
  // fallback's picture unchanged.
  if (upper.size() != 8 || upper.rfind("CHOOSER", 0) != 0 || strip.isNull()) return strip;
  const int kind = upper[7] - '0';
  if (kind < kKindVehicle || kind > kKindStructure) return strip;
  // These icons belong to no theater, so the temperate palette is preferred and snow stands in
  // when it is absent.
  Theater theater = Theater::Temperate;
  if (impl_->PaletteOf(*files_, theater) == nullptr) theater = Theater::Snow;
  const Palette* palette = impl_->PaletteOf(*files_, theater);
  if (palette == nullptr) return strip;
  constexpr int kIconWidth = 31;
  constexpr int kIconHeight = 19;
  // The place for the picture inside an icon of 31 by 19 pixels; what lies to its right is the
  // label and is left alone.
  const QRect area(1, 1, 14, 17);
  const QImage::Format format = strip.format();
  // DrawFrame and QPainter need a 32-bit image, and QPainter cannot paint on indexed ones. The
  // fallback's own format is restored at the end.
  strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const std::string ext = Extension(theater);
  for (const ObjectType& type : catalogue_.ObjectTypeTable) {
    // The type's number is its icon's position, and an icon that would pass the end of the strip
    // is skipped. Number 3 covers columns 93 to 123, so the strip must be at least 124 wide.
    if (type.Kind != kind || (type.Number + 1) * kIconWidth > strip.width()) continue;
    const std::string ident = Upper(type.Ident);
    const ShapeFile* shape = impl_->Shape(*files_, {ident + ".SHP", ident + "." + ext});
    if (shape == nullptr || shape->Frames.empty()) continue;
    QImage picture(shape->Width, shape->Height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    DrawFrame(picture, 0, 0, *shape, 0, *palette, nullptr);
    if (kind == kKindVehicle && static_cast<int>(shape->Frames.size()) >= 2 * kTurretFrames) {
      DrawFrame(picture, 0, 0, *shape, kTurretFrames, *palette, nullptr);
    }
    const QImage fitted =
        picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&strip);
    const int left = type.Number * kIconWidth;
    // Covers the generated picture with the colour of the icon's bottom left pixel, so nothing of
    // it shows around the fitted one.
    painter.fillRect(left + area.x(), area.y(), area.width(), area.height(),
                     strip.pixel(left, kIconHeight - 1));
    // Scaling keeps the proportions, so one side may be smaller than the area; the picture is
    // centred in what is left.
    painter.drawImage(left + area.x() + (area.width() - fitted.width()) / 2,
                      area.y() + (area.height() - fitted.height()) / 2, fitted);
    ++gamePictures_;
  }
  return strip.convertToFormat(format);
}

bool SwitchablePictures::UseGameFolder(const std::filesystem::path& folder,
                                       const Catalogue& catalogue, std::string* reason) {
  // The new source is built completely before the old one is replaced. On failure the previous
  // source and folder stay in use, and the reason is passed to the caller.
  auto game = GamePictureSource::FromFolder(folder, catalogue, own_, reason);
  if (!game) return false;
  game_ = std::move(game);
  folder_ = folder;
  return true;
}

std::string SwitchablePictures::Description() const {
  return game_ ? "Game graphics from " + folder_.string() : std::string("Built-in graphics");
}

// This and the loaders below keep no pictures of their own, so a caller holding images from before
// a switch must load them again.
QImage SwitchablePictures::Load(Theater theater, std::string_view name) {
  return Current().Load(theater, name);
}

QImage SwitchablePictures::LoadShared(std::string_view name) { return Current().LoadShared(name); }

QImage SwitchablePictures::LoadFacings(Theater theater, int type, RemapColour colour) {
  return Current().LoadFacings(theater, type, colour);
}

QImage SwitchablePictures::LoadSmudge(Theater theater, std::string_view ident) {
  return Current().LoadSmudge(theater, ident);
}

QImage SwitchablePictures::LoadInterior(int number) { return Current().LoadInterior(number); }

QImage SwitchablePictures::LoadOwned(Theater theater, std::string_view name, RemapColour colour) {
  return Current().LoadOwned(theater, name, colour);
}

QImage GamePictureSource::Load(Theater theater, std::string_view name) {
  // Loaded first because it is the answer whenever the game lacks the art, and because its pixels
  // fill the gaps in the game's picture.
  const QImage fallback = fallback_.Load(theater, name);
  const std::string upper = Upper(name);
  if (upper == "GRSCHNEE" && impl_->SlotOfName.count(upper) == 0) {
    // Slot -1 asks Template for template 0, the clear ground, without a place in the graphics
    // table.
    return Template(theater, -1, fallback);
  }
  // List names are tried before the graphics slots, so a slot with the same name as a list is not
  // reached.
  for (int list = 1; list <= kImageListCount; ++list) {
    if (upper == kListNames[static_cast<size_t>(list)]) {
      return ObjectStrip(theater, list, fallback, std::nullopt);
    }
  }
  const auto slot = impl_->SlotOfName.find(upper);
  if (slot != impl_->SlotOfName.end()) return Template(theater, slot->second, fallback);
  // The background tile shares the clear template's name only in case.
  if (upper == "GRSCHNEE") return Template(theater, -1, fallback);
  return fallback;
}

QImage GamePictureSource::LoadOwned(Theater theater, std::string_view name, RemapColour colour) {
  const std::string upper = Upper(name);
  for (int list = 1; list <= kOwnerListCount; ++list) {
    if (upper != kListNames[static_cast<size_t>(list)]) continue;
    // Without the house colours no owner's picture is made here, and the null image tells the
    // caller so.
    if (impl_->RemapsOf(*files_) == nullptr) return {};
    const QImage plain = fallback_.Load(theater, name);
    // Pictures the archives lack come from this strip, so it is recoloured as well; otherwise they
    // would stand in plain colours among the owner's.
    const QImage recoloured = plain.isNull() ? plain : RecolourForOwner(plain, colour);
    return ObjectStrip(theater, list, recoloured, colour);
  }
  return {};
}

// Vehicles: 32 body frames with the turret 32 frames on where there is one; infantry: the 8
// standing frames. Each centred on its list's picture.
QImage GamePictureSource::LoadFacings(Theater theater, int type, RemapColour colour) {
  if (type < 0 || type >= static_cast<int>(catalogue_.ObjectTypeTable.size())) return {};
  const ObjectType& object = catalogue_.ObjectTypeTable[static_cast<size_t>(type)];
  if (object.Kind != kKindVehicle && object.Kind != kKindInfantry) return {};
  if (object.ImageList < 1 || object.ImageList > kOwnerListCount) return {};
  const Palette* palette = impl_->PaletteOf(*files_, theater);
  if (palette == nullptr) return {};
  const std::string ident = Upper(object.Ident);
  const ShapeFile* shape =
      impl_->Shape(*files_, {ident + ".SHP", ident + "." + Extension(theater)});
  const int facings = object.Kind == kKindVehicle ? kTurretFrames : 8;
  // All facings must be there: 32 frames for a vehicle, 8 for infantry. A shorter shape gives a
  // null image rather than a strip with holes.
  if (shape == nullptr || static_cast<int>(shape->Frames.size()) < facings) return {};
  const bool turret =
      object.Kind == kKindVehicle && static_cast<int>(shape->Frames.size()) >= 2 * kTurretFrames;
  const gamedata::RemapTable* remap = nullptr;
  if (const HouseRemaps* remaps = impl_->RemapsOf(*files_)) {
    // The colour's value is used as the row number in PALETTE.CPS, so the order of RemapColour and
    // of the rows must agree. If the file cannot be read, the pictures are drawn without a remap.
    remap = &(*remaps)[static_cast<size_t>(colour)];
  }
  const PictureSize size = ImageListPictureSize(object.ImageList);
  QImage strip(size.Width * facings, size.Height, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QImage cell(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&strip);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int f = 0; f < facings; ++f) {
    cell.fill(Qt::transparent);
    // A shape larger than the picture gets a negative corner and is cropped equally on both sides:
    // 48 pixels in a picture 24 wide start at -12.
    const int x = (size.Width - shape->Width) / 2;
    const int y = (size.Height - shape->Height) / 2;
    DrawFrame(cell, x, y, *shape, f, *palette, remap);
    // The turret comes second so that it covers the body, and it takes the same corner because
    // both frames have the shape's full size.
    if (turret) DrawFrame(cell, x, y, *shape, f + kTurretFrames, *palette, remap);
    painter.drawImage(f * size.Width, 0, cell);
  }
  ++gamePictures_;
  return strip;
}

QImage GamePictureSource::LoadSmudge(Theater theater, std::string_view ident) {
  const std::optional<int> type = SmudgeTypeOf(ident);
  const Palette* palette = impl_->PaletteOf(*files_, theater);
  if (!type || palette == nullptr) return {};
  const std::string name = Upper(ident);
  // The theater's own file is tried before the general one, the reverse of the order used for
  // units.
  const ShapeFile* shape = impl_->Shape(*files_, {name + "." + Extension(theater), name + ".SHP"});
  if (shape == nullptr) return {};
  const SmudgeType& kind = SmudgeTypes()[static_cast<size_t>(*type)];
  // The size comes from the smudge type, not from the shape: 2 by 1 cells make 48 by 24 pixels,
  // and anything of the frame beyond that is clipped.
  QImage picture(kind.Width * kCell, kind.Height * kCell, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  DrawFrame(picture, 0, 0, *shape, 0, *palette, nullptr);
  ++gamePictures_;
  return picture;
}

// INTERIOR.MIX's template in the interior palette: a one-cell template's images side by side
// (its icon picks one), a larger one's cells row by row.
QImage GamePictureSource::LoadInterior(int number) {
  if (number < 0 || number >= kGameTemplateCount) return {};
  if (!impl_->InteriorRead) {
    // Set before the read, as in Impl, so a failed attempt is not repeated.
    impl_->InteriorRead = true;
    if (const auto file = files_->Find("INTERIOR.PAL")) {
      if (auto palette = gamedata::ReadPalette(file->Data)) impl_->InteriorPalette = *palette;
    }
  }
  if (!impl_->InteriorPalette) return {};
  const Palette& palette = *impl_->InteriorPalette;
  const auto file =
      files_->Find(std::string(GameTemplates()[static_cast<size_t>(number)].Name) + ".INT");
  if (!file) return {};
  auto art = gamedata::ReadTemplate(file->Data);
  // The copying below assumes cells of 24 by 24 pixels, so art of another size is refused.
  if (!art || art->IconWidth != kCell || art->IconHeight != kCell) return {};
  const bool single = number == 0 || art->Columns * art->Rows <= 1;
  // At least one column, so that a template without images still gives a black cell and not an
  // empty picture.
  const int columns = single ? std::max(art->ImageCount, 1) : art->Columns;
  const int rows = single ? 1 : art->Rows;
  QImage picture(columns * kCell, rows * kCell, QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int icon = single ? c : r * art->Columns + c;
      // For a one-cell template the images are taken by number, past the cell map. The map speaks
      // only for its own cell and could send icon 0 to another image or to none.
      const uint8_t* image = single && icon < art->ImageCount
                                 ? art->Images.data() + static_cast<size_t>(icon) * kCell * kCell
                                 : art->ImageOfIcon(icon);
      if (image == nullptr) continue;
      for (int y = 0; y < kCell; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(r * kCell + y)) + c * kCell;
        for (int x = 0; x < kCell; ++x) line[x] = palette[image[y * kCell + x]];
      }
    }
  }
  ++gamePictures_;
  return picture;
}

// A template's picture, cells side by side as the fallback has them; slot -1 and the clear
// template give the clear ground, its sixteen variants by position. A cell the art leaves
// empty keeps the fallback's pixels.
QImage GamePictureSource::Template(Theater theater, int slot, const QImage& fallback) {
  const Palette* palette = impl_->PaletteOf(*files_, theater);
  if (palette == nullptr) return fallback;
  int number = 0;
  // Slot -1 skips this and keeps number 0.
  if (slot >= 0) number = catalogue_.GraphicsTable[static_cast<size_t>(slot)].TemplateNumber;
  if (number >= kGameTemplateCount) return fallback;
  const std::string fileName =
      std::string(GameTemplates()[static_cast<size_t>(number)].Name) + "." + Extension(theater);
  const auto file = files_->Find(fileName);
  if (!file) return fallback;
  auto art = gamedata::ReadTemplate(file->Data);
  if (!art || art->IconWidth != kCell || art->IconHeight != kCell) return fallback;
  const bool clear = number == 0;
  QSize size(art->Columns * kCell, art->Rows * kCell);
  // The clear ground fills whatever size the fallback has, or 4 by 4 cells without one. Other
  // templates take the size from their own columns and rows.
  if (clear)
    size =
        fallback.isNull() ? QSize(kClearVariants * kCell, kClearVariants * kCell) : fallback.size();
  if (size.isEmpty()) return fallback;
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // The fallback goes in first, because cells without an image are skipped below and must already
  // hold its pixels.
  if (!fallback.isNull()) {
    QPainter painter(&picture);
    painter.drawImage(0, 0, fallback);
  }
  const int columns = size.width() / kCell;
  for (int r = 0; r < size.height() / kCell; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The clear ground's variant depends on the position modulo four: column 5, row 2 gives 1 +
      // 4 * 2 = 9. Other templates count their cells row by row.
      const int icon = clear ? (c % kClearVariants) + kClearVariants * (r % kClearVariants)
                             : r * art->Columns + c;
      const uint8_t* image = art->ImageOfIcon(icon);
      // Clear art with fewer than sixteen images repeats its first one, so the ground has no gaps.
      if (image == nullptr && clear) image = art->ImageOfIcon(0);
      if (image == nullptr) continue;
      for (int y = 0; y < kCell; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(r * kCell + y)) + c * kCell;
        for (int x = 0; x < kCell; ++x) line[x] = (*palette)[image[y * kCell + x]];
      }
    }
  }
  ++gamePictures_;
  return picture;
}

// An object list: each picture whose shape the archives hold drawn from it, the others as the
// fallback has them.
QImage GamePictureSource::ObjectStrip(Theater theater, int list, const QImage& fallback,
                                      std::optional<RemapColour> owner) {
  const Palette* palette = impl_->PaletteOf(*files_, theater);
  if (palette == nullptr) return fallback;
  const PictureSize size = ImageListPictureSize(list);
  const int plainCount = kImageListPictureCounts[static_cast<size_t>(list)];
  // The overlay strip is made longer than the list's plain count, to hold the walls by type and
  // the ore and gems by neighbour count that are filled in at the end.
  const int count = list == kOverlayList ? kExtendedOverlayPictures : plainCount;
  QImage strip(size.Width * count, size.Height, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  if (!fallback.isNull()) {
    QPainter painter(&strip);
    // Source mode copies the pixels with their transparency instead of blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, fallback.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  const gamedata::RemapTable* remap = nullptr;
  if (owner) {
    const HouseRemaps* remaps = impl_->RemapsOf(*files_);
    if (remaps != nullptr) remap = &(*remaps)[static_cast<size_t>(*owner)];
  }
  const std::string ext = Extension(theater);
  // Frames of a shape drawn into picture i: centred on the cell (units) or from its corner.
  const auto place = [&](int i, const ShapeFile* shape, std::initializer_list<int> frames,
                         bool centred) {
    // A missing shape leaves the picture as it is, so whatever was put there earlier, the fallback
    // or a plain copy, remains visible.
    if (shape == nullptr) return;
    const int left = i * size.Width;
    QPainter clear(&strip);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(left, 0, size.Width, size.Height, Qt::transparent);
    // Qt allows one active painter on an image, so this one must end before the next begins on the
    // strip.
    clear.end();
    // The frames are drawn into an image of one picture's size first. Drawn straight into the
    // strip, a wide shape would run over its neighbours.
    QImage cell(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    const int x = centred ? (size.Width - shape->Width) / 2 : 0;
    const int y = centred ? (size.Height - shape->Height) / 2 : 0;
    for (int frame : frames) DrawFrame(cell, x, y, *shape, frame, *palette, remap);
    QPainter painter(&strip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(left, 0, cell);
    ++gamePictures_;
  };
  if (list <= kOwnerListCount) {
    for (const ObjectType& type : catalogue_.ObjectTypeTable) {
      // ImageIndex counts from 1, with 0 for no picture, so index 1 is the strip's picture 0.
      // Indices beyond the list are skipped, as they would lie outside the strip.
      if (type.ImageList != list || type.ImageIndex == 0 || type.ImageIndex > plainCount) continue;
      const std::string ident = Upper(type.Ident);
      const ShapeFile* shape = impl_->Shape(*files_, {ident + ".SHP", ident + "." + ext});
      if (shape == nullptr) continue;
      const int i = type.ImageIndex - 1;
      if (type.Kind == kKindStructure) {
        // Structures start at the picture's corner, whereas the units below are centred.
        place(i, shape, {0}, false);
      } else if (type.Kind == kKindVehicle &&
                 static_cast<int>(shape->Frames.size()) >= 2 * kTurretFrames) {
        place(i, shape, {0, kTurretFrames}, true);  // body and turret, facing north
      } else {
        place(i, shape, {0}, true);
      }
    }
  } else if (list == kTreeList) {
    // Terrain has no index of its own: the position in TerrainTable is the picture's number, and
    // the loop stops at the shorter of the two.
    for (int i = 0; i < plainCount && i < static_cast<int>(catalogue_.TerrainTable.size()); ++i) {
      const std::string ident = Upper(catalogue_.TerrainTable[static_cast<size_t>(i)].Ident);
      if (ident.empty()) continue;
      place(i, impl_->Shape(*files_, {ident + "." + ext, ident + ".SHP"}), {0}, false);
    }
  } else {
    const ShapeFile* ore = impl_->Shape(*files_, {"GOLD01." + ext});
    const ShapeFile* gems = impl_->Shape(*files_, {"GEM01." + ext});
    const ShapeFile* wall = impl_->Shape(*files_, {"SBAG.SHP"});
    place(0, ore, {kOreFrames[4]}, false);
    place(1, gems, {kGemFrames[4]}, false);
    place(2, impl_->Shape(*files_, {"SCRATE.SHP"}), {0}, false);
    place(3, impl_->Shape(*files_, {"WCRATE.SHP"}), {0}, false);
    // The value of `bits` is both the frame number and the distance from the first wall picture,
    // so the plain walls fill pictures 5 to 20.
    for (int bits = 0; bits < 16; ++bits) place(kWallCode + bits, wall, {bits}, false);
    // Walls by type; a type the archives lack shows the plain wall picture.
    static constexpr std::array<const char*, kWallTypes> kWallNames{"SBAG", "CYCL", "BRIK",
                                                                    "BARB", "WOOD", "FENC"};
    const QImage plainWalls = strip.copy(kWallCode * size.Width, 0, 16 * size.Width, size.Height);
    for (int w = 0; w < kWallTypes; ++w) {
      QPainter copy(&strip);
      copy.setCompositionMode(QPainter::CompositionMode_Source);
      // Each type owns 16 pictures in a row: for type 2 with bits 5 the picture is kWallsByType +
      // 37.
      copy.drawImage((kWallsByType + 16 * w) * size.Width, 0, plainWalls);
      // Ended here because `place` opens its own painters on the strip.
      copy.end();
      const ShapeFile* typed =
          impl_->Shape(*files_, {std::string(kWallNames[static_cast<size_t>(w)]) + ".SHP"});
      // A missing shape makes these calls do nothing, and the copies just made stay.
      for (int bits = 0; bits < 16; ++bits)
        place(kWallsByType + 16 * w + bits, typed, {bits}, false);
    }
    // Without the game's ore the plain picture stands for every neighbour count.
    const QImage plainOre = strip.copy(0, 0, size.Width, size.Height);
    const QImage plainGems = strip.copy(size.Width, 0, size.Width, size.Height);
    for (int n = 0; n < 9; ++n) {
      QPainter copy(&strip);
      copy.setCompositionMode(QPainter::CompositionMode_Source);
      copy.drawImage((kOreByNeighbours + n) * size.Width, 0, plainOre);
      copy.drawImage((kGemsByNeighbours + n) * size.Width, 0, plainGems);
      copy.end();
      // Eight neighbours, for example, take ore frame 11 and gem frame 2, the last of each table.
      place(kOreByNeighbours + n, ore, {kOreFrames[static_cast<size_t>(n)]}, false);
      place(kGemsByNeighbours + n, gems, {kGemFrames[static_cast<size_t>(n)]}, false);
    }
  }
  return strip;
}

}  // namespace brindle
