#pragma once
// Which placed object, waypoint and cell trigger lie at each cell; derived from the lists.

#include <array>
#include <cstdint>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

struct OccupancyEntry {
  int16_t Unit = -1;         // index in UnitList
  int16_t Waypoint = -1;     // waypoint number 0..99
  int16_t CellTrigger = -1;  // index in CellTriggerList
};

using OccupancyGridArray = std::array<OccupancyEntry, kGridCells>;

struct PictureSize {
  int Width = 0;
  int Height = 0;
};

constexpr int kImageListCount = 7;
// Picture size of each object picture list 1..7; entry 0 stands for "no list".
constexpr std::array<PictureSize, kImageListCount + 1> kImageListSizes{
    {{0, 0}, {24, 24}, {48, 48}, {72, 72}, {72, 48}, {24, 48}, {96, 72}, {24, 24}}};
constexpr std::array<int, kImageListCount + 1> kImageListPictureCounts{0, 68, 22, 3, 7, 10, 26, 21};

// Size of a list's pictures; zero for a number outside 1..7.
PictureSize ImageListPictureSize(int listNumber);

void RebuildOccupancy(OccupancyGridArray& grid, const Scenario& scenario,
                      const Catalogue& catalogue);

}  // namespace brindle
