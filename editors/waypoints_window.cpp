/*
 * Lists the scenario's waypoints and cell triggers and turns changes to them into edit steps. An
 * operation checks its input, fills an EditStep through the scenario edit functions and passes it
 * to Hand, which gives it to the step sink and refills the cell trigger list; waypoint operations
 * then refill their own list. Signals follow last, so the map view hears of a change once the step
 * is handed over. The selected waypoint and cell trigger live in the shared MapViewState, so Store
 * and zoom check those indexes against the scenario before use.
 */
#include "editors/waypoints_window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/scenario_edits.h"

namespace brindle {
namespace {

constexpr int kNumberColumn = 60;
constexpr int kCellColumn = 80;
// Fits in int16_t, whose upper end is 32767, so casting a spin box value back to the type of the
// stored cells loses nothing.
constexpr int kLastCell = kGridCells - 1;  // 16384, the up-downs' upper end

// The range starts at -1 because that value marks a free waypoint number, so a waypoint without a
// cell can be shown and stored as it is.
QSpinBox* CellField(QWidget* parent, const QString& hint) {
  auto* v = new QSpinBox(parent);
  v->setRange(-1, kLastCell);
  v->setGroupSeparatorShown(false);
  v->setWrapping(false);
  v->setToolTip(hint);
  return v;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  // Without this, Qt makes a button inside a dialog react to Enter pressed in another field.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Scans linearly and compares for equality alone, so cell should be a real one: -1 would match any
// free waypoint number.
bool IsCellUsed(const Scenario& s, UsedKind kind, int cell) {
  if (kind == UsedKind::Waypoint) {
    for (int16_t w : s.Waypoints) {
      if (w == cell) return true;
    }
    return false;
  }
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    if (s.CellTriggerList.Items(i).Cell == cell) return true;
  }
  return false;
}

// Gaps are filled first: with 0, 1 and 3 in use the result is 2, not 4.
int FreeWaypointNumber(const Scenario& s) {
  for (int n = 0; n < kWaypointCount; ++n) {
    if (s.Waypoints[static_cast<size_t>(n)] == -1) return n;
  }
  return -1;
}

// Keeps references to the scenario, catalogue, view state and feedback, so these must outlive the
// window. The signals are connected before the first fills, which is harmless because the fill
// methods block the signals of the widget they fill.
WaypointsWindow::WaypointsWindow(Scenario& scenario, const Catalogue& catalogue, MapViewState& view,
                                 Feedback& feedback, StepSink steps, QWidget* parent)
    : QWidget(parent),
      s_(scenario),
      c_(catalogue),
      view_(view),
      feedback_(feedback),
      steps_(std::move(steps)) {
  setWindowTitle("Waypoints and Cell Triggers");
  WaypointList = new QTreeWidget(this);
  WaypointList->setColumnCount(2);
  WaypointList->setHeaderLabels({"Nr.", "Cell"});
  WaypointList->setRootIsDecorated(false);
  WaypointList->setUniformRowHeights(true);
  // The row position is the waypoint number, as waypointChosen and ShowWaypoint rely on, so the
  // rows must never be sorted.
  WaypointList->setSortingEnabled(false);
  WaypointList->header()->setSectionsClickable(false);
  WaypointList->header()->setStretchLastSection(false);
  WaypointList->setSelectionMode(QAbstractItemView::SingleSelection);
  WaypointList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WaypointList->setMinimumSize(150, 120);
  WaypointList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  WaypointSpin = CellField(this, "Waypoint's cell");
  ApplyWaypointButton = Button(this, "Store", "Store Waypoint");
  WaypointLabel = new QLabel("Waypoints", this);
  ZoomToWaypointButton = Button(this, QString(), "Scroll to Waypoint");
  CellTriggerSpin = CellField(this, "CellTrigger's cell");
  CellTriggerCombo = new QComboBox(this);
  CellTriggerCombo->setToolTip("Connected Trigger");
  ApplyCellTriggerButton = Button(this, "Store", "Store CellTrigger");
  CellTriggerLabel = new QLabel("CellTrigger", this);
  ZoomToCellTriggerButton = Button(this, QString(), "Scroll to CellTrigger");
  ToTriggerButton = Button(this, ">", "Edit connected Trigger");
  ToTriggerButton->setFixedWidth(18);
  for (QPushButton* zoom : {ZoomToWaypointButton, ZoomToCellTriggerButton}) {
    zoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    zoom->setFixedWidth(22);
  }
  // Both Store buttons start disabled, because no record has been loaded into the fields yet.
  ApplyWaypointButton->setEnabled(false);
  ApplyCellTriggerButton->setEnabled(false);

  connect(WaypointList, &QTreeWidget::itemSelectionChanged, this, &WaypointsWindow::waypointChosen);
  connect(WaypointSpin, &QSpinBox::valueChanged, this, &WaypointsWindow::waypointNumberChanged);
  connect(ApplyWaypointButton, &QPushButton::clicked, this, &WaypointsWindow::applyWaypoint);
  connect(CellTriggerSpin, &QSpinBox::valueChanged, this,
          &WaypointsWindow::cellTriggerNumberChanged);
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // refilling the combo in code does not enable Store.
  connect(CellTriggerCombo, &QComboBox::activated, this,
          &WaypointsWindow::cellTriggerNumberChanged);
  connect(ApplyCellTriggerButton, &QPushButton::clicked, this, &WaypointsWindow::applyCellTrigger);
  connect(ToTriggerButton, &QPushButton::clicked, this, &WaypointsWindow::goToTrigger);
  connect(ZoomToWaypointButton, &QPushButton::clicked, this, &WaypointsWindow::zoomToWaypoint);
  connect(ZoomToCellTriggerButton, &QPushButton::clicked, this,
          &WaypointsWindow::zoomToCellTrigger);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  for (QPushButton* store : {ApplyWaypointButton, ApplyCellTriggerButton}) store->setFixedWidth(46);
  CellTriggerSpin->setFixedWidth(72);
  // Lays out one line of widgets, each paired with its stretch: 1 takes the spare width, 0 keeps
  // the widget at its own size.
  auto row = [](std::initializer_list<std::pair<QWidget*, int>> widgets) {
    auto* r = new QHBoxLayout;
    r->setSpacing(3);
    for (auto [w, stretch] : widgets) r->addWidget(w, stretch);
    return r;
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(3);
  layout->addWidget(WaypointList);
  layout->addLayout(row({{WaypointSpin, 1}, {ApplyWaypointButton, 0}}));
  layout->addLayout(row({{WaypointLabel, 1}, {ZoomToWaypointButton, 0}}));
  layout->addWidget(line);
  layout->addLayout(row({{CellTriggerSpin, 0}, {CellTriggerCombo, 1}}));
  layout->addLayout(row({{ApplyCellTriggerButton, 0},
                         {CellTriggerLabel, 1},
                         {ZoomToCellTriggerButton, 0},
                         {ToTriggerButton, 0}}));
  // Every cell trigger, so one hidden under a structure or a tree can be reached.
  auto* allLabel = new QLabel("All cell triggers:", this);
  CellTriggerList = new QTreeWidget(this);
  CellTriggerList->setObjectName("CellTriggerList");
  CellTriggerList->setHeaderLabels({"Cell", "Trigger"});
  CellTriggerList->setRootIsDecorated(false);
  CellTriggerList->setUniformRowHeights(true);
  CellTriggerList->setSelectionMode(QAbstractItemView::SingleSelection);
  CellTriggerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CellTriggerList->setMinimumHeight(80);
  CellTriggerList->setToolTip("Click a cell trigger to choose it and go to its cell");
  connect(CellTriggerList, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* row) { cellTriggerListClicked(row); });
  // Covers choosing a row from the keyboard as well; showing the same cell trigger twice changes
  // nothing.
  connect(CellTriggerList, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* row) { cellTriggerListClicked(row); });
  layout->addWidget(allLabel);
  layout->addWidget(CellTriggerList, 1);
  FillWaypointList();
  FillTriggerChoice();
  FillCellTriggerList();
}

// The one way out for edits made here. An empty step is dropped, so the sink gets no step that
// changes nothing. The cell trigger list is refilled after the sink has run, while the waypoint
// list is left to the callers that change waypoints.
void WaypointsWindow::Hand(EditStep&& step) {
  if (step.Empty()) return;
  steps_(std::move(step));
  FillCellTriggerList();
}

void WaypointsWindow::FillCellTriggerList() {
  QSignalBlocker block(CellTriggerList);
  CellTriggerList->clear();
  for (int i = 0; i < s_.CellTriggerList.Count(); ++i) {
    const CellTrigger& ct = s_.CellTriggerList.Items(i);
    auto* row = new QTreeWidgetItem(CellTriggerList);
    row->setText(0, QString::number(ct.Cell));
    // The stored trigger is an index that may point at nothing. With 5 triggers, index 7 gives
    // "(trigger 7 missing)" instead of a read past the end.
    const bool named = ct.Trigger >= 0 && ct.Trigger < s_.TriggerList.Count();
    row->setText(1, named ? Latin1Text(s_.TriggerList.Items(ct.Trigger).Name)
                          : QString("(trigger %1 missing)").arg(ct.Trigger));
    // The record's index travels with the row, so a click finds the record without looking at the
    // texts. It holds until the next fill.
    row->setData(0, Qt::UserRole, i);
  }
  // Measuring every row is worth it only when the list shows; a hidden one is measured when it
  // comes up.
  cellColumnUnsized_ = true;
  if (CellTriggerList->isVisible()) SizeCellColumn();
}

// Runs after a fill of the visible list and from showEvent. The flag makes repeated calls cheap:
// the column is measured once per fill.
void WaypointsWindow::SizeCellColumn() {
  if (!cellColumnUnsized_) return;
  cellColumnUnsized_ = false;
  CellTriggerList->resizeColumnToContents(0);
}

// The bounds check covers a row whose record has since gone. The record is loaded into the fields
// before the signals go out, so listeners find the selection already set.
void WaypointsWindow::cellTriggerListClicked(QTreeWidgetItem* row) {
  if (!row) return;
  const int index = row->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= s_.CellTriggerList.Count()) return;
  ShowCellTrigger(index);
  emit cellTriggerChosen(index);
  emit scrollToCellRequested(s_.CellTriggerList.Items(index).Cell);
}

// Running out of numbers is tested first and reported with a message; a cell that already has a
// waypoint is refused silently. Both return -1 before a step exists.
int WaypointsWindow::AddWaypoint(int cell) {
  const int n = FreeWaypointNumber(s_);
  if (n < 0) {
    feedback_.ShowCatalogueMessage(kWaypointMessage, kIconStop | kStyleOk);
    return -1;
  }
  if (IsCellUsed(s_, UsedKind::Waypoint, cell)) return -1;
  EditStep step("Add Waypoint");
  SetWaypoint(s_, step, n, static_cast<int16_t>(cell));
  Hand(std::move(step));
  FillWaypointList();
  emit waypointAdded(n, cell);
  return n;
}

void WaypointsWindow::DeleteWaypoint(int number) {
  if (number < 0 || number >= kWaypointCount) return;
  // Read before the edit, which overwrites it with -1; the redraw signal still needs the old cell.
  const int cell = s_.Waypoints[static_cast<size_t>(number)];
  if (cell < 0) return;  // a free number has nothing to delete
  EditStep step("Delete Waypoint");
  SetWaypoint(s_, step, number, -1);
  Hand(std::move(step));
  FillWaypointList();
  emit cellRedrawRequested(cell);
}

int WaypointsWindow::AddCellTrigger(int cell) {
  if (IsCellUsed(s_, UsedKind::CellTrigger, cell)) return -1;
  CellTrigger record;
  record.Cell = static_cast<int16_t>(cell);
  record.Trigger = static_cast<int16_t>(CellTriggerCombo->currentIndex());
  EditStep step("Add CellTrigger");
  // Appending at Count() leaves the indexes of the existing records as they were, including the
  // selected one.
  const int index = InsertCellTrigger(s_, step, s_.CellTriggerList.Count(), std::move(record));
  Hand(std::move(step));
  emit cellTriggerAdded(index, cell);
  return index;
}

void WaypointsWindow::DeleteCellTrigger(int index) {
  if (index < 0 || index >= s_.CellTriggerList.Count()) return;
  const int cell = s_.CellTriggerList.Items(index).Cell;
  // The call below is qualified with its namespace because this method has the same name and would
  // hide the free function.
  EditStep step("Delete CellTrigger");
  ::brindle::DeleteCellTrigger(s_, step, index);
  Hand(std::move(step));
  emit cellRedrawRequested(cell);
}

void WaypointsWindow::DeleteAllCellTriggers() {
  EditStep step("Delete All CellTrigger");
  DeleteAllCellTriggersEdit(s_, step);
  Hand(std::move(step));
  emit mapRedrawRequested();
}

void WaypointsWindow::DeleteAllWaypoints() {
  EditStep step("Delete All Waypoints");
  DeleteAllWaypointsEdit(s_, step);
  Hand(std::move(step));
  FillWaypointList();
  emit mapRedrawRequested();
}

// Makes a row for each number, used or not, so that row n is waypoint n. The selection comes from
// view_ because clear() drops the list's own. With signals blocked, marking the row again does not
// run waypointChosen, so a number being typed in WaypointSpin survives the refill.
void WaypointsWindow::FillWaypointList() {
  QSignalBlocker block(WaypointList);
  WaypointList->setUpdatesEnabled(false);
  const int selected = view_.SelectedWaypoint;
  WaypointList->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(kWaypointCount);
  for (int n = 0; n < kWaypointCount; ++n) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::number(n));
    const int16_t cell = s_.Waypoints[static_cast<size_t>(n)];
    // A free number keeps its row but shows an empty cell column.
    if (cell != -1) row->setText(1, QString::number(cell));
    rows.push_back(row);
  }
  WaypointList->addTopLevelItems(rows);
  WaypointList->setColumnWidth(0, kNumberColumn);
  WaypointList->setColumnWidth(1, kCellColumn);
  // The row being edited stays marked, so Store goes where the user sees it.
  if (selected >= 0 && selected < kWaypointCount) {
    WaypointList->setCurrentItem(WaypointList->topLevelItem(selected));
  }
  WaypointList->setUpdatesEnabled(true);
}

void WaypointsWindow::FillTriggerChoice() {
  // Must be read before clear(), which resets it. The choice is kept by position, not by name.
  const int chosen = CellTriggerCombo->currentIndex();
  QSignalBlocker block(CellTriggerCombo);
  CellTriggerCombo->clear();
  for (int i = 0; i < s_.TriggerList.Count(); ++i) {
    CellTriggerCombo->addItem(Latin1Text(s_.TriggerList.Items(i).Name));
  }
  // Adding items to an empty combo selects the first one, so the index is set even when nothing
  // was chosen. If 4 was chosen and 3 triggers remain, the choice becomes -1.
  CellTriggerCombo->setCurrentIndex(chosen < CellTriggerCombo->count() ? chosen : -1);
}

// Hand refills just the cell trigger list; here waypoints and trigger names may have changed too,
// so the combo and both lists are filled again.
void WaypointsWindow::RefreshFromModel() {
  FillWaypointList();
  FillTriggerChoice();
  FillCellTriggerList();
}

void WaypointsWindow::ShowCellTrigger(int index) {
  if (index < 0 || index >= s_.CellTriggerList.Count()) {
    // The clicked cell holds none: nothing here may change another cell's record.
    view_.SelectedCellTrigger = -1;
    ApplyCellTriggerButton->setEnabled(false);
    return;
  }
  view_.SelectedCellTrigger = index;
  // The combo must match the current triggers before the record's trigger index is applied to it
  // below.
  FillTriggerChoice();
  const CellTrigger& ct = s_.CellTriggerList.Items(index);
  {
    // Loading a value is not an edit, so setValue must not reach cellTriggerNumberChanged.
    QSignalBlocker block(CellTriggerSpin);
    CellTriggerSpin->setValue(ct.Cell);
  }
  CellTriggerCombo->setCurrentIndex(
      ct.Trigger >= 0 && ct.Trigger < CellTriggerCombo->count() ? ct.Trigger : -1);
  // Store stays off until the user changes the cell or the trigger.
  ApplyCellTriggerButton->setEnabled(false);
}

// topLevelItem gives null for a number outside the list, negative ones included. Making another
// row current runs waypointChosen, which loads the fields.
bool WaypointsWindow::ShowWaypoint(int number) {
  QTreeWidgetItem* row = WaypointList->topLevelItem(number);
  if (row == nullptr) return false;
  WaypointList->setCurrentItem(row);
  WaypointList->scrollToItem(row);
  return true;
}

void WaypointsWindow::waypointChosen() {
  QList<QTreeWidgetItem*> selected = WaypointList->selectedItems();
  // Losing the selection leaves view_ and the fields as they were.
  if (selected.isEmpty()) return;
  const int row = WaypointList->indexOfTopLevelItem(selected.front());
  view_.SelectedWaypoint = row;
  WaypointSpin->setValue(s_.Waypoints[static_cast<size_t>(row)]);
  // Set explicitly, because setValue emits nothing when the new cell equals the number already
  // shown.
  ApplyWaypointButton->setEnabled(true);
}

void WaypointsWindow::waypointNumberChanged() { ApplyWaypointButton->setEnabled(true); }

void WaypointsWindow::applyWaypoint() {
  ApplyWaypointButton->setEnabled(false);
  const int n = view_.SelectedWaypoint;
  if (n < 0 || n >= kWaypointCount) return;
  EditStep step("Store Waypoint");
  // Storing -1 frees the number, and its row then shows no cell.
  SetWaypoint(s_, step, n, static_cast<int16_t>(WaypointSpin->value()));
  Hand(std::move(step));
  FillWaypointList();
  // The old and the new cell both change their look, so the whole map is redrawn instead of one
  // cell.
  emit mapRedrawRequested();
}

void WaypointsWindow::cellTriggerNumberChanged() {
  // A cell trigger without a trigger is not written: Store waits for the trigger.
  ApplyCellTriggerButton->setEnabled(HasSelectedCellTrigger() &&
                                     CellTriggerCombo->currentIndex() >= 0);
}

// The upper bound matters because the index is shared state and may outlast its record after a
// deletion or an undo.
bool WaypointsWindow::HasSelectedCellTrigger() const {
  return view_.SelectedCellTrigger >= 0 && view_.SelectedCellTrigger < s_.CellTriggerList.Count();
}

void WaypointsWindow::applyCellTrigger() {
  if (!HasSelectedCellTrigger() || CellTriggerCombo->currentIndex() < 0) return;
  // Starts from a copy of the stored record, so whatever the fields here do not show is carried
  // over unchanged.
  CellTrigger record = s_.CellTriggerList.Items(view_.SelectedCellTrigger);
  record.Cell = static_cast<int16_t>(CellTriggerSpin->value());
  record.Trigger = static_cast<int16_t>(CellTriggerCombo->currentIndex());
  EditStep step("Store CellTrigger");
  ReplaceCellTrigger(s_, step, view_.SelectedCellTrigger, std::move(record));
  Hand(std::move(step));
  ApplyCellTriggerButton->setEnabled(false);
  emit mapRedrawRequested();
}

// Sends -1 when no trigger is chosen; the receiver has to handle that.
void WaypointsWindow::goToTrigger() { emit showTriggerRequested(CellTriggerCombo->currentIndex()); }

// Goes to the stored cell, not to a number typed but not yet stored. A free number has no cell to
// scroll to, so nothing happens.
void WaypointsWindow::zoomToWaypoint() {
  const int n = view_.SelectedWaypoint;
  if (n < 0 || n >= kWaypointCount) return;
  const int cell = s_.Waypoints[static_cast<size_t>(n)];
  if (cell >= 0) emit scrollToCellRequested(cell);
}

void WaypointsWindow::zoomToCellTrigger() {
  if (!HasSelectedCellTrigger()) return;
  emit scrollToCellRequested(s_.CellTriggerList.Items(view_.SelectedCellTrigger).Cell);
}

// F1 ends here and is not passed on to the parent; other keys get Qt's usual handling.
void WaypointsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    emit helpRequested(kHelpTopic);
    return;
  }
  QWidget::keyPressEvent(event);
}

// Triggers may have been added or renamed while the window was hidden, so the combo is refilled.
// The column left unmeasured by a hidden fill is fitted now.
void WaypointsWindow::showEvent(QShowEvent* event) {
  FillTriggerChoice();
  SizeCellColumn();
  QWidget::showEvent(event);
}

}  // namespace brindle
