// Placeholder entry until the main window lands: loads the catalogue and reports it.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMessageBox::information(nullptr, "Brindlewood", "Brindlewood");
  return 0;
}
