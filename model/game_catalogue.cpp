/*
 * Searches the catalogue's tables by text and converts a trigger parameter between typed text,
 * stored value, list position and shown text. What happens to a kind is decided by its row in
 * kParamKinds: the Param functions fetch it with RowOf and branch on its rule columns, so a new
 * kind means a new row. Searches run through FindInTable, which gives an index, the table's size
 * for no match, or nullopt for a mode the table does not answer. Callers must tell these three
 * apart before they index. No state is kept here; Catalogue and Scenario are only read.
 */
#include "model/game_catalogue.h"

#include <algorithm>
#include <limits>

#include "model/text_rules.h"

namespace brindle {
namespace {

// Linear search, so the first of several equal names wins. No match gives table.size(), one past
// the last index, which a caller must rule out before using the result.
template <class Table, class Column>
int FirstMatch(const Table& table, std::string_view text, Column column) {
  for (size_t i = 0; i < table.size(); ++i) {
    // The column function takes the entry by reference, because the view it returns points into
    // the table's own string.
    if (EqualsNoCase(column(table[i]), text)) return static_cast<int>(i);
  }
  return static_cast<int>(table.size());
}

// Answers both name modes for tables of NamePair. ByKindNumber gives nullopt, which means "cannot
// be asked", unlike the size, which means "asked and not found".
template <class Table>
std::optional<int> FindPair(const Table& table, FindMode mode, std::string_view text) {
  if (mode == FindMode::ByIdent) {
    return FirstMatch(table, text, [](const NamePair& p) -> std::string_view { return p.Ident; });
  }
  if (mode == FindMode::ByDisplay) {
    return FirstMatch(table, text, [](const NamePair& p) -> std::string_view { return p.Display; });
  }
  return std::nullopt;
}

// For tables that are searched by Display alone: ByIdent gives nullopt although the entries have
// an Ident.
template <class Table>
std::optional<int> FindDisplayOnly(const Table& table, FindMode mode, std::string_view text) {
  if (mode != FindMode::ByDisplay) return std::nullopt;
  return FindPair(table, mode, text);
}

// The counterpart for entries with a single Name, which counts as the display text.
template <class Table>
std::optional<int> FindByName(const Table& table, FindMode mode, std::string_view text) {
  if (mode != FindMode::ByDisplay) return std::nullopt;
  return FirstMatch(table, text, [](const auto& e) -> std::string_view { return e.Name; });
}

// Gives a global index into ObjectTypeTable in all three modes. The kind matters only for
// ByKindNumber; the name modes search across all sections.
std::optional<int> FindObjectType(const Catalogue& c, FindMode mode, std::string_view text,
                                  int kind) {
  const auto& table = c.ObjectTypeTable;
  switch (mode) {
    case FindMode::ByIdent:
      return FirstMatch(table, text,
                        [](const ObjectType& t) -> std::string_view { return t.Ident; });
    case FindMode::ByDisplay:
      return FirstMatch(table, text,
                        [](const ObjectType& t) -> std::string_view { return t.Display; });
    case FindMode::ByKindNumber: {
      // Unreadable text becomes -1, which no entry can match since Number is unsigned, so the loop
      // runs out and the size is returned.
      int32_t number = ParseNumber(text, -1);
      for (size_t i = 0; i < table.size(); ++i) {
        // Number repeats from section to section, so the kind must match too. A search for
        // kKindNone finds nothing, even among entries that have that kind.
        if (table[i].Kind == kind && kind != kKindNone && table[i].Number == number) {
          return static_cast<int>(i);
        }
      }
      return static_cast<int>(table.size());
    }
  }
  return std::nullopt;
}

enum class Column { Ident, Display };

// The TextOf overloads return views into the entry passed in, valid only as long as that entry is
// unchanged. TextAt copies the text for this reason.
std::string_view TextOf(const NamePair& p, Column column) {
  return column == Column::Ident ? p.Ident : p.Display;
}
std::string_view TextOf(const ObjectType& t, Column column) {
  return column == Column::Ident ? t.Ident : t.Display;
}
std::string_view TextOf(const std::string& text, Column) { return text; }
// Fallback for entries with one Name. The plain overloads win on an exact match, so NamePair,
// ObjectType and std::string do not end up here.
template <class Entry>
std::string_view TextOf(const Entry& e, Column) {
  return e.Name;
}

// An index outside the table gives an empty string, so stored values can be passed in unchecked.
// The negative test has to precede the cast to size_t, which would turn -1 into a huge number.
template <class Table>
std::string TextAt(const Table& table, Column column, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return {};
  return std::string(TextOf(table[static_cast<size_t>(index)], column));
}

// A table's text at an index; tables of one text per entry give it for either column.
std::string TableTextAt(const Catalogue& c, TableId table, Column column, int index) {
  // Without a default case, a compiler that warns about unhandled enumerators points here when
  // TableId grows.
  switch (table) {
    case TableId::YesNo:
      return TextAt(c.YesNoTable, column, index);
    case TableId::House:
      return TextAt(c.HouseTable, column, index);
    case TableId::Music:
      return TextAt(c.MusicTable, column, index);
    case TableId::CarryOver:
      return TextAt(c.CarryOverTable, column, index);
    case TableId::Video:
      return TextAt(c.VideoTable, column, index);
    case TableId::Command:
      return TextAt(c.CommandTable, column, index);
    case TableId::Terrain:
      return TextAt(c.TerrainTable, column, index);
    case TableId::Special:
      return TextAt(c.SpecialTable, column, index);
    case TableId::Sound:
      return TextAt(c.SoundTable, column, index);
    case TableId::Speech:
      return TextAt(c.SpeechTable, column, index);
    case TableId::TeamAction:
      return TextAt(c.TeamActionTable, column, index);
    case TableId::EventType:
      return TextAt(c.EventTypeTable, column, index);
    case TableId::ActionType:
      return TextAt(c.ActionTypeTable, column, index);
    case TableId::ObjectType:
      return TextAt(c.ObjectTypeTable, column, index);
  }
  return {};
}

// What a kind's list holds (FillParamChoice).
enum class ChoiceList {
  Hidden,       // with the number field: both controls hidden
  NumberField,  // with the number field: the value in it, no list
  Empty,
  Table,  // the Display column of the row's table
  OneToFifteen,
  WaypointsInUse,
  Triggers,
  TeamTypes,
  ObjectsOfKind,  // Display of the types of the row's object kind
  Briefings,      // "[NO TEXT]", the tutorial texts, the scenario's own briefings
};
// How ParamIndexOf turns a text into a value.
enum class IndexRule { Zero, Number, Bounded, Lookup };
// What ParamFileText gives for a list position.
enum class FileRule { Empty, TableIdent, ObjectIdent, Briefing };
// What ParamDisplayText gives for a value.
enum class ShownRule { Empty, Decimal, TableDisplay, TriggerName, ObjectDisplay };

// One kind's behaviour. Table must be set when List is Table, Index is Lookup, File is TableIdent
// or Shown is TableDisplay, because those branches dereference it without a test.
struct ParamKindRow {
  ParamKind Kind;
  // Low and High are both inclusive. ParseBounded applies them, and ParamIndexOf gets there only
  // for Bounded and Lookup rows.
  int32_t Low;
  int32_t High;
  ChoiceList List;
  std::optional<TableId> Table;
  uint16_t Objects;  // the ObjectKind of ObjectsOfKind, ObjectIdent and ObjectDisplay
  IndexRule Index;
  FileRule File;
  ShownRule Shown;
};

// As High, this leaves only Low as a limit, because no int32_t exceeds it.
constexpr int32_t kOpen = std::numeric_limits<int32_t>::max();
// 122 types give 121 as the last global index.
constexpr int32_t kLastType = kObjectTypeCount - 1;
constexpr std::nullopt_t kNoTable = std::nullopt;

// Kinds 17-21 are bounded as a global object type index; the other kinds the game leaves
// unbounded (23, 27) take any value that is not negative.
constexpr std::array<ParamKindRow, kParamKindCount> kParamKinds{{
    {ParamKind::None, 0, 0, ChoiceList::Hidden, kNoTable, 0, IndexRule::Zero, FileRule::Empty,
     ShownRule::Empty},
    {ParamKind::Number, 0, 0, ChoiceList::NumberField, kNoTable, 0, IndexRule::Number,
     FileRule::Empty, ShownRule::Decimal},
    {ParamKind::YesNo, 0, 1, ChoiceList::Table, TableId::YesNo, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::Video, 0, 101, ChoiceList::Table, TableId::Video, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::House, 0, 19, ChoiceList::Table, TableId::House, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::Music, 0, 30, ChoiceList::Table, TableId::Music, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::CarryOver, 0, 3, ChoiceList::Table, TableId::CarryOver, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::Value, 0, 0, ChoiceList::Empty, kNoTable, 0, IndexRule::Zero, FileRule::Empty,
     ShownRule::Empty},
    {ParamKind::OneToFifteen, 1, 15, ChoiceList::OneToFifteen, kNoTable, 0, IndexRule::Bounded,
     FileRule::Empty, ShownRule::Decimal},
    {ParamKind::Waypoint, 0, kWaypointCount - 1, ChoiceList::WaypointsInUse, kNoTable, 0,
     IndexRule::Bounded, FileRule::Empty, ShownRule::Decimal},
    {ParamKind::Trigger, 0, kOpen, ChoiceList::Triggers, kNoTable, 0, IndexRule::Zero,
     FileRule::Empty, ShownRule::TriggerName},
    {ParamKind::Command, 0, 23, ChoiceList::Table, TableId::Command, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::TableDisplay},
    {ParamKind::EventType, 0, 32, ChoiceList::Table, TableId::EventType, 0, IndexRule::Lookup,
     FileRule::Empty, ShownRule::TableDisplay},
    {ParamKind::ActionType, 0, 36, ChoiceList::Table, TableId::ActionType, 0, IndexRule::Lookup,
     FileRule::Empty, ShownRule::TableDisplay},
    {ParamKind::Sound, 0, 139, ChoiceList::Table, TableId::Sound, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::Empty},
    {ParamKind::Speech, 0, 115, ChoiceList::Table, TableId::Speech, 0, IndexRule::Lookup,
     FileRule::TableIdent, ShownRule::Empty},
    {ParamKind::TeamType, 0, kOpen, ChoiceList::TeamTypes, kNoTable, 0, IndexRule::Bounded,
     FileRule::Empty, ShownRule::Decimal},
    {ParamKind::VehicleType, 0, kLastType, ChoiceList::ObjectsOfKind, TableId::ObjectType,
     kKindVehicle, IndexRule::Lookup, FileRule::ObjectIdent, ShownRule::ObjectDisplay},
    {ParamKind::InfantryType, 0, kLastType, ChoiceList::ObjectsOfKind, TableId::ObjectType,
     kKindInfantry, IndexRule::Lookup, FileRule::ObjectIdent, ShownRule::ObjectDisplay},
    {ParamKind::ShipType, 0, kLastType, ChoiceList::ObjectsOfKind, TableId::ObjectType, kKindShip,
     IndexRule::Lookup, FileRule::ObjectIdent, ShownRule::ObjectDisplay},
    {ParamKind::StructureType, 0, kLastType, ChoiceList::ObjectsOfKind, TableId::ObjectType,
     kKindStructure, IndexRule::Lookup, FileRule::ObjectIdent, ShownRule::ObjectDisplay},
    {ParamKind::AircraftType, 0, kLastType, ChoiceList::ObjectsOfKind, TableId::ObjectType,
     kKindAircraft, IndexRule::Lookup, FileRule::ObjectIdent, ShownRule::ObjectDisplay},
    {ParamKind::ZeroToThree, 0, 3, ChoiceList::Empty, kNoTable, 0, IndexRule::Zero, FileRule::Empty,
     ShownRule::Empty},
    {ParamKind::OpenValue, 0, kOpen, ChoiceList::Empty, kNoTable, 0, IndexRule::Zero,
     FileRule::Empty, ShownRule::Empty},
    {ParamKind::SpecialWeapon, 0, 7, ChoiceList::Table, TableId::Special, 0, IndexRule::Lookup,
     FileRule::Empty, ShownRule::TableDisplay},
    {ParamKind::ObjectTypeIndex, 0, kLastType, ChoiceList::Empty, kNoTable, 0, IndexRule::Zero,
     FileRule::Empty, ShownRule::Empty},
    {ParamKind::TeamActionType, 0, 16, ChoiceList::Empty, kNoTable, 0, IndexRule::Zero,
     FileRule::Empty, ShownRule::Empty},
    {ParamKind::BriefingText, 0, kOpen, ChoiceList::Briefings, kNoTable, 0, IndexRule::Zero,
     FileRule::Briefing, ShownRule::Empty},
}};

// RowOf indexes by the kind's number without looking at the Kind column, so a row out of place
// would silently give one kind another's rules. A row left out at the end is caught as well: the
// slot is zero-filled and its Kind reads as None.
constexpr bool RowsFollowTheKinds() {
  for (size_t i = 0; i < kParamKinds.size(); ++i) {
    if (static_cast<size_t>(kParamKinds[i].Kind) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheKinds(), "a kind's row sits at the kind's number");

// There is no range check, so kind must be a real enumerator. ParamKindFromNumber does that check
// for numbers read from data.
const ParamKindRow& RowOf(ParamKind kind) { return kParamKinds[static_cast<size_t>(kind)]; }

// Global indexes of the object types of one kind, in table order.
std::vector<int> TypesOfKind(const Catalogue& c, uint16_t objectKind) {
  // Table order keeps the list from ChoiceItems and the lookup in ParamFileText in step: position
  // p means out[p] in both.
  std::vector<int> out;
  for (size_t i = 0; i < c.ObjectTypeTable.size(); ++i) {
    if (c.ObjectTypeTable[i].Kind == objectKind) out.push_back(static_cast<int>(i));
  }
  return out;
}

// Both ends are included, and the result is empty when from is above to.
std::vector<std::string> Decimals(int from, int to) {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
  return out;
}

// Works on lists offering Count() and Items(i). An entry with an empty name still gets its item,
// so list positions stay equal to list indexes.
template <class List>
std::vector<std::string> NamesIn(const List& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i).Name);
  return out;
}

// Builds the items in the order ParamFileText expects for its positions. Kinds without a list give
// an empty vector.
std::vector<std::string> ChoiceItems(const Catalogue& c, const Scenario& s,
                                     const ParamKindRow& row) {
  std::vector<std::string> out;
  switch (row.List) {
    case ChoiceList::Hidden:
    case ChoiceList::NumberField:
    case ChoiceList::Empty:
      break;
    case ChoiceList::Table:
      // The size is taken from the catalogue rather than the fixed figures, so event and action
      // types added by a user's file are listed too.
      for (int i = 0; i < TableSize(c, *row.Table); ++i) {
        out.push_back(TableTextAt(c, *row.Table, Column::Display, i));
      }
      break;
    case ChoiceList::OneToFifteen:
      return Decimals(1, 15);
    case ChoiceList::WaypointsInUse:
      for (int n = 0; n < kWaypointCount; ++n) {
        // A negative cell marks an unused waypoint. With only waypoints 0 and 5 set the items are
        // "0" and "5", so position 1 stands for waypoint 5.
        if (s.Waypoints[static_cast<size_t>(n)] >= 0) out.push_back(std::to_string(n));
      }
      break;
    case ChoiceList::Triggers:
      return NamesIn(s.TriggerList);
    case ChoiceList::TeamTypes:
      return NamesIn(s.TeamList);
    case ChoiceList::ObjectsOfKind:
      for (int i : TypesOfKind(c, row.Objects)) out.push_back(c.ObjectTypeTable[i].Display);
      break;
    case ChoiceList::Briefings:
      // This item takes position 0 and so shifts tutorial text k from index k - 1 to position k.
      // BriefingAt counts on that shift.
      out.push_back("[NO TEXT]");
      out.insert(out.end(), c.TutorialTexts.begin(), c.TutorialTexts.end());
      // The scenario's own briefings are numbered from 1. The second bound keeps the index within
      // kCustomBriefingMax whatever the count says.
      for (int i = 1; i <= s.CustomBriefingCount && i <= kCustomBriefingMax; ++i) {
        out.push_back(s.CustomBriefings[static_cast<size_t>(i)]);
      }
      break;
  }
  return out;
}

// Reverses the order laid down for ChoiceList::Briefings. With 65 tutorial texts, position 65 is
// the last of them and position 70 is the scenario's own briefing 5. Position 0, "[NO TEXT]",
// passes neither test and gives an empty string, as does a position past the end.
std::string BriefingAt(const Catalogue& c, const Scenario& s, int position) {
  const int tutorials = static_cast<int>(c.TutorialTexts.size());
  if (position >= 1 && position <= tutorials) {
    return c.TutorialTexts[static_cast<size_t>(position - 1)];
  }
  const int own = position - tutorials;
  if (own >= 1 && own <= s.CustomBriefingCount && own <= kCustomBriefingMax) {
    return s.CustomBriefings[static_cast<size_t>(own)];
  }
  return {};
}

}  // namespace

// Empty fields between separators are kept, but a separator at the very end adds none: "a,,b"
// gives three fields, "a,b," gives two, and empty text gives none. Callers must therefore check
// the count before reading a trailing field.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  while (!text.empty()) {
    size_t at = text.find(separator);
    if (at == std::string_view::npos) {
      fields.emplace_back(text);
      break;
    }
    fields.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  return fields;
}

// Skips leading spaces, but no other white space. A "$" then marks hexadecimal, so " $1F" passes
// "1F" to ParseHexDigits; anything else is read as signed decimal.
std::optional<int32_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '$') return ParseHexDigits(text.substr(1));
  return ParseSignedDecimal(text);
}

// Folds negatives other than -1 upwards, while -1 stays as it is because it means "nothing" to
// FillParamChoice. Use ParseInteger where negatives must survive.
int32_t ParseNumber(std::string_view text, int32_t defaultValue) {
  std::optional<int32_t> number = ParseInteger(text);
  if (!number) return defaultValue;
  int32_t v = *number;
  // This test must come first, since these values would pass the next one as well. -65535 becomes
  // 1 here, while -2 becomes 254 below; -300 only reaches -44, so a result can still be negative.
  if (v < -64000) return v + 65536;
  if (v < -1) return v + 256;
  return v;
}

// Events and actions are vectors that can grow, so their real length is asked for. The other
// tables are fixed arrays, for which the constant figures hold.
int TableSize(const Catalogue& c, TableId table) {
  if (table == TableId::EventType) return static_cast<int>(c.EventTypeTable.size());
  if (table == TableId::ActionType) return static_cast<int>(c.ActionTypeTable.size());
  return TableSize(table);
}

// These figures repeat the array lengths in Catalogue, and for events and actions the starting
// length of the vectors. A change to a table's length must be made here too, and in the High of
// any row in kParamKinds that uses the table.
int TableSize(TableId table) {
  switch (table) {
    case TableId::YesNo:
      return 2;
    case TableId::House:
      return 20;
    case TableId::Music:
      return 31;
    case TableId::CarryOver:
      return 4;
    case TableId::Video:
      return 102;
    case TableId::Command:
      return 24;
    case TableId::Terrain:
      return 26;
    case TableId::Special:
      return 8;
    case TableId::Sound:
      return 140;
    case TableId::Speech:
      return 116;
    case TableId::TeamAction:
      return 17;
    case TableId::EventType:
      return 33;
    case TableId::ActionType:
      return 37;
    case TableId::ObjectType:
      return kObjectTypeCount;
  }
  return 0;
}

// Routes the search to the table's helper. The modes differ by table: names with two texts mostly
// answer both, while single-name tables answer one.
std::optional<int> FindInTable(const Catalogue& c, TableId table, FindMode mode,
                               std::string_view text, int kind) {
  if (mode == FindMode::ByKindNumber && table != TableId::ObjectType) return std::nullopt;
  switch (table) {
    case TableId::YesNo:
      return FindPair(c.YesNoTable, mode, text);
    case TableId::House:
      return FindPair(c.HouseTable, mode, text);
    case TableId::Music:
      return FindPair(c.MusicTable, mode, text);
    case TableId::CarryOver:
      return FindPair(c.CarryOverTable, mode, text);
    case TableId::Video:
      return FindPair(c.VideoTable, mode, text);
    case TableId::Command:
      return FindPair(c.CommandTable, mode, text);
    case TableId::Terrain:
      if (mode != FindMode::ByIdent) return std::nullopt;
      return FindPair(c.TerrainTable, mode, text);
    case TableId::Special:
      // The single text of a special counts as its ident here, so ByDisplay is not answered, the
      // reverse of the Name tables below.
      if (mode != FindMode::ByIdent) return std::nullopt;
      return FirstMatch(c.SpecialTable, text,
                        [](const std::string& s) -> std::string_view { return s; });
    case TableId::Sound:
      return FindDisplayOnly(c.SoundTable, mode, text);
    case TableId::Speech:
      return FindDisplayOnly(c.SpeechTable, mode, text);
    case TableId::TeamAction:
      return FindByName(c.TeamActionTable, mode, text);
    case TableId::EventType:
      return FindByName(c.EventTypeTable, mode, text);
    case TableId::ActionType:
      return FindByName(c.ActionTypeTable, mode, text);
    case TableId::ObjectType:
      return FindObjectType(c, mode, text, kind);
  }
  return std::nullopt;
}

// The table has 256 entries, so each index fits a uint8_t. A number that is not found gives 255,
// the same value as a match in the last entry; callers cannot tell the two apart.
uint8_t GraphicsIndexOf(const Catalogue& c, uint16_t templateNumber) {
  for (size_t i = 0; i < c.GraphicsTable.size(); ++i) {
    if (c.GraphicsTable[i].TemplateNumber == templateNumber) return static_cast<uint8_t>(i);
  }
  return 255;
}

std::optional<ParamKind> ParamKindFromNumber(int32_t number) {
  // The range is checked before the cast, because RowOf and ParamKindLabel use the result as an
  // array index.
  if (number < 0 || number >= kParamKindCount) return std::nullopt;
  return static_cast<ParamKind>(number);
}

// The default of 1 covers unreadable text, and the range test covers the rest. For Sound, 0 to
// 139, "139" stays 139, while "-2" is folded to 254 and then becomes 1. The fallback is 1 even for
// rows whose range is 0 to 0.
int32_t ParseBounded(ParamKind kind, std::string_view text) {
  int32_t value = ParseNumber(text, 1);
  const ParamKindRow& row = RowOf(kind);
  return value >= row.Low && value <= row.High ? value : 1;
}

// Prepares the list, the selection and the number field for a stored value. Without the number
// field, the Hidden and NumberField kinds pass through to the end and get a visible, empty list.
ParamChoice FillParamChoice(const Catalogue& c, const Scenario& s, int32_t value, ParamKind kind,
                            bool useNumberField) {
  const ParamKindRow& row = RowOf(kind);
  ParamChoice choice;
  if (useNumberField) {
    choice.NumberVisible = true;
    if (row.List == ChoiceList::Hidden) {
      choice.ListVisible = false;
      choice.NumberVisible = false;
      return choice;
    }
    if (row.List == ChoiceList::NumberField) {
      choice.ListVisible = false;
      choice.NumberText = std::to_string(value);
      return choice;
    }
  }
  choice.Items = ChoiceItems(c, s, row);
  if (row.List == ChoiceList::WaypointsInUse) {
    // Only some waypoints are listed, so the value names an item, not a position.
    auto it = std::find(choice.Items.begin(), choice.Items.end(), std::to_string(value));
    if (it != choice.Items.end()) choice.Selected = static_cast<int>(it - choice.Items.begin());
  } else if (value >= 0 && value < static_cast<int32_t>(choice.Items.size())) {
    choice.Selected = value;
  }
  // Kinds without a list must be left out, or their empty Items would make every value count as
  // unknown.
  const bool listed = row.List != ChoiceList::Hidden && row.List != ChoiceList::NumberField &&
                      row.List != ChoiceList::Empty;
  // With three triggers and a stored 7, nothing is selected and Unknown holds 7, so the value is
  // not lost.
  if (listed && choice.Selected < 0 && value != -1) choice.Unknown = value;
  return choice;
}

int32_t ParamIndexOf(const Catalogue& c, ParamKind kind, FindMode mode, std::string_view text) {
  const ParamKindRow& row = RowOf(kind);
  switch (row.Index) {
    case IndexRule::Zero:
      return 0;
    case IndexRule::Number:
      // Read without bounds: the Number row holds 0 to 0, so ParseBounded would turn any other
      // number into 1.
      return ParseNumber(text, 0);
    case IndexRule::Bounded:
      return ParseBounded(kind, text);
    case IndexRule::Lookup:
      break;
  }
  std::optional<int> index = FindInTable(c, *row.Table, mode, text, row.Objects);
  // The table does not answer this mode, for example a Sound by ident.
  if (!index) return 1;
  // Also handles a failed search: for House it gives 20, the table's size, which is above High 19
  // and so becomes 1.
  return ParseBounded(kind, std::to_string(*index));
}

// Takes a position in the kind's list, not a stored value. Kinds with FileRule::Empty give no
// text.
std::string ParamFileText(const Catalogue& c, const Scenario& s, ParamKind kind, int position) {
  const ParamKindRow& row = RowOf(kind);
  switch (row.File) {
    case FileRule::Empty:
      return {};
    case FileRule::TableIdent:
      return TableTextAt(c, *row.Table, Column::Ident, position);
    case FileRule::ObjectIdent: {
      // The position counts only types of this kind, so it is mapped to a global index through the
      // same filtered list that ChoiceItems shows.
      std::vector<int> types = TypesOfKind(c, row.Objects);
      if (position < 0 || position >= static_cast<int>(types.size())) return {};
      return c.ObjectTypeTable[static_cast<size_t>(types[static_cast<size_t>(position)])].Ident;
    }
    case FileRule::Briefing:
      return BriefingAt(c, s, position);
  }
  return {};
}

std::string ParamDisplayText(const Catalogue& c, const Scenario& s, ParamKind kind, int32_t value) {
  const ParamKindRow& row = RowOf(kind);
  switch (row.Shown) {
    case ShownRule::Empty:
      return {};
    case ShownRule::Decimal:
      return std::to_string(value);
    case ShownRule::TableDisplay:
      return TableTextAt(c, *row.Table, Column::Display, value);
    case ShownRule::TriggerName:
      // The trigger list can be shorter than a stored value suggests, so the index is checked and
      // a missing trigger shows as empty text.
      if (value < 0 || value >= s.TriggerList.Count()) return {};
      return s.TriggerList.Items(value).Name;
    case ShownRule::ObjectDisplay: {
      // The value is the type's number within its section, not a global index.
      std::optional<int> index = FindInTable(c, TableId::ObjectType, FindMode::ByKindNumber,
                                             std::to_string(value), row.Objects);
      // No match comes back as the table's size, 122, which must be ruled out before indexing.
      if (!index || *index >= kObjectTypeCount) return {};
      return c.ObjectTypeTable[static_cast<size_t>(*index)].Display;
    }
  }
  return {};
}

}  // namespace brindle
