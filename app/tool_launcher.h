#pragma once
// Starting the game and its tools as programs of their own, with their working directories.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_directories.h"
#include "model/feedback.h"

namespace brindle {

inline constexpr const char* kToolFailureText = "Error while loading\rCheck the options";

struct LaunchPlan {
  QString Program;
  QStringList Arguments;
  QString WorkingDirectory;
  bool operator==(const LaunchPlan&) const = default;
};

// How to start the program file: itself, or a Windows program through "wine" on a system that
// is no Windows; the program's folder is the working directory. nullopt when there is no such
// file (its name is looked for without case in its folder).
std::optional<LaunchPlan> PlanLaunch(const std::filesystem::path& program, bool hostIsWindows);

std::optional<LaunchPlan> PlanRulesEditor(const GameDirectories& directories, bool hostIsWindows);
std::optional<LaunchPlan> PlanTerrainEditor(const GameDirectories& directories, bool hostIsWindows);
std::optional<LaunchPlan> PlanGame(const GameDirectories& directories, bool hostIsWindows);

// Starts the plan without waiting; a missing plan or a failed start shows the failure box.
bool StartPlanned(const std::optional<LaunchPlan>& plan, Feedback& feedback);

// Why the program what (e.g. "The rules editor") cannot start, in words saying what to do; empty
// when it can. plan is PlanLaunch's for program; wineFound whether "wine" is on the PATH.
std::string ToolProblem(const std::string& what, const std::filesystem::path& program,
                        const std::optional<LaunchPlan>& plan, bool wineFound);
// Starts the plan, or shows ToolProblem's words (or that the start failed) in a box.
bool StartTool(const std::string& what, const std::filesystem::path& program,
               const std::optional<LaunchPlan>& plan, Feedback& feedback);

// The three Tools commands on this system.
bool StartRulesEditor(const GameDirectories& directories, Feedback& feedback);
bool StartTerrainEditor(const GameDirectories& directories, Feedback& feedback);
bool StartGame(const GameDirectories& directories, Feedback& feedback);

}  // namespace brindle
