/*
 * Draws the minimap in two stages and turns the pointer on it into view offsets. RebuildMinimap
 * makes the ground picture from the main view's MapPicture; PaintMinimap combines it with the
 * scenario and the visible area into shown_, which a paint event only copies. Dragging writes the
 * offset in the shared MapViewState, and the main view then presents it.
 */
#include "app/minimap_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/map_view_widget.h"
#include "mapview/map_scroll.h"
#include "mapview/minimap_picture.h"

namespace brindle {

void MinimapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}
void MinimapCanvas::mousePressEvent(QMouseEvent* event) {
  if (OnPress) OnPress(event);
}
void MinimapCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(event);
}
void MinimapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (OnRelease) OnRelease(event);
}

MinimapWindow::MinimapWindow(const Scenario& scenario, const Catalogue& catalogue,
                             MapViewState& view, MapViewWidget& mapView, QWidget* parent)
    : QWidget(parent), scenario_(scenario), catalogue_(catalogue), view_(view), mapView_(mapView) {
  setWindowTitle("Minimap");
  setObjectName("MinimapWindow");
  setFixedSize(kClientSize, kClientSize);
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  setPalette(grey);
  Canvas = new MinimapCanvas(this);
  Canvas->setObjectName("Canvas");
  Canvas->setGeometry(0, 0, kClientSize, kClientSize);
  // Moves must arrive with no button held: the cell number follows a hovering pointer, and a press
  // passes no position, so a click relies on last_ from the move before it.
  Canvas->setMouseTracking(true);
  Canvas->OnPaint = [this](QPainter& p) {
    if (!shown_.isNull()) p.drawImage(0, 0, shown_);
  };
  Canvas->OnPress = [this](QMouseEvent*) { minimapPressed(); };
  Canvas->OnMove = [this](QMouseEvent* e) {
    minimapPointerMoved(e->position().toPoint().x(), e->position().toPoint().y());
  };
  Canvas->OnRelease = [this](QMouseEvent*) { minimapReleased(); };
  MinimapPicture = QImage(128, 128, QImage::Format_RGB32);
  MinimapPicture.fill(Qt::black);
}

void MinimapWindow::placeCanvas() {
  const MapSettings& m = scenario_.MapInfo;
  // At least one pixel each way, so the canvas keeps an area when the map has no size.
  Canvas->setGeometry(m.X, m.Y, std::max<int>(m.Width, 1), std::max<int>(m.Height, 1));
}

void MinimapWindow::RebuildMinimap() {
  RebuildMinimapPicture(MinimapPicture, Canvas->size(), view_.MapPicture,
                        view_.Options.OptionBackground);
}

void MinimapWindow::PaintMinimap() {
  shown_ = PaintMinimapPicture(MinimapPicture, scenario_, view_.Options.OptionUnits,
                               view_.ViewOffset, mapView_.VisibleSize());
  Canvas->update();
}

void MinimapWindow::minimapPressed() { MinimapDragging = true; }

void MinimapWindow::CentreViewOnPointer() {
  view_.ViewOffset =
      CenterViewOn(mapView_.VisibleSize(), ExtentOf(scenario_), last_.x(), last_.y());
}

void MinimapWindow::minimapPointerMoved(int x, int y) {
  last_ = {x, y};
  // Canvas begins at the map's corner, so X and Y are added to get the grid cell: with X 10 and Y
  // 20, pixel (5, 3) is column 15 of row 23, cell 23 * kGridColumns + 15.
  const int cell = (scenario_.MapInfo.Y + y) * kGridColumns + (scenario_.MapInfo.X + x);
  if (ShowCellNumber) ShowCellNumber(QString::number(cell));
  if (!MinimapDragging) return;
  CentreViewOnPointer();
  mapView_.PresentView();
  PaintMinimap();
}

// Centres on the last recorded pointer even when no move came since the press, so a plain click
// also moves the view.
void MinimapWindow::minimapReleased() {
  CentreViewOnPointer();
  {
    // The offset is already the one wanted; the bars only follow it.
    const QSignalBlocker h(mapView_.HorizontalScroll);
    // Both bars are blocked before either is set, so no valueChanged handler runs between the two
    // updates.
    const QSignalBlocker v(mapView_.VerticalScroll);
    mapView_.HorizontalScroll->setValue(view_.ViewOffset.ScrollX);
    mapView_.VerticalScroll->setValue(view_.ViewOffset.ScrollY);
  }
  // The blocked bars reported nothing, so the main view is told here, with one call for both
  // directions.
  mapView_.horizontalScrolled();
  PaintMinimap();
  MinimapDragging = false;
}

}  // namespace brindle
