/*
 * Shows the scenario's map picture in a scrollable, zoomable widget and hands mouse, key and wheel
 * events on through callbacks. RedrawMap renders the scene into the shared state's MapPicture at
 * full size; painting then copies the part at ViewOffset to the screen, by way of a scaled-down
 * copy when the zoom is below 100 %. Scroll bars, wheel and zoom change ViewOffset and present
 * again without rendering the scene. Rectangles pass through three spaces: map pixels, view pixels
 * (less the scroll offset) and screen pixels (zoomed). A change to MapPicture must reach the
 * scaled copy before it is presented, or a reduced view keeps old pixels.
 */
#include "app/map_view_widget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "mapview/map_geometry.h"
#include "mapview/map_scroll.h"
#include "mapview/map_view.h"
#include "mapview/map_zoom.h"
#include "mapview/selection_overlay.h"

namespace brindle {
namespace {

constexpr int kPanelThickness = 20;
constexpr int kSmallChange = kCellPixels;
constexpr int kLargeChange = 2 * kCellPixels;
// An object drawn by a partial redraw reaches this far past the region's corner cells.
constexpr int kLargestPictureWidth = 96;
constexpr int kLargestPictureHeight = 72;

// The range stays 0 to 0, so the bar cannot move until UpdateScrollRanges sets a maximum.
QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* panel) {
  auto* bar = new QScrollBar(orientation, panel);
  bar->setRange(0, 0);
  bar->setSingleStep(kSmallChange);
  bar->setPageStep(kLargeChange);
  return bar;
}

}  // namespace

// The cursor flag and shape are read before setCursor, because setCursor itself sets WA_SetCursor
// and would hide whether the widget had a cursor of its own.
BusyCursorOver::BusyCursorOver(QWidget* area)
    : area_(area), had_(area->testAttribute(Qt::WA_SetCursor)), previous_(area->cursor()) {
  area->setCursor(Qt::WaitCursor);
}

BusyCursorOver::~BusyCursorOver() {
  if (had_) {
    area_->setCursor(previous_);
  } else {
    // A widget without its own cursor goes back to inheriting its parent's; setting the saved
    // shape here would pin it.
    area_->unsetCursor();
  }
}

void TKartePBox::paintEvent(QPaintEvent* event) {
  if (OnPaint) OnPaint(event->rect());
}

// Handlers work in picture pixels, so at any zoom other than 100 % they get a copy of the event
// with its position converted. Only the local position is converted; scene and global positions
// stay as they came.
void TKartePBox::Forward(const std::function<void(QMouseEvent*)>& handler, QMouseEvent* event) {
  if (!handler) return;
  if (Zoom == kFullZoom) {
    handler(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  QMouseEvent scaled(event->type(),
                     QPointF(ViewToPicture(at.x(), Zoom), ViewToPicture(at.y(), Zoom)),
                     event->scenePosition(), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers(), event->pointingDevice());
  handler(&scaled);
  // The handler accepted or ignored the copy, so its answer is carried back to the event that Qt
  // looks at.
  event->setAccepted(scaled.isAccepted());
}

void TKartePBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  Forward(OnMousePress, event);
}

void TKartePBox::mouseMoveEvent(QMouseEvent* event) { Forward(OnMouseMove, event); }

void TKartePBox::mouseReleaseEvent(QMouseEvent* event) { Forward(OnMouseRelease, event); }

void TKartePBox::keyReleaseEvent(QKeyEvent* event) {
  if (OnKeyRelease) OnKeyRelease(event);
  // Qt delivers a key event already accepted, so the handler has to call ignore() for the key to
  // reach the base class and then the parent.
  if (!event->isAccepted()) QWidget::keyReleaseEvent(event);
}

void TKartePBox::wheelEvent(QWheelEvent* event) {
  if (OnWheel) OnWheel(event);
}

// State, scenario, catalogue and art are held by reference and must outlive the view.
TMapView::TMapView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                   const PreparedArt& art, QWidget* parent)
    : QWidget(parent), state_(state), scenario_(scenario), catalogue_(catalogue), art_(art) {
  KarteP = new TKartePBox(this);
  KarteP->setObjectName("KarteP");
  // Qt no longer clears the background before a paint, so PaintMap has to cover the whole widget,
  // including the part beyond the map's edges.
  KarteP->setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events arrive with no button held as well.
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

// Renders again and presents: -1 means the whole map, any other value the region that starts at
// that cell. The minimap is rebuilt and FullRedrawn called only for a whole redraw, while the
// minimap is painted after both kinds.
void TMapView::RedrawMap(int clipCell) {
  BusyCursorOver busy(KarteP);
  // Pending events run here, before drawing, so other handlers can be entered from this call. The
  // visible size is read afterwards and so counts a resize handled meanwhile.
  QCoreApplication::processEvents();
  state_.KartePSize = VisibleSize();
  DrawScene(clipCell);
  if (zoom_ < kFullZoom) {
    const RegionSize r = state_.RedrawRegion;
    // The refreshed area is the redraw region plus the largest picture size, since an object in
    // the last cells reaches past them.
    RefreshZoomed(clipCell == -1 ? state_.MapPicture.rect()
                                 : QRect(CellToPixel(scenario_, clipCell, false),
                                         QSize(r.Width + kLargestPictureWidth,
                                               r.Height + kLargestPictureHeight)));
  }
  ++redrawCount_;
  if (clipCell == -1 && RebuildMinimap) RebuildMinimap();
  if (PaintMinimap) PaintMinimap();
  PresentView();
  if (clipCell == -1 && FullRedrawn) FullRedrawn();
}

void TMapView::DrawScene(int clipCell) {
  RedrawView(state_, scenario_, catalogue_, art_, clipCell);
}

void TMapView::PresentView() {
  // Painting straight away keeps a scroll step one copy of the visible rectangle.
  KarteP->repaint();
}

// Shows a changed part of MapPicture without rendering the scene. The scaled copy is refreshed
// first because the repaint reads from it.
void TMapView::PresentArea(const QRect& mapRect) {
  if (zoom_ < kFullZoom) RefreshZoomed(mapRect);
  const QRect shown = ToScreen(ToView(mapRect)).intersected(KarteP->rect());
  if (!shown.isEmpty()) KarteP->repaint(shown);
}

QRect TMapView::ToView(const QRect& mapRect) const {
  return mapRect.translated(-state_.ViewOffset.ScrollX, -state_.ViewOffset.ScrollY);
}

QRect TMapView::ToScreen(const QRect& viewRect) const {
  if (zoom_ == kFullZoom || viewRect.isEmpty()) return viewRect;
  // Rounded outwards: a scaled-down pixel partly covered still shows the rectangle.
  const int spread = zoom_ < kFullZoom ? kFullZoom / zoom_ - 1 : 0;
  const int left = PictureToView(viewRect.x(), zoom_);
  const int top = PictureToView(viewRect.y(), zoom_);
  const int right = PictureToView(viewRect.x() + viewRect.width() + spread, zoom_);
  const int bottom = PictureToView(viewRect.y() + viewRect.height() + spread, zoom_);
  return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

// The visible size in picture pixels, so a reduced zoom counts more of the map as visible.
QSize TMapView::VisibleSize() const {
  return QSize(ViewToPicture(KarteP->width(), zoom_), ViewToPicture(KarteP->height(), zoom_));
}

// Both the old and the new place are marked for painting, the old one to wipe the former frame. An
// empty rectangle removes the frame.
void TMapView::SetSelectionFrame(const QRect& mapRect) {
  if (mapRect == frame_) return;
  const QRect old = frame_;
  frame_ = mapRect;
  if (!old.isEmpty()) KarteP->update(ToScreen(ToView(old)));
  if (!frame_.isEmpty()) KarteP->update(ToScreen(ToView(frame_)));
}

void TMapView::SetAreaSelection(const QRect& mapRect) {
  if (mapRect == area_) return;
  // The extra pixel on each side leaves room for the outline at the edges.
  if (!area_.isEmpty()) KarteP->update(ToScreen(ToView(area_)).adjusted(-1, -1, 1, 1));
  area_ = mapRect;
  if (!area_.isEmpty()) KarteP->update(ToScreen(ToView(area_)).adjusted(-1, -1, 1, 1));
}

// This rectangle is in view pixels, without the scroll offset, so it goes through ToScreen alone
// and stays put on the widget while the map scrolls.
void TMapView::SetPlacementCursor(const QRect& kartePRect) {
  if (kartePRect == cursor_) return;
  if (!cursor_.isEmpty()) KarteP->update(ToScreen(cursor_));
  cursor_ = kartePRect;
  if (!cursor_.isEmpty()) KarteP->update(ToScreen(cursor_));
}

void TMapView::SetZoom(int percent, QPoint pointer) {
  percent = StepZoom(percent, 0);
  if (percent == zoom_) return;
  // Worked out before zoom_ changes, because it needs the old and the new zoom together to scroll
  // about the pointer.
  ScrollOffset next = SnapViewOffset(ZoomAbout(state_.ViewOffset, zoom_, percent, pointer));
  zoom_ = percent;
  KarteP->Zoom = percent;
  cursor_ = {};
  // Dropping the scaled copy makes RefreshZoomed build all of it anew for the new factor.
  zoomed_ = QImage();
  UpdateSteps();
  UpdateScrollRanges();
  // The maxima now belong to the new zoom, so the offset is clamped only after UpdateScrollRanges,
  // then snapped.
  next = {std::min(next.ScrollX, HScroll->maximum()), std::min(next.ScrollY, VScroll->maximum())};
  state_.ViewOffset = SnapViewOffset(next);
  {
    // With signals blocked, setting the two bars does not start a repaint for each; one
    // PresentView follows below.
    const QSignalBlocker blockH(HScroll);
    const QSignalBlocker blockV(VScroll);
    HScroll->setValue(state_.ViewOffset.ScrollX);
    VScroll->setValue(state_.ViewOffset.ScrollY);
  }
  if (scenarioLoaded_ && zoom_ < kFullZoom) RefreshZoomed(state_.MapPicture.rect());
  PresentView();
  if (PaintMinimap) PaintMinimap();
  if (ZoomChanged) ZoomChanged(zoom_);
}

void TMapView::UpdateSteps() {
  // One step moves the view by a cell as it is shown at 100 %, so scrolling keeps its pace.
  const int step = zoom_ < kFullZoom ? kSmallChange * kFullZoom / zoom_ : kSmallChange;
  for (QScrollBar* bar : {HScroll, VScroll}) {
    bar->setSingleStep(step);
    bar->setPageStep(2 * step);
  }
}

// Brings the scaled-down copy up to date for one map rectangle. At 100 % and above painting reads
// MapPicture directly, so the copy is released.
void TMapView::RefreshZoomed(const QRect& mapRect) {
  const QImage& picture = state_.MapPicture;
  if (zoom_ >= kFullZoom || picture.isNull()) {
    zoomed_ = QImage();
    return;
  }
  const int factor = kFullZoom / zoom_;
  const QSize size((picture.width() + factor - 1) / factor,
                   (picture.height() + factor - 1) / factor);
  QRect area = mapRect;
  if (zoomed_.size() != size) {
    zoomed_ = QImage(size, QImage::Format_RGB32);
    // A newly made image holds no defined pixels, so the whole picture is scaled whatever area was
    // asked for.
    area = picture.rect();
  }
  // Whole groups of source pixels, so each shown pixel averages the same ones every time.
  const int left = std::max(area.left(), 0) / factor * factor;
  const int top = std::max(area.top(), 0) / factor * factor;
  const int right = std::min((area.x() + area.width() + factor - 1) / factor * factor,
                             picture.width() / factor * factor);
  const int bottom = std::min((area.y() + area.height() + factor - 1) / factor * factor,
                              picture.height() / factor * factor);
  if (right <= left || bottom <= top) return;
  const QImage part = picture.copy(left, top, right - left, bottom - top)
                          .scaled((right - left) / factor, (bottom - top) / factor,
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&zoomed_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(left / factor, top / factor, part);
}

void TMapView::KartePPaint(const QRect& exposed) {
  QPainter painter(KarteP);
  painter.setClipRect(exposed);
  PaintShown(painter);
}

// Paints the widget's content into an image through the same PaintShown as the screen, so both
// show the same layers.
QImage TMapView::ShownPicture() const {
  QImage shown(KarteP->size(), QImage::Format_RGB32);
  QPainter painter(&shown);
  PaintShown(painter);
  return shown;
}

// Layers go from bottom to top: map, selection frame, area outline, placement cursor. Before a
// scenario is loaded only the plain face is painted.
void TMapView::PaintShown(QPainter& painter) const {
  PaintMap(painter);
  if (!scenarioLoaded_) return;
  const QRect frame = ToScreen(ToView(frame_));
  if (!frame_.isEmpty()) DrawSelectionFrame(painter, frame);
  if (!area_.isEmpty()) {
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it is
    // shrunk to keep the outline within the area.
    const QRect area = ToScreen(ToView(area_)).adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    // The solid black line under the white dashes keeps the outline visible on light and dark
    // ground.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(area);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(area);
  }
  if (cursor_.isEmpty()) return;
  // The AND-NOT mix needs a picture to mix into: the cursor's piece of what is shown.
  const QRect cursor = ToScreen(cursor_);
  QImage piece(cursor.size(), QImage::Format_RGB32);
  {
    QPainter p(&piece);
    // Shifted so that the widget's painting lands with the cursor's corner at the image's origin.
    p.translate(-cursor.topLeft());
    PaintMap(p);
    if (!frame_.isEmpty()) DrawSelectionFrame(p, frame);
  }
  DrawPlacementCursor(piece, piece.rect(), KarteP->palette().color(QPalette::Button));
  painter.drawImage(cursor.topLeft(), piece);
}

void TMapView::PaintMap(QPainter& painter) const {
  const QColor face = KarteP->palette().color(QPalette::Button);
  if (!scenarioLoaded_ || state_.MapPicture.isNull()) {
    painter.fillRect(QRect(QPoint(0, 0), KarteP->size()), face);
    return;
  }
  const QRect source = ZoomedVisibleRect(state_.ViewOffset, KarteP->size(), zoom_);
  if (zoom_ == kFullZoom) {
    painter.drawImage(QPoint(0, 0), state_.MapPicture, source);
  } else if (zoom_ < kFullZoom && !zoomed_.isNull()) {
    const int factor = kFullZoom / zoom_;
    painter.drawImage(
        QPoint(0, 0), zoomed_,
        QRect(source.x() / factor, source.y() / factor, KarteP->width(), KarteP->height()));
  } else if (zoom_ > kFullZoom) {
    // Cut to the picture first, so the target size is taken from pixels that exist and the scale
    // stays even at the map's edge.
    const QRect part = source.intersected(state_.MapPicture.rect());
    painter.drawImage(
        QRect(0, 0, PictureToView(part.width(), zoom_), PictureToView(part.height(), zoom_)),
        state_.MapPicture, part);
  }
  // Beyond MapPicture's right and bottom edges the view shows the window's face.
  const int shownWidth = PictureToView(state_.MapPicture.width() - source.x(), zoom_);
  const int shownHeight = PictureToView(state_.MapPicture.height() - source.y(), zoom_);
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

// The bars are placed by hand inside their panels, with max keeping their length from going
// negative in a tiny window. A loaded scenario is redrawn in full on every resize.
void TMapView::FormResize() {
  VScroll->setGeometry(0, 0, kPanelThickness, std::max(VPanel->height() - 9, 0));
  HScroll->setGeometry(0, 0, std::max(HPanel->width() - 25, 0), kPanelThickness);
  state_.KartePSize = VisibleSize();
  if (scenarioLoaded_) RedrawMap(-1);
  UpdateScrollRanges();
}

void TMapView::UpdateScrollRanges() {
  state_.KartePSize = VisibleSize();
  const ScrollMaxima maxima = ZoomedScrollRanges(KarteP->size(), ExtentOf(scenario_), zoom_);
  // Lowering a maximum below the bar's value makes Qt lower the value too and emit valueChanged,
  // which runs HScrollChange.
  HScroll->setMaximum(maxima.Horizontal);
  VScroll->setMaximum(maxima.Vertical);
}

// Clamps the offset to the bars' present maxima, so UpdateScrollRanges has to have run for the
// current map and zoom. Blocked signals leave a single repaint at the end.
void TMapView::KeepOffsetInRange() {
  ScrollOffset& offset = state_.ViewOffset;
  offset = SnapViewOffset(
      {std::min(offset.ScrollX, HScroll->maximum()), std::min(offset.ScrollY, VScroll->maximum())});
  const QSignalBlocker blockH(HScroll);
  const QSignalBlocker blockV(VScroll);
  HScroll->setValue(offset.ScrollX);
  VScroll->setValue(offset.ScrollY);
  PresentView();
}

// Takes the slider's position while the bar's value still lags behind; this is where a user's
// scrolling changes the offset.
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

// Does not read the bar's value: the Scroll handlers have already set the offset, and this snaps
// it on both axes, so one body serves both bars. Calling setValue on a bar therefore does not
// scroll the view by itself.
void TMapView::HScrollChange() {
  state_.ViewOffset = SnapViewOffset(state_.ViewOffset);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void TMapView::VScrollChange() { HScrollChange(); }

void TMapView::ScrollByWheel(int notches, bool horizontal) {
  QScrollBar* bar = horizontal ? HScroll : VScroll;
  const auto action =
      notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
  // triggerAction emits actionTriggered as a click on the bar does, and that signal is what moves
  // the offset. Positive notches go up or left, one single step each.
  for (int i = 0; i < std::abs(notches); ++i) bar->triggerAction(action);
}

// Ctrl zooms about the pointer, Shift scrolls sideways, and a plain wheel scrolls vertically. A
// notch is 120 units, so a delta of 240 gives two steps and one of 60 divides to zero and moves
// nothing, though the event is still accepted.
void TMapView::Wheel(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) SetZoom(StepZoom(zoom_, notches), event->position().toPoint());
    event->accept();
    return;
  }
  // Some platforms turn Shift+wheel into a horizontal delta themselves.
  const QPoint delta = event->angleDelta();
  const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
  // With Shift held the delta may come on either axis, so the vertical one is used if there is one
  // and the horizontal one otherwise.
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  const int notches = amount / QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) ScrollByWheel(notches, horizontal);
  event->accept();
}

}  // namespace brindle
