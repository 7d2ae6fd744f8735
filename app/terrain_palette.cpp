/*
 * Builds the palette dock and turns clicks in it into a PaintTool. SetTheater fills the tree with
 * a row for each known template, taking names and groups from the Families table through
 * KindOfTemplate, and ends by running Search, which hides rows by a text stored with them. The
 * handlers templateChosen, brushChosen, fillChosen and overlayChosen build a fresh tool and pass
 * it to Choose, which stores it in tool_, sets the buttons to match and emits ToolChosen.
 * ShowNoTool resets the same state without a signal.
 */
#include "app/terrain_palette.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <cstdio>

namespace brindle {
namespace {

constexpr int kIconSide = 48;
constexpr int kNumberRole = Qt::UserRole;
// The row's index in GraphicsTable, which templateChosen puts in the tool; it is not the template
// number.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kSearchRole = Qt::UserRole + 2;  // every word the search finds a template by

// A run of consecutive template numbers with one group and one naming scheme. KindOfTemplate
// indexes by number minus First, so Names (when Prefix is null) and EnglishNames (when not empty)
// must hold Last - First + 1 entries. English may be null only when EnglishNames is filled.
struct Family {
  uint16_t First, Last;
  TemplateGroup Group;
  const char* Prefix;  // numbered names: Prefix + two digits from Start
  int Start;
  std::vector<const char*> Names;  // or the names one by one
  // What a user calls it: English followed by the member's number, or the names one by one.
  const char* English;
  std::vector<const char*> EnglishNames;
  const char* Words;     // more words a search finds it by
  int EnglishStart = 1;  // the number of its first member, for a family continued
};

// The template list of the temperate and snow theaters, by number.
const std::vector<Family>& Families() {
  using G = TemplateGroup;
  // Built once, on the first call. The ranges don't overlap, and numbers between them, such as 100
  // to 102 or 111, belong to no family. The texts are literals, so the Words pointer handed out in
  // a TemplateKind stays valid.
  static const std::vector<Family> kFamilies{
      {0, 0, G::Clear, nullptr, 0, {"CLEAR1"}, "Clear ground", {}, "grass land"},
      {1, 2, G::Water, nullptr, 0, {"W1", "W2"}, nullptr, {"Water", "Water, 2 by 2"}, "sea lake"},
      {3, 56, G::Shore, "SH", 1, {}, "Shore", {}, "beach coast water"},
      {57, 58, G::Debris, "SH", 55, {}, "Rock in water", {}, "shore stone"},
      {59, 96, G::Shore, "WC", 1, {}, "Shore cliff", {}, "beach coast water"},
      {97, 99, G::Debris, nullptr, 0, {"B1", "B2", "B3"}, "Boulder", {}, "rock stone"},
      {103,
       110,
       G::Debris,
       nullptr,
       0,
       {"P01", "P02", "P03", "P04", "P07", "P08", "P13", "P14"},
       "Ground patch",
       {},
       "dirt"},
      {112, 124, G::Rivers, "RV", 1, {}, "River", {}, "stream water"},
      {125,
       130,
       G::Rivers,
       nullptr,
       0,
       {"FALLS1", "FALLS1A", "FALLS2", "FALLS2A", "FORD1", "FORD2"},
       nullptr,
       {"Waterfall 1", "Waterfall 1, second half", "Waterfall 2", "Waterfall 2, second half",
        "River ford 1", "River ford 2"},
       "river stream water crossing"},
      {131,
       134,
       G::Bridges,
       nullptr,
       0,
       {"BRIDGE1", "BRIDGE1D", "BRIDGE2", "BRIDGE2D"},
       nullptr,
       {"Large bridge 1", "Large bridge 1, destroyed", "Large bridge 2",
        "Large bridge 2, destroyed"},
       "river crossing"},
      {135, 172, G::Cliffs, "S", 1, {}, "Cliff", {}, "slope"},
      {173, 215, G::Roads, "D", 1, {}, "Road", {}, "path street"},
      {216, 226, G::Rough, "RF", 1, {}, "Rough ground", {}, "rock rocky"},
      {227, 228, G::Roads, "D", 44, {}, "Road", {}, "path street", 44},
      {229, 230, G::Rivers, "RV", 14, {}, "River", {}, "stream water", 14},
      {231, 234, G::Rivers, "RC", 1, {}, "River cliff", {}, "stream water"},
      {235,
       246,
       G::Bridges,
       nullptr,
       0,
       {"BR1A", "BR1B", "BR1C", "BR2A", "BR2B", "BR2C", "BR3A", "BR3B", "BR3C", "BR3D", "BR3E",
        "BR3F"},
       nullptr,
       {"Small bridge 1", "Small bridge 1, damaged", "Small bridge 1, destroyed", "Small bridge 2",
        "Small bridge 2, damaged", "Small bridge 2, destroyed", "Bridge section 1",
        "Bridge section 1, damaged", "Bridge section 1, destroyed", "Bridge section 2",
        "Bridge section 3", "Bridge section 4"},
       "river crossing"},
      {247, 252, G::Rivers, "F", 1, {}, "River crossing", {}, "stream water ford"},
      {378,
       383,
       G::Bridges,
       nullptr,
       0,
       {"BRIDGE1H", "BRIDGE2H", "BR1X", "BR2X", "BRIDGE1X", "BRIDGE2X"},
       nullptr,
       {"Large bridge 1, half destroyed", "Large bridge 2, half destroyed", "Bridge piece 1",
        "Bridge piece 2", "Bridge piece 3", "Bridge piece 4"},
       "river crossing"},
      {400, 400, G::Rough, nullptr, 0, {"HILL01"}, "Ant hill", {}, "rock ants"},
  };
  return kFamilies;
}

// Scales the picture to fit a square of kIconSide and centres it on a transparent ground, so that
// icons have one size whatever the template's shape. A 96 by 48 picture becomes 48 by 24 and is
// drawn at 0, 12. A null picture gives a blank icon.
QIcon FittedIcon(const QImage& picture) {
  QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  if (!picture.isNull()) {
    const QImage scaled =
        picture.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&icon);
    p.drawImage((kIconSide - scaled.width()) / 2, (kIconSide - scaled.height()) / 2, scaled);
  }
  return QIcon(QPixmap::fromImage(icon));
}

// FittedIcon made when the icon is first asked for: the palette shows a few of its 256
// templates at a time, in groups that start closed, and a theater's are set at each open.
class FittedIconEngine : public QIconEngine {
 public:
  explicit FittedIconEngine(QImage picture) : picture_(std::move(picture)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // The copy shares the picture's pixels through QImage's implicit sharing; one made before the
  // first use builds its own icon.
  QIconEngine* clone() const override { return new FittedIconEngine(*this); }

 private:
  const QIcon& Icon() {
    // FittedIcon returns a non-null icon even for a null picture, so the scaling runs at most once
    // per engine.
    if (icon_.isNull()) icon_ = FittedIcon(picture_);
    return icon_;
  }
  QImage picture_;
  QIcon icon_;
};

QToolButton* ToolButton(const QString& text, bool checkable) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setCheckable(checkable);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

}  // namespace

// The names follow the order of the TemplateGroup enumerators, since the value is the index; a new
// group needs an entry here and a higher kTemplateGroupCount.
const char* TemplateGroupName(TemplateGroup group) {
  static constexpr std::array<const char*, kTemplateGroupCount> kNames{
      "Clear", "Water", "Shore", "Cliffs", "Roads", "Rivers", "Bridges", "Rough", "Debris"};
  return kNames[static_cast<size_t>(group)];
}

// Finds the family whose range holds the number and builds both names from the offset k. 57 has k
// 0 in 57 to 58, giving SH55 and "Rock in water 1"; 228 has k 1 in the continued roads, giving D45
// and "Road 45".
std::optional<TemplateKind> KindOfTemplate(uint16_t number) {
  for (const Family& f : Families()) {
    if (number < f.First || number > f.Last) continue;
    const size_t k = number - f.First;
    std::string english;
    if (!f.EnglishNames.empty()) {
      english = f.EnglishNames[k];
    } else {
      english = f.English;
      // A family of one member gets no number, so 0 is plain "Clear ground".
      if (f.Last > f.First) english += " " + std::to_string(f.EnglishStart + static_cast<int>(k));
    }
    if (!f.Prefix) return TemplateKind{f.Group, f.Names[k], english, f.Words};
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", f.Prefix, f.Start + static_cast<int>(k));
    return TemplateKind{f.Group, name, english, f.Words};
  }
  return std::nullopt;
}

// The catalogue is kept by reference and must outlive the palette. Widgets made here without a
// parent get one when the layouts and setWidget take them in.
TerrainPalette::TerrainPalette(const Catalogue& catalogue, QWidget* parent)
    : QDockWidget("Terrain Palette", parent), catalogue_(catalogue) {
  setObjectName("TerrainPalette");
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  SearchEdit = new QLineEdit;
  SearchEdit->setPlaceholderText("Search: river, shore, bridge, SH01, 3...");
  SearchEdit->setToolTip("Finds templates by their English name, group, game name or number");
  SearchEdit->setClearButtonEnabled(true);
  TemplateList = new QTreeWidget;
  TemplateList->setHeaderHidden(true);
  TemplateList->setIconSize(QSize(kIconSide, kIconSide));
  TemplateList->setUniformRowHeights(false);
  layout->addWidget(SearchEdit);
  layout->addWidget(TemplateList, 1);

  auto* brushRow = new QHBoxLayout;
  GroundGroup = new QButtonGroup(this);
  SizeGroup = new QButtonGroup(this);
  int id = 0;
  for (const char* text : {"Clear", "Water"}) {
    auto* b = new QRadioButton(text);
    // Ids follow the order of the texts, so Water is 1, which ChosenGround tests for.
    GroundGroup->addButton(b, id++);
    brushRow->addWidget(b);
  }
  GroundGroup->button(0)->setChecked(true);
  for (int size : {1, 3, 5}) {
    auto* b = ToolButton(QString::number(size), true);
    b->setToolTip(QString("Brush of %1 by %1 cells").arg(size));
    // The id is the brush size itself, so checkedId can be used as the size directly.
    SizeGroup->addButton(b, size);
    brushRow->addWidget(b);
  }
  SizeGroup->button(1)->setChecked(true);
  BrushButton = ToolButton("Brush", true);
  FillButton = ToolButton("Fill", true);
  FillButton->setToolTip("Fill the connected area of one template (inside the map)");
  brushRow->addStretch();
  // The tools on a row of their own keep the dock narrow beside the map.
  auto* toolRow = new QHBoxLayout;
  toolRow->addWidget(BrushButton);
  toolRow->addWidget(FillButton);
  toolRow->addStretch();
  layout->addWidget(new QLabel("Ground"));
  layout->addLayout(brushRow);
  layout->addLayout(toolRow);

  auto* overlayRow = new QHBoxLayout;
  OverlayGroup = new QButtonGroup(this);
  id = 0;
  for (const char* text : {"Ore", "Gems", "Wall"}) {
    auto* b = ToolButton(text, true);
    // Ids 0 to 2 are ore, gems and wall. overlayChosen relies on this order, and Choose compares
    // the ids with the OverlayKind values.
    OverlayGroup->addButton(b, id++);
    overlayRow->addWidget(b);
  }
  EraseButton = ToolButton("Erase", true);
  EraseButton->setToolTip("Erase overlays instead of painting them");
  overlayRow->addWidget(EraseButton);
  overlayRow->addStretch();
  layout->addWidget(new QLabel("Overlays"));
  layout->addLayout(overlayRow);
  setWidget(body);

  connect(SearchEdit, &QLineEdit::textChanged, this, &TerrainPalette::Search);
  connect(TemplateList, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { templateChosen(item); });
  connect(BrushButton, &QToolButton::clicked, this, &TerrainPalette::brushChosen);
  // Another size takes effect at once for the brush, ore and gems in the hand.
  connect(SizeGroup, &QButtonGroup::idClicked, this, [this] {
    if (tool_.What == PaintTool::Kind::Brush) brushChosen();
    if (tool_.What == PaintTool::Kind::Overlay && tool_.Overlay != OverlayKind::Wall) {
      overlayChosen();
    }
  });
  connect(FillButton, &QToolButton::clicked, this, &TerrainPalette::fillChosen);
  connect(OverlayGroup, &QButtonGroup::idClicked, this, [this](int id) {
    tool_.Overlay = static_cast<OverlayKind>(id);
    overlayChosen();
  });
  // The signal comes with every change of the button. With another tool in the hand nothing
  // happens yet; overlayChosen reads the button when an overlay is next picked.
  connect(EraseButton, &QToolButton::toggled, this, [this] {
    if (tool_.What == PaintTool::Kind::Overlay || tool_.What == PaintTool::Kind::EraseOverlay) {
      overlayChosen();
    }
  });
}

void TerrainPalette::SetTheater(Theater theater, PictureSource& pictures) {
  TemplateList->clear();
  std::array<QTreeWidgetItem*, kTemplateGroupCount> groups{};
  for (int g = 0; g < kTemplateGroupCount; ++g) {
    groups[static_cast<size_t>(g)] =
        new QTreeWidgetItem(TemplateList, {TemplateGroupName(static_cast<TemplateGroup>(g))});
    // Enabled but not selectable, so a group can be opened but never looks like a chosen template.
    groups[static_cast<size_t>(g)]->setFlags(Qt::ItemIsEnabled);
  }
  for (size_t t = 0; t < catalogue_.GraphicsTable.size(); ++t) {
    const GraphicsEntry& entry = catalogue_.GraphicsTable[t];
    const std::optional<TemplateKind> kind = KindOfTemplate(entry.TemplateNumber);
    if (!kind) continue;
    QImage picture = pictures.Load(theater, entry.ResourceName);
    if (t == kClearTemplate && !picture.isNull()) {
      picture = picture.copy(0, 0, kCellPixels, kCellPixels);  // one of its variants
    }
    auto* item = new QTreeWidgetItem(groups[static_cast<size_t>(kind->Group)]);
    // Other templates get their size in cells from the picture: one three kCellPixels wide and two
    // high reads 3 by 2. A null picture has no width or height and reads 0 by 0.
    const int w = t == kClearTemplate ? 1 : picture.width() / kCellPixels;
    const int h = t == kClearTemplate ? 1 : picture.height() / kCellPixels;
    const QString ident = QString::fromLatin1(kind->Name.c_str());
    const QString pictureName = QString::fromLatin1(entry.ResourceName.c_str());
    const QString english = QString::fromStdString(kind->English);
    item->setText(0, QString("%1\n%2\u00d7%3 cells").arg(english).arg(w).arg(h));
    // The game's names for those who know them.
    item->setToolTip(0, QString("%1: %2, template %3, picture %4")
                            .arg(english, ident)
                            .arg(entry.TemplateNumber)
                            .arg(pictureName));
    item->setData(0, kSearchRole,
                  QStringList{english, ident, pictureName, QString::number(entry.TemplateNumber),
                              TemplateGroupName(kind->Group), QString::fromLatin1(kind->Words)}
                      .join(' '));
    item->setIcon(0, QIcon(new FittedIconEngine(picture)));
    item->setData(0, kNumberRole, entry.TemplateNumber);
    item->setData(0, kIndexRole, static_cast<int>(t));
  }
  // Done once the rows exist; the count covers all the group's templates, whatever the search
  // leaves visible.
  for (QTreeWidgetItem* g : groups)
    g->setText(0, g->text(0) + QString(" (%1)").arg(g->childCount()));
  // New rows start visible, so the text already in the field must be applied again. This also
  // hides groups that got no rows.
  Search(SearchEdit->text());
}

// Tests the trimmed text as one substring of the row's search words. "shore 1" finds Shore 1 but
// also Shore 10 to Shore 19, and "water" finds the shore rows through their extra words.
void TerrainPalette::Search(const QString& text) {
  const QString wanted = text.trimmed();
  for (int g = 0; g < TemplateList->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = TemplateList->topLevelItem(g);
    int shown = 0;
    for (int k = 0; k < group->childCount(); ++k) {
      QTreeWidgetItem* item = group->child(k);
      const bool match =
          wanted.isEmpty() ||
          item->data(0, kSearchRole).toString().contains(wanted, Qt::CaseInsensitive);
      item->setHidden(!match);
      shown += match;
    }
    // A group without a visible row disappears. Groups open only for a search, so clearing the
    // field closes them all, including those opened by hand.
    group->setHidden(shown == 0);
    group->setExpanded(!wanted.isEmpty() && shown > 0);
  }
}

// The tool is stored before ToolChosen goes out, so a slot that calls Tool() sees the new one.
// setChecked doesn't raise clicked, so the handlers aren't entered again. EraseButton is left
// alone, as its toggled signal could lead back here.
void TerrainPalette::Choose(const PaintTool& tool) {
  tool_ = tool;
  // The buttons show which tool is in the hand.
  BrushButton->setChecked(tool.What == PaintTool::Kind::Brush);
  FillButton->setChecked(tool.What == PaintTool::Kind::Fill);
  const bool overlay =
      tool.What == PaintTool::Kind::Overlay || tool.What == PaintTool::Kind::EraseOverlay;
  // An exclusive group refuses to uncheck its checked button, so exclusivity is off while the
  // marks are set.
  OverlayGroup->setExclusive(false);
  for (int id = 0; id < 3; ++id) {
    OverlayGroup->button(id)->setChecked(overlay && static_cast<int>(tool.Overlay) == id);
  }
  OverlayGroup->setExclusive(true);
  if (tool.What != PaintTool::Kind::Template) TemplateList->clearSelection();
  emit ToolChosen(tool_);
}

Ground TerrainPalette::ChosenGround() const {
  return GroundGroup->checkedId() == 1 ? Ground::Water : Ground::Clear;
}

void TerrainPalette::templateChosen(QTreeWidgetItem* item) {
  // Group rows have no parent, and a click on one chooses nothing.
  if (!item || !item->parent()) return;
  PaintTool tool;
  tool.What = PaintTool::Kind::Template;
  tool.Template = static_cast<uint16_t>(item->data(0, kIndexRole).toInt());
  Choose(tool);
}

// Unlike Choose it emits nothing, so whoever put the tool down isn't told of it again. The ground,
// size and Erase settings stay for the next tool.
void TerrainPalette::ShowNoTool() {
  tool_ = {};
  BrushButton->setChecked(false);
  FillButton->setChecked(false);
  OverlayGroup->setExclusive(false);
  for (int id = 0; id < 3; ++id) OverlayGroup->button(id)->setChecked(false);
  OverlayGroup->setExclusive(true);
  TemplateList->clearSelection();
}

void TerrainPalette::brushChosen() {
  PaintTool tool;
  tool.What = PaintTool::Kind::Brush;
  tool.Brush = ChosenGround();
  // checkedId is -1 when no size is checked; the brush then covers one cell.
  tool.BrushSize = SizeGroup->checkedId() > 0 ? SizeGroup->checkedId() : 1;
  Choose(tool);
}

void TerrainPalette::fillChosen() {
  PaintTool tool;
  tool.What = PaintTool::Kind::Fill;
  tool.Brush = ChosenGround();
  Choose(tool);
}

void TerrainPalette::overlayChosen() {
  PaintTool tool;
  // Erase decides the kind, but the overlay is recorded either way, so turning Erase off goes back
  // to the same one.
  tool.What = EraseButton->isChecked() ? PaintTool::Kind::EraseOverlay : PaintTool::Kind::Overlay;
  // With no overlay button checked, checkedId is -1 and the overlay of the last tool is kept.
  const int id =
      OverlayGroup->checkedId() >= 0 ? OverlayGroup->checkedId() : static_cast<int>(tool_.Overlay);
  tool.Overlay = id == 1 ? OverlayKind::Gems : id == 2 ? OverlayKind::Wall : OverlayKind::Ore;
  // Ore and gems are laid at the brush's size.
  tool.BrushSize = SizeGroup->checkedId() > 0 ? SizeGroup->checkedId() : 1;
  Choose(tool);
}

}  // namespace brindle
