/*
 * Turns the canvas's raw input into ToolEvents and passes them to the tool in the hand. The
 * constructor builds the tools and hooks up the canvas; from then on a press, move or release
 * first works out the pointer's cell, and presses and moves also store it in the view before a
 * tool sees the event. Canvas input is ignored until a scenario is loaded. Tool changes by action,
 * Escape or right click all meet in Activate. A Shift+drag goes round the active tool: the area
 * tool gets it while active_ stays as it is.
 */
#include "app/tools/tool_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/map_view_widget.h"
#include "app/tools/area_tool.h"
#include "app/tools/fill_tool.h"
#include "app/tools/paint_terrain_tool.h"
#include "app/tools/place_object_tool.h"
#include "app/tools/select_tool.h"
#include "app/tools/smudge_tool.h"
#include "app/tools/terrain_object_tool.h"
#include "app/tools/waypoint_tool.h"
#include "mapview/map_geometry.h"

namespace brindle {

// shapes_ is declared before context_, so it is already built when context_ takes a reference to
// it.
ToolManager::ToolManager(ScenarioDocument& document, const Catalogue& tables, MapViewState& view,
                         PreparedArt& art, PictureSource& pictures, MapViewWidget& mapView,
                         ToolHost& host, QObject* parent)
    : QObject(parent), shapes_(document.Model(), tables, art, pictures), context_{document, tables,
                                                                                  view,     art,
                                                                                  pictures, mapView,
                                                                                  shapes_,  host} {
  actions_ = new QActionGroup(this);
  actions_->setExclusive(true);
  // The select tool comes first because the terrain object tool below is built with a reference to
  // it.
  select_ = Add<SelectTool>();
  place_ = Add<PlaceObjectTool>();
  paint_ = Add<PaintTerrainTool>();
  fill_ = Add<FillTool>();
  area_ = Add<AreaTool>();
  terrain_ = Add<TerrainObjectTool>(*select_);
  waypoints_ = Add<WaypointTool>();
  smudges_ = Add<SmudgeTool>();
  // The handlers that Route installs use active_ without a null check, so it is set before them.
  active_ = select_;
  // setChecked does not emit triggered, so this marks the action without running Activate.
  ActionOf(*select_)->setChecked(true);
  Route();
}

ToolManager::~ToolManager() = default;

// Builds a tool and its action and appends both, so one index finds the pair in tools_ and
// toolActions_. tools_ owns the tool; the returned pointer stays good as the vector grows, since
// only the unique_ptr moves.
template <class T, class... Extra>
T* ToolManager::Add(Extra&... extra) {
  auto tool = std::make_unique<T>(context_, extra...);
  T* raw = tool.get();
  auto* action = new QAction(raw->Name(), this);
  // "Waypoints and Cell Triggers" becomes "WaypointsandCellTriggersTool".
  action->setObjectName(raw->Name().remove(' ') + "Tool");
  action->setCheckable(true);
  action->setShortcut(raw->Shortcut());
  action->setStatusTip(raw->Name() + " (" + raw->Shortcut().toString() + ")");
  actions_->addAction(action);
  connect(action, &QAction::triggered, this, [this, raw] { Activate(*raw); });
  tools_.push_back(std::move(tool));
  toolActions_.push_back(action);
  return raw;
}

QAction* ToolManager::ActionOf(const MapTool& tool) const {
  for (size_t i = 0; i < tools_.size(); ++i) {
    if (tools_[i].get() == &tool) return toolActions_[i];
  }
  return nullptr;
}

void ToolManager::Activate(MapTool& tool) {
  if (!tool.MayActivate()) {
    // A refused tool leaves the tool in the hand as it was, its action checked again.
    if (QAction* action = ActionOf(*active_)) action->setChecked(true);
    return;
  }
  // The old tool ends its gesture and drops its preview while it is still active_. Picking the
  // tool already in the hand takes the same steps, so it starts afresh and ActiveChanged is called
  // again.
  active_->Deactivate();
  active_->ClearPreview();
  active_ = &tool;
  tool.Activate();
  if (QAction* action = ActionOf(tool)) action->setChecked(true);
  MapCanvas* canvas = context_.MapView.Canvas;
  // An arrow counts as no cursor of the tool's own, so the canvas falls back to the one it
  // inherits.
  if (tool.Cursor().shape() == Qt::ArrowCursor) {
    canvas->unsetCursor();
  } else {
    canvas->setCursor(tool.Cursor());
  }
  ShowPreview();
  if (ActiveChanged) ActiveChanged(tool);
}

void ToolManager::ActivateSelect() { Activate(*select_); }

void ToolManager::Route() {
  MapCanvas* canvas = context_.MapView.Canvas;
  canvas->OnMousePress = [this](QMouseEvent* e) { Press(e); };
  canvas->OnMouseMove = [this](QMouseEvent* e) { Move(e); };
  canvas->OnMouseRelease = [this](QMouseEvent* e) { Release(e); };
  canvas->OnKeyRelease = [this](QKeyEvent* e) { KeyReleased(e); };
  canvas->OnLeave = [this] {
    if (Ready()) active_->Leave();
  };
  context_.MapView.PaintToolPreview = [this](QPainter& painter) {
    active_->PaintPreview(painter, context_.MapView);
  };
}

bool ToolManager::Ready() const { return context_.MapView.ScenarioLoaded(); }

ToolEvent ToolManager::EventOf(QMouseEvent* e) const {
  ToolEvent event;
  event.At = e->position().toPoint();
  event.Cell = PointerToCell(context_.View, context_.Model(), event.At.x(), event.At.y());
  event.Button = e->button();
  event.Buttons = e->buttons();
  event.Modifiers = e->modifiers();
  event.Global = e->globalPosition().toPoint();
  return event;
}

void ToolManager::Press(QMouseEvent* e) {
  if (!Ready()) return;
  const ToolEvent event = EventOf(e);
  // The press's cell counts even when no move came before it.
  context_.View.CurrentCell = static_cast<uint16_t>(event.Cell);
  if (PointerMoved) PointerMoved(event.Cell);
  if (event.Button == Qt::LeftButton && (event.Modifiers & Qt::ShiftModifier) && active_ != area_) {
    shiftArea_ = true;
    area_->Press(event);
    return;
  }
  active_->Press(event);
  ShowPreview();
}

void ToolManager::Move(QMouseEvent* e) {
  if (!Ready()) return;
  const ToolEvent event = EventOf(e);
  context_.View.CurrentCell = static_cast<uint16_t>(event.Cell);
  if (PointerMoved) PointerMoved(event.Cell);
  // The flag decides, not the Shift key, so letting go of Shift midway leaves the drag with the
  // area tool.
  if (shiftArea_) {
    area_->Move(event);
    return;
  }
  active_->Move(event);
  ShowPreview();
}

void ToolManager::Release(QMouseEvent* e) {
  if (!Ready()) return;
  const ToolEvent event = EventOf(e);
  if (shiftArea_) {
    area_->Release(event);
    // While the area tool reports that it is still dragging, later moves and releases keep going
    // to it.
    shiftArea_ = area_->Dragging();
    return;
  }
  active_->Release(event);
  ShowPreview();
  // A right click puts any tool but the select tool down.
  if (event.Button == Qt::RightButton && active_ != select_) ActivateSelect();
}

void ToolManager::KeyReleased(QKeyEvent* e) {
  // A held key can send repeated releases; only the final one counts.
  if (e->isAutoRepeat() || !Ready()) return;
  // Ctrl+W, Ctrl+Z and the like are the menus' shortcuts.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  // With the select tool active, Escape goes on to that tool's own key handling.
  if (e->key() == Qt::Key_Escape && active_ != select_) {
    ActivateSelect();
    return;
  }
  // The selection's keys (Delete, W, Z) work with every tool.
  if (!active_->KeyReleased(e->key()) && active_ != select_) select_->KeyReleased(e->key());
  ShowPreview();
}

void ToolManager::ShowPreview() { context_.MapView.SetPlacementCursor(active_->Preview()); }

}  // namespace brindle
