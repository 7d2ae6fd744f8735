#pragma once
// The game's content as read from "init.dat": names, object types, trigger kinds, media,
// template pictures, plus the display options. Nothing of the game lives in code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/feedback.h"
#include "model/scenario_model.h"

namespace brindle {

struct NamePair {
  std::string Ident;    // as written in scenario files
  std::string Display;  // as shown in lists
};

enum ObjectKind : uint16_t {
  kKindNone = 0,
  kKindVehicle = 1,
  kKindInfantry = 2,
  kKindShip = 3,
  kKindStructure = 4,
  kKindAircraft = 5,
};

constexpr std::array<int, 6> kKindCount{0, 22, 26, 6, 61, 7};
constexpr std::array<int, 6> kKindOffset{0, 0, 22, 48, 54, 115};
constexpr int kObjectTypeCount = 122;

struct ObjectType {
  std::string Display;
  std::string Ident;
  uint16_t Kind = kKindNone;
  uint16_t Number = 0;      // position within its section
  uint16_t ImageList = 0;   // 1..7, 0 = no picture
  uint16_t ImageIndex = 0;  // 1-based picture number, 0 = no picture
  int16_t Power = 0;
};

// What a trigger parameter, a team action's value or a basic property holds: it decides the list
// the user chooses from, how the choice is stored and how it is shown. "init.dat" stores the
// kind's number (the enumerator's position).
enum class ParamKind : uint8_t {
  None,
  Number,
  YesNo,
  Video,
  House,
  Music,
  CarryOver,
  Value,
  OneToFifteen,
  Waypoint,
  Trigger,
  Command,
  EventType,
  ActionType,
  Sound,
  Speech,
  TeamType,
  VehicleType,
  InfantryType,
  ShipType,
  StructureType,
  AircraftType,
  ZeroToThree,
  OpenValue,
  SpecialWeapon,
  ObjectTypeIndex,
  TeamActionType,
  BriefingText,
};
constexpr int kParamKindCount = 28;

// The kind that "init.dat" names by its number; nullopt for a number that names none.
std::optional<ParamKind> ParamKindFromNumber(int32_t number);

struct GraphicsEntry {
  uint16_t TemplateNumber = 0;  // as stored in [MapPack]
  std::string ResourceName;     // picture that draws the template
};

struct TeamActionEntry {
  std::string Name;
  ParamKind Kind = ParamKind::None;
};

struct LevelEntry {
  std::string File;   // without ".ini"
  uint8_t Group = 0;  // 0 Allies, 1 Soviet, 2 Ants
  std::string Title;
};

struct EventTypeEntry {
  std::string Name;
  ParamKind Param1Kind = ParamKind::None;
  ParamKind Param2Kind = ParamKind::None;
};

struct ActionTypeEntry {
  std::string Name;
  ParamKind Param1Kind = ParamKind::None;
  ParamKind Param2Kind = ParamKind::None;
  ParamKind Param3Kind = ParamKind::None;
};

struct BasicEntry {
  std::string Key;
  ParamKind Kind = ParamKind::None;
  std::string Help;
  std::string Default;
};

struct Catalogue {
  std::array<NamePair, 2> YesNoTable;
  std::array<std::string, 65> TutorialTexts;                 // text k (1..65) at index k - 1
  std::array<std::string, kParamKindCount> ParamKindLabels;  // caption per kind
  std::array<NamePair, 31> MusicTable;
  std::array<NamePair, 20> HouseTable;
  std::array<NamePair, 116> SpeechTable;
  std::array<NamePair, 140> SoundTable;
  std::array<NamePair, 4> CarryOverTable;
  std::array<GraphicsEntry, 256> GraphicsTable;
  std::array<TeamActionEntry, 17> TeamActionTable;
  std::array<LevelEntry, 45> LevelTable;
  // The shipped types first (33 events, 37 actions); a user's trigger types file may add more.
  std::vector<EventTypeEntry> EventTypeTable = std::vector<EventTypeEntry>(33);
  std::vector<ActionTypeEntry> ActionTypeTable = std::vector<ActionTypeEntry>(37);
  // Where the trigger types file is looked for at start, whether it was read and what it added.
  std::string ExtraTypesFile;
  bool ExtraTypesRead = false;
  int ExtraEvents = 0;
  int ExtraActions = 0;
  std::array<NamePair, 26> TerrainTable;
  std::array<NamePair, 24> CommandTable;
  std::array<NamePair, 102> VideoTable;
  std::array<std::string, 8> SpecialTable;
  std::array<ObjectType, kObjectTypeCount> ObjectTypeTable;
  std::array<BasicEntry, kBasicValueCount> BasicTable;
};

inline const std::string& ParamKindLabel(const Catalogue& catalogue, ParamKind kind) {
  return catalogue.ParamKindLabels[static_cast<size_t>(kind)];
}

// The folder holding "init.dat": the current directory when it has one, else the folder of the
// executable when it has one, else PREFIX/share/brindlewood for an executable in PREFIX/bin
// when that has one, else the executable's folder. Ends in the platform's separator.
std::filesystem::path ProgramDirFor(const std::filesystem::path& executable);
// True for an installed program's data folder (PREFIX/share/brindlewood), which the program
// never writes into.
bool IsInstalledDataDir(const std::filesystem::path& dir);

std::vector<std::string> SplitFields(std::string_view text, char separator);
int32_t ParseNumber(std::string_view text, int32_t defaultValue);
// The integer conversion of catalogue fields: the same notation, negatives kept.
std::optional<int32_t> ParseInteger(std::string_view text);

enum class TableId {
  YesNo,
  House,
  Music,
  CarryOver,
  Video,
  Command,
  Terrain,
  Special,
  Sound,
  Speech,
  TeamAction,
  EventType,
  ActionType,
  ObjectType,
};
enum class FindMode { ByIdent, ByDisplay, ByKindNumber };

// First entry (case-insensitive) whose compared column equals text, the table's size when none
// does; nullopt when the table does not answer the mode. ByKindNumber takes the kind too.
std::optional<int> FindInTable(const Catalogue& catalogue, TableId table, FindMode mode,
                               std::string_view text, int kind = 0);
int TableSize(TableId table);
// The size of the catalogue's table as it is, with the types a user's file added.
int TableSize(const Catalogue& catalogue, TableId table);

uint8_t GraphicsIndexOf(const Catalogue& catalogue, uint16_t templateNumber);

// ParseNumber(text, 1) when it lies inside the kind's range, else 1.
int32_t ParseBounded(ParamKind kind, std::string_view text);

// The data side of preparing a parameter's input controls.
struct ParamChoice {
  bool ListVisible = true;
  bool NumberVisible = false;
  std::string NumberText;
  std::vector<std::string> Items;
  int Selected = -1;  // -1 nothing selected
  // A stored value the list has no item for (and that is not -1, "nothing"): shown as an item
  // of its own so that it is seen and kept.
  std::optional<int32_t> Unknown;
};
ParamChoice FillParamChoice(const Catalogue& catalogue, const Scenario& scenario, int32_t value,
                            ParamKind kind, bool useNumberField);

// The value stored for a parameter text; 1 for a text the kind's table does not hold.
int32_t ParamIndexOf(const Catalogue& catalogue, ParamKind kind, FindMode mode,
                     std::string_view text);
// The text a scenario file stores for a position of the kind's list.
std::string ParamFileText(const Catalogue& catalogue, const Scenario& scenario, ParamKind kind,
                          int position);
// The text shown for a stored value.
std::string ParamDisplayText(const Catalogue& catalogue, const Scenario& scenario, ParamKind kind,
                             int32_t value);

}  // namespace brindle
