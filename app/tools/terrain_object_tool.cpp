/*
 * Previews the chosen terrain object and places it on a left release. The footprint gives the
 * preview its size, while the picture comes from the current theater's art. A placed object is
 * recorded, drawn, and handed to the select tool, which shows its frame and name.
 */
#include "app/tools/terrain_object_tool.h"

#include "app/brush_preview.h"
#include "app/map_view_widget.h"
#include "app/tools/select_tool.h"
#include "app/tools/terrain_shapes.h"
#include "app/tools/tool_drawing.h"
#include "mapview/map_geometry.h"
#include "mapview/map_view.h"
#include "model/terrain_edits.h"

namespace brindle {

bool TerrainObjectTool::Choose(int type) {
  if (type < 0 || type >= static_cast<int>(c_.Tables.TerrainTable.size())) return false;
  type_ = type;
  return true;
}

void TerrainObjectTool::Move(const ToolEvent& e) {
  const TerrainFootprint& fp = FootprintOfTerrain(c_.Shapes.Footprints(), type_);
  preview_ = QRect(SnapToCell(e.At.x(), e.At.y()), QSize(fp.Width, fp.Height) * kCellPixels);
  // The tree as it would stand, faint.
  const QImage tree = StripPicture(
      c_.Art.Of(TheaterOf(c_.Model().MapInfo)).ObjectImageLists[kTreeListNumber], type_);
  c_.MapView.SetPreviewPicture(tree.isNull() ? BlankPreview(preview_.size()) : tree, false);
}

void TerrainObjectTool::Deactivate() { c_.MapView.ClearPreview(); }

// The picture, the map view's placement cursor and the tool's own rectangle are three separate
// things, so each is cleared.
void TerrainObjectTool::Leave() {
  c_.MapView.ClearPreview();
  c_.MapView.SetPlacementCursor({});
  preview_ = {};
}

void TerrainObjectTool::Release(const ToolEvent& e) {
  if (e.Button == Qt::LeftButton) PlaceAt(e.Cell);
}

void TerrainObjectTool::PlaceAt(int cell) {
  EditStep step("Place Terrain", kPartTerrain);
  const std::optional<int> placed =
      PlaceTerrain(c_.Model(), step, c_.Tables, c_.Shapes.Footprints(), type_, cell);
  // A refused placement leaves no step, no drawing and the old selection.
  if (!placed) return;
  c_.Record(std::move(step));
  const MapObject object{cell, ShapeKind::Picture, false, {}, 0, kTreeListNumber, type_};
  // Only the new object is drawn onto the existing picture, which spares a redraw of the map;
  // PresentArea then shows the area of its frame.
  DrawMapObject(c_.View.MapPicture, ViewScene(c_.View, c_.Model(), c_.Tables, c_.Art), object);
  c_.MapView.PresentArea(TerrainFrame(c_, *placed));
  select_.SelectTerrain(*placed);
  RefreshMinimap(c_);
}

}  // namespace brindle
