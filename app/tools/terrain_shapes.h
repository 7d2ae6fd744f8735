#pragma once
// The theater-dependent tables the tools measure with: each template's cells and each terrain
// object's footprint, prepared once per theater from the art.

#include <array>
#include <optional>

#include "mapview/map_painting.h"
#include "mapview/picture_source.h"
#include "mapview/terrain_objects.h"
#include "mapview/theater_art.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

class TerrainShapes {
 public:
  TerrainShapes(const Scenario& model, const Catalogue& tables, PreparedArt& art,
                PictureSource& pictures)
      : model_(model), tables_(tables), art_(art), pictures_(pictures) {}

  // Of the open scenario's theater.
  const TemplateSizeTable& Sizes();
  const TerrainFootprints& Footprints();

 private:
  const Scenario& model_;
  const Catalogue& tables_;
  PreparedArt& art_;
  PictureSource& pictures_;
  std::array<std::optional<TemplateSizeTable>, 2> sizes_;
  std::array<std::optional<TerrainFootprints>, 2> footprints_;
  TerrainFootprints none_;
};

}  // namespace brindle
