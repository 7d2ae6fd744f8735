#pragma once
// ObjectPropertiesDialog: the properties of one placed object. It shows owner, health, action and
// trigger and lets the user choose the facing, the repair flag and, for structures, the BASE flag.

#include <QDialog>
#include <QImage>
#include <array>

#include "mapview/picture_source.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace brindle {

class ObjectPropertiesDialog : public QDialog {  // the properties dialog
  Q_OBJECT

 public:
  ObjectPropertiesDialog(const Scenario& scenario, const Catalogue& catalogue,
                         PictureSource& pictures, const QImage& baseMarker,
                         QWidget* parent = nullptr);

  // Fills the dialog from placed object index; the caller then shows it modally.
  void ShowProperties(int index);
  // Closes with OK; the caller stores what Chosen() says.
  void confirm();

  struct Choice {
    bool Repair = false;
    int DirectionButton = 1;  // 1..8
    bool Base = false;
  };
  Choice Chosen() const;
  int Index() const { return index_; }

  QLabel* PictureLabel = nullptr;
  QLabel* TypeLabel = nullptr;
  QLabel* PositionLabel = nullptr;
  QLabel* OwnerLabel = nullptr;
  QProgressBar* StrengthBar = nullptr;
  QLabel* StrengthLabel = nullptr;
  QLabel* ActionLabel = nullptr;
  QLabel* TriggerLabel = nullptr;
  std::array<QToolButton*, 8> DirectionButtons{};  // AR1..AR8
  QCheckBox* BaseCheck = nullptr;
  QLabel* BaseLabel = nullptr;
  QCheckBox* RepairCheck = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void BuildControls(const QImage& baseMarker);
  QImage KindPicture(int kind, int number);

  const Scenario& scenario_;
  const Catalogue& catalogue_;
  PictureSource& pictures_;
  int index_ = -1;
};

}  // namespace brindle
