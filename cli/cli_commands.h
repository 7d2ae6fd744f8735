#pragma once
// The commands of brindle-cli over the same core as the editor.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_batch.h"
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

// The short usage (wrong command lines, on stderr) and the full help (--help, on stdout).
void PrintUsage(std::ostream& out);
void PrintHelp(std::ostream& out);
// "brindle-cli COMMAND: message", then the usage; returns kExitUsage.
int UsageError(Context& context, std::string_view command, const std::string& message);

// The arguments of a command over many files: the files in the order given and -j N.
struct FileCommandLine {
  std::vector<std::string> Files;
  unsigned Threads = 0;  // 0: the CPUs the process may use
};
// The command's own options: called for an argument starting with '-' at args[i]; returns how
// many arguments it took (1 or 2), or 0 when the option is not the command's; sets error for a
// bad value.
using OptionParser =
    std::function<size_t(std::span<const std::string> args, size_t i, std::string& error)>;
// Splits FILE... from the options ("--" ends them); empty on success, else the reason.
std::string ParseFileCommandLine(std::span<const std::string> args, FileCommandLine& line,
                                 const OptionParser& option);
// Runs work(context, i) for every file i of line: each file gets a Context of its own whose
// output is handed on in the order given. Returns the worst exit code.
// before(report) runs on the calling thread ahead of each file's output.
int RunOverFiles(Context& context, const FileCommandLine& line,
                 const std::function<int(Context& file, size_t index)>& work,
                 const std::function<void(const FileReport& report)>& before = nullptr);

// One JSON summary per file; exit 1 when any file cannot be read.
int RunInfo(Context& context, std::span<const std::string> args);
// Exit 0 when no rule fires, 1 when any does, kExitUnreadable for a file it cannot read; over
// many files the worst of them.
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
