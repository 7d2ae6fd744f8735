// MainWindow's docks: the minimap, the waypoints and cell triggers, the problem list (with the
// terrain palette and terrain objects of the map tools), placed beside the map, hidden while
// nothing is open, and kept where the user left them between runs.

#include <QActionGroup>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/map_tool_bar.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/problem_list.h"
#include "app/terrain_palette.h"
#include "app/tools/tool_manager.h"
#include "app/unit_chooser.h"
#include "app/window_layout.h"
#include "editors/waypoints_window.h"

namespace brindle {
namespace {

// A dock's contents as tall as they like, and as short as a few lines when the room is short.
class DockScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    return widget() ? widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth())
                    : QScrollArea::sizeHint();
  }
  QSize minimumSizeHint() const override {
    const QSize inner = widget() ? widget()->minimumSizeHint() : QSize();
    return QSize(inner.width() + verticalScrollBar()->sizeHint().width(),
                 2 * fontMetrics().height());
  }
};

void PutInDock(QDockWidget& dock, QWidget* inner, const char* name) {
  dock.setObjectName(name);
  inner->setWindowFlags(Qt::Widget);
  dock.setWidget(inner);
}

}  // namespace

void MainWindow::BuildDocks() {
  // The minimap keeps its one pixel per cell, centred in whatever room the dock has.
  auto* minimapBody = new QWidget;
  auto* centre = new QVBoxLayout(minimapBody);
  centre->setContentsMargins(2, 2, 2, 2);
  minimap_->setWindowFlags(Qt::Widget);
  centre->addWidget(minimap_, 0, Qt::AlignCenter);
  // As tall as the picture: the room below belongs to the docks under it.
  minimapBody->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  PutInDock(*MinimapDock, minimapBody, "MinimapDock");
  PutInDock(*WaypointsDock, waypoints_, "WaypointsDock");
  Problems = new ProblemList(c_.Model, c_.Tables, this);
  Problems->GoToCell = [this](int cell) { GoToCell(cell); };
  Problems->OpenTrigger = [this](int trigger) {
    if (ShowTrigger) ShowTrigger(trigger);
  };
  Problems->OpenTeam = [this](int team) { OpenTeam(team); };

  addDockWidget(Qt::RightDockWidgetArea, MinimapDock);
  addDockWidget(Qt::RightDockWidgetArea, WaypointsDock);
  splitDockWidget(MinimapDock, WaypointsDock, Qt::Vertical);
  // The palette and the terrain objects share the room below the minimap.
  splitDockWidget(MinimapDock, Tools->Palette, Qt::Vertical);
  tabifyDockWidget(Tools->Palette, Tools->TerrainDock);
  addDockWidget(Qt::BottomDockWidgetArea, Problems);
  // By default the minimap alone shows; F5, F7 and the View menu bring the others.
  MinimapDock->show();
  WaypointsDock->hide();
  Tools->Palette->hide();
  Tools->TerrainDock->hide();
  Problems->hide();

  Problems1 = Problems->toggleViewAction();
  Problems1->setText("Problems");
  Problems1->setStatusTip("Show the mission check's problems, kept current while you edit");
  Problems1->setShortcut(QKeySequence("Ctrl+F9"));
  ViewMenu->insertAction(StatisticsAction, Problems1);

  // Each dock's contents scroll when its share of the column is short, so the docks beside the
  // map never make the main window taller than the screen.
  for (QDockWidget* d : Docks()) {
    if (d == MinimapDock || qobject_cast<QScrollArea*>(d->widget())) continue;
    QWidget* body = d->widget();
    auto* scroll = new DockScroll(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    d->setWidget(scroll);
  }

  RestoreDockLayout(*this);
  // Nothing is open yet: what the layout shows waits for the first map.
  ShowMapDocks(ScenarioLoaded());
}

QList<QDockWidget*> MainWindow::Docks() const {
  QList<QDockWidget*> docks;
  for (QDockWidget* d : {MinimapDock, WaypointsDock, static_cast<QDockWidget*>(Problems)}) {
    if (d) docks.append(d);
  }
  if (Tools) docks.append({Tools->Palette, Tools->TerrainDock});
  return docks;
}

void MainWindow::ShowMapDocks(bool show) {
  if (show == docksShown_ && show) return;
  const QList<QDockWidget*> docks = Docks();
  if (!show) {
    if (docksShown_ || shownDocks_.isEmpty()) {
      shownDocks_.clear();
      for (QDockWidget* d : docks) {
        if (!d->isHidden()) shownDocks_.append(d);
      }
    }
    for (QDockWidget* d : docks) d->hide();
    docksShown_ = false;
  } else {
    for (QDockWidget* d : shownDocks_) d->show();
    docksShown_ = true;
  }
  for (QDockWidget* d : docks) d->toggleViewAction()->setEnabled(show);
}

void MainWindow::SaveLayout() const {
  // Before any map showed, the docks are hidden for the start page only: their layout stays.
  SaveWindowLayout(*this, docksShown_);
}

}  // namespace brindle

namespace brindle {

void MainWindow::DecorateToolActions() {
  // The tool manager's actions with the art generator's icons and their keys in the tooltips.
  for (QAction* a : Toolbox->Actions()->actions()) DecorateToolAction(*a);
}

}  // namespace brindle
