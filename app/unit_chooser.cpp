/*
 * Paints the closed box and the list's rows through the one DrawItem callback, the box in
 * paintEvent and the rows in the delegate; with no callback set, neither shows an item.
 */
#include "app/unit_chooser.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace brindle {

UnitChooser::UnitChooser(QWidget* parent) : QComboBox(parent) {
  setObjectName("ObjectChooser");
  setItemDelegate(new UnitChooserDelegate(this));
  QFont font("Arial");
  font.setPixelSize(12);
  setFont(font);
  QPalette black = palette();
  black.setColor(QPalette::Base, Qt::black);
  black.setColor(QPalette::Text, Qt::white);
  setPalette(black);
  view()->setPalette(black);
}

void UnitChooser::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Text and icon are taken out of the option because DrawItem paints the item's content itself.
  option.currentText.clear();
  option.currentIcon = {};
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.fillRect(field, Qt::black);
  // The index is -1 while nothing is chosen, which leaves the field plain black.
  if (currentIndex() >= 0 && DrawItem) {
    painter.setClipRect(field);
    DrawItem(painter, currentIndex(), field);
  }
}

UnitChooserDelegate::UnitChooserDelegate(UnitChooser* chooser)
    : QStyledItemDelegate(chooser), chooser_(chooser) {}

void UnitChooserDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // The view's painter goes on to other rows, so the pen and brush set here must not carry over.
  painter->save();
  if (chooser_->DrawItem) chooser_->DrawItem(*painter, index.row(), option.rect);
  if (option.state & QStyle::State_Selected) {
    painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size: 100 wide would take 101
    // columns, hence the smaller rectangle.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize UnitChooserDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), UnitChooser::kItemHeight};
}

}  // namespace brindle
