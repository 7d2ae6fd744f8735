/*
 * Turns a rectangle of the map into INI-style text and puts such text back at another cell.
 * CopyArea clips the rectangle, then writes the cells, the objects and the marks as sections, with
 * positions relative to the rectangle's corner. PasteArea parses the text and hands the known
 * sections to a Paster, which turns those positions into cells of the receiving map, checks them
 * and makes each change through the same EditStep. The area section is read first, and without a
 * valid one nothing is pasted. Entries elsewhere that don't fit are counted and skipped.
 */
#include "mapview/map_clipboard.h"

#include <algorithm>
#include <map>
#include <optional>

#include "mapview/map_editing.h"
#include "mapview/map_painting.h"
#include "model/scenario_edits.h"
#include "model/text_rules.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/scenario_loader.h"

namespace brindle {
namespace {

constexpr int kGridRows = kGridColumns;

struct Section {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Entries;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Entries before the first header, lines without = and lines with an empty key are dropped.
// Repeated sections and keys stay in text order, for the readers to choose from.
std::vector<Section> ParseSections(std::string_view text) {
  std::vector<Section> sections;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    size_t eq = line.find('=');
    if (sections.empty() || eq == std::string_view::npos || eq == 0) continue;
    sections.back().Entries.emplace_back(std::string(Trim(line.substr(0, eq))),
                                         std::string(Trim(line.substr(eq + 1))));
  }
  return sections;
}

const Section* Find(const std::vector<Section>& sections, std::string_view name) {
  for (const Section& s : sections) {
    if (EqualsNoCase(s.Name, name)) return &s;
  }
  return nullptr;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool Inside(const AreaRect& a, int cell) {
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  return column >= a.Column && column < a.Column + a.Width && row >= a.Row &&
         row < a.Row + a.Height;
}

// Offsets count in rows of the full grid, not of the area, so Target can split them without
// knowing the area's width. On a 128-column grid, with the area's corner at column 10, row 5, the
// cell at column 12, row 6 (780) becomes 1 * 128 + 2 = 130.
int Relative(const AreaRect& a, int cell) {
  return (cell / kGridColumns - a.Row) * kGridColumns + cell % kGridColumns - a.Column;
}

// The far edges are taken before the corner moves, so what lies outside is cut off instead of
// shifted in: Column -3 with Width 5 ends at 2 and becomes Column 0, Width 2. An area wholly
// outside gets a width or height of 0.
AreaRect Clipped(AreaRect a) {
  const int right = std::min(a.Column + a.Width, kGridColumns);
  const int bottom = std::min(a.Row + a.Height, kGridRows);
  a.Column = std::max(a.Column, 0);
  a.Row = std::max(a.Row, 0);
  a.Width = std::max(0, right - a.Column);
  a.Height = std::max(0, bottom - a.Row);
  return a;
}

void AppendSection(std::string& out, std::string_view name, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  out += "[" + std::string(name) + "]\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
}

void CopyCells(std::string& out, const Scenario& s, const Catalogue& c, const AreaRect& a) {
  std::vector<std::string> lines{"Size=" + std::to_string(a.Width) + "," +
                                 std::to_string(a.Height)};
  for (int r = 0; r < a.Height; ++r) {
    std::string cells, overlays;
    for (int col = 0; col < a.Width; ++col) {
      const auto i = static_cast<size_t>((a.Row + r) * kGridColumns + a.Column + col);
      const MapCell& cell = s.CellGrid[i];
      // cell.Template is an index into the catalogue's table, so the template's number is written
      // instead and Paster::Cells looks the index up again. Indexes above 255 use entry 255.
      const uint16_t number = c.GraphicsTable[std::min<size_t>(cell.Template, 255)].TemplateNumber;
      // Codes above 4 are written as the one code kWallOverlay, so the difference between them
      // isn't copied.
      const int16_t code = s.OverlayGrid[i] > 4 ? kWallOverlay : s.OverlayGrid[i];
      cells += (col ? " " : "") + std::to_string(number) + "." + std::to_string(cell.Icon);
      overlays += (col ? " " : "") + std::to_string(code);
    }
    lines.push_back("T" + std::to_string(r) + "=" + cells);
    lines.push_back("O" + std::to_string(r) + "=" + overlays);
  }
  AppendSection(out, kAreaSection, lines);
}

void CopyObjects(std::string& out, const Scenario& s, const Catalogue& c, const AreaRect& a) {
  std::map<std::string, std::vector<std::string>> sections;
  for (int i = 0; i < s.UnitList.Count(); ++i) {
    // A copy, so that the relative cell set below doesn't reach the scenario.
    PlacedObject u = s.UnitList.Items(i);
    if (!Inside(a, u.Cell)) continue;
    u.Cell = static_cast<uint16_t>(Relative(a, u.Cell));
    std::string section(u.Kind == kKindStructure && u.IsBase ? kBaseSection
                                                             : ObjectSectionOf(u.Kind));
    if (section.empty()) continue;
    auto& lines = sections[section];
    // Keys number the lines of their own section from 0; pasting ignores them.
    std::string key = section == kBaseSection ? ThreeDigitKey(static_cast<int>(lines.size()))
                                              : std::to_string(lines.size());
    lines.push_back(key + "=" + UnitValueText(c, s, u));
  }
  // The sections are written by kind, not in the map's order by name. Indexing a section that got
  // no lines adds an empty one, which AppendSection leaves out.
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    AppendSection(out, ObjectSectionOf(kind), sections[std::string(ObjectSectionOf(kind))]);
  }
  AppendSection(out, kBaseSection, sections[std::string(kBaseSection)]);
}

void CopyMarks(std::string& out, const Scenario& s, const Catalogue& c, const AreaRect& a) {
  std::vector<std::string> terrain, waypoints, cellTriggers;
  for (int k = 0; k < s.TerrainList.Count(); ++k) {
    const TerrainObject& t = s.TerrainList.Items(k);
    // A type the catalogue lacks has no name to copy.
    if (!Inside(a, t.Cell) || t.TerrainType >= c.TerrainTable.size()) continue;
    terrain.push_back(std::to_string(Relative(a, t.Cell)) + "=" +
                      c.TerrainTable[t.TerrainType].Ident);
  }
  for (int n = 0; n < kWaypointCount; ++n) {
    const int cell = s.Waypoints[static_cast<size_t>(n)];
    // A negative cell marks an unset waypoint, which Paster::Waypoints relies on too.
    if (cell >= 0 && Inside(a, cell)) {
      waypoints.push_back(std::to_string(n) + "=" + std::to_string(Relative(a, cell)));
    }
  }
  for (int k = 0; k < s.CellTriggerList.Count(); ++k) {
    const CellTrigger& ct = s.CellTriggerList.Items(k);
    // The trigger is written by name, so its index must be valid here; the same trigger may have
    // another index in the scenario pasted into.
    if (ct.Cell < 0 || !Inside(a, ct.Cell) || ct.Trigger < 0 ||
        ct.Trigger >= s.TriggerList.Count()) {
      continue;
    }
    cellTriggers.push_back(std::to_string(Relative(a, ct.Cell)) + "=" +
                           s.TriggerList.Items(ct.Trigger).Name);
  }
  AppendSection(out, "TERRAIN", terrain);
  AppendSection(out, kWaypointsSection, waypoints);
  AppendSection(out, kCellTriggersSection, cellTriggers);
}

// Holds the grid position that the area's corner goes to and the references its methods edit
// through. The references aren't owned and must outlive it, and cell must be inside the grid.
class Paster {
 public:
  Paster(Scenario& s, EditStep& step, const Catalogue& c, const TerrainFootprints& footprints,
         int cell)
      : s_(s),
        step_(step),
        c_(c),
        footprints_(footprints),
        column_(cell % kGridColumns),
        row_(cell / kGridColumns) {}

  // The grid cell of a relative cell; nullopt outside the map rectangle.
  std::optional<int> Target(std::string_view relative) const {
    const int rel = ParseNumber(relative, -1);
    if (rel < 0) return std::nullopt;
    const int column = column_ + rel % kGridColumns;
    const int row = row_ + rel / kGridColumns;
    const MapSettings& m = s_.MapInfo;
    // Column and row are tested apart, so a column past the right edge is refused; in a plain sum
    // of cell numbers it would wrap into the next row.
    if (column < m.X || column >= m.X + m.Width || row < m.Y || row >= m.Y + m.Height) {
      return std::nullopt;
    }
    return row * kGridColumns + column;
  }

  // Returns false with nothing changed when Size is missing or out of range. All rows are read
  // first, and the changes then go to SetAreaCells in one call.
  bool Cells(const Section& area, PasteResult& result) {
    const auto entries = area.Entries;
    auto value = [&](std::string_view key) -> std::optional<std::string> {
      for (const auto& [k, v] : entries) {
        if (EqualsNoCase(k, key)) return v;
      }
      return std::nullopt;
    };
    const auto size = value("Size");
    if (!size) return false;
    const std::vector<std::string> wh = SplitFields(*size, ',');
    if (wh.size() != 2) return false;
    const int width = ParseNumber(wh[0], 0);
    const int height = ParseNumber(wh[1], 0);
    if (width <= 0 || height <= 0 || width > kGridColumns || height > kGridRows) return false;
    std::vector<CellChange> changes;
    for (int r = 0; r < height && row_ + r < kGridRows; ++r) {
      const std::vector<std::string> cells = Words(value("T" + std::to_string(r)).value_or(""));
      const std::vector<std::string> overlays = Words(value("O" + std::to_string(r)).value_or(""));
      for (int col = 0; col < width && column_ + col < kGridColumns; ++col) {
        // Outside the map rectangle nothing changes, as for everything else pasted.
        if (!Target(std::to_string(r * kGridColumns + col))) continue;
        const int cell = (row_ + r) * kGridColumns + column_ + col;
        const auto i = static_cast<size_t>(cell);
        // Starts from what the map holds, so a word that is missing or not made of two parts
        // leaves the template and icon as they were.
        CellChange change{cell, s_.CellGrid[i], s_.OverlayGrid[i]};
        if (static_cast<size_t>(col) < cells.size()) {
          const std::vector<std::string> parts = SplitFields(cells[static_cast<size_t>(col)], '.');
          if (parts.size() == 2) {
            const auto number = static_cast<uint16_t>(ParseNumber(parts[0], 0));
            change.Value = {GraphicsIndexOf(c_, number),
                            static_cast<uint16_t>(ParseNumber(parts[1], 0) & 0xFF)};
          }
        }
        if (static_cast<size_t>(col) < overlays.size()) {
          const int code = ParseNumber(overlays[static_cast<size_t>(col)], -1);
          // Unlike a missing word, an unreadable or out-of-range code sets the overlay to -1.
          change.Overlay = static_cast<int16_t>(code >= 0 && code <= kWallOverlay ? code : -1);
        }
        changes.push_back(change);
      }
    }
    result.Cells = SetAreaCells(s_, step_, changes);
    return true;
  }

  void Objects(const Section& section, int kind, PasteResult& result) {
    for (const auto& [key, value] : section.Entries) {
      if (Object(kind, value)) {
        ++result.Pasted;
      } else {
        ++result.LeftOut;
      }
    }
  }

  void Base(const Section& section, PasteResult& result) {
    for (const auto& [key, value] : section.Entries) {
      const std::vector<std::string> f = SplitFields(value, ',');
      std::optional<int> cell = f.size() == 2 ? Target(f[1]) : std::nullopt;
      std::optional<int> type = f.size() == 2 ? LookUp(TableId::ObjectType, f[0]) : std::nullopt;
      if (!cell || !type || CheckCellFree(s_, kKindStructure, *cell).Blocked) {
        ++result.LeftOut;
        continue;
      }
      PlacedObject u = Fresh(kKindStructure, 0, *type, *cell);
      u.IsBase = true;
      InsertUnit(s_, step_, s_.UnitList.Count(), u);
      ++result.Pasted;
    }
  }

  void Terrain(const Section& section, PasteResult& result) {
    for (const auto& [key, value] : section.Entries) {
      std::optional<int> cell = Target(key);
      std::optional<int> type = LookUp(TableId::Terrain, value);
      if (cell && type && PlaceTerrain(s_, step_, c_, footprints_, *type, *cell)) {
        ++result.Pasted;
      } else {
        ++result.LeftOut;
      }
    }
  }

  // Here the key is the number and the value the cell, the reverse of terrain. A number already in
  // use keeps its old place and a cell takes one waypoint, so pasting a copy into its own map
  // leaves out its waypoints unless they were cleared.
  void Waypoints(const Section& section, PasteResult& result) {
    for (const auto& [key, value] : section.Entries) {
      const int n = ParseNumber(key, -1);
      std::optional<int> cell = Target(value);
      const bool numberFree =
          n >= 0 && n < kWaypointCount && s_.Waypoints[static_cast<size_t>(n)] < 0;
      if (!cell || !numberFree ||
          std::find(s_.Waypoints.begin(), s_.Waypoints.end(), *cell) != s_.Waypoints.end()) {
        ++result.LeftOut;
        continue;
      }
      SetWaypoint(s_, step_, n, static_cast<int16_t>(*cell));
      ++result.Pasted;
    }
  }

  // The name must belong to a trigger of the receiving scenario; none is created. The list is
  // searched anew for each entry, so of two entries for one cell at most one is pasted.
  void CellTriggers(const Section& section, PasteResult& result) {
    for (const auto& [key, value] : section.Entries) {
      std::optional<int> cell = Target(key);
      const int trigger = TriggerIndexOf(s_, value);
      bool taken = false;
      for (int k = 0; cell && k < s_.CellTriggerList.Count(); ++k) {
        taken = taken || s_.CellTriggerList.Items(k).Cell == *cell;
      }
      if (!cell || trigger < 0 || taken) {
        ++result.LeftOut;
        continue;
      }
      InsertCellTrigger(
          s_, step_, s_.CellTriggerList.Count(),
          CellTrigger{static_cast<int16_t>(*cell), static_cast<int16_t>(trigger), {}});
      ++result.Pasted;
    }
  }

 private:
  std::optional<int> LookUp(TableId table, std::string_view text) const {
    std::optional<int> index = FindInTable(c_, table, FindMode::ByIdent, text);
    if (!index || *index >= TableSize(table)) return std::nullopt;
    return index;
  }

  PlacedObject Fresh(int kind, int house, int type, int cell) const {
    PlacedObject u;
    u.Kind = static_cast<uint16_t>(kind);
    u.House = static_cast<uint16_t>(house);
    u.UnitType = static_cast<uint16_t>(type);
    u.Cell = static_cast<uint16_t>(cell);
    u.Health = 256;
    u.Action = 10;
    u.Trigger = -1;
    return u;
  }

  // Up to five infantry share a cell, each on its own spot from 0 to 4. An object of another kind
  // blocks the cell, a base structure as well, because those are in the same list.
  bool InfantrySpotFree(int cell, int spot) const {
    int count = 0;
    for (int i = 0; i < s_.UnitList.Count(); ++i) {
      const PlacedObject& u = s_.UnitList.Items(i);
      if (u.Cell != cell) continue;
      if (u.Kind != kKindInfantry || u.SubPosition == spot) return false;
      ++count;
    }
    return count < 5;
  }

  // The fields as the loader reads them; false when the object is left out.
  bool Object(int kind, const std::string& value) {
    const std::vector<std::string> f = SplitFields(value, ',');
    // Fields 0 to 3 are house, type, health and cell for each kind; from field 4 on the order
    // depends on the kind. Six must be there, and later ones fall back to defaults.
    if (f.size() < 6) return false;
    std::optional<int> house = LookUp(TableId::House, f[0]);
    std::optional<int> type = LookUp(TableId::ObjectType, f[1]);
    std::optional<int> cell = Target(f[3]);
    // The type's own kind must match the section's, since kind decides how the remaining fields
    // are read.
    if (!house || !type || !cell || c_.ObjectTypeTable[static_cast<size_t>(*type)].Kind != kind) {
      return false;
    }
    PlacedObject u = Fresh(kind, *house, *type, *cell);
    auto number = [&](size_t i, int fallback) {
      return i < f.size() ? ParseNumber(f[i], fallback) : fallback;
    };
    auto order = [&](size_t i) {
      if (i >= f.size()) return;
      if (std::optional<int> command = LookUp(TableId::Command, f[i])) {
        u.Action = static_cast<uint16_t>(*command);
      }
    };
    // An unknown trigger name doesn't keep the object out, unlike in CellTriggers.
    auto trigger = [&](size_t i) {
      if (i < f.size()) u.Trigger = static_cast<int16_t>(TriggerIndexOf(s_, f[i]));
    };
    u.Health = static_cast<uint16_t>(RangeOrMin(number(2, 256), 0, 256));
    if (kind == kKindInfantry) {
      // Infantry has the spot as an extra field 4, followed by order, direction and trigger in 5,
      // 6 and 7. Other kinds have the direction in field 4.
      u.SubPosition = static_cast<uint16_t>(RangeOrMin(number(4, 0), 0, 4));
      order(5);
      u.Direction = static_cast<uint16_t>(RangeOrMin(number(6, 0), 0, 256));
      trigger(7);
      if (!InfantrySpotFree(*cell, u.SubPosition)) return false;
    } else {
      u.Direction = static_cast<uint16_t>(RangeOrMin(number(4, 0), 0, 256));
      if (kind == kKindStructure) {
        trigger(5);
        u.PassValue = static_cast<uint16_t>(number(6, 0));
        u.Repair = number(7, 0) != 0;
      } else {
        order(5);
        trigger(6);
      }
      if (CheckCellFree(s_, kind, *cell).Blocked) return false;
    }
    // Inserted last, so a refused object changes nothing; adding at the end leaves the indexes of
    // earlier units alone.
    InsertUnit(s_, step_, s_.UnitList.Count(), u);
    return true;
  }

  Scenario& s_;
  EditStep& step_;
  const Catalogue& c_;
  const TerrainFootprints& footprints_;
  int column_;
  int row_;
};

}  // namespace

std::string CopyArea(const Scenario& s, const Catalogue& c, AreaRect area) {
  const AreaRect a = Clipped(area);
  std::string out;
  if (a.Width == 0 || a.Height == 0) return out;
  CopyCells(out, s, c, a);
  CopyObjects(out, s, c, a);
  CopyMarks(out, s, c, a);
  return out;
}

PasteResult PasteArea(Scenario& s, EditStep& step, const Catalogue& c,
                      const TerrainFootprints& footprints, std::string_view text, int cell) {
  PasteResult result;
  if (cell < 0 || cell >= kGridColumns * kGridRows) return result;
  const std::vector<Section> sections = ParseSections(text);
  const Section* area = Find(sections, kAreaSection);
  Paster paster(s, step, c, footprints, cell);
  if (!area || !paster.Cells(*area, result)) return result;
  result.Read = true;
  // The order is by kind, not by the text, so where two entries want one cell the earlier kind
  // gets the first try.
  for (int kind = kKindVehicle; kind <= kKindStructure; ++kind) {
    if (const Section* section = Find(sections, ObjectSectionOf(kind))) {
      paster.Objects(*section, kind, result);
    }
  }
  if (const Section* section = Find(sections, kBaseSection)) paster.Base(*section, result);
  if (const Section* section = Find(sections, "TERRAIN")) paster.Terrain(*section, result);
  if (const Section* section = Find(sections, kWaypointsSection)) {
    paster.Waypoints(*section, result);
  }
  if (const Section* section = Find(sections, kCellTriggersSection)) {
    paster.CellTriggers(*section, result);
  }
  return result;
}

}  // namespace brindle
