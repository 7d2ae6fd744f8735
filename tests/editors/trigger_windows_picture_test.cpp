/*
 * Fills the trigger and team windows from a corpus mission, renders each one and checks that its
 * contents show. The test goes through the trigger list, the trigger wizard, the team list and the
 * team wizard in turn, grabbing an image of each. Both lists also have their cell texts measured
 * against the column widths, so a cut-off text fails the test without anyone viewing the images.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>

#include "corpus_pages_fixture.h"

namespace brindle::test {
namespace {

// Draws the lists and wizards on a corpus mission with many triggers and team types; with
// BRINDLE_SHOT_DIR set the pictures are kept there to be looked at.
class TriggerWindowsPicture : public CorpusListPages {
 protected:
  QImage Picture(QWidget& w, const char* name) {
    // A QDialog is fitted to its contents before the grab; any other widget keeps the size its
    // caller gave it.
    if (qobject_cast<QDialog*>(&w) != nullptr) w.adjustSize();
    QImage image = w.grab().toImage();
    if (const char* shots = std::getenv("BRINDLE_SHOT_DIR")) {
      image.save(QString::fromLocal8Bit(shots) + "/" + name + ".png");
    }
    return image;
  }
};

// Every shown cell text of the columns that must fit does fit its column.
void ExpectColumnsFit(const QTreeWidget& list, const std::vector<int>& columns) {
  QFontMetrics metrics(list.font());
  for (int column : columns) {
    int widest = 0;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
      widest = std::max(widest, metrics.horizontalAdvance(list.topLevelItem(i)->text(column)));
    }
    // A widest text of 52 pixels needs a column of at least 60; an empty list still needs 8.
    EXPECT_LE(widest + 8, list.columnWidth(column)) << "column " << column;
  }
}

TEST_F(TriggerWindowsPicture, ListsAndWizardsShowTheirContents) {
  triggers.resize(820, 420);
  triggers.show();
  triggers.TriggerListView->setCurrentItem(triggers.TriggerListView->topLevelItem(2));
  QImage list = Picture(triggers, "trigger_list");
  EXPECT_FALSE(list.isNull());
  ExpectColumnsFit(*triggers.TriggerListView, {0, 1, 2, 3, 4, 5, 6, 7});

  // Finds the first trigger whose first action takes a team type as parameter 1, since the caption
  // and choice checks below need one.
  int withTeam = 0;
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    if (c.ActionTypeTable[static_cast<size_t>(s.TriggerList.Items(i).Action1.Type)].Param1Kind ==
        ParamKind::TeamType) {
      withTeam = i;
      break;
    }
  }
  triggerWizard.OpenTriggerWizard(kWizardEdit, withTeam);
  EXPECT_EQ(triggerWizard.ActionParams[0][0].Caption->text(), "TeamType:");
  EXPECT_GT(triggerWizard.ActionParams[0][0].Field->Choice()->count(), 50);
  Picture(triggerWizard, "trigger_wizard");

  teams.resize(520, 520);
  teams.show();
  teams.TeamListView->setCurrentItem(teams.TeamListView->topLevelItem(1));
  EXPECT_GT(teams.TeamUnitsList->count(), 0);
  Picture(teams, "team_list");
  ExpectColumnsFit(*teams.TeamListView, {0, 1, 2, 3, 4, 5});

  teamWizard.OpenTeamWizard(kWizardEdit, 1);
  EXPECT_GT(teamWizard.UnitsList->count(), 0);
  EXPECT_GT(teamWizard.TriggerCombo->count(), 100);
  Picture(teamWizard, "team_wizard");
}

}  // namespace
}  // namespace brindle::test
