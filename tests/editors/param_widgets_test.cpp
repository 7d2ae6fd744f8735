/*
 * Tests the parameter widget on its own, with no wizard around it. Fill takes a stored value and a
 * parameter kind and sets up a choice list, a number field or both, and Value turns what they hold
 * back into the stored form. A test may fill the same widget several times, so a Fill has to
 * replace what the last one left. ShowPlain is the way round the list, for text that has no kind.
 */
#include "editors/param_widgets.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace brindle::test {
namespace {

class ParamWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    // -1 marks a waypoint as not in use. With 3 and 7 placed the list has two items, so waypoint 7
    // is item 1 and number and position cannot be mixed up unnoticed.
    scenario.Waypoints.fill(-1);
    scenario.Waypoints[3] = 100;
    scenario.Waypoints[7] = 200;
  }
  const Catalogue& catalogue = ShippedCatalogue();
  Scenario scenario;
  ParamField field;
};

TEST_F(ParamWidgets, ShowsWhatTheCatalogueSaysForEachControlKind) {
  struct Case {
    ParamKind Kind;
    int32_t Value;
    bool UseNumberField;
    bool ListShown;
    bool FieldShown;
    int Items;
    int Selected;
  };
  // Waypoint 5 is not in use, so it becomes a third item at index 2. House -1 means none: it adds
  // no item and nothing is chosen.
  const Case cases[] = {
      {ParamKind::None, 0, true, false, false, 0, -1},
      {ParamKind::Number, 42, true, false, true, 0, -1},
      {ParamKind::House, 2, true, true, true, 20, 2},
      // A value the list lacks is an item of its own, chosen.
      {ParamKind::House, 25, false, true, false, 21, 20},
      {ParamKind::OneToFifteen, 4, false, true, false, 15, 4},
      {ParamKind::Waypoint, 7, true, true, true, 2, 1},
      {ParamKind::Waypoint, 5, true, true, true, 3, 2},
      {ParamKind::House, -1, false, true, false, 20, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    field.Fill(catalogue, scenario, c.Value, c.Kind, c.UseNumberField);
    // The widget is not shown in this test, so isVisible would be false throughout; isVisibleTo
    // tells what would show with it.
    EXPECT_EQ(field.Choice()->isVisibleTo(&field), c.ListShown);
    EXPECT_EQ(field.Field()->isVisibleTo(&field), c.FieldShown);
    EXPECT_EQ(field.Choice()->count(), c.Items);
    EXPECT_EQ(field.Choice()->currentIndex(), c.Selected);
  }
  field.Fill(catalogue, scenario, 42, ParamKind::Number, true);
  EXPECT_EQ(field.Field()->text(), "42");
}

TEST_F(ParamWidgets, AValueTheListLacksShowsAsUnknownAndReadsBackAsStored) {
  for (const auto& [kind, value] : {std::pair{ParamKind::House, 25},
                                    {ParamKind::Waypoint, 5},
                                    {ParamKind::EventType, 40},
                                    {ParamKind::ActionType, 43}}) {
    SCOPED_TRACE(value);
    field.Fill(catalogue, scenario, value, kind, false);
    EXPECT_EQ(field.Choice()->currentText(), QString("Unknown (%1)").arg(value));
    EXPECT_EQ(field.Value(kind), value);
    EXPECT_EQ(ChosenValue(*field.Choice()), value);
    field.Choice()->setCurrentIndex(0);
    EXPECT_NE(field.Value(kind), value) << "another item chosen reads as that item";
  }
}

TEST_F(ParamWidgets, ReadsTheFieldFirstThenThePositionAndForWaypointsTheNumberShown) {
  field.Fill(catalogue, scenario, 7, ParamKind::Waypoint, true);
  EXPECT_EQ(field.Value(ParamKind::Waypoint), 7) << "item 1 shows waypoint 7";
  field.Field()->setText("12");
  EXPECT_EQ(field.Value(ParamKind::Waypoint), 12);
  field.Field()->setText("twelve");
  EXPECT_EQ(field.Value(ParamKind::Waypoint), std::nullopt);

  field.Fill(catalogue, scenario, 3, ParamKind::Music, true);
  EXPECT_EQ(field.Value(ParamKind::Music), 3);
  // Music is read by list position, and an empty choice gives no value rather than -1.
  field.Choice()->setCurrentIndex(-1);
  EXPECT_EQ(field.Value(ParamKind::Music), std::nullopt);
}

TEST_F(ParamWidgets, PlainValueHidesTheListAndKeepsEveryByte) {
  field.Fill(catalogue, scenario, 1, ParamKind::House, false);
  // These bytes are not valid UTF-8, so they survive only a one-to-one mapping of byte to
  // character.
  const std::string bytes = "Caf\xE9 \xFF\x80";
  field.ShowPlain(bytes);
  EXPECT_FALSE(field.Choice()->isVisibleTo(&field));
  EXPECT_EQ(field.Choice()->count(), 0);
  EXPECT_TRUE(field.Field()->isVisibleTo(&field));
  EXPECT_EQ(Latin1Bytes(field.Field()->text()), bytes);
}

}  // namespace
}  // namespace brindle::test
