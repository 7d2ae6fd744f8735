/*
 * Builds horizontal strips of equal cells for units, terrain objects, overlays and chooser icons.
 * Each cell is drawn on its own transparent image and then copied to its index times the cell
 * width. Unit strips look objects up by picture list and image index, chooser strips by kind and
 * number. An object that is not found still gets a cell, marked with "#" and a number, so the
 * positions of the others never shift.
 */
#include "object_art.h"

#include <QPainterPath>
#include <array>
#include <cmath>
#include <memory>

#include "shapes.h"

namespace brindle::art {
namespace {

// The position is the list number, with an empty entry at 0 so that lists start at 1 as in the
// catalogue. The numbers are width, height and count: ULIST1 makes a strip 24 * 68 = 1632 pixels
// wide.
constexpr std::array<ListSpec, 8> kLists{{{"", 0, 0, 0},
                                          {"ULIST1", 24, 24, 68},
                                          {"ULIST2", 48, 48, 22},
                                          {"ULIST3", 72, 72, 3},
                                          {"ULIST4", 72, 48, 7},
                                          {"ULIST5", 24, 48, 10},
                                          {"TREELIST", 96, 72, 26},
                                          {"OVERLAYLIST", 24, 24, 21}}};
// Indexed by kind minus one. The counts are fixed here, so a catalogue with missing entries does
// not shorten a strip.
constexpr std::array<int, 5> kChooserCounts{22, 26, 6, 61, 0};

// The index counts from 0 and ImageIndex from 1, so index 0 finds ImageIndex 1. Where several
// objects share a picture, the first one read gives the label. The pointer refers into
// inputs.Objects and lasts only while that vector is unchanged.
const ObjectEntry* FindPicture(const ArtInputs& inputs, int list, int index) {
  for (const ObjectEntry& e : inputs.Objects) {
    if (e.ImageList == list && e.ImageIndex == index + 1) return &e;
  }
  return nullptr;
}

const ObjectEntry* FindType(const ArtInputs& inputs, int kind, int number) {
  for (const ObjectEntry& e : inputs.Objects) {
    if (e.Kind == kind && e.Number == number) return &e;
  }
  return nullptr;
}

// The offset uses the picture's own width, so all pictures of a strip must be equally wide.
void Place(QImage& strip, const QImage& picture, int index) {
  QPainter p(&strip);
  p.drawImage(index * picture.width(), 0, picture);
}

QImage UnitPicture(const ObjectEntry* entry, int width, int height, int index, bool label) {
  QImage image = Blank(width, height);
  std::string text = entry ? entry->Ident : "#" + std::to_string(index + 1);
  // The 8 matches the rows the label takes: in a picture 24 high, its outline begins at row 16.
  DrawObjectShape(image, entry ? entry->Kind : 0, text, label ? 8 : 0);
  if (label) DrawLabelBottom(image, text, 0, width, height - 1);
  return image;
}

// The part of a picture that is not transparent; the whole picture when it is empty.
QRect Content(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    }
  }
  return box.isEmpty() ? image.rect() : box;
}

// The type's shape enlarged to the icon's height, its ident beside it.
QImage ChooserIcon(const ObjectEntry* entry, int kind, int number) {
  QImage icon = Blank(31, 19);
  icon.fill(QColor(24, 26, 30));
  std::string text = entry ? entry->Ident : "#" + std::to_string(number);
  int w = 24, h = 24;
  // The list number comes from catalogue data, so it is checked before it indexes kLists; other
  // values keep the 24 by 24 default.
  if (entry && entry->ImageList >= 1 && entry->ImageList <= 5) {
    w = kLists[static_cast<size_t>(entry->ImageList)].Width;
    h = kLists[static_cast<size_t>(entry->ImageList)].Height;
  }
  QImage shape = Blank(w, h);
  DrawObjectShape(shape, entry ? entry->Kind : kind, text, 0);
  QImage part = shape.copy(Content(shape));
  // Cropping first lets a small shape fill the icon. Content of 48 by 24 scales to 14 by 7 and is
  // centred at 1, 6.
  QImage fitted = part.scaled(14, 17, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&icon);
  p.drawImage(1 + (14 - fitted.width()) / 2, 1 + (17 - fitted.height()) / 2, fitted);
  p.end();
  std::string shown = text.substr(0, 4);
  // Four letters are 15 wide and start at 15, so the last ends at column 29 and its outline takes
  // column 30, the icon's last.
  DrawLabel(icon, shown, 30 - LabelWidth(shown), 7);
  return icon;
}

}  // namespace

// The number must be 0 to 7, as the array access does not check it.
const ListSpec& ListOf(int number) { return kLists[static_cast<size_t>(number)]; }

QImage DrawUnitList(int number, const ArtInputs& inputs) {
  const ListSpec& spec = ListOf(number);
  QImage strip = Blank(spec.Width * spec.Count, spec.Height);
  for (int i = 0; i < spec.Count; ++i) {
    Place(strip, UnitPicture(FindPicture(inputs, number, i), spec.Width, spec.Height, i, true), i);
  }
  return strip;
}

QImage DrawTreeList(const ArtInputs& inputs, const Palette& palette) {
  const ListSpec& spec = ListOf(6);
  QImage strip = Blank(spec.Width * spec.Count, spec.Height);
  for (int i = 0; i < spec.Count; ++i) {
    // Without a readable catalogue the list is empty, and each terrain object is drawn from an
    // empty ident and its index.
    std::string ident = static_cast<size_t>(i) < inputs.TerrainIdents.size()
                            ? inputs.TerrainIdents[static_cast<size_t>(i)]
                            : std::string();
    QImage picture = Blank(spec.Width, spec.Height);
    DrawTerrainObject(picture, ident, i, palette);
    Place(strip, picture, i);
  }
  return strip;
}

QImage DrawOverlayList() {
  const ListSpec& spec = ListOf(7);
  QImage strip = Blank(spec.Width * spec.Count, spec.Height);
  for (int code = 0; code < spec.Count; ++code) {
    QImage picture = Blank(spec.Width, spec.Height);
    DrawOverlay(picture, code);
    Place(strip, picture, code);
  }
  return strip;
}

QImage DrawChooser(int kind, const ArtInputs& inputs) {
  int count = kChooserCounts[static_cast<size_t>(kind - 1)];
  QImage strip = Blank(31 * count, 19);
  for (int n = 0; n < count; ++n) Place(strip, ChooserIcon(FindType(inputs, kind, n), kind, n), n);
  return strip;
}

}  // namespace brindle::art
