/*
 * Resets a Scenario to an empty map from the user's settings and the catalogue's defaults.
 * MakeNewScenario first passes the settings through LimitNewScenario, and its narrowing casts
 * depend on those limits.
 */
#include "model/new_scenario.h"

#include <algorithm>

#include "model/map_rectangle.h"
#include "model/text_rules.h"

namespace brindle {
namespace {

constexpr uint16_t kClearIndex = 255;  // GraphicsTable index of clear ground

// Changes both arguments in place. Start 120 with size 20 keeps its start and gets size 7, so the
// last cell is 126.
void LimitAxis(int& start, int& size) {
  MapSpan kept =
      KeepInsideMap({RangeOrMin(start, 1, kMapLimit), std::clamp(size, kMapSizeLow, kMapLimit)});
  start = kept.Start;
  size = kept.Size;
}

}  // namespace

NewScenarioSettings LimitNewScenario(NewScenarioSettings settings) {
  LimitAxis(settings.X, settings.Width);
  LimitAxis(settings.Y, settings.Height);
  std::string& name = settings.Name;
  // Cuts the name at the first ";". Without one, find gives npos and min keeps the whole name.
  name = name.substr(0, std::min(name.find(';'), name.size()));
  if (name.size() > kNameMax) name.resize(kNameMax);
  return settings;
}

void MakeNewScenario(Scenario& s, const Catalogue& c, const NewScenarioSettings& wanted) {
  const NewScenarioSettings settings = LimitNewScenario(wanted);
  // Must come before the fills below, which set what does not start at its default.
  s = Scenario{};
  s.CellGrid.fill(MapCell{kClearIndex, 0});
  s.OverlayGrid.fill(-1);
  s.MapInfo.Snow = settings.Snow;
  s.MapInfo.X = static_cast<uint16_t>(settings.X);
  s.MapInfo.Y = static_cast<uint16_t>(settings.Y);
  // Sizes are at most 126 by now, so they fit an int8_t.
  s.MapInfo.Width = static_cast<int8_t>(settings.Width);
  s.MapInfo.Height = static_cast<int8_t>(settings.Height);
  s.MapOrigin = {settings.X * kCellPixels, settings.Y * kCellPixels};
  for (int i = 0; i < kCountryCount; ++i) ResetCountry(s, i);
  s.Waypoints.fill(-1);
  for (size_t k = 0; k < c.BasicTable.size(); ++k) {
    const BasicEntry& entry = c.BasicTable[k];
    s.BasicValues[k] = entry.Default;
    // Runs after the default is stored, so an empty name keeps the catalogue's default.
    if (EqualsNoCase(entry.Key, "Name") && !settings.Name.empty()) s.BasicValues[k] = settings.Name;
  }
  s.CellGridEdited = true;
  s.OverlayGridEdited = true;
  s.TerrainListEdited = true;
  s.LoadedText = NewScenarioLevelText();
}

std::string NewScenarioLevelText() { return {}; }

}  // namespace brindle
