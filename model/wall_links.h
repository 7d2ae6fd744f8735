#pragma once
// How walls link: a wall cell's overlay code is the wall's base code plus a bit for each of its
// four neighbours that is a wall too. The decoder, the painting and the paste all link by this.

#include <cstdint>

#include "model/scenario_model.h"

namespace brindle {

// The link bits of the wall at cell: 1 north, 2 east, 4 south, 8 west, for each neighbour in the
// grid for which isWall(neighbour cell) holds.
template <class IsWall>
int16_t WallLinkBits(int cell, IsWall&& isWall) {
  constexpr int kSquareCells = kGridColumns * kGridColumns;  // the 128 by 128 grid
  const int column = cell % kGridColumns;
  int16_t bits = 0;
  if (cell >= kGridColumns && isWall(cell - kGridColumns)) bits |= 1;
  if (column < kGridColumns - 1 && isWall(cell + 1)) bits |= 2;
  if (cell < kSquareCells - kGridColumns && isWall(cell + kGridColumns)) bits |= 4;
  if (column > 0 && isWall(cell - 1)) bits |= 8;
  return bits;
}

}  // namespace brindle
