// MainWindow's editing on the map: the object toolbar, the unit chooser, placing, selecting, moving
// and deleting objects, the popup menu and keys, and the calls to the minimap, the properties
// dialog and the waypoints window.

#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include "app/brush_preview.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/placement_rules.h"
#include "app/properties_dialog.h"
#include "app/tools/place_object_tool.h"
#include "app/tools/select_tool.h"
#include "app/tools/tool_manager.h"
#include "app/unit_chooser.h"
#include "editors/edit_values_dialog.h"
#include "editors/waypoints_window.h"
#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"
#include "mapview/map_view.h"
#include "mapview/selection_overlay.h"
#include "model/message_catalogue.h"
#include "scenario_io/mission_check.h"

namespace brindle {
namespace {

// One picture in a chooser strip is 31 by 19 pixels; the name starts at x 35, which leaves a gap
// of 4 pixels after the picture.
constexpr int kChooserWidth = 31;
constexpr int kChooserHeight = 19;
constexpr int kChooserTextX = 35;
// Top of the health slider's range, and the limit healthChanged applies again before a value is
// stored.
constexpr int kMaxHealth = 256;
constexpr const char* kNoSelection = "No object selected";

// Each byte becomes the character of the same code, so bytes above 127 are not read as UTF-8
// sequences. The length is passed along, so the text needs no terminating zero.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Replaces the items with signals blocked, because clearing and refilling would otherwise emit
// currentIndexChanged and run actionChanged, countryChanged or triggerChanged as if the user had
// chosen something. An index past the end leaves the box blank: with 4 items, selected 5 becomes
// -1.
void FillCombo(QComboBox* box, const std::vector<std::string>& items, int selected) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& item : items) box->addItem(Latin1(item));
  box->setCurrentIndex(selected < box->count() ? selected : -1);
}

QToolButton* ToolbarButton(QWidget* parent, const char* name, const QString& text,
                           const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  return b;
}

// Hands back the widget it was given with its own type, so a control can be created, named and
// assigned in one expression.
template <class W>
W* Hinted(W* widget, const char* name, const QString& hint) {
  widget->setObjectName(name);
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
  return widget;
}

}  // namespace

// Creates the controls first, mostly as children of ToolbarPanel, and then sorts them into groups,
// which give them their final parents. Everything that depends on a selection or a scenario starts
// disabled.
void MainWindow::BuildObjectToolbar() {
  // Two tool bars: what to place, and the selected object's values. Each keeps its controls
  // in groups, so a narrow window folds the last groups behind the bar's extension button.
  ToolbarPanel = new QToolBar("Place Objects", this);
  ToolbarPanel->setObjectName("ToolbarPanel");
  auto* selected = new QToolBar("Selected Object", this);
  selected->setObjectName("SelectedObjectBar");
  for (QToolBar* bar : {static_cast<QToolBar*>(ToolbarPanel), selected}) {
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  }
  // ToolbarPanel is just the first parent: group() moves the label into its box, which may belong
  // to the other tool bar.
  auto label = [this](const char* text) { return new QLabel(text, ToolbarPanel); };
  // A caption with its control, one group of a tool bar.
  auto group = [](QToolBar* bar, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(bar);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    for (QWidget* w : widgets) {
      w->setParent(box);
      row->addWidget(w);
    }
    bar->addWidget(box);
    return box;
  };

  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(1);
  KindButtonGroup = new QButtonGroup(this);
  KindButtonGroup->setExclusive(true);
  const char* captions[4] = {"Vehicles", "Infantry", "Ships", "Structures"};
  // The button ids run from 1 to 4 and serve as the kind passed to chooseKind, while KindButtons
  // counts from 0: "Infantry" has id 2 and stands in KindButtons[1].
  for (int k = 1; k <= 4; ++k) {
    QToolButton* b = ToolbarButton(ToolbarPanel, qPrintable(QString("IconTyp%1").arg(k)),
                                   captions[k - 1], captions[k - 1]);
    b->setCheckable(true);
    KindButtonGroup->addButton(b, k);
    kinds->addWidget(b);
    KindButtons[k - 1] = b;
  }
  connect(KindButtonGroup, &QButtonGroup::idClicked, this, [this](int k) { chooseKind(k); });

  ObjectChooser = Hinted(new UnitChooser(ToolbarPanel), "IconC", "Unit to place");
  ObjectChooser->setMinimumWidth(220);
  ObjectChooser->DrawItem = [this](QPainter& p, int item, const QRect& r) {
    drawChooserItem(p, item, r);
  };
  ObjectChooser->setEnabled(false);
  // activated comes from a choice by the user, not from setCurrentIndex. Filling the list
  // therefore starts no placement, and picking the item already shown takes the placing tool up
  // again.
  connect(ObjectChooser, &QComboBox::activated, this, [this] { objectChosen(); });

  TypeLabel = Hinted(new QLabel(kNoSelection, ToolbarPanel), "TypL", "Selected Unit");
  QPalette blue = TypeLabel->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  TypeLabel->setPalette(blue);
  TypeLabel->setMinimumWidth(140);
  ActionCombo = Hinted(new QComboBox(ToolbarPanel), "ActionC", "Action to perform");
  CountryCombo = Hinted(new QComboBox(ToolbarPanel), "CountryC", "Owner of this unit");
  TriggerCombo = Hinted(new QComboBox(ToolbarPanel), "TriggerC", "Attached Trigger");
  for (QComboBox* box : {ActionCombo, CountryCombo, TriggerCombo}) {
    box->setEnabled(false);
    box->setMinimumWidth(110);
  }
  // Unlike activated, currentIndexChanged also fires when code changes the index, so whatever
  // fills these boxes has to block their signals or set fillingToolbar_.
  connect(ActionCombo, &QComboBox::currentIndexChanged, this, [this] { actionChanged(); });
  connect(CountryCombo, &QComboBox::currentIndexChanged, this, [this] { countryChanged(); });
  connect(TriggerCombo, &QComboBox::currentIndexChanged, this, [this] { triggerChanged(); });

  HealthSlider =
      Hinted(new QSlider(Qt::Horizontal, ToolbarPanel), "HealthT", "Power of selected Unit");
  // The range must come before the value: a new slider ends at 99 and would cut 256 down to that.
  // Both come before the connect below, so setting them up does not call healthChanged.
  HealthSlider->setRange(1, kMaxHealth);
  HealthSlider->setTickInterval(16);
  HealthSlider->setTickPosition(QSlider::TicksBelow);
  HealthSlider->setValue(kMaxHealth);
  HealthSlider->setMinimumWidth(120);
  HealthSlider->setEnabled(false);
  connect(HealthSlider, &QSlider::valueChanged, this, [this] { healthChanged(); });
  // Pressing the handle starts a new gesture before the first position of the drag arrives, so two
  // drags in a row stay two undo steps.
  connect(HealthSlider, &QSlider::sliderPressed, this,
          [this] { healthGesture_ = c_.Document.NewGestureId(); });

  PropertiesButton =
      ToolbarButton(ToolbarPanel, "PropertyB", "Info", "Show information about the selected unit");
  ZoomToUnitButton = ToolbarButton(ToolbarPanel, "UnitZoomB", "Go", "Scroll to selected object");
  ToTriggerButton = ToolbarButton(ToolbarPanel, "ToTriggerB", "Trg", "Edit Trigger");
  for (QToolButton* b : {PropertiesButton, ZoomToUnitButton, ToTriggerButton}) b->setEnabled(false);
  connect(PropertiesButton, &QToolButton::clicked, this, [this] { editProperties(); });
  connect(ZoomToUnitButton, &QToolButton::clicked, this, [this] { zoomToUnit(); });
  connect(ToTriggerButton, &QToolButton::clicked, this, [this] { goToTrigger(); });

  auto* kindBox = new QWidget(ToolbarPanel);
  // The layout had no widget until now; setting it here makes the four kind buttons children of
  // kindBox.
  kindBox->setLayout(kinds);
  kinds->setContentsMargins(4, 0, 4, 0);
  static_cast<QToolBar*>(ToolbarPanel)->addWidget(kindBox);
  group(static_cast<QToolBar*>(ToolbarPanel), {label("Unit:"), ObjectChooser});
  group(static_cast<QToolBar*>(ToolbarPanel), {TypeLabel});
  group(selected, {label("Action:"), ActionCombo});
  group(selected, {label("Country:"), CountryCombo});
  group(selected, {label("Trigger:"), TriggerCombo, ToTriggerButton});
  group(selected, {label("Health:"), HealthSlider});
  group(selected, {PropertiesButton, ZoomToUnitButton});
  addToolBar(Qt::TopToolBarArea, static_cast<QToolBar*>(ToolbarPanel));
  // The break puts the selected object's bar on a row of its own below the first.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, selected);
}

// Builds the items once; SelectAtCursor later enables those that fit the clicked cell. The
// handlers read the selection and the current cell from c_.View when they run, so they need no
// update when either changes.
void MainWindow::BuildPopupMenu() {
  MapMenu = new QMenu(this);
  MapMenu->setObjectName("MapMenu");
  QMenu* remove = MapMenu->addMenu("Delete");
  DeleteUnitAction = Item(remove, "Units (del)", "Delete selected Unit");
  DeleteCellTriggerAction = Item(remove, "CellTrigger (z)", "Delete selected CellTrigger");
  DeleteWaypointAction = Item(remove, "Waypoint (w)", "Delete selected Waypoint");
  QMenu* add = MapMenu->addMenu("New");
  NewCellTriggerAction = Item(add, "CellTrigger", "Add a CellTrigger");
  NewWaypointAction = Item(add, "Waypoint", "Add a Waypoint");
  EditWaypointAction = Item(MapMenu, "Edit Waypoint", "Edit Waypoint");
  PropertiesAction = Item(MapMenu, "Properties", "Edit the Units properties");
  for (QAction* a :
       {DeleteUnitAction, DeleteCellTriggerAction, DeleteWaypointAction, NewCellTriggerAction,
        NewWaypointAction, EditWaypointAction, PropertiesAction}) {
    // The enabled state also governs the keys: MapKeyReleased ignores Delete, Z and W while the
    // matching item is disabled.
    a->setEnabled(false);
  }
  connect(DeleteUnitAction, &QAction::triggered, this, [this] { deleteSelectedUnit(); });
  connect(DeleteCellTriggerAction, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->DeleteCellTrigger(c_.View.SelectedCellTrigger);
  });
  connect(DeleteWaypointAction, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->DeleteWaypoint(c_.View.SelectedWaypoint);
  });
  connect(NewCellTriggerAction, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->AddCellTrigger(c_.View.CurrentCell);
  });
  connect(NewWaypointAction, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->AddWaypoint(c_.View.CurrentCell);
  });
  connect(EditWaypointAction, &QAction::triggered, this, [this] { editWaypoint(); });
  connect(PropertiesAction, &QAction::triggered, this, [this] { editProperties(); });
}

// Wires the window's signals to the map. waypoints_ has to exist by now, since connecting a null
// sender makes no connection.
void MainWindow::ConnectWaypointsWindow() {
  WaypointsWindow* w = waypoints_;
  // A mark's square and its label reach past its cell: the area around it is drawn again, in
  // the order of a full redraw, so objects and trees over it stay whole.
  auto redrawMark = [this](int cell) {
    if (cell < 0 || cell >= kGridCells) return;
    const int column = cell % kGridColumns;
    const int row = cell / kGridColumns;
    // The area starts one cell up and to the left of the mark, except at the grid's edge, where
    // that would leave the grid or wrap into the row above. A mark at column 5, row 3 redraws
    // columns 4 to 9 and rows 2 to 5; one at column 0, row 0 starts at its own cell.
    const int corner =
        (row > 0 ? row - 1 : row) * kGridColumns + (column > 0 ? column - 1 : column);
    RedrawFootprint(corner, {6 * kCellPixels, 4 * kCellPixels});
  };
  connect(w, &WaypointsWindow::waypointAdded, this,
          [redrawMark](int, int cell) { redrawMark(cell); });
  connect(w, &WaypointsWindow::cellTriggerAdded, this,
          [redrawMark](int, int cell) { redrawMark(cell); });
  connect(w, &WaypointsWindow::cellRedrawRequested, this,
          [redrawMark](int cell) { redrawMark(cell); });
  connect(w, &WaypointsWindow::mapRedrawRequested, this, [this] {
    if (ScenarioLoaded()) MapView->RedrawMap(-1);
  });
  connect(w, &WaypointsWindow::scrollToCellRequested, this, [this](int cell) {
    // The new offset is stored first, then the view and the minimap are painted from it.
    // PaintMinimap is optional and may be unset. zoomToUnit takes the same steps.
    c_.View.ViewOffset = ScrollToCell(MapView->Canvas->size(), ExtentOf(c_.Model), cell);
    MapView->PresentView();
    if (MapView->PaintMinimap) MapView->PaintMinimap();
  });
  connect(w, &WaypointsWindow::showTriggerRequested, this, [this](int index) {
    if (ShowTrigger) ShowTrigger(index);
  });
  connect(w, &WaypointsWindow::helpRequested, this, [this](int topic) { ShowHelpTopic(topic); });
}

// --- The pointer over the map ---

void MainWindow::RefreshStatusTexts() {
  // What was deleted no longer shows where the pointer is.
  if (ScenarioLoaded() && c_.View.CurrentCell < kGridCells) {
    UpdateStatusTexts(c_.View.CurrentCell);
  }
}

// Empties all six panels, including the last one, which UpdateStatusTexts does not write.
void MainWindow::ClearStatusTexts() {
  for (QLabel* panel : StatusPanels) panel->clear();
}

// Does not check the cell itself; RefreshStatusTexts tests it against kGridCells before calling.
void MainWindow::UpdateStatusTexts(int cell) {
  StatusPanels[0]->setText(QString::number(cell));
  const StatusTexts t = CellStatusTexts(c_.Model, c_.Tables, c_.View.OccupancyGrid, cell);
  StatusPanels[1]->setText(Latin1(t.Name));
  StatusPanels[2]->setText(Latin1(t.Owner));
  StatusPanels[3]->setText(Latin1(t.Information));
  StatusPanels[4]->setText(Latin1(t.Detail));
}

// Opens nothing despite its name: it selects what lies in the current cell and sets the menu
// items' states. OpenMapMenu shows the menu.
void MainWindow::showMapMenu() { SelectAtCursor(); }

// The item states are set before the menu appears. popup returns at once, so the chosen item's
// handler runs later, from the event loop.
void MainWindow::OpenMapMenu(QPoint global) {
  showMapMenu();
  MapMenu->popup(global);
}

// Makes a newly placed object the selection. The index is stored unchecked, so the object must
// already be in the model's list. A selected unit and a selected kept entry exclude each other,
// hence the reset.
void MainWindow::ShowPlacedUnit(int index) {
  c_.View.SelectedUnit = index;
  selectedKept_.reset();
  ShowSelectedUnit(index);
  // The click's selection found no object; the new one is selected now.
  for (QAction* item : {DeleteUnitAction, PropertiesAction}) item->setEnabled(true);
  PropertiesButton->setEnabled(true);
  UpdateSelectionFrame();
}

void MainWindow::ShowSelectedName(const QString& name) { TypeLabel->setText(name); }

// Turns the current cell into the selection: it looks up what stands there, sets the menu items,
// then updates the toolbar, the waypoints window and the frame. The item states also decide which
// keys work afterwards.
void MainWindow::SelectAtCursor() {
  CellContents at = ContentsAt(c_.Model, c_.View.OccupancyGrid, c_.View.CurrentCell);
  // The cell trigger of the clicked cell as the model holds it, whatever stands over it.
  at.CellTrigger = -1;
  // The loop runs to the end, so with several cell triggers on one cell the last in the list is
  // taken.
  for (int i = 0; i < c_.Model.CellTriggerList.Count(); ++i) {
    if (c_.Model.CellTriggerList.Items(i).Cell == c_.View.CurrentCell) at.CellTrigger = i;
  }
  const PopupItems items = PopupItemsFor(at);
  DeleteUnitAction->setEnabled(items.DeleteUnit);
  PropertiesAction->setEnabled(items.Properties);
  PropertiesButton->setEnabled(items.Properties);
  DeleteWaypointAction->setEnabled(items.DeleteWaypoint);
  EditWaypointAction->setEnabled(items.EditWaypoint);
  NewWaypointAction->setEnabled(items.NewWaypoint);
  DeleteCellTriggerAction->setEnabled(items.DeleteCellTrigger);
  NewCellTriggerAction->setEnabled(items.NewCellTrigger);
  // Without an object the selection and the toolbar keep what they showed.
  if (at.Unit >= 0) {
    // SelectedUnit is set before the toolbar is filled, as edits made there go to that index. A
    // placed object wins over a kept entry in the same cell.
    c_.View.SelectedUnit = at.Unit;
    selectedKept_.reset();
    ShowSelectedUnit(at.Unit);
  } else if (at.Kept) {
    // SelectedUnit goes to -1 so that toolbar edits no longer aim at the previous object.
    // ShowKeptSelection also switches the properties button off, whatever was set above.
    c_.View.SelectedUnit = -1;
    selectedKept_ = at.Kept;
    ShowKeptSelection();
  }
  // An empty cell leaves the earlier waypoint selected, unlike the cell trigger below, which falls
  // back to -1.
  if (at.Waypoint >= 0) {
    c_.View.SelectedWaypoint = at.Waypoint;
    if (waypoints_) waypoints_->ShowWaypoint(at.Waypoint);
  }
  // Z and the waypoints window act on this cell's cell trigger, or on none.
  c_.View.SelectedCellTrigger = at.CellTrigger;
  if (waypoints_) waypoints_->ShowCellTrigger(at.CellTrigger);
  UpdateSelectionFrame();
}

// With neither a unit nor a kept entry selected, the rectangle stays null and that is what the map
// view receives. Call it after the selection fields have changed, since it reads them.
void MainWindow::UpdateSelectionFrame() {
  QRect frame;
  if (c_.View.SelectedUnit >= 0) {
    frame = UnitFrame(c_.Model, c_.Tables, c_.View.SelectedUnit);
  } else if (selectedKept_) {
    frame = KeptFrame(c_.Model, *selectedKept_);
  }
  MapView->SetSelectionFrame(frame);
}

// --- Placing ---

void MainWindow::chooseKind(int kind) {
  // drawChooserItem combines these pictures with chooserKind_. Emptying them before the kind
  // changes means a repaint in between draws plain black, not old pictures with the new kind's
  // names.
  ChooserPictures.clear();
  chooserKind_ = kind;
  // Another kind puts any tool but the select tool down, placing included.
  if (&Toolbox->Active() != &Toolbox->Select()) Toolbox->ActivateSelect();
  FillUnitChooser(kind);
}

// Cuts the kind's strip into one picture per type and fills the list beside it. It does not set
// chooserKind_, which drawing and choosing use, so the kind passed in has to match it. A kind out
// of range leaves everything as it was.
void MainWindow::FillUnitChooser(int kind) {
  if (kind < kKindVehicle || kind > kKindStructure) return;
  const QImage strip = c_.Pictures.LoadShared("CHOOSER" + std::to_string(kind));
  const QSignalBlocker block(ObjectChooser);
  ObjectChooser->clear();
  ChooserPictures.clear();
  for (int n = 0; n < kKindCount[static_cast<size_t>(kind)]; ++n) {
    // Picture n needs the strip to reach (n + 1) * 31 pixels. A strip 100 pixels wide holds items
    // 0 to 2, ending at 93; item 3 would need 124 and gets a null image. The null image is still
    // stored, so picture and item indexes stay equal.
    const bool has = (n + 1) * kChooserWidth <= strip.width() && strip.height() >= kChooserHeight;
    ChooserPictures.push_back(has ? strip.copy(n * kChooserWidth, 0, kChooserWidth, kChooserHeight)
                                  : QImage());
    // The type's name as the item's text: typing its start in the list finds it.
    const int type = ChooserTypeIndex(kind, n);
    ObjectChooser->addItem(
        type >= 0 && type < kObjectTypeCount
            ? Latin1(c_.Tables.ObjectTypeTable[static_cast<size_t>(type)].Display)
            : QString::number(n));
  }
  // Shows the first type without arming the placing tool, which waits for the user's choice.
  ObjectChooser->setCurrentIndex(0);
}

// An item without a picture stays a black bar, with no name either. Both indexes are checked
// because the list and the pictures are separate containers.
void MainWindow::drawChooserItem(QPainter& painter, int item, const QRect& rect) const {
  painter.fillRect(rect, Qt::black);
  if (item < 0 || item >= static_cast<int>(ChooserPictures.size())) return;
  const QImage& picture = ChooserPictures[static_cast<size_t>(item)];
  if (picture.isNull()) return;
  // Centres the picture vertically: in a row 25 pixels high, a 19-pixel picture starts 3 pixels
  // down.
  painter.drawImage(rect.topLeft() + QPoint(0, (rect.height() - picture.height()) / 2), picture);
  const int type = ChooserTypeIndex(chooserKind_, item);
  if (type < 0 || type >= kObjectTypeCount) return;
  painter.setPen(Qt::white);
  painter.setFont(ObjectChooser->font());
  painter.drawText(rect.adjusted(kChooserTextX, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   Latin1(c_.Tables.ObjectTypeTable[static_cast<size_t>(type)].Display));
}

void MainWindow::objectChosen() {
  const int item = ObjectChooser->currentIndex();
  if (item < 0 || !ScenarioLoaded()) return;
  // The tool is given its kind and item before it becomes the active one.
  Toolbox->PlaceObject().Choose(chooserKind_, item);
  Toolbox->Activate(Toolbox->PlaceObject());
}

bool MainWindow::PlacingMode() const { return &Toolbox->Active() == &Toolbox->PlaceObject(); }

ToolbarChoice MainWindow::CurrentChoice() const {
  // No owner chosen yet: a new object belongs to the player's country.
  const int country = CountryCombo->currentIndex() >= 0 ? CountryCombo->currentIndex()
                                                        : PlayerCountry(c_.Model, c_.Tables);
  // The trigger goes out as the box's position, where 0 is "[None]" and the model's trigger 0
  // stands at 1. Order and trigger have no fallback like the country's and are -1 while their box
  // is blank.
  return {country, ActionCombo->currentIndex(), TriggerCombo->currentIndex()};
}

// The fields are cleared first because the frame is computed from them.
void MainWindow::ClearSelection() {
  c_.View.SelectedUnit = -1;
  selectedKept_.reset();
  ShowNoSelection();
  UpdateSelectionFrame();
}

// --- The toolbar ---

void MainWindow::ShowNoSelection() {
  TypeLabel->setText(kNoSelection);
  ShowPlacementChoices();
  PropertiesButton->setEnabled(false);
}

// Shows the entry's own identifier, since the catalogue has no name for it. A reference that no
// longer leads to an entry reads as no selection. The boxes serve the next placement here, not the
// kept entry.
void MainWindow::ShowKeptSelection() {
  const KeptEntry* entry = selectedKept_ ? KeptEntryOf(c_.Model, *selectedKept_) : nullptr;
  TypeLabel->setText(entry ? Latin1(entry->Ident) : QString(kNoSelection));
  ShowPlacementChoices();
  PropertiesButton->setEnabled(false);
}

// Refills the three boxes from the current model but keeps their positions. After a placed object
// was selected, those positions are that object's, so the next placement starts from its owner,
// order and trigger.
void MainWindow::ShowPlacementChoices() {
  if (!ScenarioLoaded()) {
    for (QComboBox* box : {ActionCombo, CountryCombo, TriggerCombo}) box->setEnabled(false);
    return;
  }
  // With nothing selected the boxes choose owner, order and trigger of the next placed object;
  // what they show stays chosen, the player's country and Guard to begin with.
  int house = CountryCombo->currentIndex();
  if (house < 0) {
    // BasicValues runs parallel to BasicTable, so the row with the key "Player" gives the index of
    // the value. That value is looked up as a house identifier; an unknown one gives house 0.
    for (size_t k = 0; k < c_.Tables.BasicTable.size(); ++k) {
      if (c_.Tables.BasicTable[k].Key != "Player") continue;
      house = FindInTable(c_.Tables, TableId::House, FindMode::ByIdent, c_.Model.BasicValues[k])
                  .value_or(0);
    }
  }
  const ParamChoice houses = FillParamChoice(c_.Tables, c_.Model, -1, ParamKind::House, false);
  // Without a "Player" row house is still -1, which the clamp turns into 0.
  FillCombo(CountryCombo, houses.Items, std::clamp(house, 0, kCountryCount - 1));
  const int action = ActionCombo->currentIndex() >= 0 ? ActionCombo->currentIndex() : 10;
  const ParamChoice actions = FillParamChoice(c_.Tables, c_.Model, -1, ParamKind::Command, false);
  FillCombo(ActionCombo, actions.Items, action);
  const int trigger = TriggerCombo->currentIndex() >= 0 ? TriggerCombo->currentIndex() : 0;
  std::vector<std::string> triggers{"[None]"};
  for (std::string& name :
       FillParamChoice(c_.Tables, c_.Model, -1, ParamKind::Trigger, false).Items) {
    triggers.push_back(std::move(name));
  }
  // The position is kept while the list still reaches it. With the box at 4 and two triggers left,
  // the list has 3 items, so the choice returns to "[None]".
  FillCombo(TriggerCombo, triggers, trigger < static_cast<int>(triggers.size()) ? trigger : 0);
  for (QComboBox* box : {ActionCombo, CountryCombo, TriggerCombo}) box->setEnabled(true);
}

// Fills the toolbar from one placed object and sets which of its values can be edited. An index
// outside the list changes nothing, so the toolbar goes on showing what it did.
void MainWindow::ShowSelectedUnit(int index) {
  if (index < 0 || index >= c_.Model.UnitList.Count()) return;
  const PlacedObject& u = c_.Model.UnitList.Items(index);
  fillingToolbar_ = true;
  {
    // The slider's range starts at 1, so an object with Health 0 appears as 1; with the signal
    // blocked, showing it does not write that 1 into the model.
    const QSignalBlocker block(HealthSlider);
    HealthSlider->setValue(u.Health);
  }
  TypeLabel->setText(u.UnitType < kObjectTypeCount
                         ? Latin1(c_.Tables.ObjectTypeTable[u.UnitType].Display)
                         : QString());
  const ParamChoice houses = FillParamChoice(c_.Tables, c_.Model, u.House, ParamKind::House, false);
  FillCombo(CountryCombo, houses.Items, houses.Selected);
  std::vector<std::string> triggers{"[None]"};
  for (std::string& name :
       FillParamChoice(c_.Tables, c_.Model, -1, ParamKind::Trigger, false).Items) {
    triggers.push_back(std::move(name));
  }
  // "[None]" takes position 0, so a stored -1 selects it and trigger 2 selects position 3.
  // triggerChanged subtracts the 1 again.
  FillCombo(TriggerCombo, triggers, u.Trigger + 1);
  // Kind "none" and kinds above aircraft are treated as structures here: they show command 10
  // instead of their stored action, and the action box is disabled.
  const bool structure = u.Kind == kKindStructure || u.Kind == kKindNone || u.Kind > kKindAircraft;
  const ParamChoice actions =
      FillParamChoice(c_.Tables, c_.Model, structure ? 10 : u.Action, ParamKind::Command, false);
  FillCombo(ActionCombo, actions.Items, actions.Selected);
  // A structure with IsBase set has its trigger, owner and health locked. On other kinds the flag
  // locks nothing: a vehicle with IsBase stays editable.
  const bool editable = !(structure && u.IsBase);
  ActionCombo->setEnabled(!structure);
  for (QWidget* w : std::initializer_list<QWidget*>{TriggerCombo, CountryCombo, HealthSlider}) {
    w->setEnabled(editable);
  }
  fillingToolbar_ = false;
}

// The common way for toolbar edits into the document, through the select tool. The selected index
// is passed on unchecked, -1 included. Gesture 0 marks an edit that belongs to no drag.
void MainWindow::EditSelected(const char* name, const std::function<void(PlacedObject&)>& change,
                              unsigned long long gesture) {
  // Filling the toolbar from the selection is no edit.
  if (fillingToolbar_) return;
  Toolbox->Select().EditUnit(c_.View.SelectedUnit, name, change, gesture);
}

void MainWindow::actionChanged() {
  const int action = ActionCombo->currentIndex();
  // A blank box reports -1, which would be stored as 65535 in the unsigned field.
  if (action < 0) return;
  EditSelected("Change Action",
               [action](PlacedObject& u) { u.Action = static_cast<uint16_t>(action); });
}

void MainWindow::countryChanged() {
  const int house = CountryCombo->currentIndex();
  if (house < 0) return;
  EditSelected("Change Owner",
               [house](PlacedObject& u) { u.House = static_cast<uint16_t>(house); });
}

void MainWindow::triggerChanged() {
  const int item = TriggerCombo->currentIndex();
  if (item < 0) return;
  // Position 0, "[None]", is stored as -1 and position 3 as trigger 2.
  EditSelected("Change Trigger",
               [item](PlacedObject& u) { u.Trigger = static_cast<int16_t>(item - 1); });
}

void MainWindow::healthChanged() {
  const int health = RangeOrMin(HealthSlider->value(), 1, kMaxHealth);
  auto change = [health](PlacedObject& u) { u.Health = static_cast<uint16_t>(health); };
  // While the handle is dragged every position reaches the object, as one step in the end.
  EditSelected("Change Health", change, HealthSlider->isSliderDown() ? healthGesture_ : 0);
}

// Prefers the placed object and falls back to the kept entry. A cell that is still -1 means
// neither was found, and the view stays where it is.
void MainWindow::zoomToUnit() {
  int cell = -1;
  if (c_.View.SelectedUnit >= 0 && c_.View.SelectedUnit < c_.Model.UnitList.Count()) {
    cell = c_.Model.UnitList.Items(c_.View.SelectedUnit).Cell;
  } else if (const KeptEntry* e = selectedKept_ ? KeptEntryOf(c_.Model, *selectedKept_) : nullptr) {
    cell = e->Cell;
  }
  if (cell < 0 || !ScenarioLoaded()) return;
  c_.View.ViewOffset = ScrollToCell(MapView->Canvas->size(), ExtentOf(c_.Model), cell);
  MapView->PresentView();
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void MainWindow::goToTrigger() {
  // Reads the box, not the object, so it also works for the trigger chosen for the next placement.
  // "[None]" gives -1 and a blank box -2; both stop at the check below.
  const int trigger = TriggerCombo->currentIndex() - 1;
  if (trigger < 0 || trigger >= c_.Model.TriggerList.Count() || !ShowTrigger) return;
  ShowTrigger(trigger);
}

void MainWindow::editProperties() {
  const int index = c_.View.SelectedUnit;
  // The menu can ask for the properties before the dialogs have been created, so they are made
  // here if needed.
  EnsureDialogs();
  if (!properties_ || index < 0 || index >= c_.Model.UnitList.Count()) return;
  properties_->ShowProperties(index);
  const int result = RunProperties ? RunProperties(*properties_) : properties_->exec();
  if (result != QDialog::Accepted) return;
  const ObjectPropertiesDialog::Choice choice = properties_->Chosen();
  // The eight buttons show a facing between them as the nearest: the facing as stored stays
  // while the user has not chosen another button.
  const int shownButton = DirectionButtonOf(c_.Model.UnitList.Items(index).Direction);
  // Button 0 stands for no new facing. If the stored facing shows as button 3 and the user leaves
  // it, 0 is passed and the exact facing survives; choosing button 5 passes 5.
  const int button = choice.DirectionButton == shownButton ? 0 : choice.DirectionButton;
  // The toolbar is filled again only when the tool reports success.
  if (Toolbox->Select().StoreUnitProperties(index, choice.Repair, button, choice.Base)) {
    ShowSelectedUnit(index);
  }
}

void MainWindow::editWaypoint() {
  if (!waypoints_) return;
  // With no valid waypoint selected, the window opens on waypoint 0.
  const int n = c_.View.SelectedWaypoint >= 0 && c_.View.SelectedWaypoint < kWaypointCount
                    ? c_.View.SelectedWaypoint
                    : 0;
  if (WaypointsDock) {
    WaypointsDock->show();
    // The dock may share its place with others as a tab; raising it brings it to the front.
    WaypointsDock->raise();
  }
  if (!waypoints_->ShowWaypoint(n)) {
    c_.Messages.ShowCatalogueMessage(25, kIconQuestion | kStyleOk);
  }
}

// --- Deleting ---

void MainWindow::RedrawFootprint(int cell, RegionSize region) {
  if (!ScenarioLoaded()) return;
  const RegionSize cursor = c_.View.RedrawRegion;
  c_.View.RedrawRegion =
      region.Width && region.Height ? region : RegionSize{kCellPixels, kCellPixels};
  MapView->RedrawMap(cell);
  // The placement cursor keeps the chosen type's size.
  if (PlacingMode()) c_.View.RedrawRegion = cursor;
}

void MainWindow::DeleteUnit(int index) { Toolbox->Select().DeleteUnit(index); }

void MainWindow::deleteSelectedUnit() {
  if (selectedKept_) {
    // A copy, so the reference stays usable even if ClearSelection resets selectedKept_ during the
    // deletion.
    const KeptRef kept = *selectedKept_;
    Toolbox->Select().DeleteKept(kept);
  } else {
    DeleteUnit(c_.View.SelectedUnit);
  }
}

// Each key works only while its menu item is enabled, and the item is then disabled, so pressing
// the key again does nothing until a new selection enables it. False tells the caller that the key
// was not used, which includes a known key with its item disabled.
bool MainWindow::MapKeyReleased(int key) {
  if (key == Qt::Key_Delete && DeleteUnitAction->isEnabled()) {
    deleteSelectedUnit();
    DeleteUnitAction->setEnabled(false);
  } else if (key == Qt::Key_Z && DeleteCellTriggerAction->isEnabled()) {
    if (waypoints_) waypoints_->DeleteCellTrigger(c_.View.SelectedCellTrigger);
    DeleteCellTriggerAction->setEnabled(false);
  } else if (key == Qt::Key_W && DeleteWaypointAction->isEnabled()) {
    if (waypoints_) waypoints_->DeleteWaypoint(c_.View.SelectedWaypoint);
    DeleteWaypointAction->setEnabled(false);
  } else {
    return false;
  }
  return true;
}

// Nothing is redrawn here: the window's waypointAdded signal leads to the redraw set up in
// ConnectWaypointsWindow. Cell triggers work the same way through cellTriggerAdded.
void MainWindow::AddWaypointAt(int cell) {
  if (waypoints_) waypoints_->AddWaypoint(cell);
}

void MainWindow::ShowRefusal(std::string_view caption, std::string_view text) {
  c_.Messages.ShowBox(caption, text, kIconStop | kStyleOk);
}

void MainWindow::AddCellTriggerAt(int cell) {
  if (waypoints_) waypoints_->AddCellTrigger(cell);
}

void MainWindow::toggleMinimap() {
  // F6 shows and hides it; with nothing open there is no map to show.
  if (!MinimapDock || !ScenarioLoaded()) return;
  MinimapDock->setVisible(!MinimapDock->isVisible());
  // Showing a dock that is tabbed with others does not bring it to the front, so it is raised as
  // well.
  if (MinimapDock->isVisible()) MinimapDock->raise();
}

}  // namespace brindle
