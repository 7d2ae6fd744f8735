#include "mapview/map_renderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mapview/game_templates.h"
#include "mapview/interior_pictures.h"
#include "mapview/map_geometry.h"
#include "mapview/pixel_blits.h"
#include "mapview/tile_atlas.h"
#include "model/smudge_edits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brindle {
namespace {

constexpr int kBackgroundPixels = 96;
constexpr int kBorderExtra = 50;
constexpr int kOverlayList = 7;
constexpr int kTreeList = 6;
constexpr int kAtlasColumns = kAtlasWidth / kCellPixels;

QFont LabelFont() {
  // Stands in for "SmallFonts" at size 7: a small bitmap-like face without smoothing.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(9);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// One drawing pass over the target: what it reads, the region it keeps to (clip -1: none),
// and a single painter for the object layers. The target may be a band of the map picture
// whose first row is picture row `top`; drawing still takes picture coordinates.
class Canvas {
 public:
  Canvas(QImage& target, const MapScene& scene, int clipCell, RegionSize region, int top = 0)
      : target_(target),
        scene_(scene),
        art_(SceneArt(scene)),
        clip_(clipCell),
        region_(region),
        top_(top) {}

  QImage& Target() { return target_; }
  const QImage& Target() const { return target_; }
  int Top() const { return top_; }
  const MapScene& Scene() const { return scene_; }
  const TheaterArt& Art() const { return art_; }
  int Clip() const { return clip_; }
  bool Drawable() const { return !target_.isNull() && art_.Ready; }
  bool Keeps(QPoint at) const {
    return clip_ == -1 || InRedrawRegion(region_, scene_.Model, clip_, at.x(), at.y());
  }
  QPainter& Painter() {
    if (!painter_.isActive()) {
      painter_.begin(&target_);
      if (top_ != 0) painter_.translate(0, -top_);
      if (qGuiApp != nullptr) painter_.setFont(LabelFont());  // fonts need the application
    }
    return painter_;
  }
  void EndPainting() {
    if (painter_.isActive()) painter_.end();
  }
  // Both in picture coordinates, written straight into the target where it takes that (the
  // pixels are the painter's), else through the painter.
  void DrawImage(QPoint at, const QImage& source, QRect from) {
    if (!DrawOver(target_, at - QPoint(0, top_), source, from)) {
      Painter().drawImage(at, source, from);
    }
  }
  void Fill(QRect area, QColor colour) {
    if (!FillOpaque(target_, area.translated(0, -top_), colour)) Painter().fillRect(area, colour);
  }

 private:
  QImage& target_;
  const MapScene& scene_;
  const TheaterArt& art_;
  int clip_;
  RegionSize region_;
  int top_;
  QPainter painter_;
};

void OutlineSquare(Canvas& canvas, int left, int top, int right, int bottom, QColor colour) {
  // Edges drawn as one-pixel bands so right and bottom stay exclusive.
  canvas.Fill(QRect(left, top, right - left, 1), colour);
  canvas.Fill(QRect(left, bottom - 1, right - left, 1), colour);
  canvas.Fill(QRect(left, top, 1, bottom - top), colour);
  canvas.Fill(QRect(right - 1, top, 1, bottom - top), colour);
}

// Asks for every line of an area of the picture, to be written soon.
void PrefetchArea([[maybe_unused]] const QImage& picture, [[maybe_unused]] QRect area) {
#if defined(__GNUC__)
  area &= picture.rect();
  if (area.isEmpty()) return;
  constexpr int kLinePixels = 16;  // 64-byte cache lines of 32-bit pixels
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uchar* row = picture.constScanLine(y);
    for (int x = area.left(); x <= area.right() + kLinePixels - 1; x += kLinePixels) {
      __builtin_prefetch(row + std::min(x, area.right()) * 4, 1);
    }
  }
#endif
}

QColor ShapeColour(const DisplayOptions& options, ShapeKind shape) {
  switch (shape) {
    case ShapeKind::WaypointSquare:
      return ColourFromWindows(options.WaypointColour);
    case ShapeKind::CellTriggerSquare:
      return ColourFromWindows(options.CellTriggerColour);
    case ShapeKind::Picture:
    case ShapeKind::Smudge:
      break;
  }
  return Qt::black;
}

// The list a picture is drawn from: the owner's colour for what a house owns.
const PictureStrip& PictureList(const TheaterArt& art, int listNumber, int owner) {
  if (owner >= 0 && listNumber <= kOwnerListCount) {
    return art.OwnerLists[static_cast<size_t>(RemapColourOfHouse(owner))]
                         [static_cast<size_t>(listNumber - 1)];
  }
  return art.ObjectImageLists[static_cast<size_t>(listNumber)];
}

// Where a drawing's picture comes from: a rectangle of one of the art's pictures.
struct PicturePart {
  const QImage* Image = nullptr;
  QRect From;
};

PicturePart PictureOf(const TheaterArt& art, const MapObject& object) {
  const int listNumber = object.ListNumber;
  int pictureNumber = object.PictureNumber;
  if (listNumber < 1 || listNumber > kImageListCount) return {};
  const PictureStrip* chosen = &PictureList(art, listNumber, object.Owner);
  if (object.Owner >= 0 && object.Type >= 0) {
    const auto facings = art.Facings.find(object.Type);
    if (facings != art.Facings.end()) {
      chosen = &facings->second[static_cast<size_t>(RemapColourOfHouse(object.Owner))];
      pictureNumber = FacingPicture(object.Direction, chosen->Count);
    }
  }
  const PictureStrip& list = *chosen;
  if (pictureNumber < 0 || pictureNumber >= list.Count) return {};
  return {&list.Strip, QRect(pictureNumber * list.Width, 0, list.Width, list.Height)};
}

void DrawPicture(Canvas& canvas, QPoint at, const MapObject& object) {
  const PicturePart part = PictureOf(canvas.Art(), object);
  if (part.Image != nullptr) canvas.DrawImage(at, *part.Image, part.From);
}

constexpr QSize kLabelBox(96, 48);
constexpr QPoint kLabelOffset(2, 2);  // of the label box from its cell's corner
constexpr int kLabelGlyphRoom = 8;    // glyphs may reach this far past their box

void DrawLabelText(QPainter& painter, QRect box, const std::string& label) {
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));
}

// The pixels a label's glyphs cover, from the label box's corner; no value when they are not
// all solid.
LabelGlyphCache::Pixels LayOutLabel(const std::string& label) {
  // The label font has no smoothing: its glyphs set whole pixels to the pen's colour.
  QImage mask(kLabelBox.width() + 2 * kLabelGlyphRoom, kLabelBox.height() + 2 * kLabelGlyphRoom,
              QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setFont(LabelFont());
    painter.setPen(Qt::white);
    DrawLabelText(painter, QRect(QPoint(kLabelGlyphRoom, kLabelGlyphRoom), kLabelBox), label);
  }
  std::vector<QPoint> pixels;
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      if (row[x] == 0) continue;
      if (row[x] != 0xFFFFFFFFu) return std::nullopt;
      pixels.emplace_back(x - kLabelGlyphRoom, y - kLabelGlyphRoom);
    }
  }
  return pixels;
}

void DrawLabel(Canvas& canvas, QPoint at, const std::string& label, QColor colour) {
  if (label.empty() || qGuiApp == nullptr) return;
  const QRect box(at + kLabelOffset, kLabelBox);
  QImage& target = canvas.Target();
  const bool direct =
      colour.alpha() == 255 &&
      (target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32 ||
       target.format() == QImage::Format_ARGB32_Premultiplied);
  const LabelGlyphCache::Pixels* pixels =
      direct ? canvas.Scene().Art.Labels.Find(label, [&] { return LayOutLabel(label); }) : nullptr;
  if (pixels == nullptr || !pixels->has_value()) {
    QPainter& painter = canvas.Painter();
    painter.setPen(colour);
    DrawLabelText(painter, box, label);
    return;
  }
  // The glyphs' pixels written straight, as the painter writes an opaque pen's solid glyphs;
  // the painter's queued drawing goes first.
  const QRgb value = colour.rgba();
  const int top = canvas.Top();
  for (const QPoint& pixel : **pixels) {
    const int x = box.x() + pixel.x();
    const int y = box.y() + pixel.y() - top;
    if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
    reinterpret_cast<QRgb*>(target.scanLine(y))[x] = value;
  }
}

const QImage* SmudgePicture(const TheaterArt& art, int type) {
  if (type < 0 || type >= static_cast<int>(art.SmudgePictures.size())) return nullptr;
  const QImage& picture = art.SmudgePictures[static_cast<size_t>(type)];
  return picture.isNull() ? nullptr : &picture;
}

void DrawSmudge(Canvas& canvas, QPoint at, int type) {
  if (const QImage* picture = SmudgePicture(canvas.Art(), type)) {
    canvas.DrawImage(at, *picture, picture->rect());
  }
}

// The outline of a cell-trigger or waypoint square whose cell's corner is at `at`.
QRect SquareOf(ShapeKind shape, QPoint at) {
  const int inset = shape == ShapeKind::CellTriggerSquare ? 3 : 2;
  return QRect(at + QPoint(inset, inset), QSize(kCellPixels - 2 * inset, kCellPixels - 2 * inset));
}

void DrawObjectOn(Canvas& canvas, const MapObject& object) {
  QPoint at = CellToPixel(canvas.Scene().Model, object.Cell, false);
  if (!canvas.Keeps(at)) return;  // the anchor corner decides, before the sub-position shift
  at += SubPositionShift(object.SubPosition);
  const QColor colour = ShapeColour(canvas.Scene().Options, object.Shape);
  switch (object.Shape) {
    case ShapeKind::Picture:
      DrawPicture(canvas, at, object);
      break;
    case ShapeKind::CellTriggerSquare:
    case ShapeKind::WaypointSquare: {
      const QRect square = SquareOf(object.Shape, at);
      OutlineSquare(canvas, square.left(), square.top(), square.right() + 1, square.bottom() + 1,
                    colour);
      break;
    }
    case ShapeKind::Smudge:
      DrawSmudge(canvas, at, object.PictureNumber);
      break;
  }
  if (object.WithBaseMarker) {
    const QImage& marker = canvas.Scene().Art.BaseMarker;
    canvas.DrawImage(at + QPoint(4, 4), marker, marker.rect());
  }
  DrawLabel(canvas, at, object.Label, colour);
}

// Ore and gems of the game's art show how many of the eight cells around them hold ore or
// gems; every other overlay keeps its picture.
int OverlayPictureByNeighbours(const OverlayGridArray& overlays, int cell, int value) {
  if (value != 0 && value != 1) return value;
  const int column = cell % kGridColumns;
  int count = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int next = cell + dy * kGridColumns + dx;
      if ((dx == 0 && dy == 0) || next < 0 || next >= kGridCells || column + dx < 0 ||
          column + dx >= kGridColumns) {
        continue;
      }
      const int neighbour = overlays[static_cast<size_t>(next)];
      if (neighbour == 0 || neighbour == 1) ++count;
    }
  }
  return (value == 0 ? kOreByNeighbours : kGemsByNeighbours) + count;
}

// Craters, scorch marks and bibs lie on the ground under the overlays; shown with the terrain
// objects. A type the game does not know is not drawn.
template <typename Visit>
void VisitSmudges(const MapScene& scene, Visit&& visit) {
  if (!scene.Filters.Terrain) return;
  for (const SmudgeMark& mark : scene.Model.Smudges) {
    const std::optional<int> type = SmudgeTypeOf(mark.Ident);
    if (!type || mark.Cell >= kGridCells) continue;
    visit(MapObject{mark.Cell, ShapeKind::Smudge, false, {}, 0, 0, *type});
  }
}

// The overlay byte as the file stores it tells the wall's type, which the grid leaves out.
int GameOverlayPicture(const Scenario& model, const OverlayGridArray& overlays, int cell,
                       int value) {
  constexpr int kWallCode = 5;
  constexpr int kPackedCells = kGridColumns * kGridColumns;
  if (value < kWallCode || value >= kWallCode + 16) {
    return OverlayPictureByNeighbours(overlays, cell, value);
  }
  if (cell >= kPackedCells || model.OverlayPackBytes.size() < static_cast<size_t>(kPackedCells)) {
    return value;
  }
  const int stored = model.OverlayPackBytes[static_cast<size_t>(cell)];
  const int type = stored <= 4 ? stored : stored == 23 ? 5 : -1;  // FENC is 23
  return type < 0 ? value : kWallsByType + 16 * type + (value - kWallCode);
}

// The object layers as the redraw draws them: each visit gets the objects of one layer in
// drawing order, so drawing and foreseeing where drawing will happen read the same lists.
template <typename Visit>
void VisitOverlays(const MapScene& scene, Visit&& visit) {
  const OverlayGridArray& overlays = scene.Model.OverlayGrid;
  const bool byNeighbours =
      SceneArt(scene).ObjectImageLists[kOverlayList].Count >= kExtendedOverlayPictures;
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int value = overlays[static_cast<size_t>(cell)];
    if (value < 0) continue;
    const int picture =
        byNeighbours ? GameOverlayPicture(scene.Model, overlays, cell, value) : value;
    visit(MapObject{cell, ShapeKind::Picture, false, {}, 0, kOverlayList, picture});
  }
}

template <typename Visit>
void VisitUnits(const MapScene& scene, Visit&& visit) {
  const PlacedObjectRecords& units = scene.Model.UnitList;
  for (int i = 0; i < units.Count(); ++i) {
    const PlacedObject& unit = units.Items(i);
    if (unit.UnitType >= kObjectTypeCount) continue;
    const ObjectType& type = scene.Tables.ObjectTypeTable[unit.UnitType];
    if (type.ImageList == 0 || type.ImageIndex == 0) continue;
    visit(DrawingOfUnit(scene.Tables, unit));
  }
}

// Object lines the model cannot hold are still shown where their cell is known, as a
// neutral square with the type as written, so the user can find and remove them.
constexpr std::array<const char*, 5> kKeptObjectSections{"UNITS", "INFANTRY", "SHIPS", "STRUCTURES",
                                                         "Base"};
constexpr size_t kKeptLabelLetters = 4;
const QColor kKeptFill{150, 150, 150};
const QColor kKeptOutline{40, 40, 40};

template <typename Visit>
void VisitKeptObjects(const MapScene& scene, Visit&& visit) {
  const auto& sections = scene.Model.FileSections;
  for (const char* name : kKeptObjectSections) {
    const auto section = sections.find(name);
    if (section == sections.end()) continue;
    for (const KeptEntry& entry : section->second.KeptEntries) {
      if (entry.Cell >= 0 && entry.Cell < kGridCells) visit(entry);
    }
  }
}

template <typename Visit>
void VisitWaypoints(const MapScene& scene, Visit&& visit) {
  const Scenario& model = scene.Model;
  for (int n = 0; n < kWaypointCount; ++n) {
    const int cell = model.Waypoints[static_cast<size_t>(n)];
    if (cell < 0) continue;
    visit(MapObject{cell, ShapeKind::WaypointSquare, false, std::to_string(n), 0, 0, 0});
  }
}

template <typename Visit>
void VisitCellTriggers(const MapScene& scene, Visit&& visit) {
  const CellTriggerRecords& triggers = scene.Model.CellTriggerList;
  for (int j = 0; j < triggers.Count(); ++j) {
    const int cell = triggers.Items(j).Cell;
    if (cell < 0) continue;
    visit(MapObject{cell, ShapeKind::CellTriggerSquare, false, {}, 0, 0, 0});
  }
}

template <typename Visit>
void VisitTerrainObjects(const MapScene& scene, Visit&& visit) {
  const TerrainObjectRecords& terrain = scene.Model.TerrainList;
  for (int k = 0; k < terrain.Count(); ++k) {
    const TerrainObject& object = terrain.Items(k);
    visit(MapObject{object.Cell, ShapeKind::Picture, false, {}, 0, kTreeList, object.TerrainType});
  }
}

// Everything drawn after the black border; kept entries go to visitKept.
template <typename Visit, typename VisitKept>
void VisitObjectLayers(const MapScene& scene, Visit&& visit, VisitKept&& visitKept) {
  const ViewFilters& filters = scene.Filters;
  if (filters.Units) {
    VisitUnits(scene, visit);
    VisitKeptObjects(scene, visitKept);
  }
  if (filters.Waypoints) VisitWaypoints(scene, visit);
  if (filters.CellTrigger) VisitCellTriggers(scene, visit);
  if (filters.Terrain) VisitTerrainObjects(scene, visit);
}

void DrawTemplateCell(Canvas& canvas, int cell, int t, int icon);

// Where one 24 by 24 square of the ground comes from: its first row and the row stride.
struct GroundSource {
  const uchar* Row = nullptr;
  qsizetype Stride = 0;
};

// The whole-tile source of a cell's template, or none when the full redraw leaves the
// background there (255, no such template) or only part of the tile lies in the atlas.
GroundSource TemplateSource(const TheaterArt& art, const MapCell& entry) {
  if (entry.Template >= 255) return {};
  const AtlasPlace& at = art.AtlasEntry[entry.Template];
  const int sx = static_cast<uint16_t>(at.X + entry.Icon * kCellPixels);
  if (sx + kCellPixels > art.TileAtlas.width() || at.Y + kCellPixels > art.TileAtlas.height()) {
    return {};
  }
  // A tile on the atlas grid is read from its block: one run of memory instead of 24 rows far
  // apart. Icons that wrap past 16 bits can start between tiles; those read the atlas.
  const QImage& blocks = art.TileBlocks;
  const int block = at.Y / kCellPixels * kAtlasColumns + sx / kCellPixels;
  if (sx % kCellPixels == 0 && at.Y % kCellPixels == 0 &&
      (block + 1) * kCellPixels <= blocks.height()) {
    return {
        blocks.constBits() + static_cast<qsizetype>(block) * kCellPixels * blocks.bytesPerLine(),
        blocks.bytesPerLine()};
  }
  const QImage& atlas = art.TileAtlas;
  return {atlas.constBits() + at.Y * atlas.bytesPerLine() + sx * 4, atlas.bytesPerLine()};
}

constexpr int kTileRowBytes = kCellPixels * 4;

// One tile's rows into a band held in the caches: the tile's block is read as one run of
// memory, which the hardware fetches ahead. Whole tile rows are copied at a size known here.
void CopyTile(uchar* out, qsizetype stride, GroundSource source, int bytes, int rows) {
  if (bytes == kTileRowBytes) {
    for (int y = 0; y < rows; ++y) {
      std::memcpy(out + y * stride, source.Row + y * source.Stride, kTileRowBytes);
    }
    return;
  }
  for (int y = 0; y < rows; ++y) {
    std::memcpy(out + y * stride, source.Row + y * source.Stride, static_cast<size_t>(bytes));
  }
}

void PrefetchTile([[maybe_unused]] GroundSource source) {
#if defined(__GNUC__)
  if (source.Stride == kTileRowBytes) {  // a block: each of its lines once
    for (int k = 0; k < kCellPixels * kTileRowBytes; k += 64) __builtin_prefetch(source.Row + k);
    return;
  }
  for (int y = 0; y < kCellPixels; ++y) {
    const uchar* row = source.Row + y * source.Stride;
    __builtin_prefetch(row);
    __builtin_prefetch(row + kTileRowBytes - 1);
  }
#endif
}

bool PartlyInAtlas(const MapCell& entry) {
  return entry.Template < 255 && entry.Template < kTemplateCount;
}

// Background and templates of a full redraw, one band of cells at a time, tile by tile. Needs
// a map origin on whole cells.
bool GroundInRowsFits(Canvas& canvas) {
  const PixelOrigin& origin = canvas.Scene().Model.MapOrigin;
  const TheaterArt& art = canvas.Art();
  const QImage& tile = art.BackgroundTile;
  return origin.X >= 0 && origin.Y >= 0 && origin.X % kCellPixels == 0 &&
         origin.Y % kCellPixels == 0 && tile.width() >= kBackgroundPixels &&
         tile.height() >= kBackgroundPixels && canvas.Target().depth() == 32 &&
         tile.depth() == 32 && art.TileAtlas.depth() == 32;
}

// The ground of the canvas's rows, whose top lies on a cell boundary of the picture.
void PaintGroundInRows(Canvas& canvas) {
  const Scenario& model = canvas.Scene().Model;
  const PixelOrigin& origin = model.MapOrigin;
  const TheaterArt& art = canvas.Art();
  const QImage& tile = art.BackgroundTile;
  QImage& picture = canvas.Target();
  const int width = picture.width();
  const int first = canvas.Top();
  const int end = first + picture.height();
  const int columns = (width + kCellPixels - 1) / kCellPixels;
  std::vector<GroundSource> band(static_cast<size_t>(columns));
  std::vector<int> partial;  // cells whose tile the atlas holds only in part
  uchar* bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  const auto sourcesOf = [&](int top) {
    const int row = (origin.Y + top) / kCellPixels;
    for (int c = 0; c < columns; ++c) {
      const int x = c * kCellPixels;
      const int column = (origin.X + x) / kCellPixels;
      const int cell = row * kGridColumns + column;
      GroundSource source;
      if (column < kGridColumns && cell < kGridCells) {
        const MapCell& entry = model.CellGrid[static_cast<size_t>(cell)];
        source = TemplateSource(art, entry);
        if (source.Row == nullptr && PartlyInAtlas(entry)) partial.push_back(cell);
      }
      if (source.Row == nullptr) {
        source = {tile.constBits() + top % kBackgroundPixels * tile.bytesPerLine() +
                      x % kBackgroundPixels * 4,
                  tile.bytesPerLine()};
      }
      band[static_cast<size_t>(c)] = source;
    }
  };
  const int lastBytes = (width - (columns - 1) * kCellPixels) * 4;
  constexpr int kPrefetchAhead = 2;  // tiles
  for (int top = first; top < end; top += kCellPixels) {
    sourcesOf(top);
    const int rows = std::min(kCellPixels, end - top);
    uchar* out = bits + (top - first) * stride;
    for (int c = 0; c < std::min(columns, kPrefetchAhead); ++c) {
      PrefetchTile(band[static_cast<size_t>(c)]);
    }
    for (int c = 0; c < columns; ++c) {
      if (c + kPrefetchAhead < columns) PrefetchTile(band[static_cast<size_t>(c + kPrefetchAhead)]);
      CopyTile(out + c * kTileRowBytes, stride, band[static_cast<size_t>(c)],
               c + 1 < columns ? kTileRowBytes : lastBytes, rows);
    }
  }
  for (int cell : partial) {
    const MapCell& entry = model.CellGrid[static_cast<size_t>(cell)];
    DrawTemplateCell(canvas, cell, entry.Template, entry.Icon);
  }
}

// The general full-redraw ground: background everywhere, then every template on top.
void PaintBackground(Canvas& canvas) {
  QImage& picture = canvas.Target();
  const QImage& tile = canvas.Art().BackgroundTile;
  if (tile.isNull()) return;
  for (int y = 0; y < picture.height(); y += kCellPixels) {
    for (int x = 0; x < picture.width(); x += kCellPixels) {
      CopyOpaque(picture, x, y, tile, x % kBackgroundPixels, y % kBackgroundPixels, kCellPixels,
                 kCellPixels);
    }
  }
}

void DrawTemplateCell(Canvas& canvas, int cell, int t, int icon) {
  const QPoint at = CellToPixel(canvas.Scene().Model, cell, false);
  if (!canvas.Keeps(at)) return;
  // 255 stands for a template the catalogue lacks: the background already shows there.
  if ((canvas.Clip() == -1 && t == 255) || t < 0 || t >= kTemplateCount) return;
  const TheaterArt& art = canvas.Art();
  const AtlasPlace& entry = art.AtlasEntry[static_cast<size_t>(t)];
  const uint16_t sx = static_cast<uint16_t>(entry.X + icon * kCellPixels);
  CopyOpaque(canvas.Target(), at.x(), at.y() - canvas.Top(), art.TileAtlas, sx, entry.Y,
             kCellPixels, kCellPixels);
}

// Interior maps: the ground of every cell the catalogue has no template for from the interior
// pictures, by the template number and icon as the file stores them (the catalogue names the
// outdoor templates only); the clear ground, 0, 255 and 65535, by the cell's position as the
// game picks it.
void DrawInteriorGround(Canvas& canvas) {
  const Scenario& model = canvas.Scene().Model;
  if (!model.MapInfo.Interior || canvas.Art().InteriorTemplates.empty() ||
      !HoldsInteriorCells(model.MapPackBytes)) {
    return;
  }
  const std::vector<QImage>& pictures = canvas.Art().InteriorTemplates;  // made on first use
  const int top = canvas.Top();
  const int bottom = top + canvas.Target().height();
  for (int cell = 0; cell < kGridColumns * kGridColumns; ++cell) {
    const QPoint at = CellToPixel(model, cell, false);
    if (at.y() + kCellPixels <= top || at.y() >= bottom || !canvas.Keeps(at)) continue;
    // A template the catalogue names was painted there (or read so): it shows as drawn.
    if (model.CellGrid[static_cast<size_t>(cell)].Template != 255) continue;
    QPoint tile;
    const QImage* picture = InteriorCellTile(pictures, model.MapPackBytes, cell, tile);
    if (!picture) continue;
    CopyOpaque(canvas.Target(), at.x(), at.y() - top, *picture, tile.x(), tile.y(), kCellPixels,
               kCellPixels);
  }
}

void DrawTerrainLayer(Canvas& canvas) {
  const CellGridArray& grid = canvas.Scene().Model.CellGrid;
  for (int cell = 0; cell < kGridCells; ++cell) {
    const MapCell& entry = grid[static_cast<size_t>(cell)];
    DrawTemplateCell(canvas, cell, entry.Template, entry.Icon);
  }
}

void DrawBlackBorder(Canvas& canvas) {
  const MapSettings& info = canvas.Scene().Model.MapInfo;
  const int right = info.Width * kCellPixels;
  const int bottom = info.Height * kCellPixels;
  canvas.Fill(QRect(QPoint(0, bottom), QPoint(right + kBorderExtra - 1, bottom + kBorderExtra - 1)),
              Qt::black);
  canvas.Fill(QRect(QPoint(right, 0), QPoint(right + kBorderExtra - 1, bottom + kBorderExtra - 1)),
              Qt::black);
}

void DrawKeptMarker(Canvas& canvas, const KeptEntry& entry) {
  const QPoint at = CellToPixel(canvas.Scene().Model, entry.Cell, false);
  if (!canvas.Keeps(at)) return;
  canvas.Fill(QRect(at.x() + 2, at.y() + 2, 20, 20), kKeptFill);
  OutlineSquare(canvas, at.x() + 2, at.y() + 2, at.x() + 22, at.y() + 22, kKeptOutline);
  if (qGuiApp == nullptr) return;  // fonts need the application
  const std::string label = entry.Ident.substr(0, kKeptLabelLetters);
  QPainter& painter = canvas.Painter();
  painter.setPen(Qt::black);
  painter.drawText(QRect(at.x() + 3, at.y() + 3, 18, 18), Qt::AlignCenter,
                   QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));
}

// One drawing of an object layer: an object, or a kept entry's marker.
struct Drawing {
  MapObject Object;
  const KeptEntry* Kept = nullptr;
};

// The pixels a drawing may touch (empty when the region leaves it out).
QRect DrawingArea(const Canvas& canvas, const Drawing& drawing) {
  const Scenario& model = canvas.Scene().Model;
  const MapObject& object = drawing.Object;
  const QPoint anchor =
      CellToPixel(model, drawing.Kept != nullptr ? drawing.Kept->Cell : object.Cell, false);
  if (!canvas.Keeps(anchor)) return {};
  const QPoint at = anchor + SubPositionShift(drawing.Kept != nullptr ? 0 : object.SubPosition);
  QSize size(kCellPixels, kCellPixels);
  if (drawing.Kept == nullptr && object.Shape == ShapeKind::Smudge) {
    if (const QImage* picture = SmudgePicture(canvas.Art(), object.PictureNumber)) {
      size = picture->size();
    }
  }
  if (drawing.Kept == nullptr && object.Shape == ShapeKind::Picture && object.ListNumber >= 1 &&
      object.ListNumber <= kImageListCount) {
    const PictureStrip& list =
        canvas.Art().ObjectImageLists[static_cast<size_t>(object.ListNumber)];
    size = QSize(list.Width, list.Height);
  }
  return QRect(at, size);
}

// Objects land on rows far apart in a picture larger than the caches; asking for all lines
// of one first lets the memory fetch them side by side instead of one row at a time. A band
// drawn in the caches needs no asking.
void Draw(Canvas& canvas, const Drawing& drawing, bool prefetch = true) {
  if (prefetch) {
    PrefetchArea(canvas.Target(), DrawingArea(canvas, drawing).translated(0, -canvas.Top()));
  }
  if (drawing.Kept != nullptr) {
    DrawKeptMarker(canvas, *drawing.Kept);
  } else {
    DrawObjectOn(canvas, drawing.Object);
  }
}

// What the object layers draw, in drawing order: overlays under the black border, the other
// layers over it.
struct LayerDrawings {
  std::vector<Drawing> Overlays;
  std::vector<Drawing> Objects;
};

void CollectDrawings(const MapScene& scene, LayerDrawings& layers) {
  layers.Overlays.clear();
  layers.Objects.clear();
  VisitSmudges(scene, [&](MapObject object) { layers.Overlays.push_back({std::move(object)}); });
  VisitOverlays(scene, [&](MapObject object) { layers.Overlays.push_back({std::move(object)}); });
  VisitObjectLayers(
      scene, [&](MapObject object) { layers.Objects.push_back({std::move(object)}); },
      [&](const KeptEntry& entry) {
        layers.Objects.push_back({{}, &entry});
      });
}

LayerDrawings CollectDrawings(const MapScene& scene) {
  LayerDrawings layers;
  CollectDrawings(scene, layers);
  return layers;
}

void DrawLayers(Canvas& canvas) {
  if (canvas.Clip() == -1) PaintBackground(canvas);
  DrawTerrainLayer(canvas);
  DrawInteriorGround(canvas);
  const LayerDrawings layers = CollectDrawings(canvas.Scene());
  for (const Drawing& drawing : layers.Overlays) Draw(canvas, drawing);
  if (canvas.Clip() == -1) DrawBlackBorder(canvas);
  for (const Drawing& drawing : layers.Objects) Draw(canvas, drawing);
  canvas.EndPainting();
}

// Every pixel a drawing may touch: its picture or square, the base marker and the label box,
// with room for glyphs that reach past their box.
QRect DrawingBounds(const Canvas& canvas, const Drawing& drawing) {
  constexpr int kGlyphRoom = 8;
  QRect bounds = DrawingArea(canvas, drawing);
  if (drawing.Kept != nullptr)
    return bounds.adjusted(-kGlyphRoom, -kGlyphRoom, kGlyphRoom, kGlyphRoom);
  const MapObject& object = drawing.Object;
  const QPoint at = bounds.topLeft();
  bounds |= QRect(at, QSize(kCellPixels, kCellPixels));
  if (object.WithBaseMarker) {
    bounds |= QRect(at + QPoint(4, 4), canvas.Scene().Art.BaseMarker.size());
  }
  if (!object.Label.empty()) {
    bounds |= QRect(at + kLabelOffset, kLabelBox)
                  .adjusted(-kGlyphRoom, -kGlyphRoom, kGlyphRoom, kGlyphRoom);
  }
  return bounds;
}

// A drawing made ready once for a whole redraw. A plain picture keeps where its pixels are and
// where they land, so each band it reaches draws its rows without looking it up again; others
// (squares, markers, labels, pictures the painter must draw) are drawn the general way.
struct PreparedDrawing {
  enum class Kind { General, Picture, Square };
  Kind Way = Kind::General;
  const Drawing* Source = nullptr;
  const uchar* Bits = nullptr;  // a picture's first pixel
  qsizetype Stride = 0;
  QRgb Colour = 0;                              // a square's and its label's
  const std::vector<QPoint>* Glyphs = nullptr;  // a label's pixels from LabelAt
  QPoint LabelAt;
  QRect At;      // a picture's pixels or a square's outline, in picture coordinates
  QRect Bounds;  // every pixel it may touch
  bool Opaque = false;
};

bool TakesDirectDrawing(const QImage& picture) {
  return picture.format() == QImage::Format_RGB32 ||
         picture.format() == QImage::Format_ARGB32_Premultiplied;
}

// Empty bounds for a drawing that draws nothing.
PreparedDrawing Prepare(const Canvas& whole, const Drawing& drawing) {
  PreparedDrawing prepared;
  prepared.Source = &drawing;
  const MapObject& object = drawing.Object;
  const bool plain =
      drawing.Kept == nullptr && !object.WithBaseMarker && TakesDirectDrawing(whole.Target());
  const QPoint at = plain ? CellToPixel(whole.Scene().Model, object.Cell, false) +
                                SubPositionShift(object.SubPosition)
                          : QPoint();
  PicturePart part;
  const bool square =
      object.Shape == ShapeKind::CellTriggerSquare || object.Shape == ShapeKind::WaypointSquare;
  if (plain && object.Label.empty() && object.Shape == ShapeKind::Picture) {
    part = PictureOf(whole.Art(), object);
    if (part.Image == nullptr) return prepared;  // no picture, marker or label: nothing drawn
  } else if (plain && object.Label.empty() && object.Shape == ShapeKind::Smudge) {
    if (const QImage* picture = SmudgePicture(whole.Art(), object.PictureNumber)) {
      part = {picture, picture->rect()};
    }
  } else if (plain && square) {  // and a waypoint's number in it, as DrawLabel writes it
    const QColor colour = ShapeColour(whole.Scene().Options, object.Shape);
    const LabelGlyphCache::Pixels* glyphs = nullptr;
    if (!object.Label.empty() && qGuiApp != nullptr) {
      glyphs =
          whole.Scene().Art.Labels.Find(object.Label, [&] { return LayOutLabel(object.Label); });
    }
    const bool labelDrawn =
        object.Label.empty() || qGuiApp == nullptr || (glyphs != nullptr && glyphs->has_value());
    if (colour.alpha() == 255 && labelDrawn) {
      prepared.Way = PreparedDrawing::Kind::Square;
      prepared.Colour = colour.rgba();
      prepared.At = SquareOf(object.Shape, at);
      prepared.Bounds = prepared.At;
      if (glyphs != nullptr) {
        prepared.Glyphs = &**glyphs;
        prepared.LabelAt = at + kLabelOffset;
        prepared.Bounds = DrawingBounds(whole, drawing);
      }
      return prepared;
    }
  }
  const QRect from = part.Image != nullptr ? part.From & part.Image->rect() : QRect();
  if (from.isEmpty() || !TakesDirectDrawing(*part.Image)) {
    prepared.Bounds = DrawingBounds(whole, drawing);
    return prepared;
  }
  const QImage& image = *part.Image;
  prepared.Way = PreparedDrawing::Kind::Picture;
  prepared.Bits = image.constBits() + from.y() * image.bytesPerLine() + from.x() * 4;
  prepared.Stride = image.bytesPerLine();
  prepared.At = QRect(at, from.size());
  prepared.Bounds = prepared.At;
  prepared.Opaque = image.format() == QImage::Format_RGB32;
  return prepared;
}

// The prepared drawings of each band in drawing order: band b's are
// Entries[Start[b] .. Start[b + 1]).
struct BandLists {
  std::vector<int> Start;
  std::vector<const PreparedDrawing*> Entries;
};

void ListByBand(const std::vector<PreparedDrawing>& drawings, int count, int bandRows,
                BandLists& lists) {
  const auto visitBands = [&](const PreparedDrawing& drawing, auto&& visit) {
    const int last = std::min(drawing.Bounds.bottom() / bandRows, count - 1);
    for (int b = std::max(drawing.Bounds.top(), 0) / bandRows; b <= last; ++b) visit(b);
  };
  lists.Start.assign(static_cast<size_t>(count) + 1, 0);
  for (const PreparedDrawing& drawing : drawings) {
    visitBands(drawing, [&](int b) { ++lists.Start[static_cast<size_t>(b) + 1]; });
  }
  for (int b = 0; b < count; ++b) {
    lists.Start[static_cast<size_t>(b) + 1] += lists.Start[static_cast<size_t>(b)];
  }
  lists.Entries.resize(static_cast<size_t>(lists.Start.back()));
  std::vector<int> next(lists.Start.begin(), lists.Start.end() - 1);
  for (const PreparedDrawing& drawing : drawings) {
    visitBands(drawing, [&](int b) {
      lists.Entries[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = &drawing;
    });
  }
}

// A band of the picture, its first row picture row `Top`.
struct BandPixels {
  uchar* Bits;
  qsizetype Stride;
  int Top;
  int Width;
  int Rows;
};

// The one-pixel outline of a square, as OutlineSquare draws it, in the band's rows.
void OutlineInBand(const BandPixels& band, const QRect& square, QRgb colour) {
  const int first = std::max(square.top(), band.Top);
  const int last = std::min(square.bottom(), band.Top + band.Rows - 1);
  const int left = std::max(square.left(), 0);
  const int right = std::min(square.right(), band.Width - 1);
  if (left > right) return;
  for (int y = first; y <= last; ++y) {
    auto* row = reinterpret_cast<QRgb*>(band.Bits + (y - band.Top) * band.Stride);
    if (y == square.top() || y == square.bottom()) {
      std::fill(row + left, row + right + 1, colour);
      continue;
    }
    if (square.left() >= 0) row[square.left()] = colour;
    if (square.right() < band.Width) row[square.right()] = colour;
  }
}

void DrawPrepared(Canvas& canvas, const BandPixels& band, const PreparedDrawing& drawing) {
  const QRect& at = drawing.At;
  switch (drawing.Way) {
    case PreparedDrawing::Kind::General:
      Draw(canvas, *drawing.Source, false);
      return;
    case PreparedDrawing::Kind::Square:
      OutlineInBand(band, at, drawing.Colour);
      if (drawing.Glyphs != nullptr) {
        for (const QPoint& pixel : *drawing.Glyphs) {
          const int x = drawing.LabelAt.x() + pixel.x();
          const int y = drawing.LabelAt.y() + pixel.y() - band.Top;
          if (x < 0 || y < 0 || x >= band.Width || y >= band.Rows) continue;
          reinterpret_cast<QRgb*>(band.Bits + y * band.Stride)[x] = drawing.Colour;
        }
      }
      return;
    case PreparedDrawing::Kind::Picture:
      break;
  }
  // The picture clipped to the band, in plain integers: this runs thousands of times a redraw.
  const int left = std::max(at.left(), 0);
  const int right = std::min(at.left() + at.width(), band.Width);
  const int top = std::max(at.top(), band.Top);
  const int bottom = std::min(at.top() + at.height(), band.Top + band.Rows);
  if (left >= right || top >= bottom) return;
  const uchar* in = drawing.Bits + (top - at.top()) * drawing.Stride + (left - at.left()) * 4;
  uchar* out = band.Bits + (top - band.Top) * band.Stride + left * 4;
  DrawOverRows(out, band.Stride, in, drawing.Stride, right - left, bottom - top, drawing.Opaque);
}

// Runs work(0) .. work(count - 1) here and on up to threads - 1 threads of the shared pool,
// and returns when all are done. A helper the pool cannot start now leaves its share here.
template <typename Work>
void ShareOut(int count, int threads, const Work& work) {
  struct Progress {
    std::atomic<int> Next{0};
    std::atomic<int> Done{0};
  };
  // A helper may start after every piece is taken; it then only touches the shared progress.
  const auto progress = std::make_shared<Progress>();
  const auto take = [progress, count, &work] {
    for (int i = progress->Next++; i < count; i = progress->Next++) {
      work(i);
      if (progress->Done.fetch_add(1) + 1 == count) progress->Done.notify_all();
    }
  };
  QThreadPool* pool = QThreadPool::globalInstance();
  for (int t = 1; t < std::min(threads, count); ++t) {
    if (!pool->tryStart(take)) break;
  }
  take();
  for (int done = progress->Done.load(); done < count; done = progress->Done.load()) {
    progress->Done.wait(done);
  }
}

// The picture far exceeds the caches: each band of cell rows is drawn whole, ground and
// objects, in a scratch picture of its thread that stays in the caches, and then copied out
// in one run, so every pixel of the picture is written once and never read.
constexpr int kBandCellRows = 2;

// The scratch band of this thread, kept for the next redraw: fresh memory of this size comes
// from the system each time, and taking it costs a fault per page.
QImage& BandScratch(int width, int rows, QImage::Format format) {
  thread_local QImage scratch;
  if (scratch.width() < width || scratch.height() < rows || scratch.format() != format) {
    scratch = QImage();  // the old one goes first, so at most one is held
    scratch = QImage(width, rows, format);
  }
  return scratch;
}

// A full redraw in bands of whole cell rows, each band drawn on its own: its ground, then
// every drawing that reaches into it, clipped to it, in the order of the whole picture. The
// pixels are those of one pass over the whole picture; the bands fit the caches and share
// out over threads.
void DrawFullInBands(Canvas& whole, int threads) {
  QImage& target = whole.Target();
  const MapScene& scene = whole.Scene();
  // This thread's lists of the last redraw, refilled: lists of this size taken fresh from the
  // system each time cost a fault per page.
  struct Lists {
    LayerDrawings Layers;
    std::vector<PreparedDrawing> Overlays;
    std::vector<PreparedDrawing> Objects;
    BandLists OverlaysByBand;
    BandLists ObjectsByBand;
  };
  thread_local Lists lists;
  const LayerDrawings& layers = lists.Layers;
  CollectDrawings(scene, lists.Layers);
  const int height = target.height();
  const int bandRows = kBandCellRows * kCellPixels;
  const int count = (height + bandRows - 1) / bandRows;
  threads = std::clamp(threads, 1, count);
  const auto prepare = [&](const std::vector<Drawing>& drawings,
                           std::vector<PreparedDrawing>& prepared) {
    prepared.clear();
    for (const Drawing& drawing : drawings) {
      PreparedDrawing ready = Prepare(whole, drawing);
      const QRect& bounds = ready.Bounds;
      if (bounds.isEmpty() || bounds.bottom() < 0 || bounds.top() >= height) continue;
      prepared.push_back(ready);
    }
  };
  prepare(layers.Overlays, lists.Overlays);
  prepare(layers.Objects, lists.Objects);
  ListByBand(lists.Overlays, count, bandRows, lists.OverlaysByBand);
  ListByBand(lists.Objects, count, bandRows, lists.ObjectsByBand);
  const BandLists& overlaysByBand = lists.OverlaysByBand;
  const BandLists& objectsByBand = lists.ObjectsByBand;
  uchar* bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const qsizetype rowBytes = static_cast<qsizetype>(target.width()) * 4;
  ShareOut(count, threads, [&](int b) {
    const int top = b * bandRows;
    const int rows = std::min(bandRows, height - top);
    QImage& scratch = BandScratch(target.width(), bandRows, target.format());
    // Without memory for a scratch band the band is drawn in place, slower.
    const bool inPlace = scratch.isNull();
    QImage band = inPlace
                      ? QImage(bits + top * stride, target.width(), rows, stride, target.format())
                      : QImage(scratch.bits(), target.width(), rows, scratch.bytesPerLine(),
                               scratch.format());
    Canvas canvas(band, scene, -1, {}, top);
    PaintGroundInRows(canvas);
    DrawInteriorGround(canvas);
    const BandPixels pixels{band.bits(), band.bytesPerLine(), top, band.width(), rows};
    const auto drawAll = [&](const BandLists& byBand) {
      const PreparedDrawing* const* first =
          byBand.Entries.data() + byBand.Start[static_cast<size_t>(b)];
      const size_t n = static_cast<size_t>(byBand.Start[static_cast<size_t>(b) + 1] -
                                           byBand.Start[static_cast<size_t>(b)]);
      for (size_t i = 0; i < n; ++i) DrawPrepared(canvas, pixels, *first[i]);
    };
    drawAll(overlaysByBand);
    DrawBlackBorder(canvas);
    drawAll(objectsByBand);
    canvas.EndPainting();
    if (inPlace) return;
    if (stride == rowBytes && band.bytesPerLine() == rowBytes) {
      std::memcpy(bits + top * stride, band.constBits(), static_cast<size_t>(rows * rowBytes));
      return;
    }
    for (int y = 0; y < rows; ++y) {
      std::memcpy(bits + (top + y) * stride, band.constScanLine(y), static_cast<size_t>(rowBytes));
    }
  });
}

int RedrawThreads(int threads) {
  constexpr int kMostThreads = 8;
  if (threads <= 0) threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
  return threads;
}

}  // namespace

const TheaterArt& SceneArt(const MapScene& scene) {
  return scene.Art.Of(TheaterOf(scene.Model.MapInfo));
}

void DrawFullMap(QImage& target, const MapScene& scene, int threads) {
  Canvas canvas(target, scene, -1, {});
  if (!canvas.Drawable()) return;
  if (GroundInRowsFits(canvas)) {
    DrawFullInBands(canvas, RedrawThreads(threads));
  } else {
    DrawLayers(canvas);
  }
}

void DrawMapRegion(QImage& target, const MapScene& scene, int clipCell, RegionSize region) {
  if (clipCell == -1) return;  // -1 names no cell: an empty region
  Canvas whole(target, scene, -1, {});
  if (!whole.Drawable()) return;
  // The region's pixels become those of a full redraw: the rows of whole cells it touches are
  // drawn as a full redraw draws them (their ground, every drawing reaching into them, such as
  // an object anchored outside the region or a tree above it, and the black border), and only
  // the region is taken from them, so nothing outside it changes and no object is cut at its
  // edge.
  const QPoint corner = CellToPixel(scene.Model, clipCell, false);
  const QRect area = QRect(corner, QSize(region.Width, region.Height)) & target.rect();
  if (area.isEmpty()) return;
  const int top = area.top() / kCellPixels * kCellPixels;
  const int bottom = std::min((area.bottom() / kCellPixels + 1) * kCellPixels, target.height());
  const auto copyArea = [&](const QImage& from, int fromTop) {
    const int bytes = area.width() * (target.depth() / 8);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      std::memcpy(target.scanLine(y) + area.left() * (target.depth() / 8),
                  from.constScanLine(y - fromTop) + area.left() * (target.depth() / 8),
                  static_cast<size_t>(bytes));
    }
  };
  if (!GroundInRowsFits(whole)) {
    // The ground cannot be drawn in rows: all of a copy, as one pass, and the region from it.
    QImage full = target.copy();
    Canvas canvas(full, scene, -1, {});
    DrawLayers(canvas);
    copyArea(full, 0);
    return;
  }
  const bool wholeRows = area.left() == 0 && area.width() == target.width() && area.top() == top &&
                         area.bottom() + 1 == bottom;
  QImage scratch;
  QImage rows;
  if (wholeRows) {
    rows = QImage(target.bits() + top * target.bytesPerLine(), target.width(), bottom - top,
                  target.bytesPerLine(), target.format());
  } else {
    scratch = QImage(target.width(), bottom - top, target.format());
    rows = QImage(scratch.bits(), scratch.width(), scratch.height(), scratch.bytesPerLine(),
                  scratch.format());
  }
  Canvas canvas(rows, scene, -1, {}, top);
  PaintGroundInRows(canvas);
  DrawInteriorGround(canvas);
  const LayerDrawings layers = CollectDrawings(scene);
  const auto reaches = [&](const Drawing& drawing) {
    const QRect bounds = DrawingBounds(whole, drawing);
    return !bounds.isEmpty() && bounds.bottom() >= top && bounds.top() < bottom;
  };
  for (const Drawing& drawing : layers.Overlays) {
    if (reaches(drawing)) Draw(canvas, drawing);
  }
  DrawBlackBorder(canvas);
  for (const Drawing& drawing : layers.Objects) {
    if (reaches(drawing)) Draw(canvas, drawing);
  }
  canvas.EndPainting();
  if (!wholeRows) copyArea(scratch, top);
}

void DrawMapObject(QImage& target, const MapScene& scene, const MapObject& object) {
  Canvas canvas(target, scene, -1, {});
  if (canvas.Drawable()) DrawObjectOn(canvas, object);
}

MapObject DrawingOfUnit(const Catalogue& tables, const PlacedObject& unit) {
  MapObject object{unit.Cell, ShapeKind::Picture, unit.IsBase, {}, unit.SubPosition, 0, 0};
  object.Owner = unit.House;
  object.Direction = unit.Direction;
  if (unit.UnitType >= kObjectTypeCount) return object;
  object.Type = unit.UnitType;
  const ObjectType& type = tables.ObjectTypeTable[unit.UnitType];
  if (type.ImageList == 0 || type.ImageIndex == 0) return object;
  object.ListNumber = type.ImageList;
  object.PictureNumber = type.ImageIndex - 1;
  return object;
}

QPoint SubPositionShift(int subPosition) {
  switch (subPosition) {
    case 1:
      return {-5, -5};
    case 2:
      return {5, -5};
    case 3:
      return {-5, 5};
    case 4:
      return {5, 5};
    default:
      return {0, 0};
  }
}

void WarmLabelFont() {
  if (qGuiApp == nullptr) return;  // fonts need the application
  QImage scratch(16, 16, QImage::Format_RGB32);
  QPainter painter(&scratch);
  painter.setFont(LabelFont());
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0"));
}

}  // namespace brindle
