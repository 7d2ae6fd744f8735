// The editor's command line, read before any window system is opened.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace brindle {
namespace {

using Action = EditorCommandLine::Action;

// Parses each row in process, so no window system or child process is involved. A wrong result is
// reported and the remaining rows still run, because only EXPECT checks are used.
TEST(EditorCommandLine, ReadsTheFileHelpVersionAndQtsOwnOptions) {
  struct Case {
    QStringList args;
    Action what;
    const char* file;  // null: none
    // An empty string is contained in any text, so the Start rows put no condition on the text.
    const char* text;  // a part of the text
  };
  // The value after "-platform" must not count as a file: "offscreen" is skipped and "map.ini" is
  // the one file. After "--" even "-odd.ini" is a file name.
  const Case cases[] = {
      {{}, Action::Start, nullptr, ""},
      {{"map.mpr"}, Action::Start, "map.mpr", ""},
      {{"-platform", "offscreen", "map.ini", "-reverse"}, Action::Start, "map.ini", ""},
      {{"--style=Fusion", "--", "-odd.ini"}, Action::Start, "-odd.ini", ""},
      {{"--help"}, Action::Help, nullptr, "Usage: brindlewood [options] [FILE]\n"},
      {{"-h", "map.ini"}, Action::Help, nullptr, "-v, --version"},
      {{"--version"}, Action::Version, nullptr, "brindlewood " BRINDLE_VERSION "\n"},
      {{"--frobnicate"}, Action::Wrong, nullptr, "brindlewood: Unknown option 'frobnicate'"},
      {{"-platform"}, Action::Wrong, nullptr, "Usage: brindlewood"},
      {{"a.ini", "b.ini"}, Action::Wrong, nullptr, "one scenario at a time"},
  };
  for (const Case& c : cases) {
    const QStringList args = QStringList{"/usr/bin/brindlewood"} + c.args;
    SCOPED_TRACE(args.join(' ').toStdString());
    const EditorCommandLine line = ParseEditorCommandLine(args);
    EXPECT_EQ(line.What, c.what);
    EXPECT_EQ(line.File.has_value(), c.file != nullptr);
    // EXPECT_EQ does not stop the test, so File may still be empty here and must not be
    // dereferenced unchecked.
    if (c.file && line.File) {
      EXPECT_EQ(line.File->toStdString(), c.file);
    }
    EXPECT_TRUE(line.Text.contains(QString::fromLatin1(c.text))) << line.Text.toStdString();
  }
  // Qt's options stay out of the help.
  EXPECT_FALSE(ParseEditorCommandLine({"brindlewood", "--help"}).Text.contains("qwindowtitle"));
}

// Without any display the program still answers --help and --version, on standard output,
// and refuses an unknown option on standard error.
TEST(EditorCommandLine, TheProgramAnswersWithoutADisplay) {
  struct Case {
    QStringList args;
    int exit;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: brindlewood", ""},
      {{"--version"}, 0, "brindlewood " BRINDLE_VERSION, ""},
      {{"--bogus"}, 2, "", "Usage: brindlewood"},
  };
  for (const Case& c : cases) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment changes. QT_QPA_PLATFORM goes too, since a value
    // such as "offscreen" would let Qt start without a display and hide the dependency.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    program.setProcessEnvironment(env);
    program.start(BRINDLE_EXECUTABLE, c.args);
    // Also false when the program could not be started; the exit code and output mean nothing
    // then, so the test stops. The limit is in milliseconds.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exit) << c.args.join(' ').toStdString();
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
    EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
    // The contains check passes for any output when "" is expected, so silence is checked
    // separately: "--bogus" must leave standard output empty.
    if (!*c.out) {
      EXPECT_TRUE(out.isEmpty());
    }
    if (!*c.err) {
      EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
  }
}

}  // namespace
}  // namespace brindle
