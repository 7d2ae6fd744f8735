#pragma once
// What the art generator draws from: the template table and shapes, and the catalogue's
// Graphics section and object and terrain names.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brindle::art {

struct Exit {
  char Feature = 'r';  // r river, d road, c cliff
  char Side = 'N';     // N, E, S, W
  int Offset = 0;      // pixels along the side from its top or left end
};

struct TemplateInfo {
  int Number = 0;
  std::string GameName;
  int Width = 1;  // cells
  int Height = 1;
  std::string Kind;  // drawing kind, see template_data.tsv
  std::string Used;  // row-major '1' per cell that maps use; empty when unknown
  std::vector<Exit> Exits;
  std::vector<float> Wetness;        // per cell, 0 dry .. 1 water; empty unless a shore piece
  std::vector<float> BorderWetness;  // N, E, S, W sides; negative = unknown
};

struct GraphicsSlot {
  int TemplateNumber = 0;
  std::string Name;  // upper case
};

struct ObjectEntry {
  std::string Ident;
  int Kind = 0;  // 1 vehicle, 2 infantry, 3 ship, 4 structure, 5 aircraft
  int Number = 0;
  int ImageList = 0;
  int ImageIndex = 0;  // 1-based
};

struct ArtInputs {
  std::map<int, TemplateInfo> Templates;
  std::vector<GraphicsSlot> Graphics;  // 256 slots when complete
  std::vector<ObjectEntry> Objects;
  std::vector<std::string> TerrainIdents;  // by "Terrain" key
};

// Each reader returns an error text on failure and leaves the inputs as they were.
std::optional<std::string> ReadTemplateTable(const std::string& path, ArtInputs& inputs);
std::optional<std::string> ReadTemplateShapes(const std::string& path, ArtInputs& inputs);
// Reads the catalogue's [Graphics] section: 256 keys "number*NAME".
std::optional<std::string> ReadGraphics(const std::string& catalogue, ArtInputs& inputs);
// Object types and terrain names; a missing catalogue leaves them empty.
void ReadCatalogueNames(const std::string& catalogue, ArtInputs& inputs);

}  // namespace brindle::art
