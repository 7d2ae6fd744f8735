#pragma once
// A small scenario loaded from a text written here, the shipped catalogue, and the steps the
// editor windows hand over, kept in a history as the application keeps them.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/param_widgets.h"
#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"
#include "support/test_support.h"

namespace brindle::test {

// Three triggers, five cell triggers, waypoints 0 to 4, a few countries and basic values.
inline std::string SmallMission() {
  return "[Basic]\nName=Little test\nPlayer=Greece\nTheme=No theme\nToInherit=yes\n"
         "NewINIFormat=3\n"
         "[Map]\nTheater=TEMPERATE\nX=40\nY=30\nWidth=50\nHeight=40\n"
         "[LEGAL]\nCopyright=Someone\nVersion=1.0\nDescription=A map\n"
         "[Greece]\nCredits=100\nMaxUnit=50\nMaxInfantry=60\nMaxBuilding=70\nMaxVessel=10\n"
         "IQ=2\nTechLevel=5\nPlayerControl=yes\nAllies=Greece,England\n"
         "[USSR]\nCredits=200\nIQ=3\nTechLevel=7\nAllies=USSR\n"
         "[Base]\nPlayer=USSR\nCount=0\n"
         "[Trigs]\nfirst=0,1,0,0,0,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\n"
         "second=0,1,0,0,0,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\n"
         "third=0,1,0,0,0,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\n"
         "[Waypoints]\n0=4000\n1=4001\n2=4002\n3=4003\n4=4004\n"
         "[CellTriggers]\n5000=first\n5001=second\n5002=third\n5003=first\n5004=second\n";
}

// A parameterised case's name from a caption: its letters and digits.
inline std::string CaseName(std::string_view caption) {
  std::string name;
  for (char ch : caption) {
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

class EditorWindows : public ::testing::Test {
 protected:
  const Catalogue& catalogue = ShippedCatalogue();
  TempDir dir;
  std::unique_ptr<Scenario> scenario = std::make_unique<Scenario>();
  ScriptedFeedback feedback;
  EditHistory history;
  std::vector<std::string> stepNames;

  Scenario& S() { return *scenario; }

  // Where the windows hand their steps.
  StepSink Sink() {
    return [this](EditStep&& step) {
      stepNames.push_back(step.Name());
      history.Push(std::move(step));
    };
  }

  void Load(const std::string& text) {
    WriteFileBytes(dir / "mission.ini", text);
    ClearScenario(S());
    LoadResult result = LoadScenario(S(), catalogue, dir / "mission.ini", feedback);
    ASSERT_TRUE(result.FileRead) << result.Error;
  }

  std::string Save(const std::string& name) {
    std::string error;
    if (!SaveScenario(S(), catalogue, dir / name, feedback, &error)) {
      ADD_FAILURE() << "save failed: " << error;
      return {};
    }
    return ReadFileBytes(dir / name);
  }

  // `act` hands exactly the one step `step`, which changes the save; undone, the save is the one
  // of before, byte for byte.
  void ExpectUndoGivesTheSaveOfBefore(const std::string& step, const std::function<void()>& act) {
    const std::string before = Save("before.ini");
    act();
    ASSERT_EQ(stepNames, std::vector<std::string>{step});
    EXPECT_NE(Save("changed.ini"), before);
    ASSERT_TRUE(history.Undo(S()));
    EXPECT_EQ(Save("undone.ini"), before);
  }

  // The saved lines of one section, without its header.
  static std::vector<std::string> SectionLines(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    for (size_t pos = 0; pos < text.size();) {
      size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 2;
      if (!line.empty() && line.front() == '[') {
        inside = line == "[" + name + "]";
        continue;
      }
      if (inside && !line.empty()) lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace brindle::test
