// The least a Qt 6 program does to put a black full-screen window on the display: what
// benchmarks/linux-startup holds `kaleidra /s` against. With "look" it first installs the
// program's look (font substitutions, style), with "icon" it gives the window the program's icon,
// to show what each costs.
//   bare_qt_window [look] [icon]

#include <QApplication>
#include <QWidget>
#include <cstring>

#include "platform/qt/qt_look.h"

int main(int argc, char** argv) {
  bool look = false;
  bool icon = false;
  for (int i = 1; i < argc; ++i) {
    look = look || std::strcmp(argv[i], "look") == 0;
    icon = icon || std::strcmp(argv[i], "icon") == 0;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (look) kaleidra::InstallLook(app);
  QWidget window;
  if (icon) window.setWindowIcon(kaleidra::ProgramIcon());
  window.setWindowTitle("SCREEN");
  window.setStyleSheet("background: black");
  window.showFullScreen();
  return QApplication::exec();
}
