#pragma once
// Placing the unit, infantry, ship or structure chosen in the toolbar's chooser: the cursor
// shows its footprint, a click puts it down with the toolbar's owner, action and trigger and
// selects it, a right click puts the tool down and clears the selection.

#include "app/tools/map_tool.h"

namespace brindle {

class PlaceObjectTool : public MapTool {
 public:
  using MapTool::MapTool;
  QString Name() const override { return "Place Object"; }
  QKeySequence Shortcut() const override { return QKeySequence("O"); }

  // An item of the chooser of kind (1 to 4); its footprint becomes the cursor.
  void Choose(int kind, int item);
  int Kind() const { return kind_; }

  void Activate() override;
  void Deactivate() override;
  void Move(const ToolEvent& e) override;
  void Leave() override;
  // Why an object cannot stand on cell (its ground, a taken cell); empty when it can.
  std::string Refusal(int cell) const;
  void Release(const ToolEvent& e) override;

 private:
  QRect CursorAt(QPoint at) const;
  void PlaceAtCursor();
  // The darkened cursor leaves no trace on the picture.
  void WipeCursor(int cell, QPoint pointer);

  int kind_ = 1;
  int item_ = 0;
  int cell_ = 0;  // where the pointer was last
  QPoint pointer_;
};

}  // namespace brindle
