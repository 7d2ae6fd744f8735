/*
 * Builds the docks, menu items and status fields around the map tools and turns their signals into
 * calls on the tool manager, the map view and the window. A panel's choice is first loaded into
 * its tool, then the tool is activated, and the manager's ActiveChanged hook brings the panels
 * into line with the tool now in the hand. Full redraws of the map drive the terrain lists, which
 * are refilled when the theater differs from the one last listed and its art is ready.
 */
#include "app/map_tools.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/map_view_widget.h"
#include "app/new_scenario_dialog.h"
#include "app/startup.h"
#include "app/terrain_palette.h"
#include "app/tools/area_tool.h"
#include "app/tools/fill_tool.h"
#include "app/tools/paint_terrain_tool.h"
#include "app/tools/place_object_tool.h"
#include "app/tools/select_tool.h"
#include "app/tools/smudge_tool.h"
#include "app/tools/terrain_object_tool.h"
#include "app/tools/tool_drawing.h"
#include "app/tools/tool_manager.h"
#include "app/unit_chooser.h"
#include "mapview/map_zoom.h"
#include "mapview/tile_atlas.h"
#include "model/message_catalogue.h"

namespace brindle {
namespace {

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<NewScenarioSettings> RunNewScenarioDialog(QWidget* owner) {
  NewScenarioDialog dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Settings();
}

}  // namespace

MapTools::MapTools(MainWindow& window, const EditorContext& context, ToolManager& tools)
    : QObject(&window), w_(window), c_(context), tools_(tools) {
  AskNewScenario = [this] { return RunNewScenarioDialog(&w_); };
  // The docks come first: BuildMenuItems takes its toggle actions from Palette and TerrainDock,
  // which are null until they are built.
  BuildDocks();
  BuildMenuItems();
  BuildStatusFields();
  // The hooks are set after the builders, since their handlers use the lists, the zoom box and the
  // label made there.
  w_.MapView->FullRedrawn = [this] { SyncTheater(); };
  w_.MapView->ZoomChanged = [this](int percent) { ShowZoom(percent); };
  tools_.Area().Report = [this](const QString& text) { ClipboardLabel->setText(text); };
  tools_.ActiveChanged = [this](MapTool& tool) { FollowActiveTool(tool); };
}

void MapTools::BuildMenuItems() {
  NewScenarioAction = new QAction("New Scenario...", this);
  NewScenarioAction->setShortcut(QKeySequence::New);
  NewScenarioAction->setStatusTip("Make a new mission from clear ground");
  w_.FileMenu->insertAction(w_.OpenScenarioAction, NewScenarioAction);
  connect(NewScenarioAction, &QAction::triggered, this, [this] { newScenario(); });

  w_.EditMenu->addSeparator();
  CopyAction = w_.EditMenu->addAction("Copy Area");
  CopyAction->setShortcut(QKeySequence::Copy);
  CopyAction->setStatusTip("Copy the selected area of the map");
  PasteAction = w_.EditMenu->addAction("Paste Area");
  PasteAction->setShortcut(QKeySequence::Paste);
  PasteAction->setStatusTip("Paste the copied area at the cell under the pointer");
  connect(CopyAction, &QAction::triggered, this, [this] { copyArea(); });
  connect(PasteAction, &QAction::triggered, this, [this] { pasteArea(); });

  w_.ViewMenu->addSeparator();
  // A dock's own toggle action follows its visibility, however it was shown or closed, so no
  // handler is connected for it.
  TerrainPaletteAction = Palette->toggleViewAction();
  TerrainPaletteAction->setText("Terrain Palette");
  TerrainPaletteAction->setShortcut(QKeySequence("F7"));
  TerrainPaletteAction->setStatusTip("Show the terrain palette");
  TerrainObjectsAction = TerrainDock->toggleViewAction();
  TerrainObjectsAction->setText("Terrain Objects");
  TerrainObjectsAction->setStatusTip("Show the trees and other terrain objects");
  ZoomInAction = new QAction("Zoom In", this);
  // On many keyboards '+' needs Shift, so Ctrl with the unshifted '=' key zooms in too.
  ZoomInAction->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  ZoomInAction->setStatusTip("Show the map larger");
  ZoomOutAction = new QAction("Zoom Out", this);
  ZoomOutAction->setShortcut(QKeySequence::ZoomOut);
  ZoomOutAction->setStatusTip("Show more of the map");
  for (QAction* a : {TerrainPaletteAction, TerrainObjectsAction, ZoomInAction, ZoomOutAction})
    w_.ViewMenu->addAction(a);
  connect(ZoomInAction, &QAction::triggered, this, [this] { zoomIn(); });
  connect(ZoomOutAction, &QAction::triggered, this, [this] { zoomOut(); });
  // The Edit menu stays hidden until a map is open; its shortcuts work from the window.
  for (QAction* a : {CopyAction, PasteAction, ZoomInAction, ZoomOutAction}) w_.addAction(a);
}

void MapTools::BuildDocks() {
  Palette = new TerrainPalette(c_.Tables, &w_);
  Palette->setObjectName("TerrainPalette");
  w_.addDockWidget(Qt::RightDockWidgetArea, Palette);
  Palette->hide();
  connect(Palette, &TerrainPalette::ToolChosen, this,
          [this](const PaintTool& tool) { ChoosePaintTool(tool); });
  // Showing the dock is the moment that pays for the template list SyncTheater put off.
  connect(Palette, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (shown) ListPaletteTemplates();
  });

  TerrainDock = new QDockWidget("Terrain Objects", &w_);
  TerrainDock->setObjectName("TerrainDock");
  auto* body = new QWidget(TerrainDock);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  SelectAreaButton = new QToolButton(body);
  SelectAreaButton->setObjectName("SelectAreaButton");
  SelectAreaButton->setText("Select Area");
  SelectAreaButton->setToolTip("Drag a rectangle to copy (Shift+drag does it with any tool)");
  SelectAreaButton->setCheckable(true);
  TerrainChoiceList = new QListWidget(body);
  TerrainChoiceList->setObjectName("TerrainChoiceList");
  TerrainChoiceList->setIconSize(QSize(48, 36));
  TerrainChoiceList->setToolTip("Terrain object to place; right click on the map ends placing");
  column->addWidget(SelectAreaButton);
  column->addWidget(TerrainChoiceList, 1);
  BuildSmudgeChoice(body);
  column->addWidget(SmudgeChoice);
  TerrainDock->setWidget(body);
  w_.addDockWidget(Qt::RightDockWidgetArea, TerrainDock);
  TerrainDock->hide();
  // The clicked signal comes from the user and not from setChecked, so FollowActiveTool can set
  // the button without choosing a tool again. The flag is the state after the click.
  connect(SelectAreaButton, &QToolButton::clicked, this, [this](bool on) {
    if (on) {
      ChooseAreaSelection();
    } else {
      EndTool();
    }
  });
  // The row number is passed on as the terrain type, which holds because SyncTheater adds the rows
  // in table order.
  connect(TerrainChoiceList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseTerrainObject(TerrainChoiceList->row(item)); });
}

void MapTools::BuildStatusFields() {
  ClipboardLabel = new QLabel(w_.Status);
  ClipboardLabel->setObjectName("ClipboardLabel");
  // As wide as its words: an 800-pixel window has room for the whole status bar.
  ClipboardLabel->setMinimumWidth(0);
  ZoomCombo = new QComboBox(w_.Status);
  ZoomCombo->setObjectName("ZoomCombo");
  ZoomCombo->setToolTip("Zoom (Ctrl+wheel, Ctrl++ and Ctrl+-)");
  // Each entry carries its percent as item data, so lookups do not depend on the text or the order
  // of the entries.
  for (int percent : kZoomPercents) ZoomCombo->addItem(QString("%1 %").arg(percent), percent);
  ZoomCombo->setCurrentIndex(ZoomCombo->findData(kFullZoom));
  w_.Status->addPermanentWidget(ClipboardLabel);
  w_.Status->addPermanentWidget(ZoomCombo);
  connect(ZoomCombo, &QComboBox::activated, this,
          [this](int index) { w_.MapView->SetZoom(ZoomCombo->itemData(index).toInt()); });
}

// --- Theater-dependent tables ---

void MapTools::SyncTheater() {
  const EditorContext& c = c_;
  const Theater theater = TheaterOf(c.Model.MapInfo);
  // This runs after each full redraw, so a map of the theater already listed leaves at once. While
  // the art is not ready, paletteTheater_ stays as it was, and a later full redraw tries again.
  if (paletteTheater_ == static_cast<int>(theater) || !c.Art.Of(theater).Ready) return;
  paletteTheater_ = static_cast<int>(theater);
  // The palette's templates are listed when it shows: many maps are opened with it closed.
  paletteUnlisted_ = true;
  if (Palette->isVisible()) ListPaletteTemplates();
  const PictureStrip& trees = c.Art.Of(theater).ObjectImageLists[kTreeListNumber];
  TerrainChoiceList->clear();
  for (size_t n = 0; n < c.Tables.TerrainTable.size(); ++n) {
    const NamePair& name = c.Tables.TerrainTable[n];
    auto* item =
        new QListWidgetItem(Latin1(name.Ident) + "  " + Latin1(name.Display), TerrainChoiceList);
    const int i = static_cast<int>(n);
    // The strip holds its pictures side by side: at a width of 48, type 3 starts at x 144. A type
    // beyond the strip's count keeps its text and gets no icon.
    if (i < trees.Count) {
      item->setIcon(QIcon(
          QPixmap::fromImage(trees.Strip.copy(i * trees.Width, 0, trees.Width, trees.Height))));
    }
  }
}

void MapTools::ListPaletteTemplates() {
  // The theater is -1 until SyncTheater has taken one. The flag makes further showings of the same
  // theater return here without filling the palette again.
  if (!paletteUnlisted_ || paletteTheater_ < 0) return;
  paletteUnlisted_ = false;
  Palette->SetTheater(static_cast<Theater>(paletteTheater_), c_.Pictures);
}

// --- File > New Scenario ---

void MapTools::newScenario() {
  const EditorContext& c = c_;
  // The question, the dialog and the art all come before ReplaceDocument, so a cancel or a failure
  // leaves the open document in place.
  if (!w_.ConfirmDiscardChanges()) return;
  const std::optional<NewScenarioSettings> settings = AskNewScenario();
  if (!settings) return;
  const Theater theater = settings->Snow ? Theater::Snow : Theater::Temperate;
  if (!EnsureTheaterArt(c.Art, theater, c.Tables, c.Pictures, c.Messages)) {
    // exit() asks the event loop to end and then returns here, so the return is needed to keep the
    // scenario from being built without its pictures.
    QCoreApplication::exit(kExitPictures);
    return;
  }
  auto made = std::make_unique<Scenario>();
  MakeNewScenario(*made, c.Tables, *settings);
  w_.ReplaceDocument(std::move(*made));
  w_.SizeMapPicture();
  w_.MapView->SetScenarioLoaded(true);
  // With -1 the whole map is drawn, and the FullRedrawn hook then runs SyncTheater for the new
  // map's theater.
  w_.MapView->RedrawMap(-1);
  w_.MapView->UpdateScrollRanges();
  // This clamps to the scroll bars' maxima, so it must follow UpdateScrollRanges; otherwise the
  // offset would be held to the old map's size.
  w_.MapView->KeepOffsetInRange();
  w_.EnableEditing();
  Palette->show();
}

// --- Choosing a tool ---

MapTools::Mode MapTools::CurrentMode() const {
  // The mode is worked out from the active tool's address and stored nowhere, so it cannot drift
  // from the manager. A tool not named below, such as PlaceObject, counts as Objects.
  const MapTool* active = &tools_.Active();
  if (active == &tools_.Paint() || active == &tools_.Fill()) return Mode::Paint;
  if (active == &tools_.TerrainObjects()) return Mode::PlaceTerrain;
  if (active == &tools_.Area()) return Mode::SelectArea;
  if (active == &tools_.Smudges()) return Mode::Smudge;
  return Mode::Objects;
}

void MapTools::ForgetSelection() {
  tools_.Area().Forget();
  tools_.Select().Forget();
}

// Whether objects were being placed has to be read before the switch, as Activate changes the
// answer. The window's selection is cleared only if the wanted tool really became the active one.
void MapTools::Take(MapTool& tool) {
  const bool placing = &tools_.Active() == &tools_.PlaceObject();
  tools_.Activate(tool);
  if (placing && &tools_.Active() == &tool) w_.ClearSelection();
}

void MapTools::ChoosePaintTool(const PaintTool& tool) {
  // The old tool is put down before the new choice is loaded, so a stroke under way ends with the
  // brush it began with. While objects are being placed this does nothing, and Take can still see
  // that tool and clear its selection.
  EndTool();
  if (tool.What == PaintTool::Kind::None) {
    EndTool();
  } else if (tool.What == PaintTool::Kind::Fill) {
    tools_.Fill().Choose(tool.Brush);
    Take(tools_.Fill());
  } else {
    tools_.Paint().Choose(tool);
    Take(tools_.Paint());
  }
}

// A type the tool refuses changes neither the tool nor the list. Setting the row here marks it for
// callers other than a click on the list too.
void MapTools::ChooseTerrainObject(int type) {
  if (!tools_.TerrainObjects().Choose(type)) return;
  Take(tools_.TerrainObjects());
  TerrainChoiceList->setCurrentRow(type);
}

void MapTools::ChooseAreaSelection() { Take(tools_.Area()); }

void MapTools::BuildSmudgeChoice(QWidget* parent) {
  static constexpr const char* kKinds[] = {"Crater", "Scorch mark", "Bib"};
  SmudgeChoice = new QComboBox(parent);
  SmudgeChoice->setObjectName("SmudgeChoice");
  SmudgeChoice->setToolTip(
      "Smudge to place with the left button, or Delete Smudges; right click on the map ends");
  SmudgeChoice->addItem("Smudges...");
  // Types 0 to 5 are labelled as craters, 6 to 11 as scorch marks and the rest as bibs, so type 7
  // shows its Ident followed by "Scorch mark".
  for (int t = 0; t < kSmudgeTypeCount; ++t) {
    SmudgeChoice->addItem(
        QString("%1  %2").arg(SmudgeTypes()[static_cast<size_t>(t)].Ident, kKinds[t < 6    ? 0
                                                                                  : t < 12 ? 1
                                                                                           : 2]));
  }
  SmudgeChoice->addItem("Delete Smudges");
  // Entry 0 is only a heading, so entry 4 means choice 3. The last entry gives kSmudgeTypeCount,
  // and the mapping relies on kDeleteSmudges having that value.
  connect(SmudgeChoice, &QComboBox::activated, this, [this](int index) {
    if (index > 0) ChooseSmudge(index - 1);
  });
}

void MapTools::ChooseSmudge(int choice) {
  if (!tools_.Smudges().Choose(choice)) return;
  Take(tools_.Smudges());
  const QSignalBlocker block(SmudgeChoice);
  SmudgeChoice->setCurrentIndex(choice + 1);
}

void MapTools::EndTool() {
  if (CurrentMode() != Mode::Objects) tools_.ActivateSelect();
}

// Only the panels' display changes here and no tool is activated, so a switch made elsewhere, such
// as on the tool bar, cannot come back round as a new choice.
void MapTools::FollowActiveTool(MapTool& tool) {
  if (&tool != &tools_.TerrainObjects()) TerrainChoiceList->clearSelection();
  SelectAreaButton->setChecked(&tool == &tools_.Area());
  if (&tool != &tools_.Smudges()) {
    const QSignalBlocker block(SmudgeChoice);
    SmudgeChoice->setCurrentIndex(0);
  }
}

AreaRect MapTools::SelectedArea() const { return tools_.Area().Selected(); }

int MapTools::SelectedTerrain() const { return tools_.Select().SelectedTerrain(); }

// --- Copy and paste ---

void MapTools::copyArea() {
  // The action belongs to the window as well as the menu, so its shortcut can fire with no map
  // open.
  if (w_.ScenarioLoaded()) tools_.Area().Copy();
}

void MapTools::pasteArea() {
  if (w_.ScenarioLoaded()) tools_.Area().Paste();
}

// --- Zoom ---

void MapTools::zoomIn() { w_.MapView->SetZoom(StepZoom(w_.MapView->Zoom(), 1)); }

void MapTools::zoomOut() { w_.MapView->SetZoom(StepZoom(w_.MapView->Zoom(), -1)); }

// Zooming by wheel or menu ends up here too, so the box follows changes it did not start. A
// percent missing from its entries makes findData return -1 and leaves the box blank.
void MapTools::ShowZoom(int percent) {
  const QSignalBlocker block(ZoomCombo);
  ZoomCombo->setCurrentIndex(ZoomCombo->findData(percent));
}

}  // namespace brindle
