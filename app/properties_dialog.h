#pragma once
// TForm9: the properties of one placed object. It shows owner, health, action and trigger and
// lets the user choose the facing, the repair flag and, for structures, the BASE flag.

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

class TForm9 : public QDialog {  // the properties dialog
  Q_OBJECT

 public:
  TForm9(const Scenario& scenario, const Catalogue& catalogue, PictureSource& pictures,
         const QImage& baseMarker, QWidget* parent = nullptr);

  // Fills the dialog from placed object index; the caller then shows it modally.
  void ShowProperties(int index);
  // Closes with OK; the caller stores what Chosen() says.
  void OKBClick();

  struct Choice {
    bool Repair = false;
    int DirectionButton = 1;  // 1..8
    bool Base = false;
  };
  Choice Chosen() const;
  int Index() const { return index_; }

  QLabel* BildP = nullptr;
  QLabel* TypL = nullptr;
  QLabel* PositionL = nullptr;
  QLabel* LandL = nullptr;
  QProgressBar* StaerkeP = nullptr;
  QLabel* StaerkeL = nullptr;
  QLabel* AktionL = nullptr;
  QLabel* TriggerL = nullptr;
  std::array<QToolButton*, 8> DirectionButtons{};  // AR1..AR8
  QCheckBox* BaseC = nullptr;
  QLabel* BaseP = nullptr;
  QCheckBox* RepairC = nullptr;
  QPushButton* OKB = nullptr;
  QPushButton* AbbrechenB = nullptr;

 private:
  void FormCreate(const QImage& baseMarker);
  QImage KindPicture(int kind, int number);

  const Scenario& scenario_;
  const Catalogue& catalogue_;
  PictureSource& pictures_;
  int index_ = -1;
};

}  // namespace brindle
