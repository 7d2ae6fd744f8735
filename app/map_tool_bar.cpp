#include "app/map_tool_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QSignalBlocker>

#include "art/art_resources.h"

namespace brindle {
namespace {

struct ToolLook {
  MapToolId Id;
  const char* Name;
  const char* Key;
  const char* Icon;  // the art generator's picture
  const char* Hint;
};

constexpr ToolLook kTools[kMapToolCount] = {
    {MapToolId::Select, "Select", "S", "TOOL_SELECT", "Select, move and delete objects on the map"},
    {MapToolId::PlaceObject, "Place Object", "O", "TOOL_PLACEOBJECT",
     "Place the unit chosen in the Unit list"},
    {MapToolId::Paint, "Paint", "P", "TOOL_PAINT",
     "Paint the template, brush or overlay chosen in the terrain palette"},
    {MapToolId::Fill, "Fill", "F", "TOOL_FILL", "Fill a connected area with clear ground or water"},
    {MapToolId::Area, "Select Area", "A", "TOOL_AREA", "Drag a rectangle to copy"},
    {MapToolId::TerrainObjects, "Terrain Objects", "T", "TOOL_TERRAINOBJECTS",
     "Place trees and other terrain objects"},
};

QIcon ToolIconOf(const char* name) {
  EnsureArtResources();
  QIcon icon;
  icon.addFile(QString(":/art/%1.png").arg(name), QSize(24, 24));
  icon.addFile(QString(":/art/%1@2x.png").arg(name), QSize(48, 48));
  return icon;
}

}  // namespace

MapToolBar::MapToolBar(QWidget* keysOn, QWidget* parent)
    : QToolBar("Tools", parent), group_(new QActionGroup(this)) {
  setObjectName("MapToolBar");
  setIconSize(QSize(24, 24));
  setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea | Qt::LeftToolBarArea |
                  Qt::RightToolBarArea);
  group_->setExclusive(true);
  for (const ToolLook& t : kTools) {
    auto* a = new QAction(ToolIconOf(t.Icon), t.Name, this);
    a->setObjectName(QString("Tool") + t.Icon);
    a->setCheckable(true);
    a->setShortcut(QKeySequence(t.Key));
    // A letter is a key only while the map has the focus: typing elsewhere stays typing.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setToolTip(QString("%1 (%2)").arg(t.Name, t.Key));
    a->setStatusTip(t.Hint);
    group_->addAction(a);
    addAction(a);
    if (keysOn) keysOn->addAction(a);
    actions_[static_cast<size_t>(t.Id)] = a;
    const MapToolId id = t.Id;
    connect(a, &QAction::triggered, this, [this, id] { emit toolChosen(id); });
  }
  actions_[0]->setChecked(true);
}

void MapToolBar::ShowActive(MapToolId tool) {
  const QSignalBlocker block(group_);
  ActionOf(tool)->setChecked(true);
}

MapToolId MapToolBar::Active() const {
  for (const ToolLook& t : kTools) {
    if (ActionOf(t.Id)->isChecked()) return t.Id;
  }
  return MapToolId::Select;
}

}  // namespace brindle
