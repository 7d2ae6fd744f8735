/*
 * Test helpers that stand in for the user and give tests access to files. The feedback class
 * records each box it is shown and answers questions from a queue, so a test fills the queue first
 * and reads the transcript afterwards. The corpus functions build on one another, from the folder
 * to the sorted list to a list that is never empty, and share one check that turns absent files
 * into a failure when the environment demands them.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "scenario_io/catalogue_file.h"

namespace brindle::test {

// The number is held only for the length of the base call, so a box shown from inside it is
// recorded with that number and a later direct box gets 0.
int ScriptedFeedback::ShowCatalogueMessage(int number, int style) {
  pendingNumber_ = number;
  int answer = Feedback::ShowCatalogueMessage(number, style);
  pendingNumber_ = 0;
  return answer;
}

int ScriptedFeedback::ShowBox(std::string_view caption, std::string_view text, int style) {
  Boxes.push_back({pendingNumber_, std::string(caption), std::string(text), style});
  return Answer(style);
}

// Only yes/no styles use up an answer: with one queued Yes, an OK box followed by a question still
// gives the question that Yes.
int ScriptedFeedback::Answer(int style) {
  if ((style & 0x0F) != kStyleYesNo) return kButtonOk;
  if (Answers.empty()) return kButtonNo;
  int answer = Answers.front();
  Answers.pop_front();
  return answer;
}

namespace {

std::filesystem::path NamedCorpusDir() {
  // A variable that is set but empty counts as unset.
  const char* env = std::getenv("BRINDLE_CORPUS");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(BRINDLE_DEFAULT_CORPUS);
}

// Outside a test (a parameter list built before main) there is nothing to fail; the test that
// then runs on the placeholder asks again.
void FailWhenRequired(const std::string& problem) {
  if (CorpusRequired() && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
    ADD_FAILURE() << problem << " and BRINDLE_REQUIRE_CORPUS=1";
  }
}

}  // namespace

bool CorpusRequired() {
  const char* env = std::getenv("BRINDLE_REQUIRE_CORPUS");
  return env && std::string_view(env) == "1";
}

std::filesystem::path CorpusDir() {
  std::filesystem::path dir = NamedCorpusDir();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return dir;
  FailWhenRequired("the corpus folder " + dir.string() + " is missing");
  return {};
}

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  auto dir = CorpusDir();
  // A missing folder was already reported by CorpusDir, so returning here avoids a second failure.
  if (dir.empty()) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the parameter order stable between
  // runs.
  std::sort(files.begin(), files.end());
  if (files.empty()) FailWhenRequired("the corpus folder " + dir.string() + " holds no file");
  return files;
}

std::vector<std::filesystem::path> CorpusFilesOrPlaceholder() {
  std::vector<std::filesystem::path> files = CorpusFiles();
  if (files.empty()) files.emplace_back();
  return files;
}

std::filesystem::path ShippedInitDat() {
  return std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat";
}

const Catalogue& ShippedCatalogue() {
  // Built on the first call and shared from then on. If the load throws, the next call tries
  // again.
  static const Catalogue catalogue = [] {
    Catalogue c;
    ScriptedFeedback feedback;
    if (!LoadCatalogue(c, ShippedInitDat())) {
      throw std::runtime_error("the shipped init.dat does not load");
    }
    return c;
  }();
  return catalogue;
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("brindle-test-" + std::to_string(rd()) + std::to_string(attempt));
    // False means the name is already taken, so another is tried; other errors throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only folders made by tests must become writable again to be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // This runs before the increment, so a closed subfolder is opened before the iterator descends
    // into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The iterator yields only what lies inside, so the top folder needs its own call.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are on every platform.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

}  // namespace brindle::test
