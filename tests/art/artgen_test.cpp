// The art generator's readers and drawing rules, on small inputs built here.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QXmlStreamReader>
#include <fstream>
#include <string>

#include "app_icon.h"
#include "art_inputs.h"
#include "object_art.h"
#include "paint_kit.h"
#include "support/test_support.h"
#include "terrain_art.h"

namespace brindle::art {
namespace {

// Feeds the art generator small inputs and checks what its readers store and what its drawing
// functions paint. The reader tests write text into a temporary folder, pass the path to a Read
// function and look at the ArtInputs it filled; an empty optional means success, a string is the
// error. GraphicsText builds a whole 256-entry section, which those tests use as it is or damage
// in one place. The drawing tests build their TemplateInfo or ArtInputs values in memory and check
// sizes and single pixels of the QImage they get back.
std::string GraphicsText(const std::string& firstName) {
  std::string text = "[Graphics]\n";
  for (int key = 0; key < 256; ++key) {
    text += std::to_string(key) + "=" + std::to_string(key + 1) + "*" +
            (key == 0 ? firstName : "PIC" + std::to_string(key)) + "\n";
  }
  return text;
}

// GoogleTest builds a new fixture for each test, so inputs_ starts empty every time and the files
// of one test are not seen by the next.
class GraphicsReading : public ::testing::Test {
 protected:
  // Returns the full path as a string, the form the readers take. Loops below reuse one name, so a
  // later call has to replace the earlier content.
  std::string Write(const std::string& name, const std::string& text) {
    test::WriteFileBytes(dir_ / name, text);
    return (dir_ / name).string();
  }
  test::TempDir dir_;
  ArtInputs inputs_;
};

TEST_F(GraphicsReading, ReadsTheCatalogueSection) {
  // The section in front shows that the reader looks for [Graphics] by name and does not take the
  // first entries it meets.
  std::string catalogue = Write("init.dat", "[Other]\na=1\n" + GraphicsText("fromCatalogue"));
  ASSERT_EQ(ReadGraphics(catalogue, inputs_), std::nullopt);
  ASSERT_EQ(inputs_.Graphics.size(), 256u);
  EXPECT_EQ(inputs_.Graphics[0].Name, "FROMCATALOGUE");  // upper-cased
  EXPECT_EQ(inputs_.Graphics[0].TemplateNumber, 1);
  EXPECT_EQ(inputs_.Graphics[255].Name, "PIC255");
  EXPECT_EQ(inputs_.Graphics[255].TemplateNumber, 256);
}

TEST_F(GraphicsReading, RefusesBrokenSections) {
  struct Case {
    std::string Text, ErrorPart;
  };
  std::string missingKey = GraphicsText("A");
  // Cuts the line of key 17 with its line break, hence the + 1. The first "17=" in the text is
  // that key's own, since the lines of 117 and 217 come later.
  missingKey.erase(missingKey.find("17="),
                   missingKey.find('\n', missingKey.find("17=")) - missingKey.find("17=") + 1);
  const Case cases[] = {
      {missingKey, "key 17"},
      {GraphicsText("../ESCAPE"), "no valid picture"},
      {GraphicsText("A*B"), "key 0"},
      {"[Graphics]\n0=x*A\n", "key 0"},
      {"[Terrain]\n0=T01*Tree\n", "no [Graphics] section"},
  };
  for (const Case& c : cases) {
    // Fresh inputs for each case: in the first one, keys 0 to 16 are valid before the gap, and the
    // empty Graphics below shows that nothing of a refused section is kept.
    ArtInputs inputs;
    std::optional<std::string> error = ReadGraphics(Write("init.dat", c.Text), inputs);
    ASSERT_TRUE(error.has_value()) << c.ErrorPart;
    EXPECT_NE(error->find(c.ErrorPart), std::string::npos) << *error;
    EXPECT_TRUE(inputs.Graphics.empty());
  }
  // An empty path counts as an error just like a file that does not exist.
  for (const std::string& absent : {(dir_.Path() / "none.dat").string(), std::string()}) {
    EXPECT_TRUE(ReadGraphics(absent, inputs_).has_value()) << absent;
    EXPECT_TRUE(inputs_.Graphics.empty());
  }
}

TEST_F(GraphicsReading, TemplateTableAndShapes) {
  std::string table = Write("t.tsv", "# comment\n7\tSH05\t3\t2\tshore\tShore\n");
  ASSERT_EQ(ReadTemplateTable(table, inputs_), std::nullopt);
  // A reference into the table, so the checks further down see what ReadTemplateShapes writes into
  // the same entry. The table has to be read first.
  const TemplateInfo& info = inputs_.Templates.at(7);
  EXPECT_EQ(info.Width, 3);
  EXPECT_EQ(info.Height, 2);
  EXPECT_EQ(info.Kind, "shore");

  // For the 3 by 2 template this gives 6 used flags, 6 wetness digits and 2 * (3 + 2) = 10 border
  // digits. An exit such as rE12 is feature r, side E, offset 12. Template 9 is not in the table
  // and a dash stands for an empty field; neither makes the read fail.
  std::string shapes = Write("s.tsv", "7\t110111\tdN36,rE12\t012345\t0123456789\n9\t1\t-\t-\t-\n");
  ASSERT_EQ(ReadTemplateShapes(shapes, inputs_), std::nullopt);
  EXPECT_EQ(info.Used, "110111");
  ASSERT_EQ(info.Exits.size(), 2u);
  EXPECT_EQ(info.Exits[1].Feature, 'r');
  EXPECT_EQ(info.Exits[1].Side, 'E');
  EXPECT_EQ(info.Exits[1].Offset, 12);
  ASSERT_EQ(info.Wetness.size(), 6u);
  // Digit 0 is read as 0.05, not as 0.
  EXPECT_FLOAT_EQ(info.Wetness[0], 0.05f);
  EXPECT_EQ(info.BorderWetness.size(), 10u);

  // Shapes that do not fit the template's size are dropped rather than misread.
  ASSERT_EQ(ReadTemplateShapes(Write("bad.tsv", "7\t11\t-\t0\t01\n"), inputs_), std::nullopt);
  // The entry held valid values from the first file, so these checks also show that a misfit
  // clears old values: 2 flags instead of 6, 1 wetness digit instead of 6, 2 border digits instead
  // of 10.
  EXPECT_TRUE(info.Used.empty());
  EXPECT_TRUE(info.Wetness.empty());
  EXPECT_TRUE(info.BorderWetness.empty());
}

TEST_F(GraphicsReading, TemplateTableRefusesImpossibleSizes) {
  // In turn a width of 0, a width of 7, and a line that ends before its height and kind.
  for (const char* line : {"1\tW1\t0\t1\twater\tx\n", "1\tW1\t7\t1\twater\tx\n", "1\tW1\t1\n"}) {
    ArtInputs inputs;
    EXPECT_TRUE(ReadTemplateTable(Write("t.tsv", line), inputs).has_value()) << line;
    EXPECT_TRUE(inputs.Templates.empty());
  }
}

// Sets no exits, flags or wetness, so a test adds just what it is about, and DrawTemplate has to
// cope with the rest being empty.
TemplateInfo Piece(const std::string& kind, int w, int h) {
  TemplateInfo info;
  info.Number = 42;
  info.Width = w;
  info.Height = h;
  info.Kind = kind;
  return info;
}

TEST(TemplateDrawing, EveryKindFillsItsTemplateSize) {
  const char* kinds[] = {"clear",
                         "water",
                         "shore",
                         "shore_cliff",
                         "shore_rock",
                         "boulder",
                         "patch",
                         "river",
                         "falls",
                         "ford",
                         "bridge",
                         "bridge_damaged",
                         "bridge_destroyed",
                         "cliff",
                         "road",
                         "rough",
                         "river_cliff",
                         "crossing",
                         "hill"};
  for (const Palette& pal : {TemperatePalette(), SnowPalette()}) {
    for (const char* kind : kinds) {
      TemplateInfo info = Piece(kind, 3, 2);
      QImage image = DrawTemplate(info, "X01", pal);
      // A cell is 24 pixels wide and high, so 3 by 2 cells give 72 by 48. The clear kind ignores
      // the size it is given and comes out as 96 by 96, which is 4 by 4 cells.
      int w = std::string(kind) == "clear" ? 96 : 72, h = std::string(kind) == "clear" ? 96 : 48;
      EXPECT_EQ(image.size(), QSize(w, h)) << kind;
      EXPECT_EQ(qAlpha(image.pixel(w / 2, h / 2)), 255) << kind << ": terrain is opaque";
    }
  }
}

bool Bluish(QRgb c) { return qBlue(c) > qGreen(c) + 20 && qBlue(c) > qRed(c) + 40; }

TEST(TemplateDrawing, ShoreFollowsWetness) {
  TemplateInfo wet = Piece("shore", 2, 2);
  wet.Wetness = {0.95f, 0.95f, 0.05f, 0.05f};  // water in the top row, land below
  // Eight values for 2 * (2 + 2) border cells. Read clockwise from the top left they agree with
  // the cells: the top is wet, the right side wet then dry, the bottom dry, the left side dry then
  // wet.
  wet.BorderWetness = {0.95f, 0.95f, 0.95f, 0.05f, 0.05f, 0.05f, 0.05f, 0.95f};
  QImage image = DrawTemplate(wet, "UFER01", TemperatePalette());
  EXPECT_TRUE(Bluish(image.pixel(24, 2)));
  EXPECT_FALSE(Bluish(image.pixel(24, 45)));
  // The line meets the sides where the border says it does, so neighbours join.
  EXPECT_TRUE(Bluish(image.pixel(0, 6)));
  EXPECT_FALSE(Bluish(image.pixel(47, 40)));
}

TEST(TemplateDrawing, RoadLeavesThroughItsExits) {
  TemplateInfo road = Piece("road", 2, 1);
  // Offset 12 is the middle of the 24 pixel side, so the road should cross the 48 by 24 picture
  // along y = 12.
  road.Exits = {{'d', 'W', 12}, {'d', 'E', 12}};
  Palette pal = TemperatePalette();
  QImage image = DrawTemplate(road, "WEG01", pal);
  // Adds up the differences of the three channels and allows less than 40, so a slightly shaded
  // road pixel still counts as road.
  auto near = [](QRgb c, QColor ref) {
    return std::abs(qRed(c) - ref.red()) + std::abs(qGreen(c) - ref.green()) +
               std::abs(qBlue(c) - ref.blue()) <
           40;
  };
  EXPECT_TRUE(near(image.pixel(0, 12), pal.Road));
  EXPECT_TRUE(near(image.pixel(47, 12), pal.Road));
  // Eleven pixels above the line between the exits, so a road that floods the whole template fails
  // here.
  EXPECT_FALSE(near(image.pixel(24, 1), pal.Road));
}

TEST(ObjectPictures, StripsHaveTheirListSizes) {
  ArtInputs inputs;
  inputs.Objects.push_back({"FACT", 4, 11, 3, 1});
  for (int list = 1; list <= 5; ++list) {
    QImage strip = DrawUnitList(list, inputs);
    EXPECT_EQ(strip.width(), ListOf(list).Width * ListOf(list).Count) << list;
    EXPECT_EQ(strip.height(), ListOf(list).Height) << list;
  }
  // The number of pictures in each chooser strip, 31 by 19 pixels apiece: kind 1 is 31 * 22 = 682
  // pixels wide.
  const int counts[] = {22, 26, 6, 61};
  for (int kind = 1; kind <= 4; ++kind) {
    EXPECT_EQ(DrawChooser(kind, inputs).size(), QSize(31 * counts[kind - 1], 19)) << kind;
  }
  EXPECT_EQ(DrawOverlayList().size(), QSize(21 * 24, 24));
  EXPECT_EQ(DrawTreeList(inputs, TemperatePalette()).size(), QSize(26 * 96, 72));
}

TEST(ObjectPictures, UnusedOverlayCodeStaysEmpty) {
  QImage strip = DrawOverlayList();
  for (int y = 0; y < 24; ++y) {
    // Code 4 owns the columns 96 to 119. ASSERT stops at the first painted pixel instead of
    // reporting up to 576 of them.
    for (int x = 4 * 24; x < 5 * 24; ++x) ASSERT_EQ(qAlpha(strip.pixel(x, y)), 0);
  }
  EXPECT_GT(qAlpha(strip.pixel(5 * 24 + 12, 12)), 0);  // a lone wall post
}

TEST(Labels, AreCutToTheWidthAndKeepTheirOutline) {
  EXPECT_EQ(LabelWidth(""), 0);
  // Two glyphs of 3 pixels and one pixel between them. By the same count six letters take 23, so
  // the cut to five below leaves room for more than the letters themselves.
  EXPECT_EQ(LabelWidth("E1"), 7);
  QImage image = Blank(24, 24);
  DrawLabelBottom(image, "EINSTEIN", 0, 24, 23);  // five letters fit in 24 pixels
  int ink = 0;
  for (int y = 0; y < 24; ++y) {
    // Counts pure white only, so outline pixels do not add to the sum, while an outline painted
    // over a neighbouring letter would lower it.
    for (int x = 0; x < 24; ++x) ink += image.pixelColor(x, y) == QColor(Qt::white);
  }
  // E, I, N, S, T: 10 + 9 + 10 + 7 + 7 pixels of the 3x5 glyphs.
  EXPECT_EQ(ink, 43);
}

// The icon at every size the theme installs: the plate fills the square, the rounded corners
// stay transparent, and the map's colours come through even at 16 pixels.
TEST(AppIcon, EverySizeShowsThePlateWithClearCorners) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage icon = DrawAppIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    // Both flags stay set once one pixel qualifies, so the test asks only that each colour appears
    // somewhere, which a 16 pixel icon can still meet.
    bool blue = false, green = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb p = icon.pixel(x, y);
        blue = blue || (qBlue(p) > 150 && qRed(p) < 90);
        green = green || (qGreen(p) > 130 && qRed(p) < 120 && qBlue(p) < 90);
      }
    }
    EXPECT_TRUE(blue && green);
  }
}

// The SVG is one well-formed document of 256 by 256 units whose map is clipped to its corners.
TEST(AppIcon, SvgIsWellFormed) {
  QXmlStreamReader xml(AppIconSvg());
  int elements = 0;
  bool clipped = false;
  while (!xml.atEnd()) {
    // atEnd also turns true after a parse error, so the loop ends on broken XML too; hasError
    // afterwards tells the two apart.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (++elements == 1) {
      EXPECT_EQ(xml.name(), QLatin1String("svg"));
      EXPECT_EQ(xml.attributes().value("viewBox"), QLatin1String("0 0 256 256"));
    }
    clipped = clipped || xml.attributes().value("clip-path") == QLatin1String("url(#map)");
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // A lone svg element would be well formed as well; the count makes sure there is a drawing
  // inside it.
  EXPECT_GT(elements, 20);
  EXPECT_TRUE(clipped);
}

}  // namespace
}  // namespace brindle::art
