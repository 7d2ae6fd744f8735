#pragma once
// WaypointsWindow, the waypoints and cell triggers dock, and the operations the map view's popup
// menu and keys share with it. The operations work while the window is hidden; drawing is left
// to the map view, which hears what changed through the signals.

#include <QWidget>
#include <cstdint>

#include "editors/param_widgets.h"
#include "mapview/map_view_state.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

enum class UsedKind { Waypoint, CellTrigger };
bool IsCellUsed(const Scenario& s, UsedKind kind, int cell);
// The lowest waypoint number that names no cell, -1 when all are in use.
int FreeWaypointNumber(const Scenario& s);

class WaypointsWindow : public QWidget {  // the waypoints and cell triggers window
  Q_OBJECT

 public:
  static constexpr int kHelpTopic = 10;
  static constexpr int kWaypointMessage = 18;

  // The selection (SelectedWaypoint, SelectedCellTrigger) is the map view's, shared here.
  WaypointsWindow(Scenario& scenario, const Catalogue& catalogue, MapViewState& view,
                  Feedback& feedback, StepSink steps, QWidget* parent = nullptr);

  // The map's popup and keys. Each hands one step; a refused one hands none.
  // Returns the number given, -1 when refused (message 18 when all numbers are in use).
  int AddWaypoint(int cell);
  void DeleteWaypoint(int number);
  // Returns the new cell trigger's index, -1 when the cell has one already.
  int AddCellTrigger(int cell);
  void DeleteCellTrigger(int index);
  void DeleteAllCellTriggers();
  void DeleteAllWaypoints();

  void FillWaypointList();
  // The list of all cell triggers, with their cells and triggers.
  void FillCellTriggerList();
  void cellTriggerListClicked(QTreeWidgetItem* row);
  // Names of the scenario's triggers in CellTriggerCombo, keeping the chosen one where it still
  // exists.
  void FillTriggerChoice();
  // After a load, an undo or a redo.
  void RefreshFromModel();

  // A selection on the map: the cell-trigger part edits that cell trigger.
  void ShowCellTrigger(int index);
  // "Edit Waypoint": selects the waypoint's row; false when there is no such row.
  bool ShowWaypoint(int number);

  void waypointChosen();
  void waypointNumberChanged();
  void applyWaypoint();
  void cellTriggerNumberChanged();
  void applyCellTrigger();
  void goToTrigger();
  void zoomToWaypoint();
  void zoomToCellTrigger();

  QTreeWidget* WaypointList;
  QTreeWidget* CellTriggerList = nullptr;
  QSpinBox* WaypointSpin;  // a number with up-down arrows
  QPushButton* ApplyWaypointButton;
  QLabel* WaypointLabel;
  QPushButton* ZoomToWaypointButton;
  QSpinBox* CellTriggerSpin;  // a number with up-down arrows
  QComboBox* CellTriggerCombo;
  QPushButton* ApplyCellTriggerButton;
  QLabel* CellTriggerLabel;
  QPushButton* ZoomToCellTriggerButton;
  QPushButton* ToTriggerButton;

 signals:
  // What the map view draws: a new mark at once (whatever its filter says), one cell again, or
  // the whole map.
  void waypointAdded(int number, int cell);
  void cellTriggerAdded(int index, int cell);
  void cellRedrawRequested(int cell);
  void mapRedrawRequested();
  void scrollToCellRequested(int cell);
  void cellTriggerChosen(int index);     // from the list of all cell triggers
  void showTriggerRequested(int index);  // ShowTrigger: the trigger page of Edit Values
  void helpRequested(int topic);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool HasSelectedCellTrigger() const;
  void Hand(EditStep&& step);
  // The cell column fitted to the list's cells, once it shows after a fill.
  void SizeCellColumn();
  bool cellColumnUnsized_ = false;

  Scenario& s_;
  const Catalogue& c_;
  MapViewState& view_;
  Feedback& feedback_;
  StepSink steps_;
};

}  // namespace brindle
