// LoadCatalogue on any "init.dat"; a catalogue it accepts then loads and saves a scenario.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

using namespace brindle;

namespace {

// One small record per section, linked to each other: waypoint 0 and the cell trigger share cell
// 300, and the cell trigger and the unit both name trigger t.
constexpr std::string_view kScenario =
    "[Basic]\nName=Fuzz\nPlayer=Greece\n[Map]\nTheater=SNOW\nX=10\nY=10\nWidth=40\nHeight=40\n"
    "[Greece]\nCredits=10\nAllies=USSR\n[Trigs]\nt=0,1,0,0,1,0,0,0,-1,-1,1,0,0,0,0,-1,-1,-1\n"
    "[TeamTypes]\ntm=1,0,0,0,0,-1,0,1,E1:2,1,3:0\n[Waypoints]\n0=300\n[CellTriggers]\n300=t\n"
    "[TERRAIN]\n500=T01\n[UNITS]\n0=Greece,1TNK,256,400,0,Guard,t\n"
    "[INFANTRY]\n0=USSR,E1,256,401,1,Guard,0,None\n[SHIPS]\n0=Greece,DD,256,402,0,Guard,None\n"
    "[STRUCTURES]\n0=Greece,POWR,256,403,0,None,0,1\n[Base]\nPlayer=USSR\nCount=1\n000=POWR,600\n";

}  // namespace

// A refused catalogue ends the run early. The results of loading and saving are not checked, since
// the target looks for crashes, not for right output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir / "init.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  Catalogue catalogue;
  fuzz::QuietFeedback feedback;
  if (!LoadCatalogue(catalogue, dir / "init.dat")) return 0;
  // The scenario text does not depend on the input, so one write per process is enough.
  static bool written = false;
  if (!written) {
    fuzz::WriteBytes(dir / "mission.ini", kScenario);
    written = true;
  }
  // Reused between runs, so it must be cleared before each load or records of the previous input
  // would remain.
  static auto scenario = std::make_unique<Scenario>();
  ClearScenario(*scenario);
  LoadScenario(*scenario, catalogue, dir / "mission.ini", feedback);
  std::string error;
  SaveScenario(*scenario, catalogue, dir / "out.ini", feedback, &error);
  return 0;
}
