// brindle-cli render: the map picture or the explorer's preview as a PNG, drawn headless.
#include <stdlib.h>

#include <QGuiApplication>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "cli/cli_commands.h"
#include "gamedata/game_files.h"
#include "mapview/map_export.h"
#include "mapview/png_writer.h"
#include "scenario_io/ini_file.h"

namespace brindle::cli {
namespace {

struct RenderOptions {
  FileCommandLine Line;
  std::string Output;
  bool Preview = false;
  ViewFilters Filters{true, true, true, true};
  std::string GameDir;  // the installed game whose pictures are drawn; empty: our own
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
  auto option = [&](std::span<const std::string> a, size_t i, std::string& error) -> size_t {
    const std::string& arg = a[i];
    const bool hasValue = i + 1 < a.size();
    if (arg == "--preview") {
      o.Preview = true;
      return 1;
    }
    if (arg != "-o" && arg != "--filters" && arg != "--game-dir") return 0;
    if (!hasValue) {
      error = arg + " needs a value";
    } else if (arg == "--game-dir") {
      o.GameDir = a[i + 1];
    } else if (arg == "-o") {
      o.Output = a[i + 1];
    } else if (!ParseFilters(a[i + 1], o.Filters)) {
      error = "unknown filter in '" + a[i + 1] + "'";
    }
    return 2;
  };
  if (std::string error = ParseFileCommandLine(args, o.Line, option); !error.empty()) return error;
  if (o.Output.empty()) return "no output picture given (-o OUT.png)";
  return {};
}

// Where each input's picture goes: OUT itself for one input, unless OUT is a folder (or ends in
// a separator); for several, FOLDER/NAME.png. Empty on success, else the reason.
std::string PicturePaths(const RenderOptions& o, std::vector<std::string>& paths) {
  namespace fs = std::filesystem;
  const std::vector<std::string>& inputs = o.Line.Files;
  std::error_code ec;
  const bool folder =
      inputs.size() > 1 || o.Output.ends_with('/') || fs::is_directory(o.Output, ec);
  if (!folder) {
    paths = {o.Output};
    return {};
  }
  std::string suffix = fs::path(o.Output).extension().string();
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (inputs.size() > 1 && suffix == ".png" && !fs::is_directory(o.Output, ec)) {
    return "several files are drawn into a folder, not into the picture " + o.Output;
  }
  std::map<std::string, std::string> taken;  // picture name -> input
  for (const std::string& input : inputs) {
    const fs::path stem = fs::path(input).stem();
    if (stem.empty()) return "no picture name for '" + input + "'";
    const std::string path = (fs::path(o.Output) / stem).string() + ".png";
    auto [it, added] = taken.emplace(path, input);
    if (!added) return "'" + it->second + "' and '" + input + "' would both be drawn to " + path;
    paths.push_back(path);
  }
  return {};
}

// Labels need a GUI application; a command-line tool never opens a window. Qt looks for a
// display server in the user's runtime folder and warns when XDG_RUNTIME_DIR is unset (as for
// root in a container): then the program lends it a private empty folder of its own, removed
// when the application goes.
class HeadlessApplication {
 public:
  HeadlessApplication() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      std::error_code ec;
      std::string pattern =
          (std::filesystem::temp_directory_path(ec) / "brindle-cli-XXXXXX").string();
      if (ec) pattern = "/tmp/brindle-cli-XXXXXX";
      if (::mkdtemp(pattern.data())) {  // mode 0700, as Qt wants it
        runtimeDir_ = pattern;
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir_));
      }
    }
    static int argc = 1;
    static char name[] = "brindle-cli";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  ~HeadlessApplication() {
    app_.reset();
    if (!runtimeDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(runtimeDir_, ec);
      qunsetenv("XDG_RUNTIME_DIR");
    }
  }
  HeadlessApplication(const HeadlessApplication&) = delete;
  HeadlessApplication& operator=(const HeadlessApplication&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
  std::string runtimeDir_;
};

// Written as every file of the program is (beside the old picture and renamed over it, only
// over a regular file), band by band while the rest is still deflated; empty on success, else
// the reason. The program's own encoder: Qt's spends most of a render choosing row filters for
// a picture of tens of megabytes.
std::string WritePng(const QImage& picture, const std::string& path) {
  std::string error;
  if (WritePngFile(picture, path, &error)) return {};
  const std::string named = path + ": ";  // the caller names the file already
  return error.rfind(named, 0) == 0 ? error.substr(named.size()) : error;
}

int RenderOne(Context& context, const RenderOptions& options, const std::string& input,
              const std::string& output, const std::shared_ptr<const gamedata::GameFiles>& game) {
  auto scenario = std::make_unique<Scenario>();
  LoadResult result;
  if (!LoadScenarioFile(context, input, *scenario, result)) return kExitFailure;
  ResourcePictureSource ownArt;
  std::optional<GamePictureSource> gameArt;
  if (game) gameArt.emplace(game, context.catalogue, ownArt);
  PictureSource& pictures = gameArt ? static_cast<PictureSource&>(*gameArt) : ownArt;
  QImage picture =
      options.Preview
          ? RenderPreviewPicture(*scenario, context.catalogue, pictures, context.feedback)
          : RenderMapPicture(*scenario, context.catalogue, pictures, context.feedback,
                             options.Filters, context.display);
  if (picture.isNull()) {
    context.err << "brindle-cli render: the program's pictures could not be prepared\n";
    return kExitFailure;
  }
  if (std::string error = WritePng(picture, output); !error.empty()) {
    context.err << "brindle-cli render: cannot write " << output << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunRender(Context& context, std::span<const std::string> args) {
  RenderOptions options;
  std::vector<std::string> paths;
  std::string error = ParseRenderOptions(args, options);
  if (error.empty()) error = PicturePaths(options, paths);
  if (!error.empty()) return UsageError(context, "render", error);
  if (paths.size() > 1 || paths[0] != options.Output) {
    std::error_code ec;
    std::filesystem::create_directories(options.Output, ec);
    if (ec && !std::filesystem::is_directory(options.Output)) {
      context.err << "brindle-cli render: cannot make the folder " << options.Output << ": "
                  << ec.message() << "\n";
      return kExitFailure;
    }
  }
  HeadlessApplication app;
  ResourcePictureSource resources;  // the pictures' resources are registered before any thread
  std::shared_ptr<const gamedata::GameFiles> game;
  if (!options.GameDir.empty()) {
    std::string reason;
    auto source =
        GamePictureSource::FromFolder(options.GameDir, context.catalogue, resources, &reason);
    if (!source) {
      context.err << "brindle-cli render: no game graphics in " << options.GameDir << ": " << reason
                  << "\n";
      return kExitFailure;
    }
    game = source->SharedFiles();
  }
  FileCommandLine line = options.Line;
  return RunOverFiles(context, line, [&](Context& file, size_t i) {
    return RenderOne(file, options, line.Files[i], paths[i], game);
  });
}

}  // namespace brindle::cli
