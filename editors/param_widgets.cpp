/*
 * Shows a parameter value in a drop-down or a number field and reads the number back. On the way
 * in, a prepared ParamChoice is put into the widgets by ApplyParamChoice; on the way out,
 * ParamValueOf turns their state into a number or nothing. Both directions share one rule: an item
 * carries its number as item data, or else its position counts.
 */
#include "editors/param_widgets.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace brindle {

QString Latin1Text(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Latin1Bytes(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString UnknownItemText(int32_t value) { return QStringLiteral("Unknown (%1)").arg(value); }

// Item data wins over position: the item at position 3 gives 40 if it carries 40, otherwise 3.
// With nothing chosen the result is -1.
int32_t ChosenValue(const QComboBox& choice) {
  const int position = choice.currentIndex();
  if (position < 0) return -1;
  const QVariant kept = choice.itemData(position);
  return kept.isValid() ? kept.toInt() : position;
}

void ApplyParamChoice(QComboBox& choice, QLineEdit* field, const ParamChoice& prepared) {
  // Filling is not a choice of the user: handlers listen to activated(), and nothing else fires.
  QSignalBlocker blockChoice(&choice);
  choice.clear();
  for (const std::string& item : prepared.Items) choice.addItem(Latin1Text(item));
  choice.setCurrentIndex(prepared.Selected);
  // Appended last so that the other items keep their positions. After five items, an unknown 99
  // lands at position 5 and still reads back as 99 through its data.
  if (prepared.Unknown) {
    choice.addItem(UnknownItemText(*prepared.Unknown), QVariant(*prepared.Unknown));
    choice.setCurrentIndex(choice.count() - 1);
  }
  choice.setVisible(prepared.ListVisible);
  if (field == nullptr) return;
  QSignalBlocker blockField(field);
  field->setText(Latin1Text(prepared.NumberText));
  field->setVisible(prepared.NumberVisible);
  // The number field lies behind the list; the list must stay the one seen and clicked.
  if (prepared.ListVisible) choice.raise();
}

void FillParamChoice(QComboBox& choice, QLineEdit* field, const Catalogue& catalogue,
                     const Scenario& scenario, int32_t value, ParamKind kind, bool useNumberField) {
  ApplyParamChoice(choice, field,
                   FillParamChoice(catalogue, scenario, value, kind, useNumberField));
}

void ShowPlainValue(QComboBox& choice, QLineEdit& field, std::string_view text) {
  ParamChoice plain;
  plain.ListVisible = false;
  plain.NumberVisible = true;
  plain.NumberText = std::string(text);
  ApplyParamChoice(choice, &field, plain);
}

// Text in the field wins over the list, and an empty field falls through to it. Text that is not a
// 32-bit number, spaces alone included, gives no value.
std::optional<int32_t> ParamValueOf(ParamKind kind, const QComboBox& choice,
                                    const QLineEdit* field) {
  if (field != nullptr && !field->text().isEmpty()) {
    bool ok = false;
    int32_t number = field->text().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
  }
  const int position = choice.currentIndex();
  if (position < 0) return std::nullopt;
  // Must precede the waypoint case: the text of an unknown item, such as "Unknown (120)", would
  // not parse as a number.
  if (const QVariant kept = choice.itemData(position); kept.isValid()) return kept.toInt();
  if (kind == ParamKind::Waypoint) {
    // The list holds only the waypoints in use: the item names the number.
    bool ok = false;
    int32_t number = choice.itemText(position).toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
  }
  return position;
}

ParamField::ParamField(QWidget* parent)
    : QWidget(parent), choice_(new QComboBox(this)), field_(new QLineEdit(this)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field_, 0, 0);
  layout->addWidget(choice_, 0, 0);
  choice_->setMaxVisibleItems(12);
  field_->hide();
}

void ParamField::Fill(const Catalogue& catalogue, const Scenario& scenario, int32_t value,
                      ParamKind kind, bool useNumberField) {
  FillParamChoice(*choice_, field_, catalogue, scenario, value, kind, useNumberField);
}

void ParamField::ShowPlain(std::string_view text) { ShowPlainValue(*choice_, *field_, text); }

std::optional<int32_t> ParamField::Value(ParamKind kind) const {
  // A hidden field may still hold text, which would override the list. isVisibleTo also holds
  // while the window itself is not shown, where isVisible would be false.
  return ParamValueOf(kind, *choice_, field_->isVisibleTo(this) ? field_ : nullptr);
}

}  // namespace brindle
