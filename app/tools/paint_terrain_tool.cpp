/*
 * Turns the pointer's press, move and release into a PaintStroke and records what it changes. A
 * left press opens the stroke, moves with the button held extend it, and FinishStroke closes it on
 * release, on putting the tool down or on a new palette choice. After each step the cells that
 * MoveTo reports are redrawn first, then the changes go through RecordStroke. PaintTerrainTool
 * adds only the palette's choice and the size of the preview.
 */
#include "app/tools/paint_terrain_tool.h"

#include <algorithm>
#include <string>

#include "app/brush_preview.h"
#include "app/map_view_widget.h"
#include "app/tools/terrain_shapes.h"
#include "app/tools/tool_drawing.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"

namespace brindle {
namespace {

std::string StrokeName(const PaintTool& tool) {
  switch (tool.What) {
    case PaintTool::Kind::Template:
      return "Paint Template";
    case PaintTool::Kind::Brush:
      return "Paint Brush";
    case PaintTool::Kind::Fill:
      return "Fill";
    case PaintTool::Kind::Overlay:
      return tool.Overlay == OverlayKind::Wall ? "Paint Wall" : "Paint Overlay";
    case PaintTool::Kind::EraseOverlay:
      return "Erase Overlay";
    case PaintTool::Kind::None:
      break;
  }
  return "Paint";
}

}  // namespace

bool StrokeTool::MayActivate() {
  if (TerrainEditable(c_.Model())) return true;
  c_.Host.ShowRefusal("Terrain", TerrainLockedText(c_.Model()));
  return false;
}

// A stroke still open from an earlier press is finished first, because emplace would destroy it
// with its last changes unrecorded. The pressed cell is painted here, so a click without any
// movement paints too.
void StrokeTool::Press(const ToolEvent& e) {
  if (e.Button != Qt::LeftButton) return;
  FinishStroke();
  stroke_.emplace(c_.Model(), c_.Tables, c_.Shapes.Sizes(), tool_, StrokeName(tool_));
  // The new id must be in place before the first RecordStroke, or this stroke would merge into the
  // previous one's step.
  gesture_ = c_.Document.NewGestureId();
  RedrawCells(c_, stroke_->MoveTo(e.Cell));
  RecordStroke(stroke_->TakeRecorded());
}

void StrokeTool::Move(const ToolEvent& e) {
  preview_ = PreviewAt(e.At);
  // What the stroke would lay, faint; red where part of it falls outside the map.
  const MapSettings& m = c_.Model().MapInfo;
  // How far the preview's corner lies from the pointer's cell, in cells: (0, 0) for a template,
  // (-1, -1) for a brush three cells wide.
  const QPoint first =
      preview_.topLeft() / kCellPixels - SnapToCell(e.At.x(), e.At.y()) / kCellPixels;
  const int column = e.Cell % kGridColumns + first.x();
  const int row = e.Cell / kGridColumns + first.y();
  const QSize cells = preview_.size() / kCellPixels;
  // The far edges are exclusive: with X 1 and Width 62, one cell at column 62 ends at 63 and is
  // inside, while two cells end at 64 and turn the preview red.
  const bool outside = column < m.X || row < m.Y || column + cells.width() > m.X + m.Width ||
                       row + cells.height() > m.Y + m.Height;
  const QImage picture =
      PaintToolPicture(tool_, c_.Tables, c_.Pictures, TheaterOf(c_.Model().MapInfo));
  c_.MapView.SetPreviewPicture(picture.isNull() ? BlankPreview(preview_.size()) : picture, outside);
  if (stroke_ && (e.Buttons & Qt::LeftButton)) {
    RedrawCells(c_, stroke_->MoveTo(e.Cell));
    RecordStroke(stroke_->TakeRecorded());
  }
}

void StrokeTool::Release(const ToolEvent&) { FinishStroke(); }

void StrokeTool::Deactivate() {
  FinishStroke();
  c_.MapView.ClearPreview();
}

// An open stroke is not finished here, so a drag that comes back with the button held goes on.
void StrokeTool::Leave() {
  // The pointer left the map: the brush's trace goes with it.
  c_.MapView.ClearPreview();
  c_.MapView.SetPlacementCursor({});
  preview_ = {};
}

QRect StrokeTool::PreviewAt(QPoint at) const {
  return QRect(SnapToCell(at.x(), at.y()), QSize(kCellPixels, kCellPixels));
}

// Does nothing without an open stroke, so every path that might end one can call it. Finish hands
// over the changes not yet taken, and they must be fetched before reset destroys the stroke. The
// minimap is refreshed here, once a stroke, and not on each move.
void StrokeTool::FinishStroke() {
  if (!stroke_) return;
  EditStep rest = stroke_->Finish();
  stroke_.reset();
  RecordStroke(std::move(rest));
  RefreshMinimap(c_);
}

void StrokeTool::RecordStroke(EditStep part) {
  part.SetParts(kPartTerrain);
  part.SetMergeId(gesture_);
  c_.Record(std::move(part));
}

PaintTerrainTool::PaintTerrainTool(const ToolContext& context) : StrokeTool(context) {
  // Until the palette chooses, a one-cell brush of clear ground.
  tool_.What = PaintTool::Kind::Brush;
}

// The open stroke ends before tool_ changes, so one stroke never mixes two choices.
void PaintTerrainTool::Choose(const PaintTool& tool) {
  FinishStroke();
  tool_ = tool;
}

QRect PaintTerrainTool::PreviewAt(QPoint at) const {
  const QPoint corner = SnapToCell(at.x(), at.y());
  QSize cells(1, 1);
  QPoint shift(0, 0);
  if (tool_.What == PaintTool::Kind::Template) {
    const TemplateSize size = c_.Shapes.Sizes()[tool_.Template];
    cells = QSize(size.Width, size.Height);
  } else if (tool_.What == PaintTool::Kind::Brush ||
             (tool_.What == PaintTool::Kind::Overlay && tool_.Overlay != OverlayKind::Wall)) {
    // Ore and gems are laid at the brush's size, as the brush is.
    const int half = std::clamp(tool_.BrushSize, 1, 5) / 2;
    // The clamp leaves half at 0 to 2, so the side is 1, 3 or 5 cells: size 4 gives half 2 and
    // five cells, starting two cells up and left of the pointer's.
    cells = QSize(2 * half + 1, 2 * half + 1);
    shift = QPoint(-half, -half) * kCellPixels;
  }
  return QRect(corner + shift, cells * kCellPixels);
}

}  // namespace brindle
