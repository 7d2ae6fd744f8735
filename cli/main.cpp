// brindle-cli: batch commands over the editor's core (info, roundtrip, render).

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/file_layer.h"
#include "scenario_io/scenario_loader.h"

namespace {

void PrintUsage(std::ostream& err) {
  err << "usage: brindle-cli COMMAND ARGUMENTS\n";
  for (const auto& command : brindle::cli::Commands()) {
    err << "  brindle-cli " << command.Name << " " << command.Arguments << "\n      "
        << command.Summary << "\n";
  }
}

int Run(int argc, char** argv) {
  using namespace brindle::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (!command || args.size() - 1 < command->MinArguments ||
      args.size() - 1 > command->MaxArguments) {
    if (!args.empty() && !command)
      std::cerr << "brindle-cli: unknown command '" << args[0] << "'\n";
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
  return command->Run(context, std::span<const std::string>(args).subspan(1));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "brindle-cli: " << e.what() << "\n";
    return brindle::cli::kExitFailure;
  }
}
