#include "app/window_layout.h"

#include <QMainWindow>
#include <QScreen>

#include "app/user_settings.h"

namespace brindle {
namespace {

constexpr const char* kGeometryKey = "MainWindow/Geometry";
constexpr const char* kDocksKey = "MainWindow/Docks";
// Raised when the docks change in a way an old layout would place wrongly.
constexpr int kDockLayoutVersion = 1;

}  // namespace

void SaveWindowLayout(const QMainWindow& window, bool storeDocks) {
  QSettings settings = UserSettings();
  settings.setValue(kGeometryKey, window.saveGeometry());
  if (storeDocks) settings.setValue(kDocksKey, window.saveState(kDockLayoutVersion));
}

bool RestoreWindowGeometry(QMainWindow& window) {
  const QByteArray geometry = UserSettings().value(kGeometryKey).toByteArray();
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  // A window kept on a larger screen is made to fit this one.
  if (const QScreen* screen = window.screen()) {
    const QSize room = screen->availableGeometry().size();
    if (!room.isEmpty() && (window.width() > room.width() || window.height() > room.height())) {
      window.resize(window.size().boundedTo(room));
    }
  }
  return true;
}

bool RestoreDockLayout(QMainWindow& window) {
  const QByteArray state = UserSettings().value(kDocksKey).toByteArray();
  return !state.isEmpty() && window.restoreState(state, kDockLayoutVersion);
}

}  // namespace brindle
