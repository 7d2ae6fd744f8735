#pragma once
// Choices that name another record (a trigger, a team type, a waypoint) show what that record
// is, so the user need not remember numbers; and the list pages' filter rule.

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// "Event1 > Action1" of the trigger at position; empty outside the list.
std::string TriggerSummary(const Catalogue& c, const Scenario& s, int position);
// The first two unit lines, "3 Light Tank, 2 Rifle Infantry", with "..." when more follow.
std::string TeamSummary(const Catalogue& c, const Scenario& s, int position);
// "cell 4242 (x 18, y 33)" for a waypoint in use; empty otherwise.
std::string WaypointSummary(const Scenario& s, int number);

// Adds the summary to each item of a trigger, team type or waypoint choice; other kinds stay.
// The item keeps its value (Qt::UserRole) and its plain text (kPlainTextRole).
inline constexpr int kPlainTextRole = Qt::UserRole + 1;
void DescribeReferenceChoice(QComboBox& choice, ParamKind kind, const Catalogue& c,
                             const Scenario& s);
// The plain text of the chosen item (as before DescribeReferenceChoice); empty when none.
QString PlainChoiceText(const QComboBox& choice);

// A name passes the filter when it holds the filter's text, letter case aside.
bool NameMatchesFilter(std::string_view name, std::string_view filter);

}  // namespace brindle
