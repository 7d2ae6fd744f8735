/*
 * Checks the statistics window page by page: energy sums, general values, the list of findings and
 * the options, along with the colour chooser they use. The fixture holds an almost empty scenario,
 * a private copy of the catalogue and links that record every jump and every set of options taken.
 * Tests change the scenario first and then call Window(), which fills the pages from the current
 * data, so a change made later needs another call. The last test loads real files and compares the
 * findings with the output of the command line program.
 */
#include "missions/statistics_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

#include "mission_test_support.h"
#include "missions/colour_chooser.h"
#include "missions/finding_rows.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_loader.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::IconPicture;
using test::ReadFileBytes;
using test::ScriptedFeedback;
using test::ShippedCatalogue;
using test::TempDir;

// Structures of the catalogue, so that a test can give them the power it needs.
std::vector<uint16_t> StructureTypes(const Catalogue& c) {
  std::vector<uint16_t> types;
  for (size_t i = 0; i < c.ObjectTypeTable.size(); ++i) {
    // The index in the table is the type's number, the value that UnitType of a placed object
    // refers to.
    if (c.ObjectTypeTable[i].Kind == kKindStructure) types.push_back(static_cast<uint16_t>(i));
  }
  return types;
}

// Builds a structure with just the fields the pages look at. A trigger of -1 means none; other
// values are indices into the trigger list, valid or not.
PlacedObject Structure(uint16_t type, uint16_t house, uint16_t cell, int16_t trigger = -1) {
  PlacedObject u;
  u.UnitType = type;
  u.House = house;
  u.Cell = cell;
  u.Kind = kKindStructure;
  u.Health = 256;
  u.Trigger = trigger;
  return u;
}

// The scenario starts with no waypoint set and a map of 60 by 60, well under the full size rule,
// so findings about either come only from what a test sets. The window is declared last, so it
// goes before the scenario and links it works with.
class StatisticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Scenario> owned = std::make_unique<Scenario>();
  Scenario& s = *owned;
  // A copy, unlike the shared catalogue, because the energy test overwrites the power of some
  // structures.
  Catalogue c = ShippedCatalogue();
  ScriptedFeedback feedback;
  TempDir dir;
  ProgramOptions options;
  std::vector<ProgramOptions> taken;
  std::vector<std::string> leads;  // "cell 42", "trigger 1", "team 3"
  std::unique_ptr<StatisticsWindow> window;

  StatisticsTest() {
    std::fill(s.Waypoints.begin(), s.Waypoints.end(), int16_t{-1});
    s.MapInfo.X = 1;
    s.MapInfo.Y = 1;
    s.MapInfo.Width = 60;
    s.MapInfo.Height = 60;
  }
  // The window is built on the first call and kept, but its pages are filled on every call. Widget
  // pointers taken earlier therefore stay good and show new values after the next call.
  StatisticsWindow& Window() {
    if (!window) {
      StatisticsLinks links{s, c, feedback, dir / "init.dat"};
      links.CurrentOptions = [this] { return options; };
      links.TakeOptions = [this](const ProgramOptions& o) { taken.push_back(o); };
      links.GoToCell = [this](int cell) { leads.push_back("cell " + std::to_string(cell)); };
      links.OpenTrigger = [this](int t) { leads.push_back("trigger " + std::to_string(t)); };
      links.OpenTeam = [this](int t) { leads.push_back("team " + std::to_string(t)); };
      window = std::make_unique<StatisticsWindow>(std::move(links));
    }
    window->FillPages();
    return *window;
  }
  std::vector<std::string> ErrorRows() {
    std::vector<std::string> rows;
    // One row for each finding, in the findings' order, grouped or not.
    for (const QTreeWidgetItem* row : FindingRows(*Window().ErrorList)) {
      // The call of Window() in the loop's head has built the window by now, so it can be used
      // directly here. The two icons are told apart by their pixels and become the letters A and B
      // in front of the text.
      const bool missing = IconPicture(row->icon(0)) == IconPicture(window->MissingIcon());
      const bool broken = IconPicture(row->icon(0)) == IconPicture(window->BrokenLinkIcon());
      EXPECT_NE(missing, broken) << "one of the two status icons";
      EXPECT_TRUE(row->text(0).isEmpty()) << "the status column shows only the icon";
      rows.push_back(std::string(missing ? "A " : "B ") + row->text(1).toStdString());
    }
    return rows;
  }
};

TEST_F(StatisticsTest, EnergyPageSumsUsageAndProductionPerCountry) {
  const std::vector<uint16_t> types = StructureTypes(c);
  ASSERT_GE(types.size(), 3u);
  // Power belongs to the type, so three different types are needed. The second column adds up 100
  // and -1 to 99, while -20 goes to the first column as 20: a value of -1 lowers the production
  // and is not counted as usage.
  const int16_t powers[] = {100, -1, -20};
  for (int i = 0; i < 3; ++i) {
    c.ObjectTypeTable[types[size_t(i)]].Power = powers[i];
    s.UnitList.Add(Structure(types[size_t(i)], 4, static_cast<uint16_t>(200 + i)));
  }
  QTreeWidget* power = Window().PowerList;
  // Every country has its row, in the order of the house table, and those without structures show
  // 0.
  ASSERT_EQ(power->topLevelItemCount(), 20);
  for (int house = 0; house < 20; ++house) {
    const QTreeWidgetItem* row = power->topLevelItem(house);
    EXPECT_EQ(row->text(0).toStdString(), c.HouseTable[size_t(house)].Display);
    EXPECT_EQ(row->text(1), house == 4 ? "20" : "0") << house;
    EXPECT_EQ(row->text(2), house == 4 ? "99" : "0") << house;
  }
  EXPECT_EQ(power->columnWidth(0), 100);
  EXPECT_EQ(power->columnWidth(1), 70);
}

TEST_F(StatisticsTest, GeneralPageShowsThePlayersValues) {
  // This entry of the [Basic] values names the player's country by its Ident, while BaseOwner
  // below is an index into the house table.
  s.BasicValues[7] = c.HouseTable[2].Ident;
  // Credits are held in hundreds, so 35 is shown as 3500$.
  s.Countries[2].Credits = 35;
  s.BaseOwner = 5;
  const uint16_t type = StructureTypes(c).front();
  // Two of the three structures are marked as part of the base, and only those are counted.
  for (bool base : {true, false, true}) {
    PlacedObject u = Structure(type, 2, 300);
    u.IsBase = base;
    s.UnitList.Add(u);
  }
  StatisticsWindow& w = Window();
  EXPECT_EQ(w.PlayerLabel->text().toStdString(), c.HouseTable[2].Display);
  EXPECT_TRUE(w.PlayerLabel->font().bold());
  EXPECT_EQ(w.StartCreditsLabel->text(), "3500$");
  EXPECT_EQ(w.BaseOwnerLabel->text().toStdString(), c.HouseTable[5].Display);
  EXPECT_EQ(w.BaseCountLabel->text(), "2");
  EXPECT_EQ(w.StartPointLabel->text(), kWaypoint98Unset);
  s.Waypoints[98] = 1234;
  // The label shows the new start point only because Window() fills the pages again.
  EXPECT_EQ(Window().StartPointLabel->text(), "1234");
}

TEST_F(StatisticsTest, ErrorsPageListsTheRulesInOrderWithTheirIcons) {
  // Both sides are above 125, which brings up the full size finding.
  s.MapInfo.Width = 126;
  s.MapInfo.Height = 126;
  s.BasicValues[7] = c.HouseTable[1].Ident;  // with no credits
  const uint16_t type = StructureTypes(c).front();
  s.UnitList.Add(Structure(type, 1, 200));
  s.UnitList.Add(Structure(type, 1, 300, 0));  // the only trigger: fine
  s.UnitList.Add(Structure(type, 1, 400, 1));  // past the end
  Trigger t;
  t.Name = "only";
  s.TriggerList.Add(t);
  for (int i = 0; i < 4; ++i) {
    TeamType team;
    team.Name = "team" + std::to_string(i);
    // Only the last team has a trigger, and 5 lies past the end of a list with one entry. Teams
    // are numbered from 0 in the finding, hence Nr.3.
    team.Trigger = i == 3 ? 5 : -1;
    s.TeamList.Add(team);
  }
  const std::vector<std::string> expected = {
      "A Player is out of credits",
      "A Waypoint 98 not set",
      "A Fullsize Maps only available with Mission-CD 2",
      "A No Win-Trigger added",
      "A No Lose-Trigger added",
      "B Wrong Trigger connected with Unit at cell: 400",
      "B Wrong Trigger connected with Team Nr.3",
  };
  std::vector<std::string> rows = ErrorRows();
  // Stops the test before begin() + 7 could run past the end of a shorter list.
  ASSERT_GE(rows.size(), expected.size());
  // Only the first seven rows are fixed here; further findings may follow them.
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 7), expected);
  EXPECT_EQ(rows.size(), Window().Findings().size());
  EXPECT_EQ(Window().ErrorList->columnWidth(0), 50);
  EXPECT_GE(Window().ErrorList->columnWidth(1), 230);
  QTreeWidget* list = Window().ErrorList;
  for (const QTreeWidgetItem* row : FindingRows(*list)) {
    // The column is at least 230 wide and grows with the longest text, so each row must fit with
    // something to spare.
    EXPECT_LT(list->fontMetrics().horizontalAdvance(row->text(1)), list->columnWidth(1))
        << "no description loses its end";
  }
}

TEST_F(StatisticsTest, EmptyMissionMissesItsUnits) {
  // The missing units come first, ahead of the findings about credits, waypoints or triggers.
  EXPECT_EQ(ErrorRows().front(), "A Not Units added");
}

TEST_F(StatisticsTest, FullsizeRowNeedsBothSidesOver125) {
  struct Case {
    int8_t Width, Height;
    bool Fires;
  };
  // 125 is the last size that does not count. One side over it is not enough, and the third case
  // is the first with both.
  for (const Case& m : {Case{126, 125, false}, Case{125, 126, false}, Case{126, 126, true}}) {
    s.MapInfo.X = 1;
    s.MapInfo.Width = m.Width;
    s.MapInfo.Height = m.Height;
    const std::vector<std::string> rows = ErrorRows();
    const bool shown = std::count(rows.begin(), rows.end(),
                                  "A Fullsize Maps only available with Mission-CD 2") == 1;
    EXPECT_EQ(shown, m.Fires) << int(m.Width) << " by " << int(m.Height);
  }
}

TEST_F(StatisticsTest, DoubleClickLeadsToWhatTheFindingNames) {
  const uint16_t type = StructureTypes(c).front();
  s.UnitList.Add(Structure(type, 1, 777, 3));  // a trigger that does not exist
  TeamType team;
  team.Name = "late";
  team.Trigger = 9;
  s.TeamList.Add(team);
  StatisticsWindow& w = Window();
  // Finds a row by its text rather than its place, so that other findings in the list do not
  // matter. A text that is not there is reported as a failure by name.
  auto rowOf = [&](const std::string& text) -> QTreeWidgetItem* {
    for (QTreeWidgetItem* row : FindingRows(*w.ErrorList)) {
      if (row->text(1).toStdString() == text) {
        return row;
      }
    }
    ADD_FAILURE() << "no row " << text;
    return nullptr;
  };
  // The finding carries its target: the unit's leads to cell 777, the team's to its index 0. The
  // recorded leads must hold these two and nothing for the third.
  w.errorActivated(rowOf("Wrong Trigger connected with Unit at cell: 777"));
  w.errorActivated(rowOf("Wrong Trigger connected with Team Nr.0"));
  w.errorActivated(rowOf("No Win-Trigger added"));  // names nothing: leads nowhere
  EXPECT_EQ(leads, (std::vector<std::string>{"cell 777", "team 0"}));
}

TEST_F(StatisticsTest, OptionsPageShowsAndSavesTheOptions) {
  // Both folders exist, so that saving shows the closing message 40 alone.
  TempDir game, maps;
  options = {DirectoryWithSeparator(game.Path().string()),
             maps.Path().string(),
             "/bin/true",
             {false, true, 0x00FFFF, 0x123456}};
  StatisticsWindow& w = Window();
  EXPECT_EQ(w.GameFolderEdit->text().toStdString(), options.GameDir);
  EXPECT_FALSE(w.MapOnMinimapCheck->isChecked());
  EXPECT_TRUE(w.UnitsOnMinimapCheck->isChecked());
  // Colours are held as Windows does, with red in the lowest byte: 0x00FFFF is full red and green,
  // which is yellow.
  EXPECT_EQ(w.WaypointColourCombo->Colour(), 0x00FFFFu);
  EXPECT_EQ(w.WaypointColourCombo->currentText(), "Yellow");
  EXPECT_EQ(w.CellTriggerColourCombo->Colour(), 0x123456u) << "a colour of no name is kept";

  // The same folder comes out in two forms: TakeOptions gets it with the separator added, while
  // the file keeps the text as typed.
  w.GameFolderEdit->setText(QString::fromStdString(game.Path().string()));  // no separator typed
  w.MapOnMinimapCheck->setChecked(true);
  w.CellTriggerColourCombo->SetColour(0x0000FF);
  w.saveOptions();
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 40);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].GameDir, options.GameDir) << "taken with its separator";
  EXPECT_TRUE(taken[0].Display.OptionBackground);
  EXPECT_EQ(taken[0].Display.CellTriggerColour, 0x0000FFu);
  IniFile file = IniFile::Parse(ReadFileBytes(dir / "init.dat"));
  EXPECT_EQ(file.ReadText("DIR", "RA", ""), game.Path().string()) << "written as typed";
  EXPECT_EQ(file.ReadText("OPTIONS", "CellTriggerColor", ""), "255");
  EXPECT_EQ(file.ReadText("OPTIONS", "Hintergrund", ""), "1");
}

TEST_F(StatisticsTest, SaveReportsMissingDirectoriesAndSavesAllTheSame) {
  options = {"/no/such/game/", "/no/such/maps", "", {true, true, 0xFFFFFF, 0x80}};
  Window().saveOptions();
  std::vector<int> numbers;
  for (const auto& box : feedback.Boxes) numbers.push_back(box.Number);
  // The missing game and maps folders bring up 31 and 32, and the empty rules editor path adds no
  // box. These are warnings only, so the save goes on to its message 40.
  EXPECT_EQ(numbers, (std::vector<int>{31, 32, 40}));
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "init.dat"));
}

TEST_F(StatisticsTest, FailedSaveKeepsTheOptionsInMemory) {
  TempDir game;
  options = {game.Path().string() + "/", game.Path().string(), "x"};
  // The folder of this init.dat is not there, so writing has to fail. The test builds its own
  // window because Window() would use a path that can be written.
  StatisticsLinks links{s, c, feedback, dir / "missing" / "init.dat"};
  links.TakeOptions = [this](const ProgramOptions& o) { taken.push_back(o); };
  links.CurrentOptions = [this] { return options; };
  StatisticsWindow w(std::move(links));
  w.FillPages();
  w.saveOptions();
  ASSERT_EQ(feedback.Boxes.size(), 1u);
  EXPECT_EQ(feedback.Boxes[0].Number, 0) << "the failure's own box, not message 40";
  EXPECT_EQ(feedback.Boxes[0].Style, kIconStop | kStyleOk);
  // TakeOptions is not called after a failed write, so the running program does not move ahead of
  // what the file says.
  EXPECT_TRUE(taken.empty());
}

TEST(ColourChooser, KeepsAnyColourAndNamesTheStandardOnes) {
  ColourChooser chooser;
  struct Case {
    uint32_t Value;
    const char* Shown;
  };
  // The value has red in its lowest byte, but a colour without a name is shown the usual way
  // round, red first: 0x102030 reads as #302010.
  for (const Case& c : {Case{0xFFFFFF, "White"}, Case{0x000080, "Maroon"},
                        Case{0x102030, "#302010"}, Case{0x0000FF, "Red"}}) {
    chooser.SetColour(c.Value);
    EXPECT_EQ(chooser.Colour(), c.Value);
    EXPECT_EQ(chooser.currentText(), c.Shown);
  }
  // Replaces the colour dialog, so the test need not open one. Red 1, green 2 and blue 3 come back
  // as 0x030201.
  chooser.AskColour = [](const QColor&) { return QColor(1, 2, 3); };
  chooser.activated(chooser.count() - 1);  // "Other..."
  EXPECT_EQ(chooser.Colour(), 0x030201u);
  // An invalid QColor is how Qt's dialog reports a cancel; the chooser then keeps the colour it
  // had.
  chooser.AskColour = [](const QColor&) { return QColor(); };  // cancelled
  chooser.activated(chooser.count() - 1);
  EXPECT_EQ(chooser.Colour(), 0x030201u);
  EXPECT_EQ(ColourFromWindowsValue(0x0000FF), QColor(255, 0, 0));
}

// The Errors page and the command line say the same about a real file.
std::vector<std::string> CliFindings(const fs::path& file) {
  // The program runs in an empty folder of its own, and the paths stand in single quotes so that
  // blanks in them do not split the command.
  TempDir work;
  std::string command = "cd '" + work.Path().string() + "' && '" BRINDLE_CLI "' check '" +
                        file.string() + "' 2>/dev/null";
  std::string out;
  // If the command cannot be started the result is empty, which the comparison then shows as a
  // difference wherever the window has findings.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  std::vector<std::string> lines;
  // Split only once everything has been read, since a line may lie across two reads of 4096 bytes.
  ForEachLine(out, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The Errors page says which rules the check took: a map loaded without a Player in [Basic] is
// checked as a multiplayer map, without the campaign's rules.
TEST_F(StatisticsTest, ErrorsPageShowsTheKindOfMapChecked) {
  // One structure keeps the finding about missing units out of both lists.
  s.UnitList.Add(Structure(StructureTypes(c).front(), 1, 200));
  EXPECT_EQ(Window().CheckKindLabel->text().toStdString(), "Checked as a single-player mission");
  const std::vector<std::string> campaignRows = ErrorRows();
  EXPECT_NE(std::find(campaignRows.begin(), campaignRows.end(), "A Waypoint 98 not set"),
            campaignRows.end());
  s.FileSections["Basic"].Keys["Player"] = KeyLine{};  // as loaded from a file without one
  EXPECT_EQ(Window().CheckKindLabel->text().toStdString(),
            "Checked as a multiplayer map: [Basic] names no Player");
  const std::vector<std::string> rows = ErrorRows();
  ASSERT_FALSE(rows.empty());
  // The waypoint finding stands first, in place of the campaign's, because the fixture leaves all
  // waypoints unset.
  EXPECT_EQ(rows[0],
            "A Multiplayer map with 0 of the start waypoints 0 to 7 set; it needs at least two");
  for (const char* campaign : {"A Waypoint 98 not set", "A No Win-Trigger added",
                               "A No Lose-Trigger added", "A Player is out of credits"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), campaign), rows.end()) << campaign;
  }
}

TEST_F(StatisticsTest, ErrorsPageMatchesTheCommandLineCheckOnCorpusFiles) {
  std::vector<fs::path> files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // Three files spread over the corpus keep the test short. With a single file all three are the
  // same one.
  const std::vector<fs::path> chosen = {files.front(), files[files.size() / 2], files.back()};
  size_t compared = 0;
  for (const fs::path& file : chosen) {
    owned = std::make_unique<Scenario>();
    window.reset();
    // The fixture's s is bound to the scenario it began with, so the loop has to work through this
    // reference instead.
    Scenario& loaded = *owned;
    LoadResult result = LoadScenario(loaded, c, file, feedback);
    ASSERT_TRUE(result.FileRead) << file;
    StatisticsLinks links{loaded, c, feedback, dir / "init.dat"};
    window = std::make_unique<StatisticsWindow>(std::move(links));
    std::vector<std::string> rows;
    window->FillPages();
    for (const QTreeWidgetItem* row : FindingRows(*window->ErrorList)) {
      const bool missing = IconPicture(row->icon(0)) == IconPicture(window->MissingIcon());
      // Latin-1 gives one byte per character, to match the bytes the command line program prints;
      // ErrorRows() converts to UTF-8 and is not used here.
      rows.push_back(std::string(missing ? "A " : "B ") + row->text(1).toLatin1().toStdString());
    }
    EXPECT_EQ(rows, CliFindings(file)) << file;
    compared += rows.size();
  }
  // Two empty lists would also be equal, so without this the test could pass having compared
  // nothing.
  EXPECT_GT(compared, 0u) << "the files chosen have findings to compare";
}

}  // namespace
}  // namespace brindle
