/*
 * Edits one trigger in a modeless wizard and lists the scenario's triggers on a page that opens
 * it. OpenTriggerWizard takes a working copy, LoadTriggerWizard fills the controls from it and
 * remembers what each one shows, and Collected later turns the controls back into a trigger.
 * confirm passes that trigger to the shared wizard code, and the Stored signal makes the page
 * refill its list. The load order matters: type lists come before their parameter rows, and the
 * remembered values come last. List rows stand at the same index as their triggers, which
 * ShowTrigger relies on.
 */
#include "editors/trigger_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "editors/editor_controls.h"
#include "editors/record_wizard.h"
#include "editors/reference_choices.h"
#include "model/scenario_edits.h"
#include "model/trigger_edits.h"

namespace brindle {
namespace {

constexpr int kTriggerHelpTopic = 13;
// One width for each column, in the order of the page's headers; a new column needs an entry here,
// a header and a text in FillRow.
const std::vector<int> kTriggerColumnWidths{50, 35, 90, 110, 100, 100, 100, 40};

// The value a list shows, -1 when nothing is chosen.
int32_t PositionOf(const QComboBox* box) { return ChosenValue(*box); }

// A fixed list: a stored value it lacks shows as an item of its own.
void SelectPosition(QComboBox* box, int32_t position) {
  // Items with data at the end of the list are left from an earlier unknown value. They go before
  // the range check, or a leftover fourth item would make position 3 look like a fixed choice.
  for (int i = box->count() - 1; i >= 0 && box->itemData(i).isValid(); --i) box->removeItem(i);
  if (position >= 0 && position < box->count()) {
    box->setCurrentIndex(position);
  } else if (position == -1) {
    // A stored -1 means that nothing is chosen and gets no item of its own.
    box->setCurrentIndex(-1);
  } else {
    // With three fixed items, a stored 7 becomes a fourth item that carries 7 as its data, so the
    // value can be seen and isn't replaced by one of the fixed choices.
    box->addItem(UnknownItemText(position), QVariant(position));
    box->setCurrentIndex(box->count() - 1);
  }
}

// Stored parameter n (0-based) of an event or an action.
int32_t& EventParam(TriggerEvent& e, int n) { return n == 0 ? e.Param1 : e.Param2; }
// Returns a reference, so the same accessor serves for reading in ShowActionParams and for
// assigning in Collected. Any n other than 0 or 1 gives Param3, so callers must stay within 0 to
// 2.
int32_t& ActionParam(TriggerAction& a, int n) {
  return n == 0 ? a.Param1 : n == 1 ? a.Param2 : a.Param3;
}

// The record's defaulted comparison: no field can be left out of it.
bool SameTrigger(const Trigger& a, const Trigger& b) { return a == b; }

// The entry of a table whose name equals the chosen text exactly, first match; -1 for none.
template <class Table>
int EntryNamed(const Table& table, const QComboBox* box) {
  // The list's index isn't taken as the table's index; the entry is found by its name. A text the
  // table lacks, such as the item for an unknown type, ends in -1, which the callers treat as a
  // type without known parameter kinds.
  if (box->currentIndex() < 0) return -1;
  const std::string chosen = Latin1Bytes(box->currentText());
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].Name == chosen) return static_cast<int>(i);
  }
  return -1;
}

// What ConfirmWizard needs to work on triggers rather than other records. The texts stand in the
// order of the wizard modes, 1 new, 2 edit and 3 copy, after a slot for 0, so they must not be
// reordered.
const RecordEdits<TriggerRecords, Trigger> kTriggerEdits{
    &Scenario::TriggerList,
    SameTrigger,
    InsertTrigger,
    ReplaceTrigger,
    {"", "New Trigger", "Edit Trigger", "Copy Trigger"}};

template <class Table>
QString TypeName(const Table& table, int32_t type) {
  // The check for negative types must come before the cast, since -1 as size_t would be a huge
  // index. A type outside the table is shown as its bare number.
  if (type < 0 || type >= static_cast<int32_t>(table.size())) return QString::number(type);
  return Latin1Text(table[static_cast<size_t>(type)].Name);
}

}  // namespace

// Reads a parameter row as one number. A visible, non-empty text field wins over the list; text
// that isn't a whole 32-bit number counts as 0, so " 12 " gives 12 and "abc" gives 0. Otherwise
// the chosen item's own data is used, then the value its kind assigns to it, and -1 when neither
// yields one.
int32_t ParamRowValue(const ParamField& row, ParamKind kind) {
  const QLineEdit* field = row.Field();
  // isVisibleTo asks whether the field would show if the row did. isVisible would be false during
  // loading, because the wizard is filled before it is brought forward.
  if (field->isVisibleTo(&row) && !field->text().isEmpty()) {
    bool ok = false;
    int32_t number = field->text().trimmed().toInt(&ok);
    return ok ? number : 0;
  }
  const QComboBox* choice = row.Choice();
  const int at = choice->currentIndex();
  if (at < 0 || !choice->isVisibleTo(&row)) return -1;
  QVariant value = choice->itemData(at, Qt::UserRole);
  if (value.isValid()) return value.toInt();
  return ParamValueOf(kind, *choice, nullptr).value_or(-1);
}

namespace {

QString UnusedCaption(int number) { return QString("Parameter %1 (unused):").arg(number); }

}  // namespace

// Builds the groups first, because ConnectControls uses the widgets they create. The window flags
// give a title but no close button, in line with closeEvent.
TriggerWizardDialog::TriggerWizardDialog(EditorLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  setObjectName("TriggerWizardDialog");
  setWindowTitle("Trigger Wizard");
  // The main window stays usable while the wizard is open, so the trigger being edited can vanish
  // meanwhile; CheckStillValid deals with that.
  setModal(false);
  auto* grid = new QGridLayout;
  grid->addWidget(BuildGeneralGroup(), 0, 0);
  grid->addWidget(BuildActivationGroup(), 0, 1);
  grid->addWidget(
      BuildParamGroup("Event 1:", FirstEventCombo, "Event1C", EventParams[0], 2, "E1", "EventPar1"),
      1, 0);
  grid->addWidget(BuildParamGroup("Event 2:", SecondEventCombo, "Event2C", EventParams[1], 2, "E2",
                                  "EventPar2"),
                  1, 1);
  grid->addWidget(BuildParamGroup("Action 1:", FirstActionCombo, "Action1C", ActionParams[0], 3,
                                  "A1", "ActionPar1"),
                  2, 0);
  grid->addWidget(BuildParamGroup("Action 2:", SecondActionCombo, "Action2C", ActionParams[1], 3,
                                  "A2", "ActionPar2"),
                  2, 1);
  const WizardButtons buttons = LayOutWizard(*this, grid, "Edit/Add Trigger", "Help");
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
  HelpButton = buttons.Help;
  // Lists as wide as a usual name, not as their longest item: the wizard's size stays the same
  // whatever is chosen, and the open list shows its longest item whole.
  for (QComboBox* box : findChildren<QComboBox*>()) {
    // Lists with another policy, such as the parameter choices set up in BuildParamGroup, are left
    // as they are.
    if (box->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow) continue;
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
  }
  ConnectControls();
}

QGroupBox* TriggerWizardDialog::BuildGeneralGroup() {
  auto* general = new QGroupBox("General:", this);
  NameEdit = new QLineEdit(general);
  NameEdit->setObjectName("NameEdit");
  NameEdit->setMaxLength(7);
  NameEdit->setToolTip("Name for Trigger (max. 5 characters!)");
  // The order of the texts is part of the data: SelectPosition takes the stored RepeatKind as the
  // item's index, so 2 shows "Free Repeater".
  RepeatableCombo = MakeChoice(general, "RepeatableC", "Should this Trigger be repeated?",
                               {"Non Repeating", "Once for all Targs", "Free Repeater"});
  CountryCombo = MakeChoice(general, "CountryC", "Owner of Trigger");
  auto* g = new QGridLayout(general);
  g->addWidget(new QLabel("Name:", general), 0, 0);
  g->addWidget(NameEdit, 0, 1);
  g->addWidget(new QLabel("Repeatable", general), 1, 0);
  g->addWidget(RepeatableCombo, 1, 1);
  g->addWidget(new QLabel("Country:", general), 2, 0);
  g->addWidget(CountryCombo, 2, 1);
  return general;
}

QGroupBox* TriggerWizardDialog::BuildActivationGroup() {
  auto* activation = new QGroupBox("Activation:", this);
  // Here too the index is the stored value, so an Activation of 3 shows "E1>A1 or E2>A2".
  WhenToActivateCombo =
      MakeChoice(activation, "WhenToActivateC", "Condition to activate this Trigger",
                 {"Only Event1", "Event1 & Event2", "Event1 or Event2", "E1>A1 or E2>A2"});
  // Index 0 must remain the choice with a single action, as actionsToActivateChosen tests for it.
  ActionsToActivateCombo = MakeChoice(activation, "ActionsToActivateC", "Actions to be fired",
                                      {"Action1", "Action1 & Action2"});
  auto* a = new QGridLayout(activation);
  a->addWidget(new QLabel("Event:", activation), 0, 0);
  a->addWidget(WhenToActivateCombo, 0, 1);
  a->addWidget(new QLabel("Active Trigger:", activation), 1, 0);
  a->addWidget(ActionsToActivateCombo, 1, 1);
  return activation;
}

// An event's or action's type above its parameter rows, named by the prefixes.
QGroupBox* TriggerWizardDialog::BuildParamGroup(const QString& title, QComboBox*& typeChoice,
                                                const char* typeName, ParamRow* rows, int count,
                                                const char* captionPrefix,
                                                const char* fieldPrefix) {
  // The captions take the room of the longest kind's name, so the wizard keeps its size
  // whatever kinds the chosen types have.
  int captionWidth = fontMetrics().horizontalAdvance(UnusedCaption(3));
  // Starts from the "unused" caption and widens to the longest label in the catalogue, since
  // FillRow can put either into a row.
  for (const std::string& label : links_.Tables.ParamKindLabels) {
    captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(Latin1Text(label)));
  }
  auto* group = new QGroupBox(title, this);
  typeChoice = MakeChoice(group, typeName, "");
  auto* layout = new QGridLayout(group);
  layout->addWidget(typeChoice, 0, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  for (int j = 0; j < count; ++j) {
    // The rows belong to the wizard and are only filled in here. count must match the array
    // passed, 2 for an event and 3 for an action, because loading and collecting walk those same
    // numbers.
    ParamRow& row = rows[j];
    row.Caption = new QLabel(UnusedCaption(j + 1), group);
    row.Caption->setMinimumWidth(captionWidth + 4);
    // Counted from 1 for the "Parameter 2 (unused):" caption, while the array itself counts from
    // 0.
    row.Number = j + 1;
    row.Caption->setObjectName(QString("%1Param%2").arg(captionPrefix).arg(j + 1));
    row.Field = new ParamField(group);
    row.Field->Choice()->setObjectName(QString("%1%2C").arg(fieldPrefix).arg(j + 1));
    row.Field->Field()->setObjectName(QString("%1%2E").arg(fieldPrefix).arg(j + 1));
    row.Field->Choice()->setMinimumContentsLength(16);
    row.Field->Choice()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(row.Caption, j + 1, 0);
    layout->addWidget(row.Field, j + 1, 1);
  }
  return group;
}

// The activated signal comes only from a choice by the user, not from setCurrentIndex. Loading can
// therefore set the lists without running these handlers halfway through.
void TriggerWizardDialog::ConnectControls() {
  connect(FirstEventCombo, &QComboBox::activated, this, &TriggerWizardDialog::firstEventChosen);
  connect(SecondEventCombo, &QComboBox::activated, this, &TriggerWizardDialog::secondEventChosen);
  connect(FirstActionCombo, &QComboBox::activated, this, &TriggerWizardDialog::firstActionChosen);
  connect(SecondActionCombo, &QComboBox::activated, this, &TriggerWizardDialog::secondActionChosen);
  connect(ActionsToActivateCombo, &QComboBox::activated, this,
          &TriggerWizardDialog::actionsToActivateChosen);
  connect(OkButton, &QPushButton::clicked, this, &TriggerWizardDialog::confirm);
  connect(CancelButton, &QPushButton::clicked, this, &TriggerWizardDialog::cancel);
  connect(HelpButton, &QPushButton::clicked, this, &TriggerWizardDialog::showHelp);
}

void TriggerWizardDialog::OpenTriggerWizard(int mode, int trigger) {
  // When no working copy can be taken, mode_ and the controls stay as they were and the wizard
  // isn't brought forward.
  if (!TakeWorkingCopy(links_.Model.TriggerList, mode, trigger, Trigger{}, working_, current_)) {
    return;
  }
  mode_ = mode;
  LoadTriggerWizard();
  BringForward(*this);
}

// Fills the controls from working_ and then records what they show. It runs on every opening, so
// nothing from the previous trigger may survive in a control or a kept value.
void TriggerWizardDialog::LoadTriggerWizard() {
  const Catalogue& c = links_.Tables;
  const Scenario& s = links_.Model;
  // A longer name the file holds is shown whole, not cut by the field.
  NameEdit->setMaxLength(std::max(7, static_cast<int>(working_.Name.size())));
  // The name has no kept value: Collected stores whatever this field holds, so a cut text would
  // end up in the trigger.
  NameEdit->setText(Latin1Text(working_.Name));
  ::brindle::FillParamChoice(*CountryCombo, nullptr, c, s, working_.House, ParamKind::House, false);
  SelectPosition(RepeatableCombo, working_.RepeatKind);
  SelectPosition(WhenToActivateCombo, working_.Activation);
  ::brindle::FillParamChoice(*FirstEventCombo, nullptr, c, s, working_.Event1.Type,
                             ParamKind::EventType, false);
  ::brindle::FillParamChoice(*SecondEventCombo, nullptr, c, s, working_.Event2.Type,
                             ParamKind::EventType, false);
  // Reads the type from the event lists, not from working_, so both lists have to be filled by
  // now.
  ShowEventParams(0);
  ShowEventParams(1);
  ::brindle::FillParamChoice(*FirstActionCombo, nullptr, c, s, working_.Action1.Type,
                             ParamKind::ActionType, false);
  ::brindle::FillParamChoice(*SecondActionCombo, nullptr, c, s, working_.Action2.Type,
                             ParamKind::ActionType, false);
  ShowActionParams(0);
  ShowActionParams(1);
  SelectPosition(ActionsToActivateCombo, working_.ActionsToFire);
  // Called directly because setting the index in code doesn't emit activated.
  actionsToActivateChosen();
  for (QComboBox* box :
       {CountryCombo, FirstEventCombo, SecondEventCombo, FirstActionCombo, SecondActionCombo})
    WidenPopup(*box);
  // Each pair holds what the control shows and what the trigger stores. If a control can't
  // represent the stored value, leaving it untouched still gives the stored value back. This has
  // to follow all filling, or the remembered value would be that of the previous content.
  keptHouse_.Remember(PositionOf(CountryCombo), working_.House);
  keptRepeat_.Remember(PositionOf(RepeatableCombo), working_.RepeatKind);
  keptActivation_.Remember(PositionOf(WhenToActivateCombo), working_.Activation);
  keptActions_.Remember(PositionOf(ActionsToActivateCombo), working_.ActionsToFire);
  keptTypes_[0].Remember(PositionOf(FirstEventCombo), working_.Event1.Type);
  keptTypes_[1].Remember(PositionOf(SecondEventCombo), working_.Event2.Type);
  keptTypes_[2].Remember(PositionOf(FirstActionCombo), working_.Action1.Type);
  keptTypes_[3].Remember(PositionOf(SecondActionCombo), working_.Action2.Type);
  for (int e = 0; e < 2; ++e) {
    for (int j = 0; j < 2; ++j) {
      ParamRow& row = EventParams[e][j];
      // The kind is remembered along with the value, because RowValue uses the kept value only
      // while the row still has this kind.
      row.LoadedKind = row.Kind;
      row.Kept.Remember(ParamRowValue(*row.Field, row.Kind),
                        EventParam(e == 0 ? working_.Event1 : working_.Event2, j));
    }
  }
  for (int a = 0; a < 2; ++a) {
    for (int j = 0; j < 3; ++j) {
      ParamRow& row = ActionParams[a][j];
      row.LoadedKind = row.Kind;
      row.Kept.Remember(ParamRowValue(*row.Field, row.Kind),
                        ActionParam(a == 0 ? working_.Action1 : working_.Action2, j));
    }
  }
}

// The kept value counts only for the kind it was loaded with. Suppose a row showed -1 for a stored
// 50: after a switch to another kind, an empty choice must give -1, not the old 50.
int32_t TriggerWizardDialog::RowValue(const ParamRow& row) const {
  const int32_t shown = ParamRowValue(*row.Field, row.Kind);
  return row.Kind == row.LoadedKind ? row.Kept.Take(shown) : shown;
}

void TriggerWizardDialog::FillRow(ParamRow& row, ParamKind kind, int32_t value) {
  // Has to match what the field is filled with, as RowValue later interprets the field by this
  // kind.
  row.Kind = kind;
  row.Field->Fill(links_.Tables, links_.Model, value, kind, true);
  DescribeReferenceChoice(*row.Field->Choice(), kind, links_.Tables, links_.Model);
  WidenPopup(*row.Field->Choice());
  // A parameter the type does not use shows which one it is rather than a bare "Parameter:".
  row.Caption->setText(kind == ParamKind::None ? UnusedCaption(row.Number)
                                               : Latin1Text(ParamKindLabel(links_.Tables, kind)));
}

// Refills an event's parameter rows for the type now chosen in its list. The values come from
// working_, so whatever the rows showed before the call is replaced.
void TriggerWizardDialog::ShowEventParams(int event) {
  const Catalogue& c = links_.Tables;
  TriggerEvent& stored = event == 0 ? working_.Event1 : working_.Event2;
  const int type = EntryNamed(c.EventTypeTable, event == 0 ? FirstEventCombo : SecondEventCombo);
  for (int j = 0; j < 2; ++j) {
    // A stored type the catalogue lacks: its values stay visible as plain numbers.
    ParamKind kind = type < 0 ? ParamKind::Number : TriggerParamKind(c, true, type, j + 1);
    FillRow(EventParams[event][j], kind, EventParam(stored, j));
  }
}

void TriggerWizardDialog::ShowActionParams(int action) {
  const Catalogue& c = links_.Tables;
  TriggerAction& stored = action == 0 ? working_.Action1 : working_.Action2;
  const int type =
      EntryNamed(c.ActionTypeTable, action == 0 ? FirstActionCombo : SecondActionCombo);
  for (int j = 0; j < 3; ++j) {
    // Parameters count from 1 in this call but from 0 in ActionParam. The flag is false for
    // actions and true for events.
    ParamKind kind = type < 0 ? ParamKind::Number : TriggerParamKind(c, false, type, j + 1);
    FillRow(ActionParams[action][j], kind, ActionParam(stored, j));
  }
}

void TriggerWizardDialog::actionsToActivateChosen() {
  // Only index 0 hides the second lists. With an unknown stored value, or with nothing chosen,
  // they stay visible.
  const bool second = ActionsToActivateCombo->currentIndex() != 0;
  SecondEventCombo->setVisible(second);
  SecondActionCombo->setVisible(second);
}

// Starts from working_, so any field without a control keeps its value. working_ itself isn't
// changed, and untouched controls give back the stored values through their kept pairs.
Trigger TriggerWizardDialog::Collected() const {
  Trigger t = working_;
  t.Name = Latin1Bytes(NameEdit->text());
  t.House = keptHouse_.Take(PositionOf(CountryCombo));
  t.RepeatKind = keptRepeat_.Take(PositionOf(RepeatableCombo));
  t.Activation = keptActivation_.Take(PositionOf(WhenToActivateCombo));
  t.ActionsToFire = keptActions_.Take(PositionOf(ActionsToActivateCombo));
  t.Event1.Type = keptTypes_[0].Take(PositionOf(FirstEventCombo));
  t.Event2.Type = keptTypes_[1].Take(PositionOf(SecondEventCombo));
  for (int j = 0; j < 2; ++j) {
    EventParam(t.Event1, j) = RowValue(EventParams[0][j]);
    EventParam(t.Event2, j) = RowValue(EventParams[1][j]);
  }
  t.Action1.Type = keptTypes_[2].Take(PositionOf(FirstActionCombo));
  t.Action2.Type = keptTypes_[3].Take(PositionOf(SecondActionCombo));
  for (int j = 0; j < 3; ++j) {
    ActionParam(t.Action1, j) = RowValue(ActionParams[0][j]);
    ActionParam(t.Action2, j) = RowValue(ActionParams[1][j]);
  }
  return t;
}

void TriggerWizardDialog::confirm() {
  // Stored is emitted only when ConfirmWizard reports success, so the list isn't refilled
  // otherwise.
  if (ConfirmWizard(*this, links_, kTriggerEdits, mode_, current_, Collected())) emit Stored();
}

// Uses hide because closeEvent ignores the event, so close would leave the wizard open. There is
// nothing to undo: the controls and working_ are separate from the model.
void TriggerWizardDialog::cancel() { hide(); }

void TriggerWizardDialog::showHelp() { ShowWizardHelp(links_, kTriggerHelpTopic); }

void TriggerWizardDialog::CheckStillValid() {
  HideIfRecordGone(*this, links_.Model.TriggerList, mode_, current_);
}

void TriggerWizardDialog::closeEvent(QCloseEvent* event) {
  // No close box: the wizard is left through OK or Cancel.
  event->ignore();
}

TriggerListPage::TriggerListPage(EditorLinks links, TriggerWizardDialog& wizard, QWidget* parent)
    : RecordListPage(std::move(links), kTriggerColumnWidths, 13, "Delete Trigger", parent),
      wizard_(wizard) {
  MakeFilter();
  const QStringList headers{"Name",   "Rep.",    "Country", "Event1",
                            "Event2", "Action1", "Action2", "Links"};
  TriggerListView =
      MakeList("TriggerL", headers, "References to this trigger, cleared when it is deleted");
  TriggerListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NewTriggerButton = MakeButton(this, "NewTriggerB", "New Trigger", "Add a new Trigger");
  EditTriggerButton = MakeButton(this, "EditTriggerB", "Edit Trigger", "Edit the chosen Trigger");
  CopyTriggerButton = MakeButton(this, "CopyTriggerB", "Copy Trigger", "Copy the chosen Trigger");
  DeleteTriggerButton =
      MakeButton(this, "DeleteTriggerB", "Delete Trigger", "Delete the chosen Trigger");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b :
       {NewTriggerButton, EditTriggerButton, CopyTriggerButton, DeleteTriggerButton}) {
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FilterEdit);
  layout->addWidget(TriggerListView, 1);
  layout->addLayout(buttons);

  // The buttons and the list exist by this point, and the first fill comes last, once everything
  // it touches is in place.
  ConnectControls(NewTriggerButton, EditTriggerButton, CopyTriggerButton, DeleteTriggerButton);
  connect(&wizard_, &TriggerWizardDialog::Stored, this, &TriggerListPage::RefreshTriggerList);
  RefreshTriggerList();
}

// Counts the references of all triggers once per refill, which spares FillRow a separate count for
// each row.
void TriggerListPage::PrepareRows() {
  linkCounts_ = TriggerReferenceCounts(links_.Model, links_.Tables);
}

void TriggerListPage::FillRow(QTreeWidgetItem& row, int index) const {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  const Trigger& t = s.TriggerList.Items(index);
  row.setText(0, Latin1Text(t.Name));
  row.setText(1, QString::number(t.RepeatKind));
  // A house outside the country range is shown as its number, and the check also guards the table
  // index.
  row.setText(2, t.House >= 0 && t.House < kCountryCount
                     ? Latin1Text(c.HouseTable[static_cast<size_t>(t.House)].Display)
                     : QString::number(t.House));
  row.setText(3, TypeName(c.EventTypeTable, t.Event1.Type));
  row.setText(4, TypeName(c.EventTypeTable, t.Event2.Type));
  row.setText(5, TypeName(c.ActionTypeTable, t.Action1.Type));
  row.setText(6, TypeName(c.ActionTypeTable, t.Action2.Type));
  // An index beyond the counted ones gets its own count, so the column is right even when the
  // counts are shorter than the list.
  const bool counted = index < static_cast<int>(linkCounts_.size());
  row.setText(7, QString::number(counted ? linkCounts_[static_cast<size_t>(index)]
                                         : TriggerReferenceCount(s, c, index)));
  row.setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
}

// Jumps to a trigger's row. An index outside the list is dropped before the page is revealed, so a
// stale reference doesn't switch pages.
void TriggerListPage::ShowTrigger(int index) {
  if (index < 0 || index >= links_.Model.TriggerList.Count()) return;
  if (RevealPage) RevealPage();
  if (TriggerListView->topLevelItemCount() != links_.Model.TriggerList.Count())
    RefreshTriggerList();
  QTreeWidgetItem* row = TriggerListView->topLevelItem(index);
  // The filter hides rows without removing them, so the index still finds the row; clearing the
  // filter is meant to bring it back into view.
  if (row != nullptr && row->isHidden()) FilterEdit->clear();
  // Reached with no row, or with one still hidden after the filter was cleared: the user gets a
  // message and the selection stays as it was.
  if (row == nullptr || row->isHidden()) {
    links_.Messages.ShowCatalogueMessage(24, kIconQuestion | kStyleOk);
    return;
  }
  TriggerListView->setCurrentItem(row);
  row->setSelected(true);
  TriggerListView->scrollToItem(row);
  TriggerListView->setFocus();
  // current_ isn't set here; the comparison checks that the page's selection has really followed
  // to the requested trigger.
  if (current_ != index) links_.Messages.ShowCatalogueMessage(24, kIconQuestion | kStyleOk);
}

void TriggerListPage::CloseWizard() {
  // Goes through cancel, so pending edits are dropped without a history step.
  if (wizard_.isVisible()) wizard_.cancel();
}

void TriggerListPage::DeleteRecord(EditStep& step, int index) {
  // The step comes from the caller, so removing the trigger and clearing the references to it
  // belong to the same step of the history.
  DeleteTriggerEverywhere(links_.Model, step, links_.Tables, index);
}

}  // namespace brindle
