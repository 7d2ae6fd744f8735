#include "mapview/map_renderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <string>

#include "mapview/map_geometry.h"
#include "mapview/preview_renderer.h"
#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

constexpr int kBackgroundPixels = 96;
constexpr int kBorderExtra = 50;
constexpr int kOverlayList = 7;
constexpr int kTreeList = 6;

QFont LabelFont() {
  // Stands in for "SmallFonts" at size 7: a small bitmap-like face without smoothing.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(9);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// One painter for a run of object drawing; MapPicture keeps a single painter at a time.
class ObjectCanvas {
 public:
  explicit ObjectCanvas(RenderContext& context) : context_(context) {
    if (context.State.MapPicture.isNull()) return;
    painter_.begin(&context.State.MapPicture);
    if (qGuiApp != nullptr) painter_.setFont(LabelFont());  // fonts need the application
  }
  bool Active() const { return painter_.isActive(); }
  QPainter& Painter() { return painter_; }
  RenderContext& Context() { return context_; }

 private:
  RenderContext& context_;
  QPainter painter_;
};

void OutlineSquare(QPainter& painter, int left, int top, int right, int bottom, QColor colour) {
  // Edges drawn as one-pixel bands so right and bottom stay exclusive.
  painter.fillRect(left, top, right - left, 1, colour);
  painter.fillRect(left, bottom - 1, right - left, 1, colour);
  painter.fillRect(left, top, 1, bottom - top, colour);
  painter.fillRect(right - 1, top, 1, bottom - top, colour);
}

// Objects land on rows far apart in a picture larger than the caches; asking for all their
// lines first lets the memory fetch them side by side instead of one row at a time.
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

void DrawPicture(ObjectCanvas& canvas, QPoint at, int listNumber, int pictureNumber) {
  if (listNumber < 1 || listNumber > kImageListCount) return;
  const TImageList& list =
      ActiveArt(canvas.Context(), false).ObjectImageLists[static_cast<size_t>(listNumber)];
  if (pictureNumber < 0 || pictureNumber >= list.Count) return;
  PrefetchArea(canvas.Context().State.MapPicture, QRect(at, QSize(list.Width, list.Height)));
  canvas.Painter().drawImage(at, list.Strip,
                             QRect(pictureNumber * list.Width, 0, list.Width, list.Height));
}

void DrawLabel(ObjectCanvas& canvas, QPoint at, std::string_view label) {
  if (label.empty() || qGuiApp == nullptr) return;
  QPainter& painter = canvas.Painter();
  painter.setPen(canvas.Context().State.FontColour);
  painter.drawText(QRect(at.x() + 2, at.y() + 2, 96, 48), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));
}

void DrawObjectOn(ObjectCanvas& canvas, int cell, ShapeKind shape, bool withBaseMarker,
                  int clipCell, std::string_view label, int subPosition, int listNumber,
                  int pictureNumber) {
  RenderContext& context = canvas.Context();
  QPoint at = CellToPixel(context.Model, cell, false);
  if (clipCell != -1 && !InRedrawRegion(context.State, context.Model, clipCell, at.x(), at.y())) {
    return;
  }
  at += SubPositionShift(subPosition);
  QPainter& painter = canvas.Painter();
  switch (shape) {
    case ShapeKind::Picture:
      DrawPicture(canvas, at, listNumber, pictureNumber);
      break;
    case ShapeKind::CellTriggerSquare:
      OutlineSquare(painter, at.x() + 3, at.y() + 3, at.x() + 21, at.y() + 21,
                    context.State.PenColour);
      break;
    case ShapeKind::WaypointSquare:
      OutlineSquare(painter, at.x() + 2, at.y() + 2, at.x() + 22, at.y() + 22,
                    context.State.PenColour);
      break;
  }
  if (withBaseMarker) painter.drawImage(at + QPoint(4, 4), context.State.BaseMarker);
  DrawLabel(canvas, at, label);
}

// True when the terrain layer will overwrite the whole cell at (x, y) of MapPicture.
bool TemplateCoversCell(const RenderContext& context, const TheaterArt& art, int x, int y) {
  const TMapOrigin& origin = context.Model.MapOrigin;
  const int column = (origin.X + x) / kCellPixels;
  const int cell = (origin.Y + y) / kCellPixels * kGridColumns + column;
  if (column >= kGridColumns || cell >= kGridCells) return false;
  const TMapCell& entry = context.Model.CellGrid[static_cast<size_t>(cell)];
  if (entry.Template >= 255) return false;
  const TAtlasEntry& at = art.AtlasEntry[entry.Template];
  const int sx = static_cast<uint16_t>(at.X + entry.Icon * kCellPixels);
  return sx + kCellPixels <= art.TileAtlas.width() && at.Y + kCellPixels <= art.TileAtlas.height();
}

// The background shows only where no template will be drawn, so only those cells get it.
void PaintBackground(RenderContext& context) {
  QImage& picture = context.State.MapPicture;
  const TheaterArt& art = ActiveArt(context, false);
  const QImage& tile = art.BackgroundTile;
  if (tile.isNull()) return;
  const TMapOrigin& origin = context.Model.MapOrigin;
  const bool aligned = origin.X >= 0 && origin.Y >= 0 && origin.X % kCellPixels == 0 &&
                       origin.Y % kCellPixels == 0 && tile.width() >= kBackgroundPixels &&
                       tile.height() >= kBackgroundPixels;
  for (int y = 0; y < picture.height(); y += kCellPixels) {
    for (int x = 0; x < picture.width(); x += kCellPixels) {
      if (aligned && TemplateCoversCell(context, art, x, y)) continue;
      CopyOpaque(picture, x, y, tile, x % kBackgroundPixels, y % kBackgroundPixels, kCellPixels,
                 kCellPixels);
    }
  }
}

void DrawTerrainLayer(RenderContext& context, int clipCell, bool preview) {
  const CellGridArray& grid = preview ? context.Model.PreviewGrid : context.Model.CellGrid;
  for (int cell = 0; cell < kGridCells; ++cell) {
    const TMapCell& entry = grid[static_cast<size_t>(cell)];
    DrawTemplateCell(context, cell, entry.Template, entry.Icon, preview, clipCell);
  }
}

void DrawOverlayLayer(ObjectCanvas& canvas, int clipCell) {
  const OverlayGridArray& overlays = canvas.Context().Model.OverlayGrid;
  for (int cell = 0; cell < kGridCells; ++cell) {
    const int value = overlays[static_cast<size_t>(cell)];
    if (value < 0) continue;
    DrawObjectOn(canvas, cell, ShapeKind::Picture, false, clipCell, {}, 0, kOverlayList, value);
  }
}

void DrawBlackBorder(RenderContext& context) {
  ObjectCanvas canvas(context);
  if (!canvas.Active()) return;
  const int right = context.Model.MapInfo.Width * kCellPixels;
  const int bottom = context.Model.MapInfo.Height * kCellPixels;
  context.State.PenColour = Qt::black;
  canvas.Painter().fillRect(
      QRect(QPoint(0, bottom), QPoint(right + kBorderExtra - 1, bottom + kBorderExtra - 1)),
      Qt::black);
  canvas.Painter().fillRect(
      QRect(QPoint(right, 0), QPoint(right + kBorderExtra - 1, bottom + kBorderExtra - 1)),
      Qt::black);
}

void DrawUnits(ObjectCanvas& canvas, int clipCell) {
  const RenderContext& context = canvas.Context();
  const TUnitData& units = context.Model.UnitList;
  for (int i = 0; i < units.Count(); ++i) {
    const TUnits& unit = units.Items(i);
    if (unit.UnitType >= kObjectTypeCount) continue;
    const ObjectType& type = context.Tables.ObjectTypeTable[unit.UnitType];
    if (type.ImageList == 0 || type.ImageIndex == 0) continue;
    DrawObjectOn(canvas, unit.Cell, ShapeKind::Picture, unit.IsBase, clipCell, {}, unit.SubPosition,
                 type.ImageList, type.ImageIndex - 1);
  }
}

void DrawWaypoints(ObjectCanvas& canvas, int clipCell) {
  RenderContext& context = canvas.Context();
  context.State.PenColour = ColourFromWindows(context.Tables.WaypointColour);
  context.State.FontColour = context.State.PenColour;
  for (int n = 0; n < kWaypointCount; ++n) {
    const int cell = context.Model.Waypoints[static_cast<size_t>(n)];
    if (cell < 0) continue;
    DrawObjectOn(canvas, cell, ShapeKind::WaypointSquare, false, clipCell, std::to_string(n), 0, 0,
                 0);
  }
}

void DrawCellTriggers(ObjectCanvas& canvas, int clipCell) {
  RenderContext& context = canvas.Context();
  context.State.PenColour = ColourFromWindows(context.Tables.CellTriggerColour);
  const TCellTriggerData& triggers = context.Model.CellTriggerList;
  for (int j = 0; j < triggers.Count(); ++j) {
    const int cell = triggers.Items(j).Cell;
    if (cell < 0) continue;
    DrawObjectOn(canvas, cell, ShapeKind::CellTriggerSquare, false, clipCell, {}, 0, 0, 0);
  }
}

void DrawTerrainObjects(ObjectCanvas& canvas, int clipCell) {
  const TTerrainData& terrain = canvas.Context().Model.TerrainList;
  for (int k = 0; k < terrain.Count(); ++k) {
    const TTerrains& object = terrain.Items(k);
    DrawObjectOn(canvas, object.Cell, ShapeKind::Picture, false, clipCell, {}, 0, kTreeList,
                 object.TerrainType);
  }
}

void DrawObjectLayers(RenderContext& context, int clipCell) {
  ObjectCanvas canvas(context);
  if (!canvas.Active()) return;
  const ViewFilters& filters = context.State.Filters;
  if (filters.Units) DrawUnits(canvas, clipCell);
  if (filters.Waypoints) DrawWaypoints(canvas, clipCell);
  if (filters.CellTrigger) DrawCellTriggers(canvas, clipCell);
  if (filters.Terrain) DrawTerrainObjects(canvas, clipCell);
}

void RedrawPreview(RenderContext& context, int clipCell) {
  EnsurePreviewPicture(context.State);
  DrawTerrainLayer(context, clipCell, true);
  DrawPreviewOverlays(context.State, ActiveArt(context, true), context.Model.PreviewOverlayGrid);
}

}  // namespace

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

const TheaterArt& ActiveArt(const RenderContext& context, bool preview) {
  const Theater theater = preview ? context.State.PreviewTheater : TheaterOf(context.Model.MapInfo);
  return context.State.Art[static_cast<size_t>(theater)];
}

void DrawTemplateCell(RenderContext& context, int cell, int t, int icon, bool preview,
                      int clipCell) {
  const QPoint at = CellToPixel(context.Model, cell, preview);
  if (clipCell != -1 && !InRedrawRegion(context.State, context.Model, clipCell, at.x(), at.y())) {
    return;
  }
  if ((clipCell == -1 && t == 255) || t < 0 || t >= kTemplateCount) return;
  const TheaterArt& art = ActiveArt(context, preview);
  const TAtlasEntry& entry = art.AtlasEntry[static_cast<size_t>(t)];
  const uint16_t sx = static_cast<uint16_t>(entry.X + icon * kCellPixels);
  if (preview) {
    CopyOpaque(context.State.VorschauP, at.x() / 8, at.y() / 8, art.PreviewAtlas, sx / 3,
               entry.Y / 3, kPreviewTilePixels, kPreviewTilePixels);
  } else {
    CopyOpaque(context.State.MapPicture, at.x(), at.y(), art.TileAtlas, sx, entry.Y, kCellPixels,
               kCellPixels);
  }
}

void DrawMapObject(RenderContext& context, int cell, ShapeKind shape, bool withBaseMarker,
                   int clipCell, std::string_view label, int subPosition, int listNumber,
                   int pictureNumber) {
  ObjectCanvas canvas(context);
  if (!canvas.Active()) return;
  DrawObjectOn(canvas, cell, shape, withBaseMarker, clipCell, label, subPosition, listNumber,
               pictureNumber);
}

void RedrawMap(RenderContext& context, int clipCell, bool preview) {
  if (!preview) context.Host.ShowBusyCursor();
  context.Host.ProcessPendingEvents();
  if (preview) {
    RedrawPreview(context, clipCell);
    return;
  }
  if (!context.State.MapPicture.isNull()) {
    if (clipCell == -1) PaintBackground(context);
    RebuildOccupancy(context.State.OccupancyGrid, context.Model, context.Tables);
    DrawTerrainLayer(context, clipCell, false);
    FinishPictureCopies();
    {
      ObjectCanvas canvas(context);
      DrawOverlayLayer(canvas, clipCell);
    }
    if (clipCell == -1) context.Host.RebuildMinimap();
    DrawBlackBorder(context);
  }
  context.Host.PaintMinimap();
  context.Host.ProcessPendingEvents();
  DrawObjectLayers(context, clipCell);
  context.Host.PresentView();
  context.Host.RestoreCursor();
}

void ResizeMapPicture(MapViewState& state, const Scenario& scenario, QColor buttonFace) {
  const int width = std::max<int>(scenario.MapInfo.Width, 1) * kCellPixels + kCellPixels;
  const int height = std::max<int>(scenario.MapInfo.Height, 1) * kCellPixels + kCellPixels;
  state.MapPicture = QImage(width, height, QImage::Format_RGB32);
  state.MapPicture.fill(buttonFace);
}

void Aktualisieren(RenderContext& context, QColor buttonFace) {
  context.Host.InvalidateView();
  context.State.MapPicture.fill(buttonFace);
  RedrawMap(context, -1, false);
}

bool& FilterSwitch(ViewFilters& filters, ViewFilter which) {
  switch (which) {
    case ViewFilter::Units:
      return filters.Units;
    case ViewFilter::CellTrigger:
      return filters.CellTrigger;
    case ViewFilter::Waypoints:
      return filters.Waypoints;
    case ViewFilter::Terrain:
      break;
  }
  return filters.Terrain;
}

void ToggleViewFilter(RenderContext& context, ViewFilter which, bool scenarioLoaded) {
  bool& on = FilterSwitch(context.State.Filters, which);
  on = !on;
  if (scenarioLoaded) RedrawMap(context, -1, false);
}

void SetAllViewFilters(RenderContext& context, bool on, bool scenarioLoaded) {
  context.State.Filters = {on, on, on, on};
  if (scenarioLoaded) RedrawMap(context, -1, false);
}

void ScrollToCell(RenderContext& context, int cell) {
  const QPoint at = CellToPixel(context.Model, cell, false);
  context.State.ViewOffset =
      CenterViewOn(context.State, context.Model, at.x() / kCellPixels, at.y() / kCellPixels);
  context.Host.PresentView();
  context.Host.PaintMinimap();
}

void ScrollBarMoved(RenderContext& context, bool horizontal, int position) {
  int32_t& offset =
      horizontal ? context.State.ViewOffset.ScrollX : context.State.ViewOffset.ScrollY;
  offset = ScrollPositionToOffset(position);
  context.Host.PresentView();
  context.Host.PaintMinimap();
}

void ScrollBarChanged(RenderContext& context) {
  context.State.ViewOffset = SnapViewOffset(context.State.ViewOffset);
  context.Host.PresentView();
  context.Host.PaintMinimap();
}

}  // namespace brindle
