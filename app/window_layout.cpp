#include "app/window_layout.h"

#include <QMainWindow>
#include <QSettings>

namespace brindle {
namespace {

constexpr const char* kGeometryKey = "MainWindow/Geometry";
constexpr const char* kDocksKey = "MainWindow/Docks";
// Raised when the docks change in a way an old layout would place wrongly.
constexpr int kDockLayoutVersion = 1;

QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Brindlewood", "Brindlewood");
}

}  // namespace

void SaveWindowLayout(const QMainWindow& window, bool storeDocks) {
  QSettings settings = UserSettings();
  settings.setValue(kGeometryKey, window.saveGeometry());
  if (storeDocks) settings.setValue(kDocksKey, window.saveState(kDockLayoutVersion));
}

bool RestoreWindowGeometry(QMainWindow& window) {
  const QByteArray geometry = UserSettings().value(kGeometryKey).toByteArray();
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

bool RestoreDockLayout(QMainWindow& window) {
  const QByteArray state = UserSettings().value(kDocksKey).toByteArray();
  return !state.isEmpty() && window.restoreState(state, kDockLayoutVersion);
}

}  // namespace brindle
