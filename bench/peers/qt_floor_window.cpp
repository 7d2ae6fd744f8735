// The least a Qt Widgets program does to show a titled main window: the floor under every Qt
// start-up here, ours and Tiled's alike.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Qt floor - main window");
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
