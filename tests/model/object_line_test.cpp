/*
 * Two tables of object lines check ObjectLineTrigger, which reads the trigger name out of an INI
 * entry, and RenameObjectLineTrigger, which writes another name in its place. The section decides
 * which comma field holds the trigger, so both functions have to agree on that field.
 */
#include "model/object_line.h"

#include <gtest/gtest.h>

namespace brindle::test {
namespace {

TEST(ObjectLine, TheTriggerFieldIsReadOneWayForEverySection) {
  struct Case {
    const char* line;
    const char* section;
    const char* trigger;
  };
  // Counted from zero after the equals sign, the trigger is field 6 in UNITS and SHIPS, 7 in
  // INFANTRY and 5 in STRUCTURES. Blanks, enclosing quotes and a ; comment are stripped.
  const Case cases[] = {
      {"0=Greece,1TNK,256,600,0,Guard,alarm", "UNITS", "alarm"},
      {"0=Greece,DD,256,600,0,Guard,alarm", "SHIPS", "alarm"},
      {"4=Atlantis,E1,256,10,0,Guard,0,B ;x", "INFANTRY", "B"},
      {"1=USSR,FACT,256,300,0,boom", "STRUCTURES", "boom"},
      {"0=Greece,1TNK,256,600,0,Guard, spaced\t", "UNITS", "spaced"},
      {"0=\"Greece,1TNK,256,600,0,Guard,quoted\"", "UNITS", "quoted"},
      {"0= Greece,1TNK,256,600,0,Guard,None ; comment,x", "UNITS", "None"},
      {"0=Greece,1TNK,256", "UNITS", ""},  // too few fields
      {"0=GREECE,FACT,256", "Base", ""},   // a section without triggers
      {"no equals sign,a,b,c,d,e,f", "UNITS", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectLineTrigger(c.line, c.section), c.trigger) << c.line;
  }
}

TEST(ObjectLine, RenamingTouchesOnlyALineThatNamesTheTrigger) {
  struct Case {
    const char* line;
    const char* section;
    const char* from;
    std::optional<std::string> renamed;
  };
  // Case is ignored in the match. A renamed line keeps later fields such as extra but loses its ;
  // comment.
  const Case cases[] = {
      {"0=Greece,1TNK,256,600,0,Guard,Alarm", "UNITS", "alarm",
       "0=Greece,1TNK,256,600,0,Guard,new"},
      {"4=Atlantis,E1,256,10,0,Guard,0,B ;x", "INFANTRY", "b",
       "4=Atlantis,E1,256,10,0,Guard,0,new"},
      {"1=USSR,FACT,256,300,0, boom ,extra", "STRUCTURES", "BOOM",
       "1=USSR,FACT,256,300,0,new,extra"},
      {"0=Greece,1TNK,256,600,0,Guard,other", "UNITS", "alarm", std::nullopt},
      {"0=Greece,1TNK,256", "UNITS", "alarm", std::nullopt},
      {"0=GREECE,FACT,256", "Base", "alarm", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenameObjectLineTrigger(c.line, c.section, c.from, "new"), c.renamed) << c.line;
  }
}

}  // namespace
}  // namespace brindle::test
