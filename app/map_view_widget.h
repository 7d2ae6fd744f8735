#pragma once
// The map area of the main window: the paint box KarteP that shows MapPicture, the scroll bars in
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

// The paint box itself; it only forwards its events to the map view.
class TKartePBox : public QWidget {
  Q_OBJECT
 public:
  explicit TKartePBox(QWidget* parent) : QWidget(parent) {}
  std::function<void(const QRect& exposed)> OnPaint;
  std::function<void(QWheelEvent*)> OnWheel;
  std::function<void(QMouseEvent*)> OnMousePress, OnMouseMove, OnMouseRelease;
  std::function<void(QKeyEvent*)> OnKeyRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

class TMapView : public QWidget {
  Q_OBJECT

 public:
  TMapView(MapViewState& state, const Scenario& scenario, const Catalogue& catalogue,
           const PreparedArt& art, QWidget* parent = nullptr);

  void SetScenarioLoaded(bool loaded) { scenarioLoaded_ = loaded; }
  bool ScenarioLoaded() const { return scenarioLoaded_; }

  // clipCell -1 redraws everything; another cell the RedrawRegion at that cell.
  void RedrawMap(int clipCell = -1);
  void PresentView();
  // Shows again only the part of KarteP over a rectangle of MapPicture.
  void PresentArea(const QRect& mapRect);
  void KartePPaint(const QRect& exposed);

  // Drawn over MapPicture as it is shown, never into it: the selected object's frame (in
  // MapPicture pixels) and the placement cursor (in KarteP pixels); empty rectangles for none.
  void SetSelectionFrame(const QRect& mapRect);
  void SetPlacementCursor(const QRect& kartePRect);
  QRect SelectionFrame() const { return frame_; }
  QRect PlacementCursor() const { return cursor_; }
  // A MapPicture rectangle where KarteP shows it.
  QRect ToView(const QRect& mapRect) const;
  void FormResize();
  void UpdateScrollRanges();
  void HScrollScroll(int position);
  void VScrollScroll(int position);
  void HScrollChange();
  void VScrollChange();
  // One wheel notch moves by the bars' small change; with Shift horizontally.
  void ScrollByWheel(int notches, bool horizontal);
  // After a load: an offset kept from a larger map comes back inside the new one's range.
  void KeepOffsetInRange();

  // Called after every redraw and scroll once the minimap exists.
  std::function<void()> RebuildMinimap;
  std::function<void()> PaintMinimap;

  // How many redraws ran; a test watches the map being drawn again.
  int RedrawCount() const { return redrawCount_; }
  // What KarteP shows, as it would be painted now.
  QImage ShownPicture() const;

  TKartePBox* KarteP = nullptr;
  QWidget* HPanel = nullptr;
  QWidget* VPanel = nullptr;
  QScrollBar* HScroll = nullptr;
  QScrollBar* VScroll = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawScene(int clipCell);
  void PaintShown(QPainter& painter) const;
  void PaintMap(QPainter& painter) const;
  void Wheel(QWheelEvent* event);

  MapViewState& state_;
  const Scenario& scenario_;
  const Catalogue& catalogue_;
  const PreparedArt& art_;
  bool scenarioLoaded_ = false;
  int redrawCount_ = 0;
  QRect frame_;
  QRect cursor_;
};

}  // namespace brindle
