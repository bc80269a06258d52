// The least a Qt 6 program does to put a black full-screen window on the display: what
// benchmarks/linux-startup holds `kaleidra /s` against. With "look" it first installs the
// program's look (Japanese translation, font substitutions, style), to show what that costs.
//   bare_qt_window [look]

#include <QApplication>
#include <QWidget>
#include <cstring>

#include "platform/qt/qt_look.h"

int main(int argc, char** argv) {
  const bool look = argc > 1 && std::strcmp(argv[1], "look") == 0;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (look) kaleidra::InstallLook(app);
  QWidget window;
  window.setWindowTitle("SCREEN");
  window.setStyleSheet("background: black");
  window.showFullScreen();
  return QApplication::exec();
}
