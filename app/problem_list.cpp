/*
 * Runs the mission check over the open scenario and shows its findings as rows. A change only
 * marks the list stale and, when the dock is visible, starts a short timer; Refresh does the
 * check, fills the rows and the summary, and clears the mark. A double-clicked row is mapped back
 * to its entry in findings_, whose cell, trigger or team goes to the matching callback.
 */
#include "app/problem_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brindle {

ProblemList::ProblemList(const Scenario& scenario, const Catalogue& catalogue, QWidget* parent)
    : QDockWidget("Problems", parent),
      scenario_(scenario),
      catalogue_(catalogue),
      icons_{QIcon(QPixmap(":/art/STATUS_MISSING.png")),
             QIcon(QPixmap(":/art/STATUS_BROKENLINK.png"))} {
  // QMainWindow's saveState and restoreState know a dock by its object name.
  setObjectName("ProblemsDock");
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  SummaryL = new QLabel(body);
  SummaryL->setObjectName("SummaryL");
  SummaryL->setWordWrap(true);
  ProblemL = new QTreeWidget(body);
  ProblemL->setObjectName("ProblemL");
  ProblemL->setHeaderLabels({"", "Problem", "Goes to"});
  ProblemL->setColumnWidth(0, 28);
  ProblemL->setIconSize(QSize(16, 16));
  ProblemL->setToolTip("Double-click a problem to go to what it names");
  ProblemL->setUniformRowHeights(true);
  ProblemL->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  ProblemL->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  ProblemL->header()->setStretchLastSection(false);
  column->addWidget(SummaryL);
  column->addWidget(ProblemL, 1);
  setWidget(body);
  pending_ = new QTimer(this);
  // Each start() begins the 150 ms again: changes at 0, 100 and 200 ms give one check at about 350
  // ms.
  pending_->setSingleShot(true);
  pending_->setInterval(150);
  connect(pending_, &QTimer::timeout, this, [this] { Refresh(); });
  connect(ProblemL, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ProblemLDblClick(item); });
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (shown && stale_) pending_->start();
  });
  // Comes last because it runs Refresh, which uses the timer and both widgets made above.
  SetScenarioOpen(false);
}

void ProblemList::SetScenarioOpen(bool open) {
  open_ = open;
  ScenarioChanged();
  // Closing does not wait for the timer, so no rows of the old scenario remain to be
  // double-clicked.
  if (!open) Refresh();
}

void ProblemList::ScenarioChanged() {
  stale_ = true;
  // A hidden list is checked when it shows again.
  if (isVisible()) pending_->start();
}

void ProblemList::Refresh() {
  // A check still waiting would only repeat this one.
  pending_->stop();
  stale_ = false;
  // The saved-lines checks read the text the scenario was loaded from, as the Errors page does.
  findings_ = open_ ? CheckMission(scenario_, catalogue_, scenario_.LoadedText)
                    : std::vector<MissionFinding>{};
  FillFindingRows(*ProblemL, findings_, scenario_, icons_);
  if (!open_) {
    SummaryL->setText("No scenario is open.");
  } else if (findings_.empty()) {
    SummaryL->setText("The mission check finds no problems.");
  } else {
    SummaryL->setText(
        QString("%1 problem(s); double-click one to go to it.").arg(findings_.size()));
  }
}

void ProblemList::ProblemLDblClick(QTreeWidgetItem* item) {
  const int index = FindingIndexOf(item);
  if (index < 0 || static_cast<size_t>(index) >= findings_.size()) return;
  const MissionFinding f = findings_[static_cast<size_t>(index)];
  // The first target present wins: a finding with cell 500 and trigger 3 goes only to the cell,
  // and the trigger is not tried even when GoToCell is unset.
  if (f.Cell >= 0) {
    if (GoToCell) GoToCell(f.Cell);
  } else if (f.TriggerIndex >= 0) {
    if (OpenTrigger) OpenTrigger(f.TriggerIndex);
  } else if (f.TeamIndex >= 0) {
    if (OpenTeam) OpenTeam(f.TeamIndex);
  }
}

}  // namespace brindle
