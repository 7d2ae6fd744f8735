// TMap's editing on the map: the object toolbar, the unit chooser, placing, selecting, moving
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

#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/properties_dialog.h"
#include "app/unit_chooser.h"
#include "editors/edit_values_dialog.h"
#include "editors/waypoints_window.h"
#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"
#include "mapview/map_view.h"
#include "mapview/selection_overlay.h"
#include "model/message_catalogue.h"

namespace brindle {
namespace {

constexpr int kChooserWidth = 31;
constexpr int kChooserHeight = 19;
constexpr int kChooserTextX = 35;
constexpr int kMaxHealth = 256;
constexpr const char* kNoSelection = "No object selected";

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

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

template <class W>
W* Hinted(W* widget, const char* name, const QString& hint) {
  widget->setObjectName(name);
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
  return widget;
}

}  // namespace

void TMap::BuildObjectToolbar() {
  // Two tool bars: what to place, and the selected object's values. Each keeps its controls
  // in groups, so a narrow window folds the last groups behind the bar's extension button.
  Panel1 = new QToolBar("Place Objects", this);
  Panel1->setObjectName("Panel1");
  auto* selected = new QToolBar("Selected Object", this);
  selected->setObjectName("SelectedObjectBar");
  for (QToolBar* bar : {static_cast<QToolBar*>(Panel1), selected}) {
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  }
  auto label = [this](const char* text) { return new QLabel(text, Panel1); };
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
  IconTypGroup = new QButtonGroup(this);
  IconTypGroup->setExclusive(true);
  const char* captions[4] = {"Vehicles", "Infantry", "Ships", "Structures"};
  for (int k = 1; k <= 4; ++k) {
    QToolButton* b = ToolbarButton(Panel1, qPrintable(QString("IconTyp%1").arg(k)), captions[k - 1],
                                   captions[k - 1]);
    b->setCheckable(true);
    IconTypGroup->addButton(b, k);
    kinds->addWidget(b);
    IconTyp[k - 1] = b;
  }
  connect(IconTypGroup, &QButtonGroup::idClicked, this, [this](int k) { IconTyp1Click(k); });

  IconC = Hinted(new TUnitChooser(Panel1), "IconC", "Unit to place");
  IconC->setMinimumWidth(220);
  IconC->DrawItem = [this](QPainter& p, int item, const QRect& r) { IconCDrawItem(p, item, r); };
  IconC->setEnabled(false);
  connect(IconC, &QComboBox::activated, this, [this] { IconCClick(); });

  TypL = Hinted(new QLabel(kNoSelection, Panel1), "TypL", "Selected Unit");
  QPalette blue = TypL->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  TypL->setPalette(blue);
  TypL->setMinimumWidth(140);
  ActionC = Hinted(new QComboBox(Panel1), "ActionC", "Action to perform");
  CountryC = Hinted(new QComboBox(Panel1), "CountryC", "Owner of this unit");
  TriggerC = Hinted(new QComboBox(Panel1), "TriggerC", "Attatched Trigger");
  for (QComboBox* box : {ActionC, CountryC, TriggerC}) {
    box->setEnabled(false);
    box->setMinimumWidth(110);
  }
  connect(ActionC, &QComboBox::currentIndexChanged, this, [this] { ActionCChange(); });
  connect(CountryC, &QComboBox::currentIndexChanged, this, [this] { CountryCChange(); });
  connect(TriggerC, &QComboBox::currentIndexChanged, this, [this] { TriggerCChange(); });

  HealthT = Hinted(new QSlider(Qt::Horizontal, Panel1), "HealthT", "Power of selected Unit");
  HealthT->setRange(1, kMaxHealth);
  HealthT->setTickInterval(16);
  HealthT->setTickPosition(QSlider::TicksBelow);
  HealthT->setValue(kMaxHealth);
  HealthT->setMinimumWidth(120);
  HealthT->setEnabled(false);
  connect(HealthT, &QSlider::valueChanged, this, [this] { HealthTChange(); });
  connect(HealthT, &QSlider::sliderReleased, this, [this] { PushPendingHealth(); });

  PropertyB =
      ToolbarButton(Panel1, "PropertyB", "Info", "Show information about the selected unit");
  UnitZoomB = ToolbarButton(Panel1, "UnitZoomB", "Go", "Scroll to selected object");
  ToTriggerB = ToolbarButton(Panel1, "ToTriggerB", "Trg", "Edit Trigger");
  for (QToolButton* b : {PropertyB, UnitZoomB, ToTriggerB}) b->setEnabled(false);
  connect(PropertyB, &QToolButton::clicked, this, [this] { EigenschaftClick(); });
  connect(UnitZoomB, &QToolButton::clicked, this, [this] { UnitZoomBClick(); });
  connect(ToTriggerB, &QToolButton::clicked, this, [this] { ToTriggerBClick(); });

  auto* kindBox = new QWidget(Panel1);
  kindBox->setLayout(kinds);
  kinds->setContentsMargins(4, 0, 4, 0);
  static_cast<QToolBar*>(Panel1)->addWidget(kindBox);
  group(static_cast<QToolBar*>(Panel1), {label("Unit:"), IconC});
  group(static_cast<QToolBar*>(Panel1), {TypL});
  group(selected, {label("Action:"), ActionC});
  group(selected, {label("Country:"), CountryC});
  group(selected, {label("Trigger:"), TriggerC, ToTriggerB});
  group(selected, {label("Health:"), HealthT});
  group(selected, {PropertyB, UnitZoomB});
  addToolBar(Qt::TopToolBarArea, static_cast<QToolBar*>(Panel1));
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, selected);
}

void TMap::BuildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QMenu* remove = PopupMenu1->addMenu("Delete");
  Gebude3 = Item(remove, "Units (del)", "Delete selected Unit");
  Zelltrigger3 = Item(remove, "CellTrigger (z)", "Delete selected CellTrigger");
  Wegpunkt3 = Item(remove, "Waypoint (w)", "Delete selected Waypoint");
  QMenu* add = PopupMenu1->addMenu("New");
  Zelltrigger2 = Item(add, "CellTrigger", "Add a CellTrigger");
  Wegpunkt2 = Item(add, "Waypoint", "Add a Waypoint");
  EditObj = Item(PopupMenu1, "Edit Waypoint", "Edit Waypoint");
  Eigenschaft = Item(PopupMenu1, "Properties", "Edit the Units properties");
  for (QAction* a :
       {Gebude3, Zelltrigger3, Wegpunkt3, Zelltrigger2, Wegpunkt2, EditObj, Eigenschaft}) {
    a->setEnabled(false);
  }
  connect(Gebude3, &QAction::triggered, this, [this] { Gebude3Click(); });
  connect(Zelltrigger3, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->DeleteCellTrigger(c_.View.SelectedCellTrigger);
  });
  connect(Wegpunkt3, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->DeleteWaypoint(c_.View.SelectedWaypoint);
  });
  connect(Zelltrigger2, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->AddCellTrigger(c_.View.CurrentCell);
  });
  connect(Wegpunkt2, &QAction::triggered, this, [this] {
    if (waypoints_) waypoints_->AddWaypoint(c_.View.CurrentCell);
  });
  connect(EditObj, &QAction::triggered, this, [this] { EditObjClick(); });
  connect(Eigenschaft, &QAction::triggered, this, [this] { EigenschaftClick(); });
}

void TMap::ConnectMapArea() {
  TKartePBox* box = MapView->KarteP;
  auto at = [](QMouseEvent* e) { return e->position().toPoint(); };
  box->OnMouseMove = [this, at](QMouseEvent* e) { KartePMouseMove(at(e).x(), at(e).y()); };
  box->OnMousePress = [this, at](QMouseEvent* e) {
    KartePMouseDown(e->button(), at(e).x(), at(e).y());
  };
  box->OnMouseRelease = [this, at](QMouseEvent* e) {
    KartePMouseUp(e->button(), at(e).x(), at(e).y());
  };
  box->OnKeyRelease = [this](QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    FormKeyUp(e->key(), e->modifiers());
  };
}

void TMap::ConnectWaypointsWindow() {
  TForm7* w = waypoints_;
  auto drawSquare = [this](int cell, ShapeKind shape, std::string label) {
    RebuildOccupancy(c_.View.OccupancyGrid, c_.Model, c_.Tables);
    MapObject mark{cell, shape, false, std::move(label), 0, 0, 0};
    DrawMapObject(c_.View.MapPicture, ViewScene(c_.View, c_.Model, c_.Tables, c_.Art), mark);
    MapView->PresentArea(
        QRect(CellToPixel(c_.Model, cell, false), QSize(kCellPixels, kCellPixels)));
  };
  connect(w, &TForm7::waypointAdded, this, [drawSquare](int number, int cell) {
    drawSquare(cell, ShapeKind::WaypointSquare, std::to_string(number));
  });
  connect(w, &TForm7::cellTriggerAdded, this,
          [drawSquare](int, int cell) { drawSquare(cell, ShapeKind::CellTriggerSquare, {}); });
  connect(w, &TForm7::cellRedrawRequested, this, [this](int cell) {
    RedrawFootprint(cell, {kCellPixels, kCellPixels});
  });
  connect(w, &TForm7::mapRedrawRequested, this, [this] {
    if (ScenarioLoaded()) MapView->RedrawMap(-1);
  });
  connect(w, &TForm7::scrollToCellRequested, this, [this](int cell) {
    c_.View.ViewOffset = ScrollToCell(MapView->KarteP->size(), ExtentOf(c_.Model), cell);
    MapView->PresentView();
    if (MapView->PaintMinimap) MapView->PaintMinimap();
  });
  connect(w, &TForm7::showTriggerRequested, this, [this](int index) {
    if (ShowTrigger) ShowTrigger(index);
  });
  connect(w, &TForm7::helpRequested, this, [this](int topic) { ShowHelpTopic(topic); });
}

void TMap::RecordStep(EditStep step) {
  PushPendingHealth();
  c_.History.Push(std::move(step));
  if (values_ && values_->isVisible()) RefreshRecordPages();
  AfterEdit();
}

void TMap::AfterEdit() {
  UpdateCaption();
  UpdateUndoItems();
}

void TMap::PushPendingHealth() {
  if (!pendingHealth_) return;
  EditStep step = std::move(*pendingHealth_);
  pendingHealth_.reset();
  c_.History.Push(std::move(step));
  AfterEdit();
}

// --- The pointer over the map ---

void TMap::UpdateStatusTexts(int cell) {
  StatusPanels[0]->setText(QString::number(cell));
  const StatusTexts t = CellStatusTexts(c_.Model, c_.Tables, c_.View.OccupancyGrid, cell);
  StatusPanels[1]->setText(Latin1(t.Name));
  StatusPanels[2]->setText(Latin1(t.Owner));
  StatusPanels[3]->setText(Latin1(t.Information));
  StatusPanels[4]->setText(Latin1(t.Detail));
}

QRect TMap::CursorRectAt(int px, int py) const {
  const RegionSize r = c_.View.RedrawRegion;
  // A type without a picture list still takes a cell.
  const QSize size =
      r.Width && r.Height ? QSize(r.Width, r.Height) : QSize(kCellPixels, kCellPixels);
  return QRect(SnapToCell(px, py), size);
}

void TMap::KartePMouseMove(int px, int py) {
  if (!ScenarioLoaded()) return;
  previousPointer_ = pointer_;
  pointer_ = {px, py};
  const int cell = PointerToCell(c_.View, c_.Model, px, py);
  UpdateStatusTexts(cell);
  const int previousCell = c_.View.CurrentCell;
  c_.View.CurrentCell = static_cast<uint16_t>(cell);
  if (placing_) {
    const CursorRestore wipe = RestoreCursorArea(c_.View, c_.Model, previousCell, previousPointer_);
    MapView->KarteP->update(QRect(wipe.Target, wipe.Source.size()));
    MapView->SetPlacementCursor(CursorRectAt(px, py));
  }
  if (pressed_ == Qt::LeftButton && dragUnit_ >= 0 && cell != dragFromCell_) dragging_ = true;
  if (dragging_) DrawDragCursor(px, py);
}

int TMap::DragTarget(int px, int py) const {
  if (dragUnit_ < 0 || dragUnit_ >= c_.Model.UnitList.Count()) return -1;
  const int cell = PointerToCell(c_.View, c_.Model, px, py);
  const int anchor = c_.Model.UnitList.Items(dragUnit_).Cell;
  const int column = anchor % kGridColumns + cell % kGridColumns - dragFromCell_ % kGridColumns;
  const int row = anchor / kGridColumns + cell / kGridColumns - dragFromCell_ / kGridColumns;
  if (column < 0 || column >= kGridColumns || row < 0) return -1;
  return row * kGridColumns + column;
}

void TMap::DrawDragCursor(int px, int py) {
  const int target = DragTarget(px, py);
  if (target < 0) {
    MapView->SetPlacementCursor({});
    return;
  }
  QRect frame = UnitFrame(c_.Model, c_.Tables, dragUnit_);
  frame.moveTopLeft(CellToPixel(c_.Model, target, false));
  MapView->SetPlacementCursor(MapView->ToView(frame));
}

void TMap::KartePMouseDown(Qt::MouseButton button, int px, int py) {
  if (!ScenarioLoaded()) return;
  // The press's cell counts even when no move came before it.
  KartePMouseMove(px, py);
  pressed_ = button;
  dragging_ = false;
  dragUnit_ = -1;
  if (button != Qt::LeftButton || placing_) return;
  const CellContents at = ContentsAt(c_.Model, c_.View.OccupancyGrid, c_.View.CurrentCell);
  if (at.Unit >= 0 && at.Unit == c_.View.SelectedUnit) {
    dragUnit_ = at.Unit;
    dragFromCell_ = c_.View.CurrentCell;
  }
}

void TMap::KartePMouseUp(Qt::MouseButton button, int px, int py) {
  if (!ScenarioLoaded()) return;
  pressed_ = Qt::NoButton;
  if (dragging_) {
    const int target = DragTarget(px, py);
    const int unit = dragUnit_;
    dragging_ = false;
    dragUnit_ = -1;
    MapView->SetPlacementCursor({});
    EditStep step("Move Unit");
    if (target >= 0 && MoveObject(c_.Model, step, unit, target)) {
      RecordStep(std::move(step));
      c_.View.SelectedUnit = unit;
      MapView->RedrawMap(-1);
      ShowSelectedUnit(unit);
      UpdateSelectionFrame();
    }
    return;
  }
  dragUnit_ = -1;
  if (button == Qt::LeftButton) KartePClick();
  if (button == Qt::LeftButton && placing_) {
    PlaceAtCursor();
  } else if (button == Qt::RightButton && placing_) {
    EndPlacing();
  } else if (button == Qt::RightButton) {
    PopupMenu1Popup();
    PopupMenu1->popup(MapView->KarteP->mapToGlobal(QPoint(px, py)));
  }
}

void TMap::KartePClick() { SelectAtCursor(); }

void TMap::PopupMenu1Popup() { SelectAtCursor(); }

void TMap::SelectAtCursor() {
  const CellContents at = ContentsAt(c_.Model, c_.View.OccupancyGrid, c_.View.CurrentCell);
  const PopupItems items = PopupItemsFor(at);
  Gebude3->setEnabled(items.DeleteUnit);
  Eigenschaft->setEnabled(items.Properties);
  PropertyB->setEnabled(items.Properties);
  Wegpunkt3->setEnabled(items.DeleteWaypoint);
  EditObj->setEnabled(items.EditWaypoint);
  Wegpunkt2->setEnabled(items.NewWaypoint);
  Zelltrigger3->setEnabled(items.DeleteCellTrigger);
  Zelltrigger2->setEnabled(items.NewCellTrigger);
  // Without an object the selection and the toolbar keep what they showed.
  if (at.Unit >= 0) {
    c_.View.SelectedUnit = at.Unit;
    selectedKept_.reset();
    ShowSelectedUnit(at.Unit);
  } else if (at.Kept) {
    c_.View.SelectedUnit = -1;
    selectedKept_ = at.Kept;
    ShowKeptSelection();
  }
  if (at.Waypoint >= 0) {
    c_.View.SelectedWaypoint = at.Waypoint;
    if (waypoints_) waypoints_->ShowWaypoint(at.Waypoint);
  }
  if (at.CellTrigger >= 0) {
    c_.View.SelectedCellTrigger = at.CellTrigger;
    if (waypoints_) waypoints_->ShowCellTrigger(at.CellTrigger);
  }
  UpdateSelectionFrame();
}

void TMap::UpdateSelectionFrame() {
  QRect frame;
  if (c_.View.SelectedUnit >= 0) {
    frame = UnitFrame(c_.Model, c_.Tables, c_.View.SelectedUnit);
  } else if (selectedKept_) {
    frame = KeptFrame(c_.Model, *selectedKept_);
  }
  MapView->SetSelectionFrame(frame);
}

// --- Placing ---

void TMap::IconTyp1Click(int kind) {
  ChooserPictures.clear();
  chooserKind_ = kind;
  if (placing_) {
    placing_ = false;
    MapView->SetPlacementCursor({});
    MapView->KarteP->unsetCursor();
  }
  FillUnitChooser(kind);
}

void TMap::FillUnitChooser(int kind) {
  if (kind < kKindVehicle || kind > kKindStructure) return;
  const QImage strip = c_.Pictures.LoadShared("CHOOSER" + std::to_string(kind));
  const QSignalBlocker block(IconC);
  IconC->clear();
  ChooserPictures.clear();
  for (int n = 0; n < kKindCount[static_cast<size_t>(kind)]; ++n) {
    const bool has = (n + 1) * kChooserWidth <= strip.width() && strip.height() >= kChooserHeight;
    ChooserPictures.push_back(has ? strip.copy(n * kChooserWidth, 0, kChooserWidth, kChooserHeight)
                                  : QImage());
    IconC->addItem(QString::number(n));
  }
  IconC->setCurrentIndex(0);
}

void TMap::IconCDrawItem(QPainter& painter, int item, const QRect& rect) const {
  painter.fillRect(rect, Qt::black);
  if (item < 0 || item >= static_cast<int>(ChooserPictures.size())) return;
  const QImage& picture = ChooserPictures[static_cast<size_t>(item)];
  if (picture.isNull()) return;
  painter.drawImage(rect.topLeft() + QPoint(0, (rect.height() - picture.height()) / 2), picture);
  const int type = ChooserTypeIndex(chooserKind_, item);
  if (type < 0 || type >= kObjectTypeCount) return;
  painter.setPen(Qt::white);
  painter.setFont(IconC->font());
  painter.drawText(rect.adjusted(kChooserTextX, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   Latin1(c_.Tables.ObjectTypeTable[static_cast<size_t>(type)].Display));
}

void TMap::IconCClick() {
  chosenItem_ = IconC->currentIndex();
  if (chosenItem_ < 0 || !ScenarioLoaded()) return;
  c_.View.RedrawRegion = FootprintOf(c_.Tables, ChooserTypeIndex(chooserKind_, chosenItem_));
  placing_ = true;
  MapView->KarteP->setCursor(Qt::CrossCursor);
}

ToolbarChoice TMap::CurrentChoice() const {
  return {CountryC->currentIndex(), ActionC->currentIndex(), TriggerC->currentIndex()};
}

void TMap::PlaceAtCursor() {
  const int cell = c_.View.CurrentCell;
  EditStep step("Place Unit");
  const std::optional<int> placed =
      PlaceObject(c_.Model, step, c_.Tables, chooserKind_, chosenItem_, cell, CurrentChoice());
  if (!placed) return;
  const bool renumbered = step.ChangeCount() > 1;
  RecordStep(std::move(step));
  c_.View.SelectedUnit = *placed;
  selectedKept_.reset();
  const TUnits& unit = c_.Model.UnitList.Items(*placed);
  const ObjectType& type = c_.Tables.ObjectTypeTable[unit.UnitType];
  if (renumbered) {
    // The infantry already there took new corners: the cell is drawn again.
    const RegionSize cursor = c_.View.RedrawRegion;
    c_.View.RedrawRegion = {kCellPixels, kCellPixels};
    RedrawView(c_.View, c_.Model, c_.Tables, c_.Art, cell);
    c_.View.RedrawRegion = cursor;
  } else {
    RebuildOccupancy(c_.View.OccupancyGrid, c_.Model, c_.Tables);
    if (type.ImageList > 0 && type.ImageIndex > 0) {
      const MapObject object{cell,           ShapeKind::Picture, unit.IsBase, {}, unit.SubPosition,
                             type.ImageList, type.ImageIndex - 1};
      DrawMapObject(c_.View.MapPicture, ViewScene(c_.View, c_.Model, c_.Tables, c_.Art), object);
    }
  }
  ShowSelectedUnit(*placed);
  // The click's selection found no object; the new one is selected now.
  for (QAction* item : {Gebude3, Eigenschaft}) item->setEnabled(true);
  PropertyB->setEnabled(true);
  UpdateSelectionFrame();
  MapView->PresentArea(UnitFrame(c_.Model, c_.Tables, *placed));
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void TMap::EndPlacing() {
  placing_ = false;
  MapView->KarteP->unsetCursor();
  const CursorRestore wipe = RestoreCursorArea(c_.View, c_.Model, c_.View.CurrentCell, pointer_);
  MapView->KarteP->update(QRect(wipe.Target, wipe.Source.size()));
  MapView->SetPlacementCursor({});
  ClearSelection();
  MapView->PresentView();
}

void TMap::ClearSelection() {
  c_.View.SelectedUnit = -1;
  selectedKept_.reset();
  ShowNoSelection();
  UpdateSelectionFrame();
}

// --- The toolbar ---

void TMap::ShowNoSelection() {
  TypL->setText(kNoSelection);
  for (QComboBox* box : {ActionC, CountryC, TriggerC}) box->setEnabled(false);
  PropertyB->setEnabled(false);
}

void TMap::ShowKeptSelection() {
  const TKeptEntry* entry = selectedKept_ ? KeptEntryOf(c_.Model, *selectedKept_) : nullptr;
  TypL->setText(entry ? Latin1(entry->Ident) : QString(kNoSelection));
  for (QComboBox* box : {ActionC, CountryC, TriggerC}) box->setEnabled(false);
  PropertyB->setEnabled(false);
}

void TMap::ShowSelectedUnit(int index) {
  if (index < 0 || index >= c_.Model.UnitList.Count()) return;
  const TUnits& u = c_.Model.UnitList.Items(index);
  fillingToolbar_ = true;
  {
    const QSignalBlocker block(HealthT);
    HealthT->setValue(u.Health);
  }
  TypL->setText(u.UnitType < kObjectTypeCount
                    ? Latin1(c_.Tables.ObjectTypeTable[u.UnitType].Display)
                    : QString());
  const ParamChoice houses = FillParamChoice(c_.Tables, c_.Model, u.House, ParamKind::House, false);
  FillCombo(CountryC, houses.Items, houses.Selected);
  std::vector<std::string> triggers{"[None]"};
  for (std::string& name :
       FillParamChoice(c_.Tables, c_.Model, -1, ParamKind::Trigger, false).Items) {
    triggers.push_back(std::move(name));
  }
  FillCombo(TriggerC, triggers, u.Trigger + 1);
  const bool structure = u.Kind == kKindStructure || u.Kind == kKindNone || u.Kind > kKindAircraft;
  const ParamChoice actions =
      FillParamChoice(c_.Tables, c_.Model, structure ? 10 : u.Action, ParamKind::Command, false);
  FillCombo(ActionC, actions.Items, actions.Selected);
  const bool editable = !(structure && u.IsBase);
  ActionC->setEnabled(!structure);
  for (QWidget* w : std::initializer_list<QWidget*>{TriggerC, CountryC, HealthT}) {
    w->setEnabled(editable);
  }
  fillingToolbar_ = false;
}

void TMap::EditSelected(const char* name, const std::function<void(TUnits&)>& change) {
  if (fillingToolbar_ || c_.View.SelectedUnit < 0 ||
      c_.View.SelectedUnit >= c_.Model.UnitList.Count()) {
    return;
  }
  EditStep step(name);
  EditUnit(c_.Model, step, c_.View.SelectedUnit, change);
  if (step.Empty()) return;
  RecordStep(std::move(step));
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void TMap::ActionCChange() {
  const int action = ActionC->currentIndex();
  if (action < 0) return;
  EditSelected("Change Action", [action](TUnits& u) { u.Action = static_cast<uint16_t>(action); });
}

void TMap::CountryCChange() {
  const int house = CountryC->currentIndex();
  if (house < 0) return;
  EditSelected("Change Owner", [house](TUnits& u) { u.House = static_cast<uint16_t>(house); });
}

void TMap::TriggerCChange() {
  const int item = TriggerC->currentIndex();
  if (item < 0) return;
  EditSelected("Change Trigger", [item](TUnits& u) { u.Trigger = static_cast<int16_t>(item - 1); });
}

void TMap::HealthTChange() {
  const int health = RangeOrMin(HealthT->value(), 1, kMaxHealth);
  auto change = [health](TUnits& u) { u.Health = static_cast<uint16_t>(health); };
  if (!HealthT->isSliderDown()) {
    EditSelected("Change Health", change);
    return;
  }
  // While the handle is dragged every position reaches the object, as one step in the end.
  const int index = c_.View.SelectedUnit;
  if (fillingToolbar_ || index < 0 || index >= c_.Model.UnitList.Count()) return;
  if (!pendingHealth_) pendingHealth_.emplace("Change Health");
  EditUnit(c_.Model, *pendingHealth_, index, change);
}

void TMap::UnitZoomBClick() {
  int cell = -1;
  if (c_.View.SelectedUnit >= 0 && c_.View.SelectedUnit < c_.Model.UnitList.Count()) {
    cell = c_.Model.UnitList.Items(c_.View.SelectedUnit).Cell;
  } else if (const TKeptEntry* e =
                 selectedKept_ ? KeptEntryOf(c_.Model, *selectedKept_) : nullptr) {
    cell = e->Cell;
  }
  if (cell < 0 || !ScenarioLoaded()) return;
  c_.View.ViewOffset = ScrollToCell(MapView->KarteP->size(), ExtentOf(c_.Model), cell);
  MapView->PresentView();
  if (MapView->PaintMinimap) MapView->PaintMinimap();
}

void TMap::ToTriggerBClick() {
  const int trigger = TriggerC->currentIndex() - 1;
  if (trigger < 0 || trigger >= c_.Model.TriggerList.Count() || !ShowTrigger) return;
  ShowTrigger(trigger);
}

void TMap::EigenschaftClick() {
  const int index = c_.View.SelectedUnit;
  if (!properties_ || index < 0 || index >= c_.Model.UnitList.Count()) return;
  properties_->ShowProperties(index);
  const int result = RunProperties ? RunProperties(*properties_) : properties_->exec();
  if (result != QDialog::Accepted) return;
  const TForm9::Choice choice = properties_->Chosen();
  EditStep step("Properties");
  StoreProperties(c_.Model, step, index, choice.Repair, choice.DirectionButton, choice.Base);
  if (step.Empty()) return;
  RecordStep(std::move(step));
  const TUnits& unit = c_.Model.UnitList.Items(index);
  // The BASE marker shows or goes at once.
  RedrawFootprint(unit.Cell, FootprintOf(c_.Tables, unit.UnitType));
  ShowSelectedUnit(index);
}

void TMap::EditObjClick() {
  if (!waypoints_) return;
  const int n = c_.View.SelectedWaypoint >= 0 && c_.View.SelectedWaypoint < kWaypointCount
                    ? c_.View.SelectedWaypoint
                    : 0;
  if (WaypointsDock) {
    WaypointsDock->show();
    WaypointsDock->raise();
  }
  if (!waypoints_->ShowWaypoint(n)) {
    c_.Messages.ShowCatalogueMessage(25, kIconQuestion | kStyleOk);
  }
}

// --- Deleting ---

void TMap::RedrawFootprint(int cell, RegionSize region) {
  if (!ScenarioLoaded()) return;
  const RegionSize cursor = c_.View.RedrawRegion;
  c_.View.RedrawRegion =
      region.Width && region.Height ? region : RegionSize{kCellPixels, kCellPixels};
  MapView->RedrawMap(cell);
  // The placement cursor keeps the chosen type's size.
  if (placing_) c_.View.RedrawRegion = cursor;
}

void TMap::DeleteUnit(int index) {
  if (index < 0 || index >= c_.Model.UnitList.Count()) return;
  const TUnits unit = c_.Model.UnitList.Items(index);
  EditStep step("Delete Unit");
  brindle::DeleteUnit(c_.Model, step, index);
  RecordStep(std::move(step));
  ClearSelection();
  RedrawFootprint(unit.Cell, FootprintOf(c_.Tables, unit.UnitType));
}

void TMap::DeleteSelectedKept() {
  const TKeptEntry* entry = KeptEntryOf(c_.Model, *selectedKept_);
  if (!entry) return;
  const int cell = entry->Cell;
  EditStep step("Delete Unit");
  DeleteKeptEntry(c_.Model, step, selectedKept_->Section, selectedKept_->Position);
  RecordStep(std::move(step));
  ClearSelection();
  RedrawFootprint(cell, {kCellPixels, kCellPixels});
}

void TMap::Gebude3Click() {
  if (selectedKept_) {
    DeleteSelectedKept();
  } else {
    DeleteUnit(c_.View.SelectedUnit);
  }
}

void TMap::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl+W, Ctrl+Z and the like are the menus' shortcuts, not deletions.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  if (key == Qt::Key_Delete && Gebude3->isEnabled()) {
    Gebude3Click();
    Gebude3->setEnabled(false);
  } else if (key == Qt::Key_Z && Zelltrigger3->isEnabled()) {
    if (waypoints_) waypoints_->DeleteCellTrigger(c_.View.SelectedCellTrigger);
    Zelltrigger3->setEnabled(false);
  } else if (key == Qt::Key_W && Wegpunkt3->isEnabled()) {
    if (waypoints_) waypoints_->DeleteWaypoint(c_.View.SelectedWaypoint);
    Wegpunkt3->setEnabled(false);
  }
}

void TMap::bersichtskarte1Click() {
  // F6 shows and hides it; with nothing open there is no map to show.
  if (!MinimapDock || !ScenarioLoaded()) return;
  MinimapDock->setVisible(!MinimapDock->isVisible());
  if (MinimapDock->isVisible()) MinimapDock->raise();
}

}  // namespace brindle
