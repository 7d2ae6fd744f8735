// The generated pictures against the catalogue's [Graphics] section and the real maps: every
// template piece a map uses must have its tile.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/art_resources.h"
#include "model/game_catalogue.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"
#include "support/test_support.h"

namespace brindle {
namespace {

const std::filesystem::path kSource = BRINDLE_SOURCE_DIR;

// The section the program and the generator both read.
const std::array<GraphicsEntry, 256>& Slots() { return test::ShippedCatalogue().GraphicsTable; }

// The resources have to be registered before the path is opened. A missing picture gives a null
// image of size 0 by 0 and no error, so callers notice it through the sizes they check.
QImage Picture(const std::string& theater, const std::string& name) {
  EnsureArtResources();
  return QImage(QString::fromStdString(":/art/" + theater + "/" + name + ".png"));
}

// Counts whole 24-pixel tiles: 96 by 72 pixels gives 4 * 3 = 12. A partial tile at an edge is
// dropped by the integer division.
int TileCount(const QImage& image) { return (image.width() / 24) * (image.height() / 24); }

// Template sizes in cells from the generator's table: number -> (width, height).
std::map<int, std::pair<int, int>> TemplateSizes() {
  // A file that cannot be opened gives an empty map, which the size test then reports at its first
  // slot.
  std::ifstream in(kSource / "tools/artgen/template_data.tsv");
  std::map<int, std::pair<int, int>> sizes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int number = 0, w = 0, h = 0;
    std::string name;
    // Reads only the first four fields, split at white space, and ignores the rest of the line.
    // The name is read just to get past it.
    fields >> number >> name >> w >> h;
    sizes[number] = {w, h};
  }
  return sizes;
}

TEST(GraphicsSection, HasEveryFamilyWithItsCount) {
  std::map<std::string, int> families;
  // Cuts the digits off the end, so "WEG12" counts as "WEG". The expected counts add up to 256,
  // one for each slot of the table.
  for (const GraphicsEntry& s : Slots())
    families[std::regex_replace(s.ResourceName, std::regex("[0-9]+$"), "")]++;
  const std::map<std::string, int> expected{
      {"BERG", 38},         {"FLUSS", 53},       {"UFER", 92},      {"WEG", 45},
      {"GEROELL", 11},      {"MAUERN", 2},       {"MAUERREST", 2},  {"WASSER", 1},
      {"GROSSESWASSER", 1}, {"WASSERFELSEN", 2}, {"LANDFELSEN", 2}, {"LANDEFELSEN", 1},
      {"GRFLAECHE", 2},     {"GRSCHNEE", 1},     {"KLSCHNEE", 1},   {"FLUGZEUG", 1},
      {"PANZER", 1}};
  EXPECT_EQ(families, expected);
}

TEST(GraphicsSection, ClearGroundTakesTheNotFoundSlot) {
  // Slot 255 is also what the decoder gives 65535, 255 and unknown numbers, so every clear
  // cell draws (or, in a full redraw, skips to) the background.
  EXPECT_EQ(Slots()[255].ResourceName, "GRSCHNEE");
  EXPECT_EQ(Slots()[255].TemplateNumber, 0);
  std::set<int> numbers;
  for (const GraphicsEntry& s : Slots())
    EXPECT_TRUE(numbers.insert(s.TemplateNumber).second) << s.TemplateNumber;
  // The two numbers that mark clear cells must not belong to a picture, or such a cell could mean
  // either.
  EXPECT_EQ(numbers.count(255), 0u);
  EXPECT_EQ(numbers.count(65535), 0u);
}

TEST(TemplatePictures, HaveTheTemplateSizeInBothTheaters) {
  std::map<int, std::pair<int, int>> sizes = TemplateSizes();
  for (const GraphicsEntry& s : Slots()) {
    // Checked before the lookup below, because operator[] would quietly add a size of 0 by 0 for a
    // missing number.
    ASSERT_TRUE(sizes.count(s.TemplateNumber)) << s.ResourceName;
    auto [w, h] = sizes[s.TemplateNumber];
    for (const char* theater : {"temperate", "snow"}) {
      QImage image = Picture(theater, s.ResourceName);
      EXPECT_EQ(image.width(), w * 24) << theater << " " << s.ResourceName;
      EXPECT_EQ(image.height(), h * 24) << theater << " " << s.ResourceName;
      // The pictures need transparency for the ground to show through where a template does not
      // fill its tiles.
      EXPECT_TRUE(image.hasAlphaChannel()) << theater << " " << s.ResourceName;
    }
  }
}

TEST(TemplatePictures, FitTheTileAtlas) {
  // The atlas packing rule: a template that does not fit the rest of a row starts the next.
  int x = 0, y = 0;
  for (const GraphicsEntry& s : Slots()) {
    QImage image = Picture("temperate", s.ResourceName);
    // All tiles of a picture lie side by side in one row, so width * height / 24 is their joint
    // width: 48 by 48 pixels takes 96, or four tiles. A row of 1848 pixels holds 77 tiles.
    if (x + image.width() * image.height() / 24 > 1848) {
      x = 0;
      y += 24;
    }
    x += TileCount(image) * 24;
  }
  // y is the top of the last row used, so it may be 624 at most, which allows 27 rows.
  EXPECT_LT(y, 648);
}

TEST(FixedPictures, HaveTheirSizes) {
  struct Case {
    std::string Path;
    int W, H;
  };
  // Strips are written as pictures times width, so 68 * 24 is a row of 68 pictures, each 24 pixels
  // wide.
  const std::vector<Case> cases{{"temperate/GRSCHNEE", 96, 96},
                                {"snow/GRSCHNEE", 96, 96},
                                {"temperate/ULIST1", 68 * 24, 24},
                                {"snow/ULIST2", 22 * 48, 48},
                                {"temperate/ULIST3", 3 * 72, 72},
                                {"temperate/ULIST4", 7 * 72, 48},
                                {"snow/ULIST5", 10 * 24, 48},
                                {"temperate/TREELIST", 26 * 96, 72},
                                {"snow/OVERLAYLIST", 21 * 24, 24},
                                {"HINTERGR", 62, 39},
                                {"CHOOSER1", 22 * 31, 19},
                                {"CHOOSER2", 26 * 31, 19},
                                {"CHOOSER3", 6 * 31, 19},
                                {"CHOOSER4", 61 * 31, 19},
                                {"BASEMARKER", 12, 13},
                                {"STATUS_MISSING", 16, 16},
                                {"STATUS_BROKENLINK", 16, 16},
                                {"LEVEL_INSTALLED", 16, 16},
                                {"LEVEL_NOTINSTALLED", 16, 16}};
  EnsureArtResources();
  for (const Case& c : cases) {
    QImage image(QString::fromStdString(":/art/" + c.Path + ".png"));
    EXPECT_EQ(image.width(), c.W) << c.Path;
    EXPECT_EQ(image.height(), c.H) << c.Path;
  }
}

TEST(FixedPictures, SnowDiffersFromTemperateOnlyInColour) {
  QImage warm = Picture("temperate", Slots().at(0).ResourceName);
  QImage cold = Picture("snow", Slots().at(0).ResourceName);
  EXPECT_EQ(warm.size(), cold.size());
  // Compares the pixels, so a plain copy of the temperate picture in the snow folder would fail.
  EXPECT_NE(warm, cold);
}

// Numbers and Icons run in parallel: entry i of both belongs to cell i, the template and the piece
// within it.
struct MapTemplates {
  std::string Theater;
  std::vector<uint16_t> Numbers;
  std::vector<uint8_t> Icons;
};

// Gives no value when the [MapPack] section cannot be read or its blocks do not decode; the caller
// counts both as undecodable.
std::optional<MapTemplates> ReadMap(const std::filesystem::path& path) {
  std::string text = test::ReadFileBytes(path);
  std::string packed;
  if (!ReadPackedText(text, "[MapPack]", packed)) return std::nullopt;
  std::vector<uint8_t> bytes(kPackedBytesSize), blocks(kBlockOutputSize);
  Base64ToBytes(packed, bytes);
  if (!DecodeBlocks(bytes, kMapPackBlocks, blocks)) return std::nullopt;
  MapTemplates map;
  IniFile ini = IniFile::Parse(text);
  map.Theater = ini.ReadText("Map", "Theater", "");
  // Upper case lets callers compare the theater whatever the file's spelling. The cast is needed
  // because toupper is undefined for negative char values.
  for (char& c : map.Theater) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < kMapCells; ++i) {
    // Each number is two bytes, low byte first: 5 followed by 1 gives 5 + 256 = 261. The icons are
    // single bytes that start at offset 32768, behind the numbers.
    map.Numbers.push_back(static_cast<uint16_t>(blocks[2 * i] | (blocks[2 * i + 1] << 8)));
    map.Icons.push_back(blocks[32768 + i]);
  }
  return map;
}

bool IsClear(uint16_t number) { return number == 65535 || number == 255; }

// A map that uses pieces with no outdoor picture is drawn with interior pieces, whatever its
// theater line says.
bool UsesInteriorPieces(const MapTemplates& map, const std::map<int, int>& tiles) {
  // One piece that is neither clear nor in the table is enough to decide for the whole map.
  for (uint16_t n : map.Numbers) {
    if (!IsClear(n) && !tiles.count(n)) return true;
  }
  return false;
}

TEST(CorpusMaps, EveryTemplatePieceHasItsTile) {
  std::vector<std::filesystem::path> files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus folder absent";
  std::map<int, int> tiles;  // template number -> tile count of its picture
  // The temperate pictures stand for both theaters here, as another test holds both to the same
  // sizes.
  for (const GraphicsEntry& s : Slots())
    tiles.emplace(s.TemplateNumber, TileCount(Picture("temperate", s.ResourceName)));
  int maps = 0, cells = 0, undecodable = 0, interior = 0;
  for (const std::filesystem::path& file : files) {
    std::optional<MapTemplates> map = ReadMap(file);
    if (!map) {
      ++undecodable;
      continue;
    }
    bool outdoor = map->Theater == "TEMPERATE" || map->Theater == "SNOW";
    if (map->Theater == "INTERIOR" || UsesInteriorPieces(*map, tiles)) {
      // An interior map is left out without failing, but one that says TEMPERATE or SNOW and still
      // uses an unknown piece is an error.
      EXPECT_FALSE(outdoor) << file.filename() << " uses pieces without a picture";
      ++interior;
      continue;
    }
    ++maps;
    for (int i = 0; i < kMapCells; ++i) {
      uint16_t n = map->Numbers[static_cast<size_t>(i)];
      if (IsClear(n)) continue;  // the background shows
      // Icons count from 0, so a picture of 12 tiles allows 0 to 11. The lookup cannot throw,
      // because maps with a number missing from the table were left out above.
      EXPECT_LT(map->Icons[static_cast<size_t>(i)], tiles.at(n))
          << file.filename() << " cell " << i << " template " << n;
      ++cells;
    }
  }
  std::printf("checked %d maps, %d template cells; %d interior maps, %d undecodable\n", maps, cells,
              interior, undecodable);
  // Reports a skip when no map got as far as the tile check, so that a run which compared nothing
  // does not count as a pass.
  if (maps == 0) GTEST_SKIP() << "no outdoor map with a packed map in the corpus";
}

}  // namespace
}  // namespace brindle
