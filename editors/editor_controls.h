#pragma once
// Small makers for the wizards' controls: named as the windows name them, with their hints.

#include <QComboBox>
#include <QPushButton>
#include <QStringList>

namespace brindle {

inline QComboBox* MakeChoice(QWidget* parent, const char* name, const char* hint,
                             const QStringList& items = {}) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  box->addItems(items);
  box->setMaxVisibleItems(16);
  return box;
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* text,
                               const char* hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  return button;
}

}  // namespace brindle
