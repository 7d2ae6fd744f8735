// The editor's entry: records the program folder, reads the catalogue, prepares the pictures and
// reports what it read until the main window takes over.
#include <QApplication>
#include <QMessageBox>

#include "app/progress_window.h"
#include "app/qt_feedback.h"
#include "mapview/tile_atlas.h"
#include "model/game_catalogue.h"

namespace {

QString CatalogueSummary(const brindle::Catalogue& c, const std::filesystem::path& dir) {
  int types = 0;
  for (const auto& t : c.ObjectTypeTable) types += t.Kind != brindle::kKindNone;
  return QString("Catalogue read from %1init.dat:\n%2 countries, %3 object types, %4 unit orders,\n"
                 "%5 trigger events, %6 trigger actions, %7 team actions, %8 campaign levels,\n"
                 "%9 terrain template pictures.")
      .arg(QString::fromStdString(dir.string()))
      .arg(c.HouseTable.size())
      .arg(types)
      .arg(c.CommandTable.size())
      .arg(c.EventTypeTable.size())
      .arg(c.ActionTypeTable.size())
      .arg(c.TeamActionTable.size())
      .arg(c.LevelTable.size())
      .arg(c.GraphicsTable.size());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Brindlewood");
  const std::filesystem::path programDir =
      brindle::ProgramDirFor(QCoreApplication::applicationFilePath().toStdString());

  brindle::TForm3 progress;
  brindle::QtFeedback feedback(nullptr, &progress);
  brindle::Catalogue catalogue;
  if (!brindle::LoadCatalogue(catalogue, programDir / "init.dat", feedback)) return 0;
  auto view = std::make_unique<brindle::MapViewState>();
  brindle::ResourcePictureSource pictures;
  if (!brindle::BuildTileAtlas(*view, catalogue, pictures, feedback)) return 0;
  progress.SetBackground(view->Hintergr);

  QMessageBox::information(nullptr, "Brindlewood", CatalogueSummary(catalogue, programDir));
  return 0;
}
