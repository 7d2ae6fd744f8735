#pragma once
// The user's own settings of the editor (recent files, window layout, remembered choices), in
// the user's configuration folder; the options file (init.dat's copy) is apart from them.

#include <QSettings>

namespace brindle {

inline QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Brindlewood", "Brindlewood");
}

}  // namespace brindle
