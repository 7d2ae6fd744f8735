#pragma once
// The few header values the Scenario Explorer shows for a file before anyone opens it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "scenario_io/ini_file.h"

namespace brindle {

struct ScenarioHeader {
  int32_t Width = 0;  // [Map] as read, for the size label
  int32_t Height = 0;
  // The preview rectangle in cells; the explorer keeps it as unsigned 16-bit numbers.
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t RectWidth = 0;
  uint16_t RectHeight = 0;
  std::string Name;     // [Basic] Name, "[None]" when absent
  std::string Theater;  // [Map] Theater in words, "[Unknown]" when absent
  bool Snow = false;    // drawn with the snow pictures, as the loader decides
};

// nullopt for a file without a non-zero [Basic] NewINIFormat: it is no scenario the editor opens.
std::optional<ScenarioHeader> ReadScenarioHeaderValues(const IniFile& ini);
// nullopt as well when the file does not exist or cannot be read.
std::optional<ScenarioHeader> ReadScenarioHeaderFile(const std::filesystem::path& path);

// "Snow" -> "Very cold (Snow)" and so on, compared without case; other text stays as it is.
std::string TheaterInWords(const std::string& theater);

// The explorer's three label texts.
std::string MapSizeLabel(const ScenarioHeader& header);
std::string MissionNameLabel(const ScenarioHeader& header);
std::string TheaterLabel(const ScenarioHeader& header);

}  // namespace brindle
