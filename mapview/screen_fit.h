#pragma once
// A window's first size: what it asks for, no larger than the screen's free area.

#include <QGuiApplication>
#include <QScreen>
#include <QSize>

namespace brindle {

inline QSize SizeOnScreen(QSize wanted) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  // A little room for the window's frame and title.
  return wanted.boundedTo(screen->availableSize() - QSize(16, 40));
}

}  // namespace brindle
