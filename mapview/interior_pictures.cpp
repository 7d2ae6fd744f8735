/*
 * Draws a picture for an interior template in code and finds the tile in it that a map cell shows.
 * GeneratedInteriorTemplate picks a family from the template's name and calls Tile once per
 * square, so drawing and lookup must agree on the layout. InteriorCellTile goes the other way,
 * from a cell's packed number and icon through InteriorTile to a pixel position.
 * HoldsInteriorCells has to pass first, because InteriorCellTile reads the packed bytes without a
 * length check.
 */
#include "mapview/interior_pictures.h"

#include <QPainter>
#include <cstring>

#include "mapview/game_templates.h"
#include "model/scenario_model.h"

namespace brindle {
namespace {

constexpr int kCell = 24;

enum class Family { Clear, Arrow, Floor, GreyFloor, GreyStrip, LightWall, Strip, Wall, Extra };

// Matching is case-sensitive and by prefix alone; a name that fits none of the prefixes is drawn
// as Clear.
Family FamilyOf(const char* name) {
  const auto starts = [&](const char* prefix) {
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
  };
  if (starts("ARRO")) return Family::Arrow;
  if (starts("FLOR")) return Family::Floor;
  if (starts("GFLR")) return Family::GreyFloor;
  if (starts("GSTR")) return Family::GreyStrip;
  if (starts("LWAL")) return Family::LightWall;
  if (starts("STRP")) return Family::Strip;
  if (starts("WALL")) return Family::Wall;
  if (starts("XTRA")) return Family::Extra;
  return Family::Clear;
}

uint32_t Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 40503u;
  h ^= h >> 13;
  return h * 2246822519u;
}

// Floor plates: a tone, joints and a few rivets, a little different for each variant.
void Plates(QPainter& p, QRect r, QColor tone, int seed) {
  p.fillRect(r, tone.darker(100 + static_cast<int>(Hash(seed, 1) % 12)));
  p.setPen(QPen(tone.darker(150), 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
  p.setPen(QPen(tone.lighter(130), 1));
  p.drawPoint(r.left() + 3, r.top() + 3);
  p.drawPoint(r.right() - 3, r.bottom() - 3);
}

void Tile(QPainter& p, Family family, QRect r, int number, int variant, bool top, bool left) {
  const QColor floor(92, 92, 98), grey(118, 118, 122), wall(70, 58, 48), light(132, 118, 98);
  const int seed = number * 31 + variant;
  switch (family) {
    case Family::Clear:
      p.fillRect(r, QColor(30, 28, 26));  // rock: no way through
      p.setPen(QColor(44, 40, 36));
      for (int k = 0; k < 4; ++k) {
        // One hash gives both coordinates: h = 100 puts the dot at x = 4 (100 % 24) and y = 4 (100
        // / 24).
        const uint32_t h = Hash(seed, k);
        p.drawPoint(r.left() + static_cast<int>(h % 24), r.top() + static_cast<int>(h / 24 % 24));
      }
      break;
    case Family::Floor:
    case Family::Extra:
      Plates(p, r, floor, seed);
      break;
    case Family::GreyFloor:
      Plates(p, r, grey, seed);
      break;
    case Family::Arrow: {
      Plates(p, r, floor, seed);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(210, 180, 40));
      const QPointF c = QRectF(r).center();
      p.save();
      p.translate(c);
      // The arrow is drawn pointing up, and variants 0 to 3 turn it up, right, down and left;
      // variant 5 looks like 1.
      p.rotate(90.0 * (variant % 4));
      p.drawPolygon(QPolygonF({{0, -8}, {6, 0}, {2, 0}, {2, 8}, {-2, 8}, {-2, 0}, {-6, 0}}));
      p.restore();
      break;
    }
    case Family::Strip:
    case Family::GreyStrip: {
      Plates(p, r, family == Family::Strip ? floor : grey, seed);
      p.save();
      // The clip keeps pixel rows 8 to 15 and cuts slants that run past the tile's sides; without
      // the restore below it would also cut later tiles.
      p.setClipRect(r.adjusted(0, 8, 0, -8));
      for (int x = -24; x < 24; x += 8) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 190, 30));
        p.drawPolygon(QPolygonF(
            {QPointF(r.left() + x, r.bottom() - 8), QPointF(r.left() + x + 4, r.bottom() - 8),
             QPointF(r.left() + x + 12, r.top() + 8), QPointF(r.left() + x + 8, r.top() + 8)}));
      }
      p.restore();
      break;
    }
    case Family::Wall:
    case Family::LightWall: {
      const QColor tone = family == Family::Wall ? wall : light;
      p.fillRect(r, tone);
      p.setPen(QPen(tone.darker(160), 1));
      for (int y = r.top() + 5; y < r.bottom(); y += 6) p.drawLine(r.left(), y, r.right(), y);
      for (int y = r.top(), row = 0; y < r.bottom(); y += 6, ++row) {
        for (int x = r.left() + (row % 2) * 6; x < r.right(); x += 12) p.drawLine(x, y, x, y + 5);
      }
      p.setPen(QPen(tone.lighter(140), 1));
      if (top) p.drawLine(r.left(), r.top(), r.right(), r.top());
      if (left) p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      break;
    }
  }
}

}  // namespace

QImage GeneratedInteriorTemplate(int number) {
  if (number < 0 || number >= kGameTemplateCount) return {};
  const GameTemplate& t = GameTemplates()[static_cast<size_t>(number)];
  // Number 0 skips this test, so the clear ground is drawn whatever its table entry says.
  if (number != 0 && ((t.Theaters & kInInterior) == 0 || t.Width == 0)) return {};
  const Family family = number == 0 ? Family::Clear : FamilyOf(t.Name);
  // A one-cell template gives 16 variants, 384 by 24 pixels; one of 2 by 3 cells gives 48 by 72.
  const bool single = number == 0 || t.Width * t.Height == 1;
  const int columns = single ? kInteriorVariants : t.Width;
  const int rows = single ? 1 : t.Height;
  QImage picture(columns * kCell, rows * kCell, QImage::Format_RGB32);
  QPainter p(&picture);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Tile(p, family, QRect(c * kCell, r * kCell, kCell, kCell), number, single ? c : 0,
           single || r == 0, single || c == 0);
    }
  }
  return picture;
}

// at may be overwritten even when the result is false, so use it only after true.
bool InteriorTile(const QImage& picture, int columns, int rows, int icon, QPoint& at) {
  if (picture.isNull() || icon < 0) return false;
  const int across = picture.width() / kCell;
  // A size of 0 cells is treated as one cell. The icon wraps round the variants: 18 with 16 across
  // becomes 2, so x = 48.
  if (columns * rows <= 1) {
    at = QPoint(icon % std::max(across, 1) * kCell, 0);
    return across > 0;
  }
  if (icon >= columns * rows) return false;
  at = QPoint(icon % columns * kCell, icon / columns * kCell);
  return at.x() + kCell <= picture.width() && at.y() + kCell <= picture.height();
}

namespace {
constexpr int kPackedCells = kGridColumns * kGridColumns;
constexpr size_t kIconOffset = 2 * kPackedCells;
}  // namespace

bool HoldsInteriorCells(const std::vector<uint8_t>& packed) {
  return packed.size() >= kIconOffset + kPackedCells;
}

// cell isn't checked and must lie in the grid. The pointer refers into pictures and is good only
// while that vector stays unchanged.
const QImage* InteriorCellTile(const std::vector<QImage>& pictures,
                               const std::vector<uint8_t>& packed, int cell, QPoint& at) {
  const size_t at2 = 2 * static_cast<size_t>(cell);
  int number = packed[at2] | (packed[at2 + 1] << 8);
  int icon = packed[kIconOffset + static_cast<size_t>(cell)];
  if (number == 0xFFFF || number == 0 || number == 255) {
    number = 0;
    // The stored icon is replaced by a repeating 4 by 4 pattern: column 5, row 1 gives 1 | 4 = 5.
    icon = (cell % kGridColumns & 3) | ((cell / kGridColumns & 3) << 2);
  }
  // The same number then indexes the template table, so pictures must not be longer than that
  // table.
  if (number >= static_cast<int>(pictures.size())) return nullptr;
  const QImage& picture = pictures[static_cast<size_t>(number)];
  const GameTemplate& type = GameTemplates()[static_cast<size_t>(number)];
  return InteriorTile(picture, type.Width, type.Height, icon, at) ? &picture : nullptr;
}

}  // namespace brindle
