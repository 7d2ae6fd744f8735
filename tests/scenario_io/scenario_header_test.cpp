/*
 * Checks how a scenario's header is read into the values and labels that describe it, first from
 * text parsed in memory, then from files on disk. A table of texts goes through IniFile::Parse and
 * ReadScenarioHeaderValues, and each label is compared with its full wording. The file tests call
 * ReadScenarioHeaderFile, where an empty optional means the file was refused. The last test needs
 * a corpus of missions and skips itself when there is none.
 */
#include "scenario_io/scenario_header.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace brindle {
namespace {

// When accepted is false the remaining members are not compared, so those rows just fill them with
// empty strings and zeros.
struct HeaderCase {
  std::string text;
  bool accepted;
  std::string size, name, theater;
  uint16_t x, y, w, h;
};

TEST(ScenarioHeader, ReadsTheExplorersValues) {
  // The numbers are unsigned 16 bit values, so x=-1 is expected as 65535. A theater name without a
  // label of its own, such as desert, is shown as written.
  const HeaderCase cases[] = {
      {"[Basic]\r\nNewINIFormat=3\r\nName=Red Dawn\r\n[Map]\r\nX=1\r\nY=2\r\nWidth=50\r\n"
       "Height=40\r\nTheater=TEMPERATE\r\n",
       true, "Mapsize: Width=50, Height=40", "Name: Red Dawn", "Theater: Nice green (Temperate)", 1,
       2, 50, 40},
      {"[basic]\nnewiniformat=1\n[MAP]\ntheater=SNOW\n", true, "Mapsize: Width=0, Height=0",
       "Name: [None]", "Theater: Very cold (Snow)", 0, 0, 0, 0},
      {"[Basic]\nNewINIFormat=2\nName=\"Under\"\n[Map]\nTheater=interior\nWidth=64\n", true,
       "Mapsize: Width=64, Height=0", "Name: Under", "Theater: Underground (Interior)", 0, 0, 64,
       0},
      {"[Basic]\nNewINIFormat=3\n[Map]\nTheater=desert\nx=-1\n", true, "Mapsize: Width=0, Height=0",
       "Name: [None]", "Theater: desert", 65535, 0, 0, 0},
      {"[Basic]\nNewINIFormat=3\n[Map]\n", true, "Mapsize: Width=0, Height=0", "Name: [None]",
       "Theater: [Unknown]", 0, 0, 0, 0},
      // Values read as the loader reads them: a comment cut off, a line without a value none.
      {"[Basic]\nNewINIFormat=3 ; note\nName=Dawn ; working title\n[Map]\nWidth=\nWidth=50 ;x\n"
       "Theater=snow;cold\n",
       true, "Mapsize: Width=50, Height=0", "Name: Dawn", "Theater: Very cold (Snow)", 0, 0, 50, 0},
      {"[Basic]\nNewINIFormat=\nNewINIFormat=3\n", true, "Mapsize: Width=0, Height=0",
       "Name: [None]", "Theater: [Unknown]", 0, 0, 0, 0},
      // No scenario the editor opens.
      {"[Basic]\nNewINIFormat=0\nName=Old\n[Map]\nWidth=50\n", false, "", "", "", 0, 0, 0, 0},
      {"[Basic]\nName=Old\n", false, "", "", "", 0, 0, 0, 0},
      {"just some text\nwithout sections\n", false, "", "", "", 0, 0, 0, 0},
      {"[Basic]\nNewINIFormat=yes\n", false, "", "", "", 0, 0, 0, 0},
      {"[Basic]\nNewINIFormat=0 ; 3 later\n", false, "", "", "", 0, 0, 0, 0},
  };
  for (const HeaderCase& c : cases) {
    std::optional<ScenarioHeader> header = ReadScenarioHeaderValues(IniFile::Parse(c.text));
    ASSERT_EQ(header.has_value(), c.accepted) << c.text;
    // A refused header holds no value, so it must not be dereferenced below.
    if (!header) continue;
    EXPECT_EQ(MapSizeLabel(*header), c.size) << c.text;
    EXPECT_EQ(MissionNameLabel(*header), c.name) << c.text;
    EXPECT_EQ(TheaterLabel(*header), c.theater) << c.text;
    EXPECT_EQ(header->X, c.x) << c.text;
    EXPECT_EQ(header->Y, c.y) << c.text;
    EXPECT_EQ(header->RectWidth, c.w) << c.text;
    EXPECT_EQ(header->RectHeight, c.h) << c.text;
    // Snow has no column of its own: it must be set exactly in the rows whose label is the snow
    // one.
    EXPECT_EQ(header->Snow, c.theater == "Theater: Very cold (Snow)") << c.text;
  }
}

TEST(ScenarioHeader, FilesThatAreMissingOrNoFilesAreRefused) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "good.ini", "[Basic]\r\nNewINIFormat=3\r\n");
  EXPECT_TRUE(ReadScenarioHeaderFile(dir / "good.ini"));
  EXPECT_FALSE(ReadScenarioHeaderFile(dir / "missing.ini"));
  // The directory exists, so a mere test for existence would not refuse it.
  EXPECT_FALSE(ReadScenarioHeaderFile(dir.Path()));
}

TEST(ScenarioHeader, CorpusFilesAreScenarios) {
  auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // Unconverted missions of the old format are refused; the others show a map inside the grid.
  size_t accepted = 0;
  for (const auto& file : files) {
    std::optional<ScenarioHeader> header = ReadScenarioHeaderFile(file);
    if (!header) continue;
    ++accepted;
    EXPECT_GT(header->Width, 0) << file;
    EXPECT_LE(header->X + header->RectWidth, 128) << file;
    EXPECT_LE(header->Y + header->RectHeight, 128) << file;
  }
  // Whole number division rounds the bound down: 25 files need 22 accepted.
  EXPECT_GE(accepted, files.size() * 9 / 10);
}

}  // namespace
}  // namespace brindle
