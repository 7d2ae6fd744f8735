/*
 * Looks an action's text up in a fixed table, with its '&' removed first, and gives a match an
 * icon in two sizes. The tooltip is built from the name and shortcut as they stand at the call, so
 * both must be set before it.
 */
#include "app/map_tool_bar.h"

#include <QAction>
#include <QIcon>
#include <QString>

#include "art/art_resources.h"

namespace brindle {
namespace {

struct ToolLook {
  const char* Name;  // the tool's name, as its action shows it
  const char* Icon;  // the art generator's picture
};

constexpr ToolLook kTools[] = {
    {"Select", "TOOL_SELECT"},
    {"Place Object", "TOOL_PLACEOBJECT"},
    {"Paint", "TOOL_PAINT"},
    {"Fill", "TOOL_FILL"},
    {"Select Area", "TOOL_AREA"},
    {"Terrain Objects", "TOOL_TERRAINOBJECTS"},
    {"Waypoints and Cell Triggers", "TOOL_WAYPOINTS"},
    {"Smudges", "TOOL_SMUDGES"},
};

QIcon ToolIconOf(const char* name) {
  EnsureArtResources();
  QIcon icon;
  // A dense screen takes the 48-pixel picture for the same 24-pixel icon, so it is not stretched.
  icon.addFile(QString(":/art/%1.png").arg(name), QSize(24, 24));
  icon.addFile(QString(":/art/%1@2x.png").arg(name), QSize(48, 48));
  return icon;
}

}  // namespace

void DecorateToolAction(QAction& action) {
  const QString name = action.text().remove('&');
  for (const ToolLook& t : kTools) {
    if (name == t.Name) action.setIcon(ToolIconOf(t.Icon));
  }
  const QString key = action.shortcut().toString(QKeySequence::NativeText);
  action.setToolTip(key.isEmpty() ? name : QString("%1 (%2)").arg(name, key));
}

}  // namespace brindle
