// brindle-cli: batch commands over the editor's core (info, check, roundtrip, render).

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/file_layer.h"
#include "scenario_io/scenario_loader.h"

namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Help, version and command line errors are settled before init.dat is read, so they work without
// a catalogue. The command runs last, and its return value becomes the exit code of the process.
int Run(int argc, char** argv) {
  using namespace brindle::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && IsHelp(args[0])) {
    PrintHelp(std::cout);
    return kExitOk;
  }
  if (!args.empty() && args[0] == "--version") {
    // BRINDLE_VERSION must be a string literal, since it is joined to its neighbours by literal
    // concatenation.
    std::cout << "brindle-cli " BRINDLE_VERSION "\n";
    return kExitOk;
  }
  const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (!command) {
    if (!args.empty() && args[0].starts_with('-')) {
      std::cerr << "brindle-cli: unknown option '" << args[0] << "'\n";
    } else if (!args.empty()) {
      std::cerr << "brindle-cli: unknown command '" << args[0] << "'\n";
    }
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  // "brindle-cli check --help": the help, unless it comes after "--" as a file's name.
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (IsHelp(args[i])) {
      PrintHelp(std::cout);
      return kExitOk;
    }
  }
  // args[0] is the command itself and is not counted. The subtraction cannot wrap, because a
  // command was found and args is therefore not empty.
  if (args.size() - 1 < command->MinArguments || args.size() - 1 > command->MaxArguments) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  StderrFeedback feedback(std::cerr);
  auto initDat = brindle::ProgramDirFor(argv[0]) / "init.dat";
  brindle::Catalogue catalogue;
  std::string error;
  if (!brindle::LoadCatalogue(catalogue, initDat, &error)) {
    std::cerr << "brindle-cli: the catalogue " << error << "\n";
    return kExitFailure;
  }
  // An interrupted save leaves no temporary file behind.
  brindle::RemoveTemporaryPathsOnSignals();
  const brindle::DisplayOptions display = brindle::ReadDisplayOptions(initDat);
  Context context{catalogue, display, feedback, std::cout, std::cerr};
  // The span drops the command's name and points into args, which lives until the command has
  // returned.
  return command->Run(context, std::span<const std::string>(args).subspan(1));
}

}  // namespace

int main(int argc, char** argv) {
  // A standard exception, such as running out of memory, ends as one line on stderr and exit code
  // 1 instead of std::terminate.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "brindle-cli: " << e.what() << "\n";
    return brindle::cli::kExitFailure;
  }
}
