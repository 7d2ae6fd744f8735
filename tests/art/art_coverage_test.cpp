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

struct Slot {
  int Number = 0;
  std::string Name;
};

// The section the program reads: the catalogue's when it has one, else the generator's file.
std::vector<Slot> ReadSlots(const std::filesystem::path& path) {
  std::string error;
  std::optional<IniFile> ini = IniFile::Load(path, &error);
  std::vector<Slot> entries;
  if (!ini || !ini->HasSection("Graphics")) return entries;
  for (int key = 0; key < 256; ++key) {
    std::vector<std::string> f =
        SplitFields(ini->ReadText("Graphics", std::to_string(key), "Error"), '*');
    if (f.size() != 2 || !ParseInteger(f[0])) return {};
    entries.push_back({*ParseInteger(f[0]), f[1]});
  }
  return entries;
}

const std::vector<Slot>& Slots() {
  static const std::vector<Slot> entries = [] {
    std::vector<Slot> s = ReadSlots(kSource / "resources/init.dat");
    return s.empty() ? ReadSlots(kSource / "tools/artgen/graphics_section.ini") : s;
  }();
  return entries;
}

QImage Picture(const std::string& theater, const std::string& name) {
  EnsureArtResources();
  return QImage(QString::fromStdString(":/art/" + theater + "/" + name + ".png"));
}

int TileCount(const QImage& image) { return (image.width() / 24) * (image.height() / 24); }

// Template sizes in cells from the generator's table: number -> (width, height).
std::map<int, std::pair<int, int>> TemplateSizes() {
  std::ifstream in(kSource / "tools/artgen/template_data.tsv");
  std::map<int, std::pair<int, int>> sizes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int number = 0, w = 0, h = 0;
    std::string name;
    fields >> number >> name >> w >> h;
    sizes[number] = {w, h};
  }
  return sizes;
}

TEST(GraphicsSection, HasEveryFamilyWithItsCount) {
  ASSERT_EQ(Slots().size(), 256u);
  std::map<std::string, int> families;
  for (const Slot& s : Slots()) families[std::regex_replace(s.Name, std::regex("[0-9]+$"), "")]++;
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
  ASSERT_EQ(Slots().size(), 256u);
  EXPECT_EQ(Slots()[255].Name, "GRSCHNEE");
  EXPECT_EQ(Slots()[255].Number, 0);
  std::set<int> numbers;
  for (const Slot& s : Slots()) EXPECT_TRUE(numbers.insert(s.Number).second) << s.Number;
  EXPECT_EQ(numbers.count(255), 0u);
  EXPECT_EQ(numbers.count(65535), 0u);
}

TEST(GraphicsSection, CatalogueAndGeneratorAgree) {
  std::vector<Slot> catalogue = ReadSlots(kSource / "resources/init.dat");
  if (catalogue.empty()) GTEST_SKIP() << "init.dat has no [Graphics] section yet";
  std::vector<Slot> generator = ReadSlots(kSource / "tools/artgen/graphics_section.ini");
  ASSERT_EQ(catalogue.size(), generator.size());
  for (size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(catalogue[i].Number, generator[i].Number) << "key " << i;
    EXPECT_EQ(catalogue[i].Name, generator[i].Name) << "key " << i;
  }
}

TEST(TemplatePictures, HaveTheTemplateSizeInBothTheaters) {
  std::map<int, std::pair<int, int>> sizes = TemplateSizes();
  for (const Slot& s : Slots()) {
    ASSERT_TRUE(sizes.count(s.Number)) << s.Name;
    auto [w, h] = sizes[s.Number];
    for (const char* theater : {"temperate", "snow"}) {
      QImage image = Picture(theater, s.Name);
      EXPECT_EQ(image.width(), w * 24) << theater << " " << s.Name;
      EXPECT_EQ(image.height(), h * 24) << theater << " " << s.Name;
      EXPECT_TRUE(image.hasAlphaChannel()) << theater << " " << s.Name;
    }
  }
}

TEST(TemplatePictures, FitTheTileAtlas) {
  // The atlas packing rule: a template that does not fit the rest of a row starts the next.
  int x = 0, y = 0;
  for (const Slot& s : Slots()) {
    QImage image = Picture("temperate", s.Name);
    if (x + image.width() * image.height() / 24 > 1848) {
      x = 0;
      y += 24;
    }
    x += TileCount(image) * 24;
  }
  EXPECT_LT(y, 648);
}

TEST(FixedPictures, HaveTheirSizes) {
  struct Case {
    std::string Path;
    int W, H;
  };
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
  QImage warm = Picture("temperate", Slots().at(0).Name);
  QImage cold = Picture("snow", Slots().at(0).Name);
  EXPECT_EQ(warm.size(), cold.size());
  EXPECT_NE(warm, cold);
}

struct MapTemplates {
  std::string Theater;
  std::vector<uint16_t> Numbers;
  std::vector<uint8_t> Icons;
};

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
  for (char& c : map.Theater) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < kMapCells; ++i) {
    map.Numbers.push_back(static_cast<uint16_t>(blocks[2 * i] | (blocks[2 * i + 1] << 8)));
    map.Icons.push_back(blocks[32768 + i]);
  }
  return map;
}

bool IsClear(uint16_t number) { return number == 65535 || number == 255; }

// A map that uses pieces with no outdoor picture is drawn with interior pieces, whatever its
// theater line says.
bool UsesInteriorPieces(const MapTemplates& map, const std::map<int, int>& tiles) {
  for (uint16_t n : map.Numbers) {
    if (!IsClear(n) && !tiles.count(n)) return true;
  }
  return false;
}

TEST(CorpusMaps, EveryTemplatePieceHasItsTile) {
  std::vector<std::filesystem::path> files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus folder absent";
  std::map<int, int> tiles;  // template number -> tile count of its picture
  for (const Slot& s : Slots()) tiles.emplace(s.Number, TileCount(Picture("temperate", s.Name)));
  int maps = 0, cells = 0, undecodable = 0, interior = 0;
  for (const std::filesystem::path& file : files) {
    std::optional<MapTemplates> map = ReadMap(file);
    if (!map) {
      ++undecodable;
      continue;
    }
    bool outdoor = map->Theater == "TEMPERATE" || map->Theater == "SNOW";
    if (map->Theater == "INTERIOR" || UsesInteriorPieces(*map, tiles)) {
      EXPECT_FALSE(outdoor) << file.filename() << " uses pieces without a picture";
      ++interior;
      continue;
    }
    ++maps;
    for (int i = 0; i < kMapCells; ++i) {
      uint16_t n = map->Numbers[static_cast<size_t>(i)];
      if (IsClear(n)) continue;  // the background shows
      EXPECT_LT(map->Icons[static_cast<size_t>(i)], tiles.at(n))
          << file.filename() << " cell " << i << " template " << n;
      ++cells;
    }
  }
  EXPECT_GT(maps, 0);
  EXPECT_LE(undecodable, 1);  // one corpus file has a damaged map pack
  std::printf("checked %d maps, %d template cells; %d interior maps, %d undecodable\n", maps, cells,
              interior, undecodable);
}

}  // namespace
}  // namespace brindle
