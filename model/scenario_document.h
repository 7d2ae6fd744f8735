#pragma once
// One open scenario: the model, its history, the text it was loaded from, its path and whether
// it is saved. Every change comes in through Apply and goes out as one DocumentChange to each
// listener, so a view never needs to be told by the code that made the change. Undo, Redo and
// replacing the whole scenario (open, new) announce themselves the same way.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/edit_history.h"
#include "model/scenario_model.h"

namespace brindle {

struct DocumentChange {
  enum class Cause { Applied, Undone, Redone, Replaced, Saved };
  Cause How = Cause::Applied;
  DocumentParts Parts = kPartAll;  // nothing for Saved
  // Who applied the step, as given to Apply: it shows the change already, so it may skip
  // refreshing itself. Null for undo, redo, replace and save.
  const void* Source = nullptr;

  bool Touches(DocumentParts parts) const { return (Parts & parts) != 0; }
};

class ScenarioDocument {
 public:
  using Listener = std::function<void(const DocumentChange&)>;

  // Keeps a listener connected for as long as it lives; the document must outlive it.
  class Subscription {
   public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    void Reset();

   private:
    friend class ScenarioDocument;
    Subscription(ScenarioDocument* document, int id) : document_(document), id_(id) {}
    ScenarioDocument* document_ = nullptr;
    int id_ = 0;
  };

  explicit ScenarioDocument(size_t historyLimit = EditHistory::kDefaultLimit);
  ScenarioDocument(const ScenarioDocument&) = delete;
  ScenarioDocument& operator=(const ScenarioDocument&) = delete;

  // The model is changed by the edit operations, which record what they did in a step; the
  // step then comes here. Windows read it through this reference, which stays valid for the
  // document's life, also across Replace.
  Scenario& Model() { return model_; }
  const Scenario& Model() const { return model_; }
  const EditHistory& History() const { return history_; }
  const std::string& Path() const { return model_.ScenarioPath; }
  // The text the scenario was read from: the writer takes what the editor does not own from it.
  const std::string& LoadedText() const { return model_.LoadedText; }
  bool Saved() const { return history_.AtSavedState(); }

  // Records an applied step (an empty one is dropped), marks the document unsaved and tells
  // every listener what the step changed. source is passed on in the change.
  void Apply(EditStep step, const void* source = nullptr);
  // False, and no change announced, when there is nothing to undo or redo.
  bool Undo();
  bool Redo();
  // A fresh merge id for the steps of one gesture (see EditStep::SetMergeId).
  unsigned long long NewGestureId() { return ++lastGesture_; }

  // Opening or making another scenario: the model with its text and path replaced, a new
  // history that counts as saved.
  void Replace(Scenario&& model);
  // After a successful save to path.
  void MarkSaved(const std::string& path);

  [[nodiscard]] Subscription Listen(Listener listener);

 private:
  void Announce(const DocumentChange& change);

  Scenario model_;
  EditHistory history_;
  unsigned long long lastGesture_ = 0;
  struct Entry {
    int Id;
    std::shared_ptr<Listener> Call;
  };
  std::vector<Entry> listeners_;
  int lastListener_ = 0;
};

}  // namespace brindle
