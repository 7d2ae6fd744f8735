/*
 * Loads two tab-separated tables and a catalogue ini file into one ArtInputs that the drawing code
 * then only reads. The template table has to come first, because the shapes reader only adds
 * details to templates already in the map. Graphics slots name templates by number, and that link
 * is not checked here but when the pictures are drawn. Readers report trouble as a text, with
 * nullopt meaning success; the catalogue names have no such result and simply stay empty.
 */
#include "art_inputs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/game_catalogue.h"
#include "scenario_io/ini_file.h"

namespace brindle::art {
namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Empty fields in the middle are kept, but getline yields nothing after a final tab:
// "7<TAB>A<TAB>" gives two fields, not three. A row therefore needs a mark such as "-" in an empty
// last column to pass the callers' count of five.
std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

// Returns nullopt only when the file cannot be opened; a file with nothing but comments gives an
// empty list, which callers accept.
std::optional<std::vector<std::string>> ReadDataLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // A carriage return left by CRLF line ends would join the last field and spoil the length
    // tests made on it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// Each digit becomes the middle of its tenth, so '0' gives 0.05 and '9' gives 0.95. Any other
// character gives -1 for unknown, while a text that is just "-" means no values at all.
std::vector<float> Digits(const std::string& text) {
  std::vector<float> values;
  if (text == "-") return values;
  for (char c : text) {
    values.push_back(std::isdigit(static_cast<unsigned char>(c)) ? (c - '0' + 0.5f) / 10.0f
                                                                 : -1.0f);
  }
  return values;
}

// A token such as "rN12" gives feature r, side N and offset 12. Tokens under three characters have
// no room for an offset and are skipped.
std::vector<Exit> Exits(const std::string& text) {
  std::vector<Exit> exits;
  if (text == "-") return exits;
  for (const std::string& token : SplitFields(text, ',')) {
    if (token.size() < 3) continue;
    exits.push_back({token[0], token[1], std::atoi(token.c_str() + 2)});
  }
  return exits;
}

// Names become file names: letters, digits and underscores only.
bool IsPictureName(const std::string& name) {
  // Slashes and dots fail this test, so a name cannot bring its own folder or extension into the
  // output path.
  return !name.empty() && name.size() <= 40 &&
         std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Slots are gathered in a local list and moved over only after all 256 keys parse, so a failure
// leaves the earlier Graphics untouched. Slot i is always key i.
std::optional<std::string> GraphicsFrom(const IniFile& ini, ArtInputs& inputs) {
  std::vector<GraphicsSlot> slots;
  for (int key = 0; key < 256; ++key) {
    // A missing key reads as "Error", which has no star and so fails the two-field test below.
    std::vector<std::string> fields =
        SplitFields(ini.ReadText("Graphics", std::to_string(key), "Error"), '*');
    std::optional<int32_t> number = fields.size() == 2 ? ParseInteger(fields[0]) : std::nullopt;
    if (!number) return "Graphics key " + std::to_string(key) + " is missing or malformed";
    if (!IsPictureName(fields[1])) {
      return "Graphics key " + std::to_string(key) + " names no valid picture: " + fields[1];
    }
    slots.push_back({static_cast<uint16_t>(*number), Upper(fields[1])});
  }
  inputs.Graphics = std::move(slots);
  return std::nullopt;
}

// The error text is dropped because the caller treats an unreadable catalogue as having no names.
std::optional<IniFile> LoadIni(const std::string& path) {
  if (path.empty() || !std::filesystem::exists(path)) return std::nullopt;
  std::string error;
  return IniFile::Load(path, &error);
}

}  // namespace

// Builds a fresh map and swaps it in at the end, so an error keeps the old table. When a number
// occurs twice, the later row wins.
std::optional<std::string> ReadTemplateTable(const std::string& path, ArtInputs& inputs) {
  std::optional<std::vector<std::string>> lines = ReadDataLines(path);
  if (!lines) return "cannot read " + path;
  std::map<int, TemplateInfo> table;
  for (const std::string& line : *lines) {
    std::vector<std::string> f = TabFields(line);
    if (f.size() < 5) return "malformed line in " + path + ": " + line;
    TemplateInfo info;
    info.Number = std::atoi(f[0].c_str());
    info.GameName = f[1];
    info.Width = std::atoi(f[2].c_str());
    info.Height = std::atoi(f[3].c_str());
    info.Kind = f[4];
    // atoi gives 0 for text that is not a number, so a garbled width or height is refused here
    // too.
    if (info.Width < 1 || info.Width > 6 || info.Height < 1 || info.Height > 6) {
      return "template " + f[0] + " has an impossible size";
    }
    table[info.Number] = info;
  }
  inputs.Templates = std::move(table);
  return std::nullopt;
}

std::optional<std::string> ReadTemplateShapes(const std::string& path, ArtInputs& inputs) {
  std::optional<std::vector<std::string>> lines = ReadDataLines(path);
  if (!lines) return "cannot read " + path;
  for (const std::string& line : *lines) {
    std::vector<std::string> f = TabFields(line);
    if (f.size() < 5) return "malformed line in " + path + ": " + line;
    auto found = inputs.Templates.find(std::atoi(f[0].c_str()));
    // Shapes for templates that are not in the table are ignored, not treated as errors.
    if (found == inputs.Templates.end()) continue;
    TemplateInfo& info = found->second;
    // A template 3 wide and 2 high has 6 cells and 2 * (3 + 2) = 10 border values. A list of any
    // other length is emptied below, so later code may index a non-empty one by cell or border
    // position.
    size_t cells = static_cast<size_t>(info.Width * info.Height);
    info.Used = f[1].size() == cells ? f[1] : "";
    info.Exits = Exits(f[2]);
    info.Wetness = Digits(f[3]);
    info.BorderWetness = Digits(f[4]);
    if (!info.Wetness.empty() && info.Wetness.size() != cells) info.Wetness.clear();
    if (info.BorderWetness.size() != static_cast<size_t>(2 * (info.Width + info.Height))) {
      info.BorderWetness.clear();
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadGraphics(const std::string& catalogue, ArtInputs& inputs) {
  if (catalogue.empty()) return std::string("no catalogue given");
  std::string error;
  std::optional<IniFile> ini = IniFile::Load(catalogue, &error);
  if (!ini) return "cannot read " + (error.empty() ? catalogue : error);
  if (!ini->HasSection("Graphics")) return catalogue + " has no [Graphics] section";
  return GraphicsFrom(*ini, inputs);
}

void ReadCatalogueNames(const std::string& catalogue, ArtInputs& inputs) {
  std::optional<IniFile> ini = LoadIni(catalogue);
  if (!ini) return;
  static const std::array<const char*, 5> kSections{"VEHICLE", "INFANTRY", "SHIPS", "STRUCTURES",
                                                    "AIRCRAFT"};
  // The kind number indexes kKindCount directly but kSections one lower, so both follow the 1 to 5
  // numbering of ObjectEntry.
  for (int kind = 1; kind <= 5; ++kind) {
    for (int n = 0; n < kKindCount[kind]; ++n) {
      std::vector<std::string> f =
          SplitFields(ini->ReadText(kSections[kind - 1], std::to_string(n), ""), '*');
      // A skipped entry leaves a gap but shifts nothing, since each object stores its own key as
      // Number.
      if (f.size() < 4) continue;
      inputs.Objects.push_back({Upper(f[0]), kind, n, ParseNumber(f[2], 0), ParseNumber(f[3], 0)});
    }
  }
  for (int n = 0; n < 26; ++n) {
    std::vector<std::string> f = SplitFields(ini->ReadText("Terrain", std::to_string(n), ""), '*');
    // A blank is stored for an absent key so that the position in the list stays equal to the key,
    // which the tree strip relies on.
    inputs.TerrainIdents.push_back(f.empty() ? std::string() : Upper(f[0]));
  }
}

}  // namespace brindle::art
