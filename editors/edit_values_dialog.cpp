/*
 * A tabbed dialog for a scenario's basic values, countries, map rectangle and legal texts. Pages
 * are filled from the scenario; on a store, the widgets are read back, the differences are written
 * through the Set functions into an EditStep, and Hand passes that step to the steps_ sink. Two of
 * the five tabs begin as blank placeholders, to be replaced through InstallPage. The chosen
 * property and country live in CurrentBasic and CurrentCountry rather than in the lists, so they
 * survive a rebuild of the rows, which is done with the list's signals blocked.
 */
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
#include "model/text_rules.h"
#include "scenario_io/ini_file.h"

namespace brindle {
namespace {

constexpr int kCountryRows = kCountryCount;

// A tree widget used as a flat, read-only table with one selectable row. Its minimum width follows
// from the column widths: the Countries page's columns alone claim 100 + 60 + 35 + 25 + 40 = 260
// pixels.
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

// Turns the comma-separated house identifiers into display names. A piece that names no house
// below kCountryCount is kept as it stands, so that storing the list again does not lose it.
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

// The way back from AlliesShown: display names become identifiers, joined by commas without
// spaces, and a name not found below kCountryCount is written as it is. An empty list gives an
// empty string.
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

DescriptionEdit::DescriptionEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves to the next field, so it cannot be typed into the text.
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &DescriptionEdit::KeepToLimit);
}

void DescriptionEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // no line break: the dialog may use the key
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Pasted and dropped text bypasses keyPressEvent, so line breaks are removed here as well. Each
// character is replaced on its own: "a\r\nb" comes out with two spaces between the letters. The
// insertion raises textChanged, which applies the length limit.
void DescriptionEdit::insertFromMimeData(const QMimeData* source) {
  QString text = source->text();
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  insertPlainText(text);
}

void DescriptionEdit::KeepToLimit() {
  const QString text = toPlainText();
  if (text.size() <= kMaxLength) return;
  // setPlainText would raise textChanged and enter this method again. It also puts the cursor at
  // the start and clears the undo history; the cursor is moved to the end so that typing goes on
  // there.
  QSignalBlocker block(this);
  setPlainText(text.left(kMaxLength));
  moveCursor(QTextCursor::End);
}

EditValuesDialog::EditValuesDialog(Scenario& scenario, const Catalogue& catalogue,
                                   Feedback& feedback, StepSink steps, QWidget* parent)
    : QDialog(parent), s_(scenario), c_(catalogue), feedback_(feedback), steps_(std::move(steps)) {
  setWindowTitle("Edit Values");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Pages = new QTabWidget(this);
  // Every page's name shows whole: the dialog is as wide as its tabs.
  Pages->setUsesScrollButtons(false);
  // The tabs must be added in the order of the page constants, which InstallPage, SelectPage and
  // keyPressEvent use as tab indexes.
  Pages->addTab(BuildBasicPage(), "Basic");
  Pages->addTab(new QWidget, "TeamTypes");
  Pages->addTab(new QWidget, "Triggers");
  Pages->addTab(BuildCountriesPage(), "Countries");
  Pages->addTab(BuildMapPage(), "Map and Copyrights");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  resize(SizeOnScreen(QSize(620, 540)));  // room for the lists of the team type and trigger pages
  // Comes last because it writes into the widgets of all three pages built above.
  RefreshFromModel();
}

// A step without changes is dropped, so pressing Store on untouched values hands on nothing. The
// step is moved from, and callers must not use it afterwards.
void EditValuesDialog::Hand(EditStep&& step) {
  if (step.Empty()) return;
  steps_(std::move(step));
}

// A number outside the page constants is ignored and the current tab stays.
void EditValuesDialog::SelectPage(int page) {
  if (page >= kBasicPage && page <= kMapPage) Pages->setCurrentIndex(page);
}

// Reloads the lists and the country, map and legal fields, replacing entries not yet stored; the
// Basic page's input field is left alone. countryChosen is called directly because
// RefreshCountryList blocks the list's signals, and it must come second because it reads the row
// marked there.
void EditValuesDialog::RefreshFromModel() {
  RefreshBasicList();
  RefreshCountryList();
  countryChosen();
  LoadMapPage();
  LoadLegalTexts();
}

// Page "Basic".

QWidget* EditValuesDialog::BuildBasicPage() {
  auto* page = new QWidget;
  BasicList = ReportList(page, {"Property", "Value"}, {200, 170});
  BasicField = new ParamField(page);
  BasicCombo = BasicField->Choice();
  BasicEdit = BasicField->Field();
  BasicHintLabel = new QLabel(page);
  BasicHintLabel->setWordWrap(true);
  BasicHintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BasicHintLabel->setMinimumHeight(48);
  BasicHintLabel->setFrameShape(QFrame::StyledPanel);
  CounterstrikeNoteLabel =
      new QLabel("(+) Only available with Mission CD No.1 \"Counterstrike\"", page);
  CounterstrikeNoteLabel->setWordWrap(true);

  connect(BasicList, &QTreeWidget::itemSelectionChanged, this, &EditValuesDialog::basicChosen);
  // activated is raised only when the user picks an item, not by setCurrentIndex, so filling the
  // combo box stores nothing.
  connect(BasicCombo, &QComboBox::activated, this, &EditValuesDialog::basicItemChosen);
  // Typed text is stored on Enter, not while typing or on leaving the field.
  connect(BasicEdit, &QLineEdit::returnPressed, this, &EditValuesDialog::basicEntered);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BasicList, 1);
  layout->addWidget(BasicField);
  layout->addWidget(BasicHintLabel);
  layout->addWidget(CounterstrikeNoteLabel);
  return page;
}

void EditValuesDialog::RefreshBasicList() {
  // A rebuilt list has no row selected; the property chosen last stays CurrentBasic.
  QSignalBlocker block(BasicList);
  BasicList->clear();
  // Rows follow BasicTable one for one, so a row's index is also the index into BasicTable and
  // BasicValues. basicChosen depends on this, so the list must not be sorted or filtered.
  for (size_t k = 0; k < c_.BasicTable.size(); ++k) {
    auto* row = new QTreeWidgetItem(BasicList);
    row->setText(0, Latin1Text(c_.BasicTable[k].Key));
    row->setText(1, Latin1Text(s_.BasicValues[k]));
    row->setToolTip(1, row->text(1));  // a long title does not fit the column
  }
}

void EditValuesDialog::basicChosen() {
  QList<QTreeWidgetItem*> selected = BasicList->selectedItems();
  if (selected.isEmpty()) {
    CurrentBasic = 1;
    return;
  }
  const int r = BasicList->indexOfTopLevelItem(selected.front());
  if (r < 0 || r >= kBasicValueCount) return;
  // Counted from 1: row 0 gives 1, and StoreBasicValue takes the 1 off again.
  CurrentBasic = r + 1;
  const BasicEntry& entry = c_.BasicTable[static_cast<size_t>(r)];
  const std::string& value = s_.BasicValues[static_cast<size_t>(r)];
  // Numbers are shown as plain text. Other kinds are looked up by identifier to get a list
  // position, and ShowWrittenBasic then corrects the choice where that position does not stand for
  // the stored text.
  if (entry.Kind == ParamKind::Number) {
    BasicField->ShowPlain(value);
  } else {
    int32_t v = ParamIndexOf(c_, entry.Kind, FindMode::ByIdent, value);
    BasicField->Fill(c_, s_, v, entry.Kind, false);
    ShowWrittenBasic(entry.Kind, value, v);
  }
  BasicHintLabel->setText(Latin1Text(entry.Help));
}

// Makes the combo box show the stored text even when the filled list has no item for it. Added
// items carry their text under kBasicFileTextRole, and basicItemChosen stores that text instead of
// translating the position. An unlisted value "abc" is thus appended and chosen, and picking it
// again stores "abc".
void EditValuesDialog::ShowWrittenBasic(ParamKind kind, const std::string& value,
                                        int32_t position) {
  QSignalBlocker block(BasicCombo);
  // The game's word for no music is a choice of its own.
  if (kind == ParamKind::Music) {
    // Appended at the end, so the positions of the items already there, which ParamFileText
    // translates, do not shift.
    BasicCombo->addItem(Latin1Text(kNoTheme));
    BasicCombo->setItemData(BasicCombo->count() - 1, Latin1Text(kNoTheme), kBasicFileTextRole);
  }
  // The position already stands for the stored text, apart from case, so the present choice is
  // right.
  if (EqualsNoCase(ParamFileText(c_, s_, kind, position), value)) return;
  for (int i = 0; i < BasicCombo->count(); ++i) {
    const QVariant text = BasicCombo->itemData(i, kBasicFileTextRole);
    if (text.isValid() && EqualsNoCase(Latin1Bytes(text.toString()), value)) {
      BasicCombo->setCurrentIndex(i);
      return;
    }
  }
  // A value the list lacks shows as written, chosen, so that it is seen and not taken for
  // another.
  if (value.empty()) return;
  BasicCombo->addItem(Latin1Text(value));
  BasicCombo->setItemData(BasicCombo->count() - 1, Latin1Text(value), kBasicFileTextRole);
  BasicCombo->setCurrentIndex(BasicCombo->count() - 1);
}

// Writes to the property in CurrentBasic; an index outside the table is ignored. Only the list is
// rebuilt afterwards, so that its Value column shows what the scenario now holds.
void EditValuesDialog::StoreBasicValue(std::string value) {
  const int index = CurrentBasic - 1;
  if (index < 0 || index >= kBasicValueCount) return;
  EditStep step("Set Basic Value");
  SetBasicValue(s_, step, c_, index, std::move(value));
  Hand(std::move(step));
  RefreshBasicList();
}

void EditValuesDialog::basicItemChosen(int position) {
  if (position < 0) return;
  const ParamKind kind = c_.BasicTable[static_cast<size_t>(CurrentBasic - 1)].Kind;
  // Items with a text of their own have no table position to translate, so this must be tested
  // before ParamFileText is asked.
  const QVariant written = BasicCombo->itemData(position, kBasicFileTextRole);
  std::string value =
      written.isValid() ? Latin1Bytes(written.toString()) : ParamFileText(c_, s_, kind, position);
  StoreBasicValue(std::move(value));
}

void EditValuesDialog::basicEntered() { StoreBasicValue(Latin1Bytes(BasicEdit->text())); }

// Pages "TeamTypes" and "Triggers".

void EditValuesDialog::InstallPage(int index, QWidget* page) {
  // Removing and inserting tabs can change the current index, so it is noted first and restored
  // last. The user stays on the same page.
  const int shown = Pages->currentIndex();
  const QString caption = Pages->tabText(index);
  QWidget* old = Pages->widget(index);
  Pages->removeTab(index);
  // removeTab only takes the page out of the tab bar and does not delete it. The new page passes
  // into the ownership of the tab widget with insertTab.
  delete old;
  Pages->insertTab(index, page, caption);
  Pages->setCurrentIndex(shown);
}

void EditValuesDialog::InstallTeamTypesPage(QWidget* page) { InstallPage(kTeamTypesPage, page); }
void EditValuesDialog::InstallTriggersPage(QWidget* page) { InstallPage(kTriggersPage, page); }

// Page "Countries".

QWidget* EditValuesDialog::BuildCountriesPage() {
  auto* page = new QWidget;
  CountryList =
      ReportList(page, {"Country", "Credits", "Tech", "IQ", "BASE"}, {100, 60, 35, 25, 40});
  // The loader's ranges: a value above them reopens as 0.
  CreditsSpin = NumberField(page, 0, kCreditsHigh, "Money at start of mission");
  CreditsSpin->setSingleStep(10);
  MaxInfantrySpin = NumberField(page, 0, kCountryLimitHigh);
  MaxUnitSpin = NumberField(page, 0, kCountryLimitHigh);
  MaxStructureSpin = NumberField(page, 0, kCountryLimitHigh);
  MaxVesselSpin = NumberField(page, 0, kCountryLimitHigh);
  TechLevelCombo = new QComboBox(page);
  // These items carry no data and their position equals the level. ShowLevel relies on both to
  // tell them from an item it added itself.
  for (int t = 0; t <= kTechLevelHigh; ++t) TechLevelCombo->addItem(QString::number(t));
  IqCombo = new QComboBox(page);
  for (int q = 0; q <= kIQHigh; ++q) IqCombo->addItem(QString::number(q));
  PlayerControlCheck = new QCheckBox("Player controls country", page);
  BaseCheck = new QCheckBox("Player owns BASE Structures", page);
  AllyCombo = new QComboBox(page);
  AllyCombo->setMaxVisibleItems(20);
  AllyList = new QListWidget(page);
  AddAllyButton = Button(page, "Add", "Add a country to list");
  DeleteButton = Button(page, "Delete", "Delete selected country");
  ApplyButton = Button(page, "Store", "Store values");

  connect(CountryList, &QTreeWidget::itemSelectionChanged, this, &EditValuesDialog::countryChosen);
  connect(AddAllyButton, &QPushButton::clicked, this, &EditValuesDialog::addAlly);
  connect(DeleteButton, &QPushButton::clicked, this, &EditValuesDialog::deleteChosen);
  connect(ApplyButton, &QPushButton::clicked, this, &EditValuesDialog::applyValues);

  auto* numbers = new QFormLayout;
  auto* creditsLabel = new QLabel("Credits (x100):", page);
  creditsLabel->setToolTip(CreditsSpin->toolTip());
  numbers->addRow(creditsLabel, CreditsSpin);
  numbers->addRow("Max. Infantry", MaxInfantrySpin);
  numbers->addRow("Max. Vehicles", MaxUnitSpin);
  numbers->addRow("Max. Structures", MaxStructureSpin);
  numbers->addRow("Max. Vessel", MaxVesselSpin);
  numbers->addRow("Techlevel:", TechLevelCombo);
  numbers->addRow("IQ Level:", IqCombo);
  numbers->addRow(PlayerControlCheck);
  numbers->addRow(BaseCheck);

  auto* allies = new QGroupBox("Allies", page);
  auto* alliesLayout = new QGridLayout(allies);
  alliesLayout->addWidget(AllyCombo, 0, 0);
  alliesLayout->addWidget(AddAllyButton, 0, 1);
  alliesLayout->addWidget(AllyList, 1, 0);
  alliesLayout->addWidget(DeleteButton, 1, 1, Qt::AlignTop);

  // The values scroll where a small screen at a large font has no room for all of them.
  auto* values = new QWidget;
  // The fields were created as children of page; placing them in this layout makes them children
  // of values, so they scroll with it.
  auto* right = new QVBoxLayout(values);
  right->setContentsMargins(0, 0, 0, 0);
  right->addLayout(numbers);
  right->addWidget(allies, 1);
  right->addWidget(ApplyButton, 0, Qt::AlignRight);
  auto* scroll = new WholeScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(values);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(CountryList);
  layout->addWidget(scroll, 1);
  return page;
}

namespace {

// A level list of the loader's range; a level outside it shows as an item of its own.
void ShowLevel(QComboBox& levels, int32_t level) {
  // Only an item added by an earlier call has data, so this strips leftovers and stops at the
  // regular levels. A level of -1, for example, is appended as "-1" with its data, and the next
  // call removes it before choosing again.
  while (levels.count() > 0 && levels.itemData(levels.count() - 1).isValid()) {
    levels.removeItem(levels.count() - 1);
  }
  if (level >= 0 && level < levels.count()) {
    levels.setCurrentIndex(level);
    return;
  }
  levels.addItem(QString::number(level), QVariant(level));
  levels.setCurrentIndex(levels.count() - 1);
}

}  // namespace

// Gives the number as the scenario file writes it, which can differ from what the loader made of
// it. The model's value is returned when the section, the key, the '=' or a readable number is
// absent.
int32_t EditValuesDialog::WrittenCountryNumber(int country, std::string_view key,
                                               int32_t model) const {
  const auto section = s_.FileSections.find(c_.HouseTable[static_cast<size_t>(country)].Ident);
  if (section == s_.FileSections.end()) return model;
  const auto kept = section->second.Keys.find(std::string(key));
  // Once a key has been edited, its kept line no longer tells the current value, so the model's
  // number counts.
  if (kept == section->second.Keys.end() || kept->second.Edited) return model;
  const std::string& line = kept->second.Line;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return model;
  std::string_view value = std::string_view(line).substr(equals + 1);
  // Cuts a trailing remark: "Credits=-5 ; low" leaves "-5 " here. Without a ';' find returns npos
  // and the whole rest is kept.
  value = value.substr(0, value.find(';'));
  const std::optional<int32_t> written = ParseProfileInteger(ProfileValue(value));
  // Only a number the loader read as something else is shown as written.
  return written.value_or(model);
}

void EditValuesDialog::RefreshCountryList() {
  // Clearing the list and marking the row again would otherwise call countryChosen, which
  // overwrites the fields the user may be editing.
  QSignalBlocker block(CountryList);
  CountryList->clear();
  for (int i = 0; i < kCountryRows; ++i) {
    const CountryValues& d = s_.Countries[static_cast<size_t>(i)];
    auto* row = new QTreeWidgetItem(CountryList);
    row->setText(0, Latin1Text(c_.HouseTable[static_cast<size_t>(i)].Display));
    row->setText(1, QString::number(WrittenCountryNumber(i, "Credits", d.Credits)));
    row->setText(2, QString::number(WrittenCountryNumber(i, "TechLevel", d.TechLevel)));
    row->setText(3, QString::number(WrittenCountryNumber(i, "IQ", d.IQ)));
    row->setText(4, i == s_.BaseOwner ? "x" : "-");
  }
  // The country being edited stays marked; its fields are not reloaded.
  CountryList->setCurrentItem(CountryList->topLevelItem(CurrentCountry));
}

void EditValuesDialog::countryChosen() {
  QList<QTreeWidgetItem*> selected = CountryList->selectedItems();
  // With no row selected the previous country stays current; an index out of range falls back to
  // country 0.
  if (!selected.isEmpty()) CurrentCountry = CountryList->indexOfTopLevelItem(selected.front());
  if (CurrentCountry < 0 || CurrentCountry >= kCountryRows) CurrentCountry = 0;
  const CountryValues& d = s_.Countries[static_cast<size_t>(CurrentCountry)];
  // The order of these seven numbers is shared with shownCountry_ and with the arrays in
  // applyValues, so an entry must be added or moved in all of them together.
  const int32_t written[] = {WrittenCountryNumber(CurrentCountry, "Credits", d.Credits),
                             WrittenCountryNumber(CurrentCountry, "MaxInfantry", d.MaxInfantry),
                             WrittenCountryNumber(CurrentCountry, "MaxUnit", d.MaxUnit),
                             WrittenCountryNumber(CurrentCountry, "MaxBuilding", d.MaxBuilding),
                             WrittenCountryNumber(CurrentCountry, "MaxVessel", d.MaxVessel),
                             WrittenCountryNumber(CurrentCountry, "TechLevel", d.TechLevel),
                             WrittenCountryNumber(CurrentCountry, "IQ", d.IQ)};
  // A number outside the loader's range shows as the file writes it; the field's range widens
  // to hold it, and Store keeps it while the field still shows it.
  QSpinBox* const numbers[] = {CreditsSpin, MaxInfantrySpin, MaxUnitSpin, MaxStructureSpin,
                               MaxVesselSpin};
  const int32_t highs[] = {kCreditsHigh, kCountryLimitHigh, kCountryLimitHigh, kCountryLimitHigh,
                           kCountryLimitHigh};
  for (size_t i = 0; i < std::size(numbers); ++i) {
    // The range is set before the value because setValue clamps to it. A written -5 gives a range
    // from -5 to the usual limit, while a number above the limit raises the upper end instead.
    numbers[i]->setRange(std::min(0, written[i]), std::max(highs[i], written[i]));
    numbers[i]->setValue(written[i]);
    // Remembered for applyValues, which takes a field still showing this number as untouched.
    shownCountry_[i] = written[i];
  }
  ShowLevel(*TechLevelCombo, written[5]);
  ShowLevel(*IqCombo, written[6]);
  shownCountry_[5] = written[5];
  shownCountry_[6] = written[6];
  PlayerControlCheck->setChecked(d.PlayerControl);
  BaseCheck->setChecked(s_.BaseOwner == CurrentCountry);
  AllyCombo->clear();
  for (const NamePair& house : c_.HouseTable) AllyCombo->addItem(Latin1Text(house.Display));
  AllyList->clear();
  for (const std::string& shown : AlliesShown(c_, d.Allies)) AllyList->addItem(Latin1Text(shown));
}

// Writes the whole list as displayed, under the given step name. It starts from the stored
// country, not from the fields, so numbers typed but not yet stored are not carried along.
void EditValuesDialog::StoreAllies(const char* action) {
  std::vector<std::string> shown;
  for (int i = 0; i < AllyList->count(); ++i)
    shown.push_back(Latin1Bytes(AllyList->item(i)->text()));
  CountryValues values = s_.Countries[static_cast<size_t>(CurrentCountry)];
  values.Allies = AlliesStored(c_, shown);
  EditStep step(action);
  SetCountryValue(s_, step, c_, CurrentCountry, CountryField::Allies, values);
  Hand(std::move(step));
}

void EditValuesDialog::addAlly() {
  if (AllyCombo->currentIndex() < 0) return;
  const QString ally = AllyCombo->currentText();
  // MatchFixedString compares the whole text without regard to case, so a name already listed in
  // another spelling of case is refused too.
  if (!AllyList->findItems(ally, Qt::MatchFixedString).isEmpty()) {
    feedback_.ShowBox("Add Ally", Latin1Bytes(ally) + " is an ally already.",
                      kIconInformation | kStyleOk);
    return;
  }
  AllyList->addItem(ally);
  StoreAllies("Add Ally");
}

void EditValuesDialog::deleteChosen() {
  QList<QListWidgetItem*> selected = AllyList->selectedItems();
  if (AllyList->count() == 0 || selected.isEmpty()) return;
  // takeItem only removes the item from the list and leaves its ownership to the caller, hence the
  // delete. The shortened list is stored at once, without the page's Store button.
  delete AllyList->takeItem(AllyList->row(selected.front()));
  StoreAllies("Delete Ally");
}

// Checks all seven numbers before writing any, so a refused one leaves the scenario as it was.
// After that, the fields that differ are gathered into a single step.
void EditValuesDialog::applyValues() {
  // A reference to the scenario's own record, not a copy: in the loop below each field is compared
  // with the live value just before it is written.
  const CountryValues& before = s_.Countries[static_cast<size_t>(CurrentCountry)];
  CountryValues now = before;
  // A field still showing what it showed keeps the stored value (and the line as written).
  const int32_t shown[] = {CreditsSpin->value(),   MaxInfantrySpin->value(),
                           MaxUnitSpin->value(),   MaxStructureSpin->value(),
                           MaxVesselSpin->value(), ChosenValue(*TechLevelCombo),
                           ChosenValue(*IqCombo)};
  const int32_t highs[] = {kCreditsHigh,
                           kCountryLimitHigh,
                           kCountryLimitHigh,
                           kCountryLimitHigh,
                           kCountryLimitHigh,
                           kTechLevelHigh,
                           kIQHigh};
  const char* names[] = {"Credits",   "MaxInfantry", "MaxUnit", "MaxBuilding",
                         "MaxVessel", "TechLevel",   "IQ"};
  for (size_t i = 0; i < std::size(shown); ++i) {
    // If the file wrote -5, the field may go on showing -5 and passes; changed to -3, it is
    // neither the number shown before nor within 0 and the limit, and is refused.
    if (shown[i] == shownCountry_[i] || (shown[i] >= 0 && shown[i] <= highs[i])) continue;
    feedback_.ShowBox("Store Country",
                      std::string(names[i]) + " must be between 0 and " + std::to_string(highs[i]) +
                          ": the game reads " + std::to_string(shown[i]) + " as 0.",
                      kIconInformation | kStyleOk);
    return;
  }
  auto changed = [&](size_t i) { return shown[i] != shownCountry_[i]; };
  // A changed number has passed the check above and lies between 0 and its limit, so no negative
  // number reaches these casts. An untouched field keeps the model's number, which may differ from
  // the one shown.
  if (changed(0)) now.Credits = static_cast<uint16_t>(shown[0]);
  if (changed(1)) now.MaxInfantry = static_cast<uint16_t>(shown[1]);
  if (changed(2)) now.MaxUnit = static_cast<uint16_t>(shown[2]);
  if (changed(3)) now.MaxBuilding = static_cast<uint16_t>(shown[3]);
  if (changed(4)) now.MaxVessel = static_cast<uint16_t>(shown[4]);
  if (changed(5) && shown[5] >= 0) now.TechLevel = static_cast<uint8_t>(shown[5]);
  if (changed(6) && shown[6] >= 0) now.IQ = static_cast<uint8_t>(shown[6]);
  now.PlayerControl = PlayerControlCheck->isChecked();

  EditStep step("Store Country");
  // The allies have their own buttons.
  for (const CountryKey& k : kCountryFields) {
    if (k.Field != CountryField::Allies && !SameField(k.Field, now, before)) {
      SetCountryValue(s_, step, c_, CurrentCountry, k.Field, now);
    }
  }
  // An unchecked box leaves the BASE where it is; a checked one moves it here.
  if (BaseCheck->isChecked() && s_.BaseOwner != CurrentCountry) {
    SetBaseOwner(s_, step, static_cast<uint16_t>(CurrentCountry));
  }
  Hand(std::move(step));
  RefreshCountryList();
}

// Page "Map and Copyrights".

QWidget* EditValuesDialog::BuildMapPage() {
  auto* page = new QWidget;
  MapXSpin = NumberField(page, 1, kMapLimit, "Start of map from left");
  MapYSpin = NumberField(page, 1, kMapLimit, "Start of map from top");
  MapWidthSpin = NumberField(page, 2, kMapLimit, "Width of map in cells");
  MapHeightSpin = NumberField(page, 2, kMapLimit, "Height of map in cells");
  // Both buttons end up as children of the Map group box, where Qt keeps radio buttons exclusive:
  // checking one clears the other.
  Green = new QRadioButton(page);
  Green->setToolTip("Green terrain");
  Snow = new QRadioButton(page);
  Snow->setToolTip("Icy terrain");
  Green->setChecked(true);
  OkButton = Button(page, "Store", "Accept changings");
  CopyrightEdit = new QLineEdit(page);
  CopyrightEdit->setToolTip("Designer of this mission");
  VersionEdit = new QLineEdit(page);
  VersionEdit->setToolTip("Version of this mission");
  DescriptionText = new DescriptionEdit(page);
  DescriptionText->setToolTip("A short description");
  CloseButton = Button(page, "Store", "Accept changings");

  for (QSpinBox* v : {MapXSpin, MapYSpin, MapWidthSpin, MapHeightSpin}) {
    // All four boxes share one handler, which corrects both axes whichever box changed.
    connect(v, &QSpinBox::valueChanged, this, [this, v] { mapRectangleChanged(v); });
  }
  // The page has two Store buttons with separate steps: this one stores the map values, the next
  // one the legal texts.
  connect(OkButton, &QPushButton::clicked, this, &EditValuesDialog::confirm);
  connect(CloseButton, &QPushButton::clicked, this, &EditValuesDialog::closeValues);

  auto* map = new QGroupBox("Map", page);
  auto* grid = new QGridLayout(map);
  grid->addWidget(new QLabel("X:", map), 0, 0);
  grid->addWidget(MapXSpin, 0, 1);
  grid->addWidget(new QLabel("Width:", map), 0, 2);
  grid->addWidget(MapWidthSpin, 0, 3);
  grid->addWidget(new QLabel("Y:", map), 1, 0);
  grid->addWidget(MapYSpin, 1, 1);
  grid->addWidget(new QLabel("Height:", map), 1, 2);
  grid->addWidget(MapHeightSpin, 1, 3);
  auto* greenLabel = new QLabel("Temperate:", map);
  greenLabel->setToolTip(Green->toolTip());
  greenLabel->setBuddy(Green);
  auto* snowLabel = new QLabel("Snow:", map);
  snowLabel->setToolTip(Snow->toolTip());
  snowLabel->setBuddy(Snow);
  grid->addWidget(greenLabel, 2, 0);
  grid->addWidget(Green, 2, 1, Qt::AlignLeft);
  grid->addWidget(snowLabel, 2, 2);
  grid->addWidget(Snow, 2, 3, Qt::AlignLeft);
  grid->addWidget(OkButton, 3, 3);

  auto* legal = new QGroupBox("Copyrights", page);
  auto* form = new QFormLayout(legal);
  form->addRow("Copyright:", CopyrightEdit);
  form->addRow("Version:", VersionEdit);
  form->addRow("Description:", DescriptionText);
  form->addRow(QString(), CloseButton);
  form->setAlignment(CloseButton, Qt::AlignRight);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(map);
  layout->addWidget(legal, 1);
  return page;
}

void EditValuesDialog::LoadMapPage() {
  // Each setValue raises mapRectangleChanged. Without the flag, a new X would be judged against
  // the old Width, and the rule could alter both before the right Width arrived.
  applyingRectangleRule_ = true;  // the model's rectangle is shown as it is
  MapXSpin->setValue(s_.MapInfo.X);
  MapYSpin->setValue(s_.MapInfo.Y);
  MapWidthSpin->setValue(s_.MapInfo.Width);
  MapHeightSpin->setValue(s_.MapInfo.Height);
  applyingRectangleRule_ = false;
  (s_.MapInfo.Snow ? Snow : Green)->setChecked(true);
}

void EditValuesDialog::LoadLegalTexts() {
  CopyrightEdit->setText(Latin1Text(s_.MapInfo.Copyright));
  VersionEdit->setText(Latin1Text(s_.MapInfo.Version));
  // Setting the text runs KeepToLimit as typing does, so a stored description longer than
  // kMaxLength is shown cut.
  DescriptionText->setPlainText(Latin1Text(s_.MapInfo.Description));
}

void EditValuesDialog::mapRectangleChanged(QSpinBox*) {
  // The setValue calls below raise valueChanged again; the flag ends that inner call at once.
  if (applyingRectangleRule_) return;
  applyingRectangleRule_ = true;
  for (auto [start, size] :
       {std::pair{MapXSpin, MapWidthSpin}, std::pair{MapYSpin, MapHeightSpin}}) {
    // Start and size are judged as a pair, since either alone can be in range while their sum runs
    // off the map.
    MapSpan kept = KeepInsideMap({start->value(), size->value()});
    start->setValue(kept.Start);
    size->setValue(kept.Size);
  }
  applyingRectangleRule_ = false;
}

void EditValuesDialog::confirm() {
  const MapSettings& before = s_.MapInfo;
  MapSettings now = before;
  // Width and Height are narrowed to int8_t, so kMapLimit, the upper end of these boxes, must not
  // exceed 127.
  now.Width = static_cast<int8_t>(MapWidthSpin->value());
  now.Height = static_cast<int8_t>(MapHeightSpin->value());
  now.X = static_cast<uint16_t>(MapXSpin->value());
  now.Y = static_cast<uint16_t>(MapYSpin->value());
  now.Snow = Snow->isChecked();
  EditStep step("Store Map");
  for (const MapKey& k : kMapFields) {
    // kMapFields also holds the keys of the LEGAL section. The section test leaves those to
    // closeValues, so texts typed but not stored stay out of this step.
    if (k.Section == "Map" && !SameField(k.Field, now, before)) SetMapValue(s_, step, k.Field, now);
  }
  Hand(std::move(step));
  // The new rectangle and theater show at once: no save and reload is needed.
  emit mapRedrawRequested();
}

// Stores the three legal texts as one step and leaves the dialog open. Map values changed on the
// same page are not included.
void EditValuesDialog::closeValues() {
  const MapSettings& before = s_.MapInfo;
  MapSettings now = before;
  now.Copyright = Latin1Bytes(CopyrightEdit->text());
  now.Version = Latin1Bytes(VersionEdit->text());
  now.Description = Latin1Bytes(DescriptionText->toPlainText());
  EditStep step("Store Copyrights");
  for (const MapKey& k : kMapFields) {
    if (k.Section == "LEGAL" && !SameField(k.Field, now, before)) {
      SetMapValue(s_, step, k.Field, now);
    }
  }
  Hand(std::move(step));
}

void EditValuesDialog::showEvent(QShowEvent* event) {
  // The rectangle may have changed while the dialog was hidden, so it is read again before the
  // page is seen. Map entries not yet stored are replaced; the other fields are not reloaded.
  LoadMapPage();
  QDialog::showEvent(event);
}

// Receives keys the focused widget did not accept, including the Enter that DescriptionEdit
// ignores. Enter is not passed on to QDialog, which would click a default button; other keys are,
// so Escape still closes the dialog.
void EditValuesDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    emit helpRequested(kHelpTopic);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // "Store" is the Countries page's default button; elsewhere Enter closes nothing.
    if (Pages->currentIndex() == kCountriesPage) ApplyButton->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace brindle
