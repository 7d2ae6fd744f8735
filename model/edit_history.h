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

// What a step changed, so that each view refreshes only what it shows. A step that says nothing
// counts as changing everything.
enum DocumentPart : unsigned {
  kPartObjects = 1u << 0,  // placed objects and the kept entries beside them
  kPartTerrain = 1u << 1,  // ground, overlays and terrain objects
  kPartWaypoints = 1u << 2,
  kPartCellTriggers = 1u << 3,
  kPartTriggers = 1u << 4,
  kPartTeams = 1u << 5,
  kPartBasicValues = 1u << 6,  // [Basic], the countries and the briefing
  kPartRectangle = 1u << 7,    // the map's rectangle and theater
  kPartAll = (1u << 8) - 1,
};
using DocumentParts = unsigned;

class EditStep {
 public:
  using Action = std::function<void(Scenario&)>;

  explicit EditStep(std::string name = {}, DocumentParts parts = kPartAll)
      : name_(std::move(name)), parts_(parts) {}

  // Records a change that has been applied already.
  void Add(Action undo, Action redo) { changes_.push_back({std::move(undo), std::move(redo)}); }
  // Appends the changes of another step, as if they had been recorded here.
  void Append(EditStep&& other);

  // Steps of one gesture (one drag of a slider, one stroke) share a merge id: the history keeps
  // them as one step. 0, the default, never merges.
  void SetMergeId(unsigned long long id) { mergeId_ = id; }
  unsigned long long MergeId() const { return mergeId_; }
  DocumentParts Parts() const { return parts_; }
  // Narrows what the step says it changed, for a step built by code that could not know.
  void SetParts(DocumentParts parts) { parts_ = parts; }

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
  DocumentParts parts_;
  unsigned long long mergeId_ = 0;
  std::vector<Change> changes_;
};

class EditHistory {
 public:
  static constexpr size_t kDefaultLimit = 1000;
  explicit EditHistory(size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

  // Adds an applied step and drops what could be redone. An empty step is not kept. A step with
  // the merge id of the last step joins it, unless that step is the saved state or could be
  // redone past.
  void Push(EditStep step);
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // What the step Undo and Redo would take changes; 0 when there is none.
  DocumentParts UndoParts() const;
  DocumentParts RedoParts() const;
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
