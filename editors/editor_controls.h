#pragma once
// Small makers for the wizards' controls: named as the windows name them, with their hints.

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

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

// The list's own widths are the least each column gets; a longer text widens its column so no
// name or number is cut.
inline void FitColumns(QTreeWidget& list, const std::vector<int>& widths) {
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
    list.resizeColumnToContents(i);
    list.setColumnWidth(i, std::max(widths[static_cast<size_t>(i)], list.columnWidth(i) + 6));
  }
}

// A drop-down whose popup is wide enough for its longest item.
inline void WidenPopup(QComboBox& box) {
  int widest = 0;
  for (int i = 0; i < box.count(); ++i) {
    widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
  }
  box.view()->setMinimumWidth(widest + 40);
}

}  // namespace brindle
