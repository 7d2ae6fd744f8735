#pragma once
// The map's tools and which one is in the hand. The manager takes the map canvas's input,
// keeps the cell under the pointer, hands the events to the active tool and shows that tool's
// cursor and preview. Exactly one tool is active; the select tool is the one the others fall
// back to (Escape, a right click). Each tool has a checkable action in one exclusive group, with
// the tool's key, for the window's tool bar and menu.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/tools/map_tool.h"
#include "app/tools/terrain_shapes.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QMouseEvent;

namespace brindle {

class AreaTool;
class FillTool;
class PaintTerrainTool;
class PlaceObjectTool;
class SelectTool;
class SmudgeTool;
class TerrainObjectTool;
class WaypointTool;

class ToolManager : public QObject {
  Q_OBJECT

 public:
  // Takes the canvas's mouse and key handlers. The context's references outlive the manager.
  ToolManager(ScenarioDocument& document, const Catalogue& tables, MapViewState& view,
              PreparedArt& art, PictureSource& pictures, MapViewWidget& mapView, ToolHost& host,
              QObject* parent = nullptr);
  ~ToolManager() override;

  MapTool& Active() const { return *active_; }
  // Puts the active tool down (its gesture ends) and takes tool; tool may be the active one.
  void Activate(MapTool& tool);
  void ActivateSelect();

  SelectTool& Select() const { return *select_; }
  PlaceObjectTool& PlaceObject() const { return *place_; }
  PaintTerrainTool& Paint() const { return *paint_; }
  FillTool& Fill() const { return *fill_; }
  AreaTool& Area() const { return *area_; }
  TerrainObjectTool& TerrainObjects() const { return *terrain_; }
  WaypointTool& Waypoints() const { return *waypoints_; }
  SmudgeTool& Smudges() const { return *smudges_; }
  TerrainShapes& Shapes() { return shapes_; }

  QActionGroup* Actions() const { return actions_; }
  QAction* ActionOf(const MapTool& tool) const;

  // After the pointer's cell changed: the status bar follows.
  std::function<void(int cell)> PointerMoved;
  // After another tool became active.
  std::function<void(MapTool& tool)> ActiveChanged;

 private:
  template <class T, class... Extra>
  T* Add(Extra&... extra);
  void Route();
  bool Ready() const;
  ToolEvent EventOf(QMouseEvent* e) const;
  void Press(QMouseEvent* e);
  void Move(QMouseEvent* e);
  void Release(QMouseEvent* e);
  void KeyReleased(QKeyEvent* e);
  void ShowPreview();

  TerrainShapes shapes_;
  ToolContext context_;
  std::vector<std::unique_ptr<MapTool>> tools_;
  std::vector<QAction*> toolActions_;
  QActionGroup* actions_ = nullptr;
  SelectTool* select_ = nullptr;
  PlaceObjectTool* place_ = nullptr;
  PaintTerrainTool* paint_ = nullptr;
  FillTool* fill_ = nullptr;
  AreaTool* area_ = nullptr;
  TerrainObjectTool* terrain_ = nullptr;
  WaypointTool* waypoints_ = nullptr;
  SmudgeTool* smudges_ = nullptr;
  MapTool* active_ = nullptr;
  // A Shift+drag selects an area whichever tool is active.
  bool shiftArea_ = false;
};

}  // namespace brindle
