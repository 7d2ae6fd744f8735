#include "app/minimap_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/map_view_widget.h"
#include "mapview/map_scroll.h"
#include "mapview/minimap_picture.h"

namespace brindle {

void TKarteBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}
void TKarteBox::mousePressEvent(QMouseEvent* event) {
  if (OnPress) OnPress(event);
}
void TKarteBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(event);
}
void TKarteBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnRelease) OnRelease(event);
}

TForm8::TForm8(const Scenario& scenario, const Catalogue& catalogue, MapViewState& view,
               TMapView& mapView, QWidget* parent)
    : QWidget(parent), scenario_(scenario), catalogue_(catalogue), view_(view), mapView_(mapView) {
  setWindowTitle("Minimap");
  setObjectName("TForm8");
  setFixedSize(kClientSize, kClientSize);
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  setPalette(grey);
  Karte = new TKarteBox(this);
  Karte->setObjectName("Karte");
  Karte->setGeometry(0, 0, kClientSize, kClientSize);
  Karte->setMouseTracking(true);
  Karte->OnPaint = [this](QPainter& p) {
    if (!shown_.isNull()) p.drawImage(0, 0, shown_);
  };
  Karte->OnPress = [this](QMouseEvent*) { KarteMouseDown(); };
  Karte->OnMove = [this](QMouseEvent* e) {
    KarteMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  };
  Karte->OnRelease = [this](QMouseEvent*) { KarteMouseUp(); };
  MinimapPicture = QImage(128, 128, QImage::Format_RGB32);
  MinimapPicture.fill(Qt::black);
}

void TForm8::PlaceKarte() {
  const TMapInfo& m = scenario_.MapInfo;
  Karte->setGeometry(m.X, m.Y, std::max<int>(m.Width, 1), std::max<int>(m.Height, 1));
}

void TForm8::RebuildMinimap() {
  RebuildMinimapPicture(MinimapPicture, Karte->size(), view_.MapPicture,
                        view_.Options.OptionBackground);
}

void TForm8::PaintMinimap() {
  shown_ = PaintMinimapPicture(MinimapPicture, scenario_, view_.Options.OptionUnits,
                               view_.ViewOffset, mapView_.VisibleSize());
  Karte->update();
}

void TForm8::KarteMouseDown() { MinimapDragging = true; }

void TForm8::CentreViewOnPointer() {
  view_.ViewOffset =
      CenterViewOn(mapView_.VisibleSize(), ExtentOf(scenario_), last_.x(), last_.y());
}

void TForm8::KarteMouseMove(int x, int y) {
  last_ = {x, y};
  const int cell = (scenario_.MapInfo.Y + y) * kGridColumns + (scenario_.MapInfo.X + x);
  if (ShowCellNumber) ShowCellNumber(QString::number(cell));
  if (!MinimapDragging) return;
  CentreViewOnPointer();
  mapView_.PresentView();
  PaintMinimap();
}

void TForm8::KarteMouseUp() {
  CentreViewOnPointer();
  {
    // The offset is already the one wanted; the bars only follow it.
    const QSignalBlocker h(mapView_.HScroll);
    const QSignalBlocker v(mapView_.VScroll);
    mapView_.HScroll->setValue(view_.ViewOffset.ScrollX);
    mapView_.VScroll->setValue(view_.ViewOffset.ScrollY);
  }
  mapView_.HScrollChange();
  PaintMinimap();
  MinimapDragging = false;
}

}  // namespace brindle
