#pragma once
// File > New Scenario...: the theater, the map rectangle under the Edit Values rule, and the
// name. The caller makes the scenario from Settings() when the dialog is accepted.

#include <QDialog>

#include "model/new_scenario.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace brindle {

class NewScenarioDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewScenarioDialog(QWidget* parent = nullptr);
  NewScenarioSettings Settings() const;

  QComboBox* TheaterCombo;
  QSpinBox* XSpin;
  QSpinBox* YSpin;
  QSpinBox* WidthSpin;
  QSpinBox* HeightSpin;
  QLineEdit* NameEdit;

  // The rectangle rule after a change of any of the four fields.
  void RectangleChanged();
};

}  // namespace brindle
