/*
 * Finds the game's, the missions' and the rules editor's paths from init.dat, asking the registry
 * when the game's is empty. On Windows QSettings reads the registry; elsewhere RegisteredWinePath
 * scans the text of Wine's system.reg and WinePathToHost turns the Windows path it finds into one
 * of this system. ReadDirectories then cuts the program's name off that path and stores the
 * folder, so later starts need no lookup if the file could be saved. Missing files, keys and
 * values come back as empty or nullopt, not as errors.
 */
#include "app/game_directories.h"

#include <QtGlobal>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "model/message_catalogue.h"
#include "model/text_rules.h"
#include "scenario_io/ini_file.h"

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Gives -1 for what is no hex digit, which is how Unescape finds the end of a \x escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Three bytes are enough, as Unescape passes at most four hex digits, so no more than 0xFFFF.
// Example: 0xE4 gives 0xC0 | 3 and 0x80 | 0x24, the bytes C3 A4.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Undoes Wine's escapes from text[pos] up to the closing quote (or the end when stop is 0);
// pos ends behind the closing quote. Characters Wine writes as \x are UTF-16 units.
std::string Unescape(std::string_view text, size_t& pos, char stop) {
  std::string out;
  while (pos < text.size() && text[pos] != stop) {
    char c = text[pos++];
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (c != '\\' || pos >= text.size()) {
      out += c;
      continue;
    }
    char e = text[pos++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'e':
        out += '\x1b';
        break;
      case 'x': {
        unsigned code = 0;
        int digits = 0;
        // Wine may write fewer than four digits, so the first character that is no hex digit ends
        // the number too and stays in the text.
        while (digits < 4 && pos < text.size() && HexDigit(text[pos]) >= 0) {
          code = code * 16 + static_cast<unsigned>(HexDigit(text[pos++]));
          ++digits;
        }
        AppendUtf8(out, code);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unsigned code = static_cast<unsigned>(e - '0');
          // The first octal digit is already in code, so at most two more are taken: \101 gives 8
          // * 8 + 1 = 65, the letter A.
          for (int digits = 1;
               digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++digits) {
            code = code * 8 + static_cast<unsigned>(text[pos++] - '0');
          }
          AppendUtf8(out, code);
        } else {
          out += e;  // \\ and \" and anything else stand for themselves
        }
    }
  }
  // Without a closing quote pos stays at the end of the text, which callers can tell from a proper
  // end.
  if (pos < text.size()) ++pos;  // the closing quote
  return out;
}

// The key of a line "[Software\\Westwood\\...] 1234567890", escapes undone.
std::string KeyOfHeader(std::string_view line) {
  // Searched from the back, since a key's name may itself hold a bracket; the number behind the
  // last one is dropped.
  size_t close = line.rfind(']');
  if (close == std::string_view::npos || close == 0) return {};
  size_t pos = 0;
  return Unescape(line.substr(1, close - 1), pos, '\0');
}

// The string of a value line's data: "text" or str(2):"text"; nullopt for other types.
std::optional<std::string> StringData(std::string_view data) {
  // Data of another type, such as dword:, matches no prefix.
  for (std::string_view prefix : {"\"", "str(2):\"", "str(1):\""}) {
    if (data.substr(0, prefix.size()) == prefix) {
      size_t pos = prefix.size();
      return Unescape(data, pos, '"');
    }
  }
  return std::nullopt;
}

// Backslashes at either end don't count, so a key matches whether or not it is written with a
// leading or closing one.
bool SameKey(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == '\\') s.remove_prefix(1);
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return s;
  };
  return EqualsNoCase(trim(a), trim(b));
}

// The entry of folder named like name without regard to case; name itself when none is.
fs::path FindNoCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // The exact name goes first, which spares reading the folder and settles the choice when two
  // entries differ just in case.
  if (fs::exists(folder / name, ec)) return folder / name;
  // A folder that is missing or can't be read sets ec and ends the loop at once; the name is then
  // used as given.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return folder / name;
}

std::string RegisteredWinePath() {
  const fs::path prefix = DefaultWinePrefix();
  if (prefix.empty()) return {};
  for (const char* key : {kGameRegistryKey, kGameRegistryKeyEnglish}) {
    // "SOFTWARE\" is nine characters long, so the insertion gives
    // SOFTWARE\Wow6432Node\Westwood\..., where a 64-bit prefix keeps the keys of 32-bit programs.
    // The plain key is tried before it, and the first value found is used.
    for (std::string name : {std::string(key), std::string(key).insert(9, "Wow6432Node\\")}) {
      if (auto value = ReadWineRegistryString(prefix / "system.reg", name, kInstallPathValue)) {
        return WinePathToHost(*value, prefix);
      }
    }
  }
  return {};
}

}  // namespace

std::optional<std::string> ReadWineRegistryString(const fs::path& systemReg, std::string_view key,
                                                  std::string_view value) {
  std::ifstream in(systemReg, std::ios::binary);
  if (!in) return std::nullopt;
  bool inKey = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Each header switches inKey on or off, so values of the keys that follow are not taken for
      // this one's.
      inKey = SameKey(KeyOfHeader(line), key);
      continue;
    }
    if (!inKey) continue;
    std::string name;
    size_t pos = 0;
    if (line.front() == '"') {
      pos = 1;
      name = Unescape(line, pos, '"');
    } else if (line.front() == '@') {
      pos = 1;  // the key's default value has no name
    } else {
      continue;
    }
    // Unescape left pos behind the closing quote, where the equals sign must stand. A name without
    // its closing quote leaves pos at the end of the line and is passed over.
    if (pos >= line.size() || line[pos] != '=' || !EqualsNoCase(name, value)) continue;
    // The first value of that name settles the search, even when its type is not a string and the
    // result is nullopt.
    return StringData(std::string_view(line).substr(pos + 1));
  }
  return std::nullopt;
}

fs::path DefaultWinePrefix() {
  // A variable that is set but empty counts as not set.
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".wine";
  return {};
}

std::string WinePathToHost(std::string_view windowsPath, const fs::path& prefix) {
  if (windowsPath.size() < 2 || windowsPath[1] != ':') return {};
  const char drive = LowerAscii(windowsPath[0]);
  if (drive < 'a' || drive > 'z') return {};
  fs::path host =
      drive == 'c' ? prefix / "drive_c" : prefix / "dosdevices" / std::string{drive, ':'};
  std::string_view rest = windowsPath.substr(2);
  bool endsInSeparator = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
  size_t start = 0;
  // Each part is looked up in the folder found for the parts before it. In "C:\Games\RA\" the
  // parts are "", "Games", "RA" and ""; empty ones, from leading, doubled or closing separators,
  // are skipped.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    std::string part(rest.substr(start, end - start));
    if (!part.empty()) host = FindNoCase(host, part);
    start = end + 1;
  }
  std::string result = host.string();
  // Joining the parts loses a closing separator, so it is put back when the Windows path had one.
  if (endsInSeparator) result = WithTrailingSeparator(result);
  return result;
}

std::string RegisteredInstallPath() {
#ifdef Q_OS_WIN
  for (const char* key : {kGameRegistryKey, kGameRegistryKeyEnglish}) {
    QSettings registry(QString("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
    QString value = registry.value(kInstallPathValue).toString();
    if (!value.isEmpty()) return value.toStdString();
  }
  return {};
#else
  return RegisteredWinePath();
#endif
}

std::string GameDirFromInstallPath(std::string_view installPath) {
  constexpr size_t kProgramNameLength = 8;  // "ra95.exe"
  // Cuts by length without looking at the name: "C:\Games\RA\ra95.exe" has 20 characters and
  // leaves the first 12, "C:\Games\RA\". A path of eight characters or fewer has no folder to
  // give.
  if (installPath.size() <= kProgramNameLength) return {};
  return std::string(installPath.substr(0, installPath.size() - kProgramNameLength));
}

std::string WithTrailingSeparator(std::string directory) {
  if (directory.empty()) return directory;
  const char last = directory.back();
  if (last != '\\' && last != '/') directory += static_cast<char>(fs::path::preferred_separator);
  return directory;
}

bool ReadDirectories(const fs::path& initDat, const fs::path& programDir,
                     GameDirectories& directories, Feedback& /*feedback*/,
                     const std::function<std::string()>& installPath) {
  // An unreadable file is never written over: it holds the catalogue too.
  std::optional<IniFile> loaded = IniFile::Load(initDat, nullptr);
  // When the file can't be loaded, an empty one in memory takes its place, so the reads below
  // yield their defaults.
  IniFile ini = loaded ? std::move(*loaded) : IniFile::Parse("");
  std::string game = ini.ReadText("DIR", "RA", "");
  if (game.empty()) {
    game = GameDirFromInstallPath(installPath ? installPath() : std::string());
    ini.WriteKey("DIR", "RA", game);
    // A folder we cannot write to keeps the value for this run only.
    if (loaded) ini.Save(initDat, nullptr);
  }
  directories.GameDir = WithTrailingSeparator(game);
  directories.MissionDir = ini.ReadText("DIR", "Map", programDir.string());
  directories.RulesEditorPath = ini.ReadText("DIR", "Rules", "");
  // The fields are filled in even when the result is false, so a caller can still use the
  // directories that are known.
  if (directories.GameDir.empty() || directories.MissionDir.empty() ||
      directories.RulesEditorPath.empty()) {
    return false;
  }
  return true;
}

}  // namespace brindle
