#pragma once
// One QApplication for a test program, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise, with the program's look.

#include <QApplication>

#include "platform/qt/qt_look.h"

namespace kaleidra {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "kaleidra-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // A test that runs on a real X server says so.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* created = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallLook(*created);
    InstallJapaneseTranslation(*created);
    return created;
  }();
  return *app;
}

}  // namespace kaleidra
