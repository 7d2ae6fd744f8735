// The terrain palette's groups, search and tools, and the New Scenario dialog's rule.

#include "app/terrain_palette.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <map>
#include <set>

#include "app/new_scenario_dialog.h"
#include "support/test_support.h"

namespace brindle {
namespace {

// Counts templates by group, taking the first word of the group's caption as the key. With
// visibleOnly both the group and the child must be unhidden, since hiding a group does not set the
// flag of its children. A group with nothing to count gets no entry, so a search without a match
// gives an empty map.
std::map<QString, int> GroupCounts(const QTreeWidget& list, bool visibleOnly) {
  std::map<QString, int> counts;
  for (int g = 0; g < list.topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = list.topLevelItem(g);
    const QString name = group->text(0).section(' ', 0, 0);
    for (int k = 0; k < group->childCount(); ++k) {
      if (!visibleOnly || (!group->isHidden() && !group->child(k)->isHidden())) ++counts[name];
    }
  }
  return counts;
}

// A palette ready for use, with temperate pictures. Pictures is declared first so that it exists
// before the palette and is destroyed after it.
struct PaletteRig {
  PaletteRig() : Palette(test::ShippedCatalogue()) {
    Palette.SetTheater(Theater::Temperate, Pictures);
  }
  ResourcePictureSource Pictures;
  TerrainPalette Palette;
};

TEST(TerrainPalette, EveryCatalogueTemplateIsInItsGroup) {
  PaletteRig rig;
  const auto counts = GroupCounts(*rig.Palette.TemplateList, false);
  // The counts add up to 256, the number of templates the tooltip test finds by walking the tree.
  // A template that moves to another group changes two of them.
  const std::map<QString, int> expected{{"Clear", 1},    {"Water", 2},  {"Shore", 92},
                                        {"Cliffs", 38},  {"Roads", 45}, {"Rivers", 31},
                                        {"Bridges", 22}, {"Rough", 12}, {"Debris", 13}};
  EXPECT_EQ(counts, expected);
  // The prefix of a game name does not settle the group: WC38 belongs to the shore and F06 to the
  // rivers, so the table pins single numbers where guessing from the name would go wrong.
  const struct {
    uint16_t Number;
    const char* Name;
    TemplateGroup Group;
  } kinds[] = {{3, "SH01", TemplateGroup::Shore},     {96, "WC38", TemplateGroup::Shore},
               {110, "P14", TemplateGroup::Debris},   {173, "D01", TemplateGroup::Roads},
               {228, "D45", TemplateGroup::Roads},    {246, "BR3F", TemplateGroup::Bridges},
               {252, "F06", TemplateGroup::Rivers},   {383, "BRIDGE2X", TemplateGroup::Bridges},
               {400, "HILL01", TemplateGroup::Rough}, {0, "CLEAR1", TemplateGroup::Clear}};
  for (const auto& k : kinds) {
    const auto kind = KindOfTemplate(k.Number);
    ASSERT_TRUE(kind) << k.Number;
    EXPECT_EQ(kind->Name, k.Name);
    EXPECT_EQ(kind->Group, k.Group) << k.Name;
  }
  EXPECT_FALSE(KindOfTemplate(100)) << "B4 has no art";
  EXPECT_FALSE(KindOfTemplate(300)) << "interior";
}

TEST(TerrainPalette, SearchShowsTheMatchingTemplatesOnly) {
  PaletteRig rig;
  // The search ignores letter case and looks at game names, English names and group words alike.
  // "sh0" finds SH01 to SH09 and so 9 templates, while SH10 does not contain it.
  const struct {
    const char* Text;
    std::map<QString, int> Shown;
  } cases[] = {
      {"sh0", {{"Shore", 9}}},
      {"WEG01", {{"Roads", 1}}},
      {"HILL", {{"Rough", 1}}},
      {"br1", {{"Bridges", 4}}},  // BR1A, BR1B, BR1C, BR1X
      {"no such", {}},
      // English words and group names.
      {"river", {{"Rivers", 31}, {"Bridges", 22}}},  // the bridges cross rivers
      {"bridge", {{"Bridges", 22}}},
      {"shore", {{"Shore", 92}, {"Debris", 2}}},  // and the rocks in the water
      {"waterfall", {{"Rivers", 4}}},
      {"Roads", {{"Roads", 45}}},
      {"ant hill", {{"Rough", 1}}},
  };
  for (const auto& c : cases) {
    rig.Palette.SearchEdit->setText(c.Text);
    EXPECT_EQ(GroupCounts(*rig.Palette.TemplateList, true), c.Shown) << c.Text;
  }
  // An emptied search must show everything again, including groups that the last search had
  // hidden.
  rig.Palette.SearchEdit->clear();
  EXPECT_EQ(GroupCounts(*rig.Palette.TemplateList, true).at("Shore"), 92);
}

TEST(TerrainPalette, TemplatesShowEnglishNamesWithTheGameNamesInTheirTooltips) {
  // The number in an English name is not an offset from the template number: 173 is Road 1, yet
  // 228, which is 55 further on, is Road 45, in step with its game name D45.
  const struct {
    uint16_t Number;
    const char* English;
  } names[] = {{0, "Clear ground"},   {3, "Shore 1"},       {56, "Shore 54"},
               {59, "Shore cliff 1"}, {125, "Waterfall 1"}, {132, "Large bridge 1, destroyed"},
               {173, "Road 1"},       {228, "Road 45"},     {230, "River 15"},
               {400, "Ant hill"},     {2, "Water, 2 by 2"}, {58, "Rock in water 2"}};
  for (const auto& n : names) {
    const auto kind = KindOfTemplate(n.Number);
    ASSERT_TRUE(kind) << n.Number;
    EXPECT_EQ(kind->English, n.English) << n.Number;
  }
  PaletteRig rig;
  QTreeWidgetItemIterator it(rig.Palette.TemplateList);
  int templates = 0;
  for (; *it; ++it) {
    // The iterator also visits the groups themselves; only items with a parent are templates.
    if (!(*it)->parent()) continue;
    ++templates;
    const QString text = (*it)->text(0);
    const QString tip = (*it)->toolTip(0);
    EXPECT_FALSE((*it)->icon(0).isNull()) << text.toStdString();
    // Only the first line of the caption is compared, because the tooltip begins with it and then
    // goes on after a colon.
    EXPECT_TRUE(tip.startsWith(text.section('\n', 0, 0) + ": ")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("picture ")) << tip.toStdString();
  }
  EXPECT_EQ(templates, 256);
}

TEST(TerrainPalette, EmitsTheChosenTool) {
  PaletteRig rig;
  TerrainPalette& p = rig.Palette;
  QSignalSpy spy(&p, &TerrainPalette::ToolChosen);
  // The search narrows the tree to a single template, so the loop below finds SH01 without relying
  // on its place in the group.
  rig.Palette.SearchEdit->setText("SH01");
  QTreeWidgetItem* shore = nullptr;
  for (int g = 0; g < p.TemplateList->topLevelItemCount() && !shore; ++g) {
    QTreeWidgetItem* group = p.TemplateList->topLevelItem(g);
    for (int k = 0; k < group->childCount(); ++k) {
      if (!group->child(k)->isHidden()) shore = group->child(k);
    }
  }
  ASSERT_NE(shore, nullptr);
  p.templateChosen(shore);
  EXPECT_EQ(p.Tool().What, PaintTool::Kind::Template);
  // The tool holds an index into GraphicsTable, not the template number, so it has to be looked up
  // before it is compared with 3.
  EXPECT_EQ(test::ShippedCatalogue().GraphicsTable[p.Tool().Template].TemplateNumber, 3);
  // Ground and size are set before the brush is clicked and do not announce a tool themselves. The
  // button's id in SizeGroup is the brush size, hence 5 below.
  p.GroundGroup->button(1)->setChecked(true);
  p.SizeGroup->button(5)->setChecked(true);
  p.BrushButton->click();
  EXPECT_EQ(p.Tool().What, PaintTool::Kind::Brush);
  EXPECT_EQ(p.Tool().Brush, Ground::Water);
  EXPECT_EQ(p.Tool().BrushSize, 5);
  p.FillButton->click();
  EXPECT_EQ(p.Tool().What, PaintTool::Kind::Fill);
  p.OverlayGroup->button(2)->click();
  EXPECT_EQ(p.Tool().What, PaintTool::Kind::Overlay);
  EXPECT_EQ(p.Tool().Overlay, OverlayKind::Wall);
  EXPECT_TRUE(p.OverlayGroup->button(2)->isChecked());
  EXPECT_FALSE(p.FillButton->isChecked());
  p.EraseButton->click();
  // Erasing changes what the tool does but keeps the overlay kind chosen last, so the wall choice
  // is not lost.
  EXPECT_EQ(p.Tool().What, PaintTool::Kind::EraseOverlay);
  EXPECT_EQ(p.Tool().Overlay, OverlayKind::Wall);
  // One signal for each of the template, brush, fill, overlay and erase choices; announcing the
  // ground or size setting would make it more.
  EXPECT_EQ(spy.count(), 5);
}

TEST(TerrainPalette, GrabbedForALook) {
  PaletteRig rig;
  rig.Palette.resize(300, 720);
  rig.Palette.show();
  // Groups must be open for their pictures to be painted, and the colour count below depends on
  // them.
  rig.Palette.TemplateList->topLevelItem(2)->setExpanded(true);
  const QImage shot = rig.Palette.grab().toImage();
  // With this variable set to a file name the picture is also saved for viewing; the checks are
  // the same either way.
  const char* out = std::getenv("BRINDLE_PALETTE_PNG");
  if (out) shot.save(out);
  // The template pictures are drawn: far more colours than the window's own few.
  std::set<QRgb> colours;
  // Every second pixel in both directions is enough for the count and reads about a quarter of the
  // picture.
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_EQ(shot.height(), 720);
}

TEST(NewScenarioDialog, TheRectangleRuleAppliesWhileTyping) {
  NewScenarioDialog d;
  d.XSpin->setValue(100);
  d.WidthSpin->setValue(30);
  // Start and size together may not exceed 127: 100 + 27 = 127, so the 30 typed is cut to 27. A
  // size is at least 2, which is why a start of 126 falls back to 125.
  EXPECT_EQ(d.WidthSpin->value(), 27);
  d.YSpin->setValue(126);  // no room for the smallest map: the start gives way
  EXPECT_EQ(d.YSpin->value(), 125);
  EXPECT_EQ(d.HeightSpin->value(), 2);
  // The start is moved back first, since at 125 a height of 50 would be cut to 2 again.
  d.YSpin->setValue(20);
  d.HeightSpin->setValue(50);
  d.TheaterCombo->setCurrentIndex(1);
  d.NameEdit->setText("Cold Harbour");
  const NewScenarioSettings s = d.Settings();
  EXPECT_TRUE(s.Snow);
  EXPECT_EQ(s.X, 100);
  EXPECT_EQ(s.Width, 27);
  EXPECT_EQ(s.Y, 20);
  EXPECT_EQ(s.Height, 50);
  EXPECT_EQ(s.Name, "Cold Harbour");
  EXPECT_EQ(d.NameEdit->maxLength(), 43);
}

}  // namespace
}  // namespace brindle
