/*
 * Builds the form and keeps its four numbers within the map rule while the user edits. Settings
 * reads the fields and passes them through LimitNewScenario; RectangleChanged writes that result
 * back into the spin boxes, so the fields show what the caller will get.
 */
#include "app/new_scenario_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindle {
namespace {

QSpinBox* Spin(int low, int value, const QString& hint) {
  auto* spin = new QSpinBox;
  // The range goes first because a spin box cuts a value to its current range, and a new one ends
  // at 99.
  spin->setRange(low, kMapLimit);
  spin->setValue(value);
  spin->setToolTip(hint);
  return spin;
}

}  // namespace

NewScenarioDialog::NewScenarioDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New Scenario");
  const NewScenarioSettings defaults;
  TheaterCombo = new QComboBox;
  TheaterCombo->addItems({"Temperate", "Snow"});
  XSpin = Spin(1, defaults.X, "Start of map from left");
  YSpin = Spin(1, defaults.Y, "Start of map from top");
  WidthSpin = Spin(kMapSizeLow, defaults.Width, "Width of map in cells");
  HeightSpin = Spin(kMapSizeLow, defaults.Height, "Height of map in cells");
  NameEdit = new QLineEdit;
  NameEdit->setMaxLength(kNameMax);
  NameEdit->setPlaceholderText("Title of the mission");
  auto* form = new QFormLayout;
  form->addRow("Theater:", TheaterCombo);
  form->addRow("X:", XSpin);
  form->addRow("Y:", YSpin);
  form->addRow("Width:", WidthSpin);
  form->addRow("Height:", HeightSpin);
  form->addRow("Name:", NameEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  // The fields were made without a parent; adding the form to the dialog's layout gives them to
  // the dialog, which deletes them.
  layout->addLayout(form);
  layout->addWidget(buttons);
  for (QSpinBox* spin : {XSpin, YSpin, WidthSpin, HeightSpin}) {
    connect(spin, &QSpinBox::valueChanged, this, &NewScenarioDialog::RectangleChanged);
  }
}

void NewScenarioDialog::RectangleChanged() {
  NewScenarioSettings limited = Settings();
  // All four stay blocked until the end of the method. Otherwise the first setValue that changes a
  // field would call RectangleChanged again while later fields still hold their old values.
  const QSignalBlocker bx(XSpin), by(YSpin), bw(WidthSpin), bh(HeightSpin);
  XSpin->setValue(limited.X);
  YSpin->setValue(limited.Y);
  WidthSpin->setValue(limited.Width);
  HeightSpin->setValue(limited.Height);
}

NewScenarioSettings NewScenarioDialog::Settings() const {
  NewScenarioSettings s;
  // Index 1 is the second entry added in the constructor, so the order there matters.
  s.Snow = TheaterCombo->currentIndex() == 1;
  s.X = XSpin->value();
  s.Y = YSpin->value();
  s.Width = WidthSpin->value();
  s.Height = HeightSpin->value();
  // One byte per character, so kNameMax bounds the bytes too; characters outside Latin-1 are not
  // kept.
  s.Name = NameEdit->text().toLatin1().toStdString();
  return LimitNewScenario(s);
}

}  // namespace brindle
