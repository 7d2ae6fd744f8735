#pragma once
// The undo history. An edit operation applies its change at once and records in an EditStep how
// to put it back and do it again; a user command is one step. A step keeps only what it changed
// (a record, a value, a run of cells), never a copy of the map.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brindle {

struct Scenario;

class EditStep {
 public:
  using Action = std::function<void(Scenario&)>;

  explicit EditStep(std::string name = {}) : name_(std::move(name)) {}

  // Records a change that has been applied already.
  void Add(Action undo, Action redo) { changes_.push_back({std::move(undo), std::move(redo)}); }
  // Appends the changes of another step, as if they had been recorded here.
  void Append(EditStep&& other);

  const std::string& Name() const { return name_; }
  bool Empty() const { return changes_.empty(); }
  size_t ChangeCount() const { return changes_.size(); }

  void Undo(Scenario& s) const;  // last change first
  void Redo(Scenario& s) const;  // first change first

 private:
  struct Change {
    Action Undo;
    Action Redo;
  };
  std::string name_;
  std::vector<Change> changes_;
};

class EditHistory {
 public:
  static constexpr size_t kDefaultLimit = 1000;
  explicit EditHistory(size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

  // Adds an applied step and drops what could be redone. An empty step is not kept.
  void Push(EditStep step);
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // Names of the step Undo and Redo would take; empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  bool Undo(Scenario& s);
  bool Redo(Scenario& s);

  // Opening another scenario starts a new history, which counts as saved.
  void Clear();
  void MarkSaved();
  // True while the scenario is as it was at the last save or open.
  bool AtSavedState() const;
  size_t Size() const { return steps_.size(); }

 private:
  std::deque<EditStep> steps_;
  size_t position_ = 0;  // steps before it are done
  // Steps done at the last save, counted from the oldest step ever pushed; -1 when that state
  // can no longer be reached (dropped by the limit or overwritten by a new branch).
  long long savedAt_ = 0;
  long long dropped_ = 0;  // steps removed from the front by the limit
  size_t limit_;
};

}  // namespace brindle
