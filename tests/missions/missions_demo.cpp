// Not a test: draws every page of the statistics window and the Scenario Manager for a mission
// into PNG files, after installing it into a game folder of the caller's choice, to look at.
//   missions_demo SCENARIO OUTDIR GAMEDIR
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"
#include "scenario_io/catalogue_file.h"
#include "scenario_io/scenario_loader.h"

namespace {

// Stands in for the person at the program: each box is printed and answered with Yes at once, so
// the drawing runs through without waiting for a click. Stages and progress are dropped.
struct PrintedFeedback : brindle::Feedback {
  int ShowBox(std::string_view caption, std::string_view text, int) override {
    // A string_view need not end in a zero byte, so the length goes along as the precision, which
    // printf expects to be an int.
    std::printf("box %.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                text.data());
    return brindle::kButtonYes;
  }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

void Grab(QWidget& window, QTabWidget* pages, const QString& name, const QString& outDir) {
  for (int i = 0; i < pages->count(); ++i) {
    // The grab draws the window as it stands, with only the current page showing, so each page is
    // brought to the front first. The index ends up in the file name, as in stats_0.png.
    pages->setCurrentIndex(i);
    window.grab().save(outDir + "/" + name + "_" + QString::number(i) + ".png");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the arguments are counted, because Qt takes its own switches out of argc and argv.
  // It also has to exist before any widget does.
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  namespace fs = std::filesystem;
  const fs::path outDir(argv[2]), gameDir(argv[3]);
  brindle::Catalogue tables;
  PrintedFeedback feedback;
  if (!brindle::LoadCatalogue(tables, fs::path(BRINDLE_SOURCE_DIR) / "resources/init.dat")) {
    return 1;
  }
  auto scenario = std::make_unique<brindle::Scenario>();
  brindle::LoadScenario(*scenario, tables, argv[1], feedback);

  brindle::StatisticsLinks statsLinks{*scenario, tables, feedback, outDir / "init.dat"};
  statsLinks.CurrentOptions = [&] {
    return brindle::ProgramOptions{gameDir.string() + "/", outDir.string(), "/usr/bin/rules"};
  };
  statsLinks.GoToCell = [](int cell) { std::printf("go to cell %d\n", cell); };
  brindle::StatisticsWindow stats(std::move(statsLinks));
  stats.FillPages();
  stats.show();
  Grab(stats, stats.Pages, "stats", QString::fromStdString(outDir.string()));

  brindle::ScenarioManagerLinks managerLinks{*scenario, tables, feedback};
  managerLinks.GameDir = [&] { return gameDir.string() + "/"; };
  brindle::ScenarioManager manager(std::move(managerLinks));
  manager.Prepare();
  // Each @ is a line break in the preview, so two of them leave a blank line between the
  // sentences.
  manager.InstructionEdits[0]->setText(
      "Take the bridge@@Then hold it until the convoy is through.");
  manager.InstructionEdits[1]->setText("Watch for submarines.");
  // Clicking a side fills the level list with that side's levels, so it comes before a row is
  // picked, and confirm() then installs to the row picked.
  manager.SideGroup->button(brindle::kSideSoviets)->click();
  manager.LevelList->setCurrentItem(manager.LevelList->topLevelItem(2));
  manager.confirm();
  // Switches the list to the custom briefings, which addBriefing() extends with the text in the
  // edit field.
  manager.BriefingGroup->button(1)->click();
  manager.BriefingEdit->setText("Hold the bridge");
  manager.addBriefing();
  manager.BriefingEdit->setText("The convoy has arrived");
  manager.addBriefing();
  manager.show();
  Grab(manager, manager.Pages, "manager", QString::fromStdString(outDir.string()));
  return 0;
}
