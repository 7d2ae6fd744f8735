#pragma once
// A scenario built in code, the shipped catalogue, a scripted Feedback and a history that keeps
// every step the windows hand over.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editors/trigger_editor.h"
#include "model/edit_history.h"
#include "support/test_support.h"

namespace brindle::test {

inline Trigger NamedTrigger(const std::string& name) {
  Trigger t;
  t.Name = name;
  return t;
}

inline TeamType NamedTeam(const std::string& name) {
  TeamType t;
  t.Name = name;
  t.Priority = 7;
  return t;
}

// Index of the event or action type of that name in the catalogue.
template <class Table>
int TypeNamed(const Table& table, const std::string& name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].Name == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no type " << name;
  return 0;
}

class EditorTest : public ::testing::Test {
 protected:
  std::unique_ptr<Scenario> owned = std::make_unique<Scenario>();
  Scenario& s = *owned;
  Catalogue c = ShippedCatalogue();
  ScriptedFeedback feedback;
  EditHistory history;
  std::vector<std::string> stepNames;

  EditorTest() { std::fill(s.Waypoints.begin(), s.Waypoints.end(), int16_t{-1}); }

  EditorLinks Links() {
    return {s,
            c,
            feedback,
            [this](EditStep&& step) {
              stepNames.push_back(step.Name());
              history.Push(std::move(step));
            },
            {}};
  }
  std::vector<int> MessageNumbers() const {
    std::vector<int> numbers;
    for (const ShownBox& box : feedback.Boxes) numbers.push_back(box.Number);
    return numbers;
  }
};

}  // namespace brindle::test
