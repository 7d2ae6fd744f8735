#pragma once
// The program's own pictures of the interior theater's templates (floors, walls, strips,
// arrows), drawn in code from each template's family and size.

#include <QImage>

namespace brindle {

// The picture of interior template `number` (0 is the clear ground): one 24 by 24 tile per
// cell of a larger template, row by row as its cells lie; for a one-cell template the variants
// its icon chooses side by side (kInteriorVariants). Null for a template without interior art.
QImage GeneratedInteriorTemplate(int number);
constexpr int kInteriorVariants = 16;

// Where the tile of a cell lies in an interior template's picture; false when it has none.
bool InteriorTile(const QImage& picture, int columns, int rows, int icon, QPoint& at);

}  // namespace brindle
