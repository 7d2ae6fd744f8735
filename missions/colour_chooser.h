#pragma once
// A drop-down of colours with swatches, as the options choose the map's mark colours: the
// sixteen standard colours, the current one when it is none of them, and "Other..." for any.

#include <QColor>
#include <QComboBox>
#include <cstdint>
#include <functional>

namespace brindle {

// Windows colour values are 0x00BBGGRR.
QColor ColourFromWindowsValue(uint32_t value);
uint32_t WindowsValueOfColour(const QColor& colour);

class ColourChooser : public QComboBox {
  Q_OBJECT

 public:
  explicit ColourChooser(QWidget* parent = nullptr);

  void SetColour(uint32_t windowsValue);
  uint32_t Colour() const;
  // Asks for any colour; tests and other platforms may answer instead of the colour dialog.
  std::function<QColor(const QColor& initial)> AskColour;

 private:
  void Chosen(int index);
  void ShowCustom(uint32_t windowsValue);
  int customIndex_ = -1;
  int current_ = 0;
};

}  // namespace brindle
