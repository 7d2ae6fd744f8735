#pragma once
// Selecting and moving what is on the map: a click selects the unit, kept entry, waypoint and
// cell trigger under the pointer (or else a terrain object), a drag of the selected unit or of a
// terrain object moves it, a right click opens the map menu, Delete removes the selection.

#include <functional>

#include "app/tools/map_tool.h"

namespace brindle {

class SelectTool : public MapTool {
 public:
  using MapTool::MapTool;
  QString Name() const override { return "Select"; }
  QKeySequence Shortcut() const override { return QKeySequence("S"); }
  QCursor Cursor() const override { return Qt::ArrowCursor; }

  void Press(const ToolEvent& e) override;
  void Move(const ToolEvent& e) override;
  void Release(const ToolEvent& e) override;
  bool KeyReleased(int key) override;

  // Edits of a selected placed object, from the toolbar, the properties dialog and the Delete
  // command; each is one step, drawn here. False when nothing changed.
  bool EditUnit(int index, const char* name, const std::function<void(PlacedObject&)>& change,
                unsigned long long gesture = 0);
  bool StoreUnitProperties(int index, bool repair, int directionButton, bool base);
  void DeleteUnit(int index);
  void DeleteKept(const KeptRef& kept);

  // The selected terrain object, -1 for none (it is selected while its frame shows).
  int SelectedTerrain() const;
  void SelectTerrain(int index);
  void Forget();

 private:
  bool PressTerrain(const ToolEvent& e);
  void ReleaseUnit(const ToolEvent& e);
  int UnitDragTarget(int cell) const;
  void MoveSelectedTerrain(int cell);
  void DeleteSelectedTerrain();

  // A press on the selected unit may become a move.
  int dragUnit_ = -1;
  int dragFromCell_ = -1;
  bool draggingUnit_ = false;
  // A press on a terrain object selects it and may become a move.
  int selectedTerrain_ = -1;
  int dragTerrain_ = -1;
  int dragTerrainFrom_ = -1;
  bool draggingTerrain_ = false;
};

}  // namespace brindle
