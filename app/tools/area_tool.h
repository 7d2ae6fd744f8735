#pragma once
// Selecting a rectangle of cells, copying it to the system clipboard as text and pasting such
// a text with its top-left at the cell under the pointer. A Shift+drag selects with any tool:
// the tool manager hands that drag here.

#include <QString>
#include <functional>

#include "app/tools/map_tool.h"
#include "mapview/map_clipboard.h"

namespace brindle {

class AreaTool : public MapTool {
 public:
  using MapTool::MapTool;
  QString Name() const override { return "Select Area"; }
  QKeySequence Shortcut() const override { return QKeySequence("A"); }

  void Press(const ToolEvent& e) override;
  void Move(const ToolEvent& e) override;
  void Release(const ToolEvent& e) override;

  // True while a selecting drag is under way.
  bool Dragging() const { return dragging_; }

  // The area selected, in grid cells; Width 0 for none.
  AreaRect Selected() const { return area_; }
  void Forget();
  // Ctrl+C and Ctrl+V. What they did is told through Report.
  void Copy();
  void Paste();
  std::function<void(const QString&)> Report;

 private:
  void SetArea(int fromCell, int toCell);
  void Tell(const QString& text) const {
    if (Report) Report(text);
  }

  AreaRect area_;
  int from_ = -1;
  bool dragging_ = false;
};

}  // namespace brindle
