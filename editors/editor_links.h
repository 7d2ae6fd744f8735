#pragma once

#include <functional>

#include "editors/param_widgets.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

enum WizardMode { kWizardNew = 1, kWizardEdit = 2, kWizardCopy = 3 };

// What the editor windows share: the open scenario, the catalogue, the message boxes and where
// a user action's step goes. ShowHelp may be empty.
struct EditorLinks {
  Scenario& Model;
  const Catalogue& Tables;
  Feedback& Messages;
  StepSink Commit;
  std::function<void(int topic)> ShowHelp;
};

}  // namespace brindle
