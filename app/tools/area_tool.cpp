/*
 * Tracks a left-button drag as a rectangle of cells in area_ and carries areas through the
 * clipboard as Latin-1 text. Press, Move and Release all go through SetArea, which updates the
 * view's selection as well. Copy reads area_, while Paste works from the clipboard and the current
 * cell.
 */
#include "app/tools/area_tool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

#include "app/map_view_widget.h"
#include "app/tools/terrain_shapes.h"
#include "app/tools/tool_drawing.h"
#include "mapview/map_geometry.h"

namespace brindle {
namespace {

// Keeps each byte as one character, which toLatin1 in Paste turns back.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The "Size=W,H" line of a copied area; 0 by 0 when it has none.
QSize AreaSizeIn(const std::string& text) {
  const size_t at = text.find("Size=");
  if (at == std::string::npos) return {};
  int w = 0, h = 0;
  if (std::sscanf(text.c_str() + at + 5, "%d,%d", &w, &h) != 2) return {};
  // Clamped because the clipboard text can come from any program; Paste uses the size for its
  // redraw.
  return QSize(std::clamp(w, 0, kGridColumns), std::clamp(h, 0, kGridColumns));
}

}  // namespace

void AreaTool::Press(const ToolEvent& e) {
  if (e.Button != Qt::LeftButton) return;
  dragging_ = true;
  from_ = e.Cell;
  SetArea(e.Cell, e.Cell);
}

void AreaTool::Move(const ToolEvent& e) {
  if (dragging_) SetArea(from_, e.Cell);
}

void AreaTool::Release(const ToolEvent& e) {
  if (!dragging_ || e.Button != Qt::LeftButton) return;
  dragging_ = false;
  SetArea(from_, e.Cell);
}

// Also ends a drag under way, so later moves don't select again from the old from_.
void AreaTool::Forget() {
  area_ = {};
  dragging_ = false;
  c_.MapView.SetAreaSelection({});
}

void AreaTool::SetArea(int fromCell, int toCell) {
  const int c0 = fromCell % kGridColumns, r0 = fromCell / kGridColumns;
  const int c1 = toCell % kGridColumns, r1 = toCell / kGridColumns;
  // Works for a drag in any direction and counts both end cells: column 12, row 7 to column 10,
  // row 9 gives column 10, row 7, 3 by 3.
  area_ = {std::min(c0, c1), std::min(r0, r1), std::abs(c1 - c0) + 1, std::abs(r1 - r0) + 1};
  const QPoint corner = CellToPixel(c_.Model(), area_.Row * kGridColumns + area_.Column, false);
  c_.MapView.SetAreaSelection(QRect(corner, QSize(area_.Width, area_.Height) * kCellPixels));
  Tell(QString("Area %1 x %2").arg(area_.Width).arg(area_.Height));
}

void AreaTool::Copy() {
  if (area_.Width <= 0) {
    Tell("Select an area first (Shift+drag)");
    return;
  }
  const std::string text = CopyArea(c_.Model(), c_.Tables, area_);
  QGuiApplication::clipboard()->setText(Latin1(text));
  Tell(QString("Copied %1 x %2").arg(area_.Width).arg(area_.Height));
}

void AreaTool::Paste() {
  if (!TerrainEditable(c_.Model())) {
    c_.Host.ShowRefusal("Terrain", TerrainLockedText(c_.Model()));
    return;
  }
  const std::string text = QGuiApplication::clipboard()->text().toLatin1().toStdString();
  const int cell = c_.View.CurrentCell;
  EditStep step("Paste Area", kPartObjects | kPartTerrain | kPartWaypoints | kPartCellTriggers);
  const PasteResult result =
      PasteArea(c_.Model(), step, c_.Tables, c_.Shapes.Footprints(), text, cell);
  // Returning here drops the step, so a text that can't be read records nothing.
  if (!result.Read) {
    Tell("The clipboard holds no map area");
    return;
  }
  c_.Record(std::move(step));
  const QSize size = AreaSizeIn(text);
  RedrawMapRect(c_, QRect(CellToPixel(c_.Model(), cell, false), size * kCellPixels));
  RefreshMinimap(c_);
  Tell(QString("Pasted %1, left out %2").arg(result.Pasted).arg(result.LeftOut));
}

}  // namespace brindle
