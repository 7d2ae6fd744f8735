/*
 * Outlines and applies the chosen smudge edit. choice_ holds a type's index or, one past the last
 * type, the delete mode, and a left release changes the model, records the step and redraws the
 * smudge's box.
 */
#include "app/tools/smudge_tool.h"

#include "app/tools/tool_drawing.h"
#include "mapview/map_geometry.h"

namespace brindle {

bool SmudgeTool::Choose(int choice) {
  if (choice < 0 || choice > kDeleteSmudges) return false;
  choice_ = choice;
  return true;
}

void SmudgeTool::Move(const ToolEvent& e) {
  QSize cells(1, 1);
  // Delete mode has no entry in the type table, so it keeps the one-cell outline.
  if (choice_ < kSmudgeTypeCount) {
    const SmudgeType& type = SmudgeTypes()[static_cast<size_t>(choice_)];
    cells = QSize(type.Width, type.Height);
  }
  preview_ = QRect(SnapToCell(e.At.x(), e.At.y()), cells * kCellPixels);
}

void SmudgeTool::Release(const ToolEvent& e) {
  if (e.Button == Qt::LeftButton) ApplyAt(e.Cell);
}

void SmudgeTool::ApplyAt(int cell) {
  Scenario& s = c_.Model();
  int corner = cell;
  int type = choice_;
  if (choice_ == kDeleteSmudges) {
    const std::optional<int> at = SmudgeAt(s, cell);
    if (!at) return;
    const SmudgeMark& mark = s.Smudges[static_cast<size_t>(*at)];
    // Corner and type are taken before the mark is deleted. A click on the lower right cell of a 2
    // by 2 smudge thus redraws all four cells from its own corner. An unknown name falls back to
    // type 0's box.
    corner = mark.Cell;
    type = SmudgeTypeOf(mark.Ident).value_or(0);
    EditStep step("Delete Smudge", kPartTerrain);
    DeleteSmudge(s, step, *at);
    c_.Record(std::move(step));
  } else {
    EditStep step("Place Smudge", kPartTerrain);
    if (!PlaceSmudge(s, step, choice_, cell)) return;
    c_.Record(std::move(step));
  }
  const SmudgeType& box = SmudgeTypes()[static_cast<size_t>(type)];
  RedrawMapRect(c_,
                QRect(CellToPixel(s, corner, false), QSize(box.Width, box.Height) * kCellPixels));
}

}  // namespace brindle
