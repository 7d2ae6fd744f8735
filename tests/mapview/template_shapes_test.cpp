// The cells a template has: read from the art library's data, and a stamp that leaves out the
// cells the template lacks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "mapview/map_painting.h"
#include "render_fixture.h"
#include "scenario_io/catalogue_file.h"
#include "support/test_support.h"

namespace brindle::test {
namespace {

constexpr int kCols = kGridColumns;

// Column 1 and 2 of a shapes file: template number to its cells.
std::map<int, std::string> CellColumns(const std::string& text) {
  std::map<int, std::string> cells;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string number, used;
    if (std::getline(fields, number, '\t') && std::getline(fields, used, '\t')) {
      // getline stops at the line feed only, so a file with CR LF ends would leave a carriage
      // return on the last column and make every length comparison fail.
      if (!used.empty() && used.back() == '\r') used.pop_back();
      cells[std::stoi(number)] = used;
    }
  }
  return cells;
}

struct MaskCase {
  const char* Line;  // for the template of number 8 (index 7), 3 by 2 cells
  // Column and row offsets from the stamp's top-left cell.
  std::vector<std::pair<int, int>> Written;
};

TEST(TemplateShapes, AStampWritesOnlyTheCellsTheTemplateHas) {
  // The flags run row by row: 101011 on 3 by 2 cells is 101 above 011, which leaves out (1, 0) and
  // (0, 1). A dash, a line of the wrong length or a line for another template leaves the full
  // rectangle of six cells.
  const MaskCase cases[] = {
      {"8\t101011\n", {{0, 0}, {2, 0}, {1, 1}, {2, 1}}},
      {"8\t010000\r\n", {{1, 0}}},
      {"8\t-\n", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"8\t1010\n", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},  // not its size
      {"# comment\n9\t100000\n", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
  };
  for (const MaskCase& c : cases) {
    Catalogue tables;
    // Shapes files go by TemplateNumber, the size table by index. Numbering from 1 keeps the two
    // apart, so a mix-up stamps the wrong cells.
    for (size_t t = 0; t < 255; ++t) tables.GraphicsTable[t].TemplateNumber = uint16_t(t + 1);
    TemplateSizeTable sizes{};
    sizes[7] = {3, 2};
    // Gives number 9 a matching size too, so its line in the last case is a valid one that must
    // not affect number 8.
    sizes[8] = {3, 2};
    ApplyTemplateShapes(sizes, tables, c.Line);
    std::unique_ptr<Scenario> s = FixtureScenario(1, 1, 20, 20);
    const CellGridArray before = s->CellGrid;
    EditStep step;
    const int at = 5 * kCols + 5;
    const std::vector<int> changed = StampTemplate(*s, step, sizes, 7, at);
    std::vector<int> expected;
    for (auto [dc, dr] : c.Written) {
      expected.push_back(at + dr * kCols + dc);
      EXPECT_EQ(s->CellGrid[at + dr * kCols + dc].Template, 7) << c.Line;
      // The icon is the place in the full rectangle, not a count of written cells: (1, 1) has icon
      // 4 although (1, 0) is left out in the first case.
      EXPECT_EQ(s->CellGrid[at + dr * kCols + dc].Icon, dr * 3 + dc) << c.Line;
    }
    // StampTemplate is held to ascending cell order, so the expected list is sorted as well.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected) << c.Line;
    step.Undo(*s);
    for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(s->CellGrid[i].Template, before[i].Template);
  }
}

TEST(TemplateShapes, TheArtLibraryCarriesTheCellsOfTheShapesFile) {
  std::ifstream in(std::string(BRINDLE_SOURCE_DIR) + "/tools/artgen/template_shapes.tsv");
  ASSERT_TRUE(in);
  std::stringstream source;
  source << in.rdbuf();
  const std::map<int, std::string> wanted = CellColumns(source.str());
  const std::map<int, std::string> embedded = CellColumns(EmbeddedTemplateShapes());
  ASSERT_FALSE(embedded.empty());
  int known = 0;
  for (const auto& [number, used] : wanted) {
    auto found = embedded.find(number);
    if (found == embedded.end()) continue;  // no art for it in the template table
    // The art generator drops a line whose length is not the template's size.
    if (found->second != "-") {
      EXPECT_EQ(found->second, used) << number;
      ++known;
    }
  }
  // Without this floor the test would pass when nearly every row was skipped.
  EXPECT_GT(known, 100);
}

TEST(TemplateShapes, ShippedShoresAreStampedWithoutTheCornersTheirArtLacks) {
  Catalogue catalogue;
  ScriptedFeedback feedback;
  if (!LoadCatalogue(catalogue, ShippedInitDat())) {
    GTEST_SKIP() << "the shipped init.dat does not load; its own tests say why";
  }
  ResourcePictureSource pictures;
  TemplateSizeTable sizes = TemplateSizesFrom(catalogue, pictures, Theater::Temperate);
  // Has to follow the size step, because a shape line counts only when its length matches the
  // template's width times height.
  ApplyTemplateShapes(sizes, catalogue, EmbeddedTemplateShapes());
  const std::map<int, std::string> cells = CellColumns(EmbeddedTemplateShapes());
  int checked = 0;
  for (size_t t = 0; t < kTemplateCount; ++t) {
    const auto found = cells.find(catalogue.GraphicsTable[t].TemplateNumber);
    const size_t count = size_t{sizes[t].Width} * sizes[t].Height;
    // Compares only templates whose flags were usable, then of those only the ones with at least
    // one cell left out.
    if (t == kClearTemplate || found == cells.end() || found->second.size() != count) continue;
    if (found->second.find('0') == std::string::npos) continue;
    // A fresh scenario for every template keeps the cells of an earlier stamp out of the
    // comparison.
    std::unique_ptr<Scenario> s = FixtureScenario(1, 1, 60, 60);
    EditStep step;
    const int at = 10 * kCols + 10;
    StampTemplate(*s, step, sizes, static_cast<uint16_t>(t), at);
    for (size_t i = 0; i < count; ++i) {
      // Turns the flag's position into a cell: with width 3, i = 4 is one row down and one column
      // right.
      const int cell =
          at + static_cast<int>(i / sizes[t].Width) * kCols + static_cast<int>(i % sizes[t].Width);
      EXPECT_EQ(s->CellGrid[cell].Template == t, found->second[i] == '1')
          << "template " << t << " cell " << i;
    }
    ++checked;
  }
  // Guards against the filters above leaving next to nothing to check.
  EXPECT_GT(checked, 20) << "shores, cliffs and rivers with cells left out";
}

}  // namespace
}  // namespace brindle::test
