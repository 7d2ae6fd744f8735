#pragma once
// The map area of the main window: the paint box Canvas that shows MapPicture, the scroll bars in
// their panels, and everything around a redraw the renderer leaves to its caller (busy cursor,
// pending events, presenting the picture).

#include <QCursor>
#include <QWidget>
#include <functional>

#include "mapview/map_view_state.h"
#include "mapview/theater_art.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

class QScrollBar;

namespace brindle {

// The hourglass over a widget for as long as the object lives.
class BusyCursorOver {
 public:
  explicit BusyCursorOver(QWidget* area);
  ~BusyCursorOver();
  BusyCursorOver(const BusyCursorOver&) = delete;
  BusyCursorOver& operator=(const BusyCursorOver&) = delete;

 private:
  QWidget* area_;
  bool had_;
  QCursor previous_;
};

// The paint box itself; it only forwards its events to the map view. Mouse positions reach the
// handlers in MapPicture pixels counted from the view offset, which are the box's own pixels at
// 100 %: the handlers' cell arithmetic then holds at every zoom.
class MapCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit MapCanvas(QWidget* parent) : QWidget(parent) {}
  int Zoom = 100;  // percent, set by the map view
  std::function<void(const QRect& exposed)> OnPaint;
  std::function<void(QWheelEvent*)> OnWheel;
  std::function<void(QMouseEvent*)> OnMousePress, OnMouseMove, OnMouseRelease;
  std::function<void(QKeyEvent*)> OnKeyRelease;
  std::function<void()> OnLeave;  // the pointer left the map

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Forward(const std::function<void(QMouseEvent*)>& handler, QMouseEvent* event);
};

class MapViewWidget : public QWidget {
  Q_OBJECT

 public:
  MapViewWidget(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
                const PreparedArt& art, QWidget* parent = nullptr);

  void SetScenarioLoaded(bool loaded) { scenarioLoaded_ = loaded; }
  bool ScenarioLoaded() const { return scenarioLoaded_; }

  // clipCell -1 redraws everything; another cell the RedrawRegion at that cell.
  void RedrawMap(int clipCell = -1);
  // Shows a full redraw of MapPicture made elsewhere as RedrawMap shows its own.
  void ShowFullRedraw();
  void PresentView();
  // Shows again only the part of Canvas over a rectangle of MapPicture.
  void PresentArea(const QRect& mapRect);
  void paintCanvas(const QRect& exposed);

  // Drawn over MapPicture as it is shown, never into it: the selected object's frame (in
  // MapPicture pixels) and the placement cursor (in Canvas pixels); empty rectangles for none.
  void SetSelectionFrame(const QRect& mapRect);
  void SetPlacementCursor(const QRect& kartePRect);
  QRect SelectionFrame() const { return frame_; }
  QRect PlacementCursor() const { return cursor_; }
  // What the tool would put down, drawn at half opacity from the placement cursor's corner
  // instead of darkening it; red-tinted where it cannot be placed. A null picture: none.
  void SetPreviewPicture(const QImage& picture, bool refused);
  void ClearPreview() { SetPreviewPicture({}, false); }
  bool HasPreview() const { return !preview_.isNull(); }
  bool PreviewRefused() const { return refused_; }
  // The pointer left the map: the cursor's trace goes.
  std::function<void()> PointerLeft;
  // A MapPicture rectangle in the handlers' units (Canvas pixels at 100 %), and one of those
  // where Canvas shows it at the zoom.
  QRect ToView(const QRect& mapRect) const;
  QRect ToScreen(const QRect& viewRect) const;
  // A rectangle of MapPicture shown framed as the area selection; empty for none.
  void SetAreaSelection(const QRect& mapRect);
  QRect AreaSelection() const { return area_; }

  // 25, 50, 100 or 200 %. The picture pixel under pointer (Canvas pixels) stays put as far as
  // the whole-cell offsets allow.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent, QPoint pointer);
  void SetZoom(int percent) { SetZoom(percent, Canvas->rect().center()); }
  // The part of MapPicture Canvas shows, in MapPicture pixels.
  QSize VisibleSize() const;
  std::function<void(int percent)> ZoomChanged;
  void resizeView();
  void UpdateScrollRanges();
  void horizontalScrollMoved(int position);
  void verticalScrollMoved(int position);
  void horizontalScrolled();
  void verticalScrolled();
  // Moves by notches of the bars' small change (one cell); with horizontal sideways.
  void ScrollByWheel(int notches, bool horizontal);
  // How many cells one notch of the wheel moves: a fraction of what the view shows.
  int WheelSteps(bool horizontal) const;
  // Arrow keys by a cell, Page Up and Page Down by a screenful; false for other keys.
  bool ScrollByKey(int key);
  // The middle button drags the map: press at a pointer, then move it there.
  void StartPan(QPoint at);
  void PanTo(QPoint at);
  void EndPan() { panning_ = false; }
  bool Panning() const { return panning_; }
  // After a load: an offset kept from a larger map comes back inside the new one's range.
  void KeepOffsetInRange();

  // Called after every redraw and scroll once the minimap exists.
  std::function<void()> RebuildMinimap;
  std::function<void()> PaintMinimap;
  // The active tool's own preview, painted last in the canvas's pixels.
  std::function<void(QPainter&)> PaintToolPreview;
  // After every full redraw (a load, a new scenario, undo): the tools look at the map again.
  std::function<void()> FullRedrawn;

  // How many redraws ran; a test watches the map being drawn again.
  int RedrawCount() const { return redrawCount_; }
  // What Canvas shows, as it would be painted now.
  QImage ShownPicture() const;

  MapCanvas* Canvas = nullptr;
  QWidget* HorizontalPanel = nullptr;
  QWidget* VerticalPanel = nullptr;
  QScrollBar* HorizontalScroll = nullptr;
  QScrollBar* VerticalScroll = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawScene(int clipCell);
  void PaintShown(QPainter& painter) const;
  // The selection frame, the area selection and the placement cursor.
  void PaintMarks(QPainter& painter) const;
  void PaintMap(QPainter& painter) const;
  void Wheel(QWheelEvent* event);
  // The picture scaled to a zoom below 100 %, kept beside MapPicture so a repaint only copies.
  void RefreshZoomed(const QRect& mapRect);
  void UpdateSteps();

  MapViewState& state_;
  const Scenario& scenario_;
  const Catalogue& catalogue_;
  const PreparedArt& art_;
  bool scenarioLoaded_ = false;
  int redrawCount_ = 0;
  QRect frame_;
  QRect cursor_;
  QRect area_;
  int zoom_ = 100;
  QImage zoomed_;
  bool panning_ = false;
  QImage preview_;
  bool refused_ = false;
  QPoint panFrom_;
  ScrollOffset panOffset_;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brindle
