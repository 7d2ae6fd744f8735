// Shows the Scenario Explorer on its own, as the main window would, to look at it by hand:
// explorer_demo FOLDER [FILE|-] [HELP_TOPIC]. With FILE the file is selected with the preview
// ticked.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "app/help_window.h"
#include "app/qt_feedback.h"
#include "app/scenario_explorer.h"
#include "mapview/picture_source.h"
#include "model/game_catalogue.h"
#include "scenario_io/catalogue_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: explorer_demo FOLDER [FILE] [help]\n");
    return 2;
  }
  brindle::QtFeedback feedback(nullptr, nullptr);
  brindle::Catalogue catalogue;
  if (!brindle::LoadCatalogue(
          catalogue, std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat")) {
    return 1;
  }
  brindle::PreparedArt art;
  brindle::ResourcePictureSource pictures;
  brindle::HelpWindow help;
  brindle::ScenarioExplorer explorer(
      {catalogue, feedback, art, pictures, [&](int topic) { help.ShowHelpTopic(topic); }, {}});
  explorer.ShowAtDirectory(argv[1]);
  if (argc > 2 && std::string(argv[2]) != "-") {
    explorer.PreviewCheck->setChecked(true);
    // As a user would: type the name and press Enter.
    QTimer::singleShot(300, [&] {
      explorer.FileNameEdit->setText(QString::fromLocal8Bit(argv[2]));
      explorer.fileNameEntered();
    });
  }
  if (argc > 3) help.ShowHelpTopic(std::atoi(argv[3]));
  if (explorer.exec() == QDialog::Accepted) std::printf("%s\n", explorer.ScenarioPath().c_str());
  return 0;
}
