#pragma once
// TMap: the main window with the map, its menus, toolbar and status bar.

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/game_directories.h"
#include "mapview/map_editing.h"
#include "mapview/map_view_state.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "missions/options_file.h"
#include "model/edit_history.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_edits.h"
#include "model/scenario_model.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDockWidget;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QSlider;
class QStatusBar;
class QToolButton;
class QUrl;

namespace brindle {

class TForm1;
class TForm2;
class TForm3;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TUnitChooser;
class TMapView;
class TMapTools;
class TOpenF;
class ProblemList;
class StartPage;
class THelpWindow;
class TStats;
class TTeamListPage;
class TTriggerListPage;

// What the application owns and hands to its main window; all of it outlives the window.
struct EditorContext {
  const AppPaths& Paths;
  const Catalogue& Tables;
  Scenario& Model;
  MapViewState& View;
  PreparedArt& Art;
  PictureSource& Pictures;
  EditHistory& History;
  GameDirectories& Directories;
  Feedback& Messages;
};

inline constexpr const char* kUnsavedQuestion =
    "The scenario has changes that are not saved.\rSave them now?";

class TMap : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMap(EditorContext context, QWidget* parent = nullptr);
  ~TMap() override;

  // TStats comes right after the main window: the directory options are read while only these
  // two exist. Then the other windows, the Scenario Explorer last.
  void CreateStatisticsWindow();
  // progress is the about and progress window, made third, between TStats and Edit Values.
  void CreateLaterWindows(TForm3& progress);

  // Commands, named after their menu items.
  void Scenarioffnen1Click();
  void Scenariospeichern1Click();  // "Save Scenario...": asks for the file
  void Speichern1Click();          // "Save": the open file's own path
  void Hintergrundimportieren1Click();
  void Beenden1Click();
  void Undo1Click();
  void Redo1Click();
  void AlleEinheiten1Click();
  void AlleWegpunkte1Click();
  void AlleZelltrigger1Click();
  void AlleTrigger1Click();
  void AlleTeams1Click();
  void Wegpunkte1Click(QAction* item);  // the four filter items
  void Alle1Click();
  void Keine1Click();
  void Aktualisieren1Click();
  void InAlarmstufeRotinstallieren1Click();  // "Scenario Manager..."
  void Allgemein1Click(int tag);             // the five Edit Values items, tag = page
  void WegpunkteZelltrigger1Click();         // F5
  void Statistiken1Click();                  // F9
  // Where a double-clicked finding leads: the map centred on a cell, or a team type's row.
  void GoToCell(int cell);
  void OpenTeam(int team);

  // Opens a file as the user asks for it (command line, drop, recent list): unsaved changes
  // are asked about first. False when nothing was opened.
  bool OpenFile(const std::filesystem::path& path);
  // Reads ScenarioPath into the model and refreshes every view.
  bool OpenScenario(const std::filesystem::path& path);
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

  TMapView* MapView = nullptr;
  TMapTools* Tools = nullptr;  // new scenarios, painting, terrain objects, copy and paste, zoom

  QMenu* Datei1 = nullptr;
  QMenu* RecentScenarios1 = nullptr;
  QMenu* Bearbeiten1 = nullptr;
  QMenu* Loeschen1 = nullptr;
  QMenu* Filter1 = nullptr;
  QMenu* Ansicht1 = nullptr;
  QMenu* Tools1 = nullptr;
  QMenu* Hilfe1 = nullptr;

  QAction* Scenarioffnen1 = nullptr;
  QAction* Speichern1 = nullptr;
  QAction* Scenariospeichern1 = nullptr;
  QAction* InAlarmstufeRotinstallieren1 = nullptr;
  QAction* Hintergrundimportieren1 = nullptr;
  QAction* Beenden1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QAction* AlleEinheiten1 = nullptr;
  QAction* AlleWegpunkte1 = nullptr;
  QAction* AlleZelltrigger1 = nullptr;
  QAction* AlleTrigger1 = nullptr;
  QAction* AlleTeams1 = nullptr;
  QAction* Alles1 = nullptr;
  QAction* Keine1 = nullptr;
  QAction* Einheiten1 = nullptr;
  QAction* Zelltrigger1 = nullptr;
  QAction* Wegpunkte1 = nullptr;
  QAction* Terrain1 = nullptr;
  QAction* Allgemein1 = nullptr;
  QAction* Teams1 = nullptr;
  QAction* Trigger1 = nullptr;
  QAction* Lnder1 = nullptr;
  QAction* Karteninfo1 = nullptr;
  QAction* WegpunkteZelltrigger1 = nullptr;
  QAction* bersichtskarte1 = nullptr;
  QAction* Statistiken1 = nullptr;
  QAction* Aktualisieren1 = nullptr;
  QAction* RulesEditor1 = nullptr;
  QAction* Karteneditor1 = nullptr;
  QAction* AlarmstufeRot1 = nullptr;
  QAction* Liesmich1 = nullptr;
  QAction* Disclaimer1 = nullptr;
  QAction* ber1 = nullptr;

  QWidget* Panel1 = nullptr;  // the tool bar of what to place
  QToolButton* OpenB = nullptr;
  QToolButton* SaveB = nullptr;
  QToolButton* HelpB = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* StatusPanels[6] = {};

  TOpenF* Explorer() const { return explorer_; }
  THelpWindow* Help() const { return help_; }
  TStats* Statistics() const { return stats_; }
  TForm1* Values() const { return values_; }
  TForm2* TeamWizard() const { return teamWizard_; }
  TForm5* TriggerWizard() const { return triggerWizard_; }
  TTriggerListPage* TriggerPage() const { return triggerPage_; }
  TTeamListPage* TeamPage() const { return teamPage_; }
  TForm6* Manager() const { return manager_; }

  // --- Editing on the map ---
  void KartePMouseMove(int px, int py);
  void KartePMouseDown(Qt::MouseButton button, int px, int py);
  void KartePMouseUp(Qt::MouseButton button, int px, int py);
  void KartePClick();  // SelectAtCursor
  void PopupMenu1Popup();
  void SelectAtCursor();
  void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
  void IconTyp1Click(int kind);  // the four kind buttons
  void FillUnitChooser(int kind);
  void IconCClick();
  void IconCDrawItem(QPainter& painter, int item, const QRect& rect) const;
  void ShowSelectedUnit(int index);
  void ActionCChange();
  void CountryCChange();
  void TriggerCChange();
  void HealthTChange();
  void UnitZoomBClick();
  void ToTriggerBClick();
  void EigenschaftClick();
  void EditObjClick();
  void Gebude3Click();
  // Removes placed object index with a partial redraw of its footprint.
  void DeleteUnit(int index);
  void bersichtskarte1Click();

  bool PlacingMode() const { return placing_; }
  int ChooserKind() const { return chooserKind_; }
  std::vector<QImage> ChooserPictures;
  // The selected kept entry (an object the catalogue lacks), when one is.
  std::optional<KeptRef> SelectedKept() const { return selectedKept_; }

  // Calls forward to windows wired by their own issues; unset, they do nothing.
  std::function<void(int trigger)> ShowTrigger;  // the trigger page of Edit Values
  std::function<int(TForm9&)> RunProperties;     // the modal run; tests answer it

  TForm7* Waypoints() const { return waypoints_; }
  TForm8* Minimap() const { return minimap_; }
  TForm9* Properties() const { return properties_; }

  // The docks around the map; hidden while nothing is open, their layout kept between runs.
  QDockWidget* MinimapDock = nullptr;
  QDockWidget* WaypointsDock = nullptr;
  ProblemList* Problems = nullptr;
  QAction* Problems1 = nullptr;  // View > Problems
  StartPage* Start = nullptr;    // over the map area while nothing is open
  // Every dock of the window, in the order the View menu lists them.
  QList<QDockWidget*> Docks() const;
  // Stores the window's geometry and (once a map has been shown) the docks' layout.
  void SaveLayout() const;

  QToolButton* IconTyp[4] = {};  // IconTyp1..IconTyp4, tags 1..4
  QButtonGroup* IconTypGroup = nullptr;
  TUnitChooser* IconC = nullptr;
  QLabel* TypL = nullptr;
  QComboBox* ActionC = nullptr;
  QComboBox* CountryC = nullptr;
  QComboBox* TriggerC = nullptr;
  QSlider* HealthT = nullptr;
  QToolButton* PropertyB = nullptr;
  QToolButton* UnitZoomB = nullptr;
  QToolButton* ToTriggerB = nullptr;

  QMenu* PopupMenu1 = nullptr;
  QAction* Gebude3 = nullptr;       // Delete: Units (del)
  QAction* Zelltrigger3 = nullptr;  // Delete: CellTrigger (z)
  QAction* Wegpunkt3 = nullptr;     // Delete: Waypoint (w)
  QAction* Zelltrigger2 = nullptr;  // New: CellTrigger
  QAction* Wegpunkt2 = nullptr;     // New: Waypoint
  QAction* EditObj = nullptr;
  QAction* Eigenschaft = nullptr;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TMapTools;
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
  void ConnectMapArea();
  void ConnectWaypointsWindow();
  void CreateEditValues();
  void CreateScenarioManager();
  // Which window handed a step: that window shows it already and keeps what the user typed.
  enum class StepSource { None, Values, Triggers, Teams, Waypoints, Manager };
  void HandWindowStep(EditStep step, StepSource source);
  void RefreshWindows(StepSource source);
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
  // With nothing open the docks hide; a map brings back the ones the user had shown.
  void ShowMapDocks(bool show);
  void ScrollViewToCell(int cell);
  // A step already applied by an edit that drew its own change.
  void RecordStep(EditStep step);
  void AfterEdit();
  ToolbarChoice CurrentChoice() const;
  void EditSelected(const char* name, const std::function<void(TUnits&)>& change);
  void PushPendingHealth();
  void ClearSelection();
  void ShowNoSelection();
  void ShowKeptSelection();
  void UpdateSelectionFrame();
  void EndPlacing();
  void PlaceAtCursor();
  void RedrawFootprint(int cell, RegionSize region);
  void DeleteSelectedKept();
  void UpdateStatusTexts(int cell);
  void DrawDragCursor(int px, int py);
  QRect CursorRectAt(int px, int py) const;
  int DragTarget(int px, int py) const;
  QAction* Item(QMenu* menu, const QString& caption, const QString& hint,
                const QKeySequence& shortcut = {});

  bool SaveTo(const std::filesystem::path& path);
  void ApplyStep(EditStep step);
  void AfterModelChange();
  void UpdateCaption();
  void UpdateUndoItems();
  void SyncFiltersFromItems();
  void RememberRecent(const std::filesystem::path& path);
  void ShowHelpTopic(int topic);
  bool AskToQuit();

  EditorContext c_;
  ParamReferences references_;
  TOpenF* explorer_ = nullptr;
  THelpWindow* help_ = nullptr;
  TForm3* progress_ = nullptr;
  TStats* stats_ = nullptr;
  TForm1* values_ = nullptr;
  TForm2* teamWizard_ = nullptr;
  TForm5* triggerWizard_ = nullptr;
  TTriggerListPage* triggerPage_ = nullptr;
  TTeamListPage* teamPage_ = nullptr;
  TForm6* manager_ = nullptr;
  QStringList recent_;
  bool quitting_ = false;  // Exit answered Yes: closing asks nothing more

  TForm7* waypoints_ = nullptr;
  TForm8* minimap_ = nullptr;
  TForm9* properties_ = nullptr;
  QList<QDockWidget*> shownDocks_;  // the docks to show when a map opens
  bool docksShown_ = false;
  bool placing_ = false;
  int chooserKind_ = 1;
  int chosenItem_ = 0;
  QPoint pointer_;
  QPoint previousPointer_;
  std::optional<KeptRef> selectedKept_;
  // A press on the selected object may become a move.
  int dragUnit_ = -1;
  int dragFromCell_ = -1;
  bool dragging_ = false;
  Qt::MouseButton pressed_ = Qt::NoButton;
  // The health track bar records one step per drag, handed over at its release.
  std::optional<EditStep> pendingHealth_;
  bool fillingToolbar_ = false;
};

}  // namespace brindle
