#pragma once
// One QApplication for a test program, on the offscreen platform, with the program's look.

#include <QApplication>

#include "platform/qt/qt_look.h"

namespace kaleidra {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "kaleidra-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* created = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallLook(*created);
    InstallJapaneseTranslation(*created);
    return created;
  }();
  return *app;
}

}  // namespace kaleidra
