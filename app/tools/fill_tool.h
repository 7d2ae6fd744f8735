#pragma once
// Flood fill: a click puts clear ground or water on the area of cells 4-connected to the cell
// clicked that have its template, inside the map rectangle.

#include "app/tools/paint_terrain_tool.h"

namespace brindle {

class FillTool : public StrokeTool {
 public:
  explicit FillTool(const ToolContext& context);
  QString Name() const override { return "Fill"; }
  QKeySequence Shortcut() const override { return QKeySequence("F"); }

  void Choose(Ground ground);
};

}  // namespace brindle
