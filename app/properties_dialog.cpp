/*
 * Builds and fills a dialog that shows one placed object of a scenario. The constructor creates
 * the controls once; ShowProperties then copies the state of one object into them and can run
 * again for another index, and Chosen reads the editable controls back as a plain value. The
 * scenario and the catalogue are held as const references, so nothing is stored here: OK only
 * closes the dialog, and the caller writes the choice back. Those two and the picture source must
 * outlive the dialog.
 */
#include "app/properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "mapview/map_editing.h"
#include "mapview/screen_fit.h"

namespace brindle {
namespace {

constexpr int kArrowSize = 20;
// The size of one picture in a chooser strip, and so also of the label that shows it.
constexpr int kChooserWidth = 31;
constexpr int kChooserHeight = 19;

// An arrow pointing (b - 1) * 45 degrees clockwise from up.
QIcon ArrowIcon(int button) {
  QImage picture(kArrowSize, kArrowSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared before painting.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The origin moves to the centre so that the rotation turns the arrow in place. The outline
  // below points up around (0, 0); button 3 turns it by (3 - 1) * 45 = 90 degrees, to the right.
  p.translate(kArrowSize / 2.0, kArrowSize / 2.0);
  p.rotate((button - 1) * 45.0);
  QPainterPath arrow;
  arrow.moveTo(0, -8);
  arrow.lineTo(6, -1);
  arrow.lineTo(2, -1);
  arrow.lineTo(2, 8);
  arrow.lineTo(-2, 8);
  arrow.lineTo(-2, -1);
  arrow.lineTo(-6, -1);
  arrow.closeSubpath();
  p.fillPath(arrow, Qt::black);
  return QIcon(QPixmap::fromImage(picture));
}

// An index outside the table gives an empty text instead of a read past the array. N comes from
// the table's own type, so the limit fits whichever table is passed.
template <size_t N>
QString DisplayOf(const std::array<NamePair, N>& table, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return {};
  return QString::fromLatin1(table[static_cast<size_t>(index)].Display.c_str());
}

}  // namespace

ObjectPropertiesDialog::ObjectPropertiesDialog(const Scenario& scenario, const Catalogue& catalogue,
                                               PictureSource& pictures, const QImage& baseMarker,
                                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint),
      scenario_(scenario),
      catalogue_(catalogue),
      pictures_(pictures) {
  setWindowTitle("Properties");
  setObjectName("ObjectPropertiesDialog");
  BuildControls(baseMarker);
  setSizeGripEnabled(true);
  // The size asked for is the larger of the layout's hint and 383 by 415 in each direction: a hint
  // of 300 by 450 asks for 383 by 450. The hint depends on the layout, so BuildControls has to run
  // first.
  resize(SizeOnScreen(sizeHint().expandedTo(QSize(383, 415))));
}

void ObjectPropertiesDialog::BuildControls(const QImage& baseMarker) {
  auto* pages = new QTabWidget(this);
  auto* general = new QWidget(pages);
  pages->addTab(general, "General");
  auto* grid = new QGridLayout(general);

  PictureLabel = new QLabel(general);
  PictureLabel->setFixedSize(kChooserWidth, kChooserHeight);
  TypeLabel = new QLabel(general);
  QFont bold("Arial");
  bold.setPixelSize(16);
  bold.setBold(true);
  TypeLabel->setFont(bold);
  auto* head = new QHBoxLayout;
  head->addWidget(PictureLabel);
  head->addWidget(TypeLabel, 1);
  grid->addLayout(head, 0, 0, 1, 2);

  // Row 0 holds the picture and the type name. The lambda and the later rows all advance this
  // counter, so the order of the calls is the order on screen.
  int row = 1;
  auto line = [&](const char* caption, QWidget* value) {
    grid->addWidget(new QLabel(caption, general), row, 0);
    grid->addWidget(value, row++, 1);
  };
  PositionLabel = new QLabel(general);
  OwnerLabel = new QLabel(general);
  StrengthBar = new QProgressBar(general);
  // QProgressBar ignores a value outside its range, which is why ShowProperties clamps the health
  // to these same limits.
  StrengthBar->setRange(1, 256);
  StrengthBar->setTextVisible(false);
  StrengthLabel = new QLabel(general);
  auto* health = new QWidget(general);
  auto* healthRow = new QHBoxLayout(health);
  healthRow->setContentsMargins(0, 0, 0, 0);
  healthRow->addWidget(StrengthBar, 1);
  healthRow->addWidget(StrengthLabel);
  ActionLabel = new QLabel(general);
  TriggerLabel = new QLabel(general);
  line("Position:", PositionLabel);
  line("Country:", OwnerLabel);
  line("Health:", health);
  line("Action:", ActionLabel);
  line("Trigger:", TriggerLabel);

  // AR8 AR1 AR2 / AR7 . AR3 / AR6 AR5 AR4
  auto* square = new QWidget(general);
  auto* squareGrid = new QGridLayout(square);
  squareGrid->setSpacing(1);
  squareGrid->setContentsMargins(0, 0, 0, 0);
  // Grid places as (column, row), clockwise from the top middle, in step with the arrows: button 4
  // takes entry 3, (2, 2), the lower right corner, and its arrow is turned by 135 degrees.
  const std::array<QPoint, 8> places{QPoint(1, 0), QPoint(2, 0), QPoint(2, 1), QPoint(2, 2),
                                     QPoint(1, 2), QPoint(0, 2), QPoint(0, 1), QPoint(0, 0)};
  auto* group = new QButtonGroup(this);
  // Checking one button releases the others, so ShowProperties needs to set only one and Chosen
  // finds at most one.
  group->setExclusive(true);
  for (int b = 1; b <= 8; ++b) {
    auto* button = new QToolButton(square);
    button->setObjectName(QString("AR%1").arg(b));
    button->setCheckable(true);
    button->setFixedSize(kArrowSize, kArrowSize);
    button->setIcon(ArrowIcon(b));
    group->addButton(button, b);
    const QPoint at = places[static_cast<size_t>(b - 1)];
    squareGrid->addWidget(button, at.y(), at.x());
    DirectionButtons[static_cast<size_t>(b - 1)] = button;
  }
  // A direction is checked from the start, so Chosen has an answer even before ShowProperties
  // runs.
  DirectionButtons[0]->setChecked(true);
  auto* squareRow = new QHBoxLayout;
  squareRow->addWidget(square);
  squareRow->addStretch(1);
  grid->addWidget(new QLabel("Direction:", general), row, 0, Qt::AlignTop);
  grid->addLayout(squareRow, row++, 1);

  BaseCheck = new QCheckBox("Is BASE Structure", general);
  BaseLabel = new QLabel(general);
  BaseLabel->setPixmap(QPixmap::fromImage(baseMarker));
  BaseLabel->setFixedSize(12, 13);
  auto* baseRow = new QHBoxLayout;
  baseRow->addWidget(BaseCheck);
  baseRow->addWidget(BaseLabel);
  baseRow->addStretch(1);
  grid->addLayout(baseRow, row++, 0, 1, 2);
  RepairCheck = new QCheckBox("Will be repaired", general);
  grid->addWidget(RepairCheck, row++, 0, 1, 2);
  // The empty row after the last control takes the spare height and keeps the rows above together.
  grid->setRowStretch(row, 1);

  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* column = new QVBoxLayout(this);
  column->addWidget(pages, 1);
  column->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] { confirm(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The pictures of a kind stand side by side in one strip, each 31 pixels wide: number 2 starts at
// x = 62 and needs a strip at least 93 wide. An unknown kind or a number past the end of the strip
// gives a null image, which ShowProperties turns into an empty label.
QImage ObjectPropertiesDialog::KindPicture(int kind, int number) {
  if (kind < kKindVehicle || kind > kKindStructure) return {};
  const QImage strip = pictures_.LoadShared("CHOOSER" + std::to_string(kind));
  if ((number + 1) * kChooserWidth > strip.width()) return {};
  return strip.copy(number * kChooserWidth, 0, kChooserWidth, kChooserHeight);
}

// An index outside the unit list leaves both the controls and Index() as they were.
void ObjectPropertiesDialog::ShowProperties(int index) {
  if (index < 0 || index >= scenario_.UnitList.Count()) return;
  index_ = index;
  const PlacedObject& o = scenario_.UnitList.Items(index);
  StrengthLabel->setText(QString::number(o.Health));
  // The label shows the stored number while the bar gets the clamped one: health 0 reads "0"
  // beside an empty bar.
  StrengthBar->setValue(std::clamp<int>(o.Health, 1, 256));
  PositionLabel->setText(QString::number(o.Cell));
  TypeLabel->setText(
      o.UnitType < kObjectTypeCount
          ? QString::fromLatin1(catalogue_.ObjectTypeTable[o.UnitType].Display.c_str())
          : QString());
  const KindAndNumber kn = KindAndNumberOf(o.UnitType);
  const QImage picture = KindPicture(kn.Kind, kn.Number);
  if (picture.isNull()) {
    PictureLabel->clear();
  } else {
    PictureLabel->setPixmap(QPixmap::fromImage(picture));
  }
  OwnerLabel->setText(DisplayOf(catalogue_.HouseTable, o.House));
  // A negative number means no trigger. A number past the end of the list clears the label, so
  // that the name from the object shown before does not stay.
  if (o.Trigger < 0) {
    TriggerLabel->setText("Not connected with Trigger");
  } else if (o.Trigger < scenario_.TriggerList.Count()) {
    TriggerLabel->setText(QString::fromLatin1(scenario_.TriggerList.Items(o.Trigger).Name.c_str()));
  } else {
    TriggerLabel->clear();
  }
  // Button numbers start at 1 and the array at 0.
  DirectionButtons[static_cast<size_t>(DirectionButtonOf(o.Direction) - 1)]->setChecked(true);
  if (o.Kind == kKindStructure) {
    ActionLabel->setText("[Not available]");
    BaseCheck->setEnabled(true);
    RepairCheck->setEnabled(!o.IsBase);
    // For a base structure these texts replace the trigger and owner set above, so this block must
    // come after them. The country shown is the scenario's base owner, not the object's own house.
    if (o.IsBase) {
      TriggerLabel->setText("[Not available]");
      OwnerLabel->setText(DisplayOf(catalogue_.HouseTable, scenario_.BaseOwner));
    }
    BaseCheck->setChecked(o.IsBase);
    RepairCheck->setChecked(o.Repair);
  } else {
    ActionLabel->setText(DisplayOf(catalogue_.CommandTable, o.Action));
    // The disabled boxes show this object's own flags, not those of the last one shown, so
    // OK cannot store a state the user never saw.
    BaseCheck->setChecked(false);
    RepairCheck->setChecked(o.Repair);
    BaseCheck->setEnabled(false);
    RepairCheck->setEnabled(false);
  }
}

// Reads the controls themselves, so it also reports the disabled boxes, which ShowProperties fills
// for each object.
ObjectPropertiesDialog::Choice ObjectPropertiesDialog::Chosen() const {
  Choice c;
  c.Repair = RepairCheck->isChecked();
  for (int b = 1; b <= 8; ++b) {
    if (DirectionButtons[static_cast<size_t>(b - 1)]->isChecked()) c.DirectionButton = b;
  }
  c.Base = BaseCheck->isChecked();
  return c;
}

// Accepting only hides the dialog and sets its result; the controls keep their state for Chosen.
void ObjectPropertiesDialog::confirm() { accept(); }

}  // namespace brindle
