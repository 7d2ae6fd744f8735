/*
 * Checks how the configured folders become a launch plan, and what the user is told when a tool
 * cannot start. A plan holds a program, its arguments and a working directory, and its absence
 * means there is nothing to start. The tests create tiny files in a temporary folder, so the
 * planning functions find real paths while no installed tool is needed. From there the path goes
 * on to starting: a missing plan, or one whose program does not exist, must give false and exactly
 * one message box, recorded by the scripted feedback.
 */
#include "app/tool_launcher.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ScriptedFeedback;
using test::TempDir;
using test::WriteFileBytes;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

TEST(ToolLauncher, PlansNameProgramArgumentsAndFolder) {
  TempDir dir;
  fs::create_directories(dir / "RA");
  fs::create_directories(dir / "tools" / "with space");
  WriteFileBytes(dir / "RA" / "RA95.EXE", "MZ");
  WriteFileBytes(dir / "RA" / "edwin.exe", "MZ");
  // No .exe ending here: the plan for this file names it as the program itself, without wine, even
  // when windowsHost is false.
  WriteFileBytes(dir / "tools" / "with space" / "rulesed", "#!/bin/sh\n");
  // The case below asks for rulesed.exe in lower case, and the plan has to carry the spelling
  // found on disk, RulesEd.Exe.
  WriteFileBytes(dir / "tools" / "RulesEd.Exe", "MZ");
  const fs::path ra = dir / "RA";
  const fs::path tools = dir / "tools";

  struct Case {
    GameDirectories dirs;
    int tool;  // 0 rules editor, 1 terrain editor, 2 game
    bool windowsHost;
    std::optional<LaunchPlan> expected;
  };
  // The game folder is passed with a slash at its end, yet the expected working directory has
  // none. Game and terrain editor are looked up in this first field; the rules editor has its full
  // path in the third.
  const GameDirectories game{ra.string() + "/", "", ""};
  const Case cases[] = {
      // A Windows program goes through wine on other systems, as one argument (spaces kept).
      {game, 2, false, LaunchPlan{"wine", {Q(ra / "RA95.EXE")}, Q(ra)}},
      {game, 2, true, LaunchPlan{Q(ra / "RA95.EXE"), {}, Q(ra)}},
      {game, 1, false, LaunchPlan{"wine", {Q(ra / "edwin.exe")}, Q(ra)}},
      {{"", "", (tools / "with space" / "rulesed").string()},
       0,
       false,
       LaunchPlan{Q(tools / "with space" / "rulesed"), {}, Q(tools / "with space")}},
      {{"", "", (tools / "rulesed.exe").string()},
       0,
       false,
       LaunchPlan{"wine", {Q(tools / "RulesEd.Exe")}, Q(tools)}},
      // Nothing to start: no directory, no such file.
      {{"", "", ""}, 0, false, std::nullopt},
      {{"", "", ""}, 2, false, std::nullopt},
      {{(dir / "nowhere").string() + "/", "", ""}, 1, false, std::nullopt},
      {{"", "", tools.string()}, 0, false, std::nullopt},  // a folder is no program
  };
  for (const Case& c : cases) {
    std::optional<LaunchPlan> plan = c.tool == 0   ? PlanRulesEditor(c.dirs, c.windowsHost)
                                     : c.tool == 1 ? PlanTerrainEditor(c.dirs, c.windowsHost)
                                                   : PlanGame(c.dirs, c.windowsHost);
    // Fatal on purpose: the lines below read both plans, which is only valid when both hold a
    // value. After it, one check of plan is enough to skip the cases that expect none.
    ASSERT_EQ(plan.has_value(), c.expected.has_value()) << c.tool << " " << c.dirs.GameDir;
    if (!plan) continue;
    EXPECT_EQ(plan->Program, c.expected->Program);
    EXPECT_EQ(plan->Arguments, c.expected->Arguments);
    EXPECT_EQ(plan->WorkingDirectory, c.expected->WorkingDirectory);
  }
}

TEST(ToolLauncher, AFailedStartShowsTheBox) {
  TempDir dir;
  // The first case fails before any start is tried, the second only when the system finds no such
  // program. Both must end in the same box.
  const std::optional<LaunchPlan> cases[] = {
      std::nullopt,
      LaunchPlan{Q(dir / "no-such-program"), {}, Q(dir.Path())},
  };
  for (const auto& plan : cases) {
    ScriptedFeedback feedback;
    EXPECT_FALSE(StartPlanned(plan, feedback));
    ASSERT_EQ(feedback.Boxes.size(), 1u);
    EXPECT_EQ(feedback.Boxes[0].Caption, "Brindlewood");
    EXPECT_EQ(feedback.Boxes[0].Text, "Error while loading\rCheck the options");
    EXPECT_EQ(feedback.Boxes[0].Style, 0x10);
  }
}

TEST(ToolLauncher, TheBoxSaysWhatFailedAndWhatToDo) {
  TempDir dir;
  WriteFileBytes(dir / "edwin.exe", "MZ");
  const LaunchPlan throughWine{"wine", {Q(dir / "edwin.exe")}, Q(dir.Path())};
  const struct {
    std::filesystem::path Program;
    std::optional<LaunchPlan> Plan;
    bool Wine;
    const char* Said;  // the start of the words; empty: it can start
  } cases[] = {
      {{}, std::nullopt, true, "The terrain editor is not set. Set it on the Options page"},
      {dir / "gone.exe", std::nullopt, true, "The terrain editor was not found: "},
      {dir / "edwin.exe", throughWine, false,
       "wine is not installed (Debian package wine); it is needed to start Windows programs"},
      {dir / "edwin.exe", throughWine, true, ""},
  };
  for (const auto& c : cases) {
    const std::string said = ToolProblem("The terrain editor", c.Program, c.Plan, c.Wine);
    // rfind with position 0 can match only at the start, so this is a prefix test. An empty Said
    // matches any text, which is why the next line also demands that said is empty exactly when
    // Said is.
    EXPECT_EQ(said.rfind(c.Said, 0), 0u) << said;
    EXPECT_EQ(said.empty(), *c.Said == 0) << said;
  }
  // The path not found is named.
  EXPECT_NE(ToolProblem("The rules editor", dir / "gone.exe", std::nullopt, true)
                .find((dir / "gone.exe").string()),
            std::string::npos);
  ScriptedFeedback feedback;
  // An empty path with no plan takes the "not set" wording, here through StartTool, so the same
  // words must reach the box.
  EXPECT_FALSE(StartTool("The rules editor", {}, std::nullopt, feedback));
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Text.rfind("The rules editor is not set.", 0), 0u);
}

}  // namespace
}  // namespace brindle
