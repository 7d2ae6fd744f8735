#include "model/game_catalogue.h"

#include <algorithm>
#include <limits>

#include "model/text_rules.h"

namespace brindle {
namespace {

template <class Table, class Column>
int FirstMatch(const Table& table, std::string_view text, Column column) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (EqualsNoCase(column(table[i]), text)) return static_cast<int>(i);
  }
  return static_cast<int>(table.size());
}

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

template <class Table>
std::optional<int> FindDisplayOnly(const Table& table, FindMode mode, std::string_view text) {
  if (mode != FindMode::ByDisplay) return std::nullopt;
  return FindPair(table, mode, text);
}

template <class Table>
std::optional<int> FindByName(const Table& table, FindMode mode, std::string_view text) {
  if (mode != FindMode::ByDisplay) return std::nullopt;
  return FirstMatch(table, text, [](const auto& e) -> std::string_view { return e.Name; });
}

std::optional<int> FindObjectType(const Catalogue& c, FindMode mode, std::string_view text,
                                  int kind) {
  const auto& table = c.ObjectTypeTable;
  switch (mode) {
    case FindMode::ByIdent:
      return FirstMatch(table, text, [](const ObjectType& t) -> std::string_view { return t.Ident; });
    case FindMode::ByDisplay:
      return FirstMatch(table, text,
                        [](const ObjectType& t) -> std::string_view { return t.Display; });
    case FindMode::ByKindNumber: {
      int32_t number = ParseNumber(text, -1);
      for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].Kind == kind && kind != kKindNone && table[i].Number == number) {
          return static_cast<int>(i);
        }
      }
      return static_cast<int>(table.size());
    }
  }
  return std::nullopt;
}

struct Range {
  int32_t Low;
  int32_t High;
};

// Ranges of ParseBounded; kinds without a range of their own (17-21, 23, 27) use a global
// object type index for 17-21 and an open range otherwise.
constexpr std::array<Range, kParamKindCount> kRanges{{
    {0, 0},     {0, 0},  {0, 1},  {0, 101}, {0, 19},  {0, 30}, {0, 3},
    {0, 0},     {1, 15}, {0, 99}, {0, std::numeric_limits<int32_t>::max()},
    {0, 23},    {0, 32}, {0, 36}, {0, 139}, {0, 115},
    {0, std::numeric_limits<int32_t>::max()},
    {0, kObjectTypeCount - 1}, {0, kObjectTypeCount - 1}, {0, kObjectTypeCount - 1},
    {0, kObjectTypeCount - 1}, {0, kObjectTypeCount - 1},
    {0, 3},     {0, std::numeric_limits<int32_t>::max()},
    {0, 7},     {0, kObjectTypeCount - 1}, {0, 16},
    {0, std::numeric_limits<int32_t>::max()},
}};

bool IsObjectKind(int kind) { return kind >= 17 && kind <= 21; }

// Global indexes of the object types of one kind, in table order: the list of kinds 17-21.
std::vector<int> TypesOfKind(const Catalogue& c, int objectKind) {
  std::vector<int> out;
  for (size_t i = 0; i < c.ObjectTypeTable.size(); ++i) {
    if (c.ObjectTypeTable[i].Kind == objectKind) out.push_back(static_cast<int>(i));
  }
  return out;
}

template <class Table>
std::vector<std::string> Displays(const Table& table) {
  std::vector<std::string> out;
  out.reserve(table.size());
  for (const auto& e : table) out.push_back(e.Display);
  return out;
}

template <class Table>
std::vector<std::string> Names(const Table& table) {
  std::vector<std::string> out;
  out.reserve(table.size());
  for (const auto& e : table) out.push_back(e.Name);
  return out;
}

std::vector<std::string> ChoiceItems(const Catalogue& c, const Scenario& s, int kind) {
  switch (kind) {
    case 2: return Displays(c.YesNoTable);
    case 3: return Displays(c.VideoTable);
    case 4: return Displays(c.HouseTable);
    case 5: return Displays(c.MusicTable);
    case 6: return Displays(c.CarryOverTable);
    case 8: {
      std::vector<std::string> out;
      for (int n = 1; n <= 15; ++n) out.push_back(std::to_string(n));
      return out;
    }
    case 9: {
      std::vector<std::string> out;
      for (int n = 0; n < kWaypointCount; ++n) {
        if (s.Waypoints[static_cast<size_t>(n)] >= 0) out.push_back(std::to_string(n));
      }
      return out;
    }
    case 10: {
      std::vector<std::string> out;
      for (int i = 0; i < s.TriggerList.Count(); ++i) out.push_back(s.TriggerList.Items(i).Name);
      return out;
    }
    case 11: return Displays(c.CommandTable);
    case 12: return Names(c.EventTypeTable);
    case 13: return Names(c.ActionTypeTable);
    case 14: return Displays(c.SoundTable);
    case 15: return Displays(c.SpeechTable);
    case 16: {
      std::vector<std::string> out;
      for (int i = 0; i < s.TeamList.Count(); ++i) out.push_back(s.TeamList.Items(i).Name);
      return out;
    }
    case 24: return {c.SpecialTable.begin(), c.SpecialTable.end()};
    case 27: {
      std::vector<std::string> out{"[NO TEXT]"};
      out.insert(out.end(), c.TutorialTexts.begin(), c.TutorialTexts.end());
      for (int i = 1; i <= s.CustomBriefingCount && i <= kCustomBriefingMax; ++i) {
        out.push_back(s.CustomBriefings[static_cast<size_t>(i)]);
      }
      return out;
    }
    default:
      if (IsObjectKind(kind)) {
        std::vector<std::string> out;
        for (int i : TypesOfKind(c, kind - 16)) out.push_back(c.ObjectTypeTable[i].Display);
        return out;
      }
      return {};
  }
}

template <class Table>
std::string IdentAt(const Table& table, int position) {
  if (position < 0 || position >= static_cast<int>(table.size())) return {};
  return table[static_cast<size_t>(position)].Ident;
}

template <class Table>
std::string DisplayAt(const Table& table, int32_t value) {
  if (value < 0 || value >= static_cast<int32_t>(table.size())) return {};
  return table[static_cast<size_t>(value)].Display;
}

template <class Table>
std::string NameAt(const Table& table, int32_t value) {
  if (value < 0 || value >= static_cast<int32_t>(table.size())) return {};
  return table[static_cast<size_t>(value)].Name;
}

std::optional<TableId> LookupTable(int kind) {
  switch (kind) {
    case 2: return TableId::YesNo;
    case 3: return TableId::Video;
    case 4: return TableId::House;
    case 5: return TableId::Music;
    case 6: return TableId::CarryOver;
    case 11: return TableId::Command;
    case 12: return TableId::EventType;
    case 13: return TableId::ActionType;
    case 14: return TableId::Sound;
    case 15: return TableId::Speech;
    case 24: return TableId::Special;
    default:
      if (IsObjectKind(kind)) return TableId::ObjectType;
      return std::nullopt;
  }
}

}  // namespace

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

std::optional<int32_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '$') return ParseHexDigits(text.substr(1));
  return ParseSignedDecimal(text);
}

int32_t ParseNumber(std::string_view text, int32_t defaultValue) {
  std::optional<int32_t> number = ParseInteger(text);
  if (!number) return defaultValue;
  int32_t v = *number;
  if (v < -64000) return v + 65536;
  if (v < -1) return v + 256;
  return v;
}

int TableSize(TableId table) {
  switch (table) {
    case TableId::YesNo: return 2;
    case TableId::House: return 20;
    case TableId::Music: return 31;
    case TableId::CarryOver: return 4;
    case TableId::Video: return 102;
    case TableId::Command: return 24;
    case TableId::Terrain: return 26;
    case TableId::Special: return 8;
    case TableId::Sound: return 140;
    case TableId::Speech: return 116;
    case TableId::TeamAction: return 17;
    case TableId::EventType: return 33;
    case TableId::ActionType: return 37;
    case TableId::ObjectType: return kObjectTypeCount;
  }
  return 0;
}

std::optional<int> FindInTable(const Catalogue& c, TableId table, FindMode mode,
                               std::string_view text, int kind) {
  if (mode == FindMode::ByKindNumber && table != TableId::ObjectType) return std::nullopt;
  switch (table) {
    case TableId::YesNo: return FindPair(c.YesNoTable, mode, text);
    case TableId::House: return FindPair(c.HouseTable, mode, text);
    case TableId::Music: return FindPair(c.MusicTable, mode, text);
    case TableId::CarryOver: return FindPair(c.CarryOverTable, mode, text);
    case TableId::Video: return FindPair(c.VideoTable, mode, text);
    case TableId::Command: return FindPair(c.CommandTable, mode, text);
    case TableId::Terrain:
      if (mode != FindMode::ByIdent) return std::nullopt;
      return FindPair(c.TerrainTable, mode, text);
    case TableId::Special:
      if (mode != FindMode::ByIdent) return std::nullopt;
      return FirstMatch(c.SpecialTable, text, [](const std::string& s) -> std::string_view {
        return s;
      });
    case TableId::Sound: return FindDisplayOnly(c.SoundTable, mode, text);
    case TableId::Speech: return FindDisplayOnly(c.SpeechTable, mode, text);
    case TableId::TeamAction: return FindByName(c.TeamActionTable, mode, text);
    case TableId::EventType: return FindByName(c.EventTypeTable, mode, text);
    case TableId::ActionType: return FindByName(c.ActionTypeTable, mode, text);
    case TableId::ObjectType: return FindObjectType(c, mode, text, kind);
  }
  return std::nullopt;
}

uint8_t GraphicsIndexOf(const Catalogue& c, uint16_t templateNumber) {
  for (size_t i = 0; i < c.GraphicsTable.size(); ++i) {
    if (c.GraphicsTable[i].TemplateNumber == templateNumber) return static_cast<uint8_t>(i);
  }
  return 255;
}

int32_t ParseBounded(int kind, std::string_view text) {
  int32_t value = ParseNumber(text, 1);
  if (kind < 0 || kind >= kParamKindCount) return 1;
  const Range& r = kRanges[static_cast<size_t>(kind)];
  return RangeOrMin(value, r.Low, r.High) == value ? value : 1;
}

ParamChoice FillParamChoice(const Catalogue& c, const Scenario& s, int32_t value, int kind,
                            bool useNumberField) {
  ParamChoice choice;
  if (useNumberField) {
    choice.NumberVisible = true;
    if (kind == 0) {
      choice.ListVisible = false;
      choice.NumberVisible = false;
      return choice;
    }
    if (kind == 1) {
      choice.ListVisible = false;
      choice.NumberText = std::to_string(value);
      return choice;
    }
  }
  choice.Items = ChoiceItems(c, s, kind);
  if (kind == 9) {
    std::string wanted = std::to_string(value);
    auto it = std::find(choice.Items.begin(), choice.Items.end(), wanted);
    if (it != choice.Items.end()) choice.Selected = static_cast<int>(it - choice.Items.begin());
    return choice;
  }
  if (value >= 0 && value < static_cast<int32_t>(choice.Items.size())) choice.Selected = value;
  return choice;
}

int32_t ParamIndexOf(const Catalogue& c, int kind, FindMode mode, std::string_view text) {
  switch (kind) {
    case 1: return ParseNumber(text, 0);
    case 8:
    case 9:
    case 16: return ParseBounded(kind, text);
    default: break;
  }
  std::optional<TableId> table = LookupTable(kind);
  if (!table) return 0;
  std::optional<int> index = FindInTable(c, *table, mode, text);
  if (!index) return 1;
  return ParseBounded(kind, std::to_string(*index));
}

std::string ParamFileText(const Catalogue& c, const Scenario& s, int kind, int position) {
  switch (kind) {
    case 2: return IdentAt(c.YesNoTable, position);
    case 3: return IdentAt(c.VideoTable, position);
    case 4: return IdentAt(c.HouseTable, position);
    case 5: return IdentAt(c.MusicTable, position);
    case 6: return IdentAt(c.CarryOverTable, position);
    case 11: return IdentAt(c.CommandTable, position);
    case 14: return IdentAt(c.SoundTable, position);
    case 15: return IdentAt(c.SpeechTable, position);
    case 27:
      if (position >= 1 && position <= 65) return c.TutorialTexts[static_cast<size_t>(position - 1)];
      if (position >= 66 && position - 65 <= s.CustomBriefingCount &&
          position - 65 <= kCustomBriefingMax) {
        return s.CustomBriefings[static_cast<size_t>(position - 65)];
      }
      return {};
    default:
      if (IsObjectKind(kind)) {
        std::vector<int> types = TypesOfKind(c, kind - 16);
        if (position < 0 || position >= static_cast<int>(types.size())) return {};
        return c.ObjectTypeTable[static_cast<size_t>(types[static_cast<size_t>(position)])].Ident;
      }
      return {};
  }
}

std::string ParamDisplayText(const Catalogue& c, const Scenario& s, int kind, int32_t value) {
  switch (kind) {
    case 1:
    case 8:
    case 9:
    case 16: return std::to_string(value);
    case 2: return DisplayAt(c.YesNoTable, value);
    case 3: return DisplayAt(c.VideoTable, value);
    case 4: return DisplayAt(c.HouseTable, value);
    case 5: return DisplayAt(c.MusicTable, value);
    case 6: return DisplayAt(c.CarryOverTable, value);
    case 10:
      if (value < 0 || value >= s.TriggerList.Count()) return {};
      return s.TriggerList.Items(value).Name;
    case 11: return DisplayAt(c.CommandTable, value);
    case 12: return NameAt(c.EventTypeTable, value);
    case 13: return NameAt(c.ActionTypeTable, value);
    case 24:
      if (value < 0 || value >= static_cast<int32_t>(c.SpecialTable.size())) return {};
      return c.SpecialTable[static_cast<size_t>(value)];
    default:
      if (IsObjectKind(kind)) {
        std::optional<int> index =
            FindInTable(c, TableId::ObjectType, FindMode::ByKindNumber, std::to_string(value),
                        kind - 16);
        if (!index || *index >= kObjectTypeCount) return {};
        return c.ObjectTypeTable[static_cast<size_t>(*index)].Display;
      }
      return {};
  }
}

}  // namespace brindle
