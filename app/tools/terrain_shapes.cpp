/*
 * Builds template sizes and terrain footprints on first request and keeps one set for each
 * theater, so changing theater needs no clearing.
 */
#include "app/tools/terrain_shapes.h"

#include "mapview/tile_atlas.h"

namespace brindle {

const TemplateSizeTable& TerrainShapes::Sizes() {
  const Theater theater = TheaterOf(model_.MapInfo);
  std::optional<TemplateSizeTable>& sizes = sizes_[static_cast<size_t>(theater)];
  if (!sizes) {
    sizes = TemplateSizesFrom(tables_, pictures_, theater);
    ApplyTemplateShapes(*sizes, tables_, EmbeddedTemplateShapes());
  }
  return *sizes;
}

const TerrainFootprints& TerrainShapes::Footprints() {
  const Theater theater = TheaterOf(model_.MapInfo);
  std::optional<TerrainFootprints>& fp = footprints_[static_cast<size_t>(theater)];
  // Footprints are stored only once the art is ready; until then callers get none_ and the next
  // call tries again.
  if (!fp && art_.Of(theater).Ready) fp = TerrainFootprintsFrom(art_.Of(theater));
  return fp ? *fp : none_;
}

}  // namespace brindle
