// brindle-cli run as a separate program, the way a user's script runs it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "cli/file_batch.h"
#include "cli/json_text.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "support/test_support.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// Runs the real brindle-cli through a shell in a temporary folder and judges it by its exit code,
// its two output streams and the files it leaves. RunCli builds the command line, reads standard
// output from a pipe and standard error from a file, and returns them together. The tests write
// small scenarios into the folder first, then look for fragments in the output or sample pixels of
// the pictures. Those that need game archives have a Python script make them and are skipped where
// Python does not run. The tests of JSON text and of the worker pool call the cli functions
// directly, without a process.
struct CliRun {
  // Stays -1 when the command could not be started, and is -1 too when the shell did not end
  // normally, so it cannot be mistaken for one of the program's codes.
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// Wraps the text in single quotes for the shell, where nothing but a single quote is special. That
// one is written by closing the quotes, adding an escaped quote and opening them again, so it's
// becomes 'it'\''s'. An empty text becomes '' and so remains an argument of its own.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// Runs brindle-cli with the arguments in the folder, capturing its output and exit code; env
// is put before the command ("NAME=value").
CliRun RunCli(const fs::path& folder, const std::vector<std::string>& args,
              const std::string& env = {}) {
  // env goes in without quotes so that the shell splits it: callers pass an assignment, but also a
  // whole prefix such as "timeout 20". A caller therefore quotes the value inside it. The && keeps
  // the program from running in the wrong folder if cd fails.
  std::string command = "cd " + Quoted(folder.string()) + " && " + env + " " + Quoted(BRINDLE_CLI);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  fs::path errFile = folder / ".stderr";
  // Standard error gets a file of its own, because popen hands back one stream only and the tests
  // check the two separately.
  command += " 2>" + Quoted(errFile.string());
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads until the program closes its output, and only then calls pclose: a program with much to
  // print would otherwise block on a full pipe or lose its reader. Appending by length keeps zero
  // bytes too.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
  int status = pclose(pipe);
  // The status is that of the shell, which passes on the code of the last command it ran, here
  // brindle-cli.
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = ReadFileBytes(errFile);
  // The capture file lies in the tested folder, so it is taken away before a test looks at what
  // the program left there.
  fs::remove(errFile);
  return run;
}

// Has flaws on purpose: the theater is INTERIOR, there is no Player and no waypoint, and the house
// Atlantis is unknown, so of the two unit lines one becomes a vehicle and the other is only kept
// as text. Loading it still succeeds, but the check has findings.
const char* kSmallScenario =
    "[Basic]\nName=Small One\n[Map]\nTheater=INTERIOR\nX=3\nY=4\nWidth=30\nHeight=20\n"
    "[UNITS]\n0=Greece,1TNK,256,600,0,Guard,None\n1=Atlantis,1TNK,256,601,0,Guard,None\n";

// Each test gets a folder of its own, so names such as small.ini and out.ini can be used again
// without clashes.
class Cli : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(Cli, InfoPrintsTheSummary) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"info", "small.ini"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // The summary gives the theater twice, as the file wrote it and as the model took it. The
  // Atlantis line is not counted under vehicles but listed under UNITS in its original wording.
  for (const char* part : {"\"written\": \"INTERIOR\"", "\"model\": \"Temperate\"", "\"x\": 3",
                           "\"width\": 30", "\"height\": 20", "\"vehicles\": 1", "\"triggers\": 0",
                           "\"Name\": \"Small One\"", "\"code\": 30", "\"decoded\": false",
                           "\"UNITS\": [", "\"1=Atlantis,1TNK,256,601,0,Guard,None\""}) {
    EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\n" << run.Out;
  }
  EXPECT_EQ(run.Err, "");  // the packed map's failure is in the summary, told once
  EXPECT_FALSE(fs::exists(dir / "level.tmp"));
}

TEST_F(Cli, MissingOrUnreadableInputFails) {
  // A folder with a scenario's name does exist, so a program that only asked whether the path
  // exists would go on and try to load it.
  fs::create_directory(dir / "folder.ini");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "absent.ini"},
                                               {"info", "folder.ini"},
                                               {"roundtrip", "absent.ini", "out.ini"}}) {
    CliRun run = RunCli(dir.Path(), args);
    EXPECT_EQ(run.Exit, 1) << args[1];
    EXPECT_NE(run.Err.find("cannot read"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
  // The input is read before the output is opened, so a failed roundtrip leaves no empty file
  // behind.
  EXPECT_FALSE(fs::exists(dir / "out.ini"));
}

TEST_F(Cli, ADamagedCatalogueIsToldInOneLine) {
  // The current folder's init.dat is the program's when it holds one.
  WriteFileBytes(dir / "init.dat", "[Spieler]\n0=only one house\n");
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"info", "small.ini"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(run.Out.empty());
  // Exactly one line break: the damage is told once, although the program needs the catalogue for
  // all that follows.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  EXPECT_NE(run.Err.find("init.dat: holds a malformed entry"), std::string::npos) << run.Err;
}

// The exit code of check is 0 for no findings, 1 for findings, and 2 for a file that cannot be
// read or a wrong command line. A script can thus tell a flawed map from a failed run.
TEST_F(Cli, CheckPrintsOneLinePerFindingAndExitsByThem) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"check", "small.ini"});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_NE(run.Out.find("A Multiplayer map with 0 of the start waypoints 0 to 7 set"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("B Entry of [UNITS] the editor cannot hold, kept as written: "
                         "1=Atlantis,1TNK,256,601,0,Guard,None\n"),
            std::string::npos)
      << run.Out;
  CliRun json = RunCli(dir.Path(), {"check", "small.ini", "--json"});
  EXPECT_EQ(json.Exit, 1);
  EXPECT_NE(json.Out.find("\"rule\": \"kept-entry\""), std::string::npos) << json.Out;
  // The cell is taken from the kept Atlantis line, so even an entry the editor cannot hold leads
  // to its place on the map.
  EXPECT_NE(json.Out.find("\"cell\": 601"), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"section\": \"UNITS\""), std::string::npos) << json.Out;
  // No Player in [Basic]: the check took it for a multiplayer map, and says so.
  EXPECT_NE(json.Out.find("\"kind\": \"multiplayer\""), std::string::npos) << json.Out;
  // The scenario sets no waypoint 98, but that is held against campaign maps only and must not
  // turn up for a multiplayer one.
  EXPECT_EQ(json.Out.find("Waypoint 98"), std::string::npos) << json.Out;

  // Together these entries leave the check nothing to report. Player makes it a campaign map,
  // unlike kSmallScenario.
  const std::string good =
      "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
      "[Waypoints]\n98=200\n[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
      "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n";
  WriteFileBytes(dir / "good.ini", good);
  run = RunCli(dir.Path(), {"check", "good.ini"});
  EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
  // A clean file prints nothing at all as text, while the JSON form below still gives the kind and
  // an empty list, so its reader always gets a document.
  EXPECT_EQ(run.Out, "");
  json = RunCli(dir.Path(), {"check", "good.ini", "--json"});
  EXPECT_EQ(json.Exit, 0);
  EXPECT_NE(json.Out.find("\"kind\": \"campaign\""), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"findings\": []"), std::string::npos) << json.Out;
  run = RunCli(dir.Path(), {"check", "absent.ini"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("cannot read"), std::string::npos);
  EXPECT_EQ(RunCli(dir.Path(), {"check", "good.ini", "--xml"}).Exit, 2);
}

TEST_F(Cli, RoundtripSavesAsTheEditorDoes) {
  std::vector<fs::path> inputs = CorpusFiles();
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  inputs.insert(inputs.begin(), dir / "small.ini");
  // At most four files, to keep the test short. The small scenario was put in front so that it is
  // among them whatever the corpus holds, and even when the corpus is empty. The min keeps resize
  // from adding empty paths.
  inputs.resize(std::min<size_t>(inputs.size(), 4));
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    CliRun run = RunCli(dir.Path(), {"roundtrip", input.string(), "out.ini"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    Catalogue catalogue = ShippedCatalogue();
    auto scenario = std::make_unique<Scenario>();
    ScriptedFeedback feedback;
    // The expected file is saved in a second folder, so that only the program itself writes into
    // dir and the level.tmp check at the end speaks for it alone.
    TempDir level;
    LoadScenario(*scenario, catalogue, input, feedback);
    std::string error;
    ASSERT_TRUE(SaveScenario(*scenario, catalogue, level / "expected.ini", feedback, &error));
    // Compares the bytes inside EXPECT_TRUE, since EXPECT_EQ would print both whole scenarios on a
    // mismatch.
    EXPECT_TRUE(ReadFileBytes(dir / "out.ini") == ReadFileBytes(level / "expected.ini"));
  }
  EXPECT_FALSE(fs::exists(dir / "level.tmp"));
}

// The copy of the loaded file stays in memory: no command leaves anything in the temporary
// folder, so a killed command leaves nothing either.
TEST_F(Cli, CommandsLeaveNothingInTheTemporaryFolder) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  fs::create_directory(dir / "tmp");
  // Points the program's temporary folder into the test's own, where anything left behind can be
  // seen. The value is quoted here because RunCli does not quote env.
  const std::string env = "TMPDIR=" + Quoted((dir / "tmp").string());
  EXPECT_EQ(RunCli(dir.Path(), {"info", "small.ini"}, env).Exit, 0);
  // Exit code 1 stands for the findings in kSmallScenario, not for a failure to load it.
  EXPECT_EQ(RunCli(dir.Path(), {"check", "small.ini"}, env).Exit, 1);
  EXPECT_EQ(RunCli(dir.Path(), {"roundtrip", "small.ini", "out.ini"}, env).Exit, 0);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_FALSE(fs::exists(dir / "level.tmp"));
  // Shows that the roundtrip did its work, so that the empty folder is not just the mark of a
  // command that did nothing.
  EXPECT_NE(ReadFileBytes(dir / "out.ini").find("[UNITS]"), std::string::npos);

  // Killed while it loads a large file, it has nothing on disk to leave behind.
  std::string big = kSmallScenario;
  // The loop below pads the text to at least 20 MiB. Each key carries the length of the text at
  // that moment, which only grows, so no key comes twice.
  big += "[Custom]\n";
  while (big.size() < (20u << 20)) big += "key" + std::to_string(big.size()) + "=value\n";
  WriteFileBytes(dir / "big.ini", big);
  // The shell starts the program in the background, notes its process id in pid, and sends signal
  // 9 after 0.2 seconds. That signal cannot be caught, so no clean-up code of the program can run.
  // The wait makes sure the process has ended before the folder is examined. The redirection at
  // the end hides the shell's own message about the killed job.
  std::string command = "cd " + Quoted(dir.Path().string()) + " && (" + env + " " +
                        Quoted(BRINDLE_CLI) + " roundtrip big.ini big-out.ini & pid=$!; " +
                        "sleep 0.2; kill -9 $pid; wait $pid) 2>/dev/null";
  // Only -1 counts as a failure here, the sign that no shell could be started. The code of the
  // killed program is of no interest.
  EXPECT_NE(std::system(command.c_str()), -1);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(Cli, RoundtripIntoAFolderThatDoesNotExistFails) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"roundtrip", "small.ini", "gone/out.ini"});
  EXPECT_EQ(run.Exit, 1);
  // The message repeats the path as the user gave it, not the absolute one.
  EXPECT_NE(run.Err.find("cannot save gone/out.ini"), std::string::npos) << run.Err;
}

TEST_F(Cli, WrongCommandLinesShowTheUsage) {
  // No command, an unknown one, info without a file, and roundtrip without its output. All end in
  // 2, so a misuse differs from the 1 of a file that could not be handled.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"explode"}, {"info"}, {"roundtrip", "a.ini"}}) {
    CliRun run = RunCli(dir.Path(), args);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("usage: brindle-cli"), std::string::npos);
  }
  EXPECT_NE(RunCli(dir.Path(), {"explode"}).Err.find("unknown command 'explode'"),
            std::string::npos);
}

TEST(JsonString, EscapesQuotesControlsAndHighBytes) {
  EXPECT_EQ(cli::JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(cli::JsonString("tab\there\r"), "\"tab\\u0009here\\u000d\"");
  EXPECT_EQ(cli::JsonString("caf\xe9"), "\"caf\\u00e9\"");
}

// Mend: a file name is UTF-8 as the system wrote it; only bytes that are no UTF-8 are escaped.
TEST(JsonString, FileNamesKeepTheirUtf8) {
  struct Case {
    const char* name;
    const char* json;
  };
  // Sequences of two, three and four bytes pass unchanged, while a bad one is escaped byte by
  // byte: the overlong C0 AF gives two escapes. When adding a case, mind that a hex escape in a
  // C++ literal swallows any hex digits after it; the text after each one here starts with a
  // character that is none.
  const Case cases[] = {
      {"Mission \xc3\xa9t\xc3\xa9.ini", "\"Mission \xc3\xa9t\xc3\xa9.ini\""},
      {"\xe2\x82\xac \xf0\x9f\x97\xba.mpr", "\"\xe2\x82\xac \xf0\x9f\x97\xba.mpr\""},
      {"caf\xe9.ini", "\"caf\\u00e9.ini\""},          // Latin-1, not UTF-8
      {"x\xc3", "\"x\\u00c3\""},                      // cut short
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},             // overlong
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
      {"a\"b", "\"a\\\"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::JsonFileName(c.name), c.json) << c.name;
}

// Every writer refuses what is not a regular file or a new path, also through a link, and
// leaves it as it was: a FIFO, a character device. The device is a node of the test's own (made
// where the system allows it), never one of the system's: a writer that replaced it would
// replace the system's.
TEST_F(Cli, WritersRefuseWhatIsNoRegularFile) {
  WriteFileBytes(dir / "small.ini", "[Map]\nTheater=Temperate\nWidth=30\nHeight=20\n");
  // The FIFO is essential to the test, so it stops here if there is none. Its link is tried as
  // well, because a writer that looks only at the link itself would not notice what lies behind
  // it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "pipe", dir / "to-pipe");
  std::vector<std::string> targets{"pipe", "to-pipe"};
  // Making a device node usually takes root rights. Where it fails, the two device targets are
  // left out and the rest of the test still runs; the size check at the end goes by that.
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    fs::create_symlink(dir / "null", dir / "to-null");
    targets.insert(targets.end(), {"null", "to-null"});
  }
  // Each list stops where the output path belongs: after -o for render, as the second file for
  // roundtrip.
  const std::vector<std::vector<std::string>> writers = {{"render", "small.ini", "-o"},
                                                         {"roundtrip", "small.ini"}};
  for (const std::string& target : targets) {
    // args is a copy on purpose, since the target is appended to it and writers is used again for
    // the next target.
    for (std::vector<std::string> args : writers) {
      args.push_back(target);
      SCOPED_TRACE(args[0] + " " + target);
      // A writer that opened the FIFO would wait for a reader for ever.
      CliRun run = RunCli(dir.Path(), args, "timeout 20");
      // If a writer does hang, timeout ends it after 20 seconds and returns 124, so the test fails
      // here instead of standing still.
      EXPECT_EQ(run.Exit, 1) << run.Err;
      EXPECT_NE(run.Err.find("not a regular file"), std::string::npos) << run.Err;
    }
  }
  // A writer that saves to a new file and renames it would leave a regular file under these names.
  // The link is checked itself, as it could be replaced while the FIFO behind it survives.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  if (targets.size() > 2) {
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
  }
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// Cells are numbered in rows of 128, so 645 = 5 * 128 + 5 is column 5, row 5. With the map's
// corner at X=3, Y=4 the tank is two cells to the right and one down, at 24 pixels a cell.
const char* kRenderScenario =
    "[Map]\nTheater=Temperate\nX=3\nY=4\nWidth=30\nHeight=20\n"
    "[UNITS]\n0=Greece,1TNK,256,645,0,Guard,None\n[Waypoints]\n98=900\n";

TEST_F(Cli, RenderDrawsTheMapPictureWithItsBorderAndFilters) {
  WriteFileBytes(dir / "small.ini", kRenderScenario);
  ASSERT_EQ(RunCli(dir.Path(), {"render", "small.ini", "-o", "all.png"}).Exit, 0);
  CliRun none = RunCli(dir.Path(), {"render", "small.ini", "-o", "none.png", "--filters", "none"});
  ASSERT_EQ(none.Exit, 0) << none.Err;
  QImage all(QString::fromStdString((dir / "all.png").string()));
  QImage bare(QString::fromStdString((dir / "none.png").string()));
  // 30 by 20 cells of 24 pixels plus a strip of one cell at the right and at the bottom: 744 by
  // 504. The two checks after it find that strip black.
  ASSERT_EQ(all.size(), QSize(30 * 24 + 24, 20 * 24 + 24));
  EXPECT_EQ(all.pixel(30 * 24, 0), qRgb(0, 0, 0));
  EXPECT_EQ(all.pixel(0, 20 * 24 + 5), qRgb(0, 0, 0));
  // The tank of cell 645 (column 5, row 5) sits at (48, 24); nothing else differs.
  auto differs = [&](QRect area) {
    // QRect's bottom and right are the last row and column inside it, hence <=. For the tank's
    // cell they are 47 and 71.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (all.pixel(x, y) != bare.pixel(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(differs(QRect(48, 24, 24, 24)));
  EXPECT_FALSE(differs(QRect(400, 300, 100, 100)));
}

TEST_F(Cli, RenderPreviewIsFramedAndBadArgumentsFail) {
  WriteFileBytes(dir / "small.ini", kRenderScenario);
  CliRun run = RunCli(dir.Path(), {"render", "small.ini", "--preview", "-o", "p.png"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  QImage preview(QString::fromStdString((dir / "p.png").string()));
  ASSERT_EQ(preview.size(), QSize(384, 384));
  // At 3 pixels a cell, 128 cells fill the 384 pixels. X=3 and Y=4 then put the rectangle's corner
  // at (9, 12), and the sample lies 20 pixels along its top edge.
  EXPECT_EQ(preview.pixel(9 + 20, 12), qRgb(255, 0, 0));  // top edge of the map rectangle

  // A filter word that is not accepted and a render without -o are faults of the command line and
  // end in 2. A folder that does not exist shows only on writing and ends in 1.
  EXPECT_EQ(RunCli(dir.Path(), {"render", "small.ini", "-o", "x.png", "--filters", "trees"}).Exit,
            2);
  EXPECT_EQ(RunCli(dir.Path(), {"render", "small.ini"}).Exit, 2);
  CliRun unwritable = RunCli(dir.Path(), {"render", "small.ini", "-o", "gone/x.png"});
  EXPECT_EQ(unwritable.Exit, 1);
  EXPECT_NE(unwritable.Err.find("cannot write gone/x.png"), std::string::npos) << unwritable.Err;
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// The palette colour the generator gives index i: channels i, 3i, 5i modulo 64, times four.
QRgb GeneratedColour(int i) { return qRgb(i % 64 * 4, 3 * i % 64 * 4, 5 * i % 64 * 4); }

// Has the Python script fill the folder with game archives whose clear ground is painted in
// palette colour index; units asks for unit pictures too. Only Exit of the result is set, as the
// script's output is not captured.
CliRun MakeTestGame(const fs::path& folder, int index, bool units) {
  CliRun run;
  const std::string command =
      "python3 " + Quoted(std::string(BRINDLE_SOURCE_DIR) + "/tests/cli/make_test_game.py") + " " +
      Quoted(folder.string()) + " " + std::to_string(index) + (units ? " --units" : "");
  const int status = std::system(command.c_str());
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(Cli, RenderWithAGameFolderDrawsClearCellsInItsPaletteColour) {
  // Without a working python3 there is no test game, so the test counts as skipped and not as
  // failed.
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is not installed";
  WriteFileBytes(dir / "small.ini", kRenderScenario);
  // Two indices, so that no fixed colour can pass. By GeneratedColour, 23 gives (92, 20, 204): 3 *
  // 23 = 69 leaves 5, times four is 20. In the same way 200 gives (32, 96, 160).
  for (int index : {23, 200}) {
    const fs::path game = dir / ("game" + std::to_string(index));
    ASSERT_EQ(MakeTestGame(game, index, false).Exit, 0);
    CliRun run = RunCli(dir.Path(), {"render", "small.ini", "-o", "game.png", "--game-dir",
                                     game.string(), "--filters", "none"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    QImage picture(QString::fromStdString((dir / "game.png").string()));
    ASSERT_EQ(picture.size(), QSize(30 * 24 + 24, 20 * 24 + 24));
    // The first and last pixel of the map area and one inside a cell; the last lies just before
    // the black strip begins.
    for (QPoint at : {QPoint(0, 0), QPoint(100, 37), QPoint(30 * 24 - 1, 20 * 24 - 1)}) {
      EXPECT_EQ(picture.pixel(at), GeneratedColour(index)) << index << " at " << at.x();
    }
  }
}

TEST_F(Cli, RenderWithAGameFolderDrawsUnitsInTheirOwnersRemap) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is not installed";
  // The fourth field of a unit line is its cell and the fifth its facing. The cells 645 to 651 lie
  // two columns apart in row 5, so the tanks stand 48 pixels apart with bare ground between them.
  // Only the last one faces another way.
  WriteFileBytes(dir / "two.ini",
                 "[Map]\nTheater=Temperate\nX=3\nY=4\nWidth=30\nHeight=20\n[UNITS]\n"
                 "0=Greece,1TNK,256,645,0,Guard,None\n1=Spain,1TNK,256,647,0,Guard,None\n"
                 "2=USSR,1TNK,256,649,0,Guard,None\n3=Greece,1TNK,256,651,64,Guard,None\n"
                 "[SMUDGE]\n900=SC1,900,0\n901=CR1,901,0\n");
  const fs::path game = dir / "game";
  ASSERT_EQ(MakeTestGame(game, 23, true).Exit, 0);
  CliRun run =
      RunCli(dir.Path(), {"render", "two.ini", "-o", "units.png", "--game-dir", game.string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  QImage picture(QString::fromStdString((dir / "units.png").string()));
  // Cells 645, 647, 649: columns 5, 7, 9 of row 5, so x 48, 96, 144 and y 24; the body's
  // centre at +12. Greece is light blue (row 1), Spain gold (row 0, itself), USSR red (row 2).
  EXPECT_EQ(picture.pixel(48 + 12, 24 + 12), GeneratedColour(100 + 16 + 0));
  // In the test game the remap row r turns index 80 + k into 100 + 16 * r + k, while row 0 leaves
  // it as it is. The body's 80 thus shows as 116 for Greece, 80 for Spain and 132 for USSR; the
  // tank facing east is painted in 88, so k is 8 and Greece gets 124.
  EXPECT_EQ(picture.pixel(96 + 12, 24 + 12), GeneratedColour(80));
  EXPECT_EQ(picture.pixel(144 + 12, 24 + 12), GeneratedColour(100 + 32 + 0));
  EXPECT_EQ(picture.pixel(48 + 2, 24 + 2), GeneratedColour(23));  // index 0 shows the ground
  // Facing east (64): body frame 24 of the counter-clockwise 32, index 88, light blue 124.
  EXPECT_EQ(picture.pixel(192 + 12, 24 + 12), GeneratedColour(100 + 16 + 8));
  // Cell 900 (column 4, row 7): the game's scorch mark; cell 901 keeps the generated crater,
  // which the test game lacks.
  EXPECT_EQ(picture.pixel(24 + 5, 72 + 5), GeneratedColour(50));
  // Asks only that the cell is not bare ground: the crater drawn in place of a game picture has no
  // colour that this test could derive.
  EXPECT_NE(picture.pixel(48 + 12, 72 + 12), GeneratedColour(23));
}

TEST_F(Cli, InfoListsTheGameArchivesAndRenderRefusesAFolderWithout) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is not installed";
  WriteFileBytes(dir / "small.ini", kRenderScenario);
  const fs::path game = dir / "game";
  ASSERT_EQ(MakeTestGame(game, 23, true).Exit, 0);
  CliRun info = RunCli(dir.Path(), {"info", "small.ini", "--game-dir", game.string()});
  ASSERT_EQ(info.Exit, 0) << info.Err;
  for (const char* part : {"\"name\": \"LOCAL.MIX\"", "\"name\": \"CONQUER.MIX\"",
                           "\"name\": \"TEMPERAT.MIX\"", "\"names\": 3", "\"names\": 1"}) {
    // Each fragment is looked for on its own, so the order of the archives in the summary is left
    // open.
    EXPECT_NE(info.Out.find(part), std::string::npos) << part << "\n" << info.Out;
  }
  fs::create_directories(dir / "empty");
  CliRun render = RunCli(
      dir.Path(), {"render", "small.ini", "-o", "x.png", "--game-dir", (dir / "empty").string()});
  EXPECT_EQ(render.Exit, 1);
  EXPECT_NE(render.Err.find("no game graphics in"), std::string::npos) << render.Err;
  // The game folder is refused before the picture is saved, so no drawing in generated art is left
  // that could pass for the game's.
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  CliRun missing =
      RunCli(dir.Path(), {"info", "small.ini", "--game-dir", (dir / "nothing").string()});
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_NE(missing.Err.find("does not exist"), std::string::npos) << missing.Err;
}

// A campaign map on which check has nothing to report and exits with 0. The tests of several files
// set it beside kSmallScenario, which does have findings.
const char* kCleanScenario =
    "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
    "[Waypoints]\n98=200\n[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
    "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n";

TEST_F(Cli, HelpAndVersionGoToStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"check", "--help"}, {"render", "-h"}}) {
    CliRun run = RunCli(dir.Path(), args);
    EXPECT_EQ(run.Exit, 0) << args[0];
    EXPECT_EQ(run.Err, "");
    // rfind with position 0 can match only at the start, which makes it a test for a prefix. The
    // capital U sets requested help apart from the lower-case usage text that follows a wrong
    // command line on standard error.
    EXPECT_EQ(run.Out.rfind("Usage: brindle-cli COMMAND", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("-j, --jobs N"), std::string::npos);
  }
  CliRun version = RunCli(dir.Path(), {"--version"});
  EXPECT_EQ(version.Exit, 0);
  EXPECT_EQ(version.Err, "");
  // BRINDLE_VERSION is a string literal that the compiler joins to its neighbours, so the whole
  // output is compared, line break included.
  EXPECT_EQ(version.Out, "brindle-cli " BRINDLE_VERSION "\n");
  // After "--" it is a file's name, not a wish for help.
  EXPECT_EQ(RunCli(dir.Path(), {"check", "--", "--help"}).Exit, 2);
}

TEST_F(Cli, UnknownOptionsShowTheUsageAndExitWithTwo) {
  WriteFileBytes(dir / "good.ini", kCleanScenario);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The message names the command once one has been given. The last word on -j counts for --jobs
  // too. A thread count of 0 is refused here, although ForEachFile itself accepts it.
  const Case cases[] = {
      {{"--frobnicate"}, "brindle-cli: unknown option '--frobnicate'"},
      {{"info", "good.ini", "--frobnicate"}, "brindle-cli info: unknown option '--frobnicate'"},
      {{"check", "-x", "good.ini"}, "brindle-cli check: unknown option '-x'"},
      {{"check", "good.ini", "-j", "0"}, "-j takes a number"},
      {{"check", "good.ini", "-j"}, "-j needs a number"},
      {{"info", "--jobs=two", "good.ini"}, "-j takes a number"},
      {{"render", "good.ini", "-o", "x.png", "--zoom", "2"}, "unknown option '--zoom'"},
      {{"roundtrip", "--fast", "good.ini", "out.ini"}, "brindle-cli roundtrip: unknown option"},
  };
  for (const Case& c : cases) {
    CliRun run = RunCli(dir.Path(), c.args);
    EXPECT_EQ(run.Exit, 2) << c.message;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("usage: brindle-cli"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

TEST_F(Cli, CheckOfManyFilesTellsEachUnderItsNameAndCountsThem) {
  WriteFileBytes(dir / "good.ini", kCleanScenario);
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  struct Case {
    std::vector<std::string> files;
    int exit;
    const char* summary;
  };
  // The exit code is the worst of all files: 0 clean, 1 findings, 2 unreadable. A file given twice
  // is checked and counted twice.
  const Case cases[] = {
      {{"good.ini", "good.ini"}, 0, "2 files: 2 clean, 0 with findings, 0 unreadable\n"},
      {{"good.ini", "small.ini"}, 1, "2 files: 1 clean, 1 with findings, 0 unreadable\n"},
      {{"absent.ini", "small.ini", "good.ini"},
       2,
       "3 files: 1 clean, 1 with findings, 1 unreadable\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    CliRun run = RunCli(dir.Path(), args);
    EXPECT_EQ(run.Exit, c.exit) << c.summary;
    // Guards the subtraction in the next line: if the output were shorter than the summary, the
    // unsigned difference would wrap and substr would throw.
    ASSERT_GE(run.Out.size(), std::string(c.summary).size());
    EXPECT_EQ(run.Out.substr(run.Out.size() - std::string(c.summary).size()), c.summary) << run.Out;
  }
  CliRun run = RunCli(dir.Path(), {"check", "absent.ini", "small.ini", "good.ini"});
  EXPECT_EQ(run.Out.rfind("absent.ini: unreadable\nsmall.ini: ", 0), 0u) << run.Out;
  // The count heads the file's findings, one indented line each.
  const size_t head = run.Out.find('\n', run.Out.find("small.ini: "));
  // "small.ini: " is 11 characters long, so the number starts right after it. stoul stops at the
  // first character that is no digit and throws if there is none, which fails the test as well.
  const size_t count = std::stoul(run.Out.substr(run.Out.find("small.ini: ") + 11));
  const size_t end = run.Out.find("\ngood.ini: ");
  ASSERT_NE(end, std::string::npos) << run.Out;
  // Runs from the first finding up to and including the line break before "good.ini: ". With every
  // line complete, the number of line breaks equals the number of findings.
  const std::string findings = run.Out.substr(head + 1, end - head);
  EXPECT_EQ(static_cast<size_t>(std::count(findings.begin(), findings.end(), '\n')), count);
  EXPECT_EQ(findings.rfind("  A ", 0), 0u) << findings;
  EXPECT_NE(run.Out.find("\n  B Entry of [UNITS]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\ngood.ini: clean\n3 files:"), std::string::npos) << run.Out;
  // The unreadable file appears in both streams: as a line in the report, which keeps its place in
  // the order, and as an error message.
  EXPECT_NE(run.Err.find("cannot read absent.ini"), std::string::npos) << run.Err;
}

TEST_F(Cli, CheckOfManyFilesAsJsonIsOneArrayOfFiles) {
  WriteFileBytes(dir / "good.ini", kCleanScenario);
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"check", "--json", "small.ini", "absent.ini", "good.ini"});
  EXPECT_EQ(run.Exit, 2);
  const std::string expectedStart = "[\n{\"file\": \"small.ini\", \"result\": \"findings\", ";
  EXPECT_EQ(run.Out.rfind(expectedStart, 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find("\"rule\": \"kept-entry\""), std::string::npos) << run.Out;
  // The unreadable file keeps its place in the array but has neither kind nor findings, so a
  // reader has to look at result first.
  EXPECT_NE(run.Out.find("},\n{\"file\": \"absent.ini\", \"result\": \"unreadable\"},\n"
                         "{\"file\": \"good.ini\", \"result\": \"clean\", \"kind\": \"campaign\", "
                         "\"findings\": []}\n]\n"),
            std::string::npos)
      << run.Out;
}

// Files finish in any order on many threads; what each prints comes out in the order given.
TEST_F(Cli, ManyFilesKeepTheirOrderOnAnyNumberOfThreads) {
  std::vector<std::string> names;
  // Files 0, 3, 6 and so on up to 21 are the large ones, eight in all. The very first is among
  // them, so with several threads small files are likely to be done before it.
  for (int i = 0; i < 24; ++i) {
    names.push_back("map" + std::to_string(i) + ".ini");
    // Every third one is larger, so that it finishes late.
    std::string text = i % 3 == 0 ? kSmallScenario : kCleanScenario;
    if (i % 3 == 0) {
      text += "[Custom]\n";
      for (int k = 0; k < 20000; ++k) text += "key" + std::to_string(k) + "=value\n";
    }
    WriteFileBytes(dir / names.back(), text);
  }
  std::string expected;
  for (const char* threads : {"1", "3", "8"}) {
    std::vector<std::string> args = {"info", "-j", threads};
    args.insert(args.end(), names.begin(), names.end());
    CliRun run = RunCli(dir.Path(), args);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    std::vector<std::string> lines = SplitFields(run.Out, '\n');
    // One line of JSON per file, so the line number leads straight to the file; the size is
    // asserted because the loop below indexes by it.
    ASSERT_EQ(lines.size(), names.size()) << run.Out;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("{\"file\": \"" + names[i] + "\", \"theater\": {", 0), 0u)
          << lines[i];
    }
    // The run with one thread comes first and sets the standard; those with 3 and 8 threads must
    // match it byte for byte.
    if (expected.empty()) expected = run.Out;
    EXPECT_EQ(run.Out, expected) << threads;
  }
}

TEST_F(Cli, InfoOfManyFilesExitsWithTheWorst) {
  WriteFileBytes(dir / "good.ini", kCleanScenario);
  CliRun run = RunCli(dir.Path(), {"info", "good.ini", "absent.ini", "good.ini"});
  // For info an unreadable file means 1, not the 2 that check gives, since info has no findings to
  // tell it from.
  EXPECT_EQ(run.Exit, 1);
  std::vector<std::string> lines = SplitFields(run.Out, '\n');
  // Two lines for three files, as the unreadable one adds nothing to standard output. The output
  // ends in a line break, so SplitFields gives no empty field for it.
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(run.Out.back(), '\n');
  EXPECT_NE(run.Err.find("cannot read absent.ini"), std::string::npos) << run.Err;
}

TEST_F(Cli, RenderOfManyFilesFillsAFolder) {
  WriteFileBytes(dir / "one.ini", kRenderScenario);
  fs::create_directory(dir / "sub");
  WriteFileBytes(dir / "sub" / "two.mpr", kRenderScenario);
  // The folder pictures does not exist yet, so render has to create it. Each picture takes the
  // input's name without folder and extension, which turns sub/two.mpr into two.png. The number
  // may also follow -j without a space.
  CliRun run = RunCli(dir.Path(), {"render", "one.ini", "sub/two.mpr", "-o", "pictures", "-j2"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  for (const char* name : {"pictures/one.png", "pictures/two.png"}) {
    QImage picture(QString::fromStdString((dir / name).string()));
    EXPECT_EQ(picture.size(), QSize(30 * 24 + 24, 20 * 24 + 24)) << name;
  }
  // One input and an existing folder: the picture goes into it.
  ASSERT_EQ(RunCli(dir.Path(), {"render", "one.ini", "--preview", "-o", "sub"}).Exit, 0);
  EXPECT_EQ(QImage(QString::fromStdString((dir / "sub/one.png").string())).size(), QSize(384, 384));

  // Two inputs of one name would overwrite each other's picture.
  WriteFileBytes(dir / "sub" / "one.ini", kRenderScenario);
  CliRun same = RunCli(dir.Path(), {"render", "one.ini", "sub/one.ini", "-o", "again"});
  // The clash is found before any drawing starts: the code is that of a wrong command line, and
  // the output folder is not even created.
  EXPECT_EQ(same.Exit, 2);
  EXPECT_NE(same.Err.find("would both be drawn to again/one.png"), std::string::npos) << same.Err;
  EXPECT_FALSE(fs::exists(dir / "again"));
  // With several inputs the output has to be a folder, so a name ending in .png is refused instead
  // of becoming a folder called both.png.
  CliRun picture = RunCli(dir.Path(), {"render", "one.ini", "sub/two.mpr", "-o", "both.png"});
  EXPECT_EQ(picture.Exit, 2);
  EXPECT_NE(picture.Err.find("drawn into a folder"), std::string::npos) << picture.Err;
  EXPECT_FALSE(fs::exists(dir / "both.png"));
  // A file that cannot be read fails on its own; the others are drawn.
  CliRun partly = RunCli(dir.Path(), {"render", "absent.ini", "one.ini", "-o", "partly"});
  EXPECT_EQ(partly.Exit, 1);
  EXPECT_TRUE(fs::exists(dir / "partly/one.png"));
}

// Qt warns on stderr when XDG_RUNTIME_DIR is unset; the program lends it a folder of its own
// and takes it away again.
TEST_F(Cli, QuietOnSuccessWithoutARuntimeFolder) {
  WriteFileBytes(dir / "small.ini", kRenderScenario);
  fs::create_directory(dir / "tmp");
  // Here the prefix is the env program, which takes the variable out of the environment, sets
  // TMPDIR and then starts the command. A plain assignment could only empty the variable, not
  // unset it.
  const std::string env = "env -u XDG_RUNTIME_DIR TMPDIR=" + Quoted((dir / "tmp").string());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"render", "small.ini", "-o", "out.png"},
        {"info", "small.ini"},
        {"check", "small.ini", "small.ini"}}) {
    CliRun run = RunCli(dir.Path(), args, env);
    // check may have findings in this scenario and exit with 1; what matters here is the silence
    // on standard error.
    EXPECT_LE(run.Exit, 1) << args[0];
    EXPECT_EQ(run.Err, "") << args[0];
  }
  // The folder lent to Qt is made under TMPDIR, so an empty tmp shows that each of the three
  // commands removed its own.
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// The worker pool keeps the order and the worst code whatever the threads finish first.
TEST(ForEachFile, HandsReportsOnInOrderWithTheWorstCode) {
  for (unsigned threads : {1u, 2u, 7u, 0u}) {
    // Filled without a lock, so the test counts on reports being handed on one at a time, even
    // though the work itself runs on several threads.
    std::vector<size_t> order;
    const int worst = cli::ForEachFile(
        20, threads,
        [](size_t i) {
          // Early files take longest, so that later ones are done first.
          std::this_thread::sleep_for(std::chrono::milliseconds(i < 4 ? 30 : 1));
          // An exception must not end the pool: it becomes the report of that file, with its text
          // as the error message and exit code 1, and files 14 to 19 still get their turn.
          if (i == 13) throw std::runtime_error("out of luck");
          // File 5 returns 2, even files 0 and the other odd ones 1. The worst code thus comes
          // early in the order, and the 0 and 1 that follow must not replace it.
          return cli::FileReport{std::to_string(i), "", i == 5 ? 2 : i % 2 == 0 ? 0 : 1};
        },
        [&](size_t i, const cli::FileReport& report) {
          order.push_back(i);
          if (i == 13) {
            EXPECT_EQ(report.Err, "brindle-cli: out of luck\n");
            EXPECT_EQ(report.Exit, 1);
          } else {
            EXPECT_EQ(report.Out, std::to_string(i));
          }
        });
    EXPECT_EQ(worst, 2) << threads;
    ASSERT_EQ(order.size(), 20u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  }
  // With no files neither callback is called, so null ones will do, and the result is 0.
  EXPECT_EQ(cli::ForEachFile(0, 4, nullptr, nullptr), 0);
  EXPECT_GE(cli::UsableCpus(), 1u);
}

}  // namespace
}  // namespace brindle::test
