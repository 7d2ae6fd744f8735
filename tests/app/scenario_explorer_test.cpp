/*
 * Exercises the dialog that browses for a mission, describes and previews it, and opens, edits or
 * deletes it. Most tests write small files into a temporary folder, point the explorer at it with
 * ShowAtDirectory and hand a path to fileChosen, whose verdict then governs the buttons, labels
 * and preview. Message boxes, help and desktop calls go to recorders, so nothing leaves the test
 * and answers can be set in advance. The file list fills in its own time, so tests that read it
 * wait for it first.
 */
#include "app/scenario_explorer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/user_settings.h"
#include "mapview/map_export.h"
#include "mapview/picture_source.h"
#include "scenario_io/scenario_loader.h"
#include "support/test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ScriptedFeedback;
using test::TempDir;
using test::WriteFileBytes;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

class ExplorerTest : public ::testing::Test {
 protected:
  ExplorerTest()
      : explorer_({test::ShippedCatalogue(), feedback_, art_, pictures_,
                   [this](int topic) { helpTopics_.push_back(topic); },
                   [this](const QUrl& url) {
                     openedUrls_.push_back(url);
                     return true;
                   }}) {}

  // Runs the event loop until the list holds exactly these names in this order, or gives false
  // after 10 seconds. Comparing at once after a change of folder, mask or contents could see a
  // list that is not yet filled.
  bool WaitForListing(const QStringList& names) {
    return QTest::qWaitFor([&] { return explorer_.ListedFiles() == names; }, 10000);
  }

  // Every test starts with nothing remembered, as in a process of its own: the explorer reads
  // its remembered choices when it is made.
  struct ForgottenSettings {
    ForgottenSettings() { UserSettings().clear(); }
  } forgotten_;
  // The members from here to openedUrls_ stand before explorer_ because it is constructed with
  // references to them or with callbacks that fill them. Members are built in declaration order
  // and destroyed in reverse, so they also outlive it.
  ScriptedFeedback feedback_;
  PreparedArt art_;
  ResourcePictureSource pictures_;
  std::vector<int> helpTopics_;
  std::vector<QUrl> openedUrls_;
  ScenarioExplorer explorer_;
  TempDir dir_;
};

// A header that makes a file openable, but with no packed map data, so a preview of it can show no
// terrain and reports a decoding failure.
const char* const kFiftyByForty =
    "[Basic]\r\nNewINIFormat=3\r\nName=Red Dawn\r\n[Map]\r\nX=1\r\nY=2\r\nWidth=50\r\n"
    "Height=40\r\nTheater=SNOW\r\n";

TEST_F(ExplorerTest, LabelsAndButtonsFollowTheSelectedFile) {
  struct Case {
    std::string name;  // empty: no file
    std::string text;
    bool valid;
    std::string size, mission, theater;
  };
  // The order matters: the files that cannot be opened come after good ones, so captions left over
  // from an earlier selection would be noticed. The good cases also cover both line endings, a
  // theater in small letters, and absent keys, which give [None], [Unknown] or a size of 0.
  // NewINIFormat 1 and 3 are accepted, 0 is not.
  const Case cases[] = {
      {"a.ini", kFiftyByForty, true, "Mapsize: Width=50, Height=40", "Name: Red Dawn",
       "Theater: Very cold (Snow)"},
      {"b.ini", "[Basic]\nNewINIFormat=3\n[Map]\nWidth=64\nHeight=64\n", true,
       "Mapsize: Width=64, Height=64", "Name: [None]", "Theater: [Unknown]"},
      {"c.mpr", "[Basic]\nNewINIFormat=1\nName=Hills\n[Map]\nTheater=temperate\n", true,
       "Mapsize: Width=0, Height=0", "Name: Hills", "Theater: Nice green (Temperate)"},
      // Not openable: the description goes back to its empty captions.
      {"notes.txt", "shopping list\r\n", false, "Mapsize:", "Name:", "Theater:"},
      {"old.ini", "[Basic]\nNewINIFormat=0\nName=Old\n", false, "Mapsize:", "Name:", "Theater:"},
      {"", "", false, "Mapsize:", "Name:", "Theater:"},
  };
  explorer_.ShowAtDirectory(dir_.Path());
  for (const Case& c : cases) {
    QString path;
    if (!c.name.empty()) {
      WriteFileBytes(dir_ / c.name, c.text);
      path = Q(dir_ / c.name);
    }
    // Called directly, so the file need not be in the list: notes.txt would not pass the starting
    // mask, yet its rejection must still be shown.
    explorer_.fileChosen(path);
    EXPECT_EQ(explorer_.SelectionValid(), c.valid) << c.name;
    EXPECT_EQ(explorer_.OpenChosenButton->isEnabled(), c.valid) << c.name;
    EXPECT_EQ(explorer_.DeleteButton->isEnabled(), c.valid) << c.name;
    EXPECT_EQ(explorer_.EditorButton->isEnabled(), c.valid) << c.name;
    EXPECT_EQ(explorer_.SizeLabel->text().toStdString(), c.size) << c.name;
    EXPECT_EQ(explorer_.NameLabel->text().toStdString(), c.mission) << c.name;
    EXPECT_EQ(explorer_.TheaterInfoLabel->text().toStdString(), c.theater) << c.name;
    if (!c.name.empty()) {
      EXPECT_EQ(explorer_.FileNameEdit->text().toStdString(), c.name);
    }
  }
  EXPECT_TRUE(feedback_.Boxes.empty());  // no preview asked for, nothing decoded
}

TEST_F(ExplorerTest, OpenNeedsAValidFileAndNamesItsFullPath) {
  WriteFileBytes(dir_ / "good.ini", kFiftyByForty);
  WriteFileBytes(dir_ / "plain.ini", "[Basic]\nName=x\n");
  explorer_.ShowAtDirectory(dir_.Path());
  explorer_.fileChosen(Q(dir_ / "plain.ini"));
  explorer_.openChosen();
  // A fresh QDialog already has the result Rejected, so this shows that openChosen did not accept
  // the file. It has no NewINIFormat line; the empty path below confirms that nothing was handed
  // over.
  EXPECT_EQ(explorer_.result(), QDialog::Rejected);
  EXPECT_EQ(explorer_.ScenarioPath(), "");

  explorer_.fileChosen(Q(dir_ / "good.ini"));
  explorer_.openChosen();
  EXPECT_EQ(explorer_.result(), QDialog::Accepted);
  EXPECT_EQ(fs::path(explorer_.ScenarioPath()), dir_ / "good.ini");

  // Cancelling must replace the earlier Accepted, or a caller that reads the result would open a
  // file the user gave up.
  explorer_.cancel();
  EXPECT_EQ(explorer_.result(), QDialog::Rejected);
}

bool IsRed(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 0, 0); }

TEST_F(ExplorerTest, PreviewFramesTheMapRectangleInRed) {
  WriteFileBytes(dir_ / "a.ini", kFiftyByForty);
  explorer_.ShowAtDirectory(dir_.Path());
  explorer_.fileChosen(Q(dir_ / "a.ini"));
  EXPECT_TRUE(explorer_.PreviewPicture().isNull());  // Preview not ticked

  explorer_.PreviewCheck->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand, as a click by the user
  // would lead to it.
  explorer_.previewToggled();
  const QImage& preview = explorer_.PreviewPicture();
  // The picture has 3 pixels for each map cell. X=1 and Y=2 put the corner at (3, 6), and the far
  // edges fall at (1 + 50) * 3 = 153 and (2 + 40) * 3 = 126, so 152 and 125 are the last red ones.
  ASSERT_EQ(preview.size(), QSize(384, 384));
  // The frame runs from (3, 6) to (153, 126), right and bottom edges exclusive.
  for (auto [x, y] : {std::pair{3, 6}, {152, 6}, {3, 125}, {152, 125}, {78, 6}, {3, 66}}) {
    EXPECT_TRUE(IsRed(preview, x, y)) << x << "," << y;
  }
  // The first point lies in the middle and the last only 4 pixels below the top edge, so a filled
  // rectangle or a thick frame fails. The others lie outside the frame.
  for (auto [x, y] : {std::pair{78, 66}, {160, 130}, {0, 0}, {300, 300}, {78, 10}}) {
    EXPECT_FALSE(IsRed(preview, x, y)) << x << "," << y;
  }
  // The file has no packed map: the decoder's failure box, once.
  ASSERT_EQ(feedback_.Boxes.size(), 1u);
  EXPECT_EQ(feedback_.Boxes[0].Caption, "Error while decompression");

  // With the preview ticked, a new selection draws at once; an invalid one clears it.
  WriteFileBytes(dir_ / "b.ini", "[Basic]\nNewINIFormat=3\n[Map]\nX=10\nY=10\nWidth=5\nHeight=5\n");
  explorer_.fileChosen(Q(dir_ / "b.ini"));
  // X=10 and Y=10 start the new frame at 10 * 3 = 30. The old corner must be gone as well, which
  // shows the picture was made afresh and not drawn over the last one.
  EXPECT_TRUE(IsRed(explorer_.PreviewPicture(), 30, 30));
  EXPECT_FALSE(IsRed(explorer_.PreviewPicture(), 3, 6));
  explorer_.fileChosen(Q(dir_ / "missing.ini"));
  EXPECT_TRUE(explorer_.PreviewPicture().isNull());
}

TEST_F(ExplorerTest, CorpusPreviewMatchesTheMapAndLeavesTheOpenScenarioAlone) {
  auto files = test::CorpusFiles();
  // Two files are needed so that the loaded scenario and the browsed one differ; with the same
  // file, an overwritten scenario would look untouched.
  if (files.size() < 2) GTEST_SKIP() << "no corpus";
  const fs::path open = files.front();
  const fs::path browsed = files.back();
  auto scenario = std::make_unique<Scenario>();
  ScriptedFeedback loadFeedback;
  LoadScenario(*scenario, test::ShippedCatalogue(), open, loadFeedback);
  // Copies, not references: they must keep the state before browsing, so that a preview decoded
  // into the loaded scenario would show up as a difference.
  const auto cells = scenario->CellGrid;
  const auto overlays = scenario->OverlayGrid;
  const MapSettings info = scenario->MapInfo;

  // The tick alone is enough here, since the box is read when a file is chosen and the preview is
  // drawn then.
  explorer_.PreviewCheck->setChecked(true);
  explorer_.ShowAtDirectory(browsed.parent_path());
  explorer_.fileChosen(Q(browsed));
  ASSERT_TRUE(explorer_.SelectionValid());

  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), scenario->CellGrid.begin(),
                         [](const MapCell& a, const MapCell& b) {
                           return a.Template == b.Template && a.Icon == b.Icon;
                         }));
  EXPECT_TRUE(scenario->OverlayGrid == overlays);
  EXPECT_EQ(scenario->MapInfo.Width, info.Width);
  EXPECT_EQ(scenario->MapInfo.Snow, info.Snow);

  // The same picture as the whole-map preview of the browsed file loaded on its own.
  auto other = std::make_unique<Scenario>();
  LoadScenario(*other, test::ShippedCatalogue(), browsed, loadFeedback);
  ScriptedFeedback renderFeedback;
  const QImage expected =
      RenderPreviewPicture(*other, test::ShippedCatalogue(), pictures_, renderFeedback);
  // QImage's comparison also requires equal formats, so the expected picture is converted first;
  // otherwise identical pixels could still compare as different.
  EXPECT_TRUE(explorer_.PreviewPicture() ==
              expected.convertToFormat(explorer_.PreviewPicture().format()));
  EXPECT_TRUE(feedback_.Boxes.empty());
}

TEST_F(ExplorerTest, DeleteAsksMessage38AndDeletesOnlyOnYes) {
  WriteFileBytes(dir_ / "doomed.ini", kFiftyByForty);
  WriteFileBytes(dir_ / "kept.ini", kFiftyByForty);
  explorer_.ShowAtDirectory(dir_.Path());
  ASSERT_TRUE(WaitForListing({"doomed.ini", "kept.ini"}));

  explorer_.fileChosen(Q(dir_ / "doomed.ini"));
  // The answer has to be in place before deleteChosen runs, because the question is asked and
  // answered within that call.
  feedback_.Answers = {kButtonNo};
  explorer_.deleteChosen();
  ASSERT_EQ(feedback_.Boxes.size(), 1u);
  EXPECT_EQ(feedback_.Boxes[0].Number, 38);
  EXPECT_EQ(feedback_.Boxes[0].Text, "Are you sure to delete the Mission?");
  EXPECT_EQ(feedback_.Boxes[0].Style, 0x24);
  EXPECT_TRUE(fs::exists(dir_ / "doomed.ini"));
  EXPECT_EQ(explorer_.ListedFiles(), QStringList({"doomed.ini", "kept.ini"}));

  feedback_.Answers = {kButtonYes};
  // The file is not chosen again: a No leaves the selection standing, so the second question
  // concerns the same file.
  explorer_.deleteChosen();
  EXPECT_EQ(feedback_.Boxes.size(), 2u);
  EXPECT_FALSE(fs::exists(dir_ / "doomed.ini"));
  EXPECT_TRUE(fs::exists(dir_ / "kept.ini"));
  EXPECT_TRUE(WaitForListing({"kept.ini"}));
  // Once the file is gone its path must not stay selected, or the buttons would still offer to
  // open or delete it.
  EXPECT_FALSE(explorer_.SelectionValid());
  EXPECT_FALSE(explorer_.OpenChosenButton->isEnabled());
}

TEST_F(ExplorerTest, MasksFilterTheFileList) {
  // The contents are not missions, which shows that listing goes by name alone. The default mask
  // also takes b.MPR, so letter case does not matter, and the folder sub is not listed among the
  // files.
  for (const char* name : {"a.ini", "b.MPR", "c.txt", "d.mpr"}) WriteFileBytes(dir_ / name, "x");
  fs::create_directory(dir_ / "sub");
  WriteFileBytes(dir_ / "sub" / "inner.ini", kFiftyByForty);
  explorer_.ShowAtDirectory(dir_.Path());
  EXPECT_EQ(explorer_.CurrentDirectory(), Q(dir_.Path()));
  EXPECT_TRUE(WaitForListing({"a.ini", "b.MPR", "d.mpr"}));

  // Index 1 is the All Files entry. Choosing it also writes its mask into the name field,
  // replacing what stood there.
  explorer_.filterChanged(1);
  EXPECT_EQ(explorer_.FileNameEdit->text(), "*.*");
  EXPECT_TRUE(WaitForListing({"a.ini", "b.MPR", "c.txt", "d.mpr"}));

  // The name field has several meanings: text with wildcards becomes the new mask, while a plain
  // name is looked up in the current folder.
  explorer_.FileNameEdit->setText("*.txt");
  explorer_.fileNameEntered();
  EXPECT_EQ(explorer_.FileMask(), "*.txt");
  EXPECT_TRUE(WaitForListing({"c.txt"}));

  // A typed folder opens it; a typed file name selects the file.
  explorer_.FileNameEdit->setText("sub");
  explorer_.fileNameEntered();
  EXPECT_EQ(explorer_.CurrentDirectory(), Q(dir_ / "sub"));
  // Goes back to the mission masks after *.txt. The name typed next is resolved against sub, which
  // the previous entry made current.
  explorer_.filterChanged(0);
  explorer_.FileNameEdit->setText("inner.ini");
  explorer_.fileNameEntered();
  EXPECT_EQ(explorer_.SelectedFile(), Q(dir_ / "sub" / "inner.ini"));
  EXPECT_TRUE(explorer_.SelectionValid());
}

TEST_F(ExplorerTest, EditorExplorerAndHelpGoToTheDesktopAndTopic7) {
  WriteFileBytes(dir_ / "a.ini", kFiftyByForty);
  explorer_.ShowAtDirectory(dir_.Path());
  explorer_.fileChosen(Q(dir_ / "a.ini"));
  explorer_.openInEditor();
  explorer_.showInFileManager();
  explorer_.showHelp();
  // Exactly two: help goes to its own callback and opens no address. The editor receives the
  // chosen file, the file manager the folder being shown.
  ASSERT_EQ(openedUrls_.size(), 2u);
  EXPECT_EQ(openedUrls_[0], QUrl::fromLocalFile(Q(dir_ / "a.ini")));
  EXPECT_EQ(openedUrls_[1], QUrl::fromLocalFile(Q(dir_.Path())));
  EXPECT_EQ(helpTopics_, std::vector<int>{7});
}

TEST_F(ExplorerTest, EnterOpensTheChosenFile) {
  WriteFileBytes(dir_ / "a.ini", kFiftyByForty);
  explorer_.ShowAtDirectory(dir_.Path());
  ASSERT_TRUE(WaitForListing({"a.ini"}));
  // The row is looked up below the list's root index, since the model holds the folder as a branch
  // of a tree. It exists only once the listing has arrived, hence the wait above.
  const QModelIndex row = explorer_.FileList->model()->index(0, 0, explorer_.FileList->rootIndex());
  explorer_.FileList->setCurrentIndex(row);
  ASSERT_TRUE(explorer_.SelectionValid());
  // The key goes to the list, where the focus is after picking a file, so this covers the path
  // from list to openChosen without the button.
  QTest::keyClick(explorer_.FileList, Qt::Key_Return);
  EXPECT_EQ(explorer_.result(), QDialog::Accepted);
  EXPECT_EQ(explorer_.ScenarioPath(), dir_ / "a.ini");
}

TEST_F(ExplorerTest, ThePreviewChoiceIsRememberedForTheNextExplorer) {
  // click, unlike setChecked, emits the signal a user's click does, and the choice has to be
  // stored on that path. The next explorer reads it while being constructed, so each check needs a
  // new one.
  explorer_.PreviewCheck->click();
  ASSERT_TRUE(explorer_.PreviewCheck->isChecked());
  {
    ScenarioExplorer next({test::ShippedCatalogue(), feedback_, art_, pictures_, {}, {}});
    EXPECT_TRUE(next.PreviewCheck->isChecked());
  }
  explorer_.PreviewCheck->click();
  ScenarioExplorer after({test::ShippedCatalogue(), feedback_, art_, pictures_, {}, {}});
  EXPECT_FALSE(after.PreviewCheck->isChecked());
}

TEST(ExplorerDesktop, EditorAndExplorerSayWhyNothingStarted) {
  TempDir dir;
  WriteFileBytes(dir / "a.ini", kFiftyByForty);
  ScriptedFeedback feedback;
  PreparedArt art;
  ResourcePictureSource pictures;
  // Made without the fixture because its opener has to report failure. Each refused request must
  // give one box of its own, and the editor's names the file.
  ScenarioExplorer explorer(
      {test::ShippedCatalogue(), feedback, art, pictures, {}, [](const QUrl&) { return false; }});
  explorer.ShowAtDirectory(dir.Path());
  explorer.fileChosen(Q(dir / "a.ini"));
  explorer.openInEditor();
  explorer.showInFileManager();
  ASSERT_EQ(feedback.Boxes.size(), 2u);
  EXPECT_NE(feedback.Boxes[0].Text.find("a.ini"), std::string::npos) << feedback.Boxes[0].Text;
  EXPECT_NE(feedback.Boxes[0].Text.find("text editor"), std::string::npos);
  EXPECT_NE(feedback.Boxes[1].Text.find("file manager"), std::string::npos);
}

TEST_F(ExplorerTest, StartsAsTheWindowIsCreated) {
  EXPECT_EQ(explorer_.windowTitle(), "Scenario Explorer");
  EXPECT_FALSE(explorer_.SelectionValid());
  EXPECT_FALSE(explorer_.OpenChosenButton->isEnabled());
  // Holds only because the fixture clears the settings before it constructs the explorer; a
  // remembered tick would show here.
  EXPECT_FALSE(explorer_.PreviewCheck->isChecked());
  EXPECT_EQ(explorer_.FileNameEdit->text(), "*.ini;*.mpr");
  EXPECT_EQ(explorer_.FilterCombo->itemText(0), "Red Alert Missions  (*.ini; *.mpr)");
  EXPECT_EQ(explorer_.FilterCombo->itemText(1), "All Files (*.*)");
  EXPECT_EQ(explorer_.SizeLabel->text(), "Mapsize:");
  EXPECT_EQ(explorer_.PreviewBox->size(), QSize(384, 384));
}

}  // namespace
}  // namespace brindle
