#pragma once
// The program's generated pictures, embedded as Qt resources by the brindle_art library.
//
// Paths (names upper case):
//   :/art/<theater>/<NAME>.png   terrain template pictures named by the [Graphics] section,
//                                theater "temperate" or "snow"; GRSCHNEE.png is also the
//                                96x96 background tile
//   :/art/<theater>/ULIST1.png .. ULIST5.png, TREELIST.png, OVERLAYLIST.png
//                                object picture lists as strips, picture i at x = i * width
//   :/art/HINTERGR.png           about/progress window background, 62x39
//   :/art/CHOOSER1.png .. CHOOSER4.png   chooser icons (vehicles, infantry, ships,
//                                structures), strips of 31x19
//   :/art/BASEMARKER.png         12x13
//   :/art/APPICON.png            the application icon, 64x64 (the window's icon)
//   :/art/STATUS_MISSING.png     mission check status A (missing essential), 16x16
//   :/art/STATUS_BROKENLINK.png  mission check status B (broken link), 16x16
//   :/art/TEMPLATE_CELLS.tsv     per template number the cells its art has (row-major, 1 a
//                                cell, "-" unknown), from template_shapes.tsv
//   :/art/LEVEL_INSTALLED.png, :/art/LEVEL_NOTINSTALLED.png   level list icons, 16x16
//   :/art/TOOL_<NAME>.png, :/art/TOOL_<NAME>@2x.png   the map tools' icons, 24x24 and 48x48
//                                (SELECT, PLACEOBJECT, PAINT, FILL, AREA, TERRAINOBJECTS,
//                                WAYPOINTS, SMUDGES)

#include <string_view>

namespace brindle {

// Registers the resources of the static library; call once before loading any picture.
void EnsureArtResources();

// A theater's pictures decoded (0 temperate, 1 snow; empty for another number), linked into
// the program as the generator wrote them, read in place: records of name, QImage format,
// width, height, bytes per line and rows, as tools/artgen's SaveDecoded describes.
std::string_view DecodedTheaterPictures(int theater);

}  // namespace brindle
