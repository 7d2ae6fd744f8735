#include "app/startup.h"

#include <QScreen>
#include <QStandardPaths>

#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/progress_window.h"
#include "app/qt_feedback.h"
#include "mapview/tile_atlas.h"

namespace brindle {

Editor::Editor(Feedback* boxes) : Progress(std::make_unique<TForm3>()) {
  if (!boxes) {
    ownFeedback_ = std::make_unique<QtFeedback>(nullptr, Progress.get());
    boxes = ownFeedback_.get();
  }
  messages_ = boxes;
}

Editor::~Editor() {
  Map.reset();  // its destruction removes level.tmp while the paths still exist
}

int Editor::Start(const StartupInputs& inputs) {
  Paths = ResolveAppPaths(inputs.ProgramDir, inputs.UserConfigDir);
  if (!LoadCatalogue(Tables, Paths.CatalogueFile(), *messages_)) return kExitCatalogue;
  if (!PrepareFixedPictures(Art, Pictures, *messages_)) return kExitPictures;
  Progress->SetBackground(Art.Hintergr);

  Map = std::make_unique<TMap>(EditorContext{Paths, Tables, Model, View, Art, Pictures, History,
                                             Directories, *messages_, *Progress});
  if (ownFeedback_) ownFeedback_->SetOwner(Map.get());
  PrepareOptionsFile(Paths);
  // Where the statistics and options window is created: the directory options are read.
  ReadDirectories(Paths.OptionsFile(), Paths.ProgramDir, Directories, *messages_);
  Map->CreateLaterWindows();
  // Without a window manager a maximised window keeps its hinted size: give it the screen.
  if (QScreen* screen = Map->screen()) Map->setGeometry(screen->availableGeometry());
  Map->showMaximized();
  Map->MapView->FormResize();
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
