#pragma once
// Object pictures: the five unit picture lists, the terrain objects, the overlays and the
// chooser icons of the toolbar. Neutral colours: owners are shown elsewhere.

#include <QImage>

#include "art_inputs.h"
#include "paint_kit.h"

namespace brindle::art {

struct ListSpec {
  const char* Name;
  int Width, Height, Count;
};
// Lists 1..5 (unit lists), 6 the terrain objects, 7 the overlays.
const ListSpec& ListOf(int number);

// The list as a strip: picture i at x = i * width.
QImage DrawUnitList(int number, const ArtInputs& inputs);
QImage DrawTreeList(const ArtInputs& inputs, const Palette& palette);
QImage DrawOverlayList();
// The chooser icons of one kind (1..4), 31 by 19 each, one per type of that kind.
QImage DrawChooser(int kind, const ArtInputs& inputs);

}  // namespace brindle::art
