/*
 * Reads a few values of a scenario's INI text into a ScenarioHeader and turns them into label
 * texts, without building the full model. The path variant loads the file and hands it to the
 * variant that works on parsed text, so both apply the same test and defaults. The label functions
 * need nothing but the filled header.
 */
#include "scenario_io/scenario_header.h"

#include <array>
#include <system_error>
#include <utility>

#include "model/text_rules.h"

namespace brindle {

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
  if (ini.ReadInteger("Basic", "NewINIFormat", 0) == 0) return std::nullopt;
  ScenarioHeader header;
  header.Width = ini.ReadInteger("Map", "Width", 0);
  header.Height = ini.ReadInteger("Map", "Height", 0);
  header.X = static_cast<uint16_t>(ini.ReadInteger("Map", "x", 0));
  header.Y = static_cast<uint16_t>(ini.ReadInteger("Map", "y", 0));
  // The size label keeps the number as read, while the rectangle wraps to 16 bits: a Width of -1
  // stays -1 in the label and becomes 65535 here.
  header.RectWidth = static_cast<uint16_t>(header.Width);
  header.RectHeight = static_cast<uint16_t>(header.Height);
  header.Name = ini.ReadText("Basic", "Name", "[None]");
  const std::string theater = ini.ReadText("Map", "Theater", "[Unknown]");
  header.Theater = TheaterInWords(theater);
  // Tested on the text as read, because header.Theater already holds the words, and "Very cold
  // (Snow)" would not match.
  header.Snow = EqualsNoCase(theater, "Snow");
  return header;
}

std::optional<ScenarioHeader> ReadScenarioHeaderFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With ec the test reports errors without throwing, so a missing folder also ends in nullopt.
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
