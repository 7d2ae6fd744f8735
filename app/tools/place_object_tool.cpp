#include "app/tools/place_object_tool.h"

#include "app/map_view_widget.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"
#include "mapview/selection_overlay.h"

namespace brindle {

void PlaceObjectTool::Choose(int kind, int item) {
  kind_ = kind;
  item_ = item;
  c_.View.RedrawRegion = FootprintOf(c_.Tables, ChooserTypeIndex(kind, item));
}

void PlaceObjectTool::Activate() { Choose(kind_, item_); }

void PlaceObjectTool::Deactivate() {
  WipeCursor(c_.View.CurrentCell, pointer_);
  preview_ = {};
}

QRect PlaceObjectTool::CursorAt(QPoint at) const {
  const RegionSize r = c_.View.RedrawRegion;
  // A type without a picture list still takes a cell.
  const QSize size =
      r.Width && r.Height ? QSize(r.Width, r.Height) : QSize(kCellPixels, kCellPixels);
  return QRect(SnapToCell(at.x(), at.y()), size);
}

void PlaceObjectTool::WipeCursor(int cell, QPoint pointer) {
  const CursorRestore wipe = RestoreCursorArea(c_.View, c_.Model(), cell, pointer);
  c_.MapView.Canvas->update(QRect(wipe.Target, wipe.Source.size()));
}

void PlaceObjectTool::Move(const ToolEvent& e) {
  WipeCursor(cell_, pointer_);
  cell_ = e.Cell;
  pointer_ = e.At;
  preview_ = CursorAt(e.At);
}

void PlaceObjectTool::Release(const ToolEvent& e) {
  if (e.Button == Qt::LeftButton) {
    c_.Host.SelectAtCursor();
    PlaceAtCursor();
  } else if (e.Button == Qt::RightButton) {
    c_.Host.ClearSelection();
  }
}

void PlaceObjectTool::PlaceAtCursor() {
  const int cell = c_.View.CurrentCell;
  Scenario& s = c_.Model();
  EditStep step("Place Unit", kPartObjects);
  const std::optional<int> placed =
      PlaceObject(s, step, c_.Tables, kind_, item_, cell, c_.Host.CurrentChoice());
  if (!placed) return;
  const bool renumbered = step.ChangeCount() > 1;
  c_.Record(std::move(step));
  const PlacedObject& unit = s.UnitList.Items(*placed);
  const ObjectType& type = c_.Tables.ObjectTypeTable[unit.UnitType];
  if (renumbered) {
    // The infantry already there took new corners: the cell is drawn again.
    const RegionSize cursor = c_.View.RedrawRegion;
    c_.View.RedrawRegion = {kCellPixels, kCellPixels};
    RedrawView(c_.View, s, c_.Tables, c_.Art, cell);
    c_.View.RedrawRegion = cursor;
  } else {
    RebuildOccupancy(c_.View.OccupancyGrid, s, c_.Tables);
    if (type.ImageList > 0 && type.ImageIndex > 0) {
      DrawMapObject(c_.View.MapPicture, ViewScene(c_.View, s, c_.Tables, c_.Art),
                    DrawingOfUnit(c_.Tables, unit));
    }
  }
  c_.Host.ShowPlacedUnit(*placed);
  c_.MapView.PresentArea(UnitFrame(s, c_.Tables, *placed));
  if (c_.MapView.PaintMinimap) c_.MapView.PaintMinimap();
}

}  // namespace brindle
