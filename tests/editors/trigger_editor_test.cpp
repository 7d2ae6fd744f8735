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
    TTeams red = NamedTeam("red");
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

  TForm5 wizard{Links()};
  TTriggerListPage page{Links(), wizard};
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
    TTriggers& t = s.TriggerList.Items(0);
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
    const TForm5::ParamRow& row =
        k.IsEvent ? wizard.EventPar[0][k.Parameter - 1] : wizard.ActionPar[0][k.Parameter - 1];
    EXPECT_EQ(row.Caption->text().toStdString(), k.Caption);
    EXPECT_EQ(Shown(row.Field->Choice()), k.List);
    QLineEdit* number = row.Field->Field();
    EXPECT_EQ(Shown(number) && !k.List, k.Number);
    if (k.Items >= 0) EXPECT_EQ(row.Field->Choice()->count(), k.Items);
    if (k.List) EXPECT_EQ(row.Field->Choice()->currentIndex(), k.Selected);
    const QString shown = k.List ? row.Field->Choice()->currentText() : number->text();
    if (*k.ShownPrefix) EXPECT_TRUE(shown.startsWith(k.ShownPrefix)) << shown.toStdString();
    wizard.CancelBClick();
  }
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(TriggerEditor, TheWizardKeepsItsSizeWhateverTheTypesParametersAre) {
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  const QSize first = wizard.sizeHint();
  for (const char* type :
       {"Destroy Trigger...", "Drop Zone Flare (waypoint)...", "Text Trigger (ID num)...",
        "Play music theme...", "Add 1-time special weapon..."}) {
    wizard.Action1C->setCurrentIndex(Action(type));
    wizard.Action1CChange();
    wizard.Action2C->setCurrentIndex(Action(type));
    wizard.Action2CChange();
    EXPECT_EQ(wizard.sizeHint(), first) << type;
  }
  wizard.CancelBClick();
}

TEST_F(TriggerEditor, AnotherTypeShowsTheStoredValuesUnderItsKindsAndStoresNothing) {
  s.TriggerList.Items(0).Action1 = {Action("Destroy Trigger..."), -1, 1, 5};
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  wizard.Action1C->setCurrentIndex(Action("Drop Zone Flare (waypoint)..."));
  wizard.Action1CChange();
  EXPECT_EQ(wizard.ActionPar[0][1].Caption->text(), "Parameter 2 (unused):");
  EXPECT_FALSE(Shown(wizard.ActionPar[0][1].Field->Choice()));
  EXPECT_EQ(wizard.ActionPar[0][2].Caption->text(), "Waypoint:");
  EXPECT_TRUE(wizard.ActionPar[0][2].Field->Choice()->currentText().startsWith("5: "));
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Type, Action("Destroy Trigger..."));
  wizard.CancelBClick();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(history.Size(), 0u);
}

TEST_F(TriggerEditor, OkStoresEachKindAsItsRowHoldsIt) {
  TTriggers& t = s.TriggerList.Items(0);
  t.Event1 = {Event("Entered by..."), 7, 2};
  t.Event2 = {Event("Credits exceed (x100)..."), -1, 10};
  t.Action1 = {Action("Drop Zone Flare (waypoint)..."), -1, -1, 0};
  t.ActionsToFire = 1;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  QComboBox* waypoint = wizard.ActionPar[0][2].Field->Choice();
  waypoint->setCurrentIndex(waypoint->findText("98", Qt::MatchStartsWith));
  wizard.EventPar[1][1].Field->Field()->setText("-1");
  wizard.EventPar[0][1].Field->Choice()->setCurrentIndex(4);
  wizard.OKBClick();
  const TTriggers& stored = s.TriggerList.Items(0);
  EXPECT_EQ(stored.Action1.Param3, 98);  // the waypoint number shown, not the position
  EXPECT_EQ(stored.Event1.Param1, -1);   // kind 0
  EXPECT_EQ(stored.Event1.Param2, 4);    // a list position
  EXPECT_EQ(stored.Event2.Param2, -1);   // a typed number
  EXPECT_EQ(stored.Action1.Param1, -1);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Edit Trigger"});

  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_TRUE(wizard.ActionPar[0][2].Field->Choice()->currentText().startsWith("98: cell 16000"));
  wizard.EventPar[1][1].Field->Field()->setText("lots");
  wizard.OKBClick();
  EXPECT_EQ(s.TriggerList.Items(0).Event2.Param2, 0);  // text that is no integer
}

TEST_F(TriggerEditor, WithAction1OnlyTheSecondChoicesHideButKeepTheirValues) {
  TTriggers& t = s.TriggerList.Items(0);
  t.Event2.Type = 6;
  t.Action2.Type = 9;
  t.ActionsToFire = 0;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_FALSE(Shown(wizard.Event2C));
  EXPECT_FALSE(Shown(wizard.Action2C));
  EXPECT_TRUE(Shown(wizard.Event1C));
  wizard.ActionsToActivateC->setCurrentIndex(1);
  wizard.ActionsToActivateCChange();
  EXPECT_TRUE(Shown(wizard.Event2C));
  wizard.ActionsToActivateC->setCurrentIndex(0);
  wizard.ActionsToActivateCChange();
  wizard.NameE->setText("alpha2");
  wizard.OKBClick();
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
    wizard.NameE->setText(k.Typed);
    wizard.OKBClick();
    EXPECT_EQ(wizard.isVisible(), !k.Accepted);
    EXPECT_EQ(MessageNumbers(), k.Accepted ? std::vector<int>{} : std::vector<int>{4});
    const int expected = k.Accepted && k.Mode != kWizardEdit ? 3 : 2;
    EXPECT_EQ(s.TriggerList.Count(), expected);
    wizard.CancelBClick();
  }
}

TEST_F(TriggerEditor, NewAndCopyAppendOnlyAtOkAndCancelLeavesNoStep) {
  page.NewTriggerBClick();
  EXPECT_TRUE(wizard.isVisible());
  wizard.CancelBClick();
  page.TriggerL->setCurrentItem(page.TriggerL->topLevelItem(1));
  page.CopyTriggerBClick();
  EXPECT_EQ(wizard.NameE->text(), "Copy");
  wizard.CancelBClick();
  EXPECT_EQ(s.TriggerList.Count(), 2);
  EXPECT_EQ(history.Size(), 0u);
  EXPECT_EQ(page.TriggerL->topLevelItemCount(), 2);

  s.TriggerList.Items(1).Action1 = {Action("Destroy Trigger..."), -1, 0, -1};
  s.TriggerList.Items(1).House = 4;
  page.CopyTriggerBClick();
  wizard.OKBClick();
  ASSERT_EQ(s.TriggerList.Count(), 3);
  EXPECT_EQ(s.TriggerList.Items(2).Name, "Copy");
  EXPECT_EQ(s.TriggerList.Items(2).House, 4);
  EXPECT_EQ(s.TriggerList.Items(2).Action1.Param2, 0);
  EXPECT_EQ(page.TriggerL->topLevelItemCount(), 3);
  page.NewTriggerBClick();
  wizard.NameE->setText("fresh");
  wizard.OKBClick();
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Copy Trigger", "New Trigger"}));
  history.Undo(s);
  history.Undo(s);
  EXPECT_EQ(s.TriggerList.Count(), 2);
}

TEST_F(TriggerEditor, EditAndCopyDoNothingWithoutASelection) {
  page.TriggerL->clearSelection();
  EXPECT_FALSE(page.EditTriggerB->isEnabled());
  page.EditTriggerBClick();
  page.CopyTriggerBClick();
  page.DeleteTriggerBClick();
  EXPECT_FALSE(wizard.isVisible());
  s.TriggerList.Clear();
  page.RefreshTriggerList();
  page.EditTriggerBClick();
  page.CopyTriggerBClick();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_TRUE(feedback.Boxes.empty());
}

TEST_F(TriggerEditor, DeletingRenumbersEveryReferenceAfterMessage13) {
  c.TeamActionTable[6].Kind = ParamKind::Trigger;  // a team action naming a trigger
  s.TriggerList.Clear();
  for (const char* name : {"t0", "t1", "t2", "t3", "t4"}) s.TriggerList.Add(NamedTrigger(name));
  for (int16_t link : {0, 1, 2, 3, 4, -1}) {
    TUnits u;
    u.Trigger = link;
    s.UnitList.Add(u);
  }
  TCellTrg cell;
  cell.Cell = 10;
  cell.Trigger = 3;
  s.CellTriggerList.Add(cell);
  TTeams& team = s.TeamList.Items(0);
  team.Trigger = 3;
  team.ActionCount = 2;
  team.ActionTypes[1] = 6;
  team.ActionValues[1] = 2;
  team.ActionTypes[2] = 6;
  team.ActionValues[2] = 3;
  s.TriggerList.Items(0).Action1 = {Action("Destroy Trigger..."), -1, 4, -1};
  page.RefreshTriggerList();
  EXPECT_EQ(page.TriggerL->topLevelItem(3)->text(7), "4");  // unit, cell, team, team action
  EXPECT_EQ(page.TriggerL->topLevelItem(4)->text(7), "2");  // unit, t0's parameter

  page.TriggerL->setCurrentItem(page.TriggerL->topLevelItem(2));
  page.DeleteTriggerBClick();  // answered No
  EXPECT_EQ(s.TriggerList.Count(), 5);
  feedback.Answers = {kButtonYes};
  page.DeleteTriggerBClick();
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
  EXPECT_EQ(page.TriggerL->topLevelItemCount(), 4);

  history.Undo(s);
  EXPECT_EQ(s.TriggerList.Items(2).Name, "t2");
  EXPECT_EQ(s.TeamList.Items(0).ActionValues[1], 2);
  EXPECT_EQ(s.UnitList.Items(3).Trigger, 3);
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param2, 4);
}

TEST_F(TriggerEditor, ShowTriggerSelectsTheRowThroughAFilter) {
  int reveals = 0;
  page.RevealPage = [&] { ++reveals; };
  page.FilterE->setText("zzz");
  EXPECT_TRUE(page.TriggerL->topLevelItem(1)->isHidden());
  page.ShowTrigger(1);
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(page.CurrentTrigger(), 1);
  EXPECT_TRUE(page.FilterE->text().isEmpty());
  EXPECT_TRUE(page.TriggerL->topLevelItem(1)->isSelected());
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
  page.FilterE->setText("AL");
  std::vector<bool> hidden;
  for (int i = 0; i < 3; ++i) hidden.push_back(page.TriggerL->topLevelItem(i)->isHidden());
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false}));
  QTreeWidgetItem* row = page.TriggerL->topLevelItem(2);
  EXPECT_EQ(row->text(0), "Alps");
  EXPECT_EQ(row->text(2).toStdString(), c.HouseTable[2].Display);
  EXPECT_EQ(row->text(3).toStdString(), c.EventTypeTable[0].Name);
  EXPECT_EQ(row->text(5).toStdString(), c.ActionTypeTable[0].Name);
  EXPECT_EQ(page.TriggerL->columnWidth(3), 110);
}

}  // namespace
}  // namespace brindle::test
