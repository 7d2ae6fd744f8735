// The views follow the document's one change signal: the title's mark, the undo items and a
// shown statistics window, whoever applied the step and also after undo and redo.

#include <gtest/gtest.h>

#include <QAction>

#include "app/editor_fixture.h"
#include "app/map_tools.h"
#include "missions/statistics_window.h"
#include "model/scenario_edits.h"

namespace brindle::test {
namespace {

class DocumentViews : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MakeNewScenario({.X = 2, .Y = 2, .Width = 30, .Height = 20, .Name = "Views"});
    ASSERT_TRUE(Map().ScenarioLoaded());
  }
  // A step as a window hands it: applied to the model, then given to the document.
  void SetWaypointFrom(const void* source, int number, int16_t cell) {
    EditStep step("Set Waypoint", kPartWaypoints);
    SetWaypoint(editor->Model, step, number, cell);
    editor->Document.Apply(std::move(step), source);
  }
  bool Marked() { return Map().windowTitle().endsWith("*"); }
};

TEST_F(DocumentViews, TheTitleAndTheUndoItemsFollowApplyUndoRedoAndSave) {
  ASSERT_FALSE(Marked());
  const int someWindow = 0;
  SetWaypointFrom(&someWindow, 98, 300);
  EXPECT_TRUE(Marked());
  EXPECT_EQ(Map().UndoAction->text(), "Undo Set Waypoint");
  editor->Document.Undo();
  EXPECT_FALSE(Marked());
  EXPECT_EQ(Map().RedoAction->text(), "Redo Set Waypoint");
  EXPECT_FALSE(Map().UndoAction->isEnabled());
  editor->Document.Redo();
  EXPECT_TRUE(Marked());
  Map().AskSavePath = [this] { return QString::fromStdString((dir / "views.ini").string()); };
  Map().saveScenarioAs();
  EXPECT_FALSE(Marked());
  EXPECT_TRUE(Map().windowTitle().endsWith("views.ini"));
}

TEST_F(DocumentViews, AShownStatisticsWindowFollowsTheChanges) {
  StatisticsWindow& stats = *Map().Statistics();
  stats.FillPages();
  stats.show();
  auto missing98 = [&] {
    int n = 0;
    for (const MissionFinding& f : stats.Findings()) n += f.Rule == "no-start";
    return n;
  };
  const int before = missing98();
  ASSERT_GT(before, 0);                       // a new scenario has no waypoint 98
  SetWaypointFrom(nullptr, 98, 5 * 128 + 5);  // inside the map
  EXPECT_LT(missing98(), before);
  editor->Document.Undo();
  EXPECT_EQ(missing98(), before);
  stats.hide();
}

}  // namespace
}  // namespace brindle::test
