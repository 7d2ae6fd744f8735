/*
 * Holds the open model with its undo history and tells listeners about each change. The work is
 * done on the model or history first and announced last, so a listener already sees the new state.
 * Subscriptions point back to the document and remove their own entry by id.
 */
#include "model/scenario_document.h"

#include <algorithm>
#include <utility>

namespace brindle {

// The source is left without a document, so its destructor does not remove the entry that now
// belongs here.
ScenarioDocument::Subscription::Subscription(Subscription&& other) noexcept
    : document_(std::exchange(other.document_, nullptr)), id_(other.id_) {}

ScenarioDocument::Subscription& ScenarioDocument::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    // Must come before id_ is overwritten, or the entry held so far could no longer be found and
    // removed.
    Reset();
    document_ = std::exchange(other.document_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

void ScenarioDocument::Subscription::Reset() {
  if (!document_) return;
  std::erase_if(document_->listeners_, [this](const Entry& e) { return e.Id == id_; });
  document_ = nullptr;
}

ScenarioDocument::ScenarioDocument(size_t historyLimit) : history_(historyLimit) {}

void ScenarioDocument::Apply(EditStep step, const void* source) {
  if (step.Empty()) return;
  const DocumentParts parts = step.Parts();
  history_.Push(std::move(step));
  Announce({DocumentChange::Cause::Applied, parts, source});
}

bool ScenarioDocument::Undo() {
  // Asked before the undo, since afterwards the next step to undo is a different one.
  const DocumentParts parts = history_.UndoParts();
  if (!history_.Undo(model_)) return false;
  Announce({DocumentChange::Cause::Undone, parts, nullptr});
  return true;
}

bool ScenarioDocument::Redo() {
  const DocumentParts parts = history_.RedoParts();
  if (!history_.Redo(model_)) return false;
  Announce({DocumentChange::Cause::Redone, parts, nullptr});
  return true;
}

void ScenarioDocument::Replace(Scenario&& model) {
  model_ = std::move(model);
  history_.Clear();
  Announce({DocumentChange::Cause::Replaced, kPartAll, nullptr});
}

void ScenarioDocument::MarkSaved(const std::string& path) {
  model_.ScenarioPath = path;
  history_.MarkSaved();
  Announce({DocumentChange::Cause::Saved, 0, nullptr});
}

ScenarioDocument::Subscription ScenarioDocument::Listen(Listener listener) {
  listeners_.push_back({++lastListener_, std::make_shared<Listener>(std::move(listener))});
  return Subscription(this, lastListener_);
}

// Works on a copy of the list, whose shared pointers keep each function alive until it returns. A
// listener added during the round first hears the next change.
void ScenarioDocument::Announce(const DocumentChange& change) {
  // A listener may connect or disconnect others while it runs.
  std::vector<std::shared_ptr<Listener>> calls;
  calls.reserve(listeners_.size());
  for (const Entry& e : listeners_) calls.push_back(e.Call);
  for (const auto& call : calls) (*call)(change);
}

}  // namespace brindle
