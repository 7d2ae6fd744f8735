#pragma once
// Pictures built in code for the renderer tests: every template tile, object picture and fixed
// picture is one solid colour, so each expected pixel can be named.

#include <QImage>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/picture_source.h"
#include "model/game_catalogue.h"
#include "support/test_support.h"

namespace brindle::test {

// Tile k (row-major) of template t.
QRgb TemplateTileColour(int t, int tile);
// Picture i of object list n.
QRgb ObjectPictureColour(int list, int picture);
QRgb BackgroundColour(Theater theater);
inline constexpr QRgb kBaseMarkerColour = 0xFFFAFA00;
inline constexpr QRgb kBlack = 0xFF000000;

std::string TemplateName(int t);

class FixturePictures : public PictureSource {
 public:
  std::map<int, QSize> TemplateSizes;   // 24 by 24 unless given
  std::set<std::string> Missing;        // names that fail to load, upper case
  std::vector<std::string> Loaded;      // every name asked for, upper case
  std::map<Theater, int> TheaterLoads;  // pictures asked for, per theater
  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;
};

// Templates named by TemplateName; object types 0..3 drawn from lists 1, 4, none and 3.
Catalogue FixtureCatalogue();
// A map rectangle with every cell on template 1 (tile 0), no overlays and no waypoints.
std::unique_ptr<Scenario> FixtureScenario(int x, int y, int width, int height);

// Prepared pictures and a loaded fixture scenario.
struct RenderRig {
  explicit RenderRig(int x = 1, int y = 1, int width = 10, int height = 10);
  bool Prepare();  // both theaters and the fixed pictures
  void Load();     // sizes MapPicture as after a load
  MapScene Scene() const { return ViewScene(State, *Model, Tables, Art); }
  void Redraw(int clipCell = -1) { RedrawView(State, *Model, Tables, Art, clipCell); }
  QRgb At(int x, int y) const { return State.MapPicture.pixel(x, y); }
  int CellAt(int column, int row) const { return row * kGridColumns + column; }

  FixturePictures Pictures;
  Catalogue Tables;
  std::unique_ptr<Scenario> Model;
  PreparedArt Art;
  MapViewState State;
  ScriptedFeedback Feedback;
};

}  // namespace brindle::test
