#pragma once
// The map picture and the preview as whole images, for batch use without a window.
// Labels need a QGuiApplication (the offscreen platform will do); without one they are left out.

#include <QImage>

#include "mapview/map_view_state.h"
#include "mapview/picture_source.h"
#include "mapview/theater_art.h"
#include "model/display_options.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// MapPicture as a full redraw draws it with the given filters, from prepared pictures; null
// when the scenario's theater is not prepared.
QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        const PreparedArt& art,
                        const ViewFilters& filters = {true, true, true, true},
                        const DisplayOptions& options = {});

// The same, preparing the scenario's theater first; null when its pictures cannot be prepared
// (the failure box has been shown).
QImage RenderMapPicture(const Scenario& scenario, const Catalogue& catalogue,
                        PictureSource& pictures, Feedback& feedback,
                        const ViewFilters& filters = {true, true, true, true},
                        const DisplayOptions& options = {});

// The explorer's 384 by 384 preview of the scenario's own map (CellGrid and OverlayGrid), its
// map rectangle framed in red; null when the pictures cannot be prepared.
QImage RenderPreviewPicture(const Scenario& scenario, const Catalogue& catalogue,
                            PictureSource& pictures, Feedback& feedback);

}  // namespace brindle
