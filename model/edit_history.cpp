/*
 * Replays recorded changes over a Scenario, with position_ dividing the done steps from those that
 * can be redone. Undo moves position_ back and then runs that step; Redo runs the step and then
 * moves on. The saved state is a count that includes dropped steps, so it stays comparable after
 * the limit trims the front.
 */
#include "model/edit_history.h"

namespace brindle {

void EditStep::Append(EditStep&& other) {
  for (Change& c : other.changes_) changes_.push_back(std::move(c));
  other.changes_.clear();
  parts_ |= other.parts_;
}

void EditStep::Undo(Scenario& s) const {
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) it->Undo(s);
}

void EditStep::Redo(Scenario& s) const {
  for (const Change& c : changes_) c.Redo(s);
}

void EditHistory::Push(EditStep step) {
  if (step.Empty()) return;
  // Joining the saved step would change the scenario while the count still said it was saved.
  if (step.MergeId() != 0 && CanUndo() && !CanRedo() && !AtSavedState() &&
      steps_.back().MergeId() == step.MergeId()) {
    steps_.back().Append(std::move(step));
    return;
  }
  long long done = dropped_ + static_cast<long long>(position_);
  if (savedAt_ > done) savedAt_ = -1;  // the saved state lay in the redo branch now dropped
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
  steps_.push_back(std::move(step));
  ++position_;
  // With a limit of 3, a fourth step makes position_ 4, then 3 again with dropped_ at 1, so the
  // total stays 4. A savedAt_ of 0 then lies before the oldest kept step and becomes -1.
  while (steps_.size() > limit_) {
    steps_.pop_front();
    --position_;
    ++dropped_;
  }
  if (savedAt_ >= 0 && savedAt_ < dropped_) savedAt_ = -1;
}

DocumentParts EditHistory::UndoParts() const {
  return CanUndo() ? steps_[position_ - 1].Parts() : 0;
}

DocumentParts EditHistory::RedoParts() const { return CanRedo() ? steps_[position_].Parts() : 0; }

std::string EditHistory::UndoName() const {
  return CanUndo() ? steps_[position_ - 1].Name() : std::string();
}

std::string EditHistory::RedoName() const {
  return CanRedo() ? steps_[position_].Name() : std::string();
}

bool EditHistory::Undo(Scenario& s) {
  if (!CanUndo()) return false;
  --position_;
  steps_[position_].Undo(s);
  return true;
}

bool EditHistory::Redo(Scenario& s) {
  if (!CanRedo()) return false;
  steps_[position_].Redo(s);
  ++position_;
  return true;
}

void EditHistory::Clear() {
  steps_.clear();
  position_ = 0;
  dropped_ = 0;
  savedAt_ = 0;
}

void EditHistory::MarkSaved() { savedAt_ = dropped_ + static_cast<long long>(position_); }

bool EditHistory::AtSavedState() const {
  return savedAt_ == dropped_ + static_cast<long long>(position_);
}

}  // namespace brindle
