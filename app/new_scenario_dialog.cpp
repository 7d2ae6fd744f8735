/*
 * Asks for theater, map rectangle and name, and keeps the rectangle valid while it is edited. Both
 * the live correction and the final answer go through Settings(), which applies LimitNewScenario,
 * so the fields and the result follow one rule.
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

// The range is set before the value because QSpinBox clamps a value to its current range.
// kMapLimit bounds each field alone; how the four fit together is left to LimitNewScenario.
QSpinBox* Spin(int low, int value, const QString& hint) {
  auto* spin = new QSpinBox;
  spin->setRange(low, kMapLimit);
  spin->setValue(value);
  spin->setToolTip(hint);
  return spin;
}

}  // namespace

NewScenarioDialog::NewScenarioDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New Scenario");
  const NewScenarioSettings defaults;
  TheaterC = new QComboBox;
  TheaterC->addItems({"Temperate", "Snow"});
  XV = Spin(1, defaults.X, "Start of map from left");
  YV = Spin(1, defaults.Y, "Start of map from top");
  WidthV = Spin(kMapSizeLow, defaults.Width, "Width of map in cells");
  HeightV = Spin(kMapSizeLow, defaults.Height, "Height of map in cells");
  NameE = new QLineEdit;
  NameE->setMaxLength(kNameMax);
  NameE->setPlaceholderText("Title of the mission");
  auto* form = new QFormLayout;
  form->addRow("Theater:", TheaterC);
  form->addRow("X:", XV);
  form->addRow("Y:", YV);
  form->addRow("Width:", WidthV);
  form->addRow("Height:", HeightV);
  form->addRow("Name:", NameE);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Connected last: RectangleChanged reads all four boxes and the other fields, so they must exist
  // and hold their defaults first.
  for (QSpinBox* spin : {XV, YV, WidthV, HeightV}) {
    connect(spin, &QSpinBox::valueChanged, this, &NewScenarioDialog::RectangleChanged);
  }
}

void NewScenarioDialog::RectangleChanged() {
  NewScenarioSettings limited = Settings();
  // Without the blockers each setValue could signal and run this method again while some boxes
  // still hold old numbers, and those would be limited as if the user had entered them.
  const QSignalBlocker bx(XV), by(YV), bw(WidthV), bh(HeightV);
  XV->setValue(limited.X);
  YV->setValue(limited.Y);
  WidthV->setValue(limited.Width);
  HeightV->setValue(limited.Height);
}

NewScenarioSettings NewScenarioDialog::Settings() const {
  NewScenarioSettings s;
  s.Snow = TheaterC->currentIndex() == 1;
  s.X = XV->value();
  s.Y = YV->value();
  s.Width = WidthV->value();
  s.Height = HeightV->value();
  // Characters outside Latin-1 do not survive this conversion.
  s.Name = NameE->text().toLatin1().toStdString();
  return LimitNewScenario(s);
}

}  // namespace brindle
