// Every real scenario of the corpus: it loads, a save changes nothing the game reads, and the
// saved file loads back into the same model.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scenario_fixture.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/scenario_format.h"
#include "scenario_io/section_group.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// Section names the editor writes itself, in lower case because callers look them up through
// LowerAscii. Each house in the catalogue has a section under its own Ident, so those names are
// added at run time. A name left out here would be held to the stricter line-for-line comparison
// in UnownedSections.
std::set<std::string> OwnedNames(const Catalogue& c) {
  std::set<std::string> names{"digest",    "map",   "base",      "selfbriefings", "basic",
                              "teamtypes", "trigs", "waypoints", "celltriggers",  "units",
                              "infantry",  "ships", "structures"};
  for (const NamePair& house : c.HouseTable) names.insert(LowerAscii(house.Ident));
  return names;
}

// Expects a name already in lower case. Entries in these sections may get new keys on saving, so
// their keys can't be compared.
bool IsObjectSection(const std::string& lowerName) {
  return lowerName == "units" || lowerName == "infantry" || lowerName == "ships" ||
         lowerName == "structures";
}

// Strips spaces and tabs only; text made of nothing else comes back empty, which
// ExpectGameReadValuesKept treats as no value.
std::string Trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

// EXPECT rather than ASSERT, so one run reports each field that differs.
void ExpectSameUnits(const PlacedObject& a, const PlacedObject& b) {
  EXPECT_EQ(a.House, b.House);
  EXPECT_EQ(a.UnitType, b.UnitType);
  EXPECT_EQ(a.Health, b.Health);
  EXPECT_EQ(a.Cell, b.Cell);
  EXPECT_EQ(a.SubPosition, b.SubPosition);
  EXPECT_EQ(a.Direction, b.Direction);
  EXPECT_EQ(a.Action, b.Action);
  EXPECT_EQ(a.PassValue, b.PassValue);
  EXPECT_EQ(a.Repair, b.Repair);
  EXPECT_EQ(a.IsBase, b.IsBase);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Trigger, b.Trigger);
}

void ExpectSameTeams(const TeamType& a, const TeamType& b) {
  EXPECT_EQ(a.Name, b.Name);
  // The text form is compared as well as the raw fields below, so a difference visible in only one
  // of them still fails.
  EXPECT_EQ(TeamValueText(ShippedCatalogue(), a), TeamValueText(ShippedCatalogue(), b));
  EXPECT_EQ(std::tie(a.House, a.TeamFlags, a.Priority, a.PassValue, a.Copies, a.Waypoint, a.Trigger,
                     a.UnitCount, a.ActionCount),
            std::tie(b.House, b.TeamFlags, b.Priority, b.PassValue, b.Copies, b.Waypoint, b.Trigger,
                     b.UnitCount, b.ActionCount));
}

// An ASSERT in here leaves only this function, not the calling test, which goes on to the second
// save and the file comparisons.
void ExpectSameModel(const Scenario& a, const Scenario& b) {
  const MapSettings &ma = a.MapInfo, &mb = b.MapInfo;
  EXPECT_EQ(
      std::tie(ma.Width, ma.Height, ma.X, ma.Y, ma.Snow, ma.Copyright, ma.Version, ma.Description),
      std::tie(mb.Width, mb.Height, mb.X, mb.Y, mb.Snow, mb.Copyright, mb.Version, mb.Description));
  EXPECT_EQ(a.MapOrigin.X, b.MapOrigin.X);
  EXPECT_EQ(a.MapOrigin.Y, b.MapOrigin.Y);
  for (int i = 0; i < kCountryCount; ++i) {
    // Country values are compared as text, field by field, and a failure prints the key concerned.
    for (const CountryKey& k : kCountryFields) {
      EXPECT_EQ(CountryKeyText(a.Countries[i], k.Field), CountryKeyText(b.Countries[i], k.Field))
          << k.Key;
    }
  }
  EXPECT_EQ(a.Waypoints, b.Waypoints);
  EXPECT_EQ(a.Briefings, b.Briefings);
  EXPECT_EQ(a.CustomBriefingCount, b.CustomBriefingCount);
  EXPECT_EQ(a.CustomBriefings, b.CustomBriefings);
  EXPECT_EQ(a.BaseOwner, b.BaseOwner);
  EXPECT_EQ(a.BasicValues, b.BasicValues);
  // The counts must match before the loop, since it indexes both lists with a's count. The lists
  // below follow the same pattern, and items are paired by position, so a change of order fails
  // too.
  ASSERT_EQ(a.UnitList.Count(), b.UnitList.Count());
  for (int i = 0; i < a.UnitList.Count(); ++i)
    ExpectSameUnits(a.UnitList.Items(i), b.UnitList.Items(i));
  ASSERT_EQ(a.TeamList.Count(), b.TeamList.Count());
  for (int i = 0; i < a.TeamList.Count(); ++i)
    ExpectSameTeams(a.TeamList.Items(i), b.TeamList.Items(i));
  ASSERT_EQ(a.TriggerList.Count(), b.TriggerList.Count());
  for (int i = 0; i < a.TriggerList.Count(); ++i) {
    EXPECT_EQ(a.TriggerList.Items(i).Name, b.TriggerList.Items(i).Name);
    EXPECT_EQ(TriggerValueText(a.TriggerList.Items(i)), TriggerValueText(b.TriggerList.Items(i)));
  }
  ASSERT_EQ(a.CellTriggerList.Count(), b.CellTriggerList.Count());
  for (int i = 0; i < a.CellTriggerList.Count(); ++i) {
    EXPECT_EQ(a.CellTriggerList.Items(i).Cell, b.CellTriggerList.Items(i).Cell);
    EXPECT_EQ(a.CellTriggerList.Items(i).Trigger, b.CellTriggerList.Items(i).Trigger);
  }
  ASSERT_EQ(a.TerrainList.Count(), b.TerrainList.Count());
  for (int i = 0; i < a.TerrainList.Count(); ++i) {
    EXPECT_EQ(a.TerrainList.Items(i).Cell, b.TerrainList.Items(i).Cell);
    EXPECT_EQ(a.TerrainList.Items(i).TerrainType, b.TerrainList.Items(i).TerrainType);
  }
  // ASSERT stops at the first differing cell and prints its number, instead of reporting up to
  // kGridCells failures.
  for (int cell = 0; cell < kGridCells; ++cell) {
    ASSERT_EQ(a.CellGrid[cell].Template, b.CellGrid[cell].Template) << cell;
    ASSERT_EQ(a.CellGrid[cell].Icon, b.CellGrid[cell].Icon) << cell;
    ASSERT_EQ(a.OverlayGrid[cell], b.OverlayGrid[cell]) << cell;
  }
}

// The sections the editor does not own, with their lines, in file order.
std::vector<std::pair<std::string, std::vector<std::string_view>>> UnownedSections(
    const IniFile& ini, const std::set<std::string>& owned) {
  // A vector keeps file order and repeated sections, so both count in the comparison. The lines
  // are views, so use the result only while ini is alive.
  std::vector<std::pair<std::string, std::vector<std::string_view>>> sections;
  for (const IniSection& section : ini.Sections()) {
    if (!owned.count(LowerAscii(section.Name)))
      sections.emplace_back(section.Header, section.Lines);
  }
  return sections;
}

// Every key the game reads in an owned section (first of its name, non-empty value) is still
// in the saved file's section of that name with the same text; object and BASE entry keys may
// be renumbered, so only their values are looked for.
void ExpectGameReadValuesKept(const IniFile& original, const IniFile& saved,
                              const std::set<std::string>& owned) {
  // Sections sharing a name are pooled, so a value may turn up in any of them.
  std::map<std::string, std::vector<const IniSection*>> savedByName;
  for (const IniSection& section : saved.Sections()) {
    savedByName[LowerAscii(section.Name)].push_back(&section);
  }
  for (const IniSection& section : original.Sections()) {
    std::string name = LowerAscii(section.Name);
    // Digest is passed over because the saved file is expected to have none.
    if (!owned.count(name) || name == "digest") continue;
    std::multiset<std::pair<std::string, std::string>> pairs;
    std::multiset<std::string> values;
    // A section missing from the saved file gives an empty list here, so each value looked for
    // below is reported as lost.
    for (const IniSection* copy : savedByName[name]) {
      for (std::string_view line : copy->Lines) {
        if (auto kv = SplitIniLine(line)) {
          pairs.emplace(std::string(kv->first), Trimmed(kv->second));
          values.insert(Trimmed(kv->second));
        }
      }
    }
    std::set<std::string> seen;
    for (std::string_view line : section.Lines) {
      auto kv = SplitIniLine(line);
      // The order of these tests matters: an empty value is skipped before its key is marked as
      // seen. With A=, A=5, A=7 the first line is ignored, 5 is checked and 7 is skipped as a
      // repeat.
      if (!kv || Trimmed(kv->second).empty() || !seen.insert(std::string(kv->first)).second) {
        continue;
      }
      std::string value = Trimmed(kv->second);
      // In BASE only keys starting with a digit count as renumbered: 003=x is looked up by its
      // value alone, while any other key must keep both key and value. The empty check protects
      // the read of the first character.
      bool renumbered = IsObjectSection(name) ||
                        (name == "base" && !kv->first.empty() && std::isdigit(kv->first[0]));
      bool found =
          renumbered ? values.count(value) > 0 : pairs.count({std::string(kv->first), value}) > 0;
      EXPECT_TRUE(found) << "[" << section.Name << "] " << line;
    }
  }
}

// The parameter is one corpus file; an empty path stands for having none.
class CorpusFile : public ::testing::TestWithParam<fs::path> {};

TEST_P(CorpusFile, SavesWhatTheGameReadsAndLoadsBackTheSame) {
  const fs::path& file = GetParam();
  if (file.empty()) {
    CorpusFiles();  // fails the test when the corpus is required
    GTEST_SKIP() << "no corpus file";
  }
  TempDir dir;
  fs::create_directory(dir / "first");
  fs::create_directory(dir / "second");
  ScriptedFeedback feedback;
  const Catalogue& c = ShippedCatalogue();
  auto a = std::make_unique<Scenario>(), b = std::make_unique<Scenario>();
  // The chain is file to a, a to saved1, saved1 to b, b to saved2. Each step needs the one before
  // it, hence the ASSERTs.
  LoadResult loaded = LoadScenario(*a, c, file, feedback);
  ASSERT_TRUE(loaded.FileRead) << loaded.Error;
  std::string error;
  ASSERT_TRUE(SaveScenario(*a, c, dir / "saved1.ini", feedback, &error)) << error;
  ASSERT_TRUE(LoadScenario(*b, c, dir / "saved1.ini", feedback).FileRead);
  ExpectSameModel(*a, *b);
  ASSERT_TRUE(SaveScenario(*b, c, dir / "saved2.ini", feedback, &error)) << error;
  std::string first = ReadFileBytes(dir / "saved1.ini");
  // Saving the reloaded model must give identical bytes, so anything the first save rearranges has
  // settled by then. Comparing inside EXPECT_TRUE keeps a failure from printing two whole files.
  EXPECT_TRUE(first == ReadFileBytes(dir / "saved2.ini")) << "the second save differs";

  // These checks work on the parsed text, so they also catch data that the loader drops and the
  // model comparison can't see.
  IniFile original = IniFile::Parse(ReadFileBytes(file));
  IniFile saved = IniFile::Parse(first);
  std::set<std::string> owned = OwnedNames(c);
  EXPECT_EQ(original.Preamble(), saved.Preamble());
  EXPECT_EQ(UnownedSections(original, owned), UnownedSections(saved, owned));
  ExpectGameReadValuesKept(original, saved, owned);
  // Checked separately, since OwnedNames and the skip above keep Digest out of the other
  // comparisons.
  EXPECT_FALSE(saved.HasSection("Digest"));
}

// GoogleTest needs unique names of letters, digits and underscores. Index 12 with "my map.ini"
// gives 12_my_map.
std::string CorpusTestName(const ::testing::TestParamInfo<fs::path>& info) {
  if (info.param.empty()) return "NoCorpusFile";
  std::string name = std::to_string(info.index) + "_" + info.param.stem().string();
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII file
    // names can produce.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  // The index comes first, so names stay unique after the cut even when long stems start alike.
  return name.substr(0, 60);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, ::testing::ValuesIn(CorpusFilesOrPlaceholder()),
                         CorpusTestName);

}  // namespace
}  // namespace brindle::test
