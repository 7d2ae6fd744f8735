#pragma once
// The one interface every tool on the map implements. The tool manager hands the map canvas's
// input to the active tool and shows its cursor and preview; a tool edits only through the
// document (ScenarioDocument::Apply, with the map view as the step's source, since a tool draws
// its own change) and asks the window around it only what ToolHost offers.
//
// Positions are in canvas pixels at 100 % counted from the view offset (what MapCanvas hands
// its handlers), so a tool's cell arithmetic holds at every zoom.

#include <QCursor>
#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string_view>

#include "mapview/map_editing.h"
#include "mapview/map_view_state.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "model/game_catalogue.h"
#include "model/scenario_document.h"

class QPainter;

namespace brindle {

class MapViewWidget;
class TerrainShapes;

struct ToolEvent {
  QPoint At;                                // canvas pixels at 100 %
  int Cell = 0;                             // the grid cell under At
  Qt::MouseButton Button = Qt::NoButton;    // the button pressed or released; none on moves
  Qt::MouseButtons Buttons = Qt::NoButton;  // the buttons held
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  QPoint Global;  // on the screen, for menus
};

// What the tools ask of the window: it shows the selection and owns the menus and lists.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  // Selects what lies under the pointer's cell and shows it (toolbar, menus, lists).
  virtual void SelectAtCursor() = 0;
  // A unit just placed or moved is the selection.
  virtual void ShowPlacedUnit(int index) = 0;
  virtual void ClearSelection() = 0;
  // The selection frame follows the selected unit or kept entry.
  virtual void UpdateSelectionFrame() = 0;
  // The toolbar names something that is not a unit (a terrain object).
  virtual void ShowSelectedName(const QString& name) = 0;
  virtual void OpenMapMenu(QPoint global) = 0;
  // The keys of the window's own commands (Delete, W, Z); true when one was taken.
  virtual bool MapKeyReleased(int key) = 0;
  // Owner, action and trigger a placed unit takes from the toolbar.
  virtual ToolbarChoice CurrentChoice() const = 0;
  // The chosen object's footprint drawn again around cell.
  virtual void RedrawFootprint(int cell, RegionSize region) = 0;
  // A waypoint (the first free number) or a cell trigger (the waypoints window's trigger) at
  // cell, as the map menu's New items add them.
  virtual void AddWaypointAt(int cell) = 0;
  virtual void AddCellTriggerAt(int cell) = 0;
  // A stop box saying why a tool refused.
  virtual void ShowRefusal(std::string_view caption, std::string_view text) = 0;
};

// What every tool works with; the application owns all of it.
struct ToolContext {
  ScenarioDocument& Document;
  const Catalogue& Tables;
  MapViewState& View;
  PreparedArt& Art;
  PictureSource& Pictures;
  MapViewWidget& MapView;
  TerrainShapes& Shapes;
  ToolHost& Host;

  Scenario& Model() const { return Document.Model(); }
  // Records a step the tool has applied and drawn.
  void Record(EditStep step) const;
};

class MapTool {
 public:
  explicit MapTool(const ToolContext& context) : c_(context) {}
  virtual ~MapTool() = default;
  MapTool(const MapTool&) = delete;
  MapTool& operator=(const MapTool&) = delete;

  // The tool bar action's text and key.
  virtual QString Name() const = 0;
  virtual QKeySequence Shortcut() const = 0;

  // Whether the tool may be taken now; false after telling the user why.
  virtual bool MayActivate() { return true; }
  // Chosen and put down again; a gesture under way ends in Deactivate (a stroke is recorded).
  virtual void Activate() {}
  virtual void Deactivate() {}

  virtual void Press(const ToolEvent&) {}
  virtual void Move(const ToolEvent&) {}
  virtual void Release(const ToolEvent&) {}
  // A key released over the map; true when the tool took it.
  virtual bool KeyReleased(int) { return false; }
  // The pointer left the map.
  virtual void Leave() {}

  virtual QCursor Cursor() const { return Qt::CrossCursor; }
  // Where the tool would act, in canvas pixels at 100 %: the map view draws it as the
  // placement cursor (darkened). Empty for none; the manager empties it when the tool is put
  // down, so a chosen tool shows nothing before the pointer moves.
  QRect Preview() const { return preview_; }
  void ClearPreview() { preview_ = {}; }
  // More than the outline, painted over the map after it in the canvas's own (zoomed) pixels;
  // MapViewWidget::ToScreen turns Preview's rectangle into those. Nothing by default.
  virtual void PaintPreview(QPainter&, const MapViewWidget&) const {}

 protected:
  const ToolContext& c_;
  QRect preview_;
};

}  // namespace brindle
