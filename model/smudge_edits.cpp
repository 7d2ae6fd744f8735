/*
 * Finds, places and deletes the ground marks of a scenario, using a fixed table of idents and
 * sizes. A mark stores only its ident and top-left cell, so its box is looked up in the table
 * whenever it is needed. Both edits first validate, then set the edited mark, then change the
 * list, adding an undo and a redo action to the step for each change. Those actions hold list
 * positions, so they fit only the list state they were recorded against.
 */
#include "model/smudge_edits.h"

#include <cctype>
#include <stdexcept>

namespace brindle {
namespace {

void MarkEdited(Scenario& s, EditStep& step) {
  // The earlier value is captured because the list may already have been edited: undoing a second
  // edit must leave the mark true, and only undoing the first gives back false.
  const bool old = s.SmudgesEdited;
  s.SmudgesEdited = true;
  step.Add([old](Scenario& t) { t.SmudgesEdited = old; },
           [](Scenario& t) { t.SmudgesEdited = true; });
}

bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast keeps bytes above 0x7F from becoming negative, which toupper does not accept.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const std::array<SmudgeType, kSmudgeTypeCount>& SmudgeTypes() {
  static constexpr std::array<SmudgeType, kSmudgeTypeCount> kTypes{{
      {"CR1", 1, 1},
      {"CR2", 1, 1},
      {"CR3", 1, 1},
      {"CR4", 1, 1},
      {"CR5", 1, 1},
      {"CR6", 1, 1},
      {"SC1", 1, 1},
      {"SC2", 1, 1},
      {"SC3", 1, 1},
      {"SC4", 1, 1},
      {"SC5", 1, 1},
      {"SC6", 1, 1},
      {"BIB1", 4, 2},
      {"BIB2", 3, 2},
      {"BIB3", 2, 2},
  }};
  return kTypes;
}

std::optional<int> SmudgeTypeOf(std::string_view ident) {
  for (int t = 0; t < kSmudgeTypeCount; ++t) {
    if (SameIdent(ident, SmudgeTypes()[static_cast<size_t>(t)].Ident)) return t;
  }
  return std::nullopt;
}

std::optional<int> SmudgeAt(const Scenario& s, int cell) {
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  for (int i = static_cast<int>(s.Smudges.size()) - 1; i >= 0; --i) {
    const SmudgeMark& mark = s.Smudges[static_cast<size_t>(i)];
    const std::optional<int> type = SmudgeTypeOf(mark.Ident);
    // An ident missing from the table counts as one cell, so the mark can still be found there.
    const int width = type ? SmudgeTypes()[static_cast<size_t>(*type)].Width : 1;
    const int height = type ? SmudgeTypes()[static_cast<size_t>(*type)].Height : 1;
    const int left = mark.Cell % kGridColumns;
    const int top = mark.Cell / kGridColumns;
    // A BIB1 at cell 130 has left 2 and top 1, so it covers columns 2 to 5 of rows 1 and 2.
    // Comparing columns and rows separately keeps a box at the right edge from wrapping into the
    // next row.
    if (column >= left && column < left + width && row >= top && row < top + height) return i;
  }
  return std::nullopt;
}

std::optional<int> PlaceSmudge(Scenario& s, EditStep& step, int type, int cell) {
  if (type < 0 || type >= kSmudgeTypeCount || cell < 0 || cell >= kGridCells) return std::nullopt;
  // Only top-left cells are compared, so a mark may start inside the box of a larger one.
  for (const SmudgeMark& mark : s.Smudges) {
    if (mark.Cell == cell) return std::nullopt;
  }
  MarkEdited(s, step);
  const SmudgeMark mark{SmudgeTypes()[static_cast<size_t>(type)].Ident, static_cast<uint16_t>(cell),
                        0};
  s.Smudges.push_back(mark);
  const size_t position = s.Smudges.size() - 1;
  step.Add(
      [position](Scenario& t) { t.Smudges.erase(t.Smudges.begin() + static_cast<long>(position)); },
      [mark](Scenario& t) { t.Smudges.push_back(mark); });
  return static_cast<int>(position);
}

void DeleteSmudge(Scenario& s, EditStep& step, int position) {
  if (position < 0 || position >= static_cast<int>(s.Smudges.size())) {
    throw std::out_of_range("smudge position");
  }
  MarkEdited(s, step);
  const SmudgeMark old = s.Smudges[static_cast<size_t>(position)];
  s.Smudges.erase(s.Smudges.begin() + position);
  step.Add([position, old](Scenario& t) { t.Smudges.insert(t.Smudges.begin() + position, old); },
           [position](Scenario& t) { t.Smudges.erase(t.Smudges.begin() + position); });
}

}  // namespace brindle
