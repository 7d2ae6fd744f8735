#include "app/map_view_widget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "mapview/map_scroll.h"
#include "mapview/map_view.h"
#include "mapview/selection_overlay.h"

namespace brindle {
namespace {

constexpr int kPanelThickness = 20;
constexpr int kSmallChange = kCellPixels;
constexpr int kLargeChange = 2 * kCellPixels;

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* panel) {
  auto* bar = new QScrollBar(orientation, panel);
  bar->setRange(0, 0);
  bar->setSingleStep(kSmallChange);
  bar->setPageStep(kLargeChange);
  return bar;
}

}  // namespace

BusyCursorOver::BusyCursorOver(QWidget* area)
    : area_(area), had_(area->testAttribute(Qt::WA_SetCursor)), previous_(area->cursor()) {
  area->setCursor(Qt::WaitCursor);
}

BusyCursorOver::~BusyCursorOver() {
  if (had_) {
    area_->setCursor(previous_);
  } else {
    area_->unsetCursor();
  }
}

void TKartePBox::paintEvent(QPaintEvent* event) {
  if (OnPaint) OnPaint(event->rect());
}

void TKartePBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (OnMousePress) OnMousePress(event);
}

void TKartePBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}

void TKartePBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseRelease) OnMouseRelease(event);
}

void TKartePBox::keyReleaseEvent(QKeyEvent* event) {
  if (OnKeyRelease) OnKeyRelease(event);
  if (!event->isAccepted()) QWidget::keyReleaseEvent(event);
}

void TKartePBox::wheelEvent(QWheelEvent* event) {
  if (OnWheel) OnWheel(event);
}

TMapView::TMapView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                   const PreparedArt& art, QWidget* parent)
    : QWidget(parent), state_(state), scenario_(scenario), catalogue_(catalogue), art_(art) {
  KarteP = new TKartePBox(this);
  KarteP->setObjectName("KarteP");
  KarteP->setAttribute(Qt::WA_OpaquePaintEvent);
  KarteP->setMouseTracking(true);
  KarteP->setEnabled(false);  // enabled once a scenario is open
  KarteP->setFocusPolicy(Qt::ClickFocus);
  KarteP->OnPaint = [this](const QRect& exposed) { KartePPaint(exposed); };
  KarteP->OnWheel = [this](QWheelEvent* e) { Wheel(e); };

  HPanel = new QWidget(this);
  HPanel->setObjectName("HPanel");
  HPanel->setFixedHeight(kPanelThickness);
  VPanel = new QWidget(this);
  VPanel->setObjectName("VPanel");
  VPanel->setFixedWidth(kPanelThickness);
  HScroll = MakeScrollBar(Qt::Horizontal, HPanel);
  HScroll->setObjectName("HScroll");
  VScroll = MakeScrollBar(Qt::Vertical, VPanel);
  VScroll->setObjectName("VScroll");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(KarteP, 0, 0);
  grid->addWidget(VPanel, 0, 1);
  grid->addWidget(HPanel, 1, 0, 1, 2);

  // A bar's action moves its slider before the value follows: that is the Scroll event.
  connect(HScroll, &QScrollBar::actionTriggered, this,
          [this] { HScrollScroll(HScroll->sliderPosition()); });
  connect(VScroll, &QScrollBar::actionTriggered, this,
          [this] { VScrollScroll(VScroll->sliderPosition()); });
  connect(HScroll, &QScrollBar::valueChanged, this, [this] { HScrollChange(); });
  connect(VScroll, &QScrollBar::valueChanged, this, [this] { VScrollChange(); });
}

void TMapView::RedrawMap(int clipCell) {
  BusyCursorOver busy(KarteP);
  QCoreApplication::processEvents();
  state_.KartePSize = KarteP->size();
  DrawScene(clipCell);
  ++redrawCount_;
  if (clipCell == -1 && RebuildMinimap) RebuildMinimap();
  if (PaintMinimap) PaintMinimap();
  PresentView();
}

void TMapView::DrawScene(int clipCell) {
  RedrawView(state_, scenario_, catalogue_, art_, clipCell);
}

void TMapView::PresentView() {
  // Painting straight away keeps a scroll step one copy of the visible rectangle.
  KarteP->repaint();
}

void TMapView::PresentArea(const QRect& mapRect) {
  const QRect shown = ToView(mapRect).intersected(KarteP->rect());
  if (!shown.isEmpty()) KarteP->repaint(shown);
}

QRect TMapView::ToView(const QRect& mapRect) const {
  return mapRect.translated(-state_.ViewOffset.ScrollX, -state_.ViewOffset.ScrollY);
}

void TMapView::SetSelectionFrame(const QRect& mapRect) {
  if (mapRect == frame_) return;
  const QRect old = frame_;
  frame_ = mapRect;
  if (!old.isEmpty()) KarteP->update(ToView(old));
  if (!frame_.isEmpty()) KarteP->update(ToView(frame_));
}

void TMapView::SetPlacementCursor(const QRect& kartePRect) {
  if (kartePRect == cursor_) return;
  if (!cursor_.isEmpty()) KarteP->update(cursor_);
  cursor_ = kartePRect;
  if (!cursor_.isEmpty()) KarteP->update(cursor_);
}

void TMapView::KartePPaint(const QRect& exposed) {
  QPainter painter(KarteP);
  painter.setClipRect(exposed);
  PaintShown(painter);
}

QImage TMapView::ShownPicture() const {
  QImage shown(KarteP->size(), QImage::Format_RGB32);
  QPainter painter(&shown);
  PaintShown(painter);
  return shown;
}

void TMapView::PaintShown(QPainter& painter) const {
  PaintMap(painter);
  if (!scenarioLoaded_) return;
  if (!frame_.isEmpty()) DrawSelectionFrame(painter, ToView(frame_));
  if (cursor_.isEmpty()) return;
  // The AND-NOT mix needs a picture to mix into: the cursor's piece of what is shown.
  QImage piece(cursor_.size(), QImage::Format_RGB32);
  {
    QPainter p(&piece);
    p.translate(-cursor_.topLeft());
    PaintMap(p);
    if (!frame_.isEmpty()) DrawSelectionFrame(p, ToView(frame_));
  }
  DrawPlacementCursor(piece, piece.rect(), KarteP->palette().color(QPalette::Button));
  painter.drawImage(cursor_.topLeft(), piece);
}

void TMapView::PaintMap(QPainter& painter) const {
  const QColor face = KarteP->palette().color(QPalette::Button);
  if (!scenarioLoaded_ || state_.MapPicture.isNull()) {
    painter.fillRect(QRect(QPoint(0, 0), KarteP->size()), face);
    return;
  }
  const QRect source = VisibleRect(state_.ViewOffset, KarteP->size());
  painter.drawImage(QPoint(0, 0), state_.MapPicture, source);
  // Beyond MapPicture's right and bottom edges the view shows the window's face.
  const int shownWidth = state_.MapPicture.width() - source.x();
  const int shownHeight = state_.MapPicture.height() - source.y();
  if (shownWidth < KarteP->width()) {
    painter.fillRect(QRect(std::max(shownWidth, 0), 0, KarteP->width(), KarteP->height()), face);
  }
  if (shownHeight < KarteP->height()) {
    painter.fillRect(QRect(0, std::max(shownHeight, 0), KarteP->width(), KarteP->height()), face);
  }
}

void TMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMapView::FormResize() {
  VScroll->setGeometry(0, 0, kPanelThickness, std::max(VPanel->height() - 9, 0));
  HScroll->setGeometry(0, 0, std::max(HPanel->width() - 25, 0), kPanelThickness);
  state_.KartePSize = KarteP->size();
  if (scenarioLoaded_) RedrawMap(-1);
  UpdateScrollRanges();
}

void TMapView::UpdateScrollRanges() {
  state_.KartePSize = KarteP->size();
  const ScrollMaxima maxima = brindle::UpdateScrollRanges(KarteP->size(), ExtentOf(scenario_));
  HScroll->setMaximum(maxima.Horizontal);
  VScroll->setMaximum(maxima.Vertical);
}

void TMapView::KeepOffsetInRange() {
  ScrollOffset& offset = state_.ViewOffset;
  offset = SnapViewOffset({std::min(offset.ScrollX, HScroll->maximum()),
                           std::min(offset.ScrollY, VScroll->maximum())});
  const QSignalBlocker blockH(HScroll);
  const QSignalBlocker blockV(VScroll);
  HScroll->setValue(offset.ScrollX);
  VScroll->setValue(offset.ScrollY);
  PresentView();
}

void TMapView::HScrollScroll(int position) {
  state_.ViewOffset.ScrollX = ScrollPositionToOffset(position);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void TMapView::VScrollScroll(int position) {
  state_.ViewOffset.ScrollY = ScrollPositionToOffset(position);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void TMapView::HScrollChange() {
  state_.ViewOffset = SnapViewOffset(state_.ViewOffset);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void TMapView::VScrollChange() { HScrollChange(); }

void TMapView::ScrollByWheel(int notches, bool horizontal) {
  QScrollBar* bar = horizontal ? HScroll : VScroll;
  const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub
                                  : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < std::abs(notches); ++i) bar->triggerAction(action);
}

void TMapView::Wheel(QWheelEvent* event) {
  // Some platforms turn Shift+wheel into a horizontal delta themselves.
  const QPoint delta = event->angleDelta();
  const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  const int notches = amount / QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) ScrollByWheel(notches, horizontal);
  event->accept();
}

}  // namespace brindle
