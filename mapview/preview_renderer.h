#pragma once
// The Scenario Explorer's 384 by 384 preview: three pixels per cell, the map rectangle framed.
// It draws into a picture of its own and never reads the open scenario.

#include <QImage>

#include "mapview/theater_art.h"
#include "model/scenario_model.h"

namespace brindle {

constexpr int kPreviewPixels = 384;

// A black 384 by 384 picture to draw the preview into.
QImage NewPreviewPicture();
// Clears the preview and tiles the theater's background over it.
void PaintPreviewBackground(QImage& target, const TheaterArt& art);
// Each cell's template tile shrunk to 8 by 8 at (column * 3, row * 3); later cells cover the
// lower right of earlier ones, so each shows as a 3 by 3 patch. Template 255 is left out.
void DrawPreviewTerrain(QImage& target, const TheaterArt& art, const CellGridArray& grid);
// Overlays show as 3 by 3 squares in the mean colour of their picture.
void DrawPreviewOverlays(QImage& target, const TheaterArt& art, const OverlayGridArray& overlays);
// The whole preview of a document: its theater's background, terrain and overlays. Nothing
// but black when that theater is not prepared (EnsureTheaterArt).
void DrawPreview(QImage& target, const ScenarioPreview& preview, const PreparedArt& art);
inline Theater TheaterOf(const ScenarioPreview& preview) {
  return preview.Snow ? Theater::Snow : Theater::Temperate;
}
// Red outline three pixels wide around the map rectangle given in cells.
void DrawPreviewFrame(QImage& target, int x, int y, int width, int height);

}  // namespace brindle
