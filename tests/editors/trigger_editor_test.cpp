#include "editors/trigger_editor.h"

#include <gtest/gtest.h>

#include "editor_test_fixture.h"

namespace brindle::test {
namespace {

class TriggerEditor : public EditorTest {
 protected:
  void SetUp() override {
    s.TriggerList.Add(NamedTrigger("alpha"));
    s.TriggerList.Add(NamedTrigger("beta"));
    TeamType red = NamedTeam("red");
    red.UnitCount = 1;
    red.UnitTypes[1] = 0;
    red.UnitNumbers[1] = 3;
    s.TeamList.Add(red);
    s.Waypoints[0] = 130;
    s.Waypoints[5] = 300;
    s.Waypoints[98] = 16000;
    page.RefreshTriggerList();
  }
  int Event(const std::string& name) { return TypeNamed(c.EventTypeTable, name); }
  int Action(const std::string& name) { return TypeNamed(c.ActionTypeTable, name); }
  bool Shown(QWidget* w) { return w->isVisibleTo(&wizard); }

  TriggerWizardDialog wizard{Links()};
  TriggerListPage page{Links(), wizard};
};

struct RowCase {
  bool IsEvent;
  const char* Type;
  int Parameter;  // 1..3
  int32_t Stored;
  const char* Caption;
  bool List;
  bool Number;
  int Items;  // -1: not checked
  int Selected;
  const char* ShownPrefix;  // of the chosen item or the number text
};

TEST_F(TriggerEditor, ParameterRowsFollowTheKindsOfTheChosenType) {
  int structures = 0;
  for (const ObjectType& t : c.ObjectTypeTable) structures += t.Kind == kKindStructure;
  const RowCase cases[] = {
      // A parameter the type does not use says which one it is.
      {true, "Entered by...", 1, 7, "Parameter 1 (unused):", false, false, -1, -1, ""},
      {true, "Credits exceed (x100)...", 2, 42, "Number:", false, true, -1, -1, "42"},
      {true, "Entered by...", 2, 3, "Country:", true, false, 20, 3, ""},
      {false, "Drop Zone Flare (waypoint)...", 3, 5, "Waypoint:", true, false, 3, 1, "5: cell 300"},
      {false, "Destroy Trigger...", 2, 1, "Trigger:", true, false, 2, 1, "beta: "},
      {true, "Leaves map (team)...", 1, 0, "TeamType:", true, false, 1, 0, "red: 3 "},
      {true, "Build Building Type...", 2, 2, "Structure type:", true, false, structures, 2, ""},
      {false, "Text Trigger (ID num)...", 3, 1, "Briefing text:", true, false, 66, 1, ""},
      {false, "Add 1-time special weapon...", 3, 0, "Special weapon:", true, false, 8, 0, ""},
      {false, "Play music theme...", 3, 40, "Music:", true, false, 31, -1, ""},
  };
  for (const RowCase& k : cases) {
    SCOPED_TRACE(std::string(k.Type) + " parameter " + std::to_string(k.Parameter));
    Trigger& t = s.TriggerList.Items(0);
    t = NamedTrigger("alpha");
    if (k.IsEvent) {
      t.Event1.Type = Event(k.Type);
      (k.Parameter == 1 ? t.Event1.Param1 : t.Event1.Param2) = k.Stored;
    } else {
      t.Action1.Type = Action(k.Type);
      int32_t* params[] = {&t.Action1.Param1, &t.Action1.Param2, &t.Action1.Param3};
      *params[k.Parameter - 1] = k.Stored;
    }
    wizard.OpenTriggerWizard(kWizardEdit, 0);
    const TriggerWizardDialog::ParamRow& row = k.IsEvent ? wizard.EventParams[0][k.Parameter - 1]
                                                         : wizard.ActionParams[0][k.Parameter - 1];
    EXPECT_EQ(row.Caption->text().toStdString(), k.Caption);
    EXPECT_EQ(Shown(row.Field->Choice()), k.List);
    QLineEdit* number = row.Field->Field();
    EXPECT_EQ(Shown(number) && !k.List, k.Number);
    if (k.Items >= 0) EXPECT_EQ(row.Field->Choice()->count(), k.Items);
    if (k.List) EXPECT_EQ(row.Field->Choice()->currentIndex(), k.Selected);
    const QString shown = k.List ? row.Field->Choice()->currentText() : number->text();
    if (*k.ShownPrefix) EXPECT_TRUE(shown.startsWith(k.ShownPrefix)) << shown.toStdString();
    wizard.cancel();
  }
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(TriggerEditor, TheWizardKeepsItsSizeWhateverTheTypesParametersAre) {
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  const QSize first = wizard.sizeHint();
  for (const char* type :
       {"Destroy Trigger...", "Drop Zone Flare (waypoint)...", "Text Trigger (ID num)...",
        "Play music theme...", "Add 1-time special weapon..."}) {
    wizard.FirstActionCombo->setCurrentIndex(Action(type));
    wizard.firstActionChosen();
    wizard.SecondActionCombo->setCurrentIndex(Action(type));
    wizard.secondActionChosen();
    EXPECT_EQ(wizard.sizeHint(), first) << type;
  }
  wizard.cancel();
}

TEST_F(TriggerEditor, AnotherTypeShowsTheStoredValuesUnderItsKindsAndStoresNothing) {
  s.TriggerList.Items(0).Action1 = {Action("Destroy Trigger..."), -1, 1, 5};
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  wizard.FirstActionCombo->setCurrentIndex(Action("Drop Zone Flare (waypoint)..."));
  wizard.firstActionChosen();
  EXPECT_EQ(wizard.ActionParams[0][1].Caption->text(), "Parameter 2 (unused):");
  EXPECT_FALSE(Shown(wizard.ActionParams[0][1].Field->Choice()));
  EXPECT_EQ(wizard.ActionParams[0][2].Caption->text(), "Waypoint:");
  EXPECT_TRUE(wizard.ActionParams[0][2].Field->Choice()->currentText().startsWith("5: "));
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Type, Action("Destroy Trigger..."));
  wizard.cancel();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(history.Size(), 0u);
}

TEST_F(TriggerEditor, OkStoresEachKindAsItsRowHoldsIt) {
  Trigger& t = s.TriggerList.Items(0);
  t.Event1 = {Event("Entered by..."), 7, 2};
  t.Event2 = {Event("Credits exceed (x100)..."), -1, 10};
  t.Action1 = {Action("Drop Zone Flare (waypoint)..."), -1, -1, 0};
  t.ActionsToFire = 1;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  QComboBox* waypoint = wizard.ActionParams[0][2].Field->Choice();
  waypoint->setCurrentIndex(waypoint->findText("98", Qt::MatchStartsWith));
  wizard.EventParams[1][1].Field->Field()->setText("-1");
  wizard.EventParams[0][1].Field->Choice()->setCurrentIndex(4);
  wizard.confirm();
  const Trigger& stored = s.TriggerList.Items(0);
  EXPECT_EQ(stored.Action1.Param3, 98);  // the waypoint number shown, not the position
  EXPECT_EQ(stored.Event1.Param1, -1);   // kind 0
  EXPECT_EQ(stored.Event1.Param2, 4);    // a list position
  EXPECT_EQ(stored.Event2.Param2, -1);   // a typed number
  EXPECT_EQ(stored.Action1.Param1, -1);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Edit Trigger"});

  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_TRUE(
      wizard.ActionParams[0][2].Field->Choice()->currentText().startsWith("98: cell 16000"));
  wizard.EventParams[1][1].Field->Field()->setText("lots");
  wizard.confirm();
  EXPECT_EQ(s.TriggerList.Items(0).Event2.Param2, 0);  // text that is no integer
}

TEST_F(TriggerEditor, WithAction1OnlyTheSecondChoicesHideButKeepTheirValues) {
  Trigger& t = s.TriggerList.Items(0);
  t.Event2.Type = 6;
  t.Action2.Type = 9;
  t.ActionsToFire = 0;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_FALSE(Shown(wizard.SecondEventCombo));
  EXPECT_FALSE(Shown(wizard.SecondActionCombo));
  EXPECT_TRUE(Shown(wizard.FirstEventCombo));
  wizard.ActionsToActivateCombo->setCurrentIndex(1);
  wizard.actionsToActivateChosen();
  EXPECT_TRUE(Shown(wizard.SecondEventCombo));
  wizard.ActionsToActivateCombo->setCurrentIndex(0);
  wizard.actionsToActivateChosen();
  wizard.NameEdit->setText("alpha2");
  wizard.confirm();
  EXPECT_EQ(s.TriggerList.Items(0).Event2.Type, 6);
  EXPECT_EQ(s.TriggerList.Items(0).Action2.Type, 9);
}

struct NameCase {
  int Mode;
  const char* Typed;
  bool Accepted;
};

TEST_F(TriggerEditor, NameCheckRefusesEmptyAndTakenNamesWhateverTheirCase) {
  const NameCase cases[] = {
      {kWizardNew, "", false},      {kWizardNew, "alpha", false}, {kWizardNew, "ALPHA", false},
      {kWizardNew, "gamma", true},  {kWizardEdit, "alpha", true}, {kWizardEdit, "Beta", false},
      {kWizardEdit, "Alpha", true}, {kWizardCopy, "beta", false},
  };
  for (const NameCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Mode) + " '" + k.Typed + "'");
    auto kept = std::make_unique<Scenario>();
    kept->TriggerList.Add(NamedTrigger("alpha"));
    kept->TriggerList.Add(NamedTrigger("beta"));
    s.TriggerList.Clear();
    s.TriggerList.Add(NamedTrigger("alpha"));
    s.TriggerList.Add(NamedTrigger("beta"));
    feedback.Boxes.clear();
    wizard.OpenTriggerWizard(k.Mode, 0);
    wizard.NameEdit->setText(k.Typed);
    wizard.confirm();
    EXPECT_EQ(wizard.isVisible(), !k.Accepted);
    EXPECT_EQ(MessageNumbers(), k.Accepted ? std::vector<int>{} : std::vector<int>{4});
    const int expected = k.Accepted && k.Mode != kWizardEdit ? 3 : 2;
    EXPECT_EQ(s.TriggerList.Count(), expected);
    wizard.cancel();
  }
}

TEST_F(TriggerEditor, NewAndCopyAppendOnlyAtOkAndCancelLeavesNoStep) {
  page.newTrigger();
  EXPECT_TRUE(wizard.isVisible());
  wizard.cancel();
  page.TriggerListView->setCurrentItem(page.TriggerListView->topLevelItem(1));
  page.copyTrigger();
  EXPECT_EQ(wizard.NameEdit->text(), "Copy");
  wizard.cancel();
  EXPECT_EQ(s.TriggerList.Count(), 2);
  EXPECT_EQ(history.Size(), 0u);
  EXPECT_EQ(page.TriggerListView->topLevelItemCount(), 2);

  s.TriggerList.Items(1).Action1 = {Action("Destroy Trigger..."), -1, 0, -1};
  s.TriggerList.Items(1).House = 4;
  page.copyTrigger();
  wizard.confirm();
  ASSERT_EQ(s.TriggerList.Count(), 3);
  EXPECT_EQ(s.TriggerList.Items(2).Name, "Copy");
  EXPECT_EQ(s.TriggerList.Items(2).House, 4);
  EXPECT_EQ(s.TriggerList.Items(2).Action1.Param2, 0);
  EXPECT_EQ(page.TriggerListView->topLevelItemCount(), 3);
  page.newTrigger();
  wizard.NameEdit->setText("fresh");
  wizard.confirm();
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Copy Trigger", "New Trigger"}));
  history.Undo(s);
  history.Undo(s);
  EXPECT_EQ(s.TriggerList.Count(), 2);
}

TEST_F(TriggerEditor, EditAndCopyDoNothingWithoutASelection) {
  page.TriggerListView->clearSelection();
  EXPECT_FALSE(page.EditTriggerButton->isEnabled());
  page.editTrigger();
  page.copyTrigger();
  page.deleteTrigger();
  EXPECT_FALSE(wizard.isVisible());
  s.TriggerList.Clear();
  page.RefreshTriggerList();
  page.editTrigger();
  page.copyTrigger();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(TriggerEditor, DeletingRenumbersEveryReferenceAfterMessage13) {
  c.TeamActionTable[6].Kind = ParamKind::Trigger;  // a team action naming a trigger
  s.TriggerList.Clear();
  for (const char* name : {"t0", "t1", "t2", "t3", "t4"}) s.TriggerList.Add(NamedTrigger(name));
  for (int16_t link : {0, 1, 2, 3, 4, -1}) {
    PlacedObject u;
    u.Trigger = link;
    s.UnitList.Add(u);
  }
  CellTrigger cell;
  cell.Cell = 10;
  cell.Trigger = 3;
  s.CellTriggerList.Add(cell);
  TeamType& team = s.TeamList.Items(0);
  team.Trigger = 3;
  team.ActionCount = 2;
  team.ActionTypes[1] = 6;
  team.ActionValues[1] = 2;
  team.ActionTypes[2] = 6;
  team.ActionValues[2] = 3;
  s.TriggerList.Items(0).Action1 = {Action("Destroy Trigger..."), -1, 4, -1};
  page.RefreshTriggerList();
  EXPECT_EQ(page.TriggerListView->topLevelItem(3)->text(7), "4");  // unit, cell, team, team action
  EXPECT_EQ(page.TriggerListView->topLevelItem(4)->text(7), "2");  // unit, t0's parameter

  page.TriggerListView->setCurrentItem(page.TriggerListView->topLevelItem(2));
  page.deleteTrigger();  // answered No
  EXPECT_EQ(s.TriggerList.Count(), 5);
  feedback.Answers = {kButtonYes};
  page.deleteTrigger();
  EXPECT_EQ(MessageNumbers(), (std::vector<int>{13, 13}));
  ASSERT_EQ(s.TriggerList.Count(), 4);
  std::vector<int> units;
  for (int i = 0; i < s.UnitList.Count(); ++i) units.push_back(s.UnitList.Items(i).Trigger);
  EXPECT_EQ(units, (std::vector<int>{0, 1, -1, 2, 3, -1}));
  EXPECT_EQ(s.CellTriggerList.Items(0).Trigger, 2);
  EXPECT_EQ(s.TeamList.Items(0).Trigger, 2);
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[1], -1);
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[2], 2);
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param2, 3);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Delete Trigger"});
  EXPECT_EQ(page.TriggerListView->topLevelItemCount(), 4);

  history.Undo(s);
  EXPECT_EQ(s.TriggerList.Items(2).Name, "t2");
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[1], 2);
  EXPECT_EQ(s.UnitList.Items(3).Trigger, 3);
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param2, 4);
}

TEST_F(TriggerEditor, ShowTriggerSelectsTheRowThroughAFilter) {
  int reveals = 0;
  page.RevealPage = [&] { ++reveals; };
  page.FilterEdit->setText("zzz");
  EXPECT_TRUE(page.TriggerListView->topLevelItem(1)->isHidden());
  page.ShowTrigger(1);
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(page.CurrentTrigger(), 1);
  EXPECT_TRUE(page.FilterEdit->text().isEmpty());
  EXPECT_TRUE(page.TriggerListView->topLevelItem(1)->isSelected());
  page.ShowTrigger(2);
  page.ShowTrigger(-1);
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(page.CurrentTrigger(), 1);
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(TriggerEditor, FilterShowsTheNamesHoldingItsTextAndTheListItsColumns) {
  s.TriggerList.Add(NamedTrigger("Alps"));
  s.TriggerList.Items(2).House = 2;
  page.RefreshTriggerList();
  page.FilterEdit->setText("AL");
  std::vector<bool> hidden;
  for (int i = 0; i < 3; ++i) hidden.push_back(page.TriggerListView->topLevelItem(i)->isHidden());
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false}));
  QTreeWidgetItem* row = page.TriggerListView->topLevelItem(2);
  EXPECT_EQ(row->text(0), "Alps");
  EXPECT_EQ(row->text(2).toStdString(), c.HouseTable[2].Display);
  EXPECT_EQ(row->text(3).toStdString(), c.EventTypeTable[0].Name);
  EXPECT_EQ(row->text(5).toStdString(), c.ActionTypeTable[0].Name);
  EXPECT_EQ(page.TriggerListView->columnWidth(3), 110);
}

}  // namespace
}  // namespace brindle::test
