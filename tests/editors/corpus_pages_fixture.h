#pragma once
// The trigger and team type pages with their wizards over a corpus mission with many of both,
// loaded with its level copy in a folder of the test's own; skipped when the corpus is absent.

#include <gtest/gtest.h>

#include <filesystem>

#include "editor_test_fixture.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "scenario_io/scenario_loader.h"

namespace brindle::test {

class CorpusListPages : public EditorTest {
 protected:
  TempDir dir;
  TriggerWizardDialog triggerWizard{Links()};
  TriggerListPage triggers{Links(), triggerWizard};
  TeamTypeWizard teamWizard{Links()};
  TeamListPage teams{Links(), teamWizard};
  LoadResult loaded;

  // A fixture built on this one calls it first and returns when IsSkipped() or
  // HasFatalFailure().
  void SetUp() override {
    const std::filesystem::path file =
        CorpusDir() / "borgfriend__cncnet-ra-archive-missions__FullCollection--CMU770EA.ini";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus mission absent";
    std::filesystem::create_directory(dir / "level");
    loaded = LoadScenario(s, c, file, feedback);
    ASSERT_TRUE(loaded.FileRead) << loaded.Error;
    triggers.RefreshTriggerList();
    teams.RefreshTeamList();
  }
};

}  // namespace brindle::test
