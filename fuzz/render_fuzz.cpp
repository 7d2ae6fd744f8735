// The map view's redraws of a loaded scenario: a full redraw, then partial redraws of regions
// taken from the input, each shown at a zoom of the view. The last kParameterBytes of the input
// choose the picture, the filters, the colours, the view and the regions; the rest is the
// scenario's text. Checked: a full redraw writes every pixel of its target, whatever the number
// of threads its bands are drawn on, and a partial redraw changes nothing out of reach of what
// is anchored in its region.
#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mapview/map_geometry.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/map_zoom.h"
#include "mapview/picture_buffer.h"
#include "mapview/tile_atlas.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"

using namespace brindle;

namespace {

constexpr size_t kParameterBytes = 32;
constexpr int kRegions = 4;
constexpr int kSmallPicturePixels = 400;
// How far a drawing anchored at a cell corner reaches beyond it: the largest sub-position
// shift to the left and top; to the right and bottom the widest of a label, the BASE marker,
// a square and every list picture, plus that shift.
constexpr int kShiftReach = 5;
constexpr int kLabelReach = 2 + 96;

PreparedArt& Art() {
  static PreparedArt* art = [] {
    auto* prepared = new PreparedArt();
    ResourcePictureSource pictures;
    fuzz::QuietFeedback feedback;
    if (!BuildTileAtlas(*prepared, fuzz::ShippedCatalogue(), pictures, feedback)) {
      fuzz::Fail("the program's pictures could not be prepared");
    }
    return prepared;
  }();
  return *art;
}

QSize FarReach() {
  QSize reach(std::max(kLabelReach, 4 + Art().BaseMarker.width()),
              std::max(2 + 48, 4 + Art().BaseMarker.height()));
  for (const TheaterArt& theater : Art().Theaters) {
    for (const PictureStrip& list : theater.ObjectImageLists) {
      reach = reach.expandedTo(QSize(list.Width, list.Height));
    }
  }
  return reach + QSize(kShiftReach, kShiftReach);
}

// A value near the map rectangle's edge, near the grid's, or anything.
int EdgeNear(FuzzedDataProvider& in, int mapStart, int mapLength, int gridLength) {
  const int delta = in.ConsumeIntegralInRange(-3, 3);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return mapStart + delta;
    case 1:
      return mapStart + mapLength + delta;
    case 2:
      return gridLength + delta;
    default:
      return in.ConsumeIntegralInRange(-2, gridLength + 2);
  }
}

int RegionCell(FuzzedDataProvider& in, const Scenario& s) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const int column = EdgeNear(in, s.MapInfo.X, s.MapInfo.Width, kGridColumns);
      const int row = EdgeNear(in, s.MapInfo.Y, s.MapInfo.Height, kGridCells / kGridColumns);
      return row * kGridColumns + column;
    }
    case 1:
      return -1;
    case 2:
      return in.ConsumeIntegral<int16_t>();
    default:
      return in.ConsumeIntegral<int32_t>();
  }
}

uint16_t RegionSide(FuzzedDataProvider& in, int mapCells) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return 0;
    case 1:
      return 0xFFFF;
    case 2:
      return static_cast<uint16_t>(
          std::max(0, (mapCells + in.ConsumeIntegralInRange(-1, 1)) * kCellPixels +
                          in.ConsumeIntegralInRange(-2, 2)));
    default:
      return in.ConsumeIntegral<uint16_t>();
  }
}

int ZoomChoice(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  return pick < 250 ? kZoomPercents[pick % kZoomPercents.size()] : pick;  // rarely unknown
}

void ShowAtZoom(const QImage& picture, FuzzedDataProvider& in, QSize viewSize, int percent) {
  const ScrollOffset offset{in.ConsumeIntegralInRange(-100, picture.width() + 100),
                            in.ConsumeIntegralInRange(-100, picture.height() + 100)};
  const QImage view = ZoomedView(picture, offset, viewSize, percent);
  if (!view.isNull() && (view.width() > viewSize.width() + 2 * ZoomedCellPixels(percent) ||
                         view.height() > viewSize.height() + 2 * ZoomedCellPixels(percent))) {
    fuzz::Fail("zoomed view larger than the view");
  }
}

bool SameRowPart(const QImage& a, const QImage& b, int y, int left, int right) {
  left = std::max(left, 0);
  right = std::min(right, a.width());
  if (left >= right) return true;
  return std::memcmp(a.constScanLine(y) + left * 4, b.constScanLine(y) + left * 4,
                     static_cast<size_t>(right - left) * 4) == 0;
}

void SameSizeAs(QImage& copy, const QImage& picture) {
  if (copy.size() != picture.size() || copy.format() != picture.format()) {
    copy = QImage(picture.size(), picture.format());
  }
}

void CopyRows(const QImage& from, QImage& to, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, from.height());
  const auto bytes = static_cast<size_t>(from.width()) * 4;
  for (int y = top; y < bottom; ++y) std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
}

// Every pixel outside reach (right and bottom exclusive) is as before.
void CheckUnchangedOutside(const QImage& before, const QImage& after, QRect reach) {
  for (int y = 0; y < after.height(); ++y) {
    const bool rowInside = !reach.isEmpty() && reach.top() <= y && y <= reach.bottom();
    const bool same = rowInside
                          ? SameRowPart(before, after, y, 0, reach.left()) &&
                                SameRowPart(before, after, y, reach.right() + 1, after.width())
                          : SameRowPart(before, after, y, 0, after.width());
    if (!same) {
      fuzz::Fail("a partial redraw changed row " + std::to_string(y) + " outside its region");
    }
  }
}

}  // namespace

// Fontconfig keeps what Qt's font fallback asks of it until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Labels are drawn only with a QGuiApplication (its font database), as in the editor.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  Art();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t textSize = size > kParameterBytes ? size - kParameterBytes : 0;
  const auto& dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir / "in.ini", std::string_view(reinterpret_cast<const char*>(data), textSize));
  FuzzedDataProvider in(data + textSize, size - textSize);

  static auto scenario = std::make_unique<Scenario>();
  static auto state = std::make_unique<MapViewState>();
  fuzz::QuietFeedback feedback;
  ClearScenario(*scenario);
  const Catalogue& catalogue = fuzz::ShippedCatalogue();
  if (!LoadScenario(*scenario, catalogue, dir / "in.ini", feedback).FileRead) {
    // Text that looks like UTF-16 or UTF-32 is refused by design; nothing else is.
    const std::string_view text(reinterpret_cast<const char*>(data), textSize);
    if (WideTextKind(text).empty()) fuzz::Fail("a regular file could not be read");
    return 0;
  }
  const Scenario& s = *scenario;
  const PreparedArt& art = Art();

  const uint8_t switches = in.ConsumeIntegral<uint8_t>();
  state->Filters = {(switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0,
                    (switches & 8) != 0};
  const uint32_t waypointBits = in.ConsumeIntegral<uint32_t>();
  state->Options.WaypointColour = waypointBits & 0xFFFFFF;
  const int threads = 1 + static_cast<int>(waypointBits >> 24) % 4;  // for the second redraw
  state->Options.CellTriggerColour = in.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
  // Mostly a small picture, which keeps runs fast (the renderer draws into any target and
  // clips), else the editor's.
  const bool small = (switches & 0x70) != 0;
  const QSize smallSize(in.ConsumeIntegralInRange(0, kSmallPicturePixels),
                        in.ConsumeIntegralInRange(0, kSmallPicturePixels));
  const QSize viewSize(in.ConsumeIntegralInRange(1, 640), in.ConsumeIntegralInRange(1, 480));

  if (small) {
    state->MapPicture = NewAlignedPicture(smallSize);
    state->MapPicture.fill(kButtonFace);
  } else {
    ResizeMapPicture(*state, s, kButtonFace);
  }
  RedrawView(*state, s, catalogue, art);
  const QImage& picture = state->MapPicture;
  // Pictures of the map's size come and go with every input: the copies reuse their memory.
  static QImage before;
  SameSizeAs(before, picture);
  // Small pictures always, the editor's now and then: a second full redraw costs as much again.
  if (art.Of(TheaterOf(s.MapInfo)).Ready && (small || (switches & 0x80) != 0)) {
    before.fill(Qt::magenta);
    DrawFullMap(before, ViewScene(*state, s, catalogue, art), threads);
    if (before != picture) {
      fuzz::Fail("a full redraw left pixels of its target as they were, or its bands differ");
    }
  }
  for (int percent : kZoomPercents) ShowAtZoom(picture, in, viewSize, percent);
  CopyRows(picture, before, 0, picture.height());

  static const QSize farReach = FarReach();
  for (int r = 0; r < kRegions; ++r) {
    const int clipCell = RegionCell(in, s);
    const RegionSize region{RegionSide(in, s.MapInfo.Width), RegionSide(in, s.MapInfo.Height)};
    const int percent = ZoomChoice(in);
    state->RedrawRegion = region;
    RedrawView(*state, s, catalogue, art, clipCell);
    QRect reach;
    if (clipCell != -1 && region.Width > 0 && region.Height > 0) {
      const QPoint corner = CellToPixel(s, clipCell, false);
      reach = QRect(corner - QPoint(kShiftReach, kShiftReach),
                    QPoint(corner.x() + region.Width - 1 + farReach.width(),
                           corner.y() + region.Height - 1 + farReach.height()));
    }
    CheckUnchangedOutside(before, picture, reach);
    if (!reach.isEmpty()) CopyRows(picture, before, reach.top(), reach.bottom() + 1);
    ShowAtZoom(picture, in, viewSize, percent);
  }
  return 0;
}
