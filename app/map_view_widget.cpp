/*
 * Shows the map picture through a canvas that scrolls and zooms, and sorts input into scrolling,
 * panning, zooming and events for the tools. Map pixels are those of MapPicture, view pixels are
 * map pixels less the scroll offset, and screen pixels are view pixels scaled by the zoom. Redraws
 * change MapPicture; painting copies from it, or below 100 % from the shrunken zoomed_, which must
 * be refreshed whenever the picture changes. Painting reads the offset in state_ and not the
 * scroll bars, so code that moves one must keep the other in step.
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

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* panel) {
  auto* bar = new QScrollBar(orientation, panel);
  bar->setRange(0, 0);
  bar->setSingleStep(kSmallChange);
  bar->setPageStep(kLargeChange);
  return bar;
}

}  // namespace

// A widget without a cursor of its own reports its parent's, so previous_ alone could not tell the
// two cases apart. had_ lets the destructor unset the cursor in that case, and the widget goes on
// following its parent. The widget must outlive this object.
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

void MapCanvas::paintEvent(QPaintEvent* event) {
  if (OnPaint) OnPaint(event->rect());
}

// Handlers get positions in picture pixels whatever the zoom: at 50 % a press at (100, 40) reaches
// them as (200, 80). They still have to add the scroll offset to get map pixels. The scene and
// global positions pass through unscaled.
void MapCanvas::Forward(const std::function<void(QMouseEvent*)>& handler, QMouseEvent* event) {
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
  // Qt looks at the original event to decide whether the parent gets it, so the handler's answer
  // on the copy is carried back.
  event->setAccepted(scaled.isAccepted());
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  Forward(OnMousePress, event);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) { Forward(OnMouseMove, event); }

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) { Forward(OnMouseRelease, event); }

void MapCanvas::leaveEvent(QEvent* event) {
  if (OnLeave) OnLeave();
  QWidget::leaveEvent(event);
}

void MapCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (OnKeyRelease) OnKeyRelease(event);
  // Key events arrive accepted, so a handler has to call ignore() on a key it does not use for the
  // key to travel on to the parent.
  if (!event->isAccepted()) QWidget::keyReleaseEvent(event);
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
  if (OnWheel) OnWheel(event);
}

MapViewWidget::MapViewWidget(MapViewState& state, const Scenario& scenario,
                             const Catalogue& catalogue, const PreparedArt& art, QWidget* parent)
    : QWidget(parent), state_(state), scenario_(scenario), catalogue_(catalogue), art_(art) {
  Canvas = new MapCanvas(this);
  Canvas->setObjectName("Canvas");
  // Qt no longer clears the canvas before a paint, so PaintMap has to fill the parts the map does
  // not reach.
  Canvas->setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves are wanted with no button held too, so that a tool's cursor can follow the pointer.
  Canvas->setMouseTracking(true);
  Canvas->setEnabled(false);  // enabled once a scenario is open
  Canvas->setFocusPolicy(Qt::ClickFocus);
  Canvas->OnPaint = [this](const QRect& exposed) { paintCanvas(exposed); };
  Canvas->OnWheel = [this](QWheelEvent* e) { Wheel(e); };
  Canvas->OnLeave = [this] {
    ClearPreview();
    SetPlacementCursor({});
    if (PointerLeft) PointerLeft();
  };
  // Keys and the middle button move the view before any tool sees them.
  Canvas->installEventFilter(this);

  HorizontalPanel = new QWidget(this);
  HorizontalPanel->setObjectName("HorizontalPanel");
  HorizontalPanel->setFixedHeight(kPanelThickness);
  VerticalPanel = new QWidget(this);
  VerticalPanel->setObjectName("VerticalPanel");
  VerticalPanel->setFixedWidth(kPanelThickness);
  HorizontalScroll = MakeScrollBar(Qt::Horizontal, HorizontalPanel);
  HorizontalScroll->setObjectName("HorizontalScroll");
  VerticalScroll = MakeScrollBar(Qt::Vertical, VerticalPanel);
  VerticalScroll->setObjectName("VerticalScroll");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(Canvas, 0, 0);
  grid->addWidget(VerticalPanel, 0, 1);
  grid->addWidget(HorizontalPanel, 1, 0, 1, 2);

  // A bar's action moves its slider before the value follows: that is the Scroll event.
  connect(HorizontalScroll, &QScrollBar::actionTriggered, this,
          [this] { horizontalScrollMoved(HorizontalScroll->sliderPosition()); });
  connect(VerticalScroll, &QScrollBar::actionTriggered, this,
          [this] { verticalScrollMoved(VerticalScroll->sliderPosition()); });
  // This comes after actionTriggered, once the bar's value has caught up, and snaps the offset the
  // first handler set.
  connect(HorizontalScroll, &QScrollBar::valueChanged, this, [this] { horizontalScrolled(); });
  connect(VerticalScroll, &QScrollBar::valueChanged, this, [this] { verticalScrolled(); });
}

// A clipCell of -1 draws the whole map; another value draws the region that starts at that cell.
// The reduced copy, the minimap and the canvas are brought up to date in that order, each from the
// finished picture.
void MapViewWidget::RedrawMap(int clipCell) {
  BusyCursorOver busy(Canvas);
  // Waiting events run here, which gives the wait cursor a chance to appear. A resize or click in
  // the queue therefore takes effect before the canvas size is read and the scene drawn.
  QCoreApplication::processEvents();
  state_.canvasSize = VisibleSize();
  DrawScene(clipCell);
  if (zoom_ < kFullZoom) {
    const RegionSize r = state_.RedrawRegion;
    RefreshZoomed(clipCell == -1 ? state_.MapPicture.rect()
                                 : QRect(CellToPixel(scenario_, clipCell, false),
                                         QSize(r.Width + kLargestPictureWidth,
                                               r.Height + kLargestPictureHeight)));
  }
  ++redrawCount_;
  // A partial redraw repaints the minimap without rebuilding it and does not fire FullRedrawn.
  // That hook comes last, so its handler finds the new picture already on the screen.
  if (clipCell == -1 && RebuildMinimap) RebuildMinimap();
  if (PaintMinimap) PaintMinimap();
  PresentView();
  if (clipCell == -1 && FullRedrawn) FullRedrawn();
}

// Does what RedrawMap(-1) does after its drawing step, for a MapPicture that has already been
// drawn in full.
void MapViewWidget::ShowFullRedraw() {
  state_.canvasSize = VisibleSize();
  if (zoom_ < kFullZoom) RefreshZoomed(state_.MapPicture.rect());
  ++redrawCount_;
  if (RebuildMinimap) RebuildMinimap();
  if (PaintMinimap) PaintMinimap();
  PresentView();
  if (FullRedrawn) FullRedrawn();
}

void MapViewWidget::DrawScene(int clipCell) {
  RedrawView(state_, scenario_, catalogue_, art_, clipCell);
}

void MapViewWidget::PresentView() {
  // Painting straight away keeps a scroll step one copy of the visible rectangle.
  Canvas->repaint();
}

// Takes the map rectangle whose pixels changed in MapPicture. The reduced copy is refreshed even
// where the rectangle is out of view, so that scrolling there later shows the change; only the
// visible part is repainted.
void MapViewWidget::PresentArea(const QRect& mapRect) {
  if (zoom_ < kFullZoom) RefreshZoomed(mapRect);
  const QRect shown = ToScreen(ToView(mapRect)).intersected(Canvas->rect());
  if (!shown.isEmpty()) Canvas->repaint(shown);
}

// With ScrollX at 240, map x 300 becomes view x 60.
QRect MapViewWidget::ToView(const QRect& mapRect) const {
  return mapRect.translated(-state_.ViewOffset.ScrollX, -state_.ViewOffset.ScrollY);
}

QRect MapViewWidget::ToScreen(const QRect& viewRect) const {
  if (zoom_ == kFullZoom || viewRect.isEmpty()) return viewRect;
  // Rounded outwards: a scaled-down pixel partly covered still shows the rectangle.
  const int spread = zoom_ < kFullZoom ? kFullZoom / zoom_ - 1 : 0;
  // At 50 % the spread is 1, so x 4 with width 3 runs from 4 / 2 = 2 to (4 + 3 + 1) / 2 = 4.
  // Screen pixel 3, only half covered, is thus included.
  const int left = PictureToView(viewRect.x(), zoom_);
  const int top = PictureToView(viewRect.y(), zoom_);
  const int right = PictureToView(viewRect.x() + viewRect.width() + spread, zoom_);
  const int bottom = PictureToView(viewRect.y() + viewRect.height() + spread, zoom_);
  return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

// Gives the canvas size in picture pixels: 800 screen pixels show 1600 of the picture at 50 % and
// 400 at 200 %.
QSize MapViewWidget::VisibleSize() const {
  return QSize(ViewToPicture(Canvas->width(), zoom_), ViewToPicture(Canvas->height(), zoom_));
}

// The frame is in map pixels, so it stays on its object while the view scrolls. Both places are
// queued for painting: the old one to wipe the frame, the new one to show it.
void MapViewWidget::SetSelectionFrame(const QRect& mapRect) {
  if (mapRect == frame_) return;
  const QRect old = frame_;
  frame_ = mapRect;
  if (!old.isEmpty()) Canvas->update(ToScreen(ToView(old)));
  if (!frame_.isEmpty()) Canvas->update(ToScreen(ToView(frame_)));
}

void MapViewWidget::SetAreaSelection(const QRect& mapRect) {
  if (mapRect == area_) return;
  // The old place has to be queued while area_ still holds it. The extra pixel on each side leaves
  // room for the outline.
  if (!area_.isEmpty()) Canvas->update(ToScreen(ToView(area_)).adjusted(-1, -1, 1, 1));
  area_ = mapRect;
  if (!area_.isEmpty()) Canvas->update(ToScreen(ToView(area_)).adjusted(-1, -1, 1, 1));
}

void MapViewWidget::SetPreviewPicture(const QImage& picture, bool refused) {
  // With no picture before or after, nothing on the screen changes. refused_ then keeps its old
  // value, which PaintMarks reads only together with a picture.
  if (picture.isNull() && preview_.isNull()) return;
  // Measured before preview_ is replaced, since the old picture may cover more than the new one
  // and all of it has to be wiped.
  const QRect before =
      ToScreen(QRect(cursor_.topLeft(), preview_.size().expandedTo(cursor_.size())));
  preview_ = picture;
  refused_ = refused;
  if (!cursor_.isEmpty()) Canvas->update(before);
  if (!cursor_.isEmpty() && !preview_.isNull()) {
    Canvas->update(ToScreen(QRect(cursor_.topLeft(), preview_.size().expandedTo(cursor_.size()))));
  }
}

// Unlike the frame and the area, this rectangle is in view pixels, so it is not moved by the
// scroll offset when drawn. An empty one hides the cursor and its preview.
void MapViewWidget::SetPlacementCursor(const QRect& kartePRect) {
  if (kartePRect == cursor_) return;
  // The preview's picture may reach past the cursor (a structure's bib, a tall tree).
  const QSize reach = preview_.size();
  if (!cursor_.isEmpty())
    Canvas->update(ToScreen(QRect(cursor_.topLeft(), reach.expandedTo(cursor_.size()))));
  cursor_ = kartePRect;
  if (!cursor_.isEmpty())
    Canvas->update(ToScreen(QRect(cursor_.topLeft(), reach.expandedTo(cursor_.size()))));
}

void MapViewWidget::SetZoom(int percent, QPoint pointer) {
  percent = StepZoom(percent, 0);
  if (percent == zoom_) return;
  // The new offset is worked out while zoom_ still holds the old value, because ZoomAbout needs
  // both to zoom about the pointer.
  ScrollOffset next = SnapViewOffset(ZoomAbout(state_.ViewOffset, zoom_, percent, pointer));
  zoom_ = percent;
  Canvas->Zoom = percent;
  // The cursor was placed for the old zoom and the next pointer move sets it again. The reduced
  // copy has the old scale and is dropped as well.
  cursor_ = {};
  zoomed_ = QImage();
  UpdateSteps();
  UpdateScrollRanges();
  // The maxima depend on the zoom, so the offset can be clamped only after UpdateScrollRanges has
  // set them. Zooming out near the right edge is a case where the offset has to come back.
  next = {std::min(next.ScrollX, HorizontalScroll->maximum()),
          std::min(next.ScrollY, VerticalScroll->maximum())};
  state_.ViewOffset = SnapViewOffset(next);
  {
    // Unblocked, each setValue would paint the view through horizontalScrolled before the reduced
    // copy is made below.
    const QSignalBlocker blockH(HorizontalScroll);
    const QSignalBlocker blockV(VerticalScroll);
    HorizontalScroll->setValue(state_.ViewOffset.ScrollX);
    VerticalScroll->setValue(state_.ViewOffset.ScrollY);
  }
  if (scenarioLoaded_ && zoom_ < kFullZoom) RefreshZoomed(state_.MapPicture.rect());
  PresentView();
  if (PaintMinimap) PaintMinimap();
  if (ZoomChanged) ZoomChanged(zoom_);
}

void MapViewWidget::UpdateSteps() {
  // One step moves the view by a cell as it is shown at 100 %, so scrolling keeps its pace.
  const int step = zoom_ < kFullZoom ? kSmallChange * kFullZoom / zoom_ : kSmallChange;
  for (QScrollBar* bar : {HorizontalScroll, VerticalScroll}) {
    bar->setSingleStep(step);
    bar->setPageStep(2 * step);
  }
}

void MapViewWidget::RefreshZoomed(const QRect& mapRect) {
  const QImage& picture = state_.MapPicture;
  // From 100 % up painting reads MapPicture itself, so no copy is kept.
  if (zoom_ >= kFullZoom || picture.isNull()) {
    zoomed_ = QImage();
    return;
  }
  const int factor = kFullZoom / zoom_;
  const QSize size((picture.width() + factor - 1) / factor,
                   (picture.height() + factor - 1) / factor);
  QRect area = mapRect;
  // A missing copy, or one whose size no longer fits the zoom or the map, is made anew in full,
  // whatever rectangle was asked for.
  if (zoomed_.size() != size) {
    zoomed_ = QImage(size, QImage::Format_RGB32);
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
  // The new pixels replace the old ones outright instead of being blended with them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(left / factor, top / factor, part);
}

void MapViewWidget::paintCanvas(const QRect& exposed) {
  QPainter painter(Canvas);
  painter.setClipRect(exposed);
  PaintShown(painter);
}

// Takes the same path as a paint of the canvas, marks and tool preview included, but draws into an
// image of the canvas's size.
QImage MapViewWidget::ShownPicture() const {
  QImage shown(Canvas->size(), QImage::Format_RGB32);
  QPainter painter(&shown);
  PaintShown(painter);
  return shown;
}

// Later layers cover earlier ones: the map, then the marks, then what the tool draws. With no
// scenario open PaintMap fills the canvas with the window's face and nothing goes on top.
void MapViewWidget::PaintShown(QPainter& painter) const {
  PaintMap(painter);
  if (!scenarioLoaded_) return;
  PaintMarks(painter);
  if (PaintToolPreview) PaintToolPreview(painter);
}

void MapViewWidget::PaintMarks(QPainter& painter) const {
  const QRect frame = ToScreen(ToView(frame_));
  if (!frame_.isEmpty()) DrawSelectionFrame(painter, frame);
  if (!area_.isEmpty()) {
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is drawn
    // a pixel smaller to stay within the area.
    const QRect area = ToScreen(ToView(area_)).adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    // Solid black under dashed white leaves an outline that shows on both light and dark ground.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(area);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(area);
  }
  if (cursor_.isEmpty()) return;
  if (!preview_.isNull()) {
    // What the tool would put down, faint over the map, red where it would be refused.
    const QRect at = ToScreen(QRect(cursor_.topLeft(), preview_.size()));
    painter.save();
    painter.setOpacity(0.5);
    painter.drawImage(at, preview_);
    painter.setOpacity(1.0);
    if (refused_) painter.fillRect(ToScreen(cursor_), QColor(230, 30, 30, 110));
    painter.setPen(QPen(refused_ ? QColor(200, 0, 0) : QColor(255, 255, 255, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToScreen(cursor_).adjusted(0, 0, -1, -1));
    painter.restore();
    return;
  }
  // The AND-NOT mix needs a picture to mix into: the cursor's piece of what is shown.
  const QRect cursor = ToScreen(cursor_);
  QImage piece(cursor.size(), QImage::Format_RGB32);
  {
    QPainter p(&piece);
    // PaintMap draws in canvas coordinates, so the shift brings the cursor's corner to the piece's
    // origin. The selection frame is drawn again because the piece will cover it.
    p.translate(-cursor.topLeft());
    PaintMap(p);
    if (!frame_.isEmpty()) DrawSelectionFrame(p, frame);
  }
  DrawPlacementCursor(piece, piece.rect(), Canvas->palette().color(QPalette::Button));
  painter.drawImage(cursor.topLeft(), piece);
}

void MapViewWidget::PaintMap(QPainter& painter) const {
  const QColor face = Canvas->palette().color(QPalette::Button);
  if (!scenarioLoaded_ || state_.MapPicture.isNull()) {
    painter.fillRect(QRect(QPoint(0, 0), Canvas->size()), face);
    return;
  }
  const QRect source = ZoomedVisibleRect(state_.ViewOffset, Canvas->size(), zoom_);
  if (zoom_ == kFullZoom) {
    painter.drawImage(QPoint(0, 0), state_.MapPicture, source);
  } else if (zoom_ < kFullZoom && !zoomed_.isNull()) {
    const int factor = kFullZoom / zoom_;
    // The copy is already reduced, so it is drawn pixel for pixel: a source x of 480 at 50 %
    // starts at 240 in zoomed_.
    painter.drawImage(
        QPoint(0, 0), zoomed_,
        QRect(source.x() / factor, source.y() / factor, Canvas->width(), Canvas->height()));
  } else if (zoom_ > kFullZoom) {
    // The source is cut to the picture and the target is sized from what is left. Otherwise, near
    // the right or bottom edge, a smaller piece would be stretched over the same target.
    const QRect part = source.intersected(state_.MapPicture.rect());
    painter.drawImage(
        QRect(0, 0, PictureToView(part.width(), zoom_), PictureToView(part.height(), zoom_)),
        state_.MapPicture, part);
  }
  // Beyond MapPicture's right and bottom edges the view shows the window's face.
  const int shownWidth = PictureToView(state_.MapPicture.width() - source.x(), zoom_);
  const int shownHeight = PictureToView(state_.MapPicture.height() - source.y(), zoom_);
  if (shownWidth < Canvas->width()) {
    painter.fillRect(QRect(std::max(shownWidth, 0), 0, Canvas->width(), Canvas->height()), face);
  }
  if (shownHeight < Canvas->height()) {
    painter.fillRect(QRect(0, std::max(shownHeight, 0), Canvas->width(), Canvas->height()), face);
  }
}

void MapViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resizeView();
}

void MapViewWidget::resizeView() {
  // The lower bound of 0 keeps the length from going negative while the panels are still very
  // small.
  VerticalScroll->setGeometry(0, 0, kPanelThickness, std::max(VerticalPanel->height() - 9, 0));
  HorizontalScroll->setGeometry(0, 0, std::max(HorizontalPanel->width() - 25, 0), kPanelThickness);
  state_.canvasSize = VisibleSize();
  // The picture holds the whole map at any size of the view, which shows more or less of it: a
  // new size repaints (Qt does) and moves the minimap's frame, and draws nothing again.
  if (scenarioLoaded_ && PaintMinimap) PaintMinimap();
  UpdateScrollRanges();
}

// Only the bars' limits change here and ViewOffset is not clamped: newScenario follows with
// KeepOffsetInRange, and SetZoom clamps for itself.
void MapViewWidget::UpdateScrollRanges() {
  state_.canvasSize = VisibleSize();
  const ScrollMaxima maxima = ZoomedScrollRanges(Canvas->size(), ExtentOf(scenario_), zoom_);
  HorizontalScroll->setMaximum(maxima.Horizontal);
  VerticalScroll->setMaximum(maxima.Vertical);
}

// Uses the bars' maxima as they stand, so the ranges must be up to date. The bars are moved with
// their signals blocked, and the view is painted once at the end.
void MapViewWidget::KeepOffsetInRange() {
  ScrollOffset& offset = state_.ViewOffset;
  offset = SnapViewOffset({std::min(offset.ScrollX, HorizontalScroll->maximum()),
                           std::min(offset.ScrollY, VerticalScroll->maximum())});
  const QSignalBlocker blockH(HorizontalScroll);
  const QSignalBlocker blockV(VerticalScroll);
  HorizontalScroll->setValue(offset.ScrollX);
  VerticalScroll->setValue(offset.ScrollY);
  PresentView();
}

// Called while the bar's value still lags behind its slider, so the new position comes in as an
// argument. This is the step that moves ViewOffset.
void MapViewWidget::horizontalScrollMoved(int position) {
  state_.ViewOffset.ScrollX = ScrollPositionToOffset(position);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void MapViewWidget::verticalScrollMoved(int position) {
  state_.ViewOffset.ScrollY = ScrollPositionToOffset(position);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

// The bar's value is not read here; the offset is only snapped and painted. A bare setValue on a
// bar therefore does not scroll the view: the caller has to set ViewOffset too, or go through
// triggerAction.
void MapViewWidget::horizontalScrolled() {
  state_.ViewOffset = SnapViewOffset(state_.ViewOffset);
  PresentView();
  if (PaintMinimap) PaintMinimap();
}

void MapViewWidget::verticalScrolled() { horizontalScrolled(); }

// Steps go through triggerAction because its signal is what updates ViewOffset; the bar also stops
// them at its ends. Positive notches move up or left.
void MapViewWidget::ScrollByWheel(int notches, bool horizontal) {
  QScrollBar* bar = horizontal ? HorizontalScroll : VerticalScroll;
  const auto action =
      notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < std::abs(notches); ++i) bar->triggerAction(action);
}

// One notch scrolls about a sixth of the visible cells: 40 cells give 6 steps, and anything below
// 12 gives 1.
int MapViewWidget::WheelSteps(bool horizontal) const {
  const QSize shown = VisibleSize();
  const int cells = (horizontal ? shown.width() : shown.height()) / kCellPixels;
  return std::max(1, cells / 6);
}

// The event filter returns this result, so a key that scrolls stops here and any other goes on to
// the canvas.
bool MapViewWidget::ScrollByKey(int key) {
  using A = QAbstractSlider;
  switch (key) {
    case Qt::Key_Left:
      HorizontalScroll->triggerAction(A::SliderSingleStepSub);
      return true;
    case Qt::Key_Right:
      HorizontalScroll->triggerAction(A::SliderSingleStepAdd);
      return true;
    case Qt::Key_Up:
      VerticalScroll->triggerAction(A::SliderSingleStepSub);
      return true;
    case Qt::Key_Down:
      VerticalScroll->triggerAction(A::SliderSingleStepAdd);
      return true;
    case Qt::Key_PageUp:
      VerticalScroll->triggerAction(A::SliderPageStepSub);
      return true;
    case Qt::Key_PageDown:
      VerticalScroll->triggerAction(A::SliderPageStepAdd);
      return true;
    default:
      return false;
  }
}

// PanTo measures from this fixed start and not from the last move, so rounding does not add up,
// and bringing the pointer back restores the starting offset.
void MapViewWidget::StartPan(QPoint at) {
  panning_ = true;
  panFrom_ = at;
  panOffset_ = state_.ViewOffset;
}

void MapViewWidget::PanTo(QPoint at) {
  if (!panning_) return;
  // The picture follows the pointer: pointer pixels are picture pixels scaled by the zoom.
  const QPoint moved = (at - panFrom_) * kFullZoom / zoom_;
  const int x = std::clamp(panOffset_.ScrollX - moved.x(), 0, HorizontalScroll->maximum());
  const int y = std::clamp(panOffset_.ScrollY - moved.y(), 0, VerticalScroll->maximum());
  HorizontalScroll->setValue(x);
  VerticalScroll->setValue(y);
  // setValue left ViewOffset as it was, so the bars' positions are copied into it here.
  horizontalScrollMoved(HorizontalScroll->value());
  verticalScrollMoved(VerticalScroll->value());
}

bool MapViewWidget::eventFilter(QObject* watched, QEvent* event) {
  // Until a scenario is open, keys and the middle button do not move the view.
  if (watched != Canvas || !scenarioLoaded_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Combinations with Ctrl or Alt are left to shortcuts and tools; Shift with an arrow key
      // still scrolls.
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
      return ScrollByKey(key->key());
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton) break;
      StartPan(mouse->position().toPoint());
      Canvas->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The button state is checked as well as the flag, so if a release went missing, later moves
      // with no button held do not drag the map.
      if (!panning_ || !(mouse->buttons() & Qt::MiddleButton)) break;
      // The filter sees the event before Forward scales it, so this is a canvas position and PanTo
      // does the scaling.
      PanTo(mouse->position().toPoint());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton || !panning_) break;
      EndPan();
      Canvas->unsetCursor();
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MapViewWidget::Wheel(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // A notch is 120 units and the division drops the rest: 300 gives 2 steps, 100 gives none. A
    // positive count zooms in, and the position under the pointer is what the zoom is centred on.
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) SetZoom(StepZoom(zoom_, notches), event->position().toPoint());
    event->accept();
    return;
  }
  // Some platforms turn Shift+wheel into a horizontal delta themselves.
  const QPoint delta = event->angleDelta();
  const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
  // With Shift held and the delta still vertical, the vertical amount drives the horizontal bar. A
  // purely sideways delta supplies its own.
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  const int notches = amount / QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) ScrollByWheel(notches * WheelSteps(horizontal), horizontal);
  event->accept();
}

}  // namespace brindle
