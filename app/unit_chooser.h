#pragma once
// ObjectChooser: the owner-drawn unit chooser of the toolbar, black with white names beside each
// type's picture, in its closed box as in its list.

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

namespace brindle {

using ChooserDrawer = std::function<void(QPainter& painter, int item, const QRect& rect)>;

class UnitChooser : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kItemHeight = 21;
  explicit UnitChooser(QWidget* parent);
  ChooserDrawer DrawItem;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class UnitChooserDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit UnitChooserDelegate(UnitChooser* chooser);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  UnitChooser* chooser_;
};

}  // namespace brindle
