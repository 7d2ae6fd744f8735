#pragma once
// Scenario text is bytes: the mission windows show it and read it back as Latin-1, so that
// every byte survives.

#include <QString>
#include <string>
#include <string_view>

namespace brindle {

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace brindle
