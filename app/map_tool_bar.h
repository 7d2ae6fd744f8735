#pragma once
// The tool bar of the map's tools: one checkable action per tool in an exclusive group, so
// exactly one shows as the tool in the hand, each with its icon (1x and 2x) and its key in the
// tooltip. It only shows and asks; the window decides what choosing a tool does and tells the
// bar which tool is in the hand. Kept apart from the tools themselves so that a tool manager
// can hand its own actions to it.

#include <QToolBar>
#include <array>

class QAction;
class QActionGroup;

namespace brindle {

enum class MapToolId { Select, PlaceObject, Paint, Fill, Area, TerrainObjects };
inline constexpr int kMapToolCount = 6;

class MapToolBar : public QToolBar {
  Q_OBJECT

 public:
  // The keys work while keysOn (the map) has the focus.
  MapToolBar(QWidget* keysOn, QWidget* parent = nullptr);

  QAction* ActionOf(MapToolId tool) const { return actions_[static_cast<size_t>(tool)]; }
  QActionGroup* Group() const { return group_; }
  // Checks the tool in the hand without telling anyone.
  void ShowActive(MapToolId tool);
  MapToolId Active() const;

 signals:
  void toolChosen(brindle::MapToolId tool);

 private:
  QActionGroup* group_;
  std::array<QAction*, kMapToolCount> actions_{};
};

}  // namespace brindle
