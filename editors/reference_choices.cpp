/*
 * Words triggers, team types and waypoints as short summaries and appends these to the items of a
 * filled choice. A described item also stores its number and its earlier text, and PlainChoiceText
 * gives that text back to code that needs the value without the summary. The name filter of the
 * list pages is here too.
 */
#include "editors/reference_choices.h"

#include "editors/param_widgets.h"
#include "model/text_rules.h"

namespace brindle {

std::string TriggerSummary(const Catalogue& c, const Scenario& s, int position) {
  if (position < 0 || position >= s.TriggerList.Count()) return {};
  const Trigger& t = s.TriggerList.Items(position);
  auto name = [](const auto& table, int32_t type) -> std::string {
    // A type outside the table is shown as "?" instead of being used as an index.
    if (type < 0 || type >= static_cast<int32_t>(table.size())) return "?";
    return table[static_cast<size_t>(type)].Name;
  };
  return name(c.EventTypeTable, t.Event1.Type) + " > " + name(c.ActionTypeTable, t.Action1.Type);
}

std::string TeamSummary(const Catalogue& c, const Scenario& s, int position) {
  if (position < 0 || position >= s.TeamList.Count()) return {};
  const TeamType& t = s.TeamList.Items(position);
  if (t.UnitCount == 0) return "no units";
  std::string text;
  // Entries count from 1. With a UnitCount of 3, entries 1 and 2 are written out, and as 3 exceeds
  // 2, ", ..." follows.
  const int shown = t.UnitCount < 2 ? t.UnitCount : 2;
  for (int j = 1; j <= shown && j <= kTeamEntryMax; ++j) {
    auto at = static_cast<size_t>(j);
    int32_t type = t.UnitTypes[at];
    std::string unit = type >= 0 && type < kObjectTypeCount
                           ? c.ObjectTypeTable[static_cast<size_t>(type)].Display
                           : "?";
    if (!text.empty()) text += ", ";
    text += std::to_string(t.UnitNumbers[at]) + " " + unit;
  }
  if (t.UnitCount > shown) text += ", ...";
  return text;
}

std::string WaypointSummary(const Scenario& s, int number) {
  if (number < 0 || number >= kWaypointCount) return {};
  int cell = s.Waypoints[static_cast<size_t>(number)];
  if (cell < 0) return {};
  // Cells are numbered row by row. The header's example fits 128 columns: 33 * 128 + 18 = 4242.
  return "cell " + std::to_string(cell) + " (x " + std::to_string(cell % kGridColumns) + ", y " +
         std::to_string(cell / kGridColumns) + ")";
}

void DescribeReferenceChoice(QComboBox& choice, ParamKind kind, const Catalogue& c,
                             const Scenario& s) {
  if (kind != ParamKind::Trigger && kind != ParamKind::TeamType && kind != ParamKind::Waypoint) {
    return;
  }
  // Expects freshly filled items; a second run would take the described text for the plain one.
  for (int i = 0; i < choice.count(); ++i) {
    // The item of a value the list lacks holds that value already and names no record.
    if (choice.itemData(i).isValid() && !choice.itemData(i, kPlainTextRole).isValid()) continue;
    const QString plain = choice.itemText(i);
    int value = i;
    std::string summary;
    if (kind == ParamKind::Waypoint) {
      // A waypoint's number is the one its item shows, which need not be the item's position.
      value = plain.toInt();
      summary = WaypointSummary(s, value);
    } else if (kind == ParamKind::Trigger) {
      summary = TriggerSummary(c, s, i);
    } else {
      summary = TeamSummary(c, s, i);
    }
    choice.setItemData(i, value, Qt::UserRole);
    choice.setItemData(i, plain, kPlainTextRole);
    if (!summary.empty()) choice.setItemText(i, plain + QStringLiteral(": ") + Latin1Text(summary));
  }
}

QString PlainChoiceText(const QComboBox& choice) {
  const int at = choice.currentIndex();
  if (at < 0) return {};
  QVariant plain = choice.itemData(at, kPlainTextRole);
  return plain.isValid() ? plain.toString() : choice.itemText(at);
}

bool NameMatchesFilter(std::string_view name, std::string_view filter) {
  if (filter.empty()) return true;
  return LowerAscii(name).find(LowerAscii(filter)) != std::string::npos;
}

}  // namespace brindle
