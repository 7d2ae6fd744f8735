#pragma once
// The terrain palette: a dockable window with the current theater's template pictures grouped by
// what they show, a search field, the clear and water brush in three sizes with flood fill, and
// ore, gems and walls to paint or erase. It only chooses: ToolChosen tells the map view, which
// applies the tool through the map painting operations.

#include <QDockWidget>
#include <optional>
#include <string>
#include <vector>

#include "mapview/map_painting.h"
#include "mapview/picture_source.h"
#include "model/game_catalogue.h"

class QButtonGroup;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace brindle {

enum class TemplateGroup { Clear, Water, Shore, Cliffs, Roads, Rivers, Bridges, Rough, Debris };
inline constexpr int kTemplateGroupCount = 9;
const char* TemplateGroupName(TemplateGroup group);

// What a template number is, from the game's template list: its group and its game name
// ("SH01", "BR1A"); nullopt for numbers that are no template of the temperate or snow theater.
struct TemplateKind {
  TemplateGroup Group;
  std::string Name;
  std::string English;     // "Shore 12", "Large bridge 1, destroyed"
  const char* Words = "";  // more words the search finds it by
};
std::optional<TemplateKind> KindOfTemplate(uint16_t number);

class TerrainPalette : public QDockWidget {
  Q_OBJECT
 public:
  TerrainPalette(const Catalogue& catalogue, QWidget* parent = nullptr);
  // Shows the pictures of this theater.
  void SetTheater(Theater theater, PictureSource& pictures);
  // Only the templates whose English name, group, search words, number, game name or picture
  // name holds the text (any case).
  void Search(const QString& text);
  const PaintTool& Tool() const { return tool_; }

  QLineEdit* SearchEdit;
  QTreeWidget* TemplateList;
  QButtonGroup* GroundGroup;  // Clear, Water
  QButtonGroup* SizeGroup;    // 1, 3, 5
  QToolButton* BrushButton;
  QToolButton* FillButton;
  QButtonGroup* OverlayGroup;  // Ore, Gems, Wall
  QToolButton* EraseButton;    // paint or erase the chosen overlay

  // Handlers, callable from tests.
  void templateChosen(QTreeWidgetItem* item);
  // The tool was put down elsewhere: no button stays pressed.
  void ShowNoTool();
  void brushChosen();
  void fillChosen();
  void overlayChosen();

 signals:
  void ToolChosen(const brindle::PaintTool& tool);

 private:
  void Choose(const PaintTool& tool);
  Ground ChosenGround() const;
  const Catalogue& catalogue_;
  PaintTool tool_;
};

}  // namespace brindle
