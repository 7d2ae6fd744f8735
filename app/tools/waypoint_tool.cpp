/*
 * Keeps a cell-sized preview snapped to the pointer and acts on the left button's release, so the
 * cell under the release counts, not the press's.
 */
#include "app/tools/waypoint_tool.h"

#include "mapview/map_geometry.h"

namespace brindle {

void WaypointTool::Move(const ToolEvent& e) {
  preview_ = QRect(SnapToCell(e.At.x(), e.At.y()), QSize(kCellPixels, kCellPixels));
}

void WaypointTool::Release(const ToolEvent& e) {
  if (e.Button != Qt::LeftButton) return;
  if (e.Modifiers & Qt::ControlModifier) {
    c_.Host.AddCellTriggerAt(e.Cell);
  } else {
    c_.Host.AddWaypointAt(e.Cell);
  }
}

}  // namespace brindle
