#include "app/startup.h"

#include <QScreen>
#include <QStandardPaths>

#ifdef BRINDLE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "app/game_graphics.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/progress_window.h"
#include "app/qt_feedback.h"
#include "app/window_layout.h"
#include "mapview/map_view.h"
#include "mapview/tile_atlas.h"
#include "missions/options_file.h"
#include "missions/statistics_window.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"

namespace brindle {
namespace {

// The early reading cannot show a box: one that comes leaves the file to the main window's own
// open, which shows it where the user sees it.
class QuietFeedback : public Feedback {
 public:
  bool Said = false;
  int ShowBox(std::string_view, std::string_view, int style) override {
    Said = true;
    return (style & 0x0F) == kStyleYesNo ? kButtonNo : kButtonOk;
  }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

void ReadCatalogueAtStart(const StartupInputs& inputs, StartupRead& read) {
  read.Paths = ResolveAppPaths(inputs.ProgramDir, inputs.UserConfigDir);
  read.CatalogueRead = LoadCatalogue(read.Tables, read.Paths.CatalogueFile());
  // A user's trigger types (a patched game's actions) join the tables before anything uses them.
  if (!read.CatalogueRead || inputs.UserConfigDir.empty()) return;
  const std::filesystem::path types = inputs.UserConfigDir / kTriggerTypesFileName;
  read.Tables.ExtraTypesFile = types.string();
  std::error_code ec;
  std::string error;
  if (std::filesystem::exists(types, ec) && !LoadTriggerTypeFile(read.Tables, types, &error)) {
    read.TriggerTypesError = error;
  }
}

// picturesMayStart waits until the pictures may be made; false: they are left to the open.
template <typename Wait>
std::optional<StartupScenario> ReadScenarioAtStart(const StartupInputs& inputs,
                                                   const StartupRead& read,
                                                   const Wait& picturesMayStart) {
  if (!read.CatalogueRead || !inputs.OpenAtStart) return std::nullopt;
  const std::filesystem::path& path = *inputs.OpenAtStart;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // What the open refuses, and says why, is left to it.
  if (ec || size == 0 || size > kScenarioSizeLimit) return std::nullopt;
  std::optional<StartupScenario> opened(std::in_place);
  opened->Path = path;
  Scenario& model = opened->Model;
  ClearScenario(model);
  QuietFeedback quiet;
  const LoadResult result = LoadScenario(model, read.Tables, path, quiet);
  ShowLoadFailures(result, path, quiet);
  if (!result.FileRead || quiet.Said) return std::nullopt;
  opened->FileSize = std::filesystem::file_size(path, ec);
  if (!ec) opened->FileTime = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  if (!picturesMayStart()) return opened;
  // The fonts load here while the window's thread makes its icons: the window's labels find
  // them loaded.
  WarmLabelFont();
  ResourcePictureSource builtIn;
  // Drawn as the open draws it: the options as the options file gives them, the filters as a
  // new view has them.
  if (EnsureTheaterArt(opened->Art, TheaterOf(model.MapInfo), read.Tables, builtIn, quiet)) {
    MapViewState& view = opened->View;
    view.Options = ReadDisplayOptions(read.Paths.OptionsFile());
    ResizeMapPictureForFullRedraw(view, model);
    RedrawView(view, model, read.Tables, opened->Art);
  }
  return opened;
}

void LoadFontConfiguration() {
#ifdef BRINDLE_HAVE_FONTCONFIG
  FcInit();
#endif
}

bool SameDrawing(const MapViewState& a, const MapViewState& b) {
  return a.Options == b.Options && a.Filters == b.Filters;
}

bool SameInputs(const StartupInputs& a, const StartupInputs& b) {
  return a.ProgramDir == b.ProgramDir && a.UserConfigDir == b.UserConfigDir &&
         a.OpenAtStart == b.OpenAtStart;
}

}  // namespace

StartupRead ReadAtStart(const StartupInputs& inputs) {
  StartupRead read;
  ReadCatalogueAtStart(inputs, read);
  read.Opened = ReadScenarioAtStart(inputs, read, [] { return true; });
  return read;
}

StartupReading::StartupReading(StartupInputs inputs) : inputs_(std::move(inputs)) {
  thread_ = std::thread([this] {
    StartupRead read;
    ReadCatalogueAtStart(inputs_, read);
    // The tables stay the thread's until its scenario is read: the window takes a copy.
    {
      std::lock_guard lock(mutex_);
      catalogue_.Paths = read.Paths;
      catalogue_.CatalogueRead = read.CatalogueRead;
      catalogue_.Tables = read.Tables;
      catalogue_.TriggerTypesError = read.TriggerTypesError;
      catalogueDone_ = true;
      changed_.notify_all();
    }
    std::optional<StartupScenario> scenario = ReadScenarioAtStart(inputs_, read, [this] {
      // Until the application object is there the fonts' configuration loads, which Qt would
      // load itself at the window's first text.
      LoadFontConfiguration();
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return applicationReady_ || abandoned_; });
      return applicationReady_;
    });
    std::lock_guard lock(mutex_);
    scenario_ = std::move(scenario);
    scenarioDone_ = true;
    changed_.notify_all();
  });
}

StartupReading::~StartupReading() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void StartupReading::ApplicationReady() {
  std::lock_guard lock(mutex_);
  applicationReady_ = true;
  changed_.notify_all();
}

StartupRead StartupReading::TakeCatalogue() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return catalogueDone_; });
  return std::exchange(catalogue_, StartupRead{});
}

std::optional<StartupScenario> StartupReading::TakeScenario() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return scenarioDone_; });
  return std::exchange(scenario_, std::nullopt);
}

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

int Editor::Start(const StartupInputs& inputs, StartupReading* reading) {
  if (reading && !SameInputs(reading->Inputs(), inputs)) reading = nullptr;
  StartupRead read = reading ? reading->TakeCatalogue() : ReadAtStart(inputs);
  Paths = read.Paths;
  if (!read.CatalogueRead) {
    messages_->ShowCatalogueMessage(12, kIconStop | kStyleOk);
    return kExitCatalogue;
  }
  Tables = std::move(read.Tables);
  // A trigger types file that cannot be taken is said and left out.
  if (read.TriggerTypesError) {
    messages_->ShowBox("Trigger types",
                       *read.TriggerTypesError + "\rThe editor goes on without them.",
                       kIconInformation | kStyleOk);
  }
  if (!PrepareFixedPictures(Art, Pictures, *messages_)) return kExitPictures;

  Map = std::make_unique<MainWindow>(
      EditorContext{Paths, Tables, Document, Model, View, Art, Pictures, Directories, *messages_});
  if (ownFeedback_) ownFeedback_->SetOwner(Map.get());
  PrepareOptionsFile(Paths);
  // The Options page saves into this file: the user's copy where the program folder is not
  // writable, so the user's colours and switches are there.
  View.Options = ReadDisplayOptions(Paths.OptionsFile());
  ReadDirectories(Paths.OptionsFile(), Paths.ProgramDir, Directories, *messages_);
  InstallGameGraphics(*this);
  Map->CreateDocks();
  // The file read already is in the window before it shows, so that its first picture is the
  // map; one that needs a word opens over the shown window as any other file.
  bool opened = false;
  std::optional<StartupScenario> scenario =
      reading ? reading->TakeScenario() : std::move(read.Opened);
  if (inputs.OpenAtStart && scenario) {
    const Theater theater = TheaterOf(scenario->Model.MapInfo);
    // What was drawn with the built-in pictures stands while the editor draws with them.
    if (Pictures.UsingGame() || !SameDrawing(scenario->View, View)) {
      scenario->View.MapPicture = QImage();
    }
    TheaterArt& art = Art.Of(theater);
    if (scenario->Art.Of(theater).Ready && !art.Ready && !Pictures.UsingGame()) {
      art = std::move(scenario->Art.Of(theater));
      Art.Labels = scenario->Art.Labels;
    }
    if (!Map->OpenReadScenario(std::move(*scenario))) return kExitPictures;
    opened = true;
  }
  // What is missing is said on the start page, with a button to the Options page.
  if (!opened) Map->CreateStartPage();
  // Without a window manager a maximised window keeps its hinted size: give it the screen.
  // The size the user left it at, else the whole screen.
  if (RestoreWindowGeometry(*Map)) {
    Map->show();
  } else {
    if (QScreen* screen = Map->screen()) Map->setGeometry(screen->availableGeometry());
    Map->showMaximized();
  }
  Map->MapView->resizeView();
  Map->CreateDialogsWhenShown([this]() -> ProgressWindow& {
    Progress = std::make_unique<ProgressWindow>();
    Progress->SetBackground(Art.Background);
    if (ownFeedback_) ownFeedback_->SetProgressWindow(Progress.get());
    return *Progress;
  });
  if (inputs.OpenAtStart && !opened) Map->OpenFile(*inputs.OpenAtStart);
  return 0;
}

std::filesystem::path FindProgramDir(const QString& applicationFilePath) {
  return ProgramDirFor(applicationFilePath.toStdString());
}

std::filesystem::path RunningProgramFile() {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : file;
}

std::filesystem::path UserConfigDir() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}

}  // namespace brindle
