#pragma once
// Smudges from the terrain object dock: a click places the chosen crater, scorch mark or bib
// with its top-left at the cell, or with "Delete Smudges" removes the smudge lying there; one
// step each.

#include "app/tools/map_tool.h"
#include "model/smudge_edits.h"

namespace brindle {

class SmudgeTool : public MapTool {
 public:
  using MapTool::MapTool;
  QString Name() const override { return "Smudges"; }
  QKeySequence Shortcut() const override { return QKeySequence("M"); }

  static constexpr int kDeleteSmudges = kSmudgeTypeCount;
  // A smudge type 0..14, or kDeleteSmudges; false for anything else.
  bool Choose(int choice);
  int Chosen() const { return choice_; }

  void Move(const ToolEvent& e) override;
  void Release(const ToolEvent& e) override;

 private:
  void ApplyAt(int cell);

  int choice_ = 0;
};

}  // namespace brindle
