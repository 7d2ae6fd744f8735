#pragma once
// Start-up in its fixed order: the program folder, the catalogue, the pictures, then the windows,
// each created once. The Editor owns the state and hands references to the windows.

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/app_paths.h"
#include "app/game_directories.h"
#include "mapview/map_view_state.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_document.h"
#include "model/scenario_model.h"

namespace brindle {

class ProgressWindow;
class MainWindow;
class QtFeedback;

struct StartupInputs {
  std::filesystem::path ProgramDir;
  std::filesystem::path UserConfigDir;               // for the options when ProgramDir is read-only
  std::optional<std::filesystem::path> OpenAtStart;  // `brindlewood FILE`
  bool CanAsk = true;  // false where no window can be answered: the options do not open
};

// Exit codes of a start that cannot go on.
inline constexpr int kExitCatalogue = 2;
inline constexpr int kExitPictures = 3;

class Editor {
 public:
  // boxes answers what start-up asks and the windows show; null: message boxes on screen.
  explicit Editor(Feedback* boxes = nullptr);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // 0 once the main window is shown; otherwise the exit code, after the failure's box.
  int Start(const StartupInputs& inputs);

  AppPaths Paths;
  Catalogue Tables;
  // The open scenario; the windows hold references into it, so opening another file replaces
  // its contents, never the document itself.
  ScenarioDocument Document;
  Scenario& Model = Document.Model();
  const EditHistory& History = Document.History();
  MapViewState View;
  PreparedArt Art;
  SwitchablePictures Pictures;  // the built-in pictures or the installed game's
  GameDirectories Directories;
  std::unique_ptr<ProgressWindow> Progress;
  std::unique_ptr<MainWindow> Map;
  Feedback& Messages() { return *messages_; }

 private:
  std::unique_ptr<QtFeedback> ownFeedback_;
  Feedback* messages_;
};

// The program folder as the program finds it: the current folder when it holds init.dat, else
// the executable's folder.
std::filesystem::path FindProgramDir(const QString& applicationFilePath);
std::filesystem::path UserConfigDir();

}  // namespace brindle
