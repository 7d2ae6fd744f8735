/*
 * Drives the window that serves both as loading display and as About box, through its public
 * controls and without a main program. The marker tests step the animation by hand, so no timer
 * decides where it stands when the picture is grabbed. The last test takes one window through the
 * progress use and then the modal About use, which shows that each use sets the controls it needs
 * whatever the use before it left behind.
 */
#include "app/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace brindle {
namespace {

class ProgressWindowTest : public ::testing::Test {
 protected:
  ProgressWindow form;
};

TEST_F(ProgressWindowTest, AnimationRunsFrom27To419AndStartsAgain) {
  EXPECT_EQ(form.AnimationPosition(), 0);
  form.animate();
  EXPECT_EQ(form.AnimationPosition(), 27);
  std::vector<int> seen{27};
  while (form.AnimationPosition() != 419) {
    form.animate();
    seen.push_back(form.AnimationPosition());
    // The loop ends only on exactly 419, so a changed step that jumps over it would run for ever
    // without this bound. With steps of 8, 27 + 49 * 8 = 419.
    ASSERT_LT(seen.size(), 100u);
  }
  EXPECT_EQ(seen.size(), 50u);  // 27, 35, ..., 419
  form.animate();
  EXPECT_EQ(form.AnimationPosition(), 27);
}

TEST_F(ProgressWindowTest, PaintsTiledBackgroundAndTheMarker) {
  QImage picture(62, 39, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 10));
  picture.setPixel(0, 38, qRgb(200, 10, 10));  // the last row is covered by the next row
  form.SetBackground(picture);
  form.animate();
  QImage shot = form.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(451, 265));
  EXPECT_EQ(shot.pixel(5, 250), qRgb(10, 200, 10));
  // Rows step by 38, so each row's red last line lies under the next row's first line.
  EXPECT_EQ(shot.pixel(0, 38), qRgb(10, 200, 10));
  EXPECT_EQ(shot.pixel(0, 38 * 3), qRgb(10, 200, 10));
  // Column 62 is the first of the second tile, so the red corner would show here too, at 4 * 38 +
  // 38 = 190, if rows did not overlap.
  EXPECT_EQ(shot.pixel(62, 38 * 5), qRgb(10, 200, 10));
  EXPECT_EQ(shot.pixel(30, 60), qRgb(0, 240, 255));  // light blue inside the marker at 27
  EXPECT_EQ(shot.pixel(200, 60), qRgb(0, 0, 128));   // navy line
}

TEST_F(ProgressWindowTest, ProgressAndAboutUsesSwitchControls) {
  form.ShowAsProgress();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.AnimationTimer->isActive());
  EXPECT_FALSE(form.Progress->isHidden());
  EXPECT_TRUE(form.OkButton->isHidden());
  form.ShowStage("Load MAP");
  EXPECT_EQ(form.LoadingLabel->text(), "Load MAP");
  form.SetProgress(23);
  EXPECT_EQ(form.Progress->value(), 23);
  form.EndProgress();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.AnimationTimer->isActive());
  EXPECT_EQ(form.Progress->value(), 0);
  EXPECT_TRUE(form.LoadingLabel->isHidden());

  bool progressHiddenInAbout = false;
  // Queued beforehand because ShowAsAbout blocks: the timer fires inside the dialog's own event
  // loop, looks at the buttons while they are shown and presses OK to let the call return.
  QTimer::singleShot(0, [&] {
    progressHiddenInAbout = form.Progress->isHidden() && !form.OkButton->isHidden();
    form.OkButton->click();
  });
  form.ShowAsAbout();  // returns once OK is pressed
  EXPECT_TRUE(progressHiddenInAbout);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace brindle
