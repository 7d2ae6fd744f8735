/*
 * Sorts the arguments into one of four outcomes without printing or exiting: the caller gets the
 * action, the text to show and perhaps a file. Qt's own options are declared to the parser first,
 * so that they are neither reported as unknown nor mistaken for the scenario. The checks then run
 * in a fixed order: parse errors, help, version, number of files. The first that applies decides,
 * so --help wins over --version and over too many files.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

#include "model/message_catalogue.h"

namespace brindle {
namespace {

// The options QGuiApplication and QApplication take for themselves.
constexpr const char* kQtValueOptions[] = {"platform",      "platformpluginpath",
                                           "platformtheme", "plugin",
                                           "qmljsdebugger", "qwindowgeometry",
                                           "qwindowicon",   "qwindowtitle",
                                           "session",       "style",
                                           "stylesheet",    "display",
                                           "geometry",      "title",
                                           "visual",        "name"};
// These take no value. Listed among the value options, one of them would swallow the FILE that
// follows it.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

EditorCommandLine ParseEditorCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform offscreen" is one option, as Qt spells its own.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("%1 edits the mission files (scenarios, .ini and .mpr) of the strategy "
                     "game Red Alert.")
          .arg(QLatin1String(kProgramTitle)));
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
  parser.addOption(help);
  parser.addOption(version);
  // Each must be declared as taking a value: in "-platform offscreen" the second word would
  // otherwise count as the FILE.
  for (const char* name : kQtValueOptions) {
    QCommandLineOption option(QString::fromLatin1(name), {}, "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  parser.addPositionalArgument("FILE", "The scenario to open (.ini or .mpr).", "[FILE]");

  EditorCommandLine line;
  const QString usage = QStringLiteral("Usage: brindlewood [options] [FILE]\n");
  // parse() just reports failure, whereas process() would print and end the program by itself.
  if (!parser.parse(arguments)) {
    line.What = EditorCommandLine::Action::Wrong;
    // Both texts go in with one arg() call, so a "%2" typed by the user and quoted in the error is
    // not replaced in its turn.
    line.Text = QStringLiteral("brindlewood: %1\n%2Try 'brindlewood --help' for more.\n")
                    .arg(parser.errorText(), usage);
    return line;
  }
  if (parser.isSet(help)) {
    line.What = EditorCommandLine::Action::Help;
    // The parser names the executable by its path; the usage names the program.
    QString text = parser.helpText();
    // Replaces the first line with its line break. Were there no line break, indexOf would give
    // -1, the length 0, and the usage would simply go in front.
    text.replace(0, text.indexOf('\n') + 1, usage);
    line.Text = text +
                "\nQt's own options, such as -platform NAME, -style NAME or -reverse, are taken "
                "as well.\n";
    return line;
  }
  if (parser.isSet(version)) {
    line.What = EditorCommandLine::Action::Version;
    line.Text = QStringLiteral("brindlewood %1\n").arg(QLatin1String(BRINDLE_VERSION));
    return line;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    line.What = EditorCommandLine::Action::Wrong;
    line.Text = QStringLiteral("brindlewood: one scenario at a time, not %1\n%2")
                    .arg(files.size())
                    .arg(usage);
    return line;
  }
  if (!files.isEmpty()) line.File = files.first();
  return line;
}

}  // namespace brindle
