#pragma once
// The program's own pictures of the interior theater's templates (floors, walls, strips,
// arrows), drawn in code from each template's family and size.

#include <QImage>
#include <cstdint>
#include <vector>

namespace brindle {

// The picture of interior template `number` (0 is the clear ground): one 24 by 24 tile per
// cell of a larger template, row by row as its cells lie; for a one-cell template the variants
// its icon chooses side by side (kInteriorVariants). Null for a template without interior art.
QImage GeneratedInteriorTemplate(int number);
constexpr int kInteriorVariants = 16;

// Where the tile of a cell lies in an interior template's picture; false when it has none.
bool InteriorTile(const QImage& picture, int columns, int rows, int icon, QPoint& at);

// [MapPack]'s bytes hold the 128 by 128 cells' template numbers, then their icons; false when
// they are too short for the whole grid.
bool HoldsInteriorCells(const std::vector<uint8_t>& packed);
// The picture of a cell's stored template and where its tile lies in it, the clear ground (0,
// 255 and 65535) by the cell's position as the game picks it; null when pictures has none.
// packed must hold the whole grid.
const QImage* InteriorCellTile(const std::vector<QImage>& pictures,
                               const std::vector<uint8_t>& packed, int cell, QPoint& at);

}  // namespace brindle
