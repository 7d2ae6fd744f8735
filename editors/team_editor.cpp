/*
 * Edits a team type in a modeless wizard and lists all team types on a page that opens it. Opening
 * takes a working copy, fills the controls from it and remembers what they read back. OK gathers
 * the controls into a record, keeps stored values where a control still reads the same, and passes
 * the result on as one step; a signal then makes the page refresh. Units and actions stand in the
 * wizard's lists as lines of text such as "3>Light Tank", written and parsed here, so both
 * directions must agree on the format.
 */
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
// One width per column, in the order of the headings the page gives to MakeList.
const std::vector<int> kTeamColumnWidths{60, 110, 60, 70, 80, 40};

// Ties one bit of the record's flag byte to its check box, so that loading and collecting go
// through the same table.
struct FlagBox {
  uint8_t Bit;
  QCheckBox* TeamTypeWizard::*Box;
};
constexpr FlagBox kFlagBoxes[] = {{16, &TeamTypeWizard::ReplaceCheck},
                                  {8, &TeamTypeWizard::DuplicateCheck},
                                  {4, &TeamTypeWizard::AutocreateCheck},
                                  {2, &TeamTypeWizard::RegardlessCheck},
                                  {1, &TeamTypeWizard::EvasiveCheck}};

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  return box;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, const char* hint) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // A value set outside the range is moved to the nearest limit, which is why the wizard remembers
  // the stored copies and priority beside what their boxes show.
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
  // "Guard>" may arrive as a single field; the ">" at its end then earns it an empty second one.
  // "Guard" without the sign gets none and is refused below.
  if (fields.size() == 1 && !text.empty() && text.back() == '>') fields.emplace_back();
  if (fields.size() != 2) return std::nullopt;
  return std::make_pair(fields[0], fields[1]);
}

QStringList ListTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// The record's defaulted comparison: no field can be left out of it.
bool SameTeam(const TeamType& a, const TeamType& b) { return a == b; }

// The step names are picked by wizard mode, so their order has to follow the mode constants, with
// place 0 left empty.
const RecordEdits<TeamTypeRecords, TeamType> kTeamEdits{&Scenario::TeamList,
                                                        SameTeam,
                                                        InsertTeam,
                                                        ReplaceTeam,
                                                        {"", "New Team", "Edit Team", "Copy Team"}};

}  // namespace

// The line format of the units list; ReadTeamLines takes it apart again at the ">".
std::string TeamUnitLine(int32_t number, std::string_view display) {
  return std::to_string(number) + ">" + std::string(display);
}

// A type outside the table gives a line such as "Unknown (40)>5": with no table entry there is no
// kind to word the value by, so it stays a bare number. ReadTeamLines recognises this form and
// restores both numbers.
std::string TeamActionLine(const Catalogue& c, const Scenario& s, int32_t type, int32_t value) {
  if (type < 0 || type >= static_cast<int32_t>(c.TeamActionTable.size())) {
    return Latin1Bytes(UnknownItemText(type)) + ">" + std::to_string(value);
  }
  const TeamActionEntry& entry = c.TeamActionTable[static_cast<size_t>(type)];
  return entry.Name + ">" + ParamDisplayText(c, s, entry.Kind, value);
}

// Serves the wizard and the page's detail view alike. Entries count from 1, so slot 0 is passed
// over, and both loops stop at kTeamEntryMax even when a record claims more.
void ShowTeamDetails(QListWidget& units, QListWidget& actions, const Catalogue& c,
                     const Scenario& s, const TeamType& team) {
  units.clear();
  actions.clear();
  for (int i = 1; i <= team.UnitCount && i <= kTeamEntryMax; ++i) {
    const int32_t type = team.UnitTypes[static_cast<size_t>(i)];
    const std::string& unknown = team.UnitIdents[static_cast<size_t>(i)];
    // An ident the catalogue does not know is written behind the kUnknownUnit prefix, so that
    // reading the line can recover it. Only without such an ident does the type number decide,
    // shown bare when it lies outside the table.
    const std::string display = !unknown.empty() ? kUnknownUnit + unknown
                                : type >= 0 && type < kObjectTypeCount
                                    ? c.ObjectTypeTable[static_cast<size_t>(type)].Display
                                    : std::to_string(type);
    units.addItem(Latin1Text(TeamUnitLine(team.UnitNumbers[static_cast<size_t>(i)], display)));
  }
  for (int i = 1; i <= team.ActionCount && i <= kTeamEntryMax; ++i) {
    auto at = static_cast<size_t>(i);
    actions.addItem(Latin1Text(TeamActionLine(c, s, team.ActionTypes[at], team.ActionValues[at])));
  }
}

// Parses the lines of both lists into the team's entries, line j - 1 into slot j, and sets the two
// counts. The callers' other fields in team are left alone.
void ReadTeamLines(TeamType& team, const Catalogue& c, const QListWidget& units,
                   const QListWidget& actions) {
  const int unitLines = std::min(units.count(), kTeamEntryMax);
  for (int j = 1; j <= unitLines; ++j) {
    auto fields = LineFields(units.item(j - 1)->text());
    if (!fields) continue;
    auto at = static_cast<size_t>(j);
    team.UnitNumbers[at] = ParseNumber(fields->first, 1);
    std::optional<int> found =
        FindInTable(c, TableId::ObjectType, FindMode::ByDisplay, fields->second);
    // A position from kObjectTypeCount up is treated as if the name had not been found.
    if (found && *found >= kObjectTypeCount) found.reset();
    team.UnitIdents[at].clear();
    // With 0 as its position argument, rfind matches the prefix at the start of the text only;
    // what follows it is the ident itself.
    if (!found && fields->second.rfind(kUnknownUnit, 0) == 0) {
      team.UnitIdents[at] = fields->second.substr(std::string_view(kUnknownUnit).size());
      found = -1;  // as the loader takes an ident it does not know
    }
    // Text that is neither a known name nor marked as unknown goes in as kObjectTypeCount, one
    // past the last type, and ParseBounded settles what is stored.
    team.UnitTypes[at] =
        ParseBounded(ParamKind::ObjectTypeIndex, std::to_string(found.value_or(kObjectTypeCount)));
  }
  team.UnitCount = static_cast<uint16_t>(unitLines);
  const int actionLines = std::min(actions.count(), kTeamEntryMax);
  for (int j = 1; j <= actionLines; ++j) {
    auto fields = LineFields(actions.item(j - 1)->text());
    if (!fields) continue;
    auto at = static_cast<size_t>(j);
    std::optional<int> known =
        FindInTable(c, TableId::TeamAction, FindMode::ByDisplay, fields->first);
    if (known && *known >= static_cast<int>(c.TeamActionTable.size())) known.reset();
    if (!known) {
      // "Unknown (40)>5": a type the table lacks keeps its number and its value.
      constexpr std::string_view unknown = "Unknown (";
      // For "Unknown (40)" the text has 12 characters and the prefix 9, so 12 - 9 - 1 = 2
      // characters are taken from position 9: "40". The call to back() is reached only after the
      // prefix matched, so the text is not empty there.
      const std::string& text = fields->first;
      if (text.rfind(unknown, 0) == 0 && text.back() == ')') {
        team.ActionTypes[at] =
            ParseNumber(text.substr(unknown.size(), text.size() - unknown.size() - 1), 1);
        team.ActionValues[at] = ParseNumber(fields->second, 0);
        continue;
      }
    }
    // Other text that names no action is passed on as the table's size, one past its last entry.
    const int a = known.value_or(static_cast<int>(c.TeamActionTable.size()));
    team.ActionTypes[at] = ParseBounded(ParamKind::TeamActionType, std::to_string(a));
    // The action's kind decides how the value's text is looked up, so the action has to be settled
    // first.
    team.ActionValues[at] =
        ParamIndexOf(c, TeamActionKind(c, a), FindMode::ByDisplay, fields->second);
  }
  team.ActionCount = static_cast<uint16_t>(actionLines);
}

// CustomizeWindowHint turns off the default title bar hints and WindowTitleHint brings back the
// title alone, so no close button is asked for.
TeamTypeWizard::TeamTypeWizard(EditorLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  setObjectName("TeamTypeWizard");
  setWindowTitle("TeamType Wizard");
  setModal(false);
  // The groups are created as children of the dialog and move to the scrolled body once
  // LayOutWizard sets this grid on it.
  auto* grid = new QGridLayout;
  grid->addWidget(BuildGeneralGroup(), 0, 0);
  grid->addWidget(BuildPositionGroup(), 0, 1);
  grid->addWidget(BuildProductionGroup(), 1, 0, 1, 2);
  grid->addWidget(BuildUnitsGroup(), 2, 0);
  grid->addWidget(BuildActionsGroup(), 2, 1);
  const WizardButtons buttons = LayOutWizard(*this, grid, "Create/Edit Team", "Display help");
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
  HelpButton = buttons.Help;
  // Comes last, because it connects the controls of the groups as well as the three buttons
  // LayOutWizard returned.
  ConnectControls();
}

QGroupBox* TeamTypeWizard::BuildGeneralGroup() {
  auto* general = new QGroupBox("General:", this);
  NameEdit = new QLineEdit(general);
  NameEdit->setObjectName("NameEdit");
  // Only the starting limit; LoadTeamWizard raises it for a record with a longer name.
  NameEdit->setMaxLength(7);
  NameEdit->setToolTip("Name for Team max. 5 characters!)");
  CountryCombo = MakeChoice(general, "CountryC", "Owner of this Team");
  auto* g = new QGridLayout(general);
  g->addWidget(new QLabel("Name:", general), 0, 0);
  g->addWidget(NameEdit, 0, 1);
  g->addWidget(new QLabel("Country:", general), 1, 0);
  g->addWidget(CountryCombo, 1, 1);
  return general;
}

QGroupBox* TeamTypeWizard::BuildPositionGroup() {
  auto* position = new QGroupBox("Position/Trigger:", this);
  WaypointCombo = MakeChoice(position, "WaypointC", "Waypoint where Team will appear");
  TriggerCheck = MakeCheck(position, "TriggerCheck", "Trigger:", "Use a trigger with this Team");
  TriggerCheck->setChecked(true);
  TriggerCombo = MakeChoice(position, "TriggerC", "Trigger connected with Team");
  auto* p = new QGridLayout(position);
  p->addWidget(new QLabel("Waypoint:", position), 0, 0);
  p->addWidget(WaypointCombo, 0, 1);
  p->addWidget(TriggerCheck, 1, 0);
  p->addWidget(TriggerCombo, 1, 1);
  p->setColumnStretch(1, 1);
  return position;
}

QGroupBox* TeamTypeWizard::BuildProductionGroup() {
  auto* production = new QGroupBox("Production:", this);
  ReplaceCheck = MakeCheck(production, "ReplaceC", "Replace", "Replace lost Units?");
  DuplicateCheck = MakeCheck(production, "DuplicateC", "Duplicate", "Produce a ready duplicate?");
  AutocreateCheck =
      MakeCheck(production, "AutocreateC", "Autocreate Team", "Produce this Team automatically?");
  RegardlessCheck = MakeCheck(production, "RegardlessC", "Ignore Enemy",
                              "Team ignores enemy attacks while moving");
  EvasiveCheck = MakeCheck(production, "EvasiveC", "Hide", "Team hides whenever possible");
  InstancesSpin = MakeSpin(production, "InstancesCE", 0, 50, "Max. number of copies for this Team");
  PrioritySpin = MakeSpin(production, "PriorityE", 0, 50, "Priority of Team production");
  auto* r = new QGridLayout(production);
  // Three rows, so the wizard fits a small screen at a large font.
  r->addWidget(ReplaceCheck, 0, 0);
  r->addWidget(DuplicateCheck, 1, 0);
  r->addWidget(AutocreateCheck, 2, 0);
  // Three rows, so the wizard fits a small screen at a large font.
  r->addWidget(RegardlessCheck, 0, 1);
  r->addWidget(EvasiveCheck, 1, 1);
  r->addWidget(new QLabel("Copies:", production), 0, 2);
  r->addWidget(InstancesSpin, 0, 3);
  r->addWidget(new QLabel("Priority:", production), 1, 2);
  r->addWidget(PrioritySpin, 1, 3);
  return production;
}

QGroupBox* TeamTypeWizard::BuildUnitsGroup() {
  auto* unitsGroup = new QGroupBox("Units:", this);
  UnitsCombo = MakeChoice(unitsGroup, "UnitsC", "Choose Unit to add to Team");
  UnitCountSpin = MakeSpin(unitsGroup, "UnitsVE", 1, 200, "Number of Units to add");
  UnitCountSpin->setValue(1);
  UnitsList = new QListWidget(unitsGroup);
  UnitsList->setObjectName("UnitsList");
  AddUnitButton = MakeButton(unitsGroup, "UnitAddB", "Add", "Add Unit to Team");
  DeleteUnitButton = MakeButton(unitsGroup, "UnitDeleteB", "Delete", "Delete Unit from list");
  LayOutEntryGroup(*unitsGroup, "Unit:", UnitsCombo, "Number:", UnitCountSpin, UnitsList,
                   AddUnitButton, DeleteUnitButton);
  return unitsGroup;
}

QGroupBox* TeamTypeWizard::BuildActionsGroup() {
  auto* actionsGroup = new QGroupBox("Actions:", this);
  ActionsCombo = MakeChoice(actionsGroup, "ActionsC", "Action to do");
  ActionParamField = new ParamField(actionsGroup);
  ActionParamField->Choice()->setObjectName("ActionParamCombo");
  ActionParamField->Field()->setObjectName("ActionParamEdit");
  ActionParamField->setToolTip("Value of the action");
  ActionsList = new QListWidget(actionsGroup);
  ActionsList->setObjectName("ActionsList");
  AddActionButton = MakeButton(actionsGroup, "ActionAddB", "Add", "Add action to list");
  DeleteActionButton =
      MakeButton(actionsGroup, "ActionDeleteB", "Delete", "Delete Action from list");
  LayOutEntryGroup(*actionsGroup, "Action:", ActionsCombo, "Value:", ActionParamField, ActionsList,
                   AddActionButton, DeleteActionButton);
  // No action is chosen yet, so there is no kind to fill for; teamActionChosen refills the field
  // later.
  ActionParamField->Fill(links_.Tables, links_.Model, -1, ParamKind::None, true);
  return actionsGroup;
}

// The signals clicked and activated come from user actions only. The setChecked and
// setCurrentIndex calls made while loading therefore do not reach these handlers, which could
// otherwise change working_ halfway through.
void TeamTypeWizard::ConnectControls() {
  connect(TriggerCheck, &QCheckBox::clicked, this, &TeamTypeWizard::triggerToggled);
  connect(AddUnitButton, &QPushButton::clicked, this, &TeamTypeWizard::addTeamUnit);
  connect(DeleteUnitButton, &QPushButton::clicked, this, &TeamTypeWizard::deleteTeamUnit);
  connect(ActionsCombo, &QComboBox::activated, this, &TeamTypeWizard::teamActionChosen);
  connect(AddActionButton, &QPushButton::clicked, this, &TeamTypeWizard::addTeamAction);
  connect(DeleteActionButton, &QPushButton::clicked, this, &TeamTypeWizard::deleteTeamAction);
  connect(OkButton, &QPushButton::clicked, this, &TeamTypeWizard::confirm);
  connect(CancelButton, &QPushButton::clicked, this, &TeamTypeWizard::cancel);
  connect(HelpButton, &QPushButton::clicked, this, &TeamTypeWizard::showHelp);
}

// A new team ignores the position given. For an edit or a copy, a position outside the list leaves
// the wizard as it was, neither refilled nor brought forward.
void TeamTypeWizard::OpenTeamWizard(int mode, int team) {
  TeamType fresh;
  fresh.Priority = 7;
  if (!TakeWorkingCopy(links_.Model.TeamList, mode, team, std::move(fresh), working_, current_)) {
    return;
  }
  // Set only once the copy has been taken, so that a refused call cannot pair a new mode with the
  // old working copy and position.
  mode_ = mode;
  LoadTeamWizard();
  BringForward(*this);
}

// Fills the controls from working_ and records what the number boxes and choices read back.
// Collected compares with those readings, so a control has to be filled before its Remember call.
void TeamTypeWizard::LoadTeamWizard() {
  const Catalogue& c = links_.Tables;
  const Scenario& s = links_.Model;
  // The field would cut a text longer than its limit. A stored name of 9 characters raises the
  // limit to 9; one of 4 leaves it at 7.
  NameEdit->setMaxLength(std::max(7, static_cast<int>(working_.Name.size())));
  NameEdit->setText(Latin1Text(working_.Name));
  ::brindle::FillParamChoice(*CountryCombo, nullptr, c, s, working_.House, ParamKind::House, false);
  for (const FlagBox& f : kFlagBoxes) (this->*f.Box)->setChecked(working_.TeamFlags & f.Bit);
  InstancesSpin->setValue(working_.Copies);
  PrioritySpin->setValue(working_.Priority);
  // A stored 60 shows as 50, the top of the box's range. With 50 remembered for 60, Collected
  // returns 60 for as long as the box still says 50.
  keptCopies_.Remember(InstancesSpin->value(), working_.Copies);
  keptPriority_.Remember(PrioritySpin->value(), working_.Priority);
  ::brindle::FillParamChoice(*WaypointCombo, nullptr, c, s, working_.Waypoint, ParamKind::Waypoint,
                             false);
  DescribeReferenceChoice(*WaypointCombo, ParamKind::Waypoint, c, s);
  TriggerCheck->setChecked(working_.Trigger != -1);
  FillTriggerChoice();
  ShowTeamDetails(*UnitsList, *ActionsList, c, s, working_);
  UnitsCombo->clear();
  for (const ObjectType& type : c.ObjectTypeTable) {
    // A slot the catalogue left empty is no unit to offer.
    if (type.Kind == kKindNone || type.Kind == kKindStructure) continue;
    // Since slots are skipped, a position in this choice is not an object type number. The line
    // therefore carries the display name, and ReadTeamLines finds the type by it.
    UnitsCombo->addItem(Latin1Text(type.Display));
  }
  // Nothing is chosen at first, and Add does nothing until a unit is.
  UnitsCombo->setCurrentIndex(-1);
  ActionsCombo->clear();
  for (const TeamActionEntry& action : c.TeamActionTable)
    ActionsCombo->addItem(Latin1Text(action.Name));
  ActionsCombo->setCurrentIndex(-1);
  // Read only now that the items have been described and hold their numbers, so that an untouched
  // choice reads the same again in Collected.
  keptHouse_.Remember(ChosenValue(*CountryCombo), working_.House);
  keptWaypoint_.Remember(ChosenWaypoint(), working_.Waypoint);
  keptTrigger_.Remember(ChosenValue(*TriggerCombo), working_.Trigger);
  // The lines as loaded; Collected takes entries from a list only when its lines differ from
  // these.
  loadedUnits_ = ListTexts(*UnitsList);
  loadedActions_ = ListTexts(*ActionsList);
}

// Prefers the number stored with the item, put there when it was described or when it stands for a
// value the list lacks, and otherwise reads the number from the item's text. Nothing chosen gives
// -1.
int32_t TeamTypeWizard::ChosenWaypoint() const {
  if (WaypointCombo->currentIndex() < 0) return -1;
  const QVariant kept = WaypointCombo->itemData(WaypointCombo->currentIndex());
  if (kept.isValid()) return kept.toInt();
  return ParseNumber(Latin1Bytes(PlainChoiceText(*WaypointCombo)), -1);
}

// Takes the check box and working_.Trigger as they are, so both callers set these first.
void TeamTypeWizard::FillTriggerChoice() {
  TriggerCombo->setEnabled(TriggerCheck->isChecked());
  ::brindle::FillParamChoice(*TriggerCombo, nullptr, links_.Tables, links_.Model, working_.Trigger,
                             ParamKind::Trigger, false);
  DescribeReferenceChoice(*TriggerCombo, ParamKind::Trigger, links_.Tables, links_.Model);
  WidenPopup(*TriggerCombo);
}

// Turning the box off sets the working copy to -1, no trigger. Turning it on again starts at
// trigger 0, not at the one used before. The refill brings the choice in line, and it is the
// choice that Collected reads.
void TeamTypeWizard::triggerToggled() {
  if (TriggerCheck->isChecked()) {
    if (working_.Trigger == -1) working_.Trigger = 0;
  } else {
    working_.Trigger = -1;
  }
  FillTriggerChoice();
}

// Adds a line of text only; the record gets its entries from the lines when OK is pressed. Nothing
// happens without a chosen unit or once the list holds kTeamEntryMax lines, as many as are read
// back.
void TeamTypeWizard::addTeamUnit() {
  if (UnitsCombo->currentIndex() < 0 || UnitsList->count() >= kTeamEntryMax) return;
  UnitsList->addItem(
      Latin1Text(TeamUnitLine(UnitCountSpin->value(), Latin1Bytes(UnitsCombo->currentText()))));
}

void TeamTypeWizard::deleteTeamUnit() {
  const int row = UnitsList->currentRow();
  // takeItem hands the item over to the caller, so it is deleted here. The selection is tested as
  // well, because a row can be current without being selected.
  if (row >= 0 && UnitsList->currentItem()->isSelected()) delete UnitsList->takeItem(row);
}

// Finds the table position of the chosen action by its name, and from that the kind of its value,
// which decides what the value control offers.
void TeamTypeWizard::teamActionChosen() {
  const int selected = ActionsList->currentRow();
  // The control starts from the value in the selected line's slot, or from the first slot when no
  // line is selected. Slots count from 1, so row 2 reads ActionValues[3].
  const int r = selected >= 0 && ActionsList->currentItem()->isSelected() ? selected : 0;
  const std::string chosen = Latin1Bytes(ActionsCombo->currentText());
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
  ActionParamField->Fill(links_.Tables, links_.Model, value, kind, true);
  DescribeReferenceChoice(*ActionParamField->Choice(), kind, links_.Tables, links_.Model);
}

// Builds a "name>value" line. The value is the number field's text if that field shows and is not
// empty, else the plain text of the list if that shows, else "-1".
void TeamTypeWizard::addTeamAction() {
  if (ActionsCombo->currentIndex() < 0 || ActionsList->count() >= kTeamEntryMax) return;
  // isVisibleTo asks whether the control would show inside its ParamField, whether or not the
  // wizard itself is on screen.
  QString value = ActionParamField->Field()->isVisibleTo(ActionParamField)
                      ? ActionParamField->Field()->text()
                      : QString();
  if (value.isEmpty() && ActionParamField->Choice()->isVisibleTo(ActionParamField)) {
    // The item's full text would not do: a trigger's summary holds a ">" of its own, which would
    // split the line into more than two fields.
    value = PlainChoiceText(*ActionParamField->Choice());
  }
  if (value.isEmpty()) value = QStringLiteral("-1");
  ActionsList->addItem(ActionsCombo->currentText() + QLatin1Char('>') + value);
}

void TeamTypeWizard::deleteTeamAction() {
  const int row = ActionsList->currentRow();
  if (row >= 0 && ActionsList->currentItem()->isSelected()) delete ActionsList->takeItem(row);
}

// Builds the record for OK without changing working_, so a refused OK can be corrected and tried
// again. Starting from the working copy keeps the fields that have no control here.
TeamType TeamTypeWizard::Collected() const {
  TeamType t = working_;
  t.Name = Latin1Bytes(NameEdit->text());
  t.House = keptHouse_.Take(ChosenValue(*CountryCombo));
  // Cleared first, so that an unchecked box takes its bit away. Replace and Autocreate alone give
  // 16 + 4 = 20.
  t.TeamFlags = 0;
  for (const FlagBox& f : kFlagBoxes) {
    if ((this->*f.Box)->isChecked()) t.TeamFlags = static_cast<uint8_t>(t.TeamFlags | f.Bit);
  }
  t.Copies = keptCopies_.Take(InstancesSpin->value());
  t.Priority = keptPriority_.Take(PrioritySpin->value());
  t.Waypoint = keptWaypoint_.Take(ChosenWaypoint());
  t.Trigger = keptTrigger_.Take(ChosenValue(*TriggerCombo));
  // Lists the user left as they were keep the stored entries exactly.
  TeamType read = t;
  // Parsed into a separate copy and taken over list by list: adding a unit leaves the actions
  // exactly as stored, even where their lines would read back differently.
  ReadTeamLines(read, links_.Tables, *UnitsList, *ActionsList);
  if (ListTexts(*UnitsList) != loadedUnits_) {
    // The count and the three arrays describe the same entries and have to be taken over together.
    t.UnitCount = read.UnitCount;
    t.UnitTypes = read.UnitTypes;
    t.UnitNumbers = read.UnitNumbers;
    t.UnitIdents = read.UnitIdents;
  }
  if (ListTexts(*ActionsList) != loadedActions_) {
    t.ActionCount = read.ActionCount;
    t.ActionTypes = read.ActionTypes;
    t.ActionValues = read.ActionValues;
  }
  return t;
}

// A refused step leaves the wizard open and sends no signal. Stored does follow an edit that
// changed nothing, since ConfirmWizard returns true for that too.
void TeamTypeWizard::confirm() {
  if (ConfirmWizard(*this, links_, kTeamEdits, mode_, current_, Collected())) emit Stored();
}

// Hiding is enough: the edits live in the controls and the working copy, and the next successful
// opening replaces both.
void TeamTypeWizard::cancel() { hide(); }

void TeamTypeWizard::showHelp() { ShowWizardHelp(links_, kTeamHelpTopic); }

void TeamTypeWizard::CheckStillValid() {
  HideIfRecordGone(*this, links_.Model.TeamList, mode_, current_);
}

// Ignoring the event keeps the wizard open when the window system asks it to close. OK and Cancel
// are not affected, as they hide it without a close event.
void TeamTypeWizard::closeEvent(QCloseEvent* event) { event->ignore(); }

// The page refers to a wizard it does not own, so the wizard has to live as long as the page uses
// it.
TeamListPage::TeamListPage(EditorLinks links, TeamTypeWizard& wizard, QWidget* parent)
    : RecordListPage(std::move(links), kTeamColumnWidths, 5, "Delete Team", parent),
      wizard_(wizard) {
  // The filter and the list have to exist before the layout and ConnectControls below, which use
  // their pointers.
  MakeFilter();
  TeamListView = MakeList("TeamL", {"Name", "Country", "Waypoint", "Trigger", "Copies", "Links"},
                          "References to this team type, cleared when it is deleted");
  TeamUnitsList = new QListWidget(this);
  TeamUnitsList->setObjectName("TeamUnitsList");
  TeamActionsList = new QListWidget(this);
  TeamActionsList->setObjectName("TeamActionsList");
  NewTeamButton = MakeButton(this, "NewTeamB", "New Team", "Add a new TeamType");
  EditTeamButton = MakeButton(this, "EditTeamB", "Edit Team", "Edit the chosen TeamType");
  CopyTeamButton = MakeButton(this, "CopyTeamB", "Copy Team", "Copy the chosen TeamType");
  DeleteTeamButton = MakeButton(this, "DeleteTeamB", "Delete Team", "Delete the chosen TeamType");

  auto* details = new QGridLayout;
  details->addWidget(new QLabel("Units:", this), 0, 0);
  details->addWidget(new QLabel("Actions:", this), 0, 1);
  details->addWidget(TeamUnitsList, 1, 0);
  details->addWidget(TeamActionsList, 1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {NewTeamButton, EditTeamButton, CopyTeamButton, DeleteTeamButton})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FilterEdit);
  layout->addWidget(TeamListView, 2);
  layout->addLayout(details, 1);
  layout->addLayout(buttons);

  ConnectControls(NewTeamButton, EditTeamButton, CopyTeamButton, DeleteTeamButton);
  connect(&wizard_, &TeamTypeWizard::Stored, this, &TeamListPage::RefreshTeamList);
  // The first fill belongs here and not in the base constructor, where this class's overrides of
  // the row hooks are not yet in effect.
  RefreshTeamList();
}

void TeamListPage::PrepareRows() { linkCounts_ = TeamReferenceCounts(links_.Model, links_.Tables); }

void TeamListPage::FillRow(QTreeWidgetItem& row, int index) const {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  const TeamType& t = s.TeamList.Items(index);
  row.setText(0, Latin1Text(t.Name));
  row.setText(1, t.House >= 0 && t.House < kCountryCount
                     ? Latin1Text(c.HouseTable[static_cast<size_t>(t.House)].Display)
                     : QString::number(t.House));
  row.setText(2, QString::number(t.Waypoint));
  QString trigger = QStringLiteral("No Trigger");
  // With 10 triggers, a stored 12 shows as "#12 missing" and is never used as an index. A negative
  // position passes both tests and leaves "No Trigger".
  if (t.Trigger >= s.TriggerList.Count()) {
    trigger = QStringLiteral("#%1 missing").arg(t.Trigger);
  } else if (t.Trigger >= 0) {
    trigger = Latin1Text(s.TriggerList.Items(t.Trigger).Name);
  }
  row.setText(3, trigger);
  row.setText(4, QString::number(t.Copies));
  // Should the counts gathered by PrepareRows not reach this row, its references are counted
  // singly.
  const bool counted = index < static_cast<int>(linkCounts_.size());
  row.setText(5, QString::number(counted ? linkCounts_[static_cast<size_t>(index)]
                                         : TeamReferenceCount(s, c, index)));
  row.setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
}

// Uses the chosen row's position directly as a team index, so the rows must be in step with the
// team list when this runs.
void TeamListPage::ShowChosen() {
  if (current_ >= 0) {
    ShowTeamDetails(*TeamUnitsList, *TeamActionsList, links_.Tables, links_.Model,
                    links_.Model.TeamList.Items(current_));
  } else {
    TeamUnitsList->clear();
    TeamActionsList->clear();
  }
}

// Called by DeleteChosen before a record goes; cancelling drops an edit in progress without
// storing it.
void TeamListPage::CloseWizard() {
  if (wizard_.isVisible()) wizard_.cancel();
}

// Records the deletion in the step it is given and commits nothing itself; DeleteChosen does that
// afterwards.
void TeamListPage::DeleteRecord(EditStep& step, int index) {
  DeleteTeamEverywhere(links_.Model, step, links_.Tables, index);
}

}  // namespace brindle
