#include "missions/mission_install.h"

#include <algorithm>
#include <system_error>

#include "model/text_rules.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_loader.h"

namespace brindle {
namespace fs = std::filesystem;

// The result holds indexes into LevelTable in table order; the position within it is the row that
// SelectedLevel takes.
std::vector<int> LevelsOfSide(const Catalogue& c, int side) {
  std::vector<int> rows;
  for (size_t i = 0; i < c.LevelTable.size(); ++i) {
    if (c.LevelTable[i].Group == side) rows.push_back(static_cast<int>(i));
  }
  return rows;
}

// Taken from the rows themselves, so that a catalogue whose levels are not grouped by side
// still installs onto the level the user chose.
int SelectedLevel(const Catalogue& c, int side, int row) {
  std::vector<int> rows = LevelsOfSide(c, side);
  // If a side's levels stand at 0, 2 and 5, row 1 gives 2. A negative row, as with no selection,
  // or one past the end gives -1.
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return -1;
  return rows[static_cast<size_t>(row)];
}

// The result serves both as the name of the level's file and as the name of its section in the
// mission ini.
std::string LevelFileName(const LevelEntry& level) { return level.File + ".ini"; }

// A directory that cannot be read gives an empty list, the same as no match.
std::vector<fs::path> FilesNamedNoCase(const fs::path& dir, std::string_view name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name) && !it->is_directory(ec)) {
      found.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting makes front() the same file on each call.
  std::sort(found.begin(), found.end());
  return found;
}

fs::path FindFileNoCase(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  fs::path exact = dir / std::string(name);
  if (fs::is_regular_file(exact, ec)) return exact;
  std::vector<fs::path> found = FilesNamedNoCase(dir, name);
  // Without the exact spelling the first match wins: of "A.INI" and "A.ini", asked for as "a.ini",
  // it is "A.INI". With no match the exact path is returned, so that a writer can create it.
  return found.empty() ? exact : found.front();
}

bool FileExistsNoCase(const fs::path& dir, std::string_view name) {
  return !FilesNamedNoCase(dir, name).empty();
}

InstructionLines InstructionsOf(const Scenario& s) {
  InstructionLines lines;
  // Briefings counts from 1, InstructionLines from 0.
  for (int n = 1; n <= kBriefingCount; ++n) lines[static_cast<size_t>(n - 1)] = s.Briefings[n];
  return lines;
}

namespace {

// A file of the game that may be absent; an empty text then.
bool ReadOptionalFile(const fs::path& path, std::string& text, std::string* error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    text.clear();
    return true;
  }
  int code = 0;
  std::string reason;
  if (ReadScenarioFile(path, text, code, reason)) return true;
  if (error) *error = reason;
  return false;
}

bool DeleteAll(const std::vector<fs::path>& files, std::string* error) {
  for (const fs::path& file : files) {
    std::error_code ec;
    // A file that has vanished meanwhile counts as deleted. The first real failure ends the loop,
    // with the files before it already gone.
    if (!fs::remove(file, ec) && ec && ec != std::errc::no_such_file_or_directory) {
      if (error) *error = file.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// Where a file exists under several letter cases the game may read any of them: the first gets
// the new text, the others go.
bool WriteGameFile(const fs::path& dir, std::string_view name, std::string_view text,
                   std::string* error) {
  const fs::path target = FindFileNoCase(dir, name);
  // Written before anything is deleted, so a failed write leaves the other spellings in place.
  if (!WriteFileAtomically(target, text, error)) return false;
  std::vector<fs::path> others = FilesNamedNoCase(dir, name);
  // Takes the file just written off the list, or DeleteAll would remove it.
  std::erase(others, target);
  return DeleteAll(others, error);
}

bool Unusable(const fs::path& gameDir, std::string* error) {
  if (GameDirUsable(gameDir)) return false;
  if (error) {
    *error = gameDir.empty() ? "the Red Alert directory is not set"
                             : gameDir.string() + ": the Red Alert directory does not exist";
  }
  return true;
}

}  // namespace

std::string MissionIniSectionName(std::string_view levelFile) {
  std::string name(levelFile);
  for (char& ch : name) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return name;
}

namespace {

// The text without every section of that name (in any letter case), each from its header line
// to the next header; every other byte stays as it was.
std::string WithoutSection(std::string_view text, std::string_view name, bool* changed) {
  std::string out;
  out.reserve(text.size());
  bool inSection = false;
  size_t kept = 0;  // start of the bytes not yet copied
  ForEachLine(text, [&](std::string_view line) {
    const size_t start = static_cast<size_t>(line.data() - text.data());
    std::optional<std::string_view> header = IniHeaderName(line);
    if (!header) return;
    if (!inSection) out.append(text.substr(kept, start - kept));
    inSection = EqualsNoCase(*header, name);
    if (inSection && changed) *changed = true;
    kept = start;
  });
  if (!inSection) out.append(text.substr(kept));
  return out;
}

// The line end the file uses, CR LF for a file that has none yet.
std::string_view LineEndOf(std::string_view text) {
  const size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::string MissionIniWith(std::string_view existing, std::string_view levelFile,
                           const InstructionLines& lines) {
  // Appended after the file's last line and nothing else, so that taking the section out again
  // gives the file back.
  std::string text = WithoutSection(existing, levelFile, nullptr);
  const std::string_view end = LineEndOf(existing);
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += end;
  text += "[" + MissionIniSectionName(levelFile) + "]";
  text += end;
  for (int n = 1; n <= kBriefingCount; ++n) {
    text += std::to_string(n) + "=" + lines[static_cast<size_t>(n - 1)];
    text += end;
  }
  return text;
}

std::string MissionIniWithout(std::string_view existing, std::string_view levelFile,
                              bool* changed) {
  if (changed) *changed = false;
  return WithoutSection(existing, levelFile, changed);
}

std::string TutorialIniText(const Catalogue& c, const Scenario& s) {
  std::string text = "[" + std::string(kTutorialSection) + "]\r\n";
  auto add = [&](int key, const std::string& value) {
    text += std::to_string(key) + "=" + value + "\r\n";
  };
  for (int n = 1; n <= kTutorialTextCount; ++n) add(n, c.TutorialTexts[static_cast<size_t>(n - 1)]);
  // A count out of range must not read past the stored briefings; a negative one adds none.
  int count = std::clamp(s.CustomBriefingCount, 0, kCustomBriefingMax);
  // Custom texts continue the numbering, the first at kTutorialTextCount + 1.
  for (int n = 1; n <= count; ++n) add(kTutorialTextCount + n, s.CustomBriefings[n]);
  return text;
}

std::vector<std::string> PreviewLines(const InstructionLines& lines) {
  std::string text;
  // "@" is a line break within the instructions, and one more closes each entry: the entries "a@b"
  // and "" become "a@b@@", which splits into "a", "b" and an empty line. As the text ends in "@",
  // the find below succeeds each time.
  for (const std::string& line : lines) text += line + "@";
  std::vector<std::string> preview;
  size_t start = 0;
  while (start < text.size()) {
    size_t at = text.find('@', start);
    preview.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return preview;
}

std::string BriefingRowText(int number, std::string_view text) {
  return "(" + std::to_string(number) + ") " + std::string(text);
}

bool GameDirUsable(const fs::path& gameDir) {
  std::error_code ec;
  return !gameDir.empty() && fs::is_directory(gameDir, ec);
}

bool InstallMission(const fs::path& gameDir, const LevelEntry& level, std::string_view scenarioText,
                    const InstructionLines* lines, std::string* error) {
  if (Unusable(gameDir, error)) return false;
  const std::string levelFile = LevelFileName(level);
  fs::path missionIni = FindFileNoCase(gameDir, kMissionIniName);
  std::string missionText;
  if (lines) {
    std::string existing;
    // Read and composed before the level file is written, so an unreadable mission ini stops the
    // installation with nothing changed.
    if (!ReadOptionalFile(missionIni, existing, error)) return false;
    missionText = MissionIniWith(existing, levelFile, *lines);
  }
  if (!WriteGameFile(gameDir, levelFile, scenarioText, error)) return false;
  // Null lines leave the mission ini as it is. If this write fails, the new level file is already
  // in place.
  return !lines || WriteFileAtomically(missionIni, missionText, error);
}

bool UninstallLevel(const fs::path& gameDir, const LevelEntry& level, std::string* error) {
  if (Unusable(gameDir, error)) return false;
  const std::string levelFile = LevelFileName(level);
  if (!DeleteAll(FilesNamedNoCase(gameDir, levelFile), error)) return false;
  std::vector<fs::path> missionIni = FilesNamedNoCase(gameDir, kMissionIniName);
  if (missionIni.empty()) return true;
  std::string existing;
  if (!ReadOptionalFile(missionIni.front(), existing, error)) return false;
  bool changed = false;
  std::string text = MissionIniWithout(existing, levelFile, &changed);
  if (!changed) return true;
  // A file that held nothing else was made by the install: it goes with the section.
  if (text.empty()) return DeleteAll({missionIni.front()}, error);
  return WriteFileAtomically(missionIni.front(), text, error);
}

bool UninstallAllLevels(const fs::path& gameDir, const Catalogue& c, std::string* error) {
  if (Unusable(gameDir, error)) return false;
  for (const LevelEntry& level : c.LevelTable) {
    // An empty name would become ".ini" and could match a file that is no level.
    if (level.File.empty()) continue;
    if (!DeleteAll(FilesNamedNoCase(gameDir, LevelFileName(level)), error)) return false;
  }
  return true;
}

bool InstallBriefings(const fs::path& gameDir, const Catalogue& c, const Scenario& s,
                      std::string* error) {
  if (Unusable(gameDir, error)) return false;
  // The new file replaces the old whole, which is what deleting it first came to.
  return WriteGameFile(gameDir, kTutorialIniName, TutorialIniText(c, s), error);
}

bool RemoveBriefings(const fs::path& gameDir, std::string* error) {
  if (Unusable(gameDir, error)) return false;
  // With no such file the list is empty and the call succeeds.
  return DeleteAll(FilesNamedNoCase(gameDir, kTutorialIniName), error);
}

}  // namespace brindle
