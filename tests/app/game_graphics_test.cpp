// The View menu's Game Graphics: the map, the unit chooser and the status bar follow the
// choice between the program's pictures and those of a game folder.

#include "app/game_graphics.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAction>
#include <QLabel>
#include <cstdlib>

#include "editor_fixture.h"

namespace brindle::test {
namespace {

QRgb GeneratedColour(int i) { return qRgb(i % 64 * 4, 3 * i % 64 * 4, 5 * i % 64 * 4); }

class GameGraphics : public EditorTest {
 protected:
  bool MakeGame(int index) {
    const std::string command = "python3 '" + std::string(BRINDLE_SOURCE_DIR) +
                                "/tests/cli/make_test_game.py' '" + (dir / "game").string() + "' " +
                                std::to_string(index) + " --units";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  QString Panel() { return Map().findChild<QLabel*>("GraphicsSource")->text(); }
  QAction* Item() { return Map().findChild<QAction*>("GameGraphics"); }
};

TEST_F(GameGraphics, AGameFolderWithoutGraphicsLeavesTheBuiltInPictures) {
  EXPECT_EQ(Panel(), "Built-in graphics");
  ASSERT_NE(Item(), nullptr);
  EXPECT_FALSE(Item()->isChecked());
  std::string reason;
  EXPECT_FALSE(SwitchGameGraphics(*editor, true, &reason));
  EXPECT_NE(reason.find("palette"), std::string::npos) << reason;
  EXPECT_EQ(Panel(), "Built-in graphics");
}

TEST_F(GameGraphics, TheMenuItemSwitchesMapChooserAndStatusBar) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is not installed";
  ASSERT_TRUE(MakeGame(23));
  const auto file = missionDir / "small.ini";
  WriteFileBytes(file,
                 "[Map]\nTheater=Temperate\nX=3\nY=4\nWidth=30\nHeight=20\n[UNITS]\n"
                 "0=Greece,1TNK,256,645,0,Guard,None\n");
  ASSERT_TRUE(Open(file));
  Map().chooseKind(kKindVehicle);
  const std::vector<QImage> builtInChooser = Map().ChooserPictures;
  const auto number = [&](const char* ident) {
    const int global = *FindInTable(editor->Tables, TableId::ObjectType, FindMode::ByIdent, ident);
    return static_cast<size_t>(editor->Tables.ObjectTypeTable[static_cast<size_t>(global)].Number);
  };
  const QRgb builtInGround = editor->View.MapPicture.pixel(200, 200);
  Item()->setChecked(true);
  EXPECT_TRUE(editor->Pictures.UsingGame());
  EXPECT_TRUE(Panel().startsWith("Game graphics from ")) << Panel().toStdString();
  EXPECT_EQ(editor->View.MapPicture.pixel(200, 200), GeneratedColour(23));
  // Greece's tank in light blue: row 1 of the remap turns index 80 into 116.
  EXPECT_EQ(editor->View.MapPicture.pixel(48 + 12, 24 + 12), GeneratedColour(116));
  // The test game holds the light tank's shape only: its icon changes, the heavy tank's not.
  ASSERT_EQ(Map().ChooserPictures.size(), builtInChooser.size());
  EXPECT_NE(Map().ChooserPictures[number("1TNK")], builtInChooser[number("1TNK")]);
  EXPECT_EQ(Map().ChooserPictures[number("3TNK")], builtInChooser[number("3TNK")]);
  Item()->setChecked(false);
  EXPECT_EQ(Panel(), "Built-in graphics");
  EXPECT_EQ(editor->View.MapPicture.pixel(200, 200), builtInGround);
  EXPECT_TRUE(Map().ChooserPictures == builtInChooser);
}

}  // namespace
}  // namespace brindle::test
