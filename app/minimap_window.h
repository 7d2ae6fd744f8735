#pragma once
// MinimapWindow: the minimap (shown in a dock of the main window), the whole grid at one pixel per
// cell with the owners' dots and the rectangle of what the main view shows. Pressing and dragging
// on it moves the view.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "mapview/map_view_state.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

class MapViewWidget;

// The paint box; it forwards its events to the window.
class MinimapCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit MinimapCanvas(QWidget* parent) : QWidget(parent) {}
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QMouseEvent*)> OnPress, OnMove, OnRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class MinimapWindow : public QWidget {  // the minimap
  Q_OBJECT

 public:
  static constexpr int kClientSize = 129;

  MinimapWindow(const Scenario& scenario, const Catalogue& catalogue, MapViewState& view,
                MapViewWidget& mapView, QWidget* parent = nullptr);

  // After a load: pixel (c, r) of Canvas stands for cell (X + c, Y + r).
  void placeCanvas();

  void RebuildMinimap();
  void PaintMinimap();
  // What Canvas shows now.
  QImage ShownPicture() const { return shown_; }

  void minimapPressed();
  void minimapPointerMoved(int x, int y);
  void minimapReleased();

  // Panel 0 of the main window's status bar.
  std::function<void(const QString&)> ShowCellNumber;

  MinimapCanvas* Canvas = nullptr;
  QImage MinimapPicture;
  bool MinimapDragging = false;

 private:
  void CentreViewOnPointer();

  const Scenario& scenario_;
  const Catalogue& catalogue_;
  MapViewState& view_;
  MapViewWidget& mapView_;
  QImage shown_;
  QPoint last_;
};

}  // namespace brindle
