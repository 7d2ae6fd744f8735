/*
 * Turns painting actions into changes of a scenario's template and overlay grids, recorded in the
 * caller's step. Each operation gathers its values in a ChangeSet, which leaves the scenario alone
 * until Apply hands the cells that really differ to SetCells, so a flood fill compares against a
 * steady grid. PaintStroke sits on top: MoveTo turns pointer positions into a path of cells, and
 * ApplyAt runs the tool at each of them into the stroke's one step. The template size table has to
 * be filled first, since stamping and the spacing of stamps both read it.
 */
#include "mapview/map_painting.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "art/art_resources.h"
#include "model/wall_links.h"

namespace brindle {
namespace {

constexpr int kGridRows = kGridColumns;
constexpr int kMapCells = kGridColumns * kGridRows;

// Column and row are tested apart because a cell number hides an overrun: one column past the
// right edge would come out as the first cell of the next row.
bool InGrid(int column, int row) {
  return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
}

bool InMapRectangle(const Scenario& s, int column, int row) {
  const MapSettings& m = s.MapInfo;
  return column >= m.X && column < m.X + m.Width && row >= m.Y && row < m.Y + m.Height;
}

bool SameCell(const MapCell& a, const MapCell& b) {
  return a.Template == b.Template && a.Icon == b.Icon;
}

// Collects the changes of one operation, dropping those that change nothing and keeping the
// last value given for a cell.
class ChangeSet {
 public:
  explicit ChangeSet(const Scenario& s) : s_(s) {}
  void Cell(int cell, MapCell value) {
    CellChange& c = Entry(cell);
    c.Value = value;
  }
  void Overlay(int cell, int16_t code) { Entry(cell).Overlay = code; }
  // Pending values come before the scenario's, so a relink sees walls laid or removed earlier in
  // the same operation.
  int16_t OverlayNow(int cell) const {
    auto it = where_.find(cell);
    return it == where_.end() ? s_.OverlayGrid[static_cast<size_t>(cell)]
                              : changes_[it->second].Overlay;
  }
  // The comparison has to come before SetCells, since s is the scenario the entries were copied
  // from. When nothing differs, SetCells is not called and the step stays as it was.
  std::vector<int> Apply(Scenario& s, EditStep& step) {
    std::vector<CellChange> real;
    std::vector<int> changed;
    for (const CellChange& c : changes_) {
      const auto i = static_cast<size_t>(c.Cell);
      if (SameCell(c.Value, s.CellGrid[i]) && c.Overlay == s.OverlayGrid[i]) continue;
      real.push_back(c);
      changed.push_back(c.Cell);
    }
    if (!real.empty()) SetCells(s, step, real);
    std::sort(changed.begin(), changed.end());
    return changed;
  }

 private:
  // A new entry starts with the cell's current template and overlay, so setting one keeps the
  // other. The reference holds until the next call, as push_back may move the vector; where_ keeps
  // indices for the same reason.
  CellChange& Entry(int cell) {
    auto [it, added] = where_.try_emplace(cell, changes_.size());
    if (added) {
      const auto i = static_cast<size_t>(cell);
      changes_.push_back({cell, s_.CellGrid[i], s_.OverlayGrid[i]});
    }
    return changes_[it->second];
  }
  const Scenario& s_;
  std::unordered_map<int, size_t> where_;
  std::vector<CellChange> changes_;
};

void AddTemplate(ChangeSet& set, const TemplateSizeTable& sizes, uint16_t t, int cell) {
  const TemplateSize size = sizes[std::min<size_t>(t, sizes.size() - 1)];
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  for (int r = 0; r < size.Height; ++r) {
    for (int c = 0; c < size.Width; ++c) {
      if (!InGrid(column + c, row + r) || !size.Has(c, r)) continue;
      set.Cell((row + r) * kGridColumns + column + c, TemplateCellValue(t, c, r, size));
    }
  }
}

void AddBrush(ChangeSet& set, uint16_t t, int size, int cell) {
  // Halving rounds down: size 1 gives 0, sizes 2 and 3 give 1, sizes 4 and 5 give 2, so an even
  // size paints the next larger odd square.
  const int half = std::clamp(size, 1, 5) / 2;
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  for (int r = row - half; r <= row + half; ++r) {
    for (int c = column - half; c <= column + half; ++c) {
      if (InGrid(c, r)) set.Cell(r * kGridColumns + c, TemplateCellValue(t, 0, 0, {}));
    }
  }
}

bool IsWall(int16_t code) { return code > 4; }

// Sets the overlay of cell and relinks the walls of it and its four neighbours.
void AddOverlay(ChangeSet& set, int cell, int16_t code) {
  // The new code goes in first because the links below depend on it. The order of the five cells
  // does not matter: relinking swaps one wall code for another. A wall linked north and east
  // becomes 5 + 1 + 2 = 8.
  set.Overlay(cell, code);
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  const int around[][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& d : around) {
    if (!InGrid(column + d[0], row + d[1])) continue;
    const int n = (row + d[1]) * kGridColumns + column + d[0];
    if (!IsWall(set.OverlayNow(n))) continue;
    auto wall = [&set](int m) { return IsWall(set.OverlayNow(m)); };
    set.Overlay(n, static_cast<int16_t>(kWallOverlay + WallLinkBits(n, wall)));
  }
}

bool ValidCell(int cell) { return cell >= 0 && cell < kMapCells; }

}  // namespace

TemplateSizeTable TemplateSizesFrom(const Catalogue& catalogue, PictureSource& pictures,
                                    Theater theater) {
  TemplateSizeTable sizes{};
  for (size_t t = 0; t < sizes.size(); ++t) {
    if (t == kClearTemplate) continue;
    const QImage picture = pictures.Load(theater, catalogue.GraphicsTable[t].ResourceName);
    // Division drops a partial cell: a 72 by 48 picture with 24-pixel cells gives 3 by 2. A null
    // picture measures 0, and its entry stays at the default of one cell.
    const int w = picture.width() / kCellPixels;
    const int h = picture.height() / kCellPixels;
    if (w > 0 && h > 0) {
      sizes[t] = {static_cast<uint8_t>(std::min(w, 255)), static_cast<uint8_t>(std::min(h, 255))};
    }
  }
  return sizes;
}

// Gathers the lines by template number first, a later line replacing an earlier one, then lets
// each table entry look up its own. The sizes must be in place already, since a line has to be
// Width * Height long to count.
void ApplyTemplateShapes(TemplateSizeTable& sizes, const Catalogue& catalogue,
                         std::string_view shapes) {
  std::unordered_map<int, std::string_view> cellsOf;
  while (!shapes.empty()) {
    const size_t end = std::min(shapes.find('\n'), shapes.size());
    std::string_view line = shapes.substr(0, end);
    shapes.remove_prefix(std::min(end + 1, shapes.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab = line.find('\t');
    int number = -1;
    if (tab == std::string_view::npos || line.empty() || line[0] == '#') continue;
    if (std::from_chars(line.data(), line.data() + tab, number).ec != std::errc()) continue;
    cellsOf[number] = line.substr(tab + 1);
  }
  for (size_t t = 0; t < sizes.size(); ++t) {
    if (t == kClearTemplate) continue;
    auto found = cellsOf.find(catalogue.GraphicsTable[t].TemplateNumber);
    TemplateSize& size = sizes[t];
    const size_t count = static_cast<size_t>(size.Width) * size.Height;
    if (found == cellsOf.end() || found->second.size() != count || count > 64) continue;
    // A "-" has the right length for a one-cell template, so the length test alone would let it
    // through and leave that template without its cell.
    if (found->second.find_first_not_of("01") != std::string_view::npos) continue;
    uint64_t used = 0;
    // Bit i is column i % Width, row i / Width: "1101" for a 2 by 2 template gives 1 + 2 + 8 = 11,
    // which leaves out column 0 of row 1.
    for (size_t i = 0; i < count; ++i) used |= uint64_t{found->second[i] == '1'} << i;
    size.Used = used;
  }
}

std::string EmbeddedTemplateShapes() {
  EnsureArtResources();
  QFile file(QStringLiteral(":/art/TEMPLATE_CELLS.tsv"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

uint16_t GroundTemplate(const Catalogue& catalogue, Ground ground) {
  if (ground == Ground::Clear) return kClearTemplate;
  return GraphicsIndexOf(catalogue, 1);
}

MapCell TemplateCellValue(uint16_t t, int column, int row, const TemplateSize& size) {
  if (t == kClearTemplate) return {kClearTemplate, 0};  // the game stores clear with icon 0
  return {t, static_cast<uint16_t>(row * size.Width + column)};
}

// The anchor must be a grid cell, so a stamp can be cut at the right and bottom edges but cannot
// hang over the left or top. Unlike overlays, it is not held to the map rectangle.
std::vector<int> StampTemplate(Scenario& s, EditStep& step, const TemplateSizeTable& sizes,
                               uint16_t t, int cell) {
  if (!ValidCell(cell)) return {};
  ChangeSet set(s);
  AddTemplate(set, sizes, t, cell);
  return set.Apply(s, step);
}

std::vector<int> PaintBrush(Scenario& s, EditStep& step, const Catalogue& catalogue, Ground ground,
                            int size, int cell) {
  if (!ValidCell(cell)) return {};
  ChangeSet set(s);
  AddBrush(set, GroundTemplate(catalogue, ground), size, cell);
  return set.Apply(s, step);
}

// Neighbours are matched by template, icons ignored.
std::vector<int> FloodFill(Scenario& s, EditStep& step, const Catalogue& catalogue, Ground ground,
                           int cell) {
  if (!ValidCell(cell) || !InMapRectangle(s, cell % kGridColumns, cell / kGridColumns)) return {};
  const uint16_t from = s.CellGrid[static_cast<size_t>(cell)].Template;
  const MapCell to = TemplateCellValue(GroundTemplate(catalogue, ground), 0, 0, {});
  std::vector<bool> seen(kMapCells, false);
  std::vector<int> pending{cell};
  seen[static_cast<size_t>(cell)] = true;
  ChangeSet set(s);
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    set.Cell(at, to);
    const int column = at % kGridColumns;
    const int row = at / kGridColumns;
    const int around[][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& d : around) {
      const int c = column + d[0];
      const int r = row + d[1];
      if (!InMapRectangle(s, c, r)) continue;
      const int n = r * kGridColumns + c;
      if (seen[static_cast<size_t>(n)] || s.CellGrid[static_cast<size_t>(n)].Template != from) {
        continue;
      }
      // Marked when pushed, not when popped, so a cell reached from several sides enters the stack
      // once. This also ends a fill with the template already there.
      seen[static_cast<size_t>(n)] = true;
      pending.push_back(n);
    }
  }
  return set.Apply(s, step);
}

int16_t LinkedWallCode(const OverlayGridArray& overlays, int cell) {
  auto wall = [&](int n) { return IsWall(overlays[static_cast<size_t>(n)]); };
  return static_cast<int16_t>(kWallOverlay + WallLinkBits(cell, wall));
}

std::vector<int> PaintOverlay(Scenario& s, EditStep& step, OverlayKind kind, int cell) {
  if (!ValidCell(cell) || !InMapRectangle(s, cell % kGridColumns, cell / kGridColumns)) return {};
  const int16_t code = kind == OverlayKind::Ore    ? kOreOverlay
                       : kind == OverlayKind::Gems ? kGemsOverlay
                                                   : kWallOverlay;
  // Wall on wall leaves the cell and its links untouched.
  if (kind == OverlayKind::Wall && IsWall(s.OverlayGrid[static_cast<size_t>(cell)])) return {};
  ChangeSet set(s);
  AddOverlay(set, cell, code);
  return set.Apply(s, step);
}

// -1 stands for no overlay. A wall linked only to the east goes from 5 + 2 = 7 back to 5 when that
// neighbour is erased.
std::vector<int> EraseOverlay(Scenario& s, EditStep& step, int cell) {
  if (!ValidCell(cell) || !InMapRectangle(s, cell % kGridColumns, cell / kGridColumns)) return {};
  ChangeSet set(s);
  AddOverlay(set, cell, -1);
  return set.Apply(s, step);
}

// The order of the list does not affect the links, as each cell put down relinks the neighbours
// placed before it. If a cell is listed twice, the last entry wins.
std::vector<int> SetAreaCells(Scenario& s, EditStep& step, const std::vector<CellChange>& changes) {
  ChangeSet set(s);
  for (const CellChange& c : changes) {
    if (!ValidCell(c.Cell)) continue;
    set.Cell(c.Cell, c.Value);
    AddOverlay(set, c.Cell, c.Overlay);
  }
  return set.Apply(s, step);
}

// Bresenham's line, with dy kept negative so one error term serves both axes. Both steps may
// happen in one pass, giving a diagonal move: (0,0) to (3,1) yields (0,0), (1,0), (2,1), (3,1).
std::vector<int> CellsAlongLine(int from, int to) {
  int x0 = from % kGridColumns, y0 = from / kGridColumns;
  const int x1 = to % kGridColumns, y1 = to / kGridColumns;
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  std::vector<int> cells;
  while (true) {
    cells.push_back(y0 * kGridColumns + x0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  return cells;
}

PaintStroke::PaintStroke(Scenario& s, const Catalogue& catalogue, const TemplateSizeTable& sizes,
                         PaintTool tool, std::string name)
    : s_(s), catalogue_(catalogue), sizes_(sizes), tool_(tool), step_(std::move(name)) {}

// Tests the template's whole rectangle, including cells its shape lacks. Moving left of or above
// the last anchor gives a negative difference and so allows a new stamp.
bool PaintStroke::InsideLastStamp(int cell) const {
  if (lastStamp_ < 0) return false;
  const TemplateSize size = sizes_[std::min<size_t>(tool_.Template, sizes_.size() - 1)];
  const int dc = cell % kGridColumns - lastStamp_ % kGridColumns;
  const int dr = cell / kGridColumns - lastStamp_ / kGridColumns;
  return dc >= 0 && dc < size.Width && dr >= 0 && dr < size.Height;
}

std::vector<int> PaintStroke::ApplyAt(int cell) {
  switch (tool_.What) {
    case PaintTool::Kind::Template:
      if (InsideLastStamp(cell)) return {};
      lastStamp_ = cell;
      ++stamps_;
      return StampTemplate(s_, step_, sizes_, tool_.Template, cell);
    case PaintTool::Kind::Brush:
      ++stamps_;
      return PaintBrush(s_, step_, catalogue_, tool_.Brush, tool_.BrushSize, cell);
    case PaintTool::Kind::Fill:
      // A fill takes the click only: dragging on would fill the area it has just made.
      if (stamps_ > 0) return {};
      ++stamps_;
      return FloodFill(s_, step_, catalogue_, tool_.Brush, cell);
    case PaintTool::Kind::Overlay: {
      ++stamps_;
      // Ore and gems cover the brush's square; a wall is laid cell by cell.
      const int half =
          tool_.Overlay == OverlayKind::Wall ? 0 : std::clamp(tool_.BrushSize, 1, 5) / 2;
      std::vector<int> changed;
      const int column = cell % kGridColumns, row = cell / kGridColumns;
      for (int r = row - half; r <= row + half; ++r) {
        for (int c = column - half; c <= column + half; ++c) {
          if (r < 0 || c < 0 || r >= kGridColumns || c >= kGridColumns) continue;
          // Each call writes to the scenario before the next one reads it. A cell may be reported
          // more than once; MoveTo removes the repeats.
          const std::vector<int> some =
              PaintOverlay(s_, step_, tool_.Overlay, r * kGridColumns + c);
          changed.insert(changed.end(), some.begin(), some.end());
        }
      }
      return changed;
    }
    case PaintTool::Kind::EraseOverlay:
      ++stamps_;
      return EraseOverlay(s_, step_, cell);
    case PaintTool::Kind::None:
      break;
  }
  return {};
}

// A position off the grid is ignored and last_ kept, so the next valid one is joined by a line to
// the last cell painted.
std::vector<int> PaintStroke::MoveTo(int cell) {
  if (!ValidCell(cell) || cell == last_) return {};
  std::vector<int> path = last_ < 0 ? std::vector<int>{cell} : CellsAlongLine(last_, cell);
  if (last_ >= 0) path.erase(path.begin());  // the previous position is done already
  last_ = cell;
  std::vector<int> changed;
  for (int at : path) {
    std::vector<int> now = ApplyAt(at);
    changed.insert(changed.end(), now.begin(), now.end());
  }
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  return changed;
}

EditStep PaintStroke::TakeRecorded() {
  EditStep taken(step_.Name());
  // The stroke is left with an empty step of the same name, while last_ and lastStamp_ stay, so
  // the path and the stamp spacing carry on.
  std::swap(taken, step_);
  return taken;
}

EditStep PaintStroke::Finish() {
  last_ = lastStamp_ = -1;
  return std::move(step_);
}

}  // namespace brindle
