#pragma once
// Partial redraws the tools share: what an edit changed is drawn again and shown, including the
// objects whose pictures reach into it.

#include <QRect>
#include <vector>

#include "app/tools/map_tool.h"

namespace brindle {

// The tree picture list: terrain objects draw from it.
inline constexpr int kTreeListNumber = 6;

// The bounding rectangle of cells drawn again.
void RedrawCells(const ToolContext& c, const std::vector<int>& cells);
// A rectangle of the map picture drawn again.
void RedrawMapRect(const ToolContext& c, QRect mapRect);
// A terrain object's rectangle in the map picture; empty for no such object.
QRect TerrainFrame(const ToolContext& c, int index);

// After an edit of the ground or the terrain objects: the minimap shrinks the picture again.
void RefreshMinimap(const ToolContext& c);

}  // namespace brindle
