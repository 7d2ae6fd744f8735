#pragma once
// Shared test helpers: a Feedback with scripted answers and a transcript, the corpus folder,
// the shipped catalogue and private temporary folders.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "model/feedback.h"
#include "model/game_catalogue.h"

namespace brindle::test {

struct ShownBox {
  int Number = 0;  // 0 for a box with its own caption
  std::string Caption;
  std::string Text;
  int Style = 0;
};

class ScriptedFeedback : public Feedback {
 public:
  std::deque<int> Answers;  // answers to questions, in order; No when empty
  std::vector<ShownBox> Boxes;
  std::vector<std::string> Stages;
  std::vector<int> Progress;

  int ShowCatalogueMessage(int number, int style) override;
  int ShowBox(std::string_view caption, std::string_view text, int style) override;
  void ShowStage(std::string_view text) override { Stages.emplace_back(text); }
  void SetProgress(int position) override { Progress.push_back(position); }
  void BeginProgressWindow() override {
    ++ProgressWindowShows;
    ProgressWindowVisible = true;
  }
  void EndProgressWindow() override { ProgressWindowVisible = false; }
  int ProgressWindowShows = 0;
  bool ProgressWindowVisible = false;

 private:
  int Answer(int style);
  int pendingNumber_ = 0;
};

// The corpus folder (BRINDLE_CORPUS overrides it); empty when it is absent. With
// BRINDLE_REQUIRE_CORPUS=1 a missing or empty folder also fails the running test, so a run
// cannot pass by skipping the real files.
std::filesystem::path CorpusDir();
std::vector<std::filesystem::path> CorpusFiles();
// For parameterised tests: the corpus files, or one empty path, so that a run without them
// still shows the test, skipped or failed, instead of losing it.
std::vector<std::filesystem::path> CorpusFilesOrPlaceholder();
bool CorpusRequired();
std::filesystem::path ShippedInitDat();
// The shipped catalogue, loaded once.
const Catalogue& ShippedCatalogue();

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& data);

}  // namespace brindle::test
