/*
 * Shows mission findings in a tree and leads from a row back to its finding. FillFindingRows
 * groups the findings by their text with the numbers masked and stores each finding's index in its
 * row, or -1 in a group's row. The reading functions rely on that stored index, so it fits only
 * the vector the tree was last filled from.
 */
#include "missions/finding_rows.h"

#include <QMap>
#include <QRegularExpression>
#include <QTreeWidget>

#include "missions/latin1_text.h"

namespace brindle {
namespace {

constexpr int kFindingRole = Qt::UserRole;

void Describe(QTreeWidgetItem& row, const MissionFinding& f, const FindingIcons& icons) {
  const bool missing = f.Status == FindingStatus::Missing;
  row.setIcon(0, missing ? icons.Missing : icons.BrokenLink);
  row.setToolTip(0, missing ? "An essential part of the mission is missing"
                            : "A link is broken or the game cannot read it");
  row.setToolTip(1, Latin1(f.Text));
}

// The finding's text with every number as "#".
QString KindOf(const MissionFinding& f) {
  // A whole run of digits becomes one "#", so "cell 7" and "cell 1234" both turn into "cell #".
  static const QRegularExpression number("\\d+");
  return Latin1(f.Text).replace(number, "#");
}

}  // namespace

QString FindingTarget(const Scenario& s, const MissionFinding& f) {
  // The cell wins over a trigger, and a trigger over a team type; an index outside its list is
  // passed over rather than read.
  if (f.Cell >= 0) return QString("cell %1").arg(f.Cell);
  if (f.TriggerIndex >= 0 && f.TriggerIndex < s.TriggerList.Count()) {
    return "trigger " + Latin1(s.TriggerList.Items(f.TriggerIndex).Name);
  }
  if (f.TeamIndex >= 0 && f.TeamIndex < s.TeamList.Count()) {
    return "team type " + Latin1(s.TeamList.Items(f.TeamIndex).Name);
  }
  return {};
}

void FillFindingRows(QTreeWidget& list, const std::vector<MissionFinding>& findings,
                     const Scenario& s, const FindingIcons& icons) {
  list.clear();
  // Findings of one text, in the order their first one comes.
  std::vector<std::vector<int>> groups;
  // The map sorts by text, so it only finds a group's number; groups itself keeps the order of
  // first appearance.
  QMap<QString, size_t> groupOf;
  for (size_t i = 0; i < findings.size(); ++i) {
    // Findings that differ only in their numbers (cells, waypoints) are of one kind.
    const QString text = KindOf(findings[i]);
    auto at = groupOf.find(text);
    if (at == groupOf.end()) {
      groupOf.insert(text, groups.size());
      groups.push_back({static_cast<int>(i)});
    } else {
      groups[*at].push_back(static_cast<int>(i));
    }
  }
  for (const std::vector<int>& group : groups) {
    const MissionFinding& first = findings[static_cast<size_t>(group.front())];
    auto* row = new QTreeWidgetItem(&list);
    Describe(*row, first, icons);
    if (group.size() == 1) {
      row->setText(1, Latin1(first.Text));
      row->setText(2, FindingTarget(s, first));
      row->setData(0, kFindingRole, group.front());
      continue;
    }
    // No digit is left in the masked text, so it cannot contain a "%2" that the second arg would
    // fill.
    row->setText(1, QString("%1 (%2 times)").arg(KindOf(first)).arg(group.size()));
    row->setData(0, kFindingRole, -1);
    for (int index : group) {
      const MissionFinding& f = findings[static_cast<size_t>(index)];
      auto* child = new QTreeWidgetItem(row);
      Describe(*child, f, icons);
      child->setText(1, Latin1(f.Text));
      child->setText(2, FindingTarget(s, f));
      child->setData(0, kFindingRole, index);
    }
  }
}

int FindingIndexOf(const QTreeWidgetItem* row) {
  if (!row) return -1;
  const QVariant v = row->data(0, kFindingRole);
  return v.isValid() ? v.toInt() : -1;
}

std::vector<QTreeWidgetItem*> FindingRows(const QTreeWidget& list) {
  std::vector<QTreeWidgetItem*> rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list.topLevelItem(i);
    for (int k = -1; k < row->childCount(); ++k) {
      QTreeWidgetItem* one = k < 0 ? row : row->child(k);
      const int index = FindingIndexOf(one);
      if (index < 0) continue;
      // Indexes can arrive out of order: with findings 0 and 2 in a group and 1 alone, slot 1 is
      // null until its row is reached.
      if (rows.size() <= static_cast<size_t>(index)) rows.resize(static_cast<size_t>(index) + 1);
      rows[static_cast<size_t>(index)] = one;
    }
  }
  return rows;
}

int FindingRowCount(const QTreeWidget& list) {
  int n = 0;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list.topLevelItem(i);
    // The comparison adds 1 or 0, so a group's row adds nothing and its children are counted
    // instead.
    n += FindingIndexOf(row) >= 0;
    for (int k = 0; k < row->childCount(); ++k) n += FindingIndexOf(row->child(k)) >= 0;
  }
  return n;
}

}  // namespace brindle
