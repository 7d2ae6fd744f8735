#pragma once
// The "Recent Scenarios" list: the last eight files opened, newest first, kept in the user's
// settings.

#include <QString>
#include <QStringList>

namespace brindle {

inline constexpr int kRecentScenarioMax = 8;

// path moves to the front; the same file (by its cleaned absolute path) is listed once.
QStringList WithRecent(QStringList list, const QString& path, int max = kRecentScenarioMax);

QStringList LoadRecentScenarios();
void StoreRecentScenarios(const QStringList& list);

}  // namespace brindle
