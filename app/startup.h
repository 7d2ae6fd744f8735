#pragma once
// Start-up in its fixed order: the program folder, the catalogue, the pictures, then the windows,
// each created once. The Editor owns the state and hands references to the windows.

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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

// What start-up reads before any window exists: the catalogue with the user's trigger types,
// and the scenario the command line names, drawn with the built-in pictures.
struct StartupScenario {
  std::filesystem::path Path;
  Scenario Model;
  std::uintmax_t FileSize = 0;  // as read: a later save asks when another program changed it
  std::filesystem::file_time_type FileTime{};
  // Its theater's pictures and the map drawn with them, with the options and filters it was
  // drawn with; not Ready and null when the pictures failed (the open says why).
  PreparedArt Art;
  MapViewState View;
};
struct StartupRead {
  AppPaths Paths;
  bool CatalogueRead = false;
  Catalogue Tables;
  std::optional<std::string> TriggerTypesError;  // the user's trigger types file was not taken
  // Only a file that opens with nothing to say: otherwise the main window opens it as any other
  // and says why over itself.
  std::optional<StartupScenario> Opened;
};

// The reading on the caller's thread.
StartupRead ReadAtStart(const StartupInputs& inputs);

// The same reading on a thread of its own, begun before the application object so that it runs
// while Qt connects to the display and the windows are built. The pictures wait for the
// application object, which the painting of the generated ones and the labels' font need:
// ApplicationReady says it is there.
class StartupReading {
 public:
  explicit StartupReading(StartupInputs inputs);
  ~StartupReading();
  StartupReading(const StartupReading&) = delete;
  StartupReading& operator=(const StartupReading&) = delete;

  const StartupInputs& Inputs() const { return inputs_; }
  void ApplicationReady();
  // Wait for their part of the reading and hand it over once: the paths and the catalogue
  // first (without Opened), then the scenario.
  StartupRead TakeCatalogue();
  std::optional<StartupScenario> TakeScenario();

 private:
  StartupInputs inputs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool applicationReady_ = false;
  bool abandoned_ = false;  // no application object comes: the pictures are left to the open
  bool catalogueDone_ = false;
  bool scenarioDone_ = false;
  StartupRead catalogue_;
  std::optional<StartupScenario> scenario_;
  std::thread thread_;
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

  // 0 once the main window is shown; otherwise the exit code, after the failure's box. The
  // reading, when given for the same inputs, is taken instead of reading again.
  int Start(const StartupInputs& inputs, StartupReading* reading = nullptr);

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
// The running program's file, as the application object would give it, before that exists;
// empty when the system does not tell.
std::filesystem::path RunningProgramFile();
std::filesystem::path UserConfigDir();

}  // namespace brindle
