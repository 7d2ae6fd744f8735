/*
 * Derives which cells each terrain picture covers and uses that to answer clicks and to decide
 * where objects may stand. TerrainFootprintsFrom builds the table once from a theater's art; the
 * other functions look types up in it through FootprintOfTerrain. PlaceTerrain and MoveTerrain
 * both ask TerrainFits before changing the scenario, and make the change through the edit step
 * they are given. Offsets are compared as columns and rows, not as cell numbers, so that a
 * footprint cannot wrap from one row into the next.
 */
#include "mapview/terrain_objects.h"

#include <algorithm>

#include "model/terrain_edits.h"

namespace brindle {
namespace {

constexpr int kTreeListNumber = 6;
constexpr int kOpaque = 128;

bool InMapRectangle(const Scenario& s, int cell) {
  const MapSettings& m = s.MapInfo;
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  // The far edges are exclusive: X 10 with Width 20 accepts columns 10 to 29.
  return cell >= 0 && cell < kGridColumns * kGridColumns && column >= m.X &&
         column < m.X + m.Width && row >= m.Y && row < m.Y + m.Height;
}

TerrainFootprint FootprintOfPicture(const PictureStrip& list, int picture) {
  TerrainFootprint f;
  f.Width = std::max(1, list.Width / kCellPixels);
  f.Height = std::max(1, list.Height / kCellPixels);
  f.Covered.assign(static_cast<size_t>(f.Width * f.Height), false);
  bool any = false;
  for (int y = 0; y < list.Height && y < list.Strip.height(); ++y) {
    // Reading QRgb here relies on the 32-bit ARGB32 copy that TerrainFootprintsFrom makes.
    const auto* row = reinterpret_cast<const QRgb*>(list.Strip.constScanLine(y));
    for (int x = 0; x < list.Width; ++x) {
      const int sx = picture * list.Width + x;
      if (sx >= list.Strip.width() || qAlpha(row[sx]) < kOpaque) continue;
      // In a picture 48 pixels wide, pixel (30, 25) gives 1 * 2 + 1 = cell 3.
      const int cell = (y / kCellPixels) * f.Width + x / kCellPixels;
      if (cell < static_cast<int>(f.Covered.size())) f.Covered[static_cast<size_t>(cell)] = true;
      any = true;
    }
  }
  // A picture with nothing opaque still covers its first cell, so the object can be clicked and
  // blocks others.
  if (!any) f.Covered[0] = true;
  return f;
}

}  // namespace

bool TerrainFootprint::Covers(int column, int row) const {
  if (column < 0 || row < 0 || column >= Width || row >= Height) return false;
  return Covered[static_cast<size_t>(row * Width + column)];
}

TerrainFootprints TerrainFootprintsFrom(const TheaterArt& art) {
  const PictureStrip& list = art.ObjectImageLists[kTreeListNumber];
  const QImage strip = list.Strip.convertToFormat(QImage::Format_ARGB32);
  PictureStrip plain{strip, list.Width, list.Height, list.Count};
  TerrainFootprints footprints;
  for (int i = 0; i < list.Count; ++i) footprints.push_back(FootprintOfPicture(plain, i));
  return footprints;
}

const TerrainFootprint& FootprintOfTerrain(const TerrainFootprints& footprints, int type) {
  // Static because a reference to it is returned; otherwise the reference points into the table,
  // which must outlive it.
  static const TerrainFootprint kOneCell{1, 1, {true}};
  if (type < 0 || type >= static_cast<int>(footprints.size())) return kOneCell;
  return footprints[static_cast<size_t>(type)];
}

std::vector<int> TerrainCells(const TerrainFootprints& footprints, const TerrainObject& object) {
  const TerrainFootprint& f = FootprintOfTerrain(footprints, object.TerrainType);
  const int column = object.Cell % kGridColumns;
  const int row = object.Cell / kGridColumns;
  std::vector<int> cells;
  for (int r = 0; r < f.Height; ++r) {
    for (int c = 0; c < f.Width; ++c) {
      // Cells past the right edge are dropped, since their number would belong to the start of the
      // next row.
      if (!f.Covers(c, r) || column + c >= kGridColumns || row + r >= kGridColumns) continue;
      cells.push_back((row + r) * kGridColumns + column + c);
    }
  }
  return cells;
}

int TerrainObjectAt(const Scenario& s, const TerrainFootprints& footprints, int cell) {
  const int column = cell % kGridColumns;
  const int row = cell / kGridColumns;
  for (int k = s.TerrainList.Count() - 1; k >= 0; --k) {
    const TerrainObject& t = s.TerrainList.Items(k);
    const TerrainFootprint& f = FootprintOfTerrain(footprints, t.TerrainType);
    if (f.Covers(column - t.Cell % kGridColumns, row - t.Cell / kGridColumns)) return k;
  }
  return -1;
}

bool TerrainFits(const Scenario& s, const TerrainFootprints& footprints, int type, int cell,
                 int ignored) {
  // Only the anchor must lie in the map rectangle; the rest of the footprint may reach beyond it.
  if (!InMapRectangle(s, cell)) return false;
  const std::vector<int> mine = TerrainCells(
      footprints, TerrainObject{static_cast<uint16_t>(type), static_cast<uint16_t>(cell)});
  for (int k = 0; k < s.TerrainList.Count(); ++k) {
    if (k == ignored) continue;
    const TerrainObject& other = s.TerrainList.Items(k);
    // Tested apart from the footprints, because a picture may be transparent over its own anchor
    // cell and the cover test would then miss the clash.
    if (other.Cell == cell) return false;
    const TerrainFootprint& f = FootprintOfTerrain(footprints, other.TerrainType);
    for (int m : mine) {
      if (f.Covers(m % kGridColumns - other.Cell % kGridColumns,
                   m / kGridColumns - other.Cell / kGridColumns)) {
        return false;
      }
    }
  }
  return true;
}

std::optional<int> PlaceTerrain(Scenario& s, EditStep& step, const Catalogue& catalogue,
                                const TerrainFootprints& footprints, int type, int cell) {
  // The type is checked before it is narrowed to 16 bits, where a negative number would turn into
  // a large valid-looking one.
  if (type < 0 || type >= static_cast<int>(catalogue.TerrainTable.size())) return std::nullopt;
  if (!TerrainFits(s, footprints, type, cell)) return std::nullopt;
  // Inserting at the end of the list makes the new object the first that TerrainObjectAt finds.
  return InsertTerrain(s, step, s.TerrainList.Count(),
                       TerrainObject{static_cast<uint16_t>(type), static_cast<uint16_t>(cell)});
}

bool MoveTerrain(Scenario& s, EditStep& step, const Catalogue& catalogue,
                 const TerrainFootprints& footprints, int index, int cell) {
  if (index < 0 || index >= s.TerrainList.Count()) return false;
  TerrainObject t = s.TerrainList.Items(index);
  if (t.TerrainType >= catalogue.TerrainTable.size() || t.Cell == cell) return false;
  // Passing index leaves the object itself out; without it, a two-cell object moved by one column
  // would collide with its own old place.
  if (!TerrainFits(s, footprints, t.TerrainType, cell, index)) return false;
  t.Cell = static_cast<uint16_t>(cell);
  // The object is replaced at the same index, so its place in the drawing order stays.
  ReplaceTerrain(s, step, index, t);
  return true;
}

}  // namespace brindle
