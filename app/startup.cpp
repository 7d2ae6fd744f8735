#include "app/startup.h"

#include <QScreen>
#include <QStandardPaths>

#include "app/game_graphics.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/progress_window.h"
#include "app/qt_feedback.h"
#include "app/window_layout.h"
#include "mapview/tile_atlas.h"
#include "missions/options_file.h"
#include "missions/statistics_window.h"
#include "scenario_io/catalogue_file.h"

namespace brindle {
Editor::Editor(Feedback* boxes) {
  if (!boxes) {
    // The progress window comes third at start-up; until then the boxes have no progress.
    ownFeedback_ = std::make_unique<QtFeedback>(nullptr, nullptr);
    boxes = ownFeedback_.get();
  }
  messages_ = boxes;
}

Editor::~Editor() {
  Map.reset();  // before the state its windows refer to
}

int Editor::Start(const StartupInputs& inputs) {
  Paths = ResolveAppPaths(inputs.ProgramDir, inputs.UserConfigDir);
  if (!LoadCatalogue(Tables, Paths.CatalogueFile())) {
    messages_->ShowCatalogueMessage(12, kIconStop | kStyleOk);
    return kExitCatalogue;
  }
  // A user's trigger types (a patched game's actions) join the tables before any window uses
  // them; a file that cannot be taken is said and left out.
  if (!inputs.UserConfigDir.empty()) {
    const std::filesystem::path types = inputs.UserConfigDir / kTriggerTypesFileName;
    std::error_code ec;
    std::string error;
    Tables.ExtraTypesFile = types.string();
    if (std::filesystem::exists(types, ec) && !LoadTriggerTypeFile(Tables, types, &error)) {
      messages_->ShowBox("Trigger types", error + "\rThe editor goes on without them.",
                         kIconInformation | kStyleOk);
    }
  }
  if (!PrepareFixedPictures(Art, Pictures, *messages_)) return kExitPictures;

  Map = std::make_unique<MainWindow>(
      EditorContext{Paths, Tables, Document, Model, View, Art, Pictures, Directories, *messages_});
  if (ownFeedback_) ownFeedback_->SetOwner(Map.get());
  PrepareOptionsFile(Paths);
  // The Options page saves into this file: the user's copy where the program folder is not
  // writable, so the user's colours and switches are there.
  View.Options = ReadDisplayOptions(Paths.OptionsFile());
  // The main window shows before the next window exists, so the options open over it.
  // Without a window manager a maximised window keeps its hinted size: give it the screen.
  // The size the user left it at, else the whole screen.
  if (RestoreWindowGeometry(*Map)) {
    Map->show();
  } else {
    if (QScreen* screen = Map->screen()) Map->setGeometry(screen->availableGeometry());
    Map->showMaximized();
  }
  Map->MapView->resizeView();
  Map->CreateStatisticsWindow();
  ReadDirectories(Paths.OptionsFile(), Paths.ProgramDir, Directories, *messages_);
  // What is missing is said on the start page, with a button to the Options page.
  Map->UpdateStartNotice();
  InstallGameGraphics(*this);
  Progress = std::make_unique<ProgressWindow>();
  Progress->SetBackground(Art.Background);
  if (ownFeedback_) ownFeedback_->SetProgressWindow(Progress.get());
  Map->CreateLaterWindows(*Progress);
  if (inputs.OpenAtStart) Map->OpenFile(*inputs.OpenAtStart);
  return 0;
}

std::filesystem::path FindProgramDir(const QString& applicationFilePath) {
  return ProgramDirFor(applicationFilePath.toStdString());
}

std::filesystem::path UserConfigDir() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}

}  // namespace brindle
