#pragma once
// Painting the ground and the overlays with what the terrain palette chose: a template, a
// brush of clear ground or water, ore, gems, walls or the overlay eraser. One press-drag-release
// is one stroke and one undo step.

#include <optional>

#include "app/tools/map_tool.h"
#include "mapview/map_painting.h"

namespace brindle {

// A tool that paints in strokes; the paint tool and the fill differ in what they put down.
class StrokeTool : public MapTool {
 public:
  using MapTool::MapTool;

  // A packed map that did not decode is kept as read: its ground may not be painted.
  bool MayActivate() override;
  void Deactivate() override;
  void Leave() override;
  void Press(const ToolEvent& e) override;
  void Move(const ToolEvent& e) override;
  void Release(const ToolEvent& e) override;

  const PaintTool& Paint() const { return tool_; }

 protected:
  // The cells around the pointer the tool would change, in canvas pixels.
  virtual QRect PreviewAt(QPoint at) const;
  void FinishStroke();

  PaintTool tool_;

 private:
  // What the stroke changed so far goes to the document at once, merged into one step by the
  // stroke's gesture id: the title marks the change while the button is still down.
  void RecordStroke(EditStep part);

  std::optional<PaintStroke> stroke_;
  unsigned long long gesture_ = 0;
};

class PaintTerrainTool : public StrokeTool {
 public:
  explicit PaintTerrainTool(const ToolContext& context);
  QString Name() const override { return "Paint"; }
  QKeySequence Shortcut() const override { return QKeySequence("P"); }

  // What the palette chose; a fill goes to the fill tool.
  void Choose(const PaintTool& tool);

 protected:
  QRect PreviewAt(QPoint at) const override;
};

}  // namespace brindle
