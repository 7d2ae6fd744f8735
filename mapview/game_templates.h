#pragma once
// The game's terrain template types, as its art files name them.

#include <array>
#include <cstdint>

namespace brindle {

constexpr uint8_t kInTemperate = 1;
constexpr uint8_t kInSnow = 2;
constexpr uint8_t kInInterior = 4;

struct GameTemplate {
  const char* Name;
  uint8_t Width;  // cells
  uint8_t Height;
  uint8_t Theaters;
};

constexpr int kGameTemplateCount = 401;
const std::array<GameTemplate, kGameTemplateCount>& GameTemplates();

}  // namespace brindle
