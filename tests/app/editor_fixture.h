#pragma once
// A started editor in a program folder of its own, answering its boxes from a script.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/qt_feedback.h"
#include "app/startup.h"
#include "model/new_scenario.h"
#include "support/test_support.h"

namespace brindle::test {

// ScriptedFeedback answers only Yes/No questions from its script; this one also answers the
// Save/Discard/Cancel question.
class EditorFeedback : public ScriptedFeedback {
 public:
  int ShowBox(std::string_view caption, std::string_view text, int style) override {
    if ((style & 0x0F) != kStyleYesNoCancel && (style & 0x0F) != kStyleOverwriteSaveAsCancel) {
      return ScriptedFeedback::ShowBox(caption, text, style);
    }
    Boxes.push_back({0, std::string(caption), std::string(text), style});
    if (Answers.empty()) return kButtonCancel;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  int CountOf(std::string_view caption) const {
    int n = 0;
    for (const ShownBox& b : Boxes) n += b.Caption == caption;
    return n;
  }
};

// The shipped init.dat with the directory options pointing into dir.
std::string InitDatWithDirectories(const std::filesystem::path& dir);

// The largest corpus file (every kind of record) and a small one; empty without the corpus.
std::filesystem::path LargeCorpusFile();
std::filesystem::path SmallCorpusFile();

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// What `brindle-cli roundtrip` writes for the file: loaded and saved unchanged.
std::string RoundTripBytes(const std::filesystem::path& file);

// Once the next modal window runs, inspect sees it and it is closed (rejected); the caller then
// starts the window. Nothing runs when no modal window comes within a few seconds.
void InspectNextModal(std::function<void(QWidget* modal)> inspect);

// The grid cell at a column and row.
inline int Cell(int column, int row) { return row * kGridColumns + column; }

class EditorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
  void SetUp() override;
  void TearDown() override;

  // A corpus file copied into the missions folder, so a test may change it.
  std::filesystem::path CopyToMissions(const std::filesystem::path& source,
                                       const std::string& name = {});
  // Opens a file as the explorer's Open would; false when the corpus is missing.
  bool Open(const std::filesystem::path& path);
  MainWindow& Map() { return *editor->Map; }
  std::string SaveBytes(const std::string& name);
  // Makes a new scenario through File > New Scenario, its dialog answered with these settings.
  void MakeNewScenario(const NewScenarioSettings& settings);
  // The main window on screen at a size that shows the map beside every dock.
  void ShowMap();

  TempDir dir;
  std::filesystem::path programDir;
  std::filesystem::path missionDir;
  EditorFeedback feedback;
  std::unique_ptr<Editor> editor;
};

}  // namespace brindle::test
