/*
 * Reads a scenario's size, position, name and theater from its INI file and words them for
 * display. ReadScenarioHeaderFile loads the file and passes it to ReadScenarioHeaderValues, which
 * gives no header unless NewINIFormat is a nonzero number. The label functions need just the
 * finished header.
 */
#include "scenario_io/scenario_header.h"

#include <array>
#include <system_error>
#include <utility>

#include "model/text_rules.h"
#include "scenario_io/section_group.h"

namespace brindle {

// Case is ignored in the comparison; a name not in the table comes back unchanged, as does the
// "[Unknown]" used for a missing key.
std::string TheaterInWords(const std::string& theater) {
  static constexpr std::array<std::pair<const char*, const char*>, 3> kWords{{
      {"Snow", "Very cold (Snow)"},
      {"Temperate", "Nice green (Temperate)"},
      {"Interior", "Underground (Interior)"},
  }};
  for (const auto& [name, words] : kWords) {
    if (EqualsNoCase(theater, name)) return words;
  }
  return theater;
}

std::optional<ScenarioHeader> ReadScenarioHeaderValues(const IniFile& ini) {
  // As the loader reads them (the game's rules): a comment cut off, a line without a value none,
  // so that every file the editor loads can also be opened here.
  const SectionGroup basic(ini, "Basic");
  const SectionGroup map(ini, "Map");
  auto text = [](const SectionGroup& group, std::string_view key, std::string_view fallback) {
    const SectionGroup::Line* line = group.Find(key);
    if (!line) return std::string(fallback);
    std::string_view raw = line->Value();
    // Without a semicolon, find gives npos and substr keeps the whole value.
    return ProfileValue(raw.substr(0, raw.find(';')));
  };
  auto number = [&](const SectionGroup& group, std::string_view key) {
    // A missing key and text that is no number both end as 0, so a missing NewINIFormat also
    // rejects the file below.
    return ParseProfileInteger(text(group, key, "0")).value_or(0);
  };
  if (number(basic, "NewINIFormat") == 0) return std::nullopt;
  ScenarioHeader header;
  header.Width = number(map, "Width");
  header.Height = number(map, "Height");
  // The cast keeps the low 16 bits: -1 becomes 65535.
  header.X = static_cast<uint16_t>(number(map, "x"));
  header.Y = static_cast<uint16_t>(number(map, "y"));
  header.RectWidth = static_cast<uint16_t>(header.Width);
  header.RectHeight = static_cast<uint16_t>(header.Height);
  header.Name = text(basic, "Name", "[None]");
  const std::string theater = text(map, "Theater", "[Unknown]");
  header.Theater = TheaterInWords(theater);
  // Tested on the raw name, since header.Theater already holds the wording "Very cold (Snow)",
  // which would not match.
  header.Snow = EqualsNoCase(theater, "Snow");
  return header;
}

std::optional<ScenarioHeader> ReadScenarioHeaderFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error code overload a failed lookup does not throw; a folder or missing path gives no
  // header.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::optional<IniFile> ini = IniFile::Load(path, nullptr);
  if (!ini) return std::nullopt;
  return ReadScenarioHeaderValues(*ini);
}

std::string MapSizeLabel(const ScenarioHeader& header) {
  return "Mapsize: Width=" + std::to_string(header.Width) +
         ", Height=" + std::to_string(header.Height);
}

std::string MissionNameLabel(const ScenarioHeader& header) { return "Name: " + header.Name; }

std::string TheaterLabel(const ScenarioHeader& header) { return "Theater: " + header.Theater; }

}  // namespace brindle
