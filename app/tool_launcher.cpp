/*
 * Turns the configured paths of the game and its tools into launch plans and starts them as
 * detached processes. StartRulesEditor, StartTerrainEditor and StartGame get a plan from the
 * matching Plan function, which goes through PlanLaunch, and hand it to StartTool. That asks
 * ToolProblem for a reason not to start and shows it in a box, or starts the plan. Planning takes
 * the host system as an argument, so either system's plan can be made on both.
 */
#include "app/tool_launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <system_error>

#include "model/message_catalogue.h"
#include "model/text_rules.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

#ifdef Q_OS_WIN
constexpr bool kHostIsWindows = true;
#else
constexpr bool kHostIsWindows = false;
#endif

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// The file in folder named like name; Windows programs copied to other systems keep no case.
std::optional<fs::path> ExistingFile(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::is_regular_file(folder / name, ec)) return folder / name;
  // Reached when the exact name isn't there, so edwin.exe finds EDWIN.EXE. A folder that can't be
  // read sets ec, which ends the loop and gives nullopt.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name) && it->is_regular_file(ec)) {
      return it->path();
    }
  }
  return std::nullopt;
}

bool IsWindowsProgram(const fs::path& program) {
  return EqualsNoCase(program.extension().string(), ".exe");
}

}  // namespace

// With /games/ra/ra95.exe asked for and RA95.EXE on the disk, a host that isn't Windows gets the
// program wine, the argument /games/ra/RA95.EXE and the working directory /games/ra.
std::optional<LaunchPlan> PlanLaunch(const fs::path& program, bool hostIsWindows) {
  // The file name is empty for an unset path and for one ending in a slash.
  if (program.filename().empty()) return std::nullopt;
  fs::path folder = program.parent_path();
  if (folder.empty()) folder = ".";
  std::optional<fs::path> file = ExistingFile(folder, program.filename().string());
  if (!file) return std::nullopt;
  std::error_code ec;
  // Made absolute because the program starts in another working directory, where a relative path
  // could point elsewhere.
  fs::path absolute = fs::absolute(*file, ec);
  if (ec) absolute = *file;
  LaunchPlan plan;
  plan.WorkingDirectory = PathText(absolute.parent_path());
  if (!hostIsWindows && IsWindowsProgram(absolute)) {
    plan.Program = "wine";
    plan.Arguments = {PathText(absolute)};
  } else {
    plan.Program = PathText(absolute);
  }
  return plan;
}

std::optional<LaunchPlan> PlanRulesEditor(const GameDirectories& directories, bool hostIsWindows) {
  if (directories.RulesEditorPath.empty()) return std::nullopt;
  return PlanLaunch(directories.RulesEditorPath, hostIsWindows);
}

std::optional<LaunchPlan> PlanTerrainEditor(const GameDirectories& directories,
                                            bool hostIsWindows) {
  // Without this check an empty GameDir would leave just edwin.exe, looked for in the current
  // folder.
  if (directories.GameDir.empty()) return std::nullopt;
  return PlanLaunch(fs::path(directories.GameDir) / "edwin.exe", hostIsWindows);
}

std::optional<LaunchPlan> PlanGame(const GameDirectories& directories, bool hostIsWindows) {
  if (directories.GameDir.empty()) return std::nullopt;
  return PlanLaunch(fs::path(directories.GameDir) / "ra95.exe", hostIsWindows);
}

bool StartPlanned(const std::optional<LaunchPlan>& plan, Feedback& feedback) {
  if (plan && QProcess::startDetached(plan->Program, plan->Arguments, plan->WorkingDirectory)) {
    return true;
  }
  feedback.ShowBox(kProgramTitle, kToolFailureText, kStyleOk | kIconStop);
  return false;
}

std::string ToolProblem(const std::string& what, const fs::path& program,
                        const std::optional<LaunchPlan>& plan, bool wineFound) {
  constexpr const char* kWhere = "Set it on the Options page (View > Statistics and Options).";
  // An unset path has no plan either, so this test must come before the one for a missing file.
  if (program.empty() || program.filename().empty()) {
    return what + " is not set. " + kWhere;
  }
  if (!plan) return what + " was not found: " + program.string() + "\r" + kWhere;
  if (plan->Program == "wine" && !wineFound) {
    return "wine is not installed (Debian package wine); it is needed to start Windows programs "
           "such as " +
           program.filename().string() + ".";
  }
  return {};
}

bool StartTool(const std::string& what, const fs::path& program,
               const std::optional<LaunchPlan>& plan, Feedback& feedback) {
  const bool wine = !QStandardPaths::findExecutable("wine").isEmpty();
  std::string problem = ToolProblem(what, program, plan, wine);
  // No problem means that the plan has a value, so it can be dereferenced.
  if (problem.empty()) {
    if (QProcess::startDetached(plan->Program, plan->Arguments, plan->WorkingDirectory)) {
      return true;
    }
    problem = program.string() + " could not be started.";
  }
  feedback.ShowBox(kProgramTitle, problem, kStyleOk | kIconStop);
  return false;
}

bool StartRulesEditor(const GameDirectories& directories, Feedback& feedback) {
  return StartTool("The rules editor", directories.RulesEditorPath,
                   PlanRulesEditor(directories, kHostIsWindows), feedback);
}

bool StartTerrainEditor(const GameDirectories& directories, Feedback& feedback) {
  // Left empty without a GameDir, so that ToolProblem says the editor is not set, not that
  // edwin.exe was not found. This path serves the messages; the one started comes from
  // PlanTerrainEditor, and the file names must agree.
  const fs::path program =
      directories.GameDir.empty() ? fs::path() : fs::path(directories.GameDir) / "edwin.exe";
  return StartTool("The terrain editor", program, PlanTerrainEditor(directories, kHostIsWindows),
                   feedback);
}

bool StartGame(const GameDirectories& directories, Feedback& feedback) {
  const fs::path program =
      directories.GameDir.empty() ? fs::path() : fs::path(directories.GameDir) / "ra95.exe";
  return StartTool("Red Alert", program, PlanGame(directories, kHostIsWindows), feedback);
}

}  // namespace brindle
