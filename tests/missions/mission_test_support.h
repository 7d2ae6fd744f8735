#pragma once
// Helpers the mission windows' tests share.

#include <QIcon>
#include <QImage>

namespace brindle::test {

// An icon as a 16 by 16 picture, so that two icons compare by their pixels.
inline QImage IconPicture(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace brindle::test
