#pragma once
// Waypoints and cell triggers by clicking, as the map menu's New items do: a click gives the
// cell the first free waypoint number, a Ctrl+click adds a cell trigger with the trigger chosen
// in the waypoints window.

#include "app/tools/map_tool.h"

namespace brindle {

class WaypointTool : public MapTool {
 public:
  using MapTool::MapTool;
  QString Name() const override { return "Waypoints and Cell Triggers"; }
  QKeySequence Shortcut() const override { return QKeySequence("C"); }

  void Move(const ToolEvent& e) override;
  void Release(const ToolEvent& e) override;

 private:
};

}  // namespace brindle
