#pragma once
// A small catalogue and a scenario loaded from a text written in the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "support/test_support.h"

namespace brindle::test {

// Twenty countries, a few object types of each kind, unit orders, terrain objects and three
// basic properties; every other slot stays empty.
inline Catalogue SmallCatalogue() {
  Catalogue c;
  const char* houses[] = {"Spain",  "Greece",  "USSR",   "England", "Ukraine", "Germany", "France",
                          "Turkey", "GoodGuy", "BadGuy", "Neutral", "Special", "Multi1",  "Multi2",
                          "Multi3", "Multi4",  "Multi5", "Multi6",  "Multi7",  "Multi8"};
  for (size_t i = 0; i < c.HouseTable.size(); ++i) c.HouseTable[i] = {houses[i], houses[i]};
  auto type = [&](int index, const char* ident, uint16_t kind) {
    c.ObjectTypeTable[static_cast<size_t>(index)] = {
        ident, ident, kind, static_cast<uint16_t>(index - kKindOffset[kind])};
  };
  type(0, "1TNK", kKindVehicle);
  type(1, "2TNK", kKindVehicle);
  type(22, "E1", kKindInfantry);
  type(23, "E2", kKindInfantry);
  type(48, "SS", kKindShip);
  type(54, "POWR", kKindStructure);
  type(55, "FACT", kKindStructure);
  const char* orders[] = {"Sleep", "Attack", "Move", "Guard"};
  for (size_t i = 0; i < std::size(orders); ++i) c.CommandTable[i] = {orders[i], orders[i]};
  c.CommandTable[10] = {"Area Guard", "Area Guard"};
  c.TerrainTable[0] = {"T01", "Tree 1"};
  c.TerrainTable[1] = {"MINE", "Ore mine"};
  c.BasicTable[0] = {"Name", ParamKind::Number, "Title", "<none>"};
  c.BasicTable[1] = {"Player", ParamKind::House, "Country", "Greece"};
  c.BasicTable[2] = {"NewINIFormat", ParamKind::Number, "Format", "3"};
  return c;
}

class ScenarioIo : public ::testing::Test {
 protected:
  TempDir dir;
  Catalogue catalogue = SmallCatalogue();
  std::unique_ptr<Scenario> scenario = std::make_unique<Scenario>();
  ScriptedFeedback feedback;

  Scenario& S() { return *scenario; }

  // Writes the text as a scenario file and loads it into a fresh model.
  LoadResult Load(const std::string& text, const std::string& name = "mission.ini") {
    WriteFileBytes(dir / name, text);
    scenario = std::make_unique<Scenario>();
    ClearScenario(*scenario);
    return LoadScenario(*scenario, catalogue, dir / name, feedback);
  }

  // Saves into a file of that name; the saved text, or "" after a failed save.
  std::string Save(const std::string& name = "saved.ini") {
    std::string error;
    if (!SaveScenario(*scenario, catalogue, dir / name, feedback, &error)) {
      ADD_FAILURE() << "save failed: " << error;
      return {};
    }
    return ReadFileBytes(dir / name);
  }

  // Loads the text and saves it unchanged.
  std::string RoundTrip(const std::string& text) {
    Load(text);
    return Save();
  }
};

// The lines of one section of a saved text (CR LF or LF ends), empty when it is not there.
inline std::vector<std::string> SectionLines(const std::string& text, const std::string& name) {
  std::vector<std::string> lines;
  bool inside = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + name + "]";
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace brindle::test
