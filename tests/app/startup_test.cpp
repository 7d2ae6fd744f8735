#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <cstdlib>

#include "app/app_paths.h"
#include "app/editor_fixture.h"

namespace brindle::test {
namespace {

// The catalogue with one event line cut short.
std::string DamagedInitDat() {
  // Finds the first '*' below the section's header line and cuts from there up to the line break,
  // which stays, so the number of lines is unchanged. The section and a '*' after it must exist:
  // erase throws when star is npos.
  std::string text = ReadFileBytes(ShippedInitDat());
  const size_t events = text.find("[TriggerEvents]");
  const size_t line = text.find('\n', events) + 1;
  const size_t star = text.find('*', line);
  text.erase(star, text.find('\n', star) - star);
  return text;
}

// Returns without waiting for the process to start. The QProcess has no parent, so the caller owns
// it and should hold it in a unique_ptr. The offscreen platform needs no display, and moving
// XDG_CONFIG_HOME into the test folder keeps the user's own settings out of the run.
QProcess* StartProgram(const std::filesystem::path& programDir, const QStringList& arguments) {
  auto* process = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((programDir / "config").string()));
  process->setProcessEnvironment(env);
  process->setWorkingDirectory(QString::fromStdString(programDir.string()));
  process->start(BRINDLE_EXECUTABLE, arguments);
  return process;
}

TEST(Startup, DamagedCatalogueShowsMessage12AndEndsWithAFailure) {
  TempDir dir;
  WriteFileBytes(dir / "init.dat", DamagedInitDat());
  ScriptedFeedback feedback;
  Editor editor(&feedback);
  StartupInputs inputs;
  inputs.ProgramDir = dir.Path();
  EXPECT_EQ(editor.Start(inputs), kExitCatalogue);
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 12);
  EXPECT_EQ(feedback.Boxes[0].Style, kIconStop | kStyleOk);
  // Start must give up before a map is created.
  EXPECT_EQ(editor.Map, nullptr);
}

TEST(Startup, ProgramEndsWithANonZeroCodeOnADamagedCatalogue) {
  TempDir dir;
  WriteFileBytes(dir / "init.dat", DamagedInitDat());
  std::unique_ptr<QProcess> program(StartProgram(dir.Path(), {}));
  ASSERT_TRUE(program->waitForFinished(20000));
  // Checked before the exit code, which means nothing after a crash.
  EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program->exitCode(), kExitCatalogue);
  EXPECT_TRUE(program->readAllStandardError().contains("init.dat"));
}

TEST(Startup, ProgramOpensTheFileNamedOnItsCommandLine) {
  const auto file = SmallCorpusFile();
  if (file.empty()) GTEST_SKIP() << "corpus folder absent";
  TempDir dir;
  std::filesystem::create_directories(dir / "missions");
  WriteFileBytes(dir / "init.dat", InitDatWithDirectories(dir.Path()));
  std::unique_ptr<QProcess> program(
      StartProgram(dir.Path(), {QString::fromStdString(file.string())}));
  ASSERT_TRUE(program->waitForStarted(5000));
  // The opened file goes into the user's recent list once the scenario is read.
  const std::filesystem::path settings = dir / "config" / "Brindlewood" / "Brindlewood.ini";
  bool opened = false;
  for (int i = 0; i < 200 && !opened; ++i) {
    program->waitForFinished(50);
    opened = std::filesystem::exists(settings) &&
             ReadFileBytes(settings).find(file.filename().string()) != std::string::npos;
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(program->state(), QProcess::Running);
  EXPECT_FALSE(std::filesystem::exists(dir / "level.tmp"));
  program->kill();
  program->waitForFinished(5000);
}

TEST(AppPaths, ReadOnlyProgramFolderWritesToTheUserFolder) {
  TempDir dir;
  struct Case {
    std::filesystem::path program;
    bool apart;
  };
  // /proc refuses writes even to root.
  for (const Case& c : {Case{dir.Path(), false}, Case{"/proc/self", true}}) {
    const AppPaths paths = ResolveAppPaths(c.program, dir / "config");
    EXPECT_EQ(paths.OptionsApart(), c.apart) << c.program;
    const auto expected = c.apart ? (dir / "config" / "init.dat") : (dir / "init.dat");
    EXPECT_EQ(paths.OptionsFile(), expected);
    EXPECT_EQ(paths.CatalogueFile().parent_path(), std::filesystem::path(c.program));
  }
}

// The write probe is a file of its own: a pipe where the old probe's name was is not opened (the
// start would wait on it for ever), and the folder is left as it was.
TEST(AppPaths, TheWriteProbeOpensNothingThatIsThere) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / ".brindlewood-write-probe").c_str(), 0600), 0);
  EXPECT_TRUE(DirectoryWritable(dir.Path()));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{".brindlewood-write-probe"});
  EXPECT_FALSE(DirectoryWritable(dir / "absent"));
}

TEST(AppPaths, TheUserOptionsStartAsACopyOfInitDat) {
  TempDir dir;
  std::filesystem::create_directories(dir / "prog");
  WriteFileBytes(dir / "prog" / "init.dat", "[DIR]\r\nRA=\r\n");
  AppPaths paths{dir / "prog/", dir / "config/"};
  std::filesystem::create_directories(dir / "config");
  ASSERT_TRUE(PrepareOptionsFile(paths));
  EXPECT_EQ(ReadFileBytes(dir / "config" / "init.dat"), "[DIR]\r\nRA=\r\n");
  WriteFileBytes(dir / "config" / "init.dat", "[DIR]\r\nRA=/games/\r\n");
  ASSERT_TRUE(PrepareOptionsFile(paths));  // an existing copy is the user's: it stays
  EXPECT_EQ(ReadFileBytes(dir / "config" / "init.dat"), "[DIR]\r\nRA=/games/\r\n");
}

// PREFIX/share/brindlewood is the installed program's: even when the user may write there (root
// may), the options go to the user's folder and nothing, not even a write probe, lands there.
TEST(AppPaths, AnInstalledProgramNeverWritesIntoItsPrefix) {
  TempDir dir;
  const auto data = dir / "prefix" / "share" / "brindlewood";
  std::filesystem::create_directories(data);
  WriteFileBytes(data / "init.dat", "[DIR]\r\nRA=\r\n");
  for (const std::filesystem::path& program : {data, data / ""}) {
    const AppPaths paths = ResolveAppPaths(program, dir / "config");
    EXPECT_TRUE(paths.OptionsApart());
    EXPECT_EQ(paths.OptionsFile(), dir / "config" / "init.dat");
    EXPECT_EQ(paths.CatalogueFile(), data / "init.dat");
    ASSERT_TRUE(PrepareOptionsFile(paths));
  }
  EXPECT_EQ(ReadFileBytes(dir / "config" / "init.dat"), "[DIR]\r\nRA=\r\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data)) ++entries;
  EXPECT_EQ(entries, 1u);
  // Only that layout counts as installed.
  for (const char* other : {"/usr/share/brindlewood-maps", "/opt/brindlewood", "/share"}) {
    EXPECT_FALSE(IsInstalledDataDir(other)) << other;
  }
  EXPECT_TRUE(IsInstalledDataDir("/usr/local/share/brindlewood/"));
}

// One editor of two started from one program folder: it opens BRINDLE_CHILD_INPUT, says so in
// BRINDLE_CHILD_OUTPUT.loaded, and saves to BRINDLE_CHILD_OUTPUT once BRINDLE_CHILD_OUTPUT.go
// exists. Run only by TwoEditorProcesses.
TEST(TwoEditorProcesses, DISABLED_OneOfThem) {
  const char* program = std::getenv("BRINDLE_CHILD_PROGRAM");
  const char* input = std::getenv("BRINDLE_CHILD_INPUT");
  const char* output = std::getenv("BRINDLE_CHILD_OUTPUT");
  ASSERT_TRUE(program && input && output);
  const std::filesystem::path out = output;
  EditorFeedback feedback;
  Editor editor(&feedback);
  StartupInputs inputs;
  inputs.ProgramDir = program;
  inputs.UserConfigDir = out.parent_path() / (out.filename().string() + ".config");
  ASSERT_EQ(editor.Start(inputs), 0);
  ASSERT_TRUE(editor.Map->OpenFile(input));
  WriteFileBytes(out.string() + ".loaded", "");
  for (int i = 0; i < 1200 && !std::filesystem::exists(out.string() + ".go"); ++i) {
    QThread::msleep(25);
  }
  editor.Map->AskSavePath = [out] { return QString::fromStdString(out.string()); };
  editor.Map->saveScenarioAs();
  EXPECT_TRUE(std::filesystem::exists(out));
}

// Two editor processes of one program folder, as a file manager starts them: each saves its
// own file byte for byte as the plain round trip does, also after the other has ended.
TEST(TwoEditorProcesses, EachSavesItsOwnFile) {
  const auto first = SmallCorpusFile();
  const auto second = LargeCorpusFile();
  if (first.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_NE(first, second);
  TempDir dir;
  std::filesystem::create_directories(dir / "prog");
  std::filesystem::create_directories(dir / "missions");
  std::filesystem::create_directories(dir / "game");
  WriteFileBytes(dir / "prog" / "init.dat", InitDatWithDirectories(dir.Path()));
  const std::vector<std::string> folderBefore = FolderEntries(dir / "prog");
  struct Child {
    std::filesystem::path input, output;
    std::unique_ptr<QProcess> process;
  };
  Child children[] = {{first, dir / "a.ini", nullptr}, {second, dir / "b.ini", nullptr}};
  for (Child& child : children) {
    child.process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((child.output.string() + ".xdg")));
    env.insert("BRINDLE_CHILD_PROGRAM", QString::fromStdString((dir / "prog").string()));
    env.insert("BRINDLE_CHILD_INPUT", QString::fromStdString(child.input.string()));
    env.insert("BRINDLE_CHILD_OUTPUT", QString::fromStdString(child.output.string()));
    child.process->setProcessEnvironment(env);
    child.process->start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=TwoEditorProcesses.DISABLED_OneOfThem",
                          "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.process->waitForStarted(10000));
  }
  for (Child& child : children) {
    bool loaded = false;
    for (int i = 0; i < 1200 && !loaded; ++i) {
      loaded = std::filesystem::exists(child.output.string() + ".loaded");
      if (!loaded) child.process->waitForFinished(25);
    }
    ASSERT_TRUE(loaded) << child.process->readAllStandardOutput().toStdString();
  }
  // The first saves and ends; the second saves after it.
  for (Child& child : children) {
    WriteFileBytes(child.output.string() + ".go", "");
    ASSERT_TRUE(child.process->waitForFinished(30000));
    EXPECT_EQ(child.process->exitCode(), 0) << child.process->readAllStandardOutput().toStdString();
    EXPECT_EQ(ReadFileBytes(child.output), RoundTripBytes(child.input)) << child.input;
  }
  EXPECT_EQ(FolderEntries(dir / "prog"), folderBefore);
}

}  // namespace
}  // namespace brindle::test
