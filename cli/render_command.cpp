// brindle-cli render: the map picture or the explorer's preview as a PNG, drawn headless.
#include <QGuiApplication>
#include <memory>
#include <ostream>

#include "cli/cli_commands.h"
#include "mapview/map_export.h"
#include "mapview/png_writer.h"
#include "scenario_io/ini_file.h"

namespace brindle::cli {
namespace {

struct RenderOptions {
  std::string Input;
  std::string Output;
  bool Preview = false;
  ViewFilters Filters{true, true, true, true};
};

bool ParseFilters(std::string_view list, ViewFilters& filters) {
  filters = {false, false, false, false};
  if (list == "none") return true;
  for (const std::string& name : SplitFields(list, ',')) {
    if (name == "units") {
      filters.Units = true;
    } else if (name == "waypoints") {
      filters.Waypoints = true;
    } else if (name == "celltriggers") {
      filters.CellTrigger = true;
    } else if (name == "terrain") {
      filters.Terrain = true;
    } else {
      return false;
    }
  }
  return true;
}

// An error text, or empty when the arguments are good.
std::string ParseRenderOptions(std::span<const std::string> args, RenderOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool hasValue = i + 1 < args.size();
    if (arg == "-o" && hasValue) {
      o.Output = args[++i];
    } else if (arg == "--preview") {
      o.Preview = true;
    } else if (arg == "--filters" && hasValue) {
      if (!ParseFilters(args[++i], o.Filters)) return "unknown filter in '" + args[i] + "'";
    } else if (!arg.empty() && arg[0] != '-' && o.Input.empty()) {
      o.Input = arg;
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  if (o.Input.empty()) return "no scenario file given";
  if (o.Output.empty()) return "no output picture given (-o OUT.png)";
  return {};
}

// Labels need a GUI application; a command-line tool never opens a window.
std::unique_ptr<QGuiApplication> HeadlessApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "brindle-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// Written as every file of the program is (WriteFileAtomically: beside the old picture and
// renamed over it, only over a regular file); empty on success, else the reason. The program's
// own encoder: Qt's spends most of a render choosing row filters for a picture of tens of
// megabytes.
std::string WritePng(const QImage& picture, const std::string& path) {
  const QByteArray bytes = EncodePng(picture);
  if (bytes.isEmpty()) return "not enough memory to encode the picture";
  std::string error;
  if (WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size()), &error)) {
    return {};
  }
  const std::string named = path + ": ";  // the caller names the file already
  return error.rfind(named, 0) == 0 ? error.substr(named.size()) : error;
}

}  // namespace

int RunRender(Context& context, std::span<const std::string> args) {
  RenderOptions options;
  if (std::string error = ParseRenderOptions(args, options); !error.empty()) {
    context.err << "brindle-cli render: " << error << "\n";
    return kExitUsage;
  }
  auto app = HeadlessApplication();
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, options.Input, *scenario, result)) return kExitFailure;
  ResourcePictureSource pictures;
  QImage picture =
      options.Preview
          ? RenderPreviewPicture(*scenario, context.catalogue, pictures, context.feedback)
          : RenderMapPicture(*scenario, context.catalogue, pictures, context.feedback,
                             options.Filters, context.display);
  if (picture.isNull()) {
    context.err << "brindle-cli render: the program's pictures could not be prepared\n";
    return kExitFailure;
  }
  if (std::string error = WritePng(picture, options.Output); !error.empty()) {
    context.err << "brindle-cli render: cannot write " << options.Output << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace brindle::cli
