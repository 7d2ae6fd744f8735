// brindle-cli run as a separate program, the way a user's script runs it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/json_text.h"
#include "model/scenario_model.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "support/test_support.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// Runs brindle-cli with the arguments in the folder, capturing its output and exit code; env
// is put before the command ("NAME=value").
CliRun RunCli(const fs::path& folder, const std::vector<std::string>& args,
              const std::string& env = {}) {
  std::string command = "cd " + Quoted(folder.string()) + " && " + env + " " + Quoted(BRINDLE_CLI);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  fs::path errFile = folder / ".stderr";
  command += " 2>" + Quoted(errFile.string());
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
  int status = pclose(pipe);
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = ReadFileBytes(errFile);
  fs::remove(errFile);
  return run;
}

const char* kSmallScenario =
    "[Basic]\nName=Small One\n[Map]\nTheater=INTERIOR\nX=3\nY=4\nWidth=30\nHeight=20\n"
    "[UNITS]\n0=Greece,1TNK,256,600,0,Guard,None\n1=Atlantis,1TNK,256,601,0,Guard,None\n";

class Cli : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(Cli, InfoPrintsTheSummary) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"info", "small.ini"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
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
  fs::create_directory(dir / "folder.ini");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "absent.ini"},
                                               {"info", "folder.ini"},
                                               {"roundtrip", "absent.ini", "out.ini"}}) {
    CliRun run = RunCli(dir.Path(), args);
    EXPECT_EQ(run.Exit, 1) << args[1];
    EXPECT_NE(run.Err.find("cannot read"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
  EXPECT_FALSE(fs::exists(dir / "out.ini"));
}

TEST_F(Cli, CheckPrintsOneLinePerFindingAndExitsByThem) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"check", "small.ini"});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_NE(run.Out.find("A Waypoint 98 not set\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("B Entry of [UNITS] the editor cannot hold, kept as written: "
                         "1=Atlantis,1TNK,256,601,0,Guard,None\n"),
            std::string::npos)
      << run.Out;
  CliRun json = RunCli(dir.Path(), {"check", "small.ini", "--json"});
  EXPECT_EQ(json.Exit, 1);
  EXPECT_NE(json.Out.find("\"rule\": \"kept-entry\""), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"cell\": 601"), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"section\": \"UNITS\""), std::string::npos) << json.Out;

  const std::string good =
      "[Basic]\nPlayer=Greece\n[Map]\nX=1\nY=1\nWidth=100\nHeight=50\n[Greece]\nCredits=10\n"
      "[Waypoints]\n98=200\n[Trigs]\nwin=0,1,0,0,1,-1,-1,0,-1,-1,1,-1,-1,-1,2,-1,-1,-1\n"
      "[UNITS]\n0=Greece,1TNK,256,300,0,Guard,None\n";
  WriteFileBytes(dir / "good.ini", good);
  run = RunCli(dir.Path(), {"check", "good.ini"});
  EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
  EXPECT_EQ(run.Out, "");
  run = RunCli(dir.Path(), {"check", "absent.ini"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("cannot read"), std::string::npos);
  EXPECT_EQ(RunCli(dir.Path(), {"check", "good.ini", "--xml"}).Exit, 2);
}

TEST_F(Cli, RoundtripSavesAsTheEditorDoes) {
  std::vector<fs::path> inputs = CorpusFiles();
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  inputs.insert(inputs.begin(), dir / "small.ini");
  inputs.resize(std::min<size_t>(inputs.size(), 4));
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    CliRun run = RunCli(dir.Path(), {"roundtrip", input.string(), "out.ini"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    Catalogue catalogue = ShippedCatalogue();
    auto scenario = std::make_unique<Scenario>();
    ScriptedFeedback feedback;
    TempDir level;
    LoadScenario(*scenario, catalogue, input, feedback);
    std::string error;
    ASSERT_TRUE(SaveScenario(*scenario, catalogue, level / "expected.ini", feedback, &error));
    EXPECT_TRUE(ReadFileBytes(dir / "out.ini") == ReadFileBytes(level / "expected.ini"));
  }
  EXPECT_FALSE(fs::exists(dir / "level.tmp"));
}

// The copy of the loaded file stays in memory: no command leaves anything in the temporary
// folder, so a killed command leaves nothing either.
TEST_F(Cli, CommandsLeaveNothingInTheTemporaryFolder) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  fs::create_directory(dir / "tmp");
  const std::string env = "TMPDIR=" + Quoted((dir / "tmp").string());
  EXPECT_EQ(RunCli(dir.Path(), {"info", "small.ini"}, env).Exit, 0);
  EXPECT_EQ(RunCli(dir.Path(), {"check", "small.ini"}, env).Exit, 1);
  EXPECT_EQ(RunCli(dir.Path(), {"roundtrip", "small.ini", "out.ini"}, env).Exit, 0);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_FALSE(fs::exists(dir / "level.tmp"));
  EXPECT_NE(ReadFileBytes(dir / "out.ini").find("[UNITS]"), std::string::npos);

  // Killed while it loads a large file, it has nothing on disk to leave behind.
  std::string big = kSmallScenario;
  big += "[Custom]\n";
  while (big.size() < (20u << 20)) big += "key" + std::to_string(big.size()) + "=value\n";
  WriteFileBytes(dir / "big.ini", big);
  std::string command = "cd " + Quoted(dir.Path().string()) + " && (" + env + " " +
                        Quoted(BRINDLE_CLI) + " roundtrip big.ini big-out.ini & pid=$!; " +
                        "sleep 0.2; kill -9 $pid; wait $pid) 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), -1);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(Cli, RoundtripIntoAFolderThatDoesNotExistFails) {
  WriteFileBytes(dir / "small.ini", kSmallScenario);
  CliRun run = RunCli(dir.Path(), {"roundtrip", "small.ini", "gone/out.ini"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("cannot save gone/out.ini"), std::string::npos) << run.Err;
}

TEST_F(Cli, WrongCommandLinesShowTheUsage) {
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
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "pipe", dir / "to-pipe");
  std::vector<std::string> targets{"pipe", "to-pipe"};
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    fs::create_symlink(dir / "null", dir / "to-null");
    targets.insert(targets.end(), {"null", "to-null"});
  }
  const std::vector<std::vector<std::string>> writers = {{"render", "small.ini", "-o"},
                                                         {"roundtrip", "small.ini"}};
  for (const std::string& target : targets) {
    for (std::vector<std::string> args : writers) {
      args.push_back(target);
      SCOPED_TRACE(args[0] + " " + target);
      // A writer that opened the FIFO would wait for a reader for ever.
      CliRun run = RunCli(dir.Path(), args, "timeout 20");
      EXPECT_EQ(run.Exit, 1) << run.Err;
      EXPECT_NE(run.Err.find("not a regular file"), std::string::npos) << run.Err;
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  if (targets.size() > 2) EXPECT_TRUE(fs::is_character_file(dir / "null"));
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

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
  ASSERT_EQ(all.size(), QSize(30 * 24 + 24, 20 * 24 + 24));
  EXPECT_EQ(all.pixel(30 * 24, 0), qRgb(0, 0, 0));
  EXPECT_EQ(all.pixel(0, 20 * 24 + 5), qRgb(0, 0, 0));
  // The tank of cell 645 (column 5, row 5) sits at (48, 24); nothing else differs.
  auto differs = [&](QRect area) {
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
  EXPECT_EQ(preview.pixel(9 + 20, 12), qRgb(255, 0, 0));  // top edge of the map rectangle

  EXPECT_EQ(RunCli(dir.Path(), {"render", "small.ini", "-o", "x.png", "--filters", "trees"}).Exit,
            2);
  EXPECT_EQ(RunCli(dir.Path(), {"render", "small.ini"}).Exit, 2);
  CliRun unwritable = RunCli(dir.Path(), {"render", "small.ini", "-o", "gone/x.png"});
  EXPECT_EQ(unwritable.Exit, 1);
  EXPECT_NE(unwritable.Err.find("cannot write gone/x.png"), std::string::npos) << unwritable.Err;
}

}  // namespace
}  // namespace brindle::test
