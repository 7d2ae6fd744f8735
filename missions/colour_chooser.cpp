/*
 * Keeps a fixed run of standard colours, then at most one custom colour, then "Other..." as the
 * last item, each with its value as item data. SetColour and the user's choice, which reaches
 * Chosen, both record the selection in current_, and Colour reads it from there. A colour outside
 * the standard ones goes through ShowCustom.
 */
#include "missions/colour_chooser.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <utility>

namespace brindle {
namespace {

constexpr int kOtherData = -1;  // the "Other..." item holds no colour

const std::array<std::pair<const char*, uint32_t>, 16> kStandardColours = {{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

QIcon Swatch(uint32_t value) {
  QPixmap picture(20, 12);
  picture.fill(ColourFromWindowsValue(value));
  QPainter p(&picture);
  p.setPen(Qt::black);
  // The outline covers one pixel more than the size given, so 19 by 11 frames the whole 20 by 12
  // swatch.
  p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
  return QIcon(picture);
}

}  // namespace

QColor ColourFromWindowsValue(uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

uint32_t WindowsValueOfColour(const QColor& colour) {
  return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
         static_cast<uint32_t>(colour.blue()) << 16;
}

ColourChooser::ColourChooser(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(20, 12));
  for (const auto& [name, value] : kStandardColours) {
    addItem(Swatch(value), name, QVariant::fromValue(static_cast<qlonglong>(value)));
  }
  addItem("Other...", QVariant::fromValue(static_cast<qlonglong>(kOtherData)));
  AskColour = [this](const QColor& initial) {
    return QColorDialog::getColor(initial, this, "Colour");
  };
  // activated comes only from the user's choice, so setCurrentIndex in SetColour does not call
  // Chosen again.
  connect(this, &QComboBox::activated, this, &ColourChooser::Chosen);
}

void ColourChooser::SetColour(uint32_t windowsValue) {
  windowsValue &= 0xFFFFFF;
  int found = findData(QVariant::fromValue(static_cast<qlonglong>(windowsValue)));
  if (found < 0 || found == customIndex_) {
    ShowCustom(windowsValue);
    found = customIndex_;
  }
  current_ = found;
  setCurrentIndex(found);
}

uint32_t ColourChooser::Colour() const {
  // Reads current_ and not the box's own index, which stands on "Other..." with data -1 while the
  // dialog is open.
  return static_cast<uint32_t>(itemData(current_).toLongLong());
}

void ColourChooser::ShowCustom(uint32_t windowsValue) {
  const QVariant data = QVariant::fromValue(static_cast<qlonglong>(windowsValue));
  const QString name = ColourFromWindowsValue(windowsValue).name().toUpper();
  if (customIndex_ < 0) {
    // The first custom colour takes index 16 and moves "Other..." to 17; the standard items keep
    // their indexes.
    customIndex_ = count() - 1;  // before "Other..."
    insertItem(customIndex_, Swatch(windowsValue), name, data);
  } else {
    setItemIcon(customIndex_, Swatch(windowsValue));
    setItemText(customIndex_, name);
    setItemData(customIndex_, data);
  }
}

void ColourChooser::Chosen(int index) {
  if (itemData(index).toLongLong() != kOtherData) {
    current_ = index;
    return;
  }
  // An empty AskColour counts as a cancelled dialog; either way the previous item is shown again.
  QColor picked = AskColour ? AskColour(ColourFromWindowsValue(Colour())) : QColor();
  if (picked.isValid()) {
    SetColour(WindowsValueOfColour(picked));
  } else {
    setCurrentIndex(current_);
  }
}

}  // namespace brindle
