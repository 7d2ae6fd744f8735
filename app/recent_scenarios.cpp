#include "app/recent_scenarios.h"

#include <QDir>
#include <QFileInfo>

#include "app/user_settings.h"

namespace brindle {
namespace {

constexpr const char* kKey = "RecentScenarios";

// The user's settings folder, not the program's: the list belongs to the user.
}  // namespace

QStringList WithRecent(QStringList list, const QString& path, int max) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // Must come before the prepend, or the new entry would go too.
  list.removeAll(absolute);
  list.prepend(absolute);
  while (list.size() > max) list.removeLast();
  return list;
}

QStringList LoadRecentScenarios() {
  // The settings file may hold more entries than the limit.
  QStringList list = UserSettings().value(kKey).toStringList();
  while (list.size() > kRecentScenarioMax) list.removeLast();
  return list;
}

void StoreRecentScenarios(const QStringList& list) { UserSettings().setValue(kKey, list); }

}  // namespace brindle
