/*
 * Checks the tables kCountryFields and kMapFields against KeyOf, SameField and CopyField. Each
 * test fills a source object, copies one field at a time into a fresh target and counts how many
 * fields then agree.
 */
#include "model/value_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brindle::test {
namespace {

TEST(ValueFields, EachCountryFieldHasOneKeyAndCopiesOnlyItsMember) {
  // Each member set here must differ from its default, or the count of equal fields below would
  // pass one.
  CountryValues from;
  from.Credits = 5;
  from.MaxUnit = 6;
  from.MaxInfantry = 7;
  from.MaxBuilding = 8;
  from.MaxVessel = 9;
  from.Allies = "Greece";
  from.IQ = 3;
  from.TechLevel = 4;
  from.PlayerControl = true;
  std::set<std::string_view> keys;
  for (const CountryKey& k : kCountryFields) {
    SCOPED_TRACE(std::string(k.Key));
    EXPECT_TRUE(keys.insert(k.Key).second);
    EXPECT_EQ(KeyOf(k.Field), k.Key);
    CountryValues to;
    EXPECT_FALSE(SameField(k.Field, to, from));
    CopyField(k.Field, to, from);
    EXPECT_TRUE(SameField(k.Field, to, from));
    int same = 0;  // the other fields stay the defaults
    for (const CountryKey& other : kCountryFields) same += SameField(other.Field, to, from);
    EXPECT_EQ(same, 1);
  }
  EXPECT_EQ(keys.size(), 9u);
}

TEST(ValueFields, EachMapFieldNamesItsSectionAndCopiesOnlyItsMember) {
  MapSettings from;
  from.Snow = true;
  from.Width = 40;
  from.Height = 30;
  from.X = 3;
  from.Y = 4;
  from.Copyright = "c";
  from.Version = "v";
  from.Description = "d";
  for (const MapKey& k : kMapFields) {
    SCOPED_TRACE(std::string(k.Key));
    // Compares addresses, so KeyOf must give a reference to the table's own row; an equal copy
    // would fail.
    EXPECT_EQ(&KeyOf(k.Field), &k);
    EXPECT_TRUE(k.Section == "Map" || k.Section == "LEGAL");
    MapSettings to;
    CopyField(k.Field, to, from);
    int same = 0;
    for (const MapKey& other : kMapFields) same += SameField(other.Field, to, from);
    EXPECT_EQ(same, 1);
  }
}

}  // namespace
}  // namespace brindle::test
