#pragma once
// The main window's size and its docks' layout, kept in the user's settings between runs.

class QMainWindow;

namespace brindle {

// Stores the window's geometry and, when storeDocks, where its docks are.
void SaveWindowLayout(const QMainWindow& window, bool storeDocks);
// The stored geometry back; false when none was stored or it did not fit.
bool RestoreWindowGeometry(QMainWindow& window);
// The stored dock layout back; false when none was stored (the docks keep their defaults).
bool RestoreDockLayout(QMainWindow& window);

}  // namespace brindle
