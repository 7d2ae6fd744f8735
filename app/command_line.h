#pragma once
// The editor's command line: `brindlewood [FILE]`, --help and --version. It is read before any
// window system is opened, so that --help answers without a display.

#include <QString>
#include <QStringList>
#include <optional>

namespace brindle {

struct EditorCommandLine {
  enum class Action { Start, Help, Version, Wrong };
  Action What = Action::Start;
  QString Text;  // the help, the version line, or the error followed by the usage
  std::optional<QString> File;
};

// arguments as in argv, the program's name first. Qt's own options (-platform NAME, -style
// NAME, -reverse, ...) are let through for QApplication.
EditorCommandLine ParseEditorCommandLine(const QStringList& arguments);

}  // namespace brindle
