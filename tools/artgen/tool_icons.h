#pragma once
// The map tools' icons for the tool bar, drawn on a 24-unit grid at any size, so the 2x
// pictures for high-density screens are as sharp as the 1x ones.

#include <QImage>
#include <QString>
#include <vector>

namespace brindle::art {

enum class ToolIcon { Select, PlaceObject, Paint, Fill, Area, TerrainObjects, Waypoints, Smudges };

// Every tool icon with its resource name ("TOOL_SELECT" ...).
std::vector<std::pair<ToolIcon, QString>> ToolIcons();
// side pixels square: 24 for 1x, 48 for 2x.
QImage DrawToolIcon(ToolIcon icon, int side);

}  // namespace brindle::art
