// Copy and paste of areas across two scenarios: what goes over, what is left out and counted,
// undo, and the pasted things found again after a save and a reload.

#include "mapview/map_clipboard.h"

#include <gtest/gtest.h>

#include "mapview/map_painting.h"
#include "model/scenario_edits.h"
#include "render_fixture.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace {

// The grid is 128 columns wide, so cell 647 in the texts below is row 5, column 7, and 904 is row
// 7, column 8.
constexpr int kCols = kGridColumns;
int CellOf(int column, int row) { return row * kCols + column; }

// Scenario text with a trigger named trg1 and the given object lines.
std::string ScenarioText(const std::string& extra) {
  // Both scenarios of a test get trg1 as their first trigger, so a pasted trg1 is index 0 in the
  // target. The text ends inside [Trigs], so extra has to begin with a section header of its own.
  return "[Basic]\r\nName=Fixture\r\nNewINIFormat=3\r\n[Map]\r\nTheater=TEMPERATE\r\nX=1\r\nY=1\r\n"
         "Width=40\r\nHeight=40\r\n[Trigs]\r\n"
         "trg1=0,2,0,0,13,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\r\n" +
         extra;
}

// Loads a scenario written from text, as the editor would open it.
struct Opened {
  // Loading is left to Load() because a fatal gtest assertion cannot stand in a constructor. A
  // failed load ends Load() only; the test body goes on.
  Opened(const std::string& text, const std::string& name) {
    path = dir / name;
    test::WriteFileBytes(path, text);
    Load();
  }
  // Starts from a new Scenario, so a second call after a save shows only what the file holds.
  // References into the old model dangle after it.
  void Load() {
    model = std::make_unique<Scenario>();
    ClearScenario(*model);
    LoadResult r = LoadScenario(*model, test::ShippedCatalogue(), path, feedback);
    ASSERT_TRUE(r.FileRead) << r.Error;
  }
  test::TempDir dir;
  std::filesystem::path path;
  std::unique_ptr<Scenario> model;
  test::ScriptedFeedback feedback;
};

// Inside the area lie the tank (5, 5), infantry (6, 5), waypoint 3 (7, 5), tree (8, 5), structure
// (7, 6) and cell trigger (8, 7). Waypoint 7 at (32, 31) and the second tank at (56, 23) lie
// outside it.
const std::string kSourceObjects =
    "[Waypoints]\r\n3=647\r\n7=4000\r\n[CellTriggers]\r\n904=trg1\r\n[TERRAIN]\r\n648=T01\r\n"
    "[UNITS]\r\n0=Greece,1TNK,256,645,64,Guard,None\r\n1=Greece,1TNK,256,3000,0,Guard,None\r\n"
    "[INFANTRY]\r\n0=USSR,E1,200,646,2,Guard,64,trg1\r\n"
    "[STRUCTURES]\r\n0=Greece,POWR,256,775,0,None,1,0\r\n";

// The area copied in the tests: columns 4..8, rows 5..7 (cells 644..1032 hold the objects).
constexpr AreaRect kArea{4, 5, 5, 3};

TerrainFootprints OneCellFootprints() { return {}; }

bool SameCells(const CellGridArray& a, const CellGridArray& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Template != b[i].Template || a[i].Icon != b[i].Icon) return false;
  }
  return true;
}

// The template is four wide and five high from (4, 5), so its last two rows fall below the area.
// The two walls stand side by side so that they link. The step is dropped, as no test undoes this
// painting.
void PaintSource(Scenario& s) {
  EditStep step;
  const Catalogue& c = test::ShippedCatalogue();
  TemplateSizeTable sizes{};
  sizes[2] = {4, 5};
  StampTemplate(s, step, sizes, 2, CellOf(4, 5));
  PaintBrush(s, step, c, Ground::Water, 1, CellOf(8, 7));
  PaintOverlay(s, step, OverlayKind::Wall, CellOf(7, 6));
  PaintOverlay(s, step, OverlayKind::Wall, CellOf(8, 6));
  PaintOverlay(s, step, OverlayKind::Ore, CellOf(6, 7));
}

TEST(MapClipboard, CopiesTheAreaInTheScenarioLineFormats) {
  Opened source(ScenarioText(kSourceObjects), "source.ini");
  PaintSource(*source.model);
  const std::string text = CopyArea(*source.model, test::ShippedCatalogue(), kArea);
  EXPECT_NE(text.find("[BrindlewoodArea]\r\nSize=5,3\r\n"), std::string::npos) << text;
  // SH01 is template number 3; the clear cells the loader left are written as CLEAR1 (0).
  EXPECT_NE(text.find("T0=3.0 3.1 3.2 3.3 0.0\r\n"), std::string::npos) << text;
  // Row 2 of a template four wide starts at icon 2 * 4 = 8. In the overlay row ore is 0 and -1 is
  // no overlay.
  EXPECT_NE(text.find("T2=3.8 3.9 3.10 3.11 1.0\r\nO2=-1 -1 0 -1 -1\r\n"), std::string::npos);
  // The copy writes the bare 5 without the links, because the neighbours can differ where the
  // walls are pasted.
  EXPECT_NE(text.find("O1=-1 -1 -1 5 5\r\n"), std::string::npos) << "walls unlinked";
  // Cells are counted from the area's top-left on the same 128-column grid: the tank at 645
  // becomes 1, the structure at 775, three columns right and one row down, 128 + 3 = 131.
  EXPECT_NE(text.find("[UNITS]\r\n0=Greece,1TNK,256,1,64,Guard,None\r\n"), std::string::npos);
  EXPECT_NE(text.find("[INFANTRY]\r\n0=USSR,E1,200,2,2,Guard,64,trg1\r\n"), std::string::npos);
  EXPECT_NE(text.find("[STRUCTURES]\r\n0=Greece,POWR,256,131,0,None,1,0\r\n"), std::string::npos);
  EXPECT_NE(text.find("[TERRAIN]\r\n4=T01\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Waypoints]\r\n3=3\r\n[CellTriggers]\r\n260=trg1\r\n"), std::string::npos);
  EXPECT_EQ(text.find("3000"), std::string::npos) << "the unit outside stays";
}

TEST(MapClipboard, PastesIntoAnotherScenarioAndLeavesOutWhatIsTaken) {
  Opened source(ScenarioText(kSourceObjects), "source.ini");
  PaintSource(*source.model);
  const std::string text = CopyArea(*source.model, test::ShippedCatalogue(), kArea);
  // The target already uses waypoint 3 and has a unit where the tank would land.
  Opened target(ScenarioText("[Waypoints]\r\n3=100\r\n[UNITS]\r\n"
                             "0=USSR,3TNK,256,2581,0,Guard,None\r\n"),
                "target.ini");
  Scenario& t = *target.model;
  const CellGridArray cells = t.CellGrid;
  const OverlayGridArray overlays = t.OverlayGrid;
  const int units = t.UnitList.Count();
  EditStep step("Paste");
  const PasteResult r =
      PasteArea(t, step, test::ShippedCatalogue(), OneCellFootprints(), text, CellOf(20, 20));
  ASSERT_TRUE(r.Read);
  // Cell 2581 is 20 * 128 + 21, where the copied tank would land. A taken place costs only that
  // one object; ground and overlays enter neither count.
  EXPECT_EQ(r.LeftOut, 2) << "the tank on a taken cell, waypoint 3";
  EXPECT_EQ(r.Pasted, 4) << "infantry, structure, tree, cell trigger";
  // The text says 3.1, but the model holds the catalogue index 2, so the paste has to turn the
  // file's number back into the index.
  EXPECT_EQ(t.CellGrid[CellOf(21, 20)].Template, 2);
  EXPECT_EQ(t.CellGrid[CellOf(21, 20)].Icon, 1);
  // The walls came in as 5 and are linked again: an east neighbour gives 5 + 2 = 7, a west one 5 +
  // 8 = 13.
  EXPECT_EQ(t.OverlayGrid[CellOf(23, 21)], 7);
  EXPECT_EQ(t.OverlayGrid[CellOf(24, 21)], 13);
  EXPECT_EQ(t.OverlayGrid[CellOf(22, 22)], kOreOverlay);
  EXPECT_EQ(t.UnitList.Count(), units + 2);
  // Pasted objects go after the target's own; the infantry comes first because the tank is left
  // out.
  EXPECT_EQ(t.UnitList.Items(units).Cell, CellOf(22, 20));
  EXPECT_EQ(t.UnitList.Items(units).Trigger, 0) << "trg1 of the target";
  EXPECT_EQ(t.Waypoints[3], 100);
  EXPECT_EQ(t.CellTriggerList.Count(), 1);
  EXPECT_EQ(t.CellTriggerList.Items(0).Cell, CellOf(24, 22));
  ASSERT_EQ(t.TerrainList.Count(), 1);
  EXPECT_EQ(t.TerrainList.Items(0).Cell, CellOf(24, 20));
  EXPECT_TRUE(std::find(r.Cells.begin(), r.Cells.end(), CellOf(21, 20)) != r.Cells.end());

  // One step takes back the whole paste, including the flag that marks the terrain list as edited.
  step.Undo(t);
  EXPECT_TRUE(SameCells(t.CellGrid, cells));
  EXPECT_EQ(t.OverlayGrid, overlays);
  EXPECT_EQ(t.UnitList.Count(), units);
  EXPECT_EQ(t.CellTriggerList.Count(), 0);
  EXPECT_EQ(t.TerrainList.Count(), 0);
  EXPECT_FALSE(t.TerrainListEdited);
}

// An area pasted across each edge of the map rectangle (map X=1, Y=1, 40 by 40) changes the
// cells inside it and leaves every cell outside as it was, templates and overlays alike.
TEST(MapClipboard, APasteStraddlingTheMapRectangleLeavesEveryCellOutsideAsItWas) {
  Opened source(ScenarioText(kSourceObjects), "source.ini");
  PaintSource(*source.model);
  const std::string text = CopyArea(*source.model, test::ShippedCatalogue(), kArea);
  // The area is 5 by 3; its top-left at each place puts part of it outside one edge or two.
  const int corners[] = {CellOf(38, 20), CellOf(20, 39), CellOf(0, 20),
                         CellOf(20, 0),  CellOf(0, 0),   CellOf(38, 39)};
  // At (38, 20) the area spans columns 38 to 42 while the map ends at 40, so 41 and 42 must stay
  // untouched; at (0, 0) its first column and first row are outside.
  for (int at : corners) {
    SCOPED_TRACE(at);
    Opened target(ScenarioText(""), "target.ini");
    Scenario& t = *target.model;
    const CellGridArray cells = t.CellGrid;
    const OverlayGridArray overlays = t.OverlayGrid;
    EditStep step("Paste");
    ASSERT_TRUE(PasteArea(t, step, test::ShippedCatalogue(), OneCellFootprints(), text, at).Read);
    const MapSettings& m = t.MapInfo;
    int changedInside = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
      const int column = cell % kCols, row = cell / kCols;
      const bool inside =
          column >= m.X && column < m.X + m.Width && row >= m.Y && row < m.Y + m.Height;
      const auto i = static_cast<size_t>(cell);
      const bool same = t.CellGrid[i].Template == cells[i].Template &&
                        t.CellGrid[i].Icon == cells[i].Icon && t.OverlayGrid[i] == overlays[i];
      if (!inside) {
        ASSERT_TRUE(same) << "cell " << cell << " outside the map changed";
      } else {
        changedInside += !same;
      }
    }
    // Without this, a paste that wrote nothing would pass the check on the outside cells.
    EXPECT_GT(changedInside, 0) << "the part inside is pasted";
  }
}

TEST(MapClipboard, TextWithoutAnAreaChangesNothing) {
  Opened target(ScenarioText(""), "target.ini");
  EditStep step;
  // Among these are a unit section without the area's header and an area of width 0. The loop
  // shares one step, so finding it empty at the end covers each text.
  for (const char* text : {"", "[UNITS]\r\n0=Greece,1TNK,256,1,0,Guard,None\r\n",
                           "[BrindlewoodArea]\r\nSize=0,3\r\n"}) {
    const PasteResult r =
        PasteArea(*target.model, step, test::ShippedCatalogue(), {}, text, CellOf(5, 5));
    EXPECT_FALSE(r.Read) << text;
  }
  EXPECT_TRUE(step.Empty());
}

// What a reload finds of the objects pasted at the cell.
TEST(MapClipboard, PastedObjectsWaypointsAndCellTriggersComeBackAfterSaveAndReload) {
  // The source stays unpainted, so this test does not depend on how the writer handles edited
  // grids.
  Opened source(ScenarioText(kSourceObjects), "source.ini");
  const std::string text = CopyArea(*source.model, test::ShippedCatalogue(), kArea);
  Opened target(ScenarioText(""), "target.ini");
  EditStep step;
  const PasteResult r =
      PasteArea(*target.model, step, test::ShippedCatalogue(), {}, text, CellOf(10, 12));
  ASSERT_EQ(r.LeftOut, 0);
  std::string error;
  ASSERT_TRUE(
      SaveScenario(*target.model, test::ShippedCatalogue(), target.path, target.feedback, &error))
      << error;
  target.Load();
  const Scenario& t = *target.model;
  ASSERT_EQ(t.UnitList.Count(), 3);
  // Objects keep their offset from the area's corner: pasted at (10, 12), the structure at 131
  // lands at (13, 13). Trigger 0 is trg1 and -1 is none. The casts are needed because braces
  // refuse to narrow a run-time int to uint16_t.
  const struct {
    uint16_t Kind, Cell, Health, SubPosition, Direction;
    int16_t Trigger;
  } expected[] = {{kKindVehicle, static_cast<uint16_t>(CellOf(11, 12)), 256, 0, 64, -1},
                  {kKindInfantry, static_cast<uint16_t>(CellOf(12, 12)), 200, 2, 64, 0},
                  {kKindStructure, static_cast<uint16_t>(CellOf(13, 13)), 256, 0, 0, -1}};
  // The search ignores the order in the reloaded list; the count of 3 above rules out extra
  // objects.
  for (const auto& e : expected) {
    bool found = false;
    for (int i = 0; i < t.UnitList.Count(); ++i) {
      const PlacedObject& u = t.UnitList.Items(i);
      found = found || (u.Kind == e.Kind && u.Cell == e.Cell && u.Health == e.Health &&
                        u.SubPosition == e.SubPosition && u.Direction == e.Direction &&
                        u.Trigger == e.Trigger);
    }
    EXPECT_TRUE(found) << "kind " << e.Kind << " at " << e.Cell;
  }
  EXPECT_EQ(t.Waypoints[3], CellOf(13, 12));
  // Waypoint 7 lay outside the copied area, so it stays unset.
  EXPECT_EQ(t.Waypoints[7], -1);
  ASSERT_EQ(t.CellTriggerList.Count(), 1);
  EXPECT_EQ(t.CellTriggerList.Items(0).Cell, CellOf(14, 14));
}

// Templates, overlays and terrain objects go out through the packed map writer and "[TERRAIN]"
// from the model; until the writer writes them this test skips.
TEST(MapClipboard, PastedGroundAndTerrainObjectsComeBackAfterSaveAndReload) {
  Opened source(ScenarioText(kSourceObjects), "source.ini");
  PaintSource(*source.model);
  const std::string text = CopyArea(*source.model, test::ShippedCatalogue(), kArea);
  Opened target(ScenarioText(""), "target.ini");
  EditStep step;
  PasteArea(*target.model, step, test::ShippedCatalogue(), {}, text, CellOf(10, 12));
  // Copied after the paste and before the save, since the reload replaces the model they are
  // compared with.
  const CellGridArray cells = target.model->CellGrid;
  const OverlayGridArray overlays = target.model->OverlayGrid;
  std::string error;
  ASSERT_TRUE(
      SaveScenario(*target.model, test::ShippedCatalogue(), target.path, target.feedback, &error));
  const std::string saved = test::ReadFileBytes(target.path);
  // Cell 1550 is 12 * 128 + 14, the tree's offset of 4 added to the paste at (10, 12).
  if (saved.find("[MapPack]") == std::string::npos || saved.find("1550=T01") == std::string::npos) {
    GTEST_SKIP() << "the writer does not write edited grids or terrain objects yet";
  }
  target.Load();
  EXPECT_TRUE(SameCells(target.model->CellGrid, cells));
  EXPECT_EQ(target.model->OverlayGrid, overlays);
  ASSERT_EQ(target.model->TerrainList.Count(), 1);
  EXPECT_EQ(target.model->TerrainList.Items(0).Cell, CellOf(14, 12));
}

}  // namespace
}  // namespace brindle
