#pragma once
// The user's display options (section OPTIONS of the options file): the user's own, so they live
// apart from the catalogue, which stays as start-up read it.

#include <cstdint>

namespace brindle {

struct DisplayOptions {
  bool OptionBackground = true;        // terrain on the minimap
  bool OptionUnits = true;             // placed objects on the minimap
  uint32_t WaypointColour = 0xFFFFFF;  // 0x00BBGGRR
  uint32_t CellTriggerColour = 0x000080;
  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace brindle
