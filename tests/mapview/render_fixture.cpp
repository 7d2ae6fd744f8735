/*
 * Builds the pictures, catalogue and scenario that the renderer tests run on, so that no art files
 * are needed. FixturePictures answers a request by name with a picture painted on the spot, and
 * the colour functions give tests the same values to compare with. A RenderRig starts with tables
 * and a scenario but no art; Prepare or the on-demand functions fill the art, and Load sizes the
 * map picture before a Redraw.
 */
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>

#include "mapview/tile_atlas.h"

namespace brindle::test {
namespace {

// Labels need the font database of a QGuiApplication.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must come before the application is constructed, since Qt picks its platform plugin there. A
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (QGuiApplication::instance() == nullptr)
      app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QGuiApplication keeps references to argc and argv, so they are members declared ahead of app_
  // and outlive it.
  int argc_ = 1;
  char name_[16] = "mapview_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

std::string Upper(std::string_view name) {
  std::string text(name);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

QImage Solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

QImage TemplatePicture(int t, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  const int columns = size.width() / kCellPixels;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // Tiles count row by row: in a 72 by 48 picture with 24-pixel cells, pixel (50, 30) belongs
      // to tile 1 * 3 + 2 = 5.
      image.setPixel(x, y, TemplateTileColour(t, y / kCellPixels * columns + x / kCellPixels));
    }
  }
  return image;
}

QImage ObjectStrip(int list) {
  const PictureSize size = ImageListPictureSize(list);
  const int count = kImageListPictureCounts[static_cast<size_t>(list)];
  QImage strip(size.Width * count, size.Height, QImage::Format_ARGB32);
  QPainter painter(&strip);
  for (int i = 0; i < count; ++i) {
    painter.fillRect(i * size.Width, 0, size.Width, size.Height, ObjectPictureColour(list, i));
  }
  // The mask: the bottom-right pixel of every picture is transparent.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Source mode replaces the pixel; with the default mode, painting a transparent colour would
  // change nothing.
  for (int i = 0; i < count; ++i) {
    painter.fillRect((i + 1) * size.Width - 1, size.Height - 1, 1, 1, Qt::transparent);
  }
  return strip;
}

}  // namespace

// The green part is cut to one byte, so tiles 32 apart share a colour: tile 35 gives 296, kept as
// 40, the same as tile 3.
QRgb TemplateTileColour(int t, int tile) { return qRgb(t, 16 + tile * 8, 99); }
QRgb ObjectPictureColour(int list, int picture) { return qRgb(200, list * 30, picture * 5); }
QRgb BackgroundColour(Theater theater) {
  return theater == Theater::Snow ? qRgb(230, 230, 250) : qRgb(10, 200, 10);
}
std::string TemplateName(int t) { return "Tmpl" + std::to_string(t); }

QImage FixturePictures::Load(Theater theater, std::string_view name) {
  const std::string key = Upper(name);
  // Recorded before the check for missing names, so a test can also see requests that failed.
  Loaded.push_back(key);
  ++TheaterLoads[theater];
  if (Missing.count(key) != 0) return {};
  if (key == "GRSCHNEE") return Solid(96, 96, BackgroundColour(theater));
  for (int list = 1; list <= kImageListCount; ++list) {
    // The empty first name keeps the index equal to the list number, which starts at 1.
    static const char* const kNames[] = {"",       "ULIST1", "ULIST2",   "ULIST3",
                                         "ULIST4", "ULIST5", "TREELIST", "OVERLAYLIST"};
    if (key == kNames[list]) return ObjectStrip(list);
  }
  // The digits after the prefix are the table index, so "Tmpl42" gives template 42. A renamed
  // catalogue entry matches nothing here and gets a null picture.
  if (key.rfind("TMPL", 0) == 0) {
    const int t = std::stoi(key.substr(4));
    const auto size = TemplateSizes.find(t);
    return TemplatePicture(t, size == TemplateSizes.end() ? QSize(24, 24) : size->second);
  }
  return {};
}

// Leaves TheaterLoads alone, which lets tests tell shared pictures from those of a theater.
QImage FixturePictures::LoadShared(std::string_view name) {
  const std::string key = Upper(name);
  Loaded.push_back(key);
  if (Missing.count(key) != 0) return {};
  if (key == "HINTERGR") return Solid(62, 39, qRgb(1, 2, 3));
  if (key == "BASEMARKER") return Solid(12, 13, kBaseMarkerColour);
  return {};
}

Catalogue FixtureCatalogue() {
  Catalogue catalogue;
  for (int t = 0; t < kTemplateCount; ++t) {
    catalogue.GraphicsTable[static_cast<size_t>(t)].ResourceName = TemplateName(t);
  }
  auto& types = catalogue.ObjectTypeTable;
  types[0] = {"Tank", "1TNK", kKindVehicle, 0, 1, 1, 0};
  types[1] = {"Refinery", "PROC", kKindStructure, 0, 4, 2, 0};
  types[2] = {"Ghost", "GHST", kKindVehicle, 1, 0, 0, 0};
  types[3] = {"Factory", "FACT", kKindStructure, 1, 3, 1, 0};
  return catalogue;
}

std::unique_ptr<Scenario> FixtureScenario(int x, int y, int width, int height) {
  auto scenario = std::make_unique<Scenario>();
  scenario->MapInfo.X = static_cast<uint16_t>(x);
  scenario->MapInfo.Y = static_cast<uint16_t>(y);
  scenario->MapInfo.Width = static_cast<int8_t>(width);
  scenario->MapInfo.Height = static_cast<int8_t>(height);
  // The origin is in pixels, the rectangle in cells: x = 1, y = 2 becomes (24, 48).
  scenario->MapOrigin = {x * kCellPixels, y * kCellPixels};
  scenario->CellGrid.fill(MapCell{1, 0});
  scenario->OverlayGrid.fill(-1);
  scenario->Waypoints.fill(-1);
  return scenario;
}

RenderRig::RenderRig(int x, int y, int width, int height)
    : Tables(FixtureCatalogue()), Model(FixtureScenario(x, y, width, height)) {
  State.Options.WaypointColour = 0x0000FF;  // red in 0x00BBGGRR
  State.Options.CellTriggerColour = 0x00FF00;
}

bool RenderRig::Prepare() { return BuildTileAtlas(Art, Tables, Pictures, Feedback); }

void RenderRig::Load() { ResizeMapPicture(State, *Model, kButtonFace); }

}  // namespace brindle::test
