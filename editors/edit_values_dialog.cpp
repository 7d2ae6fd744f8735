#include "editors/edit_values_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string_view>

#include "editors/record_wizard.h"
#include "mapview/screen_fit.h"
#include "model/scenario_edits.h"

namespace brindle {
namespace {

constexpr int kCountryRows = kCountryCount;

QTreeWidget* ReportList(QWidget* parent, const QStringList& columns, const QList<int>& widths) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->header()->setStretchLastSection(false);
  list->header()->setSectionsMovable(false);
  int total = 0;
  for (int i = 0; i < widths.size(); ++i) {
    list->setColumnWidth(i, widths[i]);
    total += widths[i];
  }
  // Room for every column and a vertical scroll bar, so no column starts cut.
  list->setMinimumWidth(total + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        2 * list->frameWidth() + 4);
  return list;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  b->setAutoDefault(false);  // Enter belongs to the page, not to the focused button
  return b;
}

QSpinBox* NumberField(QWidget* parent, int low, int high, const QString& hint = {}) {
  auto* v = new QSpinBox(parent);
  v->setRange(low, high);
  v->setToolTip(hint);
  v->setGroupSeparatorShown(false);
  v->setWrapping(false);
  return v;
}

}  // namespace

std::vector<std::string> AlliesShown(const Catalogue& catalogue, const std::string& allies) {
  std::vector<std::string> shown;
  for (const std::string& piece : SplitFields(allies, ',')) {
    std::optional<int> i = FindInTable(catalogue, TableId::House, FindMode::ByIdent, piece);
    if (i && *i < kCountryCount) {
      shown.push_back(catalogue.HouseTable[static_cast<size_t>(*i)].Display);
    } else {
      shown.push_back(piece);
    }
  }
  return shown;
}

std::string AlliesStored(const Catalogue& catalogue, const std::vector<std::string>& shown) {
  std::string stored;
  for (size_t k = 0; k < shown.size(); ++k) {
    std::optional<int> i = FindInTable(catalogue, TableId::House, FindMode::ByDisplay, shown[k]);
    if (k > 0) stored += ',';
    stored +=
        (i && *i < kCountryCount) ? catalogue.HouseTable[static_cast<size_t>(*i)].Ident : shown[k];
  }
  return stored;
}

TDescriptionEdit::TDescriptionEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &TDescriptionEdit::KeepToLimit);
}

void TDescriptionEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // no line break: the dialog may use the key
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TDescriptionEdit::insertFromMimeData(const QMimeData* source) {
  QString text = source->text();
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  insertPlainText(text);
}

void TDescriptionEdit::KeepToLimit() {
  const QString text = toPlainText();
  if (text.size() <= kMaxLength) return;
  QSignalBlocker block(this);
  setPlainText(text.left(kMaxLength));
  moveCursor(QTextCursor::End);
}

TForm1::TForm1(Scenario& scenario, const Catalogue& catalogue, Feedback& feedback, StepSink steps,
               QWidget* parent)
    : QDialog(parent), s_(scenario), c_(catalogue), feedback_(feedback), steps_(std::move(steps)) {
  setWindowTitle("Edit Values");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Pages = new QTabWidget(this);
  // Every page's name shows whole: the dialog is as wide as its tabs.
  Pages->setUsesScrollButtons(false);
  Pages->addTab(BuildBasicPage(), "Basic");
  Pages->addTab(new QWidget, "TeamTypes");
  Pages->addTab(new QWidget, "Triggers");
  Pages->addTab(BuildCountriesPage(), "Countries");
  Pages->addTab(BuildMapPage(), "Map and Copyrights");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  resize(SizeOnScreen(QSize(620, 540)));  // room for the lists of the team type and trigger pages
  RefreshFromModel();
}

void TForm1::Hand(EditStep&& step) {
  if (step.Empty()) return;
  steps_(std::move(step));
}

void TForm1::SelectPage(int page) {
  if (page >= kBasicPage && page <= kMapPage) Pages->setCurrentIndex(page);
}

void TForm1::RefreshFromModel() {
  RefreshBasicList();
  RefreshCountryList();
  LaenderLChange();
  LoadMapPage();
  LoadLegalTexts();
}

// Page "Basic".

QWidget* TForm1::BuildBasicPage() {
  auto* page = new QWidget;
  BasicL = ReportList(page, {"Property", "Value"}, {200, 170});
  BasicP = new TParamField(page);
  BasicC = BasicP->Choice();
  BasicE = BasicP->Field();
  BasicHilfeL = new QLabel(page);
  BasicHilfeL->setWordWrap(true);
  BasicHilfeL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BasicHilfeL->setMinimumHeight(48);
  BasicHilfeL->setFrameShape(QFrame::StyledPanel);
  Label8 = new QLabel("(+) Only available with Mission CD No.1 \"Counterstrike\"", page);
  Label8->setWordWrap(true);

  connect(BasicL, &QTreeWidget::itemSelectionChanged, this, &TForm1::BasicLChange);
  connect(BasicC, &QComboBox::activated, this, &TForm1::BasicCChange);
  connect(BasicE, &QLineEdit::returnPressed, this, &TForm1::BasicEKeyPress);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BasicL, 1);
  layout->addWidget(BasicP);
  layout->addWidget(BasicHilfeL);
  layout->addWidget(Label8);
  return page;
}

void TForm1::RefreshBasicList() {
  // A rebuilt list has no row selected; the property chosen last stays CurrentBasic.
  QSignalBlocker block(BasicL);
  BasicL->clear();
  for (size_t k = 0; k < c_.BasicTable.size(); ++k) {
    auto* row = new QTreeWidgetItem(BasicL);
    row->setText(0, Latin1Text(c_.BasicTable[k].Key));
    row->setText(1, Latin1Text(s_.BasicValues[k]));
    row->setToolTip(1, row->text(1));  // a long title does not fit the column
  }
}

void TForm1::BasicLChange() {
  QList<QTreeWidgetItem*> selected = BasicL->selectedItems();
  if (selected.isEmpty()) {
    CurrentBasic = 1;
    return;
  }
  const int r = BasicL->indexOfTopLevelItem(selected.front());
  if (r < 0 || r >= kBasicValueCount) return;
  CurrentBasic = r + 1;
  const BasicEntry& entry = c_.BasicTable[static_cast<size_t>(r)];
  const std::string& value = s_.BasicValues[static_cast<size_t>(r)];
  if (entry.Kind == ParamKind::Number) {
    BasicP->ShowPlain(value);
  } else {
    int32_t v = ParamIndexOf(c_, entry.Kind, FindMode::ByIdent, value);
    BasicP->Fill(c_, s_, v, entry.Kind, false);
  }
  BasicHilfeL->setText(Latin1Text(entry.Help));
}

void TForm1::StoreBasicValue(std::string value) {
  const int index = CurrentBasic - 1;
  if (index < 0 || index >= kBasicValueCount) return;
  EditStep step("Set Basic Value");
  SetBasicValue(s_, step, c_, index, std::move(value));
  Hand(std::move(step));
  RefreshBasicList();
}

void TForm1::BasicCChange(int position) {
  if (position < 0) return;
  const ParamKind kind = c_.BasicTable[static_cast<size_t>(CurrentBasic - 1)].Kind;
  StoreBasicValue(ParamFileText(c_, s_, kind, position));
}

void TForm1::BasicEKeyPress() { StoreBasicValue(Latin1Bytes(BasicE->text())); }

// Pages "TeamTypes" and "Triggers".

void TForm1::InstallPage(int index, QWidget* page) {
  const int shown = Pages->currentIndex();
  const QString caption = Pages->tabText(index);
  QWidget* old = Pages->widget(index);
  Pages->removeTab(index);
  delete old;
  Pages->insertTab(index, page, caption);
  Pages->setCurrentIndex(shown);
}

void TForm1::InstallTeamTypesPage(QWidget* page) { InstallPage(kTeamTypesPage, page); }
void TForm1::InstallTriggersPage(QWidget* page) { InstallPage(kTriggersPage, page); }

// Page "Countries".

QWidget* TForm1::BuildCountriesPage() {
  auto* page = new QWidget;
  LaenderL = ReportList(page, {"Country", "Credits", "Tech", "IQ", "BASE"}, {100, 60, 35, 25, 40});
  CreditsV = NumberField(page, 0, 32000, "Money at start of mission");
  CreditsV->setSingleStep(10);
  MaxInfantryV = NumberField(page, 0, 500);
  MaxUnitV = NumberField(page, 0, 500);
  MaxStructV = NumberField(page, 0, 500);
  MaxVesselV = NumberField(page, 0, 500);
  TechLevelC = new QComboBox(page);
  for (int t = 1; t <= 13; ++t) TechLevelC->addItem(QString::number(t));
  IQC = new QComboBox(page);
  for (int q = 0; q <= 5; ++q) IQC->addItem(QString::number(q));
  PlayerControlC = new QCheckBox("Player controls country", page);
  BaseC = new QCheckBox("Player owns BASE Structures", page);
  AllieVon = new QComboBox(page);
  AllieVon->setMaxVisibleItems(20);
  AlliNach = new QListWidget(page);
  HinzuB = Button(page, "Add", "Add a country to list");
  LoeschenB = Button(page, "Delete", "Delete selected country");
  BitBtn1 = Button(page, "Store", "Store values");

  connect(LaenderL, &QTreeWidget::itemSelectionChanged, this, &TForm1::LaenderLChange);
  connect(HinzuB, &QPushButton::clicked, this, &TForm1::HinzuBClick);
  connect(LoeschenB, &QPushButton::clicked, this, &TForm1::LoeschenBClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);

  auto* numbers = new QFormLayout;
  auto* creditsLabel = new QLabel("Credits (x100):", page);
  creditsLabel->setToolTip(CreditsV->toolTip());
  numbers->addRow(creditsLabel, CreditsV);
  numbers->addRow("Max. Infantry", MaxInfantryV);
  numbers->addRow("Max. Vehicles", MaxUnitV);
  numbers->addRow("Max. Structures", MaxStructV);
  numbers->addRow("Max. Vessel", MaxVesselV);
  numbers->addRow("Techlevel:", TechLevelC);
  numbers->addRow("IQ Level:", IQC);
  numbers->addRow(PlayerControlC);
  numbers->addRow(BaseC);

  auto* allies = new QGroupBox("Allies", page);
  auto* alliesLayout = new QGridLayout(allies);
  alliesLayout->addWidget(AllieVon, 0, 0);
  alliesLayout->addWidget(HinzuB, 0, 1);
  alliesLayout->addWidget(AlliNach, 1, 0);
  alliesLayout->addWidget(LoeschenB, 1, 1, Qt::AlignTop);

  // The values scroll where a small screen at a large font has no room for all of them.
  auto* values = new QWidget;
  auto* right = new QVBoxLayout(values);
  right->setContentsMargins(0, 0, 0, 0);
  right->addLayout(numbers);
  right->addWidget(allies, 1);
  right->addWidget(BitBtn1, 0, Qt::AlignRight);
  auto* scroll = new WholeScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(values);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(LaenderL);
  layout->addWidget(scroll, 1);
  return page;
}

void TForm1::RefreshCountryList() {
  QSignalBlocker block(LaenderL);
  LaenderL->clear();
  for (int i = 0; i < kCountryRows; ++i) {
    const TCountryData& d = s_.Countries[static_cast<size_t>(i)];
    auto* row = new QTreeWidgetItem(LaenderL);
    row->setText(0, Latin1Text(c_.HouseTable[static_cast<size_t>(i)].Display));
    row->setText(1, QString::number(d.Credits));
    row->setText(2, QString::number(d.TechLevel));
    row->setText(3, QString::number(d.IQ));
    row->setText(4, i == s_.BaseOwner ? "x" : "-");
  }
  // The country being edited stays marked; its fields are not reloaded.
  LaenderL->setCurrentItem(LaenderL->topLevelItem(CurrentCountry));
}

void TForm1::LaenderLChange() {
  QList<QTreeWidgetItem*> selected = LaenderL->selectedItems();
  if (!selected.isEmpty()) CurrentCountry = LaenderL->indexOfTopLevelItem(selected.front());
  if (CurrentCountry < 0 || CurrentCountry >= kCountryRows) CurrentCountry = 0;
  const TCountryData& d = s_.Countries[static_cast<size_t>(CurrentCountry)];
  CreditsV->setValue(d.Credits);
  MaxInfantryV->setValue(d.MaxInfantry);
  MaxUnitV->setValue(d.MaxUnit);
  MaxStructV->setValue(d.MaxBuilding);
  MaxVesselV->setValue(d.MaxVessel);
  // A level outside the lists selects nothing; Store then keeps the country's own.
  TechLevelC->setCurrentIndex(d.TechLevel >= 1 && d.TechLevel <= 13 ? d.TechLevel - 1 : -1);
  IQC->setCurrentIndex(d.IQ <= 5 ? d.IQ : -1);
  PlayerControlC->setChecked(d.PlayerControl);
  BaseC->setChecked(s_.BaseOwner == CurrentCountry);
  AllieVon->clear();
  for (const NamePair& house : c_.HouseTable) AllieVon->addItem(Latin1Text(house.Display));
  AlliNach->clear();
  for (const std::string& shown : AlliesShown(c_, d.Allies)) AlliNach->addItem(Latin1Text(shown));
}

void TForm1::StoreAllies(const char* action) {
  std::vector<std::string> shown;
  for (int i = 0; i < AlliNach->count(); ++i)
    shown.push_back(Latin1Bytes(AlliNach->item(i)->text()));
  TCountryData values = s_.Countries[static_cast<size_t>(CurrentCountry)];
  values.Allies = AlliesStored(c_, shown);
  EditStep step(action);
  SetCountryValue(s_, step, c_, CurrentCountry, "Allies", values);
  Hand(std::move(step));
}

void TForm1::HinzuBClick() {
  if (AllieVon->currentIndex() < 0) return;
  AlliNach->addItem(AllieVon->currentText());
  StoreAllies("Add Ally");
}

void TForm1::LoeschenBClick() {
  QList<QListWidgetItem*> selected = AlliNach->selectedItems();
  if (AlliNach->count() == 0 || selected.isEmpty()) return;
  delete AlliNach->takeItem(AlliNach->row(selected.front()));
  StoreAllies("Delete Ally");
}

void TForm1::BitBtn1Click() {
  const TCountryData& before = s_.Countries[static_cast<size_t>(CurrentCountry)];
  TCountryData now = before;
  now.Credits = static_cast<uint16_t>(CreditsV->value());
  now.MaxInfantry = static_cast<uint16_t>(MaxInfantryV->value());
  now.MaxUnit = static_cast<uint16_t>(MaxUnitV->value());
  now.MaxBuilding = static_cast<uint16_t>(MaxStructV->value());
  now.MaxVessel = static_cast<uint16_t>(MaxVesselV->value());
  if (TechLevelC->currentIndex() >= 0) {
    now.TechLevel = static_cast<uint8_t>(TechLevelC->currentIndex() + 1);
  }
  if (IQC->currentIndex() >= 0) now.IQ = static_cast<uint8_t>(IQC->currentIndex());
  now.PlayerControl = PlayerControlC->isChecked();

  EditStep step("Store Country");
  const std::pair<std::string_view, bool> fields[] = {
      {"Credits", now.Credits != before.Credits},
      {"MaxInfantry", now.MaxInfantry != before.MaxInfantry},
      {"MaxUnit", now.MaxUnit != before.MaxUnit},
      {"MaxBuilding", now.MaxBuilding != before.MaxBuilding},
      {"MaxVessel", now.MaxVessel != before.MaxVessel},
      {"TechLevel", now.TechLevel != before.TechLevel},
      {"IQ", now.IQ != before.IQ},
      {"PlayerControl", now.PlayerControl != before.PlayerControl},
  };
  for (const auto& [key, changed] : fields) {
    if (changed) SetCountryValue(s_, step, c_, CurrentCountry, key, now);
  }
  // An unchecked box leaves the BASE where it is; a checked one moves it here.
  if (BaseC->isChecked() && s_.BaseOwner != CurrentCountry) {
    SetBaseOwner(s_, step, static_cast<uint16_t>(CurrentCountry));
  }
  Hand(std::move(step));
  RefreshCountryList();
}

// Page "Map and Copyrights".

QWidget* TForm1::BuildMapPage() {
  auto* page = new QWidget;
  KAnfangXV = NumberField(page, 1, kMapLimit, "Start of map from left");
  KAnfangYV = NumberField(page, 1, kMapLimit, "Start of map from top");
  KGroesseXV = NumberField(page, 2, kMapLimit, "Width of map in cells");
  KGroesseYV = NumberField(page, 2, kMapLimit, "Height of map in cells");
  Green = new QRadioButton(page);
  Green->setToolTip("Green terrain");
  Snow = new QRadioButton(page);
  Snow->setToolTip("Icy terrain");
  Green->setChecked(true);
  OKB = Button(page, "Store", "Accept changings");
  CopyE = new QLineEdit(page);
  CopyE->setToolTip("Designer of this mission");
  VersionE = new QLineEdit(page);
  VersionE->setToolTip("Version of this mission");
  DescrM = new TDescriptionEdit(page);
  DescrM->setToolTip("A short description");
  BitBtn2 = Button(page, "Store", "Accept changings");

  for (QSpinBox* v : {KAnfangXV, KAnfangYV, KGroesseXV, KGroesseYV}) {
    connect(v, &QSpinBox::valueChanged, this, [this, v] { MapRectangleChange(v); });
  }
  connect(OKB, &QPushButton::clicked, this, &TForm1::OKBClick);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);

  auto* map = new QGroupBox("Map", page);
  auto* grid = new QGridLayout(map);
  grid->addWidget(new QLabel("X:", map), 0, 0);
  grid->addWidget(KAnfangXV, 0, 1);
  grid->addWidget(new QLabel("Width:", map), 0, 2);
  grid->addWidget(KGroesseXV, 0, 3);
  grid->addWidget(new QLabel("Y:", map), 1, 0);
  grid->addWidget(KAnfangYV, 1, 1);
  grid->addWidget(new QLabel("Height:", map), 1, 2);
  grid->addWidget(KGroesseYV, 1, 3);
  auto* greenLabel = new QLabel("Temperat:", map);
  greenLabel->setToolTip(Green->toolTip());
  greenLabel->setBuddy(Green);
  auto* snowLabel = new QLabel("Snow:", map);
  snowLabel->setToolTip(Snow->toolTip());
  snowLabel->setBuddy(Snow);
  grid->addWidget(greenLabel, 2, 0);
  grid->addWidget(Green, 2, 1, Qt::AlignLeft);
  grid->addWidget(snowLabel, 2, 2);
  grid->addWidget(Snow, 2, 3, Qt::AlignLeft);
  grid->addWidget(OKB, 3, 3);

  auto* legal = new QGroupBox("Copyrights", page);
  auto* form = new QFormLayout(legal);
  form->addRow("Copyright:", CopyE);
  form->addRow("Version:", VersionE);
  form->addRow("Description:", DescrM);
  form->addRow(QString(), BitBtn2);
  form->setAlignment(BitBtn2, Qt::AlignRight);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(map);
  layout->addWidget(legal, 1);
  return page;
}

void TForm1::LoadMapPage() {
  applyingRectangleRule_ = true;  // the model's rectangle is shown as it is
  KAnfangXV->setValue(s_.MapInfo.X);
  KAnfangYV->setValue(s_.MapInfo.Y);
  KGroesseXV->setValue(s_.MapInfo.Width);
  KGroesseYV->setValue(s_.MapInfo.Height);
  applyingRectangleRule_ = false;
  (s_.MapInfo.Snow ? Snow : Green)->setChecked(true);
}

void TForm1::LoadLegalTexts() {
  CopyE->setText(Latin1Text(s_.MapInfo.Copyright));
  VersionE->setText(Latin1Text(s_.MapInfo.Version));
  DescrM->setPlainText(Latin1Text(s_.MapInfo.Description));
}

void TForm1::MapRectangleChange(QSpinBox*) {
  if (applyingRectangleRule_) return;
  applyingRectangleRule_ = true;
  for (auto [start, size] : {std::pair{KAnfangXV, KGroesseXV}, std::pair{KAnfangYV, KGroesseYV}}) {
    MapSpan kept = KeepInsideMap({start->value(), size->value()});
    start->setValue(kept.Start);
    size->setValue(kept.Size);
  }
  applyingRectangleRule_ = false;
}

void TForm1::OKBClick() {
  const TMapInfo& before = s_.MapInfo;
  TMapInfo now = before;
  now.Width = static_cast<int8_t>(KGroesseXV->value());
  now.Height = static_cast<int8_t>(KGroesseYV->value());
  now.X = static_cast<uint16_t>(KAnfangXV->value());
  now.Y = static_cast<uint16_t>(KAnfangYV->value());
  now.Snow = Snow->isChecked();
  const std::pair<std::string_view, bool> fields[] = {
      {"Width", now.Width != before.Width},
      {"Height", now.Height != before.Height},
      {"X", now.X != before.X},
      {"Y", now.Y != before.Y},
      {"Theater", now.Snow != before.Snow},
  };
  EditStep step("Store Map");
  for (const auto& [key, changed] : fields) {
    if (changed) SetMapValue(s_, step, key, now);
  }
  Hand(std::move(step));
  feedback_.ShowCatalogueMessage(19, kIconInformation | kStyleOk);
  emit mapRedrawRequested();
}

void TForm1::BitBtn2Click() {
  const TMapInfo& before = s_.MapInfo;
  TMapInfo now = before;
  now.Copyright = Latin1Bytes(CopyE->text());
  now.Version = Latin1Bytes(VersionE->text());
  now.Description = Latin1Bytes(DescrM->toPlainText());
  const std::pair<std::string_view, bool> fields[] = {
      {"Copyright", now.Copyright != before.Copyright},
      {"Version", now.Version != before.Version},
      {"Description", now.Description != before.Description},
  };
  EditStep step("Store Copyrights");
  for (const auto& [key, changed] : fields) {
    if (changed) SetMapValue(s_, step, key, now);
  }
  Hand(std::move(step));
}

void TForm1::showEvent(QShowEvent* event) {
  LoadMapPage();
  QDialog::showEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    emit helpRequested(kHelpTopic);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // "Store" is the Countries page's default button; elsewhere Enter closes nothing.
    if (Pages->currentIndex() == kCountriesPage) BitBtn1->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace brindle
