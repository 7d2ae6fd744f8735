#pragma once
// Painting the terrain and the overlays without any window: stamping templates, brushes of
// clear ground or water, flood fill and overlays. Every operation goes through SetCells into the
// caller's EditStep and returns the cells whose grid values changed, so the view redraws only
// those; a cell whose value would stay the same is not recorded.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_edits.h"
#include "model/scenario_model.h"

namespace brindle {

// GraphicsTable index that stands for clear ground (the decoder's index for 65535 and 0).
constexpr uint16_t kClearTemplate = 255;
constexpr int16_t kOreOverlay = 0;
constexpr int16_t kGemsOverlay = 1;
constexpr int16_t kWallOverlay = 5;  // plus 1 north, 2 east, 4 south, 8 west when linked

struct TemplateSize {
  uint8_t Width = 1;
  uint8_t Height = 1;
  // Bit row * Width + column set for each cell the game's art of the template has; the game's
  // own editor never writes the others (a shore's empty corners), so neither does a stamp.
  uint64_t Used = ~uint64_t{0};
  bool Has(int column, int row) const { return (Used >> (row * Width + column)) & 1u; }
};
using TemplateSizeTable = std::array<TemplateSize, kTemplateCount>;  // by GraphicsTable index

// Each template's size in whole cells from its picture in the theater's art; clear ground is
// one cell (its picture holds the 16 variants the game picks by position).
TemplateSizeTable TemplateSizesFrom(const Catalogue& catalogue, PictureSource& pictures,
                                    Theater theater);

// Takes the cells each template has from lines "number<TAB>cells" (row-major, '1' a cell the
// art has, '0' one it lacks), matched to the table by the catalogue's template numbers. A line
// of "-" or of a length other than the template's size keeps all its cells.
void ApplyTemplateShapes(TemplateSizeTable& sizes, const Catalogue& catalogue,
                         std::string_view shapes);
// The cell lines the art library carries (":/art/TEMPLATE_CELLS.tsv"); empty without them.
std::string EmbeddedTemplateShapes();

enum class Ground { Clear, Water };
// The template a clear or water brush and the flood fill put down (W1 for water).
uint16_t GroundTemplate(const Catalogue& catalogue, Ground ground);

// The grid value of the cell at column, row inside template t.
MapCell TemplateCellValue(uint16_t t, int column, int row, const TemplateSize& size);

// The template with its top-left at cell; the cells outside the grid and those the template
// does not have are left out.
std::vector<int> StampTemplate(Scenario& s, EditStep& step, const TemplateSizeTable& sizes,
                               uint16_t t, int cell);
// A square of 1, 3 or 5 cells centred on cell.
std::vector<int> PaintBrush(Scenario& s, EditStep& step, const Catalogue& catalogue, Ground ground,
                            int size, int cell);
// The area of cells 4-connected to cell with the same template, inside the map rectangle.
std::vector<int> FloodFill(Scenario& s, EditStep& step, const Catalogue& catalogue, Ground ground,
                           int cell);

enum class OverlayKind { Ore, Gems, Wall };
// Overlays go only inside the map rectangle (which keeps them off the rows the game drops).
// Walls link to their neighbours as the decoder links them, and the neighbours are relinked.
std::vector<int> PaintOverlay(Scenario& s, EditStep& step, OverlayKind kind, int cell);
std::vector<int> EraseOverlay(Scenario& s, EditStep& step, int cell);
// Puts the given templates and overlays down as they are (a wall as any wall code) and links
// the walls among them and with their neighbours: what a paste does.
std::vector<int> SetAreaCells(Scenario& s, EditStep& step, const std::vector<CellChange>& changes);
// The wall code a cell would have from its neighbours as the decoder links walls.
int16_t LinkedWallCode(const OverlayGridArray& overlays, int cell);

// What the palette chose; the map view applies it on clicks and drags.
struct PaintTool {
  enum class Kind { None, Template, Brush, Fill, Overlay, EraseOverlay };
  Kind What = Kind::None;
  uint16_t Template = 0;         // GraphicsTable index, for Template
  Ground Brush = Ground::Clear;  // for Brush and Fill
  int BrushSize = 1;             // 1, 3 or 5
  OverlayKind Overlay = OverlayKind::Ore;
  bool operator==(const PaintTool&) const = default;
};

// One press-drag-release of a tool: every position goes into the same step, so the stroke is
// one undo. Positions in between are filled in along a line; a template is stamped again only
// once the pointer has left the cells the last stamp covered, so resting on a cell or moving
// inside the last stamp stamps nothing.
class PaintStroke {
 public:
  PaintStroke(Scenario& s, const Catalogue& catalogue, const TemplateSizeTable& sizes,
              PaintTool tool, std::string name = "Paint");
  // The cells changed by this position.
  std::vector<int> MoveTo(int cell);
  // What the stroke recorded since the last call, as a step of its name; the stroke goes on.
  EditStep TakeRecorded();
  // The step of the whole stroke (of what TakeRecorded has not taken), for the history; the
  // stroke is over.
  EditStep Finish();
  int StampCount() const { return stamps_; }

 private:
  std::vector<int> ApplyAt(int cell);
  bool InsideLastStamp(int cell) const;

  Scenario& s_;
  const Catalogue& catalogue_;
  const TemplateSizeTable& sizes_;
  PaintTool tool_;
  EditStep step_;
  int last_ = -1;
  int lastStamp_ = -1;
  int stamps_ = 0;
};

// The cells of a line between two cells, both ends included, in order.
std::vector<int> CellsAlongLine(int from, int to);

}  // namespace brindle
