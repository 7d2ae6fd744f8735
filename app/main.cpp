// The editor's entry: `brindlewood [FILE]`.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "app/startup.h"
#include "art/art_resources.h"
#include "model/message_catalogue.h"

namespace {

// On a platform without a screen nobody can answer a box: it goes to stderr and counts as No.
class StderrFeedback : public brindle::Feedback {
 public:
  int ShowBox(std::string_view caption, std::string_view text, int style) override {
    // A string_view need not end in a null character, so the lengths are passed as precisions.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    // The mask leaves the button set of the style and drops the icon, so a question with any icon
    // is still recognised.
    return (style & 0x0F) == brindle::kStyleYesNo ? brindle::kButtonNo : brindle::kButtonOk;
  }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
  // Read before QApplication, which needs a display: --help answers without one.
  QStringList rawArguments;
  for (int i = 0; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
  const brindle::EditorCommandLine line = brindle::ParseEditorCommandLine(rawArguments);
  if (line.What != brindle::EditorCommandLine::Action::Start) {
    const QByteArray text = line.Text.toLocal8Bit();
    const bool wrong = line.What == brindle::EditorCommandLine::Action::Wrong;
    std::fputs(text.constData(), wrong ? stderr : stdout);
    return wrong ? 2 : 0;
  }

  // The names come first: the user's folder is named after them.
  QCoreApplication::setApplicationName(brindle::kProgramTitle);
  QCoreApplication::setOrganizationName(brindle::kProgramTitle);
  brindle::EnsureArtResources();
  // The catalogue, the file and its pictures are read while Qt connects to the display.
  std::optional<brindle::StartupReading> reading;
  if (const std::filesystem::path program = brindle::RunningProgramFile(); !program.empty()) {
    brindle::StartupInputs early;
    early.ProgramDir = brindle::ProgramDirFor(program);
    early.UserConfigDir = brindle::UserConfigDir();
    if (line.File) early.OpenAtStart = line.File->toStdString();
    reading.emplace(std::move(early));
  }

  QApplication app(argc, argv);
  if (reading) reading->ApplicationReady();
  // The desktop entry's name, so that the desktop shows the entry's icon for the window.
  QGuiApplication::setDesktopFileName("org.brindlewood.Brindlewood");
  QApplication::setWindowIcon(QIcon(":/art/APPICON.png"));

  brindle::StartupInputs inputs;
  inputs.ProgramDir = brindle::FindProgramDir(QCoreApplication::applicationFilePath());
  inputs.UserConfigDir = brindle::UserConfigDir();
  if (line.File) inputs.OpenAtStart = line.File->toStdString();

  StderrFeedback headless;
  const bool noScreen = QGuiApplication::platformName() == "offscreen";
  inputs.CanAsk = !noScreen;
  brindle::Editor editor(noScreen ? &headless : nullptr);
  const int failed = editor.Start(inputs, reading ? &*reading : nullptr);
  // Its thread has handed over what it read (or, for other inputs, ends unused) before the
  // application object goes.
  reading.reset();
  if (failed) return failed;
  return QApplication::exec();
}
