#pragma once
// The mission check's findings as rows of a list: findings that differ only in their numbers
// share one row ("Waypoint # outside ... (15 times)") with a child row for each, and every row
// that leads somewhere names where.

#include <QIcon>
#include <vector>

#include "model/scenario_model.h"
#include "scenario_io/mission_check.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

struct FindingIcons {
  QIcon Missing;
  QIcon BrokenLink;
};

// What a double-click on the finding reaches: "cell 1234", "trigger ABC", "team type XY", or
// empty when it leads nowhere.
QString FindingTarget(const Scenario& s, const MissionFinding& f);

// Refills list (columns: status, description, goes to) from findings; the caller sizes them.
void FillFindingRows(QTreeWidget& list, const std::vector<MissionFinding>& findings,
                     const Scenario& s, const FindingIcons& icons);
// The index into the findings of a row that stands for one finding; -1 for a group's row.
int FindingIndexOf(const QTreeWidgetItem* row);
// The row of each finding, by its index (null where a finding has none).
std::vector<QTreeWidgetItem*> FindingRows(const QTreeWidget& list);
// How many rows stand for one finding each.
int FindingRowCount(const QTreeWidget& list);

}  // namespace brindle
