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
const std::vector<int> kTriggerColumnWidths{50, 35, 90, 110, 100, 100, 100, 40};

// The position a list shows, -1 when nothing is chosen.
int32_t PositionOf(const QComboBox* box) { return box->currentIndex(); }

void SelectPosition(QComboBox* box, int32_t position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

// Stored parameter n (0-based) of an event or an action.
int32_t& EventParam(TTriggerEvent& e, int n) { return n == 0 ? e.Param1 : e.Param2; }
int32_t& ActionParam(TTriggerAction& a, int n) {
  return n == 0 ? a.Param1 : n == 1 ? a.Param2 : a.Param3;
}

bool SameEvent(const TTriggerEvent& a, const TTriggerEvent& b) {
  return a.Type == b.Type && a.Param1 == b.Param1 && a.Param2 == b.Param2;
}
bool SameAction(const TTriggerAction& a, const TTriggerAction& b) {
  return a.Type == b.Type && a.Param1 == b.Param1 && a.Param2 == b.Param2 && a.Param3 == b.Param3;
}
bool SameTrigger(const TTriggers& a, const TTriggers& b) {
  return a.Name == b.Name && a.RepeatKind == b.RepeatKind && a.House == b.House &&
         a.Activation == b.Activation && a.ActionsToFire == b.ActionsToFire &&
         SameEvent(a.Event1, b.Event1) && SameEvent(a.Event2, b.Event2) &&
         SameAction(a.Action1, b.Action1) && SameAction(a.Action2, b.Action2);
}

// The entry of a table whose name equals the chosen text exactly, first match; -1 for none.
template <class Table>
int EntryNamed(const Table& table, const QComboBox* box) {
  if (box->currentIndex() < 0) return -1;
  const std::string chosen = Latin1Bytes(box->currentText());
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].Name == chosen) return static_cast<int>(i);
  }
  return -1;
}

const RecordEdits<TTriggerData, TTriggers> kTriggerEdits{
    &Scenario::TriggerList,
    SameTrigger,
    InsertTrigger,
    ReplaceTrigger,
    {"", "New Trigger", "Edit Trigger", "Copy Trigger"}};

template <class Table>
QString TypeName(const Table& table, int32_t type) {
  if (type < 0 || type >= static_cast<int32_t>(table.size())) return QString::number(type);
  return Latin1Text(table[static_cast<size_t>(type)].Name);
}

}  // namespace

int32_t ParamRowValue(const TParamField& row, ParamKind kind) {
  const QLineEdit* field = row.Field();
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

TForm5::TForm5(EditorLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  setObjectName("TForm5");
  setWindowTitle("Trigger Wizard");
  setModal(false);

  auto* general = new QGroupBox("General:", this);
  NameE = new QLineEdit(general);
  NameE->setObjectName("NameE");
  NameE->setMaxLength(7);
  NameE->setToolTip("Name for Trigger (max. 5 characters!)");
  RepeatableC = MakeChoice(general, "RepeatableC", "Should this Trigger be repeated?",
                           {"Non Repeating", "Once for all Targs", "Free Repeater"});
  CountryC = MakeChoice(general, "CountryC", "Owner of Trigger");
  auto* g = new QGridLayout(general);
  g->addWidget(new QLabel("Name:", general), 0, 0);
  g->addWidget(NameE, 0, 1);
  g->addWidget(new QLabel("Repeatable", general), 1, 0);
  g->addWidget(RepeatableC, 1, 1);
  g->addWidget(new QLabel("Country:", general), 2, 0);
  g->addWidget(CountryC, 2, 1);

  auto* activation = new QGroupBox("Activation:", this);
  WhenToActivateC =
      MakeChoice(activation, "WhenToActivateC", "Condition to activate this Trigger",
                 {"Only Event1", "Event1 & Event2", "Event1 or Event2", "E1>A1 or E2>A2"});
  ActionsToActivateC = MakeChoice(activation, "ActionsToActivateC", "Actions to be fired",
                                  {"Action1", "Action1 & Action2"});
  auto* a = new QGridLayout(activation);
  a->addWidget(new QLabel("Event:", activation), 0, 0);
  a->addWidget(WhenToActivateC, 0, 1);
  a->addWidget(new QLabel("Active Trigger:", activation), 1, 0);
  a->addWidget(ActionsToActivateC, 1, 1);

  // The captions take the room of the longest kind's name, so the wizard keeps its size
  // whatever kinds the chosen types have.
  int captionWidth = 0;
  for (const std::string& label : links_.Tables.ParamKindLabels) {
    captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(Latin1Text(label)));
  }
  captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(UnusedCaption(3)));
  auto makeGroup = [this, captionWidth](const QString& title, QComboBox*& typeChoice,
                                        const char* typeName, ParamRow* rows, int count,
                                        const char* captionPrefix, const char* fieldPrefix) {
    auto* group = new QGroupBox(title, this);
    typeChoice = MakeChoice(group, typeName, "");
    auto* layout = new QGridLayout(group);
    layout->addWidget(typeChoice, 0, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    for (int j = 0; j < count; ++j) {
      ParamRow& row = rows[j];
      row.Caption = new QLabel(UnusedCaption(j + 1), group);
      row.Caption->setMinimumWidth(captionWidth + 4);
      row.Number = j + 1;
      row.Caption->setObjectName(QString("%1Param%2").arg(captionPrefix).arg(j + 1));
      row.Field = new TParamField(group);
      row.Field->Choice()->setObjectName(QString("%1%2C").arg(fieldPrefix).arg(j + 1));
      row.Field->Field()->setObjectName(QString("%1%2E").arg(fieldPrefix).arg(j + 1));
      row.Field->Choice()->setMinimumContentsLength(16);
      row.Field->Choice()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      layout->addWidget(row.Caption, j + 1, 0);
      layout->addWidget(row.Field, j + 1, 1);
    }
    return group;
  };
  QGroupBox* event1 = makeGroup("Event 1:", Event1C, "Event1C", EventPar[0], 2, "E1", "EventPar1");
  QGroupBox* event2 = makeGroup("Event 2:", Event2C, "Event2C", EventPar[1], 2, "E2", "EventPar2");
  QGroupBox* action1 =
      makeGroup("Action 1:", Action1C, "Action1C", ActionPar[0], 3, "A1", "ActionPar1");
  QGroupBox* action2 =
      makeGroup("Action 2:", Action2C, "Action2C", ActionPar[1], 3, "A2", "ActionPar2");

  OKB = MakeButton(this, "OKB", "OK", "Edit/Add Trigger");
  CancelB = MakeButton(this, "CancelB", "Cancel", "Cancel operation");
  HelpB = MakeButton(this, "HelpB", "Help", "Help");
  OKB->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(general, 0, 0);
  grid->addWidget(activation, 0, 1);
  grid->addWidget(event1, 1, 0);
  grid->addWidget(event2, 1, 1);
  grid->addWidget(action1, 2, 0);
  grid->addWidget(action2, 2, 1);
  LayOutWizard(*this, grid, OKB, CancelB, HelpB);
  // Lists as wide as a usual name, not as their longest item: the wizard's size stays the same
  // whatever is chosen, and the open list shows its longest item whole.
  for (QComboBox* box : findChildren<QComboBox*>()) {
    if (box->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow) continue;
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
  }

  connect(Event1C, &QComboBox::activated, this, &TForm5::Event1CChange);
  connect(Event2C, &QComboBox::activated, this, &TForm5::Event2CChange);
  connect(Action1C, &QComboBox::activated, this, &TForm5::Action1CChange);
  connect(Action2C, &QComboBox::activated, this, &TForm5::Action2CChange);
  connect(ActionsToActivateC, &QComboBox::activated, this, &TForm5::ActionsToActivateCChange);
  connect(OKB, &QPushButton::clicked, this, &TForm5::OKBClick);
  connect(CancelB, &QPushButton::clicked, this, &TForm5::CancelBClick);
  connect(HelpB, &QPushButton::clicked, this, &TForm5::HelpBClick);
}

void TForm5::OpenTriggerWizard(int mode, int trigger) {
  if (!TakeWorkingCopy(links_.Model.TriggerList, mode, trigger, TTriggers{}, working_, current_)) {
    return;
  }
  mode_ = mode;
  LoadTriggerWizard();
  BringForward(*this);
}

void TForm5::LoadTriggerWizard() {
  const Catalogue& c = links_.Tables;
  const Scenario& s = links_.Model;
  NameE->setText(Latin1Text(working_.Name));
  ::brindle::FillParamChoice(*CountryC, nullptr, c, s, working_.House, ParamKind::House, false);
  SelectPosition(RepeatableC, working_.RepeatKind);
  SelectPosition(WhenToActivateC, working_.Activation);
  ::brindle::FillParamChoice(*Event1C, nullptr, c, s, working_.Event1.Type, ParamKind::EventType,
                             false);
  ::brindle::FillParamChoice(*Event2C, nullptr, c, s, working_.Event2.Type, ParamKind::EventType,
                             false);
  ShowEventParams(0);
  ShowEventParams(1);
  ::brindle::FillParamChoice(*Action1C, nullptr, c, s, working_.Action1.Type, ParamKind::ActionType,
                             false);
  ::brindle::FillParamChoice(*Action2C, nullptr, c, s, working_.Action2.Type, ParamKind::ActionType,
                             false);
  ShowActionParams(0);
  ShowActionParams(1);
  SelectPosition(ActionsToActivateC, working_.ActionsToFire);
  ActionsToActivateCChange();
  for (QComboBox* box : {CountryC, Event1C, Event2C, Action1C, Action2C}) WidenPopup(*box);
}

void TForm5::FillRow(ParamRow& row, ParamKind kind, int32_t value) {
  row.Kind = kind;
  row.Field->Fill(links_.Tables, links_.Model, value, kind, true);
  DescribeReferenceChoice(*row.Field->Choice(), kind, links_.Tables, links_.Model);
  WidenPopup(*row.Field->Choice());
  // A parameter the type does not use shows which one it is rather than a bare "Parameter:".
  row.Caption->setText(kind == ParamKind::None ? UnusedCaption(row.Number)
                                               : Latin1Text(ParamKindLabel(links_.Tables, kind)));
}

void TForm5::ShowEventParams(int event) {
  const Catalogue& c = links_.Tables;
  TTriggerEvent& stored = event == 0 ? working_.Event1 : working_.Event2;
  const int type = EntryNamed(c.EventTypeTable, event == 0 ? Event1C : Event2C);
  for (int j = 0; j < 2; ++j) {
    // A stored type the catalogue lacks: its values stay visible as plain numbers.
    ParamKind kind = type < 0 ? ParamKind::Number : TriggerParamKind(c, true, type, j + 1);
    FillRow(EventPar[event][j], kind, EventParam(stored, j));
  }
}

void TForm5::ShowActionParams(int action) {
  const Catalogue& c = links_.Tables;
  TTriggerAction& stored = action == 0 ? working_.Action1 : working_.Action2;
  const int type = EntryNamed(c.ActionTypeTable, action == 0 ? Action1C : Action2C);
  for (int j = 0; j < 3; ++j) {
    ParamKind kind = type < 0 ? ParamKind::Number : TriggerParamKind(c, false, type, j + 1);
    FillRow(ActionPar[action][j], kind, ActionParam(stored, j));
  }
}

void TForm5::ActionsToActivateCChange() {
  const bool second = ActionsToActivateC->currentIndex() != 0;
  Event2C->setVisible(second);
  Action2C->setVisible(second);
}

TTriggers TForm5::Collected() const {
  TTriggers t = working_;
  t.Name = Latin1Bytes(NameE->text());
  t.House = PositionOf(CountryC);
  t.RepeatKind = PositionOf(RepeatableC);
  t.Activation = PositionOf(WhenToActivateC);
  t.ActionsToFire = PositionOf(ActionsToActivateC);
  t.Event1.Type = PositionOf(Event1C);
  t.Event2.Type = PositionOf(Event2C);
  for (int j = 0; j < 2; ++j) {
    EventParam(t.Event1, j) = ParamRowValue(*EventPar[0][j].Field, EventPar[0][j].Kind);
    EventParam(t.Event2, j) = ParamRowValue(*EventPar[1][j].Field, EventPar[1][j].Kind);
  }
  t.Action1.Type = PositionOf(Action1C);
  t.Action2.Type = PositionOf(Action2C);
  for (int j = 0; j < 3; ++j) {
    ActionParam(t.Action1, j) = ParamRowValue(*ActionPar[0][j].Field, ActionPar[0][j].Kind);
    ActionParam(t.Action2, j) = ParamRowValue(*ActionPar[1][j].Field, ActionPar[1][j].Kind);
  }
  return t;
}

void TForm5::OKBClick() {
  std::optional<EditStep> step = WizardStep(links_, kTriggerEdits, mode_, current_, Collected());
  if (!step) return;
  hide();
  if (!step->Empty()) links_.Commit(std::move(*step));
  emit Stored();
}

void TForm5::CancelBClick() { hide(); }

void TForm5::HelpBClick() {
  if (links_.ShowHelp) links_.ShowHelp(kTriggerHelpTopic);
}

void TForm5::CheckStillValid() {
  if (isVisible() && mode_ == kWizardEdit && current_ >= links_.Model.TriggerList.Count()) {
    hide();
  }
}

void TForm5::closeEvent(QCloseEvent* event) {
  // No close box: the wizard is left through OK or Cancel.
  event->ignore();
}

TTriggerListPage::TTriggerListPage(EditorLinks links, TForm5& wizard, QWidget* parent)
    : TRecordListPage(std::move(links), kTriggerColumnWidths, 13, "Delete Trigger", parent),
      wizard_(wizard) {
  MakeFilter();
  const QStringList headers{"Name",   "Rep.",    "Country", "Event1",
                            "Event2", "Action1", "Action2", "Links"};
  TriggerL =
      MakeList("TriggerL", headers, "References to this trigger, cleared when it is deleted");
  TriggerL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NewTriggerB = MakeButton(this, "NewTriggerB", "New Trigger", "Add a new Trigger");
  EditTriggerB = MakeButton(this, "EditTriggerB", "Edit Trigger", "Edit the chosen Trigger");
  CopyTriggerB = MakeButton(this, "CopyTriggerB", "Copy Trigger", "Copy the chosen Trigger");
  DeleteTriggerB =
      MakeButton(this, "DeleteTriggerB", "Delete Trigger", "Delete the chosen Trigger");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {NewTriggerB, EditTriggerB, CopyTriggerB, DeleteTriggerB}) {
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FilterE);
  layout->addWidget(TriggerL, 1);
  layout->addLayout(buttons);

  ConnectControls(NewTriggerB, EditTriggerB, CopyTriggerB, DeleteTriggerB);
  connect(&wizard_, &TForm5::Stored, this, &TTriggerListPage::RefreshTriggerList);
  RefreshTriggerList();
}

void TTriggerListPage::FillRow(QTreeWidgetItem& row, int index) const {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  const TTriggers& t = s.TriggerList.Items(index);
  row.setText(0, Latin1Text(t.Name));
  row.setText(1, QString::number(t.RepeatKind));
  row.setText(2, t.House >= 0 && t.House < kCountryCount
                     ? Latin1Text(c.HouseTable[static_cast<size_t>(t.House)].Display)
                     : QString::number(t.House));
  row.setText(3, TypeName(c.EventTypeTable, t.Event1.Type));
  row.setText(4, TypeName(c.EventTypeTable, t.Event2.Type));
  row.setText(5, TypeName(c.ActionTypeTable, t.Action1.Type));
  row.setText(6, TypeName(c.ActionTypeTable, t.Action2.Type));
  row.setText(7, QString::number(TriggerReferenceCount(s, c, index)));
  row.setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
}

void TTriggerListPage::ShowTrigger(int index) {
  if (index < 0 || index >= links_.Model.TriggerList.Count()) return;
  if (RevealPage) RevealPage();
  if (TriggerL->topLevelItemCount() != links_.Model.TriggerList.Count()) RefreshTriggerList();
  QTreeWidgetItem* row = TriggerL->topLevelItem(index);
  if (row != nullptr && row->isHidden()) FilterE->clear();
  if (row == nullptr || row->isHidden()) {
    links_.Messages.ShowCatalogueMessage(24, kIconQuestion | kStyleOk);
    return;
  }
  TriggerL->setCurrentItem(row);
  row->setSelected(true);
  TriggerL->scrollToItem(row);
  TriggerL->setFocus();
  if (current_ != index) links_.Messages.ShowCatalogueMessage(24, kIconQuestion | kStyleOk);
}

void TTriggerListPage::CloseWizard() {
  if (wizard_.isVisible()) wizard_.CancelBClick();
}

void TTriggerListPage::DeleteRecord(EditStep& step, int index) {
  DeleteTriggerEverywhere(links_.Model, step, links_.Tables, index);
}

}  // namespace brindle
