/*
 * Selects, drags, edits and deletes what stands on the map. Press decides what a drag would take,
 * Move only shifts the preview frame, and Release changes the model. Units and terrain objects
 * have separate drag state, with -1 for none, and a terrain drag is handled first. The edits build
 * a step, apply it to the model, record it and then update the display. The selected unit is kept
 * in the shared view, while the terrain selection is an index here.
 */
#include "app/tools/select_tool.h"

#include "app/map_view_widget.h"
#include "app/tools/terrain_shapes.h"
#include "app/tools/tool_drawing.h"
#include "mapview/map_geometry.h"
#include "mapview/selection_overlay.h"
#include "model/terrain_edits.h"

namespace brindle {
namespace {

// Each byte becomes one character, and the explicit length keeps a zero byte from ending the name
// early.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The cell an anchor at anchor reaches when the pointer goes from one cell to another; -1 when
// that leaves the grid.
int Shifted(int anchor, int from, int to, bool limitRows) {
  // Column and row shift separately, so a move past the side cannot wrap into the next row. The
  // grip is kept: an anchor at column 10, row 5, dragged from column 11, row 5 to column 14, row
  // 7, lands at column 13, row 7.
  const int column = anchor % kGridColumns + to % kGridColumns - from % kGridColumns;
  const int row = anchor / kGridColumns + to / kGridColumns - from / kGridColumns;
  if (column < 0 || column >= kGridColumns || row < 0) return -1;
  // The column count serves as the row limit too, so the grid is taken as square. Terrain moves
  // ask for this check, unit moves do not.
  if (limitRows && row >= kGridColumns) return -1;
  return row * kGridColumns + column;
}

}  // namespace

// A unit can be dragged only if it was selected before this press; otherwise the release selects
// it and a second press can drag it.
void SelectTool::Press(const ToolEvent& e) {
  draggingUnit_ = false;
  dragUnit_ = -1;
  if (e.Button != Qt::LeftButton || PressTerrain(e)) return;
  const CellContents at = ContentsAt(c_.Model(), c_.View.OccupancyGrid, c_.View.CurrentCell);
  if (at.Unit >= 0 && at.Unit == c_.View.SelectedUnit) {
    dragUnit_ = at.Unit;
    dragFromCell_ = c_.View.CurrentCell;
  }
}

// True means the press is used up. A unit or kept entry in the cell goes before terrain, and
// terrain hidden by the filter cannot be picked. Terrain is selected here at the press, a unit
// only at the release.
bool SelectTool::PressTerrain(const ToolEvent& e) {
  if (!c_.View.Filters.Terrain) return false;
  const CellContents contents = ContentsAt(c_.Model(), c_.View.OccupancyGrid, e.Cell);
  if (contents.Unit >= 0 || contents.Kept) return false;
  const int terrain = TerrainObjectAt(c_.Model(), c_.Shapes.Footprints(), e.Cell);
  if (terrain < 0) return false;
  SelectTerrain(terrain);
  dragTerrain_ = terrain;
  dragTerrainFrom_ = e.Cell;
  draggingTerrain_ = false;
  return true;
}

void SelectTool::Move(const ToolEvent& e) {
  if (dragTerrain_ >= 0 && (e.Buttons & Qt::LeftButton)) {
    // Once set, the flag stays set until the release, even when the pointer returns to the cell it
    // started from.
    if (e.Cell != dragTerrainFrom_) draggingTerrain_ = true;
    if (draggingTerrain_) {
      QRect frame = TerrainFrame(c_, dragTerrain_);
      frame.translate((e.Cell % kGridColumns - dragTerrainFrom_ % kGridColumns) * kCellPixels,
                      (e.Cell / kGridColumns - dragTerrainFrom_ / kGridColumns) * kCellPixels);
      preview_ = c_.MapView.ToView(frame);
    }
    return;
  }
  if ((e.Buttons & Qt::LeftButton) && dragUnit_ >= 0 && e.Cell != dragFromCell_) {
    draggingUnit_ = true;
  }
  if (!draggingUnit_) return;
  const int target = UnitDragTarget(e.Cell);
  // Off the grid the preview goes but the drag stays alive, so the frame returns with the pointer.
  if (target < 0) {
    preview_ = {};
    return;
  }
  QRect frame = UnitFrame(c_.Model(), c_.Tables, dragUnit_);
  frame.moveTopLeft(CellToPixel(c_.Model(), target, false));
  preview_ = c_.MapView.ToView(frame);
}

// dragUnit_ is an index kept since the press, so it is checked against the list again before use.
int SelectTool::UnitDragTarget(int cell) const {
  if (dragUnit_ < 0 || dragUnit_ >= c_.Model().UnitList.Count()) return -1;
  return Shifted(c_.Model().UnitList.Items(dragUnit_).Cell, dragFromCell_, cell, false);
}

void SelectTool::Release(const ToolEvent& e) {
  if (dragTerrain_ >= 0) {
    const bool moved = draggingTerrain_ && e.Button == Qt::LeftButton;
    draggingTerrain_ = false;
    preview_ = {};
    // MoveSelectedTerrain reads dragTerrain_ and dragTerrainFrom_, so the index is cleared only
    // afterwards. A release of another button ends the drag without a move.
    if (moved) MoveSelectedTerrain(e.Cell);
    dragTerrain_ = -1;
    return;
  }
  ReleaseUnit(e);
}

void SelectTool::ReleaseUnit(const ToolEvent& e) {
  if (draggingUnit_) {
    // The target is worked out and the index copied before the drag state is cleared, since
    // UnitDragTarget needs dragUnit_. Without a valid target, or when MoveObject refuses, nothing
    // is recorded. A release that ends a drag neither selects nor opens the menu.
    const int target = UnitDragTarget(e.Cell);
    const int unit = dragUnit_;
    draggingUnit_ = false;
    dragUnit_ = -1;
    preview_ = {};
    EditStep step("Move Unit", kPartObjects);
    if (target >= 0 && MoveObject(c_.Model(), step, unit, target)) {
      c_.Record(std::move(step));
      c_.View.SelectedUnit = unit;
      c_.MapView.RedrawMap(-1);
      c_.Host.ShowPlacedUnit(unit);
    }
    return;
  }
  dragUnit_ = -1;
  if (e.Button == Qt::LeftButton) {
    c_.Host.SelectAtCursor();
  } else if (e.Button == Qt::RightButton) {
    c_.Host.OpenMapMenu(e.Global);
  }
}

// Edits that share a gesture id can merge into one undo step. A change that leaves the step empty
// is not recorded and gives false.
bool SelectTool::EditUnit(int index, const char* name,
                          const std::function<void(PlacedObject&)>& change,
                          unsigned long long gesture) {
  if (index < 0 || index >= c_.Model().UnitList.Count()) return false;
  EditStep step(name, kPartObjects);
  step.SetMergeId(gesture);
  // The namespace is needed: the bare name would find this method instead of the free function.
  brindle::EditUnit(c_.Model(), step, index, change);
  if (step.Empty()) return false;
  c_.Record(std::move(step));
  if (c_.MapView.PaintMinimap) c_.MapView.PaintMinimap();
  return true;
}

bool SelectTool::StoreUnitProperties(int index, bool repair, int directionButton, bool base) {
  if (index < 0 || index >= c_.Model().UnitList.Count()) return false;
  EditStep step("Properties", kPartObjects);
  StoreProperties(c_.Model(), step, index, repair, directionButton, base);
  if (step.Empty()) return false;
  c_.Record(std::move(step));
  const PlacedObject& unit = c_.Model().UnitList.Items(index);
  // The BASE marker shows or goes at once.
  c_.Host.RedrawFootprint(unit.Cell, FootprintOf(c_.Tables, unit.UnitType));
  return true;
}

void SelectTool::DeleteUnit(int index) {
  if (index < 0 || index >= c_.Model().UnitList.Count()) return;
  // A copy, not a reference, because the cell and type are needed for the redraw after the entry
  // is gone.
  const PlacedObject unit = c_.Model().UnitList.Items(index);
  EditStep step("Delete Unit", kPartObjects);
  brindle::DeleteUnit(c_.Model(), step, index);
  c_.Record(std::move(step));
  c_.Host.ClearSelection();
  c_.Host.RedrawFootprint(unit.Cell, FootprintOf(c_.Tables, unit.UnitType));
}

void SelectTool::DeleteKept(const KeptRef& kept) {
  const KeptEntry* entry = KeptEntryOf(c_.Model(), kept);
  if (!entry) return;
  // The cell is saved now, since entry may not outlive the deletion.
  const int cell = entry->Cell;
  EditStep step("Delete Unit", kPartObjects);
  DeleteKeptEntry(c_.Model(), step, kept.Section, kept.Position);
  c_.Record(std::move(step));
  c_.Host.ClearSelection();
  c_.Host.RedrawFootprint(cell, {kCellPixels, kCellPixels});
}

// Delete goes to a selected terrain object first; otherwise the window's own commands get the key.
bool SelectTool::KeyReleased(int key) {
  if (key == Qt::Key_Delete && SelectedTerrain() >= 0) {
    DeleteSelectedTerrain();
    return true;
  }
  return c_.Host.MapKeyReleased(key);
}

// The stored index counts only while the map view shows exactly this object's frame. When
// something else takes over the frame, the terrain selection lapses without this tool being told.
int SelectTool::SelectedTerrain() const {
  if (selectedTerrain_ < 0 || selectedTerrain_ >= c_.Model().TerrainList.Count()) return -1;
  const QRect frame = TerrainFrame(c_, selectedTerrain_);
  return !frame.isEmpty() && c_.MapView.SelectionFrame() == frame ? selectedTerrain_ : -1;
}

void SelectTool::SelectTerrain(int index) {
  // Clearing comes first, so that it cannot remove the frame and name set below.
  c_.Host.ClearSelection();
  selectedTerrain_ = index;
  c_.MapView.SetSelectionFrame(TerrainFrame(c_, index));
  const TerrainObject& t = c_.Model().TerrainList.Items(index);
  if (t.TerrainType < c_.Tables.TerrainTable.size()) {
    c_.Host.ShowSelectedName(Latin1(c_.Tables.TerrainTable[t.TerrainType].Display));
  }
}

// Drops every stored index and both drags, as these indexes mean nothing once the lists they point
// into are replaced. The map view's selection frame is not touched.
void SelectTool::Forget() {
  selectedTerrain_ = dragTerrain_ = dragUnit_ = -1;
  draggingTerrain_ = draggingUnit_ = false;
  preview_ = {};
}

void SelectTool::MoveSelectedTerrain(int cell) {
  const int index = dragTerrain_;
  const int target =
      Shifted(c_.Model().TerrainList.Items(index).Cell, dragTerrainFrom_, cell, true);
  if (target < 0) return;
  // The old frame must be read before the move, because TerrainFrame then gives the new place.
  // Both areas are redrawn, and selecting again moves the selection frame along, without which
  // SelectedTerrain would no longer match.
  const QRect old = TerrainFrame(c_, index);
  EditStep step("Move Terrain", kPartTerrain);
  if (!MoveTerrain(c_.Model(), step, c_.Tables, c_.Shapes.Footprints(), index, target)) return;
  c_.Record(std::move(step));
  RedrawMapRect(c_, old);
  RedrawMapRect(c_, TerrainFrame(c_, index));
  SelectTerrain(index);
}

void SelectTool::DeleteSelectedTerrain() {
  const int index = SelectedTerrain();
  if (index < 0) return;
  // Read while the object still exists; its area is redrawn last, once it has left the model.
  const QRect old = TerrainFrame(c_, index);
  EditStep step("Delete Terrain", kPartTerrain);
  DeleteTerrain(c_.Model(), step, index);
  c_.Record(std::move(step));
  selectedTerrain_ = -1;
  c_.Host.ClearSelection();
  c_.MapView.SetSelectionFrame({});
  RedrawMapRect(c_, old);
}

}  // namespace brindle
