#pragma once
// The one scenario held in memory: cell grids, map rectangle, countries, waypoints,
// briefings and the five ordered object lists. Records refer to each other by list position.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

constexpr int kGridColumns = 128;
constexpr int kGridCells = 16385;  // 0..16384; 16384 lies outside the map and stays empty
constexpr int kCountryCount = 20;
constexpr int kWaypointCount = 100;
constexpr int kBriefingCount = 6;
constexpr int kCustomBriefingMax = 100;
constexpr int kCellPixels = 24;
constexpr int kBasicValueCount = 24;

// What the loaded file said about one value, so that a save changes only what the user changed:
// an unedited value goes out as Line (nothing when the file lacked it), an edited one in the
// writer's format. Only edit operations set Edited; undo puts the old mark back.
struct KeyLine {
  std::string Line;  // the line as read; empty when the file lacked it
  bool Edited = false;
  bool operator==(const KeyLine&) const = default;
};

// An entry of an object section the model cannot hold (unknown country or type, objects past
// the limit). It is saved as written, but the user still sees, selects and deletes it.
struct KeptEntry {
  std::string Line;   // as read, or with its trigger field renamed
  int32_t Order = 0;  // its position among the section's entries as read
  int32_t Cell = -1;  // the cell it names, -1 when the line names none
  std::string Ident;  // the type as written
  bool operator==(const KeptEntry&) const = default;
};

// Lines carried through unread, in one buffer, each followed by CR LF as a save writes it: a
// section of millions of short lines costs its bytes and no more.
class KeptLines {
 public:
  void Add(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
  }
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  bool Empty() const { return text_.empty(); }
  const std::string& Text() const { return text_; }
  // The lines one by one (they hold no line ends).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text_.size();) {
      size_t end = text_.find("\r\n", at);
      lines.push_back(text_.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  bool operator==(const KeptLines&) const = default;

 private:
  std::string text_;
};

// An owned section as the loaded file held it (all sections of its name, in file order).
struct FileSection {
  std::map<std::string, KeyLine> Keys;  // the owned keys, named as the writer names them
  std::vector<KeptEntry> KeptEntries;   // entries the model cannot hold
  KeptLines OtherLines;                 // lines the editor does not read, blank lines left out
};

struct MapCell {
  uint16_t Template = 0;  // GraphicsTable index, 255 = unknown or never decoded
  uint16_t Icon = 0;      // tile within the template, row-major
};

using CellGridArray = std::array<MapCell, kGridCells>;
using OverlayGridArray = std::array<int16_t, kGridCells>;  // -1 none, 0..3 overlay, 5..20 wall

struct MapSettings {
  int8_t Width = 10;
  int8_t Height = 10;
  uint16_t X = 0;
  uint16_t Y = 0;
  bool Snow = false;
  std::string Copyright;
  std::string Version;
  std::string Description;
  bool Interior = false;  // the interior theater: drawn with its own ground over the temperate art
};

struct PixelOrigin {
  int32_t X = 0;
  int32_t Y = 0;
};

// The ranges the loader takes for a country's numbers; a value outside them reads as 0.
inline constexpr int32_t kCreditsHigh = 30000;
inline constexpr int32_t kCountryLimitHigh = 500;  // MaxUnit, MaxInfantry, MaxVessel, MaxBuilding
inline constexpr int32_t kTechLevelHigh = 20;
inline constexpr int32_t kIQHigh = 10;

struct CountryValues {
  uint16_t Credits = 0;
  uint16_t MaxUnit = 0;
  uint16_t MaxInfantry = 0;
  uint16_t MaxBuilding = 0;
  uint16_t MaxVessel = 0;
  std::string Allies;
  uint8_t IQ = 0;
  uint8_t TechLevel = 0;
  bool PlayerControl = false;
};

struct PlacedObject {  // one placed object
  uint16_t House = 0;
  uint16_t UnitType = 0;  // global ObjectTypeTable index
  uint16_t Health = 0;
  uint16_t Cell = 0;
  uint16_t SubPosition = 0;
  uint16_t Direction = 0;
  uint16_t Action = 0;  // CommandTable index
  uint16_t PassValue = 0;
  bool Repair = false;
  bool IsBase = false;
  uint16_t Kind = 0;  // ObjectKind
  int16_t Trigger = -1;
  KeyLine FileText;  // the key is renumbered on save
};

struct CellTrigger {  // one cell trigger
  int16_t Cell = -1;
  int16_t Trigger = -1;
  KeyLine FileText;
};

struct SmudgeMark {   // a crater, scorch mark or bib
  std::string Ident;  // as written; SmudgeTypeOf finds its type
  uint16_t Cell = 0;  // the top-left cell
  int32_t Data = 0;   // the damage stage
  bool operator==(const SmudgeMark&) const = default;
};

struct TerrainObject {       // one terrain object
  uint16_t TerrainType = 0;  // TerrainTable index, 26 = not in the table
  uint16_t Cell = 0;
  std::string Ident{};  // the type as written, so a type the table lacks is saved as it was
};

constexpr int kTeamEntryMax = 30;

struct TeamType {  // one team type
  std::string Name;
  int32_t House = 0;
  int32_t Priority = 0;
  int32_t PassValue = 0;
  int32_t Copies = 0;
  int32_t Waypoint = -1;
  int32_t Trigger = -1;
  uint8_t TeamFlags = 0;  // 16 Replace, 8 Duplicate, 4 Autocreate, 2 Ignore Enemy, 1 Hide
  uint16_t UnitCount = 0;
  uint16_t ActionCount = 0;
  // Entries 1..30 are used; index 0 is unused so positions match the file's numbering.
  std::array<int32_t, kTeamEntryMax + 1> UnitTypes{};
  std::array<int32_t, kTeamEntryMax + 1> ActionTypes{};
  std::array<int32_t, kTeamEntryMax + 1> UnitNumbers{};
  std::array<int32_t, kTeamEntryMax + 1> ActionValues{};
  // A unit ident the catalogue lacks, as the file spells it; empty for a listed type.
  std::array<std::string, kTeamEntryMax + 1> UnitIdents{};
  KeyLine FileText;
  // Every field: a field added later is compared without anyone remembering it.
  bool operator==(const TeamType&) const = default;
};

struct TriggerEvent {
  int32_t Type = 0;
  int32_t Param1 = -1;
  int32_t Param2 = -1;
  bool operator==(const TriggerEvent&) const = default;
};

struct TriggerAction {
  int32_t Type = 0;
  int32_t Param1 = -1;
  int32_t Param2 = -1;
  int32_t Param3 = -1;
  bool operator==(const TriggerAction&) const = default;
};

struct Trigger {  // one trigger
  std::string Name;
  int32_t RepeatKind = 0;
  int32_t House = 0;
  int32_t Activation = 0;
  int32_t ActionsToFire = 0;
  TriggerEvent Event1;
  TriggerEvent Event2;
  TriggerAction Action1;
  TriggerAction Action2;
  KeyLine FileText;
  // Every field: a field added later is compared without anyone remembering it.
  bool operator==(const Trigger&) const = default;
};

// A growable ordered list that owns its records; a record's position is its identity.
template <class T>
class ObjectList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T& Items(int position) { return *items_.at(static_cast<size_t>(position)); }
  const T& Items(int position) const { return *items_.at(static_cast<size_t>(position)); }
  int Add(T record) {
    items_.push_back(std::make_unique<T>(std::move(record)));
    return Count() - 1;
  }
  // position 0..Count(); throws std::out_of_range otherwise.
  void Insert(int position, T record) {
    if (position < 0 || position > Count()) throw std::out_of_range("list position");
    items_.insert(items_.begin() + position, std::make_unique<T>(std::move(record)));
  }
  // position 0..Count()-1; throws std::out_of_range otherwise.
  void Delete(int position) {
    if (position < 0 || position >= Count()) throw std::out_of_range("list position");
    items_.erase(items_.begin() + position);
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

using PlacedObjectRecords = ObjectList<PlacedObject>;
using CellTriggerRecords = ObjectList<CellTrigger>;
using TeamTypeRecords = ObjectList<TeamType>;
using TriggerRecords = ObjectList<Trigger>;
using TerrainObjectRecords = ObjectList<TerrainObject>;

// The data lines of a packed section ("[MapPack]", "[OverlayPack]") that replace the file's.
struct PackedSectionLines {
  bool Present = false;  // false: the source had no such section, the file's lines stay
  std::vector<std::string> Lines;
  bool operator==(const PackedSectionLines&) const = default;
};

// What "Import Map..." brings in: the grids to show and the packed lines the next save writes.
struct ImportedMap {
  CellGridArray CellGrid{};
  OverlayGridArray OverlayGrid{};
  PackedSectionLines MapPack;
  PackedSectionLines OverlayPack;
  std::vector<uint8_t> MapPackBytes, OverlayPackBytes;          // decoded, as Scenario keeps them
  bool MapPackUndecoded = false, OverlayPackUndecoded = false;  // as Scenario keeps them
};

// The Scenario Explorer's preview: the map of a file being browsed, apart from the open scenario.
struct ScenarioPreview {
  CellGridArray CellGrid{};
  OverlayGridArray OverlayGrid{};
  bool Snow = false;  // its theater
  bool Interior = false;
  std::vector<uint8_t> MapPackBytes;  // [MapPack] decoded, for an interior map's ground
};

struct Scenario {
  CellGridArray CellGrid{};
  OverlayGridArray OverlayGrid{};
  MapSettings MapInfo;
  PixelOrigin MapOrigin;
  std::array<CountryValues, kCountryCount> Countries{};
  std::array<int16_t, kWaypointCount> Waypoints{};
  std::array<std::string, kBriefingCount + 1> Briefings;            // 1..6 used
  std::array<std::string, kCustomBriefingMax + 1> CustomBriefings;  // 1..100 used
  // The [Basic] values as stored in the file, one for each entry of the catalogue's BasicTable.
  std::array<std::string, kBasicValueCount> BasicValues;
  int32_t CustomBriefingCount = 0;
  uint16_t BaseOwner = 0;
  std::string ScenarioPath;
  PlacedObjectRecords UnitList;
  CellTriggerRecords CellTriggerList;
  TeamTypeRecords TeamList;
  TriggerRecords TriggerList;
  TerrainObjectRecords TerrainList;
  // The owned sections as loaded, by the writer's section name; filled by the loader.
  std::map<std::string, FileSection> FileSections;
  // Packed lines of an imported map; saved in place of the loaded file's.
  PackedSectionLines ImportedMapPack;
  PackedSectionLines ImportedOverlayPack;
  // Set by grid edits: the writer then encodes the grids instead of carrying the lines over.
  bool CellGridEdited = false;
  bool OverlayGridEdited = false;
  // The packed sections' decoded bytes as read; the writer keeps those of unedited cells.
  std::vector<uint8_t> MapPackBytes, OverlayPackBytes;
  bool TerrainListEdited = false;  // set by terrain edits: [TERRAIN] is written from the list
  // A packed section the file holds that did not decode: its grid is empty here, so the section
  // is saved as read, never encoded from the grid, and terrain editing is refused.
  bool MapPackUndecoded = false;
  bool OverlayPackUndecoded = false;
  std::vector<SmudgeMark> Smudges;  // [SMUDGE] in file order
  bool SmudgesEdited = false;       // set by smudge edits: [SMUDGE] is written from the list
  // The file's text as it was loaded, held by this scenario alone: the writer starts from it, so
  // two open scenarios never see each other's file. Empty for a new scenario.
  std::string LoadedText;
};

// Value inside low..high, otherwise low (not the nearer bound).
constexpr int32_t RangeOrMin(int32_t value, int32_t low, int32_t high) {
  return (value >= low && value <= high) ? value : low;
}

// The three toolbar choices are list positions, -1 when nothing is chosen.
int NewUnitRecord(Scenario& s, int countryChoice, int actionChoice, int triggerChoice);
int NewCellTriggerRecord(Scenario& s);
int NewTerrainRecord(Scenario& s);
int NewTeamRecord(Scenario& s);
int NewTriggerRecord(Scenario& s);

// The map view's occupancy index and selection are rebuilt by the map view after these.
void DeleteAllUnits(Scenario& s);
void DeleteAllCellTriggers(Scenario& s);
void DeleteAllTeams(Scenario& s);
void DeleteAllTriggers(Scenario& s);
void DeleteAllTerrain(Scenario& s);

void ResetCountry(Scenario& s, int country);

// Whether the terrain (templates and overlays) may be edited: not while a packed section did
// not decode. TerrainLockedText says why, for the user; empty when editing is allowed.
bool TerrainEditable(const Scenario& s);
std::string TerrainLockedText(const Scenario& s);
// Empties the placed objects, teams, triggers and cell triggers and resets the countries;
// grids, map info, waypoints, briefings and terrain objects are replaced by the loader.
void ClearScenario(Scenario& s);

}  // namespace brindle
