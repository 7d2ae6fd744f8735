/*
 * Turns a message number into its text and shows it in a box titled with the program's name. Two
 * texts that quote a limit are put together on request; the others come from a constant table.
 * ShowCatalogueMessage hands the text to ShowBox and returns whatever that call returns.
 */
#include "model/message_catalogue.h"

#include <array>
#include <utility>

namespace brindle {
namespace {

// The two limits only word messages 18 and 23; nothing in these functions enforces them.
constexpr int kWaypointLimit = 99;
constexpr int kCustomBriefingLimit = 100;

// The size must match the number of rows: a spare slot would be number 0 with a null text, from
// which no std::string may be built.
constexpr std::array<std::pair<int, const char*>, 21> kMessages{{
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
     "Are you sure to delete this Trigger?\rAll links with TeamTypes may be disabled!\rBetter set "
     "all actions to \"No action\"."},
    {16, "An error occurred while saving"},
    {19, "Now you should save the Mission and reload it"},
    {20,
     "Are you sure to delete the briefing?\rAll links with Triggers may be disabled!\rBetter use "
     "a new Briefing in the Triggers and keep this"},
    {21, "Please choose a field"},
    {22, "Attention! All installed Missions will be deleted!\rAre you sure?"},
    {24, "Can not show Trigger."},
    {25, "Can not show Waypoint."},
    {31, "The Red Alert Directory does not exist."},
    {32, "The Map Directory does not exist."},
    {38, "Are you sure to delete the Mission?"},
    {39, "The present background will be deleted\rAre you sure?"},
    {40, "Options saved"},
    {41, "You did not select an existing Mission directory!\rDo you want to select it now?"},
    {42, "Briefing installes successfully"},
}};

}  // namespace

std::string CatalogueMessageText(int number) {
  if (number == 18) {
    return "The maximum number of " + std::to_string(kWaypointLimit) +
           " Waypoints exceeded\rYou must delete a Waypoint first";
  }
  if (number == 23) {
    return "The maximum number of " + std::to_string(kCustomBriefingLimit) +
           " custom\rBriefings exceeded. The next Briefings will be ignored.";
  }
  // The numbers have gaps, so they are searched for rather than used as indexes.
  for (const auto& [n, text] : kMessages) {
    if (n == number) return text;
  }
  // A number without a row, such as 3, gives empty text, and ShowCatalogueMessage still opens its
  // box with it.
  return {};
}

int Feedback::ShowCatalogueMessage(int number, int style) {
  return ShowBox(kProgramTitle, CatalogueMessageText(number), style);
}

}  // namespace brindle
