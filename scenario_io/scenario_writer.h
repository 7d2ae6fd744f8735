#pragma once
// Saves the model as a scenario file. The file starts from the text the scenario was loaded from
// (Scenario::LoadedText), so the packed map and every section the editor does not own pass
// through; the owned sections are written again, and a value the user did not change goes out as
// it was read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// Writes the model to path, replacing the file only by a complete new one, and makes path the
// ScenarioPath. An object or cell trigger naming a trigger past the end of TriggerList, or a
// refused write stops the save: false with the reason in error, and the file at path stays as it
// was.
bool SaveScenario(Scenario& s, const Catalogue& c, const std::filesystem::path& path,
                  Feedback& feedback, std::string* error);

// The text SaveScenario writes, built from levelText (the scenario's LoadedText); none when a
// reference is past the end of TriggerList.
std::optional<std::string> ScenarioText(const Scenario& s, const Catalogue& c,
                                        std::string_view levelText, std::string* error);

// "Import Map...": the packed map of the chosen file, decoded for the view, with the data lines
// the next save writes in place of the open scenario's. Nothing is written to disk: the import
// is an edit like any other and can be undone. A section the chosen file lacks keeps current's.
// None, with the reason, when the file cannot be read or holds no packed section.
std::optional<ImportedMap> ReadImportedMap(const std::filesystem::path& chosen,
                                           const Scenario& current, const Catalogue& c,
                                           std::string* error);

}  // namespace brindle
