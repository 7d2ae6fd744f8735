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
constexpr int kLastCell = kGridCells - 1;  // 16384, the up-downs' upper end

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
  b->setAutoDefault(false);
  return b;
}

}  // namespace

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

int FreeWaypointNumber(const Scenario& s) {
  for (int n = 0; n < kWaypointCount; ++n) {
    if (s.Waypoints[static_cast<size_t>(n)] == -1) return n;
  }
  return -1;
}

TForm7::TForm7(Scenario& scenario, const Catalogue& catalogue, MapViewState& view,
               Feedback& feedback, StepSink steps, QWidget* parent)
    : QWidget(parent),
      s_(scenario),
      c_(catalogue),
      view_(view),
      feedback_(feedback),
      steps_(std::move(steps)) {
  setWindowTitle("Waypoints and Cell Triggers");
  WaypointL = new QTreeWidget(this);
  WaypointL->setColumnCount(2);
  WaypointL->setHeaderLabels({"Nr.", "Cell"});
  WaypointL->setRootIsDecorated(false);
  WaypointL->setUniformRowHeights(true);
  WaypointL->setSortingEnabled(false);
  WaypointL->header()->setSectionsClickable(false);
  WaypointL->header()->setStretchLastSection(false);
  WaypointL->setSelectionMode(QAbstractItemView::SingleSelection);
  WaypointL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WaypointL->setMinimumSize(150, 120);
  WaypointL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  WaypointV = CellField(this, "Waypoint's cell");
  WegAnwendenB = Button(this, "Store", "Store Waypoint");
  WaypointLabel = new QLabel("Waypoints", this);
  WaypointZoomB = Button(this, QString(), "Scroll to Waypoint");
  CTV = CellField(this, "CellTrigger's cell");
  CTC = new QComboBox(this);
  CTC->setToolTip("Connected Trigger");
  ZellAnwendenB = Button(this, "Store", "Store CellTrigger");
  CellTriggerLabel = new QLabel("CellTrigger", this);
  ZellTZoomB = Button(this, QString(), "Scroll to CellTrigger");
  ToTriggerB = Button(this, ">", "Edit connected Trigger");
  ToTriggerB->setFixedWidth(18);
  for (QPushButton* zoom : {WaypointZoomB, ZellTZoomB}) {
    zoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    zoom->setFixedWidth(22);
  }
  WegAnwendenB->setEnabled(false);
  ZellAnwendenB->setEnabled(false);

  connect(WaypointL, &QTreeWidget::itemSelectionChanged, this, &TForm7::WaypointLChange);
  connect(WaypointV, &QSpinBox::valueChanged, this, &TForm7::WaypointEChange);
  connect(WegAnwendenB, &QPushButton::clicked, this, &TForm7::WegAnwendenBClick);
  connect(CTV, &QSpinBox::valueChanged, this, &TForm7::CTEChange);
  connect(CTC, &QComboBox::activated, this, &TForm7::CTEChange);
  connect(ZellAnwendenB, &QPushButton::clicked, this, &TForm7::ZellAnwendenBClick);
  connect(ToTriggerB, &QPushButton::clicked, this, &TForm7::ToTriggerBClick);
  connect(WaypointZoomB, &QPushButton::clicked, this, &TForm7::WaypointZoomBClick);
  connect(ZellTZoomB, &QPushButton::clicked, this, &TForm7::ZellTZoomBClick);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  for (QPushButton* store : {WegAnwendenB, ZellAnwendenB}) store->setFixedWidth(46);
  CTV->setFixedWidth(72);
  auto row = [](std::initializer_list<std::pair<QWidget*, int>> widgets) {
    auto* r = new QHBoxLayout;
    r->setSpacing(3);
    for (auto [w, stretch] : widgets) r->addWidget(w, stretch);
    return r;
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(3);
  layout->addWidget(WaypointL);
  layout->addLayout(row({{WaypointV, 1}, {WegAnwendenB, 0}}));
  layout->addLayout(row({{WaypointLabel, 1}, {WaypointZoomB, 0}}));
  layout->addWidget(line);
  layout->addLayout(row({{CTV, 0}, {CTC, 1}}));
  layout->addLayout(
      row({{ZellAnwendenB, 0}, {CellTriggerLabel, 1}, {ZellTZoomB, 0}, {ToTriggerB, 0}}));
  layout->addStretch(1);
  FillWaypointList();
  FillTriggerChoice();
}

void TForm7::Hand(EditStep&& step) {
  if (step.Empty()) return;
  steps_(std::move(step));
}

int TForm7::AddWaypoint(int cell) {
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

void TForm7::DeleteWaypoint(int number) {
  if (number < 0 || number >= kWaypointCount) return;
  const int cell = s_.Waypoints[static_cast<size_t>(number)];
  if (cell < 0) return;  // a free number has nothing to delete
  EditStep step("Delete Waypoint");
  SetWaypoint(s_, step, number, -1);
  Hand(std::move(step));
  FillWaypointList();
  emit cellRedrawRequested(cell);
}

int TForm7::AddCellTrigger(int cell) {
  if (IsCellUsed(s_, UsedKind::CellTrigger, cell)) return -1;
  TCellTrg record;
  record.Cell = static_cast<int16_t>(cell);
  record.Trigger = static_cast<int16_t>(CTC->currentIndex());
  EditStep step("Add CellTrigger");
  const int index = InsertCellTrigger(s_, step, s_.CellTriggerList.Count(), std::move(record));
  Hand(std::move(step));
  emit cellTriggerAdded(index, cell);
  return index;
}

void TForm7::DeleteCellTrigger(int index) {
  if (index < 0 || index >= s_.CellTriggerList.Count()) return;
  const int cell = s_.CellTriggerList.Items(index).Cell;
  EditStep step("Delete CellTrigger");
  ::brindle::DeleteCellTrigger(s_, step, index);
  Hand(std::move(step));
  emit cellRedrawRequested(cell);
}

void TForm7::DeleteAllCellTriggers() {
  EditStep step("Delete All CellTrigger");
  DeleteAllCellTriggersEdit(s_, step);
  Hand(std::move(step));
  emit mapRedrawRequested();
}

void TForm7::DeleteAllWaypoints() {
  EditStep step("Delete All Waypoints");
  DeleteAllWaypointsEdit(s_, step);
  Hand(std::move(step));
  FillWaypointList();
  emit mapRedrawRequested();
}

void TForm7::FillWaypointList() {
  QSignalBlocker block(WaypointL);
  WaypointL->setUpdatesEnabled(false);
  const int selected = view_.SelectedWaypoint;
  WaypointL->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(kWaypointCount);
  for (int n = 0; n < kWaypointCount; ++n) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::number(n));
    const int16_t cell = s_.Waypoints[static_cast<size_t>(n)];
    if (cell != -1) row->setText(1, QString::number(cell));
    rows.push_back(row);
  }
  WaypointL->addTopLevelItems(rows);
  WaypointL->setColumnWidth(0, kNumberColumn);
  WaypointL->setColumnWidth(1, kCellColumn);
  // The row being edited stays marked, so Store goes where the user sees it.
  if (selected >= 0 && selected < kWaypointCount) {
    WaypointL->setCurrentItem(WaypointL->topLevelItem(selected));
  }
  WaypointL->setUpdatesEnabled(true);
}

void TForm7::FillTriggerChoice() {
  const int chosen = CTC->currentIndex();
  QSignalBlocker block(CTC);
  CTC->clear();
  for (int i = 0; i < s_.TriggerList.Count(); ++i) {
    CTC->addItem(Latin1Text(s_.TriggerList.Items(i).Name));
  }
  CTC->setCurrentIndex(chosen < CTC->count() ? chosen : -1);
}

void TForm7::RefreshFromModel() {
  FillWaypointList();
  FillTriggerChoice();
}

void TForm7::ShowCellTrigger(int index) {
  if (index < 0 || index >= s_.CellTriggerList.Count()) return;
  view_.SelectedCellTrigger = index;
  FillTriggerChoice();
  const TCellTrg& ct = s_.CellTriggerList.Items(index);
  {
    QSignalBlocker block(CTV);
    CTV->setValue(ct.Cell);
  }
  CTC->setCurrentIndex(ct.Trigger >= 0 && ct.Trigger < CTC->count() ? ct.Trigger : -1);
  ZellAnwendenB->setEnabled(false);
}

bool TForm7::ShowWaypoint(int number) {
  QTreeWidgetItem* row = WaypointL->topLevelItem(number);
  if (row == nullptr) return false;
  WaypointL->setCurrentItem(row);
  WaypointL->scrollToItem(row);
  return true;
}

void TForm7::WaypointLChange() {
  QList<QTreeWidgetItem*> selected = WaypointL->selectedItems();
  if (selected.isEmpty()) return;
  const int row = WaypointL->indexOfTopLevelItem(selected.front());
  view_.SelectedWaypoint = row;
  WaypointV->setValue(s_.Waypoints[static_cast<size_t>(row)]);
  WegAnwendenB->setEnabled(true);
}

void TForm7::WaypointEChange() { WegAnwendenB->setEnabled(true); }

void TForm7::WegAnwendenBClick() {
  WegAnwendenB->setEnabled(false);
  const int n = view_.SelectedWaypoint;
  if (n < 0 || n >= kWaypointCount) return;
  EditStep step("Store Waypoint");
  SetWaypoint(s_, step, n, static_cast<int16_t>(WaypointV->value()));
  Hand(std::move(step));
  FillWaypointList();
  emit mapRedrawRequested();
}

void TForm7::CTEChange() { ZellAnwendenB->setEnabled(true); }

bool TForm7::HasSelectedCellTrigger() const {
  return view_.SelectedCellTrigger >= 0 && view_.SelectedCellTrigger < s_.CellTriggerList.Count();
}

void TForm7::ZellAnwendenBClick() {
  if (!HasSelectedCellTrigger()) return;
  TCellTrg record = s_.CellTriggerList.Items(view_.SelectedCellTrigger);
  record.Cell = static_cast<int16_t>(CTV->value());
  record.Trigger = static_cast<int16_t>(CTC->currentIndex());
  EditStep step("Store CellTrigger");
  ReplaceCellTrigger(s_, step, view_.SelectedCellTrigger, std::move(record));
  Hand(std::move(step));
  ZellAnwendenB->setEnabled(false);
  emit mapRedrawRequested();
}

void TForm7::ToTriggerBClick() { emit showTriggerRequested(CTC->currentIndex()); }

void TForm7::WaypointZoomBClick() {
  const int n = view_.SelectedWaypoint;
  if (n < 0 || n >= kWaypointCount) return;
  const int cell = s_.Waypoints[static_cast<size_t>(n)];
  if (cell >= 0) emit scrollToCellRequested(cell);
}

void TForm7::ZellTZoomBClick() {
  if (!HasSelectedCellTrigger()) return;
  emit scrollToCellRequested(s_.CellTriggerList.Items(view_.SelectedCellTrigger).Cell);
}

void TForm7::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    emit helpRequested(kHelpTopic);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm7::showEvent(QShowEvent* event) {
  FillTriggerChoice();
  QWidget::showEvent(event);
}

}  // namespace brindle
