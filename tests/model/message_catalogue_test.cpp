#include "model/message_catalogue.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace brindle {
namespace {

TEST(MessageCatalogue, ComposedTextsHaveTheirLimits) {
  EXPECT_EQ(CatalogueMessageText(18),
            "The maximum number of 99 Waypoints exceeded\rYou must delete a Waypoint first");
  EXPECT_EQ(CatalogueMessageText(23),
            "The maximum number of 100 custom\rBriefings exceeded. The next Briefings will be "
            "ignored.");
}

TEST(MessageCatalogue, TextsAreExactAndReservedNumbersAreEmpty) {
  EXPECT_EQ(CatalogueMessageText(12),
            "An error occured while loading \"init.dat\".\rThe file is corrupt or not in the "
            "BRINDLE directory.");
  EXPECT_EQ(CatalogueMessageText(39), "The present background will be deleted\rAre you shure?");
  EXPECT_EQ(CatalogueMessageText(42), "Briefing installes successfully");
  for (int reserved : {0, 3, 6, 7, 8, 10, 11, 14, 15, 17, 26, 30, 33, 37, 43, 255}) {
    EXPECT_EQ(CatalogueMessageText(reserved), "") << reserved;
  }
}

TEST(MessageCatalogue, ShownWithTheProgramCaptionAndAnswered) {
  test::ScriptedFeedback feedback;
  feedback.Answers = {kButtonYes};
  EXPECT_EQ(feedback.ShowCatalogueMessage(38, kIconQuestion | kStyleYesNo), kButtonYes);
  // A question closed without Yes counts as No.
  EXPECT_EQ(feedback.ShowCatalogueMessage(38, kIconQuestion | kStyleYesNo), kButtonNo);
  EXPECT_EQ(feedback.ShowCatalogueMessage(3, kIconInformation), kButtonOk);
  ASSERT_EQ(feedback.Boxes.size(), 3u);
  EXPECT_EQ(feedback.Boxes[0].Caption, "Brindlewood");
  EXPECT_EQ(feedback.Boxes[0].Number, 38);
  EXPECT_EQ(feedback.Boxes[0].Style, 0x24);
  EXPECT_EQ(feedback.Boxes[2].Text, "");
}

}  // namespace
}  // namespace brindle
