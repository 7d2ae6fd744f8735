/*
 * Holds the numbered user messages to an exact copy of their texts and checks how they reach the
 * user. The first test compares the numbers 0 to 255 with the table, which catches a changed text
 * as well as one added under a number the table lacks. The second shows messages through
 * ScriptedFeedback, which records the box and returns a prepared answer, so no window or user is
 * needed.
 */
#include "model/message_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_support.h"

namespace brindle {
namespace {

// The numbers have gaps, such as 3 and 6 to 8, so a row's position in the table says nothing about
// its number.
struct Message {
  int Number;
  const char* Text;
};

// Every numbered text, word for word as the user sees it, misspellings included.
constexpr Message kMessages[] = {
    {1, "Maximum number of custom Briefings exceeded."},
    {2, "Please edit a Briefing text."},
    {4, "Name is wrong. Check if the Name already exists."},
    {5,
     "Are you sure to delete this TeamType?\rAll links with Triggers may be disabled!\rBetter "
     "remove all Units from the list to \"deactivate\" the Team."},
    {9, "Error while decompressing"},
    {12,
     "An error occurred while loading \"init.dat\".\rThe file is corrupt or not in the BRINDLE "
     "directory."},
    {13,
     "Are you sure to delete this Trigger?\rAll links with TeamTypes may be disabled!\rBetter "
     "set all actions to \"No action\"."},
    {16, "An error occurred while saving"},
    {18, "The maximum number of 99 Waypoints exceeded\rYou must delete a Waypoint first"},
    {19, "Now you should save the Mission and reload it"},
    {20,
     "Are you sure to delete the briefing?\rAll links with Triggers may be disabled!\rBetter "
     "use a new Briefing in the Triggers and keep this"},
    {21, "Please choose a field"},
    {22, "Attention! All installed Missions will be deleted!\rAre you sure?"},
    {23,
     "The maximum number of 100 custom\rBriefings exceeded. The next Briefings will be "
     "ignored."},
    {24, "Can not show Trigger."},
    {25, "Can not show Waypoint."},
    {31, "The Red Alert Directory does not exist."},
    {32, "The Map Directory does not exist."},
    {38, "Are you sure to delete the Mission?"},
    {39, "The present background will be deleted\rAre you sure?"},
    {40, "Options saved"},
    {41, "You did not select an existing Mission directory!\rDo you want to select it now?"},
    {42, "Briefing installes successfully"},
};

TEST(MessageCatalogue, EveryNumberHasItsExactTextAndOthersAreEmpty) {
  // A message added to or dropped from the table stops the build until this count is adjusted.
  static_assert(std::size(kMessages) == 23);
  // Collects the numbers that have a text, so the sweep below can require the other 233 of the 256
  // to be empty.
  std::set<int> numbered;
  for (const Message& m : kMessages) {
    EXPECT_EQ(CatalogueMessageText(m.Number), m.Text) << m.Number;
    numbered.insert(m.Number);
  }
  for (int number = 0; number <= 255; ++number) {
    if (!numbered.count(number)) {
      EXPECT_EQ(CatalogueMessageText(number), "") << number;
    }
  }
}

TEST(MessageCatalogue, ShownWithTheProgramCaptionStyleAndTheAnswerGiven) {
  struct Case {
    int Number;
    int Style;
    int Answer;
  };
  // Style combines an icon and a set of buttons with a bitwise or, and the recorded box must carry
  // the combined value unchanged.
  const Case cases[] = {
      {38, kIconQuestion | kStyleYesNo, kButtonYes},
      {22, kIconInformation | kStyleYesNo, kButtonNo},
      {12, kIconStop | kStyleOk, kButtonOk},
      {3, kIconInformation | kStyleOk, kButtonOk}};  // no text, shown all the same
  for (const Case& c : cases) {
    // A fresh recorder for each case keeps the box count at one and leaves no answers over from
    // the case before.
    test::ScriptedFeedback feedback;
    feedback.Answers = {c.Answer};
    // The returned button must be the scripted one, which shows that the user's choice is passed
    // on and not replaced by a default.
    EXPECT_EQ(feedback.ShowCatalogueMessage(c.Number, c.Style), c.Answer) << c.Number;
    ASSERT_EQ(feedback.Boxes.size(), 1u);
    EXPECT_EQ(feedback.Boxes[0].Caption, "Brindlewood");
    EXPECT_EQ(feedback.Boxes[0].Number, c.Number);
    EXPECT_EQ(feedback.Boxes[0].Style, c.Style);
    EXPECT_EQ(feedback.Boxes[0].Text, CatalogueMessageText(c.Number));
  }
}

}  // namespace
}  // namespace brindle
