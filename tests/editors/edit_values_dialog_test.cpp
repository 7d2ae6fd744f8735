/*
 * Drives the mission settings window through its widgets and slots, then checks what reached the
 * mission, which undo steps were recorded and which boxes were shown. A fixture loads a mission
 * first and builds the dialog on it afterwards. Making a row current fills the fields, and a slot
 * such as applyValues or confirm then writes them to the state behind S(). The tests read that
 * state directly, follow the steps by name in stepNames, and compare saved files where the written
 * text matters. Tables of cases cover the rectangle rule, the kinds of basic property, written
 * defaults and undo.
 */
#include "editors/edit_values_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "editor_windows_fixture.h"

namespace brindle::test {
namespace {

// One axis of the map rectangle, as given to KeepInsideMap and as expected back. The same rule
// serves X with Width and Y with Height, so one span per case is enough.
struct SpanCase {
  MapSpan In;
  MapSpan Out;
};

class RectangleRule : public ::testing::TestWithParam<SpanCase> {};

// Start and size are compared apart, so a failure tells whether the rule moved the start or cut
// the size.
TEST_P(RectangleRule, ShortensTheSizeNeverMovesAFittingStart) {
  MapSpan out = KeepInsideMap(GetParam().In);
  EXPECT_EQ(out.Start, GetParam().Out.Start);
  EXPECT_EQ(out.Size, GetParam().Out.Size);
}

// Start plus size may reach 127 at most: 100 + 30 is too far, so the size becomes 127 - 100 = 27,
// while 100 + 27 and 1 + 126 just fit and stay. A start of 0 is raised to 1 with the size kept.
// Only in the last case does a too long span move its start: cutting 126 + 2 would leave one cell,
// so the start drops to 125 and the size stays 2.
INSTANTIATE_TEST_SUITE_P(Spans, RectangleRule,
                         ::testing::Values(SpanCase{{100, 30}, {100, 27}},
                                           SpanCase{{120, 10}, {120, 7}},
                                           SpanCase{{100, 27}, {100, 27}},
                                           SpanCase{{100, 26}, {100, 26}},
                                           SpanCase{{1, 126}, {1, 126}}, SpanCase{{0, 10}, {1, 10}},
                                           // The last start leaves room for no map of 2 cells.
                                           SpanCase{{126, 2}, {125, 2}}));

class EditValues : public EditorWindows {
 protected:
  // The mission has to be loaded before the dialog is made, because the constructor already fills
  // the lists and text fields that the tests use without a refresh.
  void SetUp() override {
    Load(SmallMission());
    form = std::make_unique<EditValuesDialog>(S(), catalogue, feedback, Sink());
  }

  // Finds a property's position by its key, which is also its row in BasicList and its index in
  // BasicValues. An unknown key records a failure and returns 0, since the ASSERT macros can't be
  // used in a function that returns a value.
  int BasicIndexOf(const std::string& key) const {
    for (size_t k = 0; k < catalogue.BasicTable.size(); ++k) {
      if (catalogue.BasicTable[k].Key == key) return static_cast<int>(k);
    }
    ADD_FAILURE() << "no basic property " << key;
    return 0;
  }
  // Setting the current item stands in for the user's click and makes the dialog load that
  // property into its fields. Rows follow the order of BasicTable, so a table index serves as a
  // row.
  void SelectBasic(int row) { form->BasicList->setCurrentItem(form->BasicList->topLevelItem(row)); }
  void SelectCountry(int row) {
    form->CountryList->setCurrentItem(form->CountryList->topLevelItem(row));
  }
  // Gives the house's table index, which the tests use alike for S().Countries, the rows of
  // CountryList and the items of AllyCombo. The name must be in the table, because the result is
  // dereferenced at once.
  int HouseNamed(const std::string& ident) const {
    return *FindInTable(catalogue, TableId::House, FindMode::ByIdent, ident);
  }

  std::unique_ptr<EditValuesDialog> form;
};

TEST_F(EditValues, RectangleRuleHoldsForBothPairsAndStoreIsOneStepShownAtOnce) {
  QSignalSpy redraws(form.get(), &EditValuesDialog::mapRedrawRequested);
  // Each start is set before its size, so the size is cut against the new start: 127 - 100 leaves
  // 27 of the 30, and 127 - 120 leaves 7 of the 10. The starts stay as typed.
  form->MapXSpin->setValue(100);
  form->MapWidthSpin->setValue(30);
  form->MapYSpin->setValue(120);
  form->MapHeightSpin->setValue(10);
  EXPECT_EQ(form->MapWidthSpin->value(), 27);
  EXPECT_EQ(form->MapHeightSpin->value(), 7);
  EXPECT_EQ(form->MapXSpin->value(), 100);
  form->Snow->setChecked(true);
  EXPECT_TRUE(stepNames.empty()) << "typing stores nothing";

  // Only now do the rectangle and the theater reach the mission, together in a single step, so one
  // undo takes back the whole change.
  form->confirm();
  EXPECT_EQ(S().MapInfo.X, 100);
  EXPECT_EQ(S().MapInfo.Width, 27);
  EXPECT_EQ(S().MapInfo.Y, 120);
  EXPECT_EQ(S().MapInfo.Height, 7);
  EXPECT_TRUE(S().MapInfo.Snow);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store Map"});
  // The map is drawn again at once; the box asking for a save and reload is gone.
  EXPECT_TRUE(feedback.Boxes.empty());
  EXPECT_EQ(redraws.count(), 1);
}

TEST_F(EditValues, ShowingTheWindowLoadsTheRectangleAndTheater) {
  // These edits are never stored. Showing the window reads the mission again, so the typed 3 gives
  // way to the mission's 40 and the theater goes back from snow.
  form->MapXSpin->setValue(3);
  form->Snow->setChecked(true);
  form->show();
  EXPECT_EQ(form->MapXSpin->value(), 40);
  EXPECT_EQ(form->MapHeightSpin->value(), 40);
  EXPECT_TRUE(form->Green->isChecked());
}

TEST_F(EditValues, AllyAlreadyListedIsRefusedAndDeletingTheLastLeavesNone) {
  const int ussr = HouseNamed("USSR");
  SelectCountry(ussr);
  // The country starts with itself as its one ally, which is why the stored text below begins with
  // USSR.
  ASSERT_EQ(form->AllyList->count(), 1);
  const int england = HouseNamed("England");
  form->AllyCombo->setCurrentIndex(england);
  // The first call stores the ally and records a step. The second finds it in the list, so it
  // opens a box and leaves both the list and the steps alone.
  form->addAlly();
  form->addAlly();
  EXPECT_EQ(form->AllyList->count(), 2);
  EXPECT_EQ(S().Countries[static_cast<size_t>(ussr)].Allies, "USSR,England");
  EXPECT_EQ(stepNames, (std::vector<std::string>{"Add Ally"}));
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Text, "England is an ally already.");

  form->deleteChosen();  // nothing selected: nothing happens
  EXPECT_EQ(stepNames.size(), 1u);
  // Deletes one ally per pass until the list is empty. With two allies that makes two steps on top
  // of the earlier add, hence three in all, and the stored text ends up empty.
  while (form->AllyList->count() > 0) {
    form->AllyList->item(0)->setSelected(true);
    form->deleteChosen();
  }
  EXPECT_EQ(S().Countries[static_cast<size_t>(ussr)].Allies, "");
  EXPECT_EQ(stepNames.back(), "Delete Ally");
  EXPECT_EQ(stepNames.size(), 3u);
}

TEST_F(EditValues, AlliesNamedNowhereAreShownAndKeptAsWritten) {
  // A name found in the house table without regard to case takes the table's spelling, so greece
  // becomes Greece. An unknown name passes through unchanged, so storing the list again doesn't
  // lose it.
  std::vector<std::string> shown = AlliesShown(catalogue, "greece,Atlantis");
  EXPECT_EQ(shown, (std::vector<std::string>{"Greece", "Atlantis"}));
  EXPECT_EQ(AlliesStored(catalogue, shown), "Greece,Atlantis");
  EXPECT_EQ(AlliesStored(catalogue, {}), "");
}

TEST_F(EditValues, BaseOwnershipMovesOnlyWhenTheBoxIsChecked) {
  const int ussr = HouseNamed("USSR");
  const int greece = HouseNamed("Greece");
  ASSERT_EQ(S().BaseOwner, ussr);
  SelectCountry(ussr);
  EXPECT_TRUE(form->BaseCheck->isChecked());
  // Clearing the box on the present owner doesn't leave the base without one: ownership moves only
  // by checking the box on another country. As nothing else was edited, applying records no step.
  form->BaseCheck->setChecked(false);
  form->applyValues();
  EXPECT_EQ(S().BaseOwner, ussr);
  EXPECT_TRUE(stepNames.empty()) << "nothing changed, so no step";

  SelectCountry(greece);
  EXPECT_FALSE(form->BaseCheck->isChecked());
  form->BaseCheck->setChecked(true);
  form->applyValues();
  EXPECT_EQ(S().BaseOwner, greece);
  // Both rows are checked because one store changes two of them: the new owner gains the mark in
  // column 4 and the former owner loses it.
  EXPECT_EQ(form->CountryList->topLevelItem(greece)->text(4), "x");
  EXPECT_EQ(form->CountryList->topLevelItem(ussr)->text(4), "-");
}

TEST_F(EditValues, StoreWritesTheCountrysFieldsAsOneStep) {
  const int greece = HouseNamed("Greece");
  SelectCountry(greece);
  // These values come from the loaded mission and show that selecting the row filled the fields
  // before any of them is edited.
  EXPECT_EQ(form->CreditsSpin->value(), 100);
  EXPECT_EQ(ChosenValue(*form->TechLevelCombo), 5);
  EXPECT_EQ(ChosenValue(*form->IqCombo), 2);
  form->CreditsSpin->setValue(450);
  form->MaxVesselSpin->setValue(12);
  // An item's position equals its level, as both lists count up from 0, so index 13 stores tech
  // level 13 and index 0 stores an IQ of 0.
  form->TechLevelCombo->setCurrentIndex(13);
  form->IqCombo->setCurrentIndex(0);
  form->PlayerControlCheck->setChecked(false);
  form->applyValues();
  const CountryValues& d = S().Countries[static_cast<size_t>(greece)];
  EXPECT_EQ(d.Credits, 450);
  EXPECT_EQ(d.MaxVessel, 12);
  EXPECT_EQ(d.TechLevel, 13);
  EXPECT_EQ(d.IQ, 0);
  EXPECT_FALSE(d.PlayerControl);
  // This field was not touched, so it must keep the mission's value although the store covers the
  // whole country.
  EXPECT_EQ(d.MaxUnit, 50);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store Country"});
  EXPECT_EQ(form->CountryList->topLevelItem(greece)->text(1), "450");
  EXPECT_EQ(form->CountryList->topLevelItem(greece)->text(2), "13");
}

// Each number of the Countries page offers exactly what the loader takes: its highest value
// reopens as itself, one more reopens as 0.
struct CountryRangeCase {
  // The key as written in the country's section of the mission file.
  const char* Key;
  // The highest value the page's control offers, read from the widget so that the test has no
  // second copy of the limit.
  int High;
};

TEST_F(EditValues, CountryRangesAreTheLoaders) {
  EXPECT_EQ(form->CreditsSpin->singleStep(), 10);
  EXPECT_EQ(form->AllyCombo->count(), kCountryCount);
  // The limits are copied out of the widgets before the loop below loads other missions. For the
  // two lists the highest value is the count less one, because item 0 stands for level 0; the
  // loops below check that each item's text equals its position.
  const CountryRangeCase cases[] = {{"Credits", form->CreditsSpin->maximum()},
                                    {"MaxInfantry", form->MaxInfantrySpin->maximum()},
                                    {"MaxUnit", form->MaxUnitSpin->maximum()},
                                    {"MaxBuilding", form->MaxStructureSpin->maximum()},
                                    {"MaxVessel", form->MaxVesselSpin->maximum()},
                                    {"TechLevel", form->TechLevelCombo->count() - 1},
                                    {"IQ", form->IqCombo->count() - 1}};
  for (QSpinBox* v : {form->CreditsSpin, form->MaxInfantrySpin, form->MaxUnitSpin,
                      form->MaxStructureSpin, form->MaxVesselSpin}) {
    EXPECT_EQ(v->minimum(), 0);
  }
  for (int level = 0; level < form->TechLevelCombo->count(); ++level) {
    EXPECT_EQ(form->TechLevelCombo->itemText(level), QString::number(level));
  }
  for (int level = 0; level < form->IqCombo->count(); ++level) {
    EXPECT_EQ(form->IqCombo->itemText(level), QString::number(level));
  }
  for (const CountryRangeCase& k : cases) {
    SCOPED_TRACE(k.Key);
    // Tries the lowest value, the highest offered and the one just past it. With a limit of 30000,
    // for example, 30000 must come back as itself and 30001 as 0.
    for (const int written : {0, k.High, k.High + 1}) {
      Load(std::string("[Map]\nX=1\nY=1\nWidth=20\nHeight=20\n[Greece]\n") + k.Key + "=" +
           std::to_string(written) + "\n");
      const CountryValues& d = S().Countries[static_cast<size_t>(HouseNamed("Greece"))];
      // Picks the field that belongs to the key. Whatever isn't named falls through to IQ, so a
      // new case needs a branch of its own here.
      const int read = std::string_view(k.Key) == "Credits"       ? d.Credits
                       : std::string_view(k.Key) == "MaxInfantry" ? d.MaxInfantry
                       : std::string_view(k.Key) == "MaxUnit"     ? d.MaxUnit
                       : std::string_view(k.Key) == "MaxBuilding" ? d.MaxBuilding
                       : std::string_view(k.Key) == "MaxVessel"   ? d.MaxVessel
                       : std::string_view(k.Key) == "TechLevel"   ? d.TechLevel
                                                                  : d.IQ;
      EXPECT_EQ(read, written <= k.High ? written : 0) << written;
    }
  }
}

TEST_F(EditValues, AValueOutsideTheLoadersRangeShowsAsWrittenAndIsKept) {
  Load(
      "[Map]\nX=1\nY=1\nWidth=20\nHeight=20\n[Greece]\nCredits=100000\nTechLevel=25\n"
      "IQ=3\n");
  const std::string before = Save("before.ini");
  // The dialog from SetUp was built on the small mission, so a new one is made for the mission
  // just loaded.
  form = std::make_unique<EditValuesDialog>(S(), catalogue, feedback, Sink());
  form->RefreshCountryList();
  const int greece = HouseNamed("Greece");
  SelectCountry(greece);
  // The loader's own reading of such a number is 0, yet the window shows the text of the file.
  // Otherwise a store made for another field would quietly replace 100000 with 0.
  EXPECT_EQ(form->CreditsSpin->value(), 100000);
  EXPECT_EQ(form->TechLevelCombo->currentText(), "25");
  EXPECT_EQ(form->CountryList->topLevelItem(greece)->text(1), "100000");
  form->applyValues();
  EXPECT_TRUE(stepNames.empty()) << "Store without a change";
  // Another field changed: the credits stay as written.
  form->IqCombo->setCurrentIndex(4);
  form->applyValues();
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store Country"});
  const std::string after = Save("after.ini");
  EXPECT_NE(after.find("Credits=100000"), std::string::npos);
  EXPECT_NE(after.find("TechLevel=25"), std::string::npos);
  EXPECT_NE(after.find("IQ=4"), std::string::npos);
  // A typed value the loader would read as 0 is refused with a box saying so.
  form->CreditsSpin->setValue(50000);
  form->applyValues();
  // Still the one step from the IQ change: the refused store leaves no trace in the undo history.
  // The box has to name the limit, 30000.
  EXPECT_EQ(stepNames.size(), 1u);
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_NE(feedback.Boxes[0].Text.find("30000"), std::string::npos) << feedback.Boxes[0].Text;
}

// How the Basic page offers each kind of property the shipped catalogue uses.
struct BasicCase {
  const char* Key;
  // True when the property is picked from a list, false when it is typed into the text field. Just
  // one of the two controls is offered at a time.
  bool ListShown;
  int Items;   // items of the list when shown
  int Choose;  // position chosen, or -1 to type into the field
  const char* Typed;
  // Works out the expected file text from the catalogue. It is a function because the cases are
  // created before any fixture exists, so there is no catalogue to read at that point.
  std::function<std::string(const Catalogue&)> Stored;
};

// Takes the parameter through WithParamInterface because EditValues already brings in the gtest
// base class; TestWithParam would add a second one.
class BasicValueChoice : public EditValues, public ::testing::WithParamInterface<BasicCase> {};

TEST_P(BasicValueChoice, OffersTheKindsListAndStoresItsFileText) {
  const BasicCase& c = GetParam();
  const int index = BasicIndexOf(c.Key);
  SelectBasic(index);
  // CurrentBasic counts from 1, so the first row of the table gives 1.
  EXPECT_EQ(form->CurrentBasic, index + 1);
  // The window is never shown in this test, so isVisible would be false for both controls.
  // isVisibleTo asks whether the control would appear if the form were shown.
  EXPECT_EQ(form->BasicCombo->isVisibleTo(form.get()), c.ListShown);
  EXPECT_EQ(form->BasicEdit->isVisibleTo(form.get()), !c.ListShown);
  EXPECT_EQ(form->BasicHintLabel->text().toStdString(),
            catalogue.BasicTable[static_cast<size_t>(index)].Help);
  const std::string before = S().BasicValues[static_cast<size_t>(index)];
  if (c.ListShown) {
    EXPECT_EQ(form->BasicCombo->count(), c.Items);
    // The current value is the chosen item, also where the table lacks it ("No theme").
    const ParamKind kind = catalogue.BasicTable[static_cast<size_t>(index)].Kind;
    const int at = form->BasicCombo->currentIndex();
    // An item that carries its own file text under this role is taken at its word. Without one,
    // the item's position is looked up in the table of the property's kind.
    const QVariant written = form->BasicCombo->itemData(at, kBasicFileTextRole);
    const std::string chosen = written.isValid() ? Latin1Bytes(written.toString())
                                                 : ParamFileText(catalogue, S(), kind, at);
    // Case is ignored because the mission may spell a name differently from the table.
    EXPECT_TRUE(EqualsNoCase(chosen, before)) << chosen << " for " << before;
    form->basicItemChosen(c.Choose);
  } else {
    EXPECT_EQ(form->BasicEdit->text().toStdString(), before);
    // The typed bytes are Latin-1. Passing them straight to setText would read them as UTF-8,
    // where a lone \xE9 is not a valid character.
    form->BasicEdit->setText(Latin1Text(c.Typed));
    form->basicEntered();
  }
  const std::string stored = c.Stored(catalogue);
  EXPECT_EQ(S().BasicValues[static_cast<size_t>(index)], stored);
  EXPECT_EQ(stepNames, std::vector<std::string>{"Set Basic Value"});
  // The list is rebuilt with no row selected, showing the new value.
  EXPECT_TRUE(form->BasicList->selectedItems().isEmpty());
  EXPECT_EQ(Latin1Bytes(form->BasicList->topLevelItem(index)->text(1)), stored);
  // The rebuilt list has no selection, so the dialog must remember by itself which property it is
  // editing.
  EXPECT_EQ(form->CurrentBasic, index + 1);
}

// Items must match the catalogue's tables, so adding an entry there means changing the count here.
// The expected text is the entry at the chosen position: choosing 2 for Theme gives MusicTable[2],
// so the extra item doesn't shift the music before it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BasicValueChoice,
    ::testing::Values(BasicCase{"Name", false, 0, -1, "Two words \xE9",
                                [](const Catalogue&) { return std::string("Two words \xE9"); }},
                      // Any text goes in unchecked, even in a numeric property.
                      BasicCase{"Percent", false, 0, -1, "not checked",
                                [](const Catalogue&) { return std::string("not checked"); }},
                      BasicCase{"Intro", true, 102, 1, "",
                                [](const Catalogue& c) { return c.VideoTable[1].Ident; }},
                      // The music and the game's "No theme".
                      BasicCase{"Theme", true, 32, 2, "",
                                [](const Catalogue& c) { return c.MusicTable[2].Ident; }},
                      BasicCase{"Player", true, 20, 2, "",
                                [](const Catalogue& c) { return c.HouseTable[2].Ident; }},
                      BasicCase{"CarryOverMoney", true, 4, 3, "",
                                [](const Catalogue& c) { return c.CarryOverTable[3].Ident; }},
                      BasicCase{"ToInherit", true, 2, 0, "",
                                [](const Catalogue& c) { return c.YesNoTable[0].Ident; }}),
    [](const auto& info) { return CaseName(info.param.Key) + std::to_string(info.index); });

TEST_F(EditValues, TheNextChangeAfterARebuildGoesToTheSameProperty) {
  const int player = BasicIndexOf("Player");
  SelectBasic(player);
  // Storing this choice rebuilds the list and drops the selection. The second choice can therefore
  // reach Player only through the remembered CurrentBasic, and each choice is a step of its own.
  form->basicItemChosen(2);
  form->basicItemChosen(3);
  EXPECT_EQ(S().BasicValues[static_cast<size_t>(player)], catalogue.HouseTable[3].Ident);
  EXPECT_EQ(stepNames.size(), 2u);
}

TEST_F(EditValues, BriefingKindStoresTheTextItself) {
  // Works on a copy with the kind of one property changed, so the shared catalogue stays as it
  // was. The copy is declared before the dialog that is built on it and so outlives it.
  Catalogue withBriefing = catalogue;
  const int name = BasicIndexOf("Name");
  withBriefing.BasicTable[static_cast<size_t>(name)].Kind = ParamKind::BriefingText;
  EditValuesDialog briefed(S(), withBriefing, feedback, Sink());
  briefed.BasicList->setCurrentItem(briefed.BasicList->topLevelItem(name));
  // The name is no briefing text: it shows as written, an item of its own after them.
  ASSERT_EQ(briefed.BasicCombo->count(), 1 + 65 + S().CustomBriefingCount + 1);
  EXPECT_EQ(briefed.BasicCombo->itemText(0), "[NO TEXT]");
  EXPECT_EQ(Latin1Bytes(briefed.BasicCombo->itemText(briefed.BasicCombo->count() - 1)),
            S().BasicValues[static_cast<size_t>(name)]);
  // Item 0 is the entry for no text, so the items run one ahead of the table and item 5 stores
  // TutorialTexts[4]. The text itself goes into the mission, not its number.
  briefed.basicItemChosen(5);
  EXPECT_EQ(S().BasicValues[static_cast<size_t>(name)], catalogue.TutorialTexts[4]);
}

// A value set back to its default goes into the file: the edit, not the value, decides.
struct DefaultCase {
  const char* Mission;  // the [Basic] lines
  const char* Key;
  const char* Written;  // the line the save holds for the key, "" for none
};

// Built on EditorWindows and not on EditValues, because each case loads its own mission and the
// dialog must be made after that.
class BasicDefaultWritten : public EditorWindows,
                            public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(BasicDefaultWritten, ChoosingTheDefaultWritesIt) {
  const DefaultCase& c = GetParam();
  Load(std::string("[Basic]\n") + c.Mission + "[Map]\nX=1\nY=1\nWidth=20\nHeight=20\n");
  // The save from before the edit is the baseline: apart from the line of the edited key, the
  // section must come out with the same lines.
  std::vector<std::string> before = SectionLines(Save("before.ini"), "Basic");
  EditValuesDialog form(S(), catalogue, feedback, Sink());
  int index = 0;
  while (catalogue.BasicTable[static_cast<size_t>(index)].Key != c.Key) ++index;
  const BasicEntry& entry = catalogue.BasicTable[static_cast<size_t>(index)];
  form.BasicList->setCurrentItem(form.BasicList->topLevelItem(index));
  // Looks up the list position of the default's name, then chooses it as a user would. In the
  // second case the value is the default already, and choosing it must still put the line in the
  // file.
  form.basicItemChosen(ParamIndexOf(catalogue, entry.Kind, FindMode::ByIdent, entry.Default));
  EXPECT_EQ(S().BasicValues[static_cast<size_t>(index)], entry.Default);

  std::vector<std::string> after = SectionLines(Save("after.ini"), "Basic");
  // The equals sign belongs to the prefix, so a longer key that starts with the same letters
  // doesn't match.
  const std::string prefix = std::string(c.Key) + "=";
  std::vector<std::string> expected;
  bool placed = false;
  // Builds the expected section from the baseline. A line for the key is replaced, as
  // ToCarryOver=yes becomes ToCarryOver=no; if the key had no line, one is added after the loop.
  for (const std::string& line : before) {
    if (line.rfind(prefix, 0) == 0) {
      expected.push_back(c.Written);
      placed = true;
    } else {
      expected.push_back(line);
    }
  }
  if (!placed) expected.push_back(c.Written);
  // The writer writes the owned keys in the catalogue's order; compare as sets of lines.
  std::sort(expected.begin(), expected.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BasicDefaultWritten,
    ::testing::Values(DefaultCase{"Name=x\nToCarryOver=yes\n", "ToCarryOver", "ToCarryOver=no"},
                      DefaultCase{"Name=x\n", "ToCarryOver", "ToCarryOver=no"},
                      DefaultCase{"Name=x\nIntro=MIG\n", "Intro", "Intro=<none>"},
                      DefaultCase{"Player=USSR\n", "Player", "Player=Greece"}),
    [](const auto& info) { return CaseName(info.param.Key) + std::to_string(info.index); });

TEST_F(EditValues, DescriptiveTextsAreStoredAsOneStepAndKeptToOneLine) {
  EXPECT_EQ(form->CopyrightEdit->text(), "Someone");
  form->CopyrightEdit->setText(Latin1Text("Another \xFC"));
  // The field itself cuts the 300 characters down to its limit, so the text is already short
  // enough when it is stored as 255.
  form->DescriptionText->setPlainText(QString(300, QChar('d')));
  EXPECT_EQ(form->DescriptionText->toPlainText().size(), DescriptionEdit::kMaxLength);
  // Closing the page stores both edited texts in one step. The version was not edited and keeps
  // its value.
  form->closeValues();
  EXPECT_EQ(S().MapInfo.Copyright, "Another \xFC");
  EXPECT_EQ(S().MapInfo.Description, std::string(255, 'd'));
  EXPECT_EQ(S().MapInfo.Version, "1.0");
  EXPECT_EQ(stepNames, std::vector<std::string>{"Store Copyrights"});
}

TEST_F(EditValues, OpensAtTheChosenPage) {
  for (int page = 0; page < 5; ++page) {
    form->SelectPage(page);
    EXPECT_EQ(form->Pages->currentIndex(), page);
  }
  // A page number past the end is brought back to the last page, so 7 opens page 4.
  form->SelectPage(7);
  EXPECT_EQ(form->Pages->currentIndex(), 4);
  const char* captions[] = {"Basic", "TeamTypes", "Triggers", "Countries", "Map and Copyrights"};
  for (int page = 0; page < 5; ++page) EXPECT_EQ(form->Pages->tabText(page), captions[page]);
  // The trigger list's page takes its place and caption; the page shown stays.
  auto* triggers = new QWidget;
  // Replaces a page in front of the one shown. Taking a tab out and putting one in could shift the
  // current index, so the test checks that it is still 4 and that the count is still 5.
  form->InstallTriggersPage(triggers);
  EXPECT_EQ(form->Pages->widget(EditValuesDialog::kTriggersPage), triggers);
  EXPECT_EQ(form->Pages->tabText(EditValuesDialog::kTriggersPage), "Triggers");
  EXPECT_EQ(form->Pages->currentIndex(), 4);
  EXPECT_EQ(form->Pages->count(), 5);
}

// Each window action, undone, gives the save of before it byte for byte.
struct UndoCase {
  // The name the action's step must carry; it also names the test.
  const char* Step;
  std::function<void(EditValuesDialog&)> Act;
};

class EditValuesUndo : public EditValues, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(EditValuesUndo, UndoGivesAByteIdenticalSave) {
  // The action is handed over as a function so that it runs inside the helper, on the form SetUp
  // built.
  ExpectUndoGivesTheSaveOfBefore(GetParam().Step, [this] { GetParam().Act(*form); });
}

// Each action must really change the mission, since a store without a change records no step and
// leaves nothing to undo.
INSTANTIATE_TEST_SUITE_P(
    Steps, EditValuesUndo,
    ::testing::Values(UndoCase{"Set Basic Value",
                               [](EditValuesDialog& f) {
                                 f.BasicList->setCurrentItem(f.BasicList->topLevelItem(7));
                                 // Property 7 has to be one that is picked from a list with at
                                 // least four items, as this chooses position 3.
                                 f.basicItemChosen(3);
                               }},
                      UndoCase{"Store Country",
                               [](EditValuesDialog& f) {
                                 f.CountryList->setCurrentItem(f.CountryList->topLevelItem(1));
                                 f.CreditsSpin->setValue(990);
                                 // The base's owner is kept apart from the country's own values,
                                 // so the same step has to cover it along with the credits.
                                 f.BaseCheck->setChecked(true);
                                 f.applyValues();
                               }},
                      UndoCase{"Add Ally",
                               [](EditValuesDialog& f) {
                                 f.CountryList->setCurrentItem(f.CountryList->topLevelItem(1));
                                 // The chosen house must not be an ally of this country yet, or
                                 // addAlly would only open its box.
                                 f.AllyCombo->setCurrentIndex(2);
                                 f.addAlly();
                               }},
                      UndoCase{"Store Map",
                               [](EditValuesDialog& f) {
                                 // A start of 110 leaves room for a width of 127 - 110 = 17, so a
                                 // wider map is shortened too, and undo then has to restore the
                                 // width with the start.
                                 f.MapXSpin->setValue(110);
                                 f.Snow->setChecked(true);
                                 f.confirm();
                               }},
                      UndoCase{"Store Copyrights",
                               [](EditValuesDialog& f) {
                                 f.VersionEdit->setText("2.0");
                                 f.closeValues();
                               }}),
    [](const auto& info) { return CaseName(info.param.Step); });

}  // namespace
}  // namespace brindle::test
