// The editor's entry: `brindlewood [FILE]`.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "app/startup.h"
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
  // The application object must exist first: the file path, the arguments and the platform name
  // below are asked of it.
  QApplication app(argc, argv);
  QApplication::setApplicationName(brindle::kProgramTitle);
  QApplication::setOrganizationName(brindle::kProgramTitle);

  brindle::StartupInputs inputs;
  inputs.ProgramDir = brindle::FindProgramDir(QCoreApplication::applicationFilePath());
  inputs.UserConfigDir = brindle::UserConfigDir();
  const QStringList arguments = QCoreApplication::arguments();
  // Argument 0 is the program itself, and arguments after the first file are ignored.
  if (arguments.size() > 1) inputs.OpenAtStart = arguments.at(1).toStdString();

  // Declared before the editor, which gets a pointer to it, so that it is destroyed after the
  // editor.
  StderrFeedback headless;
  const bool noScreen = QGuiApplication::platformName() == "offscreen";
  inputs.CanAsk = !noScreen;
  brindle::Editor editor(noScreen ? &headless : nullptr);
  // A non-zero result becomes the exit code, and the event loop is never entered.
  if (int failed = editor.Start(inputs)) return failed;
  return QApplication::exec();
}
