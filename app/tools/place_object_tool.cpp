/*
 * Shows the chosen object under the pointer and puts it on the map at a left click. Choose stores
 * the footprint in the shared view's RedrawRegion, and CursorAt sizes the preview from it. Move
 * and PlaceAtCursor both ask Refusal, so the red preview and the refused click follow one rule. A
 * successful placement is recorded first, then drawn, selected and presented.
 */
#include "app/tools/place_object_tool.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

#include "app/brush_preview.h"
#include "app/map_view_widget.h"
#include "app/placement_rules.h"
#include "mapview/map_editing.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"
#include "mapview/selection_overlay.h"

namespace brindle {

void PlaceObjectTool::Choose(int kind, int item) {
  kind_ = kind;
  item_ = item;
  c_.View.RedrawRegion = FootprintOf(c_.Tables, ChooserTypeIndex(kind, item));
}

// Choosing the stored item again sets RedrawRegion anew, since that region belongs to the shared
// view and not to this tool.
void PlaceObjectTool::Activate() { Choose(kind_, item_); }

void PlaceObjectTool::Deactivate() {
  WipeCursor(c_.View.CurrentCell, pointer_);
  preview_ = {};
  c_.MapView.ClearPreview();
}

void PlaceObjectTool::Leave() {
  // The pointer left the map: the cursor's trace goes with it.
  WipeCursor(cell_, pointer_);
  c_.MapView.ClearPreview();
  c_.MapView.SetPlacementCursor({});
  preview_ = {};
}

// The ground is judged first and its reason wins. Infantry stop there because several can share a
// cell; whether one more fits is left to PlaceObject.
std::string PlaceObjectTool::Refusal(int cell) const {
  std::string why = GroundRefusal(c_.Model(), c_.Tables, kind_, cell);
  if (!why.empty() || kind_ == kKindInfantry) return why;
  // An object's own cell takes no second one; the rest of its footprint does, as in the game.
  const Scenario& s = c_.Model();
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    if (s.UnitList.Items(i).Cell == cell && s.UnitList.Items(i).Kind != kKindInfantry) {
      return "Refused: the cell is taken";
    }
  }
  return {};
}

QRect PlaceObjectTool::CursorAt(QPoint at) const {
  const RegionSize r = c_.View.RedrawRegion;
  // A type without a picture list still takes a cell.
  const QSize size =
      r.Width && r.Height ? QSize(r.Width, r.Height) : QSize(kCellPixels, kCellPixels);
  return QRect(SnapToCell(at.x(), at.y()), size);
}

// Only the rectangle that was put back, at Target with the size of Source, is repainted on the
// canvas.
void PlaceObjectTool::WipeCursor(int cell, QPoint pointer) {
  const CursorRestore wipe = RestoreCursorArea(c_.View, c_.Model(), cell, pointer);
  c_.MapView.Canvas->update(QRect(wipe.Target, wipe.Source.size()));
}

void PlaceObjectTool::Move(const ToolEvent& e) {
  // The wipe needs the old cell and pointer, so it runs before both are overwritten.
  WipeCursor(cell_, pointer_);
  cell_ = e.Cell;
  pointer_ = e.At;
  preview_ = CursorAt(e.At);
  // The object as it would stand, faint; red where it would be refused.
  const int type = ChooserTypeIndex(kind_, item_);
  QImage picture = ObjectTypePicture(c_.Tables, c_.Art.Of(TheaterOf(c_.Model().MapInfo)), type);
  if (picture.isNull()) picture = BlankPreview(preview_.size());
  c_.MapView.SetPreviewPicture(picture, !Refusal(e.Cell).empty());
}

void PlaceObjectTool::Release(const ToolEvent& e) {
  if (e.Button == Qt::LeftButton) {
    // Selecting comes first: a refused click still selects what lies there, and a successful one
    // replaces that selection through ShowPlacedUnit.
    c_.Host.SelectAtCursor();
    PlaceAtCursor();
  } else if (e.Button == Qt::RightButton) {
    c_.Host.ClearSelection();
  }
}

void PlaceObjectTool::PlaceAtCursor() {
  const int cell = c_.View.CurrentCell;
  // The status bar says why nothing was placed.
  const std::string refusal = Refusal(cell);
  if (!refusal.empty()) {
    // sendEvent delivers at once, so the event can live on the stack.
    QStatusTipEvent tip(QString::fromStdString(refusal));
    QCoreApplication::sendEvent(c_.MapView.window(), &tip);
    return;
  }
  Scenario& s = c_.Model();
  EditStep step("Place Unit", kPartObjects);
  const std::optional<int> placed =
      PlaceObject(s, step, c_.Tables, kind_, item_, cell, c_.Host.CurrentChoice());
  // PlaceObject can refuse what Refusal let pass, such as infantry in a full cell; the step is
  // then dropped unrecorded.
  if (!placed) {
    QStatusTipEvent tip("Refused: the cell is taken");
    QCoreApplication::sendEvent(c_.MapView.window(), &tip);
    return;
  }
  // More than one change means that others in the cell were altered too. The count is read before
  // the step is moved away.
  const bool renumbered = step.ChangeCount() > 1;
  c_.Record(std::move(step));
  const PlacedObject& unit = s.UnitList.Items(*placed);
  const ObjectType& type = c_.Tables.ObjectTypeTable[unit.UnitType];
  if (renumbered) {
    // The infantry already there took new corners: the cell is drawn again.
    const RegionSize cursor = c_.View.RedrawRegion;
    // RedrawView works on RedrawRegion, so it is narrowed to one cell for the call and then
    // restored, or the cursor would lose its footprint.
    c_.View.RedrawRegion = {kCellPixels, kCellPixels};
    RedrawView(c_.View, s, c_.Tables, c_.Art, cell);
    c_.View.RedrawRegion = cursor;
  } else {
    // With nothing else changed, the new object is drawn alone over the picture, and the occupancy
    // grid is rebuilt so that later lookups find it.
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
