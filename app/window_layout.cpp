#include "app/window_layout.h"

#include <QMainWindow>
#include <QScreen>
#include <algorithm>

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
    const QRect room = screen->availableGeometry();
    if (!room.isEmpty() && !room.contains(window.geometry())) {
      window.resize(window.size().boundedTo(room.size()));
      const QPoint at = window.pos();
      window.move(std::clamp(at.x(), room.left(), room.right() + 1 - window.width()),
                  std::clamp(at.y(), room.top(), room.bottom() + 1 - window.height()));
    }
  }
  return true;
}

bool RestoreDockLayout(QMainWindow& window) {
  const QByteArray state = UserSettings().value(kDocksKey).toByteArray();
  return !state.isEmpty() && window.restoreState(state, kDockLayoutVersion);
}

}  // namespace brindle
