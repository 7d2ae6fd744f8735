#pragma once
// The map authoring tools of the main window: File > New Scenario, the terrain palette and the
// terrain object dock, painting strokes, placing, moving and deleting terrain objects, the area
// selection with copy and paste through the system clipboard, and the zoom. The map area's
// mouse and key events reach these tools first; what they do not take goes on to the object
// placement of the main window.

#include <QObject>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "mapview/map_clipboard.h"
#include "mapview/map_painting.h"
#include "mapview/terrain_objects.h"
#include "model/new_scenario.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QMouseEvent;
class QKeyEvent;
class QToolButton;

namespace brindle {

class MainWindow;
class TerrainPalette;

class MapTools : public QObject {
  Q_OBJECT

 public:
  // Adds its menu items, docks and status fields to the window and takes the map area's events.
  explicit MapTools(MainWindow& window);

  enum class Mode { Objects, Paint, PlaceTerrain, SelectArea, Smudge };
  Mode CurrentMode() const { return mode_; }

  // File > New Scenario...: unsaved changes asked first, then the dialog (tests answer it).
  void newScenario();
  std::function<std::optional<NewScenarioSettings>()> AskNewScenario;
  // After a tool was taken or put down: the tool bar shows which one is in the hand.
  std::function<void()> ToolChanged;

  // The tools, as the palette, the terrain object list and the area button choose them.
  void ChoosePaintTool(const PaintTool& tool);
  void ChooseTerrainObject(int type);
  // A smudge type 0..14 to place with the left button, or kDeleteSmudges to delete the smudge
  // under it; each click one step.
  void ChooseSmudge(int choice);
  static constexpr int kDeleteSmudges = 15;
  void ChooseAreaSelection();
  // Back to placing and selecting objects; a stroke under way ends as one step.
  void EndTool();

  void copyArea();   // Ctrl+C: the selected area into the system clipboard as text
  void pasteArea();  // Ctrl+V: the clipboard's area with its top-left at the cell under the pointer
  void zoomIn();
  void zoomOut();

  // The area selected, in grid cells; Width 0 for none.
  AreaRect SelectedArea() const { return area_; }
  // The selected terrain object, -1 for none (it is selected while its frame shows).
  int SelectedTerrain() const;

  TerrainPalette* Palette = nullptr;
  QDockWidget* TerrainDock = nullptr;  // terrain objects and the area selection
  QListWidget* TerrainChoiceList = nullptr;
  QComboBox* SmudgeChoice = nullptr;  // craters, scorch marks, bibs; deleting them
  QToolButton* SelectAreaButton = nullptr;
  QAction* NewScenarioAction = nullptr;
  QAction* TerrainPaletteAction = nullptr;
  QAction* TerrainObjectsAction = nullptr;
  QAction* CopyAction = nullptr;   // Copy
  QAction* PasteAction = nullptr;  // Paste
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QComboBox* ZoomCombo = nullptr;    // status bar: 25 %, 50 %, 100 %, 200 %
  QLabel* ClipboardLabel = nullptr;  // status bar: what the last copy or paste did

 private:
  // EndTool without the palette or the tool bar hearing of it: another tool comes next.
  void PutDown();
  void BuildMenuItems();
  void BuildDocks();
  void BuildStatusFields();
  void RouteMapEvents();
  // Theater-dependent tables, prepared once per theater; the palette follows the open map.
  void SyncTheater();
  const TemplateSizeTable& Sizes();
  const TerrainFootprints& Footprints();

  bool Press(QMouseEvent* event);
  bool Move(QMouseEvent* event);
  bool Release(QMouseEvent* event);
  bool KeyUp(QKeyEvent* event);

  int CellAt(QPoint at) const;
  // False, with the box saying why, when the map's terrain may not be edited.
  bool TerrainEditableOrSaid();
  void SetArea(int fromCell, int toCell);
  void RedrawCells(const std::vector<int>& cells);
  void RedrawMapRect(QRect mapRect);
  void Record(EditStep step);
  void FinishStroke();
  void ShowToolCursor(QPoint at);
  QRect TerrainFrame(int index) const;
  void SelectTerrain(int index);
  void PlaceTerrainAt(int cell);
  void ApplySmudgeAt(int cell);
  void BuildSmudgeChoice(QWidget* parent);
  void MoveSelectedTerrain(int cell);
  void DeleteSelectedTerrain();
  void ShowZoom(int percent);

  MainWindow& w_;
  Mode mode_ = Mode::Objects;
  PaintTool tool_;
  int terrainType_ = -1;
  int smudgeChoice_ = -1;
  std::optional<PaintStroke> stroke_;
  std::array<std::optional<TemplateSizeTable>, 2> sizes_;
  std::array<std::optional<TerrainFootprints>, 2> footprints_;
  int paletteTheater_ = -1;

  AreaRect area_;
  int areaFrom_ = -1;
  bool selectingArea_ = false;

  int selectedTerrain_ = -1;
  int dragTerrain_ = -1;
  int dragFrom_ = -1;
  bool draggingTerrain_ = false;
};

}  // namespace brindle
