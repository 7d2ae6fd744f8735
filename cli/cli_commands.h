#pragma once
// The commands of brindle-cli over the same core as the editor.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "model/display_options.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::cli {

// Boxes and messages go to stderr with their text; every question is answered No.
class StderrFeedback : public Feedback {
 public:
  explicit StderrFeedback(std::ostream& err) : err_(err) {}
  int ShowBox(std::string_view caption, std::string_view text, int style) override;
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}

 private:
  std::ostream& err_;
};

// The commands keep the loaded file's text in memory (Scenario::LoadedText): nothing of
// theirs is left on disk, whatever ends them.
struct Context {
  const Catalogue& catalogue;
  const DisplayOptions& display;  // the colours of init.dat's OPTIONS
  StderrFeedback& feedback;
  std::ostream& out;
  std::ostream& err;
};

using CommandFunction = int (*)(Context& context, std::span<const std::string> args);

struct Command {
  std::string_view Name;
  std::string_view Arguments;  // for the usage text
  size_t MinArguments;
  size_t MaxArguments;
  std::string_view Summary;
  CommandFunction Run;
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

int RunInfo(Context& context, std::span<const std::string> args);
// Exit 0 when no rule fires, 1 when any does, kExitUnreadable for a file it cannot read.
int RunCheck(Context& context, std::span<const std::string> args);
int RunRoundtrip(Context& context, std::span<const std::string> args);
int RunRender(Context& context, std::span<const std::string> args);

// Loads the file into a fresh model; false after a clear message on stderr when it cannot.
bool LoadScenarioFile(Context& context, const std::string& file, Scenario& scenario,
                      LoadResult& result);

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;

}  // namespace brindle::cli
