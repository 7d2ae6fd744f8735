#pragma once
// Craters, scorch marks and bibs: their types and their edits. Each edit records into the step
// and marks the list edited (Scenario::SmudgesEdited), so the writer writes "[SMUDGE]" from the
// list; undo puts the list and the mark back.

#include <array>
#include <optional>
#include <string_view>

#include "model/edit_history.h"
#include "model/scenario_model.h"

namespace brindle {

struct SmudgeType {
  const char* Ident;
  int Width;  // cells
  int Height;
};
constexpr int kSmudgeTypeCount = 15;
// The game's order: CR1..CR6, SC1..SC6, BIB1..BIB3.
const std::array<SmudgeType, kSmudgeTypeCount>& SmudgeTypes();
// The type of an ident compared without case; nullopt for one the game does not know.
std::optional<int> SmudgeTypeOf(std::string_view ident);

// The smudge lying on a cell (its box covers it), the last in the list when several do.
std::optional<int> SmudgeAt(const Scenario& s, int cell);

// Appends a smudge of a known type at a cell of the grid; its position, nullopt (nothing
// changed) for an unknown type, a cell outside the grid or a cell that already has one.
std::optional<int> PlaceSmudge(Scenario& s, EditStep& step, int type, int cell);
// Throws std::out_of_range for a position that does not exist, before anything changes.
void DeleteSmudge(Scenario& s, EditStep& step, int position);

}  // namespace brindle
