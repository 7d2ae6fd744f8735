#include "editors/team_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/editor_controls.h"
#include "editors/record_wizard.h"
#include "editors/reference_choices.h"
#include "model/scenario_edits.h"
#include "model/trigger_edits.h"

namespace brindle {
namespace {

constexpr int kTeamHelpTopic = 12;
const std::vector<int> kTeamColumnWidths{60, 110, 60, 70, 80, 40};

struct FlagBox {
  uint8_t Bit;
  QCheckBox* TForm2::*Box;
};
constexpr FlagBox kFlagBoxes[] = {{16, &TForm2::ReplaceC},
                                  {8, &TForm2::DuplicateC},
                                  {4, &TForm2::AutocreateC},
                                  {2, &TForm2::RegardlessC},
                                  {1, &TForm2::EvasiveC}};

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  return box;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, const char* hint) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(low, high);
  spin->setToolTip(hint);
  return spin;
}

// The units and the actions groups: what to add and how many or which value above the group's
// list, Add and Delete below it.
void LayOutEntryGroup(QGroupBox& group, const char* whatCaption, QWidget* what,
                      const char* valueCaption, QWidget* value, QListWidget* list, QPushButton* add,
                      QPushButton* remove) {
  auto* grid = new QGridLayout(&group);
  grid->addWidget(new QLabel(whatCaption, &group), 0, 0);
  grid->addWidget(what, 0, 1);
  grid->addWidget(new QLabel(valueCaption, &group), 1, 0);
  grid->addWidget(value, 1, 1);
  grid->addWidget(list, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  grid->addLayout(buttons, 3, 0, 1, 2);
}

// A line split at ">": exactly two fields, a trailing ">" giving an empty value (the shown text
// of a value-less action), so such a line still reads back as its own action.
std::optional<std::pair<std::string, std::string>> LineFields(const QString& line) {
  const std::string text = Latin1Bytes(line);
  std::vector<std::string> fields = SplitFields(text, '>');
  if (fields.size() == 1 && !text.empty() && text.back() == '>') fields.emplace_back();
  if (fields.size() != 2) return std::nullopt;
  return std::make_pair(fields[0], fields[1]);
}

bool SameTeam(const TTeams& a, const TTeams& b) {
  return a.Name == b.Name && a.House == b.House && a.Priority == b.Priority &&
         a.PassValue == b.PassValue && a.Copies == b.Copies && a.Waypoint == b.Waypoint &&
         a.Trigger == b.Trigger && a.TeamFlags == b.TeamFlags && a.UnitCount == b.UnitCount &&
         a.ActionCount == b.ActionCount && a.UnitTypes == b.UnitTypes &&
         a.UnitNumbers == b.UnitNumbers && a.ActionTypes == b.ActionTypes &&
         a.ActionValues == b.ActionValues;
}

const RecordEdits<TTeamData, TTeams> kTeamEdits{&Scenario::TeamList,
                                                SameTeam,
                                                InsertTeam,
                                                ReplaceTeam,
                                                {"", "New Team", "Edit Team", "Copy Team"}};

}  // namespace

std::string TeamUnitLine(int32_t number, std::string_view display) {
  return std::to_string(number) + ">" + std::string(display);
}

std::string TeamActionLine(const Catalogue& c, const Scenario& s, int32_t type, int32_t value) {
  if (type < 0 || type >= static_cast<int32_t>(c.TeamActionTable.size())) {
    return std::to_string(type) + ">" + std::to_string(value);
  }
  const TeamActionEntry& entry = c.TeamActionTable[static_cast<size_t>(type)];
  return entry.Name + ">" + ParamDisplayText(c, s, entry.Kind, value);
}

void ShowTeamDetails(QListWidget& units, QListWidget& actions, const Catalogue& c,
                     const Scenario& s, const TTeams& team) {
  units.clear();
  actions.clear();
  for (int i = 1; i <= team.UnitCount && i <= kTeamEntryMax; ++i) {
    const int32_t type = team.UnitTypes[static_cast<size_t>(i)];
    const std::string display = type >= 0 && type < kObjectTypeCount
                                    ? c.ObjectTypeTable[static_cast<size_t>(type)].Display
                                    : std::to_string(type);
    units.addItem(Latin1Text(TeamUnitLine(team.UnitNumbers[static_cast<size_t>(i)], display)));
  }
  for (int i = 1; i <= team.ActionCount && i <= kTeamEntryMax; ++i) {
    auto at = static_cast<size_t>(i);
    actions.addItem(Latin1Text(TeamActionLine(c, s, team.ActionTypes[at], team.ActionValues[at])));
  }
}

void ReadTeamLines(TTeams& team, const Catalogue& c, const QListWidget& units,
                   const QListWidget& actions) {
  const int unitLines = std::min(units.count(), kTeamEntryMax);
  for (int j = 1; j <= unitLines; ++j) {
    auto fields = LineFields(units.item(j - 1)->text());
    if (!fields) continue;
    auto at = static_cast<size_t>(j);
    team.UnitNumbers[at] = ParseNumber(fields->first, 1);
    int found = FindInTable(c, TableId::ObjectType, FindMode::ByDisplay, fields->second)
                    .value_or(kObjectTypeCount);
    team.UnitTypes[at] = ParseBounded(ParamKind::ObjectTypeIndex, std::to_string(found));
  }
  team.UnitCount = static_cast<uint16_t>(unitLines);
  const int actionLines = std::min(actions.count(), kTeamEntryMax);
  for (int j = 1; j <= actionLines; ++j) {
    auto fields = LineFields(actions.item(j - 1)->text());
    if (!fields) continue;
    auto at = static_cast<size_t>(j);
    int a = FindInTable(c, TableId::TeamAction, FindMode::ByDisplay, fields->first)
                .value_or(static_cast<int>(c.TeamActionTable.size()));
    team.ActionTypes[at] = ParseBounded(ParamKind::TeamActionType, std::to_string(a));
    team.ActionValues[at] =
        ParamIndexOf(c, TeamActionKind(c, a), FindMode::ByDisplay, fields->second);
  }
  team.ActionCount = static_cast<uint16_t>(actionLines);
}

TForm2::TForm2(EditorLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  setObjectName("TForm2");
  setWindowTitle("TeamType Wizard");
  setModal(false);

  auto* general = new QGroupBox("General:", this);
  NameE = new QLineEdit(general);
  NameE->setObjectName("NameE");
  NameE->setMaxLength(7);
  NameE->setToolTip("Name for Team max. 5 characters!)");
  CountryC = MakeChoice(general, "CountryC", "Owner of this Team");
  auto* g = new QGridLayout(general);
  g->addWidget(new QLabel("Name:", general), 0, 0);
  g->addWidget(NameE, 0, 1);
  g->addWidget(new QLabel("Country:", general), 1, 0);
  g->addWidget(CountryC, 1, 1);

  auto* position = new QGroupBox("Position/Trigger:", this);
  WaypointC = MakeChoice(position, "WaypointC", "Waypoint where Team will appear");
  TriggerCheck = MakeCheck(position, "TriggerCheck", "Trigger:", "Use a trigger with this Team");
  TriggerCheck->setChecked(true);
  TriggerC = MakeChoice(position, "TriggerC", "Trigger connected with Team");
  auto* p = new QGridLayout(position);
  p->addWidget(new QLabel("Waypoint:", position), 0, 0);
  p->addWidget(WaypointC, 0, 1);
  p->addWidget(TriggerCheck, 1, 0);
  p->addWidget(TriggerC, 1, 1);
  p->setColumnStretch(1, 1);

  auto* production = new QGroupBox("Production:", this);
  ReplaceC = MakeCheck(production, "ReplaceC", "Replace", "Replace lost Units?");
  DuplicateC = MakeCheck(production, "DuplicateC", "Duplicate", "Produce a ready duplicate?");
  AutocreateC =
      MakeCheck(production, "AutocreateC", "Autocreate Team", "Produce this Team automatically?");
  RegardlessC = MakeCheck(production, "RegardlessC", "Ignore Enemy",
                          "Team ignores enemy attacks while moving");
  EvasiveC = MakeCheck(production, "EvasiveC", "Hide", "Team hides whenever possible");
  InstancesCE = MakeSpin(production, "InstancesCE", 0, 50, "Max. number of copies for this Team");
  PriorityE = MakeSpin(production, "PriorityE", 0, 50, "Priority of Team production");
  auto* r = new QGridLayout(production);
  // Three rows, so the wizard fits a small screen at a large font.
  r->addWidget(ReplaceC, 0, 0);
  r->addWidget(DuplicateC, 1, 0);
  r->addWidget(AutocreateC, 2, 0);
  r->addWidget(RegardlessC, 0, 1);
  r->addWidget(EvasiveC, 1, 1);
  r->addWidget(new QLabel("Copies:", production), 0, 2);
  r->addWidget(InstancesCE, 0, 3);
  r->addWidget(new QLabel("Priority:", production), 1, 2);
  r->addWidget(PriorityE, 1, 3);

  auto* unitsGroup = new QGroupBox("Units:", this);
  UnitsC = MakeChoice(unitsGroup, "UnitsC", "Choose Unit to add to Team");
  UnitsVE = MakeSpin(unitsGroup, "UnitsVE", 1, 200, "Number of Units to add");
  UnitsVE->setValue(1);
  UnitsL = new QListWidget(unitsGroup);
  UnitsL->setObjectName("UnitsL");
  UnitAddB = MakeButton(unitsGroup, "UnitAddB", "Add", "Add Unit to Team");
  UnitDeleteB = MakeButton(unitsGroup, "UnitDeleteB", "Delete", "Delete Unit from list");
  LayOutEntryGroup(*unitsGroup, "Unit:", UnitsC, "Number:", UnitsVE, UnitsL, UnitAddB, UnitDeleteB);

  auto* actionsGroup = new QGroupBox("Actions:", this);
  ActionsC = MakeChoice(actionsGroup, "ActionsC", "Action to do");
  Actions2 = new TParamField(actionsGroup);
  Actions2->Choice()->setObjectName("Actions2C");
  Actions2->Field()->setObjectName("ActionsE");
  Actions2->setToolTip("Value of the action");
  ActionsL = new QListWidget(actionsGroup);
  ActionsL->setObjectName("ActionsL");
  ActionAddB = MakeButton(actionsGroup, "ActionAddB", "Add", "Add action to list");
  ActionDeleteB = MakeButton(actionsGroup, "ActionDeleteB", "Delete", "Delete Action from list");
  LayOutEntryGroup(*actionsGroup, "Action:", ActionsC, "Value:", Actions2, ActionsL, ActionAddB,
                   ActionDeleteB);
  Actions2->Fill(links_.Tables, links_.Model, -1, ParamKind::None, true);

  OKB = MakeButton(this, "OKB", "OK", "Create/Edit Team");
  CancelB = MakeButton(this, "CancelB", "Cancel", "Cancel operation");
  HelpB = MakeButton(this, "HelpB", "Help", "Display help");
  OKB->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(general, 0, 0);
  grid->addWidget(position, 0, 1);
  grid->addWidget(production, 1, 0, 1, 2);
  grid->addWidget(unitsGroup, 2, 0);
  grid->addWidget(actionsGroup, 2, 1);
  LayOutWizard(*this, grid, OKB, CancelB, HelpB);

  connect(TriggerCheck, &QCheckBox::clicked, this, &TForm2::TriggerCheckClick);
  connect(UnitAddB, &QPushButton::clicked, this, &TForm2::UnitAddBClick);
  connect(UnitDeleteB, &QPushButton::clicked, this, &TForm2::UnitDeleteBClick);
  connect(ActionsC, &QComboBox::activated, this, &TForm2::ActionsCChange);
  connect(ActionAddB, &QPushButton::clicked, this, &TForm2::ActionAddBClick);
  connect(ActionDeleteB, &QPushButton::clicked, this, &TForm2::ActionDeleteBClick);
  connect(OKB, &QPushButton::clicked, this, &TForm2::OKBClick);
  connect(CancelB, &QPushButton::clicked, this, &TForm2::CancelBClick);
  connect(HelpB, &QPushButton::clicked, this, &TForm2::HelpBClick);
}

void TForm2::OpenTeamWizard(int mode, int team) {
  TTeams fresh;
  fresh.Priority = 7;
  if (!TakeWorkingCopy(links_.Model.TeamList, mode, team, std::move(fresh), working_, current_)) {
    return;
  }
  mode_ = mode;
  LoadTeamWizard();
  BringForward(*this);
}

void TForm2::LoadTeamWizard() {
  const Catalogue& c = links_.Tables;
  const Scenario& s = links_.Model;
  NameE->setText(Latin1Text(working_.Name));
  ::brindle::FillParamChoice(*CountryC, nullptr, c, s, working_.House, ParamKind::House, false);
  for (const FlagBox& f : kFlagBoxes) (this->*f.Box)->setChecked(working_.TeamFlags & f.Bit);
  InstancesCE->setValue(working_.Copies);
  PriorityE->setValue(working_.Priority);
  ::brindle::FillParamChoice(*WaypointC, nullptr, c, s, working_.Waypoint, ParamKind::Waypoint,
                             false);
  DescribeReferenceChoice(*WaypointC, ParamKind::Waypoint, c, s);
  TriggerCheck->setChecked(working_.Trigger != -1);
  FillTriggerChoice();
  ShowTeamDetails(*UnitsL, *ActionsL, c, s, working_);
  UnitsC->clear();
  for (const ObjectType& type : c.ObjectTypeTable) {
    // A slot the catalogue left empty is no unit to offer.
    if (type.Kind == kKindNone || type.Kind == kKindStructure) continue;
    UnitsC->addItem(Latin1Text(type.Display));
  }
  UnitsC->setCurrentIndex(-1);
  ActionsC->clear();
  for (const TeamActionEntry& action : c.TeamActionTable)
    ActionsC->addItem(Latin1Text(action.Name));
  ActionsC->setCurrentIndex(-1);
}

void TForm2::FillTriggerChoice() {
  TriggerC->setEnabled(TriggerCheck->isChecked());
  ::brindle::FillParamChoice(*TriggerC, nullptr, links_.Tables, links_.Model, working_.Trigger,
                             ParamKind::Trigger, false);
  DescribeReferenceChoice(*TriggerC, ParamKind::Trigger, links_.Tables, links_.Model);
  WidenPopup(*TriggerC);
}

void TForm2::TriggerCheckClick() {
  if (TriggerCheck->isChecked()) {
    if (working_.Trigger == -1) working_.Trigger = 0;
  } else {
    working_.Trigger = -1;
  }
  FillTriggerChoice();
}

void TForm2::UnitAddBClick() {
  if (UnitsC->currentIndex() < 0 || UnitsL->count() >= kTeamEntryMax) return;
  UnitsL->addItem(Latin1Text(TeamUnitLine(UnitsVE->value(), Latin1Bytes(UnitsC->currentText()))));
}

void TForm2::UnitDeleteBClick() {
  const int row = UnitsL->currentRow();
  if (row >= 0 && UnitsL->currentItem()->isSelected()) delete UnitsL->takeItem(row);
}

void TForm2::ActionsCChange() {
  const int selected = ActionsL->currentRow();
  const int r = selected >= 0 && ActionsL->currentItem()->isSelected() ? selected : 0;
  const std::string chosen = Latin1Bytes(ActionsC->currentText());
  int entry = -1;
  for (size_t i = 0; i < links_.Tables.TeamActionTable.size(); ++i) {
    if (links_.Tables.TeamActionTable[i].Name == chosen) {
      entry = static_cast<int>(i);
      break;
    }
  }
  const ParamKind kind = TeamActionKind(links_.Tables, entry);
  const int32_t value =
      r + 1 <= kTeamEntryMax ? working_.ActionValues[static_cast<size_t>(r + 1)] : -1;
  Actions2->Fill(links_.Tables, links_.Model, value, kind, true);
  DescribeReferenceChoice(*Actions2->Choice(), kind, links_.Tables, links_.Model);
}

void TForm2::ActionAddBClick() {
  if (ActionsC->currentIndex() < 0 || ActionsL->count() >= kTeamEntryMax) return;
  QString value = Actions2->Field()->isVisibleTo(Actions2) ? Actions2->Field()->text() : QString();
  if (value.isEmpty() && Actions2->Choice()->isVisibleTo(Actions2)) {
    value = PlainChoiceText(*Actions2->Choice());
  }
  if (value.isEmpty()) value = QStringLiteral("-1");
  ActionsL->addItem(ActionsC->currentText() + QLatin1Char('>') + value);
}

void TForm2::ActionDeleteBClick() {
  const int row = ActionsL->currentRow();
  if (row >= 0 && ActionsL->currentItem()->isSelected()) delete ActionsL->takeItem(row);
}

TTeams TForm2::Collected() const {
  TTeams t = working_;
  t.Name = Latin1Bytes(NameE->text());
  t.House = CountryC->currentIndex();
  t.TeamFlags = 0;
  for (const FlagBox& f : kFlagBoxes) {
    if ((this->*f.Box)->isChecked()) t.TeamFlags = static_cast<uint8_t>(t.TeamFlags | f.Bit);
  }
  t.Copies = InstancesCE->value();
  t.Priority = PriorityE->value();
  t.Waypoint = WaypointC->currentIndex() < 0
                   ? -1
                   : ParseNumber(Latin1Bytes(PlainChoiceText(*WaypointC)), -1);
  t.Trigger = TriggerC->currentIndex();
  ReadTeamLines(t, links_.Tables, *UnitsL, *ActionsL);
  return t;
}

void TForm2::OKBClick() {
  std::optional<EditStep> step = WizardStep(links_, kTeamEdits, mode_, current_, Collected());
  if (!step) return;
  hide();
  if (!step->Empty()) links_.Commit(std::move(*step));
  emit Stored();
}

void TForm2::CancelBClick() { hide(); }

void TForm2::HelpBClick() {
  if (links_.ShowHelp) links_.ShowHelp(kTeamHelpTopic);
}

void TForm2::CheckStillValid() {
  if (isVisible() && mode_ == kWizardEdit && current_ >= links_.Model.TeamList.Count()) hide();
}

void TForm2::closeEvent(QCloseEvent* event) { event->ignore(); }

TTeamListPage::TTeamListPage(EditorLinks links, TForm2& wizard, QWidget* parent)
    : TRecordListPage(std::move(links), kTeamColumnWidths, 5, "Delete Team", parent),
      wizard_(wizard) {
  MakeFilter();
  TeamL = MakeList("TeamL", {"Name", "Country", "Waypoint", "Trigger", "Copies", "Links"},
                   "References to this team type, cleared when it is deleted");
  EinheitenL = new QListWidget(this);
  EinheitenL->setObjectName("EinheitenL");
  AuftraegeL = new QListWidget(this);
  AuftraegeL->setObjectName("AuftraegeL");
  NewTeamB = MakeButton(this, "NewTeamB", "New Team", "Add a new TeamType");
  EditTeamB = MakeButton(this, "EditTeamB", "Edit Team", "Edit the chosen TeamType");
  CopyTeamB = MakeButton(this, "CopyTeamB", "Copy Team", "Copy the chosen TeamType");
  DeleteTeamB = MakeButton(this, "DeleteTeamB", "Delete Team", "Delete the chosen TeamType");

  auto* details = new QGridLayout;
  details->addWidget(new QLabel("Units:", this), 0, 0);
  details->addWidget(new QLabel("Actions:", this), 0, 1);
  details->addWidget(EinheitenL, 1, 0);
  details->addWidget(AuftraegeL, 1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {NewTeamB, EditTeamB, CopyTeamB, DeleteTeamB}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FilterE);
  layout->addWidget(TeamL, 2);
  layout->addLayout(details, 1);
  layout->addLayout(buttons);

  ConnectControls(NewTeamB, EditTeamB, CopyTeamB, DeleteTeamB);
  connect(&wizard_, &TForm2::Stored, this, &TTeamListPage::RefreshTeamList);
  RefreshTeamList();
}

void TTeamListPage::FillRow(QTreeWidgetItem& row, int index) const {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  const TTeams& t = s.TeamList.Items(index);
  row.setText(0, Latin1Text(t.Name));
  row.setText(1, t.House >= 0 && t.House < kCountryCount
                     ? Latin1Text(c.HouseTable[static_cast<size_t>(t.House)].Display)
                     : QString::number(t.House));
  row.setText(2, QString::number(t.Waypoint));
  QString trigger = QStringLiteral("No Trigger");
  if (t.Trigger >= s.TriggerList.Count()) {
    trigger = QStringLiteral("#%1 missing").arg(t.Trigger);
  } else if (t.Trigger >= 0) {
    trigger = Latin1Text(s.TriggerList.Items(t.Trigger).Name);
  }
  row.setText(3, trigger);
  row.setText(4, QString::number(t.Copies));
  row.setText(5, QString::number(TeamReferenceCount(s, c, index)));
  row.setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
}

void TTeamListPage::ShowChosen() {
  if (current_ >= 0) {
    ShowTeamDetails(*EinheitenL, *AuftraegeL, links_.Tables, links_.Model,
                    links_.Model.TeamList.Items(current_));
  } else {
    EinheitenL->clear();
    AuftraegeL->clear();
  }
}

void TTeamListPage::CloseWizard() {
  if (wizard_.isVisible()) wizard_.CancelBClick();
}

void TTeamListPage::DeleteRecord(EditStep& step, int index) {
  DeleteTeamEverywhere(links_.Model, step, links_.Tables, index);
}

}  // namespace brindle
