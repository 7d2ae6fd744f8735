#pragma once
// The main window's authoring panels around the map tools: File > New Scenario, the terrain
// palette and the terrain object dock that choose what the paint, fill and terrain object tools
// put down, copy and paste of the selected area, and the zoom. The tools themselves are in
// app/tools/, each in its own file, behind the ToolManager.

#include <QObject>
#include <functional>
#include <optional>

#include "app/main_window.h"
#include "app/tools/smudge_tool.h"
#include "mapview/map_clipboard.h"
#include "mapview/map_painting.h"
#include "model/new_scenario.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QToolButton;

namespace brindle {

class MainWindow;
class TerrainPalette;
class ToolManager;
class MapTool;

class MapTools : public QObject {
  Q_OBJECT

 public:
  // Adds its menu items, docks and status fields to the window.
  MapTools(MainWindow& window, const EditorContext& context, ToolManager& tools);

  enum class Mode { Objects, Paint, PlaceTerrain, SelectArea, Smudge };
  // Which kind of tool is in the hand: placing and selecting objects, waypoints and cell
  // triggers all count as Objects.
  Mode CurrentMode() const;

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
  static constexpr int kDeleteSmudges = SmudgeTool::kDeleteSmudges;
  void ChooseAreaSelection();
  // Back to selecting objects from a painting, terrain or area tool; a stroke under way ends as
  // one step. Placing objects goes on.
  void EndTool();
  // Another document came: the area and the terrain object selected belonged to the old one.
  void ForgetSelection();

  void copyArea();   // Ctrl+C: the selected area into the system clipboard as text
  void pasteArea();  // Ctrl+V: the clipboard's area with its top-left at the cell under the pointer
  void zoomIn();
  void zoomOut();

  // The area selected, in grid cells; Width 0 for none.
  AreaRect SelectedArea() const;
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
  // The palette and the terrain object list follow the open map's theater.
  void SyncTheater();
  // The palette's templates for the theater SyncTheater last took, once, when it shows.
  void ListPaletteTemplates();
  void BuildSmudgeChoice(QWidget* parent);
  // Choosing a tool from a panel ends placing objects, with its selection.
  void Take(MapTool& tool);
  void FollowActiveTool(MapTool& tool);
  void ShowZoom(int percent);

  MainWindow& w_;
  EditorContext c_;
  ToolManager& tools_;
  int paletteTheater_ = -1;
  bool paletteUnlisted_ = false;  // the palette lists another theater's templates, or none
};

}  // namespace brindle
