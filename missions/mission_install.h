#pragma once
// Installing a mission into the game's folder, without windows: which campaign level a row of
// the level list stands for, the texts of "Mission.ini" and "Tutorial.ini", and the file work.
// The game's folder comes from another system's conventions, so its file names are matched
// without regard to case, and every file written there is replaced only by a complete new one.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

enum LevelSide : int { kSideAllies = 0, kSideSoviets = 1, kSideAnts = 2 };

// LevelTable indexes of one side's levels, in table order: the rows of the level list.
std::vector<int> LevelsOfSide(const Catalogue& c, int side);
// The LevelTable index of the level on that row of the side's list; -1 when there is no such
// row (nothing selected). For a table ordered by side (Allies, then Soviets ending at 40, then
// the Ants) this is the row plus 41 or 45 minus the side's row count for Soviets and Ants.
int SelectedLevel(const Catalogue& c, int side, int row);
// "SCG01EA" -> "SCG01EA.ini": the level's file and its section in "Mission.ini".
std::string LevelFileName(const LevelEntry& level);

// Files of the game's folder named without regard to case. All existing files of that name in
// any letter case, in name order.
std::vector<std::filesystem::path> FilesNamedNoCase(const std::filesystem::path& dir,
                                                    std::string_view name);
// The existing file of that name in any case, else dir / name as given.
std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name);
bool FileExistsNoCase(const std::filesystem::path& dir, std::string_view name);

inline constexpr const char* kMissionIniName = "Mission.ini";
inline constexpr const char* kTutorialIniName = "Tutorial.ini";
inline constexpr const char* kTutorialSection = "Tutorial";
inline constexpr int kTutorialTextCount = 65;
inline constexpr size_t kInstructionLineMax = 74;
inline constexpr size_t kBriefingTextMax = 60;

using InstructionLines = std::array<std::string, kBriefingCount>;  // lines 1..6 at 0..5
InstructionLines InstructionsOf(const Scenario& s);

// The level's section in "Mission.ini" as the game looks it up: the file name in upper case
// ("SCG06EA.ini" -> "SCG06EA.INI"), since the game's section names are case-sensitive.
std::string MissionIniSectionName(std::string_view levelFile);
// "Mission.ini" with the level's section written afresh (every copy of it, in any letter case,
// erased; the section appended after the last line, keys "1" to "6", empty lines included, in
// the file's line ends); every other byte of the file stays as it was.
std::string MissionIniWith(std::string_view existing, std::string_view levelFile,
                           const InstructionLines& lines);
// "Mission.ini" without the level's section, every other byte as it was; changed says whether
// it had one.
std::string MissionIniWithout(std::string_view existing, std::string_view levelFile, bool* changed);
// The one section "Tutorial": the 65 standard texts under "1" to "65", then custom briefing n
// under 65 + n.
std::string TutorialIniText(const Catalogue& c, const Scenario& s);

// The preview of the instruction lines: each line ends at an "@", and every field ends one.
std::vector<std::string> PreviewLines(const InstructionLines& lines);
// A row of the briefing list: "(n) text".
std::string BriefingRowText(int number, std::string_view text);

// The file work in the game's folder. Each returns false with the reason in error; a file
// written is written whole or not at all.
bool GameDirUsable(const std::filesystem::path& gameDir);
// Writes the scenario text as the level's file and, when lines is given, the level's
// instructions into "Mission.ini". Both texts are built before anything is written.
bool InstallMission(const std::filesystem::path& gameDir, const LevelEntry& level,
                    std::string_view scenarioText, const InstructionLines* lines,
                    std::string* error);
// Deletes the level's file (a missing one is no error) and its section of "Mission.ini"; a
// Mission.ini left with nothing at all is deleted, as the install made it.
bool UninstallLevel(const std::filesystem::path& gameDir, const LevelEntry& level,
                    std::string* error);
// Deletes the files of every level; "Mission.ini" stays as it is.
bool UninstallAllLevels(const std::filesystem::path& gameDir, const Catalogue& c,
                        std::string* error);
bool InstallBriefings(const std::filesystem::path& gameDir, const Catalogue& c, const Scenario& s,
                      std::string* error);
bool RemoveBriefings(const std::filesystem::path& gameDir, std::string* error);

}  // namespace brindle
