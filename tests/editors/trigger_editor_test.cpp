/*
 * Exercises the trigger list page and its wizard, then the loader that adds event and action types
 * from a file. The catalogue gives each parameter of a type a kind, and the kind decides the
 * caption and control of its row in the wizard. Confirm turns the rows back into stored numbers
 * and hands over one step, or none when nothing changed; cancel stores nothing. A test that picks
 * another type must call the matching handler, such as firstActionChosen, before it looks at the
 * rows.
 */
#include "editors/trigger_editor.h"

#include <gtest/gtest.h>

#include "editor_test_fixture.h"
#include "model/trigger_edits.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_format.h"

namespace brindle::test {
namespace {

// Trigger 0 is alpha, trigger 1 is beta, and the one team type, red, has three units of type 0.
// Waypoints 0, 5 and 98 are in use and take list positions 0, 1 and 2, so a test notices when a
// position is stored in place of a number. The wizard comes before the page because the page is
// built from it.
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
  // Asks whether a control would show inside the wizard, whether or not the wizard itself is open.
  bool Shown(QWidget* w) { return w->isVisibleTo(&wizard); }

  TriggerWizardDialog wizard{Links()};
  TriggerListPage page{Links(), wizard};
};

// One parameter of one type, the number stored in it, and the row the wizard must make of it.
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
  // Counted from the catalogue, as the structure list must offer the structures and no other
  // object types. Each comparison adds 0 or 1.
  int structures = 0;
  for (const ObjectType& t : c.ObjectTypeTable) structures += t.Kind == kKindStructure;
  // Worked cases: waypoint 5 is the second one in use, so it is item 1 and shows its cell, 300.
  // Music 40 is not in the list of 31, so it is added as item 31 and makes the count 32.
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
      {false, "Play music theme...", 3, 40, "Music:", true, false, 32, 31, "Unknown (40)"},
  };
  for (const RowCase& k : cases) {
    SCOPED_TRACE(std::string(k.Type) + " parameter " + std::to_string(k.Parameter));
    Trigger& t = s.TriggerList.Items(0);
    // A fresh trigger for each case, so that no parameter of the last one is still set.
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
    // Both indexes count from 0: the first event's parameter 1 is EventParams[0][0].
    const TriggerWizardDialog::ParamRow& row = k.IsEvent ? wizard.EventParams[0][k.Parameter - 1]
                                                         : wizard.ActionParams[0][k.Parameter - 1];
    EXPECT_EQ(row.Caption->text().toStdString(), k.Caption);
    EXPECT_EQ(Shown(row.Field->Choice()), k.List);
    QLineEdit* number = row.Field->Field();
    // A row with a list may show the number field beside it, so the field is checked only where no
    // list is expected.
    EXPECT_EQ(Shown(number) && !k.List, k.Number);
    if (k.Items >= 0) {
      EXPECT_EQ(row.Field->Choice()->count(), k.Items);
    }
    if (k.List) {
      EXPECT_EQ(row.Field->Choice()->currentIndex(), k.Selected);
    }
    const QString shown = k.List ? row.Field->Choice()->currentText() : number->text();
    if (*k.ShownPrefix) {
      EXPECT_TRUE(shown.startsWith(k.ShownPrefix)) << shown.toStdString();
    }
    wizard.cancel();
  }
  EXPECT_TRUE(stepNames.empty());
}

TEST_F(TriggerEditor, TheWizardKeepsItsSizeWhateverTheTypesParametersAre) {
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  // By default a Qt layout leaves hidden widgets out of its size hint. Rows that swap a list for a
  // number field would therefore resize the dialog unless their room is kept.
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
  // Destroy Trigger reads parameter 2. The 5 in parameter 3 has no meaning for it, but shows as
  // waypoint 5 once the flare action is chosen, because the row takes the stored value under the
  // new kind. The scenario still holds the old type until OK.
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
  // With 1 the wizard also shows the second event and action, and the test types into the second
  // event's row.
  t.ActionsToFire = 1;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  QComboBox* waypoint = wizard.ActionParams[0][2].Field->Choice();
  // Found by the number at the start of its text, since the item's position, 2, is not the
  // waypoint.
  waypoint->setCurrentIndex(waypoint->findText("98", Qt::MatchStartsWith));
  wizard.EventParams[1][1].Field->Field()->setText("-1");
  wizard.EventParams[0][1].Field->Choice()->setCurrentIndex(4);
  wizard.confirm();
  const Trigger& stored = s.TriggerList.Items(0);
  EXPECT_EQ(stored.Action1.Param3, 98);  // the waypoint number shown, not the position
  EXPECT_EQ(stored.Event1.Param1, 7);    // kind 0: hidden, so kept as stored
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

// An edit of nothing but the second action is an edit: OK stores it as a step.
TEST_F(TriggerEditor, AnEditOfOnlyTheSecondActionStoresAStep) {
  Trigger& t = s.TriggerList.Items(0);
  t.Action1 = {Action("Drop Zone Flare (waypoint)..."), -1, -1, 0};
  t.Action2 = {Action("Drop Zone Flare (waypoint)..."), -1, -1, 0};
  t.ActionsToFire = 1;
  // A copy taken before the wizard runs; `t` itself refers to the record in the list.
  const Trigger before = t;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  wizard.confirm();
  EXPECT_TRUE(stepNames.empty()) << "OK without a change stores nothing";
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  // The first index picks the second action and the second its third parameter, the waypoint of
  // the flare.
  QComboBox* waypoint = wizard.ActionParams[1][2].Field->Choice();
  waypoint->setCurrentIndex(waypoint->findText("5", Qt::MatchStartsWith));
  wizard.confirm();
  EXPECT_EQ(stepNames, std::vector<std::string>{"Edit Trigger"});
  const Trigger& stored = s.TriggerList.Items(0);
  EXPECT_EQ(stored.Action2.Param3, 5);
  EXPECT_EQ(stored.Action1, before.Action1);
  EXPECT_EQ(stored.Event1, before.Event1);
}

TEST_F(TriggerEditor, WithAction1OnlyTheSecondChoicesHideButKeepTheirValues) {
  Trigger& t = s.TriggerList.Items(0);
  // Set while the second event and action are not in use. Hiding their controls, or showing and
  // hiding them again as below, must not reset these numbers.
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
  // OK stores nothing when nothing changed, so the new name makes sure the whole trigger is
  // written and the hidden values pass through the wizard.
  wizard.NameEdit->setText("alpha2");
  wizard.confirm();
  EXPECT_EQ(s.TriggerList.Items(0).Event2.Type, 6);
  EXPECT_EQ(s.TriggerList.Items(0).Action2.Type, 9);
}

// A name typed into the wizard opened on trigger 0, alpha. An edit may therefore keep "alpha" or
// write it as "Alpha", but may not take beta's name in any case.
struct NameCase {
  int Mode;
  const char* Typed;
  bool Accepted;
  const char* Other = nullptr;  // the record whose name differs only in case, named in the box
};

// Refused names: message 4 for an empty or another's exact name, else a box naming the other.
std::vector<int> RefusalNumbers(const NameCase& k) {
  if (k.Accepted) return {};
  return {k.Other ? 0 : 4};
}

TEST_F(TriggerEditor, NameCheckRefusesEmptyAndTakenNamesWhateverTheirCase) {
  const NameCase cases[] = {
      {kWizardNew, "", false},
      {kWizardNew, "alpha", false},
      {kWizardNew, "ALPHA", false, "alpha"},
      {kWizardNew, "gamma", true},
      {kWizardEdit, "alpha", true},
      {kWizardEdit, "Beta", false, "beta"},
      {kWizardEdit, "Alpha", true},
      {kWizardCopy, "beta", false},
  };
  for (const NameCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Mode) + " '" + k.Typed + "'");
    auto kept = std::make_unique<Scenario>();
    kept->TriggerList.Add(NamedTrigger("alpha"));
    kept->TriggerList.Add(NamedTrigger("beta"));
    // An accepted case renames or adds a trigger, so each one starts again from the same two.
    s.TriggerList.Clear();
    s.TriggerList.Add(NamedTrigger("alpha"));
    s.TriggerList.Add(NamedTrigger("beta"));
    feedback.Boxes.clear();
    wizard.OpenTriggerWizard(k.Mode, 0);
    wizard.NameEdit->setText(k.Typed);
    wizard.confirm();
    EXPECT_EQ(wizard.isVisible(), !k.Accepted);
    EXPECT_EQ(MessageNumbers(), RefusalNumbers(k));
    if (k.Other && !feedback.Boxes.empty()) {
      EXPECT_NE(feedback.Boxes[0].Text.find(k.Other), std::string::npos) << feedback.Boxes[0].Text;
    }
    // Accepting a new or copied trigger adds a third; an accepted edit replaces alpha, and a
    // refusal changes nothing, so both leave two.
    const int expected = k.Accepted && k.Mode != kWizardEdit ? 3 : 2;
    EXPECT_EQ(s.TriggerList.Count(), expected);
    // A refused name leaves the wizard open, so it is closed before the next case.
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

  // Written straight into the scenario with no refresh: the copy must come from the record, not
  // from the row. Row 1 is still selected after the cancelled copy.
  s.TriggerList.Items(1).Action1 = {Action("Destroy Trigger..."), -1, 0, -1};
  s.TriggerList.Items(1).House = 4;
  page.copyTrigger();
  // The suggested name "Copy" is not taken yet, so it passes the name check as it stands.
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
  // Undo runs newest first: this takes back the new trigger, the next one the copy.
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
  // The second half repeats the calls with no rows at all, where there is no current item to ask
  // for.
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
  // One unit for each trigger and one without a link, so the result shows at once what happens
  // below, at and above the deleted index.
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
  // Trigger 0 names trigger 4 in a parameter, so the triggers' own references have to move as
  // well.
  s.TriggerList.Items(0).Action1 = {Action("Destroy Trigger..."), -1, 4, -1};
  page.RefreshTriggerList();
  EXPECT_EQ(page.TriggerListView->topLevelItem(3)->text(7), "4");  // unit, cell, team, team action
  EXPECT_EQ(page.TriggerListView->topLevelItem(4)->text(7), "2");  // unit, t0's parameter

  // Trigger 2 is deleted. A link to 2 becomes -1, a higher one drops by one and a lower one stays,
  // so the units' 0, 1, 2, 3, 4, -1 turn into 0, 1, -1, 2, 3, -1.
  page.TriggerListView->setCurrentItem(page.TriggerListView->topLevelItem(2));
  page.deleteTrigger();  // answered No
  EXPECT_EQ(s.TriggerList.Count(), 5);
  feedback.Answers = {kButtonYes};
  page.deleteTrigger();
  // Both calls ask, but only the one answered Yes deletes.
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

  // The deletion and all its renumbering are one step, so a single undo must restore every kind of
  // reference, not just the trigger.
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
  // The filter hides every row, so ShowTrigger has to clear it before the row can be seen and
  // selected.
  page.ShowTrigger(1);
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(page.CurrentTrigger(), 1);
  EXPECT_TRUE(page.FilterEdit->text().isEmpty());
  EXPECT_TRUE(page.TriggerListView->topLevelItem(1)->isSelected());
  // Index 2 is one past the last trigger and -1 means none. Both are ignored without a message:
  // the page is not revealed again and the selection stays.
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
  // The filter ignores case: "AL" is found in "alpha" and "Alps" but not in "beta".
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

namespace brindle::test {
namespace {

// Compares the name and the value text, which is also what a failed check prints.
bool SameStored(const Trigger& a, const Trigger& b) {
  return a.Name == b.Name && TriggerValueText(a) == TriggerValueText(b);
}

// A trigger whose types and owner the catalogue does not list, and a hidden parameter set.
Trigger UnknownTrigger(const Catalogue& c) {
  Trigger t = NamedTrigger("patched");
  t.House = 25;
  t.RepeatKind = 7;
  t.Activation = 9;
  // Counted from the table's size, so the type lies past its end however many events the catalogue
  // has. Its parameters have no known kind, which makes 3 and 77 values the wizard can only carry
  // along.
  t.Event1 = {static_cast<int32_t>(c.EventTypeTable.size()) + 8, 3, 77};
  t.Action1 = {40, 2, -300, 87};
  t.Action2 = {static_cast<int32_t>(c.ActionTypeTable.size()) + 3, 5, 6, 7};
  t.ActionsToFire = 1;
  return t;
}

TEST_F(TriggerEditor, ValuesTheCatalogueLacksShowAsUnknownItemsAndOkKeepsThem) {
  const Trigger before = UnknownTrigger(c);
  s.TriggerList.Items(0) = before;
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_EQ(wizard.CountryCombo->currentText(), "Unknown (25)");
  EXPECT_EQ(wizard.RepeatableCombo->currentText(), "Unknown (7)");
  EXPECT_EQ(wizard.WhenToActivateCombo->currentText(), "Unknown (9)");
  EXPECT_EQ(wizard.FirstEventCombo->currentText(), QString("Unknown (%1)").arg(before.Event1.Type));
  EXPECT_EQ(wizard.FirstActionCombo->currentText(), "Unknown (40)");
  // Items such as "Unknown (25)" must read back as their own numbers. If one fell back to a list
  // position, the trigger would count as changed and a step would appear.
  wizard.confirm();
  EXPECT_TRUE(stepNames.empty()) << "OK without a change stores nothing";
  EXPECT_TRUE(SameStored(s.TriggerList.Items(0), before))
      << TriggerValueText(s.TriggerList.Items(0));

  // Another field changed: the unknown ones stay as read.
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  wizard.NameEdit->setText("patch2");
  wizard.confirm();
  Trigger expected = before;
  expected.Name = "patch2";
  EXPECT_TRUE(SameStored(s.TriggerList.Items(0), expected))
      << TriggerValueText(s.TriggerList.Items(0));
  EXPECT_EQ(stepNames, std::vector<std::string>{"Edit Trigger"});
}

TEST_F(TriggerEditor, ChangingTheTypeTakesTheNewKindsValues) {
  s.TriggerList.Items(0) = UnknownTrigger(c);
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  // The unknown action had 2 in parameter 1. Had the type stayed the same, a hidden parameter
  // would be kept, but a new type that does not use it stores -1.
  wizard.FirstActionCombo->setCurrentIndex(Action("Destroy Trigger..."));
  wizard.firstActionChosen();
  wizard.confirm();
  const TriggerAction& a = s.TriggerList.Items(0).Action1;
  EXPECT_EQ(a.Type, Action("Destroy Trigger..."));
  EXPECT_EQ(a.Param1, -1) << "a parameter the new type hides is no longer stored";
}

TEST_F(TriggerEditor, OwnNameIsKeptBesideAnotherThatDiffersOnlyInCase) {
  // The two names clash when case is ignored, yet each trigger may keep its own. Both are edited
  // in turn, so the check must pass over the edited trigger whether it comes first or second.
  s.TriggerList.Items(0).Name = "man1";
  s.TriggerList.Items(1).Name = "mAn1";
  for (int own : {0, 1}) {
    feedback.Boxes.clear();
    wizard.OpenTriggerWizard(kWizardEdit, own);
    // Some other change is needed, since OK on an unchanged trigger would hand over no step to
    // count.
    wizard.RepeatableCombo->setCurrentIndex(2);
    wizard.confirm();
    // The text after << is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(feedback.Boxes.empty()) << feedback.Boxes.front().Text;
    EXPECT_FALSE(wizard.isVisible());
  }
  EXPECT_EQ(stepNames.size(), 2u);
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

// The example file lies in the same directory as the shipped data file.
std::filesystem::path ExampleTriggerTypes() {
  return ShippedInitDat().parent_path() / "trigger-types.example.ini";
}

TEST(TriggerTypeFile, TheShippedExampleAddsThePatchedActions) {
  Catalogue c = ShippedCatalogue();
  const size_t shipped = c.ActionTypeTable.size();
  std::string error;
  ASSERT_TRUE(LoadTriggerTypeFile(c, ExampleTriggerTypes(), &error)) << error;
  ASSERT_EQ(c.ActionTypeTable.size(), 44u);
  EXPECT_EQ(c.EventTypeTable.size(), ShippedCatalogue().EventTypeTable.size());
  EXPECT_EQ(c.ExtraActions, 4);
  EXPECT_TRUE(c.ExtraTypesRead);
  // A type's number is its index in the table, so the numbers between the shipped types and 40 are
  // filled with entries that have no parameters. The table then holds 44 entries, 0 to 43, while
  // ExtraActions counts just the four the file names.
  for (size_t gap = shipped; gap < 40; ++gap) {
    EXPECT_EQ(c.ActionTypeTable[gap].Name, "Unknown (" + std::to_string(gap) + ")");
    EXPECT_EQ(c.ActionTypeTable[gap].Param1Kind, ParamKind::None);
  }
  struct Added {
    int Number;
    ParamKind Kinds[3];
  };
  const Added added[] = {{40, {ParamKind::House, ParamKind::Number, ParamKind::None}},
                         {41, {ParamKind::None, ParamKind::None, ParamKind::VehicleType}},
                         {42, {ParamKind::None, ParamKind::None, ParamKind::InfantryType}},
                         {43, {ParamKind::None, ParamKind::None, ParamKind::StructureType}}};
  for (const Added& a : added) {
    for (int p = 0; p < 3; ++p) {
      // The parameter is counted from 1 here, hence p + 1; `false` asks for an action rather than
      // an event.
      EXPECT_EQ(TriggerParamKind(c, false, a.Number, p + 1), a.Kinds[p]) << a.Number << " " << p;
    }
  }
  // The choice of action types lists them by name.
  const ParamChoice types = FillParamChoice(c, Scenario(), 43, ParamKind::ActionType, false);
  ASSERT_EQ(types.Items.size(), 44u);
  EXPECT_EQ(types.Selected, 43);
  EXPECT_EQ(types.Items[40], "Give credits...");
}

TEST(TriggerTypeFile, AMalformedFileIsRefusedWithItsReasonAndChangesNothing) {
  TempDir dir;
  // Each text breaks one rule: a number the shipped table already has, one above 255, two kinds
  // where an action needs three, a kind that does not exist, and a key that is no number.
  const std::pair<const char*, const char*> cases[] = {
      {"[TriggerActions]\n12=Redefined*0*0*0\n", "from 37"},
      {"[TriggerActions]\n256=Too far*0*0*0\n", "to 255"},
      {"[TriggerActions]\n40=Two kinds*0*0\n", "parameter kinds"},
      {"[TriggerActions]\n40=Bad kind*0*99*0\n", "\"99\" is no parameter kind"},
      {"[TriggerEvents]\nforty=Not a number*0*0\n", "from 33"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    WriteFileBytes(dir / "types.ini", text);
    // A fresh catalogue for each case, so the sizes below show that a refused file left nothing
    // behind.
    Catalogue c = ShippedCatalogue();
    std::string error;
    EXPECT_FALSE(LoadTriggerTypeFile(c, dir / "types.ini", &error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(c.ActionTypeTable.size(), ShippedCatalogue().ActionTypeTable.size());
    EXPECT_EQ(c.EventTypeTable.size(), ShippedCatalogue().EventTypeTable.size());
    EXPECT_FALSE(c.ExtraTypesRead);
  }
  Catalogue c = ShippedCatalogue();
  std::string error;
  // A file that is not there is refused in the same way.
  EXPECT_FALSE(LoadTriggerTypeFile(c, dir / "missing.ini", &error));
}

// The same scenario with the example's types added to the catalogue. The wizard and the page are
// members and already exist when SetUp runs, so the added types can show only if they are read
// from the catalogue later.
class ExtendedTriggerEditor : public TriggerEditor {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadTriggerTypeFile(c, ExampleTriggerTypes(), &error)) << error;
    TriggerEditor::SetUp();
  }
};

TEST_F(ExtendedTriggerEditor, TheWizardOffersAddedActionsWithTypedPickers) {
  Trigger& t = s.TriggerList.Items(0);
  // Action 40 takes a country and a number, so 3 is a list position and -500 a typed amount.
  // Action 43 uses only its third parameter, a structure.
  t.Action1 = {40, 3, -500, -1};
  t.ActionsToFire = 1;
  t.Action2 = {43, -1, -1, 2};
  wizard.OpenTriggerWizard(kWizardEdit, 0);
  EXPECT_EQ(wizard.FirstActionCombo->currentText(), "Give credits...");
  EXPECT_EQ(wizard.SecondActionCombo->currentText(), "Add structure to sidebar...");
  const TriggerWizardDialog::ParamRow& country = wizard.ActionParams[0][0];
  EXPECT_EQ(country.Caption->text(), "Country:");
  EXPECT_EQ(country.Field->Choice()->currentIndex(), 3);
  const TriggerWizardDialog::ParamRow& amount = wizard.ActionParams[0][1];
  EXPECT_EQ(amount.Field->Field()->text(), "-500");
  const TriggerWizardDialog::ParamRow& structure = wizard.ActionParams[1][2];
  EXPECT_EQ(structure.Caption->text(), "Structure type:");
  EXPECT_EQ(structure.Field->Choice()->currentIndex(), 2);
  // The added types must read back as exactly as the shipped ones, or this OK would hand over a
  // step.
  wizard.confirm();
  EXPECT_TRUE(stepNames.empty()) << "OK without a change";

  wizard.OpenTriggerWizard(kWizardEdit, 0);
  // One field changes; the checks below make sure that the country beside it and the whole second
  // action stay as they were.
  wizard.ActionParams[0][1].Field->Field()->setText("-200");
  wizard.confirm();
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param2, -200);
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param1, 3);
  EXPECT_EQ(s.TriggerList.Items(0).Action2.Param3, 2);
  EXPECT_EQ(page.TriggerListView->topLevelItem(0)->text(5).toStdString(), "Give credits...");
}

}  // namespace
}  // namespace brindle::test
