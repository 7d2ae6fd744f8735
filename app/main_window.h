#pragma once
// MainWindow: the main window with the map, its menus, toolbar and status bar.

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/game_directories.h"
#include "app/tools/map_tool.h"
#include "editors/param_widgets.h"
#include "mapview/map_editing.h"
#include "mapview/map_view_state.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "missions/options_file.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_document.h"
#include "model/scenario_edits.h"
#include "model/scenario_model.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDockWidget;
class QFileDialog;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;
class QUrl;

namespace brindle {

class EditValuesDialog;
class TeamTypeWizard;
class ProgressWindow;
class TriggerWizardDialog;
class ScenarioManager;
class WaypointsWindow;
class MinimapWindow;
class ObjectPropertiesDialog;
class UnitChooser;
class MapViewWidget;
class MapTools;
class ToolManager;
class ScenarioExplorer;
class ProblemList;
class StartPage;

class HelpWindow;
class StatisticsWindow;
struct StartupScenario;
class TeamListPage;
class TriggerListPage;

// What the application owns and hands to its main window; all of it outlives the window.
struct EditorContext {
  const AppPaths& Paths;
  const Catalogue& Tables;
  ScenarioDocument& Document;
  Scenario& Model;  // Document's model
  MapViewState& View;
  PreparedArt& Art;
  PictureSource& Pictures;
  GameDirectories& Directories;
  Feedback& Messages;
};

// Save As: single player (.ini) or multiplayer (.mpr) scenarios, at the current file, or in the
// missions folder for a scenario that has none yet.
void SetUpSaveDialog(QFileDialog& dialog, const std::string& current, const std::string& missions);

inline constexpr const char* kUnsavedQuestion =
    "The scenario has changes that are not saved.\rSave them now?";

// The main window creates the map's tools and shows which is active; the tools ask it what
// ToolHost offers.
class MainWindow : public QMainWindow, public ToolHost {
  Q_OBJECT

 public:
  explicit MainWindow(EditorContext context, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The waypoints window and the minimap in their docks, with the problem list: parts of this
  // window, made before it shows.
  void CreateDocks();
  // The dialogs, in their order: statistics and options, the about and progress window (which
  // makeProgress gives, the application owning it), help, Edit Values with its wizards, the
  // Scenario Manager, the properties and the Scenario Explorer last. They are made once this
  // window's first picture is on screen, or before when a command needs one; the accessors
  // below make them too.
  void CreateDialogsWhenShown(std::function<ProgressWindow&()> makeProgress);
  void EnsureDialogs();

  // Commands, named after their menu items.
  void openScenario();
  void saveScenarioAs();  // "Save Scenario...": asks for the file
  void saveScenario();    // "Save": the open file's own path
  void importMap();
  void quit();
  void undo();
  void redo();
  void deleteAllUnits();
  void deleteAllWaypoints();
  void deleteAllCellTriggers();
  void deleteAllTriggers();
  void deleteAllTeamTypes();
  void toggleFilter(QAction* item);  // the four filter items
  void showAllObjects();
  void showNoObjects();
  void refreshMap();
  void openScenarioManager();    // "Scenario Manager..."
  void editValues(int tag);      // the five Edit Values items, tag = page
  void toggleWaypointsWindow();  // F5
  void showStatistics();         // F9
  // Where a double-clicked finding leads: the map centred on a cell, or a team type's row.
  void GoToCell(int cell);
  void OpenTeam(int team);

  // Opens a file as the user asks for it (command line, drop, recent list): unsaved changes
  // are asked about first. False when nothing was opened.
  bool OpenFile(const std::filesystem::path& path);
  // Reads ScenarioPath into the model and refreshes every view.
  bool OpenScenario(const std::filesystem::path& path);
  // A file start-up has read already (the command line's, before the window shows): taken as
  // OpenScenario takes what it reads, without the progress window, with the map start-up drew
  // (or drawn now), and made editable. False, after the box, when its pictures cannot be
  // prepared: the program cannot go on.
  bool OpenReadScenario(StartupScenario&& read);
  void EnableEditing();
  bool OpenDroppedUrls(const QList<QUrl>& urls);
  // Save, Discard or Cancel for unsaved changes; true when the caller may go on.
  bool ConfirmDiscardChanges();

  bool ScenarioLoaded() const;
  void RefreshRecentMenu();
  // The start page's sentence about the game's folders, from the directory options.
  void UpdateStartNotice();
  QStringList RecentScenarios() const { return recent_; }

  // The file dialogs; tests answer them. An empty text means the user cancelled.
  std::function<QString()> AskSavePath;
  std::function<QString()> AskImportPath;

  MapViewWidget* MapView = nullptr;
  ToolManager* Toolbox = nullptr;  // the tools on the map, one of them active
  MapTools* Tools = nullptr;       // new scenarios, the terrain palettes, copy and paste, zoom
  QToolBar* ToolBar = nullptr;     // a checkable action for each tool

  QMenu* FileMenu = nullptr;
  QMenu* RecentMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* DeleteMenu = nullptr;
  QMenu* FilterMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* ToolsMenu = nullptr;
  QMenu* HelpMenu = nullptr;

  QAction* OpenScenarioAction = nullptr;
  QAction* SaveAction = nullptr;
  QAction* SaveAsAction = nullptr;
  QAction* ScenarioManagerAction = nullptr;
  QAction* ImportMapAction = nullptr;
  QAction* ExitAction = nullptr;
  QAction* UndoAction = nullptr;
  QAction* RedoAction = nullptr;
  QAction* DeleteAllUnitsAction = nullptr;
  QAction* DeleteAllWaypointsAction = nullptr;
  QAction* DeleteAllCellTriggersAction = nullptr;
  QAction* DeleteAllTriggersAction = nullptr;
  QAction* DeleteAllTeamTypesAction = nullptr;
  QAction* ShowAllAction = nullptr;
  QAction* ShowNoneAction = nullptr;
  QAction* ShowUnitsAction = nullptr;
  QAction* ShowCellTriggersAction = nullptr;
  QAction* ShowWaypointsAction = nullptr;
  QAction* ShowTerrainAction = nullptr;
  QAction* BasicValuesAction = nullptr;
  QAction* TeamTypesAction = nullptr;
  QAction* TriggersAction = nullptr;
  QAction* CountriesAction = nullptr;
  QAction* MapInfoAction = nullptr;
  QAction* WaypointsWindowAction = nullptr;
  QAction* MinimapAction = nullptr;
  QAction* StatisticsAction = nullptr;
  QAction* RefreshAction = nullptr;
  QAction* RulesEditorAction = nullptr;
  QAction* TerrainEditorAction = nullptr;
  QAction* RunGameAction = nullptr;
  QAction* HelpContentsAction = nullptr;
  QAction* QuestionsAction = nullptr;
  QAction* AboutAction = nullptr;

  QWidget* ToolbarPanel = nullptr;  // the tool bar of what to place
  QToolButton* OpenButton = nullptr;
  QToolButton* SaveButton = nullptr;
  QToolButton* HelpButton = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* StatusPanels[6] = {};

  ScenarioExplorer* Explorer() { return EnsureDialogs(), explorer_; }
  HelpWindow* Help() { return EnsureDialogs(), help_; }
  StatisticsWindow* Statistics() { return EnsureDialogs(), stats_; }
  EditValuesDialog* Values() { return EnsureDialogs(), values_; }
  TeamTypeWizard* TeamWizard() { return EnsureDialogs(), teamWizard_; }
  TriggerWizardDialog* TriggerWizard() { return EnsureDialogs(), triggerWizard_; }
  TriggerListPage* TriggerPage() { return EnsureDialogs(), triggerPage_; }
  TeamListPage* TeamPage() { return EnsureDialogs(), teamPage_; }
  ScenarioManager* Manager() { return EnsureDialogs(), manager_; }

  // --- Editing on the map: what the tools ask of the window ---
  void SelectAtCursor() override;
  void ShowPlacedUnit(int index) override;
  void ClearSelection() override;
  void UpdateSelectionFrame() override;
  void ShowSelectedName(const QString& name) override;
  void OpenMapMenu(QPoint global) override;
  bool MapKeyReleased(int key) override;  // Delete, W and Z
  ToolbarChoice CurrentChoice() const override;
  void RedrawFootprint(int cell, RegionSize region) override;
  void AddWaypointAt(int cell) override;
  void AddCellTriggerAt(int cell) override;
  void ShowRefusal(std::string_view caption, std::string_view text) override;
  // Opening or making a scenario: what belonged to the old one (wizards, selections, the tool
  // in the hand) goes, then the document takes the new model.
  void ReplaceDocument(Scenario&& model);
  // The new document's picture sized to its rectangle, before it is drawn.
  void SizeMapPicture();

  void showMapMenu();         // the map menu's items for what lies under the pointer
  void chooseKind(int kind);  // the four kind buttons
  void FillUnitChooser(int kind);
  void objectChosen();
  void drawChooserItem(QPainter& painter, int item, const QRect& rect) const;
  void ShowSelectedUnit(int index);
  void actionChanged();
  void countryChanged();
  void triggerChanged();
  void healthChanged();
  void zoomToUnit();
  void goToTrigger();
  void editProperties();
  void editWaypoint();
  void deleteSelectedUnit();
  // Removes placed object index with a partial redraw of its footprint.
  void DeleteUnit(int index);
  void toggleMinimap();

  bool PlacingMode() const;
  int ChooserKind() const { return chooserKind_; }
  std::vector<QImage> ChooserPictures;
  // The selected kept entry (an object the catalogue lacks), when one is.
  std::optional<KeptRef> SelectedKept() const { return selectedKept_; }

  // Calls forward to windows wired by their own issues; unset, they do nothing.
  std::function<void(int trigger)> ShowTrigger;               // the trigger page of Edit Values
  std::function<int(ObjectPropertiesDialog&)> RunProperties;  // the modal run; tests answer it

  WaypointsWindow* Waypoints() const { return waypoints_; }
  MinimapWindow* Minimap() const { return minimap_; }
  ObjectPropertiesDialog* Properties() { return EnsureDialogs(), properties_; }

  // The docks around the map; hidden while nothing is open, their layout kept between runs.
  QDockWidget* MinimapDock = nullptr;
  QDockWidget* WaypointsDock = nullptr;
  ProblemList* Problems = nullptr;
  QAction* Problems1 = nullptr;  // View > Problems
  // Over the map area while nothing is open; made by CreateStartPage, which a window that
  // shows with a map at once never needs.
  StartPage* Start = nullptr;
  void CreateStartPage();

  // Every dock of the window, in the order the View menu lists them.
  QList<QDockWidget*> Docks() const;
  // Stores the window's geometry and (once a map has been shown) the docks' layout.
  void SaveLayout() const;

  QToolButton* KindButtons[4] = {};  // KindButtons[0]..KindButtons[3], tags 1..4
  QButtonGroup* KindButtonGroup = nullptr;
  UnitChooser* ObjectChooser = nullptr;
  QLabel* TypeLabel = nullptr;
  QComboBox* ActionCombo = nullptr;
  QComboBox* CountryCombo = nullptr;
  QComboBox* TriggerCombo = nullptr;
  QSlider* HealthSlider = nullptr;
  QToolButton* PropertiesButton = nullptr;
  QToolButton* ZoomToUnitButton = nullptr;
  QToolButton* ToTriggerButton = nullptr;

  QMenu* MapMenu = nullptr;
  QAction* DeleteUnitAction = nullptr;         // Delete: Units (del)
  QAction* DeleteCellTriggerAction = nullptr;  // Delete: CellTrigger (z)
  QAction* DeleteWaypointAction = nullptr;     // Delete: Waypoint (w)
  QAction* NewCellTriggerAction = nullptr;     // New: CellTrigger
  QAction* NewWaypointAction = nullptr;        // New: Waypoint
  QAction* EditWaypointAction = nullptr;
  QAction* PropertiesAction = nullptr;

 protected:
  bool event(QEvent* event) override;
  // Delete, W and Z reach the map from anywhere in this window but a text field.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildFileMenu();
  void BuildEditMenu();
  void BuildFilterMenu();
  void BuildViewMenu();
  void BuildToolsAndHelpMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void BuildObjectToolbar();
  void BuildPopupMenu();
  void CreateTools();
  void ConnectWaypointsWindow();
  // StatisticsWindow comes first of the dialogs.
  void CreateStatisticsWindow();
  void CreateEditValues();
  void CreateScenarioManager();
  // A window's steps go to the document with the window as their source: it shows the change
  // already and keeps what the user typed.
  template <class W>
  StepSink StepsFrom(W* const& window) {
    return [this, &window](EditStep&& step) { c_.Document.Apply(std::move(step), window); };
  }
  // Every view follows the document's changes from here, one listener each.
  void ListenToDocument();
  void ListenWith(ScenarioDocument::Listener listener);
  void FollowChange(const DocumentChange& change);
  void RefreshWindows(const DocumentChange& change);
  void RefreshToolbarSelection();
  // The Links columns count the references objects on the map hold: map edits refill the pages
  // while Edit Values shows them, else before it shows them next.
  void RefreshRecordPages();
  void CloseWizards();
  // OpenScenario's "Fill Lists": every list from the new scenario, nothing selected in them.
  void FillListsAfterOpen();
  // The map picture follows the rectangle and theater before a full redraw.
  void RedrawAfterMapChange();
  void RevealValues(int page);
  // The minimap, waypoints and problem docks, then the stored layout of every dock.
  void BuildDocks();
  void DecorateToolActions();
  // With nothing open the docks hide; a map brings back the ones the user had shown.
  void ShowMapDocks(bool show);
  void ScrollViewToCell(int cell);
  void EditSelected(const char* name, const std::function<void(PlacedObject&)>& change,
                    unsigned long long gesture = 0);
  void ShowNoSelection();
  void ShowKeptSelection();
  // The toolbar's owner, order and trigger, filled and enabled for the next placement.
  void ShowPlacementChoices();
  void UpdateStatusTexts(int cell);
  // The status bar after a change, and empty for another file.
  void RefreshStatusTexts();
  void ClearStatusTexts();
  QAction* Item(QMenu* menu, const QString& caption, const QString& hint,
                const QKeySequence& shortcut = {});

  bool SaveTo(const std::filesystem::path& path);
  // The open file's size and time as read or last saved here; a save over it asks first when
  // another program has changed it since.
  struct DiskStamp {
    std::filesystem::path Path;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};
  };
  void RememberDiskStamp(const std::filesystem::path& path);
  // The model read from path becomes the document, its picture sized for the full redraw that
  // follows.
  void TakeScenario(Scenario&& loaded, const std::filesystem::path& path);
  bool ChangedOnDisk(const std::filesystem::path& path) const;
  // A file the loader would refuse for its size: said at once, before anything is touched.
  bool RefusedForSize(const std::filesystem::path& path);
  void UpdateCaption();
  void UpdateUndoItems();
  void SyncFiltersFromItems();
  // The path goes first in the recent list, which is written at once or, storeNow false, by
  // StoreRecent (once the window is on screen, and at the latest when it goes).
  void RememberRecent(const std::filesystem::path& path, bool storeNow = true);
  void StoreRecent();
  void ShowHelpTopic(int topic);
  bool AskToQuit();

  EditorContext c_;
  std::vector<ScenarioDocument::Subscription> listening_;
  ParamReferences references_;
  ScenarioExplorer* explorer_ = nullptr;
  HelpWindow* help_ = nullptr;
  ProgressWindow* progress_ = nullptr;
  StatisticsWindow* stats_ = nullptr;
  EditValuesDialog* values_ = nullptr;
  TeamTypeWizard* teamWizard_ = nullptr;
  TriggerWizardDialog* triggerWizard_ = nullptr;
  TriggerListPage* triggerPage_ = nullptr;
  TeamListPage* teamPage_ = nullptr;
  ScenarioManager* manager_ = nullptr;
  QStringList recent_;
  bool recentUnstored_ = false;
  bool quitting_ = false;  // Exit answered Yes: closing asks nothing more
  std::optional<DiskStamp> diskStamp_;

  WaypointsWindow* waypoints_ = nullptr;
  MinimapWindow* minimap_ = nullptr;
  ObjectPropertiesDialog* properties_ = nullptr;
  std::function<ProgressWindow&()> makeProgress_;
  bool shownAwaited_ = false;  // the dialogs and the recent list wait for the first exposure
  bool dialogsMade_ = false;
  QList<QDockWidget*> shownDocks_;  // the docks to show when a map opens
  bool docksShown_ = false;
  int chooserKind_ = 1;
  std::optional<KeptRef> selectedKept_;
  // Every position of one drag of the health track bar merges into one step.
  unsigned long long healthGesture_ = 0;
  bool fillingToolbar_ = false;
};

}  // namespace brindle
