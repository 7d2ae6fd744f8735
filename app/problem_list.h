#pragma once
// The problem list dock: the mission check's findings, checked again after every change while
// the dock shows. A double-click leads where the finding points, as on the Errors page.

#include <QDockWidget>
#include <functional>
#include <vector>

#include "missions/finding_rows.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class ProblemList : public QDockWidget {
  Q_OBJECT

 public:
  ProblemList(const Scenario& scenario, const Catalogue& catalogue, QWidget* parent = nullptr);

  // The scenario changed: checked again soon, once for many changes in a row.
  void ScenarioChanged();
  // Checks at once (a shown dock; tests).
  void Refresh();
  void SetScenarioOpen(bool open);
  const std::vector<MissionFinding>& Findings() const { return findings_; }

  std::function<void(int cell)> GoToCell;
  std::function<void(int trigger)> OpenTrigger;
  std::function<void(int team)> OpenTeam;

  QTreeWidget* ProblemL = nullptr;
  QLabel* SummaryL = nullptr;

  void ProblemLDblClick(QTreeWidgetItem* item);

 private:
  const Scenario& scenario_;
  const Catalogue& catalogue_;
  FindingIcons icons_;
  std::vector<MissionFinding> findings_;
  QTimer* pending_ = nullptr;
  bool open_ = false;
  bool stale_ = true;
};

}  // namespace brindle
