#include "app/tools/tool_drawing.h"

#include <algorithm>

#include "app/map_view_widget.h"
#include "app/tools/terrain_shapes.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"

namespace brindle {
namespace {

// The largest object picture (a terrain object, 4 by 3 cells) reaches this far from its anchor:
// a partial redraw starts that far up and left so objects covering the changed cells are drawn.
constexpr int kReachColumns = 3;
constexpr int kReachRows = 2;

}  // namespace

void ToolContext::Record(EditStep step) const { Document.Apply(std::move(step), &MapView); }

void RedrawCells(const ToolContext& c, const std::vector<int>& cells) {
  if (cells.empty()) return;
  int left = kGridColumns, top = kGridColumns, right = -1, bottom = -1;
  for (int cell : cells) {
    left = std::min(left, cell % kGridColumns);
    right = std::max(right, cell % kGridColumns);
    top = std::min(top, cell / kGridColumns);
    bottom = std::max(bottom, cell / kGridColumns);
  }
  const QPoint corner = CellToPixel(c.Model(), top * kGridColumns + left, false);
  RedrawMapRect(c, QRect(corner, QSize(right - left + 1, bottom - top + 1) * kCellPixels));
}

void RedrawMapRect(const ToolContext& c, QRect mapRect) {
  const Scenario& s = c.Model();
  // Objects anchored up to a picture's reach above and left of the area cover some of it.
  mapRect.adjust(-kReachColumns * kCellPixels, -kReachRows * kCellPixels, 0, 0);
  const int column = (mapRect.x() + s.MapOrigin.X) / kCellPixels;
  const int row = (mapRect.y() + s.MapOrigin.Y) / kCellPixels;
  const int clip = std::max(row, 0) * kGridColumns + std::max(column, 0);
  const QPoint at = CellToPixel(s, clip, false);
  const QRect region(at, mapRect.bottomRight() + QPoint(1, 1));
  const RegionSize kept = c.View.RedrawRegion;
  c.View.RedrawRegion = {static_cast<uint16_t>(region.width()),
                         static_cast<uint16_t>(region.height())};
  RedrawView(c.View, s, c.Tables, c.Art, clip);
  c.View.RedrawRegion = kept;
  // What the region's objects draw reaches past it to the right and down.
  c.MapView.PresentArea(region.adjusted(0, 0, kReachColumns * kCellPixels + kCellPixels,
                                        kReachRows * kCellPixels + kCellPixels));
}

QRect TerrainFrame(const ToolContext& c, int index) {
  const Scenario& s = c.Model();
  if (index < 0 || index >= s.TerrainList.Count()) return {};
  const TerrainObject& t = s.TerrainList.Items(index);
  const TerrainFootprint& fp = FootprintOfTerrain(c.Shapes.Footprints(), t.TerrainType);
  return QRect(CellToPixel(s, t.Cell, false), QSize(fp.Width, fp.Height) * kCellPixels);
}

void RefreshMinimap(const ToolContext& c) {
  if (c.MapView.RebuildMinimap) c.MapView.RebuildMinimap();
  if (c.MapView.PaintMinimap) c.MapView.PaintMinimap();
}

}  // namespace brindle
