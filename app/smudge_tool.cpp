// The terrain objects dock's smudges: craters, scorch marks and bibs placed and deleted on the
// map, one step each.
#include <QComboBox>

#include "app/main_window.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/startup.h"
#include "mapview/map_geometry.h"
#include "model/smudge_edits.h"

namespace brindle {
namespace {

constexpr const char* kSmudgeKinds[] = {"Crater", "Scorch mark", "Bib"};

// Types follow the order of SmudgeTypes(): 0 to 5 are craters, 6 to 11 scorch marks and the rest
// bibs, so type 7 gives "Scorch mark".
const char* KindOf(int type) { return kSmudgeKinds[type < 6 ? 0 : type < 12 ? 1 : 2]; }

}  // namespace

void MapTools::BuildSmudgeChoice(QWidget* parent) {
  SmudgeChoice = new QComboBox(parent);
  SmudgeChoice->setObjectName("SmudgeChoice");
  SmudgeChoice->setToolTip(
      "Smudge to place with the left button, or Delete Smudges; right click on the map ends");
  SmudgeChoice->addItem("Smudges...");
  for (int t = 0; t < kSmudgeTypeCount; ++t) {
    SmudgeChoice->addItem(
        QString("%1  %2").arg(SmudgeTypes()[static_cast<size_t>(t)].Ident, KindOf(t)));
  }
  SmudgeChoice->addItem("Delete Smudges");
  connect(SmudgeChoice, &QComboBox::activated, this, [this](int index) {
    // Entry 0 is only the heading and chooses nothing. The other entries stand one below their
    // index, so entry 1 is type 0.
    if (index > 0) ChooseSmudge(index - 1);
  });
}

void MapTools::ChooseSmudge(int choice) {
  if (choice < 0 || choice > kDeleteSmudges) return;
  EndTool();
  if (w_.PlacingMode()) w_.EndPlacing();
  smudgeChoice_ = choice;
  mode_ = Mode::Smudge;
  // The list follows a choice made by any caller, with choice 3 showing entry 4. Its signals are
  // held back while it moves, so this change is not announced as a new one.
  const QSignalBlocker block(SmudgeChoice);
  SmudgeChoice->setCurrentIndex(choice + 1);
  w_.MapView->Canvas->setCursor(Qt::CrossCursor);
  if (ToolChanged) ToolChanged();
}

void MapTools::ApplySmudgeAt(int cell) {
  EditorContext& c = w_.c_;
  int corner = cell;
  int type = smudgeChoice_;
  if (smudgeChoice_ == kDeleteSmudges) {
    const std::optional<int> at = SmudgeAt(c.Model, cell);
    if (!at) return;
    const SmudgeMark& mark = c.Model.Smudges[static_cast<size_t>(*at)];
    // Corner and type are taken before DeleteSmudge, because mark refers into the list it changes.
    // The clicked cell may be another cell of the smudge, and the redraw must start from the
    // mark's own cell.
    corner = mark.Cell;
    type = SmudgeTypeOf(mark.Ident).value_or(0);
    EditStep step("Delete Smudge");
    DeleteSmudge(c.Model, step, *at);
    Record(std::move(step));
  } else {
    EditStep step("Place Smudge");
    // A refused placing returns before Record, so no step is kept and nothing is redrawn.
    if (!PlaceSmudge(c.Model, step, smudgeChoice_, cell)) return;
    Record(std::move(step));
  }
  const SmudgeType& box = SmudgeTypes()[static_cast<size_t>(type)];
  RedrawMapRect(
      QRect(CellToPixel(c.Model, corner, false), QSize(box.Width, box.Height) * kCellPixels));
}

}  // namespace brindle
