/*
 * Exercises the team type list page and the wizard it opens, on a scenario built in memory. The
 * wizard edits a working copy: confirm checks it, writes it to the scenario and hands one named
 * step to the history, while cancel drops it. Units and actions pass through text lines of the
 * form "count>unit" and "action>value", so many tests check that a line reads back as the numbers
 * it came from. Tests set a control and then call its handler themselves, such as triggerToggled
 * after the check box.
 */
#include "editors/team_editor.h"

#include <gtest/gtest.h>

#include "editor_test_fixture.h"
#include "scenario_io/scenario_format.h"

namespace brindle::test {
namespace {

// Team type 0 is linked to trigger 0 and team type 1 has no link. Waypoints 0, 5 and 98 are in
// use, so a waypoint list has three items and item 2 stands for number 98. The wizard is declared
// before the page because the page is built from it and members are initialised in declaration
// order.
class TeamEditor : public EditorTest {
 protected:
  void SetUp() override {
    s.TriggerList.Add(NamedTrigger("first"));
    s.TriggerList.Add(NamedTrigger("second"));
    TeamType linked = NamedTeam("linked");
    linked.Trigger = 0;
    s.TeamList.Add(linked);
    s.TeamList.Add(NamedTeam("loose"));
    s.Waypoints[0] = 1;
    s.Waypoints[5] = 2;
    s.Waypoints[98] = 3;
    // The page was built before SetUp filled the scenario, so its rows have to be made now.
    page.RefreshTeamList();
  }
  int TeamAction(const std::string& name) { return TypeNamed(c.TeamActionTable, name); }
  // Picks an item by its exact text. A text not found gives index -1, which the assertion reports;
  // it leaves only this helper, so the calling test still goes on.
  void Choose(QComboBox* box, const std::string& text) {
    box->setCurrentIndex(box->findText(QString::fromLatin1(text.c_str())));
    ASSERT_GE(box->currentIndex(), 0) << text;
  }
  // Adds one action the way a user would. teamActionChosen has to come before the typing, because
  // it sets the parameter field up for the new action's kind. A null `typed` leaves the value as
  // the wizard filled it, whereas an empty but non-null string would clear the field.
  void AddAction(const std::string& action, const QString& typed) {
    Choose(wizard.ActionsCombo, action);
    wizard.teamActionChosen();
    if (!typed.isNull()) wizard.ActionParamField->Field()->setText(typed);
    wizard.addTeamAction();
  }

  TeamTypeWizard wizard{Links()};
  TeamListPage page{Links(), wizard};
};

TEST_F(TeamEditor, ListShowsTheLinkedTriggerAndTheWizardItsBox) {
  EXPECT_EQ(page.TeamListView->topLevelItem(0)->text(3), "first");
  EXPECT_EQ(page.TeamListView->topLevelItem(1)->text(3), "No Trigger");
  page.TeamListView->setCurrentItem(page.TeamListView->topLevelItem(0));
  page.editTeam();
  EXPECT_TRUE(wizard.TriggerCheck->isChecked());
  EXPECT_TRUE(wizard.TriggerCombo->isEnabled());
  EXPECT_TRUE(wizard.TriggerCombo->currentText().startsWith("first: "));
  wizard.cancel();
  page.TeamListView->setCurrentItem(page.TeamListView->topLevelItem(1));
  page.editTeam();
  EXPECT_FALSE(wizard.TriggerCheck->isChecked());
  EXPECT_FALSE(wizard.TriggerCombo->isEnabled());
  EXPECT_EQ(wizard.TriggerCombo->currentIndex(), -1);
}

TEST_F(TeamEditor, TriggerBoxIsPartOfTheStepSoCancelTakesItBack) {
  wizard.OpenTeamWizard(kWizardEdit, 1);
  wizard.TriggerCheck->setChecked(true);
  wizard.triggerToggled();
  // Ticking the box on an unlinked team type picks trigger 0. That choice lives in the working
  // copy, so the cancel below leaves the stored -1 alone.
  EXPECT_EQ(wizard.WorkingTrigger(), 0);
  EXPECT_EQ(wizard.TriggerCombo->currentIndex(), 0);
  wizard.cancel();
  EXPECT_EQ(s.TeamList.Items(1).Trigger, -1);
  EXPECT_EQ(history.Size(), 0u);

  wizard.OpenTeamWizard(kWizardEdit, 1);
  wizard.TriggerCheck->setChecked(true);
  wizard.triggerToggled();
  wizard.TriggerCombo->setCurrentIndex(1);
  wizard.confirm();
  EXPECT_EQ(s.TeamList.Items(1).Trigger, 1);
  // No refresh is called here: confirming has to bring the list page up to date by itself.
  EXPECT_EQ(page.TeamListView->topLevelItem(1)->text(3), "second");
  wizard.OpenTeamWizard(kWizardEdit, 1);
  wizard.TriggerCheck->setChecked(false);
  wizard.triggerToggled();
  wizard.confirm();
  EXPECT_EQ(s.TeamList.Items(1).Trigger, -1);
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Edit Team", "Edit Team"}));
}

TEST_F(TeamEditor, UnitLinesAreCountAndNameAndReadBackAsTypes) {
  // Reading a line back goes by display name, and this gives two types the same one. The line must
  // resolve to type 3, not 60.
  c.ObjectTypeTable[60].Display = c.ObjectTypeTable[3].Display;  // a structure of the same name
  wizard.OpenTeamWizard(kWizardNew, -1);
  EXPECT_EQ(wizard.UnitsCombo->findText(QString()), -1);  // no empty slots, no structures offered
  EXPECT_EQ(wizard.UnitsCombo->findText(QString::fromLatin1(c.ObjectTypeTable[55].Display.c_str())),
            -1);
  wizard.UnitCountSpin->setValue(3);
  Choose(wizard.UnitsCombo, c.ObjectTypeTable[3].Display);
  wizard.addTeamUnit();
  EXPECT_EQ(wizard.UnitsList->item(0)->text().toStdString(), "3>" + c.ObjectTypeTable[3].Display);
  // Lines put in by hand show how confirm reads text. "2>No such unit" keeps its count 2 and falls
  // back to type 1. "not a line" has no ">" and leaves slot 3 alone, yet it still counts as a row,
  // so UnitCount is 3.
  wizard.UnitsList->addItem("2>No such unit");
  wizard.UnitsList->addItem("not a line");
  wizard.NameEdit->setText("squad");
  wizard.confirm();
  const TeamType& t = s.TeamList.Items(2);
  EXPECT_EQ(t.UnitCount, 3);
  EXPECT_EQ(t.UnitNumbers[1], 3);
  EXPECT_EQ(t.UnitTypes[1], 3);  // the first of the two in table order
  EXPECT_EQ(t.UnitTypes[2], 1);  // a name not found
  EXPECT_EQ(t.UnitNumbers[2], 2);
  EXPECT_EQ(t.UnitNumbers[3], 0);  // passed over: the slot keeps what it held

  wizard.OpenTeamWizard(kWizardEdit, 2);
  wizard.addTeamUnit();  // no unit chosen
  EXPECT_EQ(wizard.UnitsList->count(), 3);
  Choose(wizard.UnitsCombo, c.ObjectTypeTable[0].Display);
  // The loop has its own bound, so an addTeamUnit that adds nothing ends in a failed check instead
  // of running for ever. The call after the loop is one more than the list may hold and must be
  // ignored.
  for (int i = 0; i < kTeamEntryMax && wizard.UnitsList->count() < kTeamEntryMax; ++i) {
    wizard.addTeamUnit();
  }
  wizard.addTeamUnit();
  EXPECT_EQ(wizard.UnitsList->count(), kTeamEntryMax);
  wizard.UnitsList->setCurrentRow(0);
  wizard.deleteTeamUnit();
  EXPECT_EQ(wizard.UnitsList->count(), kTeamEntryMax - 1);
}

TEST_F(TeamEditor, ActionLinesStoreTheValueTheirKindReads) {
  wizard.OpenTeamWizard(kWizardNew, -1);
  AddAction("Unload", QString());  // kind 0
  EXPECT_FALSE(wizard.ActionParamField->Choice()->isVisibleTo(&wizard));
  AddAction("Guard area (1/10th min)...", "-1");  // kind 1
  AddAction("Move to waypoint...", QString());    // kind 9: the stored 0 names waypoint 0
  // Items are the waypoints in use, so index 2 is waypoint 98, which SetUp placed in cell 3.
  EXPECT_TRUE(wizard.ActionParamField->Choice()->itemText(2).startsWith("98: cell 3"));
  wizard.ActionParamField->Choice()->setCurrentIndex(2);
  wizard.addTeamAction();
  Choose(wizard.ActionsCombo, "Do this...");  // kind 11
  wizard.teamActionChosen();
  // A command is stored as its list position. The line shows the name at position 4, and confirm
  // has to turn that name back into 4.
  wizard.ActionParamField->Choice()->setCurrentIndex(4);
  wizard.addTeamAction();
  std::vector<std::string> lines;
  for (int i = 0; i < wizard.ActionsList->count(); ++i) {
    lines.push_back(wizard.ActionsList->item(i)->text().toStdString());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Unload>-1", "Guard area (1/10th min)...>-1",
                                             "Move to waypoint...>0", "Move to waypoint...>98",
                                             "Do this...>" + c.CommandTable[4].Display}));
  wizard.NameEdit->setText("acts");
  wizard.confirm();
  const TeamType& t = s.TeamList.Items(2);
  EXPECT_EQ(t.ActionCount, 5);
  const int32_t types[] = {TeamAction("Unload"), TeamAction("Guard area (1/10th min)..."),
                           TeamAction("Move to waypoint..."), TeamAction("Move to waypoint..."),
                           TeamAction("Do this...")};
  // An action without a parameter is listed as "Unload>-1" but stored as 0. The waypoint action
  // stores 98, the number shown, not index 2.
  const int32_t values[] = {0, -1, 0, 98, 4};
  for (int j = 0; j < 5; ++j) {
    // Slots are counted from 1, so j = 0 checks slot 1.
    EXPECT_EQ(t.ActionTypes[static_cast<size_t>(j + 1)], types[j]) << j;
    EXPECT_EQ(t.ActionValues[static_cast<size_t>(j + 1)], values[j]) << j;
  }
  // Shown again, a value-less action's line ends in ">" and still reads back as itself.
  wizard.OpenTeamWizard(kWizardEdit, 2);
  EXPECT_EQ(wizard.ActionsList->item(0)->text(), "Unload>");
  // Row 1 is slot 2, the guard action. Deleting it moves the later ones up, so slot 2 then holds
  // the first waypoint action and the count drops from 5 to 4.
  wizard.ActionsList->setCurrentRow(1);
  wizard.deleteTeamAction();
  wizard.confirm();
  EXPECT_EQ(s.TeamList.Items(2).ActionTypes[1], TeamAction("Unload"));
  EXPECT_EQ(s.TeamList.Items(2).ActionTypes[2], TeamAction("Move to waypoint..."));
  EXPECT_EQ(s.TeamList.Items(2).ActionCount, 4);
}

TEST_F(TeamEditor, WaypointStoresTheNumberShownOrNone) {
  wizard.OpenTeamWizard(kWizardEdit, 1);
  EXPECT_EQ(wizard.WaypointCombo->count(), 3);
  // Index 2 is the third waypoint in use, so 98 is stored; the index itself would name a waypoint
  // that is not placed.
  wizard.WaypointCombo->setCurrentIndex(2);
  wizard.confirm();
  EXPECT_EQ(s.TeamList.Items(1).Waypoint, 98);
  EXPECT_EQ(page.TeamListView->topLevelItem(1)->text(2), "98");
  wizard.OpenTeamWizard(kWizardEdit, 1);
  EXPECT_EQ(wizard.WaypointCombo->currentIndex(), 2);
  wizard.WaypointCombo->setCurrentIndex(-1);
  wizard.confirm();
  EXPECT_EQ(s.TeamList.Items(1).Waypoint, -1);
}

TEST_F(TeamEditor, CopyThenCancelLeavesTheListAndCopyThenOkDuplicates) {
  TeamType& source = s.TeamList.Items(0);
  source.UnitCount = 1;
  source.UnitTypes[1] = 2;
  source.UnitNumbers[1] = 4;
  source.ActionCount = 1;
  source.ActionTypes[1] = TeamAction("Move to waypoint...");
  source.ActionValues[1] = 5;
  // Two flag bits must come up as two ticked boxes and be stored again as 17.
  source.TeamFlags = 16 | 1;
  page.RefreshTeamList();
  page.TeamListView->setCurrentItem(page.TeamListView->topLevelItem(0));
  EXPECT_EQ(page.TeamUnitsList->count(), 1);
  EXPECT_EQ(page.TeamActionsList->item(0)->text(), "Move to waypoint...>5");
  // The copy is not in the list while the wizard is open, so cancelling leaves two team types and
  // no step. The row stays selected, which lets the next copyTeam work without choosing it again.
  page.copyTeam();
  wizard.cancel();
  EXPECT_EQ(s.TeamList.Count(), 2);
  EXPECT_EQ(history.Size(), 0u);
  page.copyTeam();
  EXPECT_EQ(wizard.NameEdit->text(), "Copy");
  EXPECT_TRUE(wizard.ReplaceCheck->isChecked() && wizard.EvasiveCheck->isChecked());
  EXPECT_FALSE(wizard.DuplicateCheck->isChecked());
  wizard.NameEdit->setText("twin");
  wizard.confirm();
  ASSERT_EQ(s.TeamList.Count(), 3);
  const TeamType& twin = s.TeamList.Items(2);
  EXPECT_EQ(twin.Name, "twin");
  EXPECT_EQ(twin.UnitTypes, s.TeamList.Items(0).UnitTypes);
  EXPECT_EQ(twin.ActionValues[1], 5);
  EXPECT_EQ(twin.TeamFlags, 17);
  EXPECT_EQ(twin.Trigger, 0);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Copy Team"});
  page.TeamListView->clearSelection();
  page.editTeam();
  page.copyTeam();
  EXPECT_FALSE(wizard.isVisible());
}

TEST_F(TeamEditor, NameCheckRefusesTakenNamesWhateverTheirCase) {
  // The accepted name comes last, since it adds a team type: the count goes from 2 to 3 and the
  // refused names before it add none. A refusal leaves the wizard open, so the next case opens it
  // again over the old one.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"linked", false}, {"LOOSE", false}, {"fresh", true}};
  for (const auto& [typed, accepted] : cases) {
    SCOPED_TRACE(typed);
    feedback.Boxes.clear();
    wizard.OpenTeamWizard(kWizardNew, -1);
    wizard.NameEdit->setText(typed);
    wizard.confirm();
    // Another's name in another case: a box naming that team type instead of message 4.
    const bool caseOnly = std::string_view(typed) == "LOOSE";
    EXPECT_EQ(MessageNumbers(), accepted   ? std::vector<int>{}
                                : caseOnly ? std::vector<int>{0}
                                           : std::vector<int>{4});
    if (caseOnly && !feedback.Boxes.empty()) {
      EXPECT_NE(feedback.Boxes[0].Text.find("loose"), std::string::npos) << feedback.Boxes[0].Text;
    }
    EXPECT_EQ(wizard.isVisible(), !accepted);
  }
  EXPECT_EQ(s.TeamList.Count(), 3);
}

TEST_F(TeamEditor, DeletingATeamTypeRenumbersTriggerParametersAfterMessage5) {
  s.TeamList.Add(NamedTeam("third"));
  const int reinforce = TypeNamed(c.ActionTypeTable, "Reinforcement (team)...");
  // Team type 1 is about to be deleted. Trigger 0 names it and must end at -1; trigger 1 names 2
  // and must follow that team type down to 1.
  s.TriggerList.Items(0).Action1 = {reinforce, 1, -1, -1};
  s.TriggerList.Items(1).Action1 = {reinforce, 2, -1, -1};
  page.RefreshTeamList();
  EXPECT_EQ(page.TeamListView->topLevelItem(1)->text(5), "1");
  page.TeamListView->setCurrentItem(page.TeamListView->topLevelItem(1));
  // The answer is queued first because deleteTeam asks its question during the call.
  feedback.Answers = {kButtonYes};
  page.deleteTeam();
  EXPECT_EQ(MessageNumbers(), std::vector<int>{5});
  ASSERT_EQ(s.TeamList.Count(), 2);
  EXPECT_EQ(s.TriggerList.Items(0).Action1.Param1, -1);
  EXPECT_EQ(s.TriggerList.Items(1).Action1.Param1, 1);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Delete Team"});
  // The list and the trigger parameters changed in one step, so one undo brings both back.
  history.Undo(s);
  EXPECT_EQ(s.TeamList.Items(1).Name, "loose");
  EXPECT_EQ(s.TriggerList.Items(1).Action1.Param1, 2);
}

}  // namespace
}  // namespace brindle::test

namespace brindle::test {
namespace {

TEST_F(TeamEditor, UnitsAndActionsTheCatalogueLacksAreShownAndKept) {
  TeamType& t = s.TeamList.Items(1);
  t.House = 30;
  t.Copies = 60;    // above the field's range
  t.Waypoint = 44;  // not in use
  t.UnitCount = 2;
  t.UnitTypes[1] = 1;
  // A unit the catalogue lacks has the fallback type 1 and its name in UnitIdents. The ident
  // decides what is shown and written, so losing it would turn the unit into type 1.
  t.UnitIdents[1] = "2VRL";
  t.UnitNumbers[1] = 3;
  t.UnitTypes[2] = 0;
  t.UnitNumbers[2] = 1;
  t.ActionCount = 2;
  t.ActionTypes[1] = 40;
  t.ActionValues[1] = 5;
  t.ActionTypes[2] = TeamAction(c.TeamActionTable[0].Name);
  t.ActionValues[2] = 0;
  // A copy, not a reference, because `t` refers to the record that confirming changes.
  const TeamType before = t;
  wizard.OpenTeamWizard(kWizardEdit, 1);
  EXPECT_EQ(wizard.CountryCombo->currentText(), "Unknown (30)");
  EXPECT_EQ(wizard.WaypointCombo->currentText(), "Unknown (44)");
  EXPECT_EQ(wizard.UnitsList->item(0)->text(), "3>Unknown unit 2VRL");
  EXPECT_EQ(wizard.ActionsList->item(0)->text(), "Unknown (40)>5");
  wizard.confirm();
  EXPECT_TRUE(stepNames.empty()) << "OK without a change stores nothing";

  // A changed name and a unit added: the unknown unit and action stay as read.
  wizard.OpenTeamWizard(kWizardEdit, 1);
  wizard.NameEdit->setText("loose2");
  Choose(wizard.UnitsCombo, c.ObjectTypeTable[0].Display);
  wizard.addTeamUnit();
  wizard.confirm();
  const TeamType& after = s.TeamList.Items(1);
  EXPECT_EQ(after.Name, "loose2");
  EXPECT_EQ(after.House, 30);
  // The field cannot show 60, yet the value stays, because a field nobody touched keeps what was
  // stored.
  EXPECT_EQ(after.Copies, 60);
  EXPECT_EQ(after.Waypoint, 44);
  ASSERT_EQ(after.UnitCount, 3);
  EXPECT_EQ(after.UnitIdents[1], "2VRL");
  EXPECT_EQ(after.UnitNumbers[1], 3);
  // The added unit is known by its type, so its slot has no ident.
  EXPECT_TRUE(after.UnitIdents[3].empty());
  EXPECT_EQ(after.ActionCount, 2);
  EXPECT_EQ(after.ActionTypes[1], 40);
  EXPECT_EQ(after.ActionValues[1], 5);
  EXPECT_EQ(after.ActionTypes, before.ActionTypes);
  EXPECT_EQ(after.ActionValues, before.ActionValues);

  // The line written for it names the ident as read.
  const std::string line = TeamValueText(c, after);
  EXPECT_NE(line.find(",2VRL:3,"), std::string::npos) << line;
  EXPECT_NE(line.find(",40:5"), std::string::npos) << line;
}

TEST_F(TeamEditor, EditedActionListReadsUnknownLinesBack) {
  TeamType& t = s.TeamList.Items(1);
  t.ActionCount = 1;
  t.ActionTypes[1] = 40;
  t.ActionValues[1] = 5;
  wizard.OpenTeamWizard(kWizardEdit, 1);
  // Adding an action makes confirm read the lines again, so "Unknown (40)>5" has to give back type
  // 40 with value 5 rather than a fallback.
  AddAction(c.TeamActionTable[0].Name, QString());
  wizard.confirm();
  const TeamType& after = s.TeamList.Items(1);
  ASSERT_EQ(after.ActionCount, 2);
  EXPECT_EQ(after.ActionTypes[1], 40);
  EXPECT_EQ(after.ActionValues[1], 5);
}

}  // namespace
}  // namespace brindle::test
