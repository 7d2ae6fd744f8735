#include "app/map_tools.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/brush_preview.h"
#include "app/main_window.h"
#include "app/map_view_widget.h"
#include "app/minimap_window.h"
#include "app/new_scenario_dialog.h"
#include "app/problem_list.h"
#include "app/startup.h"
#include "app/terrain_palette.h"
#include "app/unit_chooser.h"
#include "editors/waypoints_window.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"
#include "mapview/map_zoom.h"
#include "mapview/tile_atlas.h"
#include "model/message_catalogue.h"
#include "model/smudge_edits.h"
#include "model/terrain_edits.h"

namespace brindle {
namespace {

constexpr int kTreeListNumber = 6;
// The largest object picture (a terrain object, 4 by 3 cells) reaches this far from its anchor:
// a partial redraw starts that far up and left so objects covering the changed cells are drawn.
constexpr int kReachColumns = 3;
constexpr int kReachRows = 2;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string StrokeName(const PaintTool& tool) {
  switch (tool.What) {
    case PaintTool::Kind::Template:
      return "Paint Template";
    case PaintTool::Kind::Brush:
      return "Paint Brush";
    case PaintTool::Kind::Fill:
      return "Fill";
    case PaintTool::Kind::Overlay:
      return tool.Overlay == OverlayKind::Wall ? "Paint Wall" : "Paint Overlay";
    case PaintTool::Kind::EraseOverlay:
      return "Erase Overlay";
    case PaintTool::Kind::None:
      break;
  }
  return "Paint";
}

// The "Size=W,H" line of a copied area; 0 by 0 when it has none.
QSize AreaSizeIn(const std::string& text) {
  const size_t at = text.find("Size=");
  if (at == std::string::npos) return {};
  int w = 0, h = 0;
  if (std::sscanf(text.c_str() + at + 5, "%d,%d", &w, &h) != 2) return {};
  return QSize(std::clamp(w, 0, kGridColumns), std::clamp(h, 0, kGridColumns));
}

std::optional<NewScenarioSettings> RunNewScenarioDialog(QWidget* owner) {
  NewScenarioDialog dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Settings();
}

}  // namespace

MapTools::MapTools(MainWindow& window) : QObject(&window), w_(window) {
  AskNewScenario = [this] { return RunNewScenarioDialog(&w_); };
  BuildDocks();
  BuildMenuItems();
  BuildStatusFields();
  RouteMapEvents();
  w_.MapView->FullRedrawn = [this] { SyncTheater(); };
  w_.MapView->ZoomChanged = [this](int percent) { ShowZoom(percent); };
  // Choosing an object to place puts the authoring tool down.
  connect(w_.ObjectChooser, &QComboBox::activated, this, [this] { EndTool(); });
  connect(w_.KindButtonGroup, &QButtonGroup::idClicked, this, [this] { EndTool(); });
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
  TerrainPaletteAction = Palette->toggleViewAction();
  TerrainPaletteAction->setText("Terrain Palette");
  TerrainPaletteAction->setShortcut(QKeySequence("F7"));
  TerrainPaletteAction->setStatusTip("Show the terrain palette");
  TerrainObjectsAction = TerrainDock->toggleViewAction();
  TerrainObjectsAction->setText("Terrain Objects");
  TerrainObjectsAction->setStatusTip("Show the trees and other terrain objects");
  ZoomInAction = new QAction("Zoom In", this);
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
  Palette = new TerrainPalette(w_.c_.Tables, &w_);
  Palette->setObjectName("TerrainPalette");
  w_.addDockWidget(Qt::RightDockWidgetArea, Palette);
  Palette->hide();
  connect(Palette, &TerrainPalette::ToolChosen, this,
          [this](const PaintTool& tool) { ChoosePaintTool(tool); });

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
  connect(SelectAreaButton, &QToolButton::clicked, this, [this](bool on) {
    if (on) {
      ChooseAreaSelection();
    } else {
      EndTool();
    }
  });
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
  for (int percent : kZoomPercents) ZoomCombo->addItem(QString("%1 %").arg(percent), percent);
  ZoomCombo->setCurrentIndex(ZoomCombo->findData(kFullZoom));
  w_.Status->addPermanentWidget(ClipboardLabel);
  w_.Status->addPermanentWidget(ZoomCombo);
  connect(ZoomCombo, &QComboBox::activated, this,
          [this](int index) { w_.MapView->SetZoom(ZoomCombo->itemData(index).toInt()); });
}

void MapTools::RouteMapEvents() {
  MapCanvas* box = w_.MapView->Canvas;
  auto press = box->OnMousePress;
  auto move = box->OnMouseMove;
  auto release = box->OnMouseRelease;
  auto key = box->OnKeyRelease;
  box->OnMousePress = [this, press](QMouseEvent* e) {
    if (!Press(e) && press) press(e);
  };
  box->OnMouseMove = [this, move](QMouseEvent* e) {
    if (!Move(e) && move) move(e);
  };
  box->OnMouseRelease = [this, release](QMouseEvent* e) {
    if (Release(e)) return;
    if (release) release(e);
    // The popup opens where the pointer is, whatever the zoom.
    if (e->button() == Qt::RightButton && w_.MapMenu->isVisible()) {
      w_.MapMenu->move(e->globalPosition().toPoint());
    }
  };
  box->OnKeyRelease = [this, key](QKeyEvent* e) {
    if (!KeyUp(e) && key) key(e);
  };
}

// --- Theater-dependent tables ---

void MapTools::SyncTheater() {
  EditorContext& c = w_.c_;
  if (selectedTerrain_ >= c.Model.TerrainList.Count()) selectedTerrain_ = -1;
  const Theater theater = TheaterOf(c.Model.MapInfo);
  if (paletteTheater_ == static_cast<int>(theater) || !c.Art.Of(theater).Ready) return;
  paletteTheater_ = static_cast<int>(theater);
  Palette->SetTheater(theater, c.Pictures);
  const PictureStrip& trees = c.Art.Of(theater).ObjectImageLists[kTreeListNumber];
  TerrainChoiceList->clear();
  for (size_t n = 0; n < c.Tables.TerrainTable.size(); ++n) {
    const NamePair& name = c.Tables.TerrainTable[n];
    auto* item =
        new QListWidgetItem(Latin1(name.Ident) + "  " + Latin1(name.Display), TerrainChoiceList);
    const int i = static_cast<int>(n);
    if (i < trees.Count) {
      item->setIcon(QIcon(
          QPixmap::fromImage(trees.Strip.copy(i * trees.Width, 0, trees.Width, trees.Height))));
    }
  }
}

const TemplateSizeTable& MapTools::Sizes() {
  EditorContext& c = w_.c_;
  const Theater theater = TheaterOf(c.Model.MapInfo);
  std::optional<TemplateSizeTable>& sizes = sizes_[static_cast<size_t>(theater)];
  if (!sizes) {
    sizes = TemplateSizesFrom(c.Tables, c.Pictures, theater);
    ApplyTemplateShapes(*sizes, c.Tables, EmbeddedTemplateShapes());
  }
  return *sizes;
}

const TerrainFootprints& MapTools::Footprints() {
  EditorContext& c = w_.c_;
  const Theater theater = TheaterOf(c.Model.MapInfo);
  std::optional<TerrainFootprints>& fp = footprints_[static_cast<size_t>(theater)];
  if (!fp && c.Art.Of(theater).Ready) fp = TerrainFootprintsFrom(c.Art.Of(theater));
  static const TerrainFootprints kNone;
  return fp ? *fp : kNone;
}

// --- File > New Scenario ---

void MapTools::newScenario() {
  EditorContext& c = w_.c_;
  if (!w_.ConfirmDiscardChanges()) return;
  const std::optional<NewScenarioSettings> settings = AskNewScenario();
  if (!settings) return;
  const Theater theater = settings->Snow ? Theater::Snow : Theater::Temperate;
  if (!EnsureTheaterArt(c.Art, theater, c.Tables, c.Pictures, c.Messages)) {
    QCoreApplication::exit(kExitPictures);
    return;
  }
  EndTool();
  MakeNewScenario(c.Model, c.Tables, *settings);
  w_.pendingHealth_.reset();
  c.History.Clear();
  c.View.SelectedUnit = c.View.SelectedWaypoint = c.View.SelectedCellTrigger = -1;
  w_.selectedKept_.reset();
  w_.dragUnit_ = -1;
  w_.dragging_ = false;
  w_.ShowNoSelection();
  w_.MapView->SetSelectionFrame({});
  area_ = {};
  w_.MapView->SetAreaSelection({});
  selectedTerrain_ = -1;
  ResizeMapPicture(c.View, c.Model, w_.MapView->Canvas->palette().color(QPalette::Button));
  if (w_.minimap_) w_.minimap_->placeCanvas();
  if (w_.waypoints_) w_.waypoints_->RefreshFromModel();
  w_.MapView->SetScenarioLoaded(true);
  if (w_.Problems) w_.Problems->SetScenarioOpen(true);
  w_.ClearStatusTexts();
  w_.MapView->RedrawMap(-1);
  w_.MapView->UpdateScrollRanges();
  w_.MapView->KeepOffsetInRange();
  w_.EnableEditing();
  w_.UpdateCaption();
  w_.UpdateUndoItems();
  Palette->show();
}

// --- Choosing a tool ---

bool MapTools::TerrainEditableOrSaid() {
  if (TerrainEditable(w_.c_.Model)) return true;
  w_.c_.Messages.ShowBox("Terrain", TerrainLockedText(w_.c_.Model), kIconStop | kStyleOk);
  return false;
}

void MapTools::ChoosePaintTool(const PaintTool& tool) {
  if (tool.What == PaintTool::Kind::None) {
    EndTool();
    return;
  }
  PutDown();
  if (!TerrainEditableOrSaid()) {
    EndTool();
    return;
  }
  if (w_.PlacingMode()) w_.EndPlacing();
  tool_ = tool;
  mode_ = Mode::Paint;
  w_.MapView->Canvas->setCursor(Qt::CrossCursor);
  if (ToolChanged) ToolChanged();
}

void MapTools::ChooseTerrainObject(int type) {
  if (type < 0 || type >= static_cast<int>(w_.c_.Tables.TerrainTable.size())) return;
  PutDown();
  Palette->ShowNoTool();
  if (w_.PlacingMode()) w_.EndPlacing();
  terrainType_ = type;
  mode_ = Mode::PlaceTerrain;
  TerrainChoiceList->setCurrentRow(type);
  w_.MapView->Canvas->setCursor(Qt::CrossCursor);
  if (ToolChanged) ToolChanged();
}

void MapTools::ChooseAreaSelection() {
  PutDown();
  Palette->ShowNoTool();
  if (w_.PlacingMode()) w_.EndPlacing();
  mode_ = Mode::SelectArea;
  SelectAreaButton->setChecked(true);
  w_.MapView->Canvas->setCursor(Qt::CrossCursor);
  if (ToolChanged) ToolChanged();
}

void MapTools::EndTool() {
  const bool held = mode_ != Mode::Objects;
  PutDown();
  // No palette button stays pressed once its tool is down.
  Palette->ShowNoTool();
  if (held && ToolChanged) ToolChanged();
}

void MapTools::PutDown() {
  FinishStroke();
  if (mode_ == Mode::Objects) return;
  mode_ = Mode::Objects;
  w_.MapView->SetPlacementCursor({});
  w_.MapView->ClearPreview();
  w_.MapView->Canvas->unsetCursor();
  TerrainChoiceList->clearSelection();
  if (SmudgeChoice != nullptr) {
    const QSignalBlocker block(SmudgeChoice);
    SmudgeChoice->setCurrentIndex(0);
  }
  SelectAreaButton->setChecked(false);
}

// --- Mouse and keys ---

int MapTools::CellAt(QPoint at) const {
  return PointerToCell(w_.c_.View, w_.c_.Model, at.x(), at.y());
}

bool MapTools::Press(QMouseEvent* e) {
  if (!w_.ScenarioLoaded()) return false;
  const QPoint at = e->position().toPoint();
  const int cell = CellAt(at);
  const bool left = e->button() == Qt::LeftButton;
  if (left && ((e->modifiers() & Qt::ShiftModifier) || mode_ == Mode::SelectArea)) {
    w_.mapPointerMoved(at.x(), at.y());
    selectingArea_ = true;
    areaFrom_ = cell;
    SetArea(cell, cell);
    return true;
  }
  switch (mode_) {
    case Mode::Paint:
      w_.mapPointerMoved(at.x(), at.y());
      if (left) {
        FinishStroke();
        stroke_.emplace(w_.c_.Model, w_.c_.Tables, Sizes(), tool_, StrokeName(tool_));
        RedrawCells(stroke_->MoveTo(cell));
      }
      return true;
    case Mode::PlaceTerrain:
    case Mode::SelectArea:
    case Mode::Smudge:
      w_.mapPointerMoved(at.x(), at.y());
      return true;
    case Mode::Objects:
      break;
  }
  if (!left || w_.PlacingMode() || !w_.c_.View.Filters.Terrain) return false;
  EditorContext& c = w_.c_;
  const CellContents contents = ContentsAt(c.Model, c.View.OccupancyGrid, cell);
  if (contents.Unit >= 0 || contents.Kept) return false;
  const int terrain = TerrainObjectAt(c.Model, Footprints(), cell);
  if (terrain < 0) return false;
  w_.mapPointerMoved(at.x(), at.y());
  SelectTerrain(terrain);
  dragTerrain_ = terrain;
  dragFrom_ = cell;
  draggingTerrain_ = false;
  return true;
}

bool MapTools::Move(QMouseEvent* e) {
  if (!w_.ScenarioLoaded()) return false;
  const QPoint at = e->position().toPoint();
  const int cell = CellAt(at);
  if (selectingArea_) {
    w_.mapPointerMoved(at.x(), at.y());
    SetArea(areaFrom_, cell);
    return true;
  }
  if (mode_ != Mode::Objects) {
    w_.mapPointerMoved(at.x(), at.y());
    ShowToolCursor(at);
    if (stroke_ && (e->buttons() & Qt::LeftButton)) RedrawCells(stroke_->MoveTo(cell));
    return true;
  }
  if (dragTerrain_ < 0 || !(e->buttons() & Qt::LeftButton)) return false;
  w_.mapPointerMoved(at.x(), at.y());
  if (cell != dragFrom_) draggingTerrain_ = true;
  if (draggingTerrain_) {
    QRect frame = TerrainFrame(dragTerrain_);
    frame.translate((cell % kGridColumns - dragFrom_ % kGridColumns) * kCellPixels,
                    (cell / kGridColumns - dragFrom_ / kGridColumns) * kCellPixels);
    w_.MapView->SetPlacementCursor(w_.MapView->ToView(frame));
  }
  return true;
}

bool MapTools::Release(QMouseEvent* e) {
  if (!w_.ScenarioLoaded()) return false;
  const QPoint at = e->position().toPoint();
  const int cell = CellAt(at);
  const bool left = e->button() == Qt::LeftButton;
  const bool right = e->button() == Qt::RightButton;
  if (selectingArea_) {
    if (left) {
      selectingArea_ = false;
      SetArea(areaFrom_, cell);
    }
    return true;
  }
  switch (mode_) {
    case Mode::Paint:
      FinishStroke();
      if (right) EndTool();
      return true;
    case Mode::PlaceTerrain:
      if (left) PlaceTerrainAt(cell);
      if (right) EndTool();
      return true;
    case Mode::Smudge:
      if (left) ApplySmudgeAt(cell);
      if (right) EndTool();
      return true;
    case Mode::SelectArea:
      if (right) EndTool();
      return true;
    case Mode::Objects:
      break;
  }
  if (dragTerrain_ < 0) return false;
  const bool moved = draggingTerrain_ && left;
  draggingTerrain_ = false;
  w_.MapView->SetPlacementCursor({});
  if (moved) MoveSelectedTerrain(cell);
  dragTerrain_ = -1;
  return true;
}

bool MapTools::KeyUp(QKeyEvent* e) {
  if (e->isAutoRepeat() || !w_.ScenarioLoaded()) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (e->key() == Qt::Key_Escape && mode_ != Mode::Objects) {
    EndTool();
    return true;
  }
  if (e->key() == Qt::Key_Delete && SelectedTerrain() >= 0) {
    DeleteSelectedTerrain();
    return true;
  }
  return false;
}

void MapTools::ShowToolCursor(QPoint at) {
  EditorContext& c = w_.c_;
  const QPoint corner = SnapToCell(at.x(), at.y());
  const Theater theater = TheaterOf(c.Model.MapInfo);
  QSize cells(1, 1);
  QPoint shift(0, 0);
  QImage picture;
  const bool sized = tool_.What == PaintTool::Kind::Brush ||
                     (tool_.What == PaintTool::Kind::Overlay && tool_.Overlay != OverlayKind::Wall);
  if (mode_ == Mode::Paint && tool_.What == PaintTool::Kind::Template) {
    const TemplateSize size = Sizes()[tool_.Template];
    cells = QSize(size.Width, size.Height);
  } else if (mode_ == Mode::Paint && sized) {
    const int half = std::clamp(tool_.BrushSize, 1, 5) / 2;
    cells = QSize(2 * half + 1, 2 * half + 1);
    shift = QPoint(-half, -half) * kCellPixels;
  } else if (mode_ == Mode::PlaceTerrain) {
    const TerrainFootprint& fp = FootprintOfTerrain(Footprints(), terrainType_);
    cells = QSize(fp.Width, fp.Height);
    picture = StripPicture(c.Art.Of(theater).ObjectImageLists[kTreeListNumber], terrainType_);
  } else if (mode_ == Mode::Smudge && smudgeChoice_ >= 0 && smudgeChoice_ < kSmudgeTypeCount) {
    const SmudgeType& type = SmudgeTypes()[static_cast<size_t>(smudgeChoice_)];
    cells = QSize(type.Width, type.Height);
  } else if (mode_ == Mode::SelectArea) {
    w_.MapView->SetPlacementCursor({});
    w_.MapView->ClearPreview();
    return;
  }
  if (mode_ == Mode::Paint) picture = PaintToolPicture(tool_, c.Tables, c.Pictures, theater);
  const QRect cursor(corner + shift, cells * kCellPixels);
  // Red where the tool would put nothing down: any of its cells outside the map rectangle.
  const int cell = CellAt(at);
  const int column = cell % kGridColumns + shift.x() / kCellPixels;
  const int row = cell / kGridColumns + shift.y() / kCellPixels;
  const MapSettings& m = c.Model.MapInfo;
  const bool refused = column < m.X || row < m.Y || column + cells.width() > m.X + m.Width ||
                       row + cells.height() > m.Y + m.Height;
  w_.MapView->SetPreviewPicture(picture.isNull() ? BlankPreview(cursor.size()) : picture, refused);
  w_.MapView->SetPlacementCursor(cursor);
}

// --- Painting ---

void MapTools::FinishStroke() {
  if (!stroke_) return;
  EditStep step = stroke_->Finish();
  stroke_.reset();
  Record(std::move(step));
  if (w_.MapView->RebuildMinimap) w_.MapView->RebuildMinimap();
  if (w_.MapView->PaintMinimap) w_.MapView->PaintMinimap();
}

void MapTools::Record(EditStep step) {
  if (step.Empty()) return;
  w_.RecordStep(std::move(step));
}

void MapTools::RedrawCells(const std::vector<int>& cells) {
  if (cells.empty()) return;
  int left = kGridColumns, top = kGridColumns, right = -1, bottom = -1;
  for (int cell : cells) {
    left = std::min(left, cell % kGridColumns);
    right = std::max(right, cell % kGridColumns);
    top = std::min(top, cell / kGridColumns);
    bottom = std::max(bottom, cell / kGridColumns);
  }
  const QPoint corner = CellToPixel(w_.c_.Model, top * kGridColumns + left, false);
  RedrawMapRect(QRect(corner, QSize(right - left + 1, bottom - top + 1) * kCellPixels));
}

void MapTools::RedrawMapRect(QRect mapRect) {
  EditorContext& c = w_.c_;
  // Objects anchored up to a picture's reach above and left of the area cover some of it.
  mapRect.adjust(-kReachColumns * kCellPixels, -kReachRows * kCellPixels, 0, 0);
  const int column = (mapRect.x() + c.Model.MapOrigin.X) / kCellPixels;
  const int row = (mapRect.y() + c.Model.MapOrigin.Y) / kCellPixels;
  const int clip = std::max(row, 0) * kGridColumns + std::max(column, 0);
  const QPoint at = CellToPixel(c.Model, clip, false);
  const QRect region(at, mapRect.bottomRight() + QPoint(1, 1));
  const RegionSize kept = c.View.RedrawRegion;
  c.View.RedrawRegion = {static_cast<uint16_t>(region.width()),
                         static_cast<uint16_t>(region.height())};
  RedrawView(c.View, c.Model, c.Tables, c.Art, clip);
  c.View.RedrawRegion = kept;
  // What the region's objects draw reaches past it to the right and down.
  w_.MapView->PresentArea(region.adjusted(0, 0, kReachColumns * kCellPixels + kCellPixels,
                                          kReachRows * kCellPixels + kCellPixels));
}

// --- Terrain objects ---

QRect MapTools::TerrainFrame(int index) const {
  const Scenario& s = w_.c_.Model;
  if (index < 0 || index >= s.TerrainList.Count()) return {};
  const TerrainObject& t = s.TerrainList.Items(index);
  const TerrainFootprint& fp =
      FootprintOfTerrain(const_cast<MapTools*>(this)->Footprints(), t.TerrainType);
  return QRect(CellToPixel(s, t.Cell, false), QSize(fp.Width, fp.Height) * kCellPixels);
}

int MapTools::SelectedTerrain() const {
  if (selectedTerrain_ < 0 || selectedTerrain_ >= w_.c_.Model.TerrainList.Count()) return -1;
  const QRect frame = TerrainFrame(selectedTerrain_);
  return !frame.isEmpty() && w_.MapView->SelectionFrame() == frame ? selectedTerrain_ : -1;
}

void MapTools::SelectTerrain(int index) {
  w_.ClearSelection();
  selectedTerrain_ = index;
  w_.MapView->SetSelectionFrame(TerrainFrame(index));
  const TerrainObject& t = w_.c_.Model.TerrainList.Items(index);
  if (t.TerrainType < w_.c_.Tables.TerrainTable.size()) {
    w_.TypeLabel->setText(Latin1(w_.c_.Tables.TerrainTable[t.TerrainType].Display));
  }
}

void MapTools::PlaceTerrainAt(int cell) {
  EditorContext& c = w_.c_;
  EditStep step("Place Terrain");
  const std::optional<int> placed =
      PlaceTerrain(c.Model, step, c.Tables, Footprints(), terrainType_, cell);
  if (!placed) return;
  Record(std::move(step));
  const MapObject object{cell, ShapeKind::Picture, false, {}, 0, kTreeListNumber, terrainType_};
  DrawMapObject(c.View.MapPicture, ViewScene(c.View, c.Model, c.Tables, c.Art), object);
  w_.MapView->PresentArea(TerrainFrame(*placed));
  SelectTerrain(*placed);
  if (w_.MapView->RebuildMinimap) w_.MapView->RebuildMinimap();
  if (w_.MapView->PaintMinimap) w_.MapView->PaintMinimap();
}

void MapTools::MoveSelectedTerrain(int cell) {
  EditorContext& c = w_.c_;
  const int index = dragTerrain_;
  const TerrainObject before = c.Model.TerrainList.Items(index);
  const int column = before.Cell % kGridColumns + cell % kGridColumns - dragFrom_ % kGridColumns;
  const int row = before.Cell / kGridColumns + cell / kGridColumns - dragFrom_ / kGridColumns;
  if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridColumns) return;
  const QRect old = TerrainFrame(index);
  EditStep step("Move Terrain");
  if (!MoveTerrain(c.Model, step, c.Tables, Footprints(), index, row * kGridColumns + column)) {
    return;
  }
  Record(std::move(step));
  RedrawMapRect(old);
  RedrawMapRect(TerrainFrame(index));
  SelectTerrain(index);
}

void MapTools::DeleteSelectedTerrain() {
  EditorContext& c = w_.c_;
  const int index = SelectedTerrain();
  if (index < 0) return;
  const QRect old = TerrainFrame(index);
  EditStep step("Delete Terrain");
  DeleteTerrain(c.Model, step, index);
  Record(std::move(step));
  selectedTerrain_ = -1;
  w_.MapView->SetSelectionFrame({});
  w_.ShowNoSelection();
  RedrawMapRect(old);
}

// --- Area selection, copy and paste ---

void MapTools::SetArea(int fromCell, int toCell) {
  const int c0 = fromCell % kGridColumns, r0 = fromCell / kGridColumns;
  const int c1 = toCell % kGridColumns, r1 = toCell / kGridColumns;
  area_ = {std::min(c0, c1), std::min(r0, r1), std::abs(c1 - c0) + 1, std::abs(r1 - r0) + 1};
  const QPoint corner = CellToPixel(w_.c_.Model, area_.Row * kGridColumns + area_.Column, false);
  w_.MapView->SetAreaSelection(QRect(corner, QSize(area_.Width, area_.Height) * kCellPixels));
  ClipboardLabel->setText(QString("Area %1 x %2").arg(area_.Width).arg(area_.Height));
}

void MapTools::copyArea() {
  if (!w_.ScenarioLoaded()) return;
  if (area_.Width <= 0) {
    ClipboardLabel->setText("Select an area first (Shift+drag)");
    return;
  }
  const std::string text = CopyArea(w_.c_.Model, w_.c_.Tables, area_);
  QGuiApplication::clipboard()->setText(Latin1(text));
  ClipboardLabel->setText(QString("Copied %1 x %2").arg(area_.Width).arg(area_.Height));
}

void MapTools::pasteArea() {
  if (!w_.ScenarioLoaded() || !TerrainEditableOrSaid()) return;
  EditorContext& c = w_.c_;
  const std::string text = QGuiApplication::clipboard()->text().toLatin1().toStdString();
  const int cell = c.View.CurrentCell;
  EditStep step("Paste Area");
  const PasteResult result = PasteArea(c.Model, step, c.Tables, Footprints(), text, cell);
  if (!result.Read) {
    ClipboardLabel->setText("The clipboard holds no map area");
    return;
  }
  Record(std::move(step));
  const QSize size = AreaSizeIn(text);
  RedrawMapRect(QRect(CellToPixel(c.Model, cell, false), size * kCellPixels));
  if (w_.waypoints_) w_.waypoints_->RefreshFromModel();
  if (w_.MapView->RebuildMinimap) w_.MapView->RebuildMinimap();
  if (w_.MapView->PaintMinimap) w_.MapView->PaintMinimap();
  ClipboardLabel->setText(QString("Pasted %1, left out %2").arg(result.Pasted).arg(result.LeftOut));
}

// --- Zoom ---

void MapTools::zoomIn() { w_.MapView->SetZoom(StepZoom(w_.MapView->Zoom(), 1)); }

void MapTools::zoomOut() { w_.MapView->SetZoom(StepZoom(w_.MapView->Zoom(), -1)); }

void MapTools::ShowZoom(int percent) {
  const QSignalBlocker block(ZoomCombo);
  ZoomCombo->setCurrentIndex(ZoomCombo->findData(percent));
}

}  // namespace brindle
