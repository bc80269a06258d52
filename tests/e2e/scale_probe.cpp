// scale-probe: the device pixel ratio Qt 6 gives the primary screen, and the scale the hack
// reads over xcb from the same display and environment, on one line: "QT OURS".

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/display_scale.h"

int main(int argc, char** argv) {
  const double ours =
      kaleidra::DesktopDpi(kaleidra::ReadXDesktop(), &std::getenv) / kaleidra::kStandardDpi;
  QGuiApplication app(argc, argv);
  std::printf("%.6g %.6g\n", QGuiApplication::primaryScreen()->devicePixelRatio(), ours);
  return 0;
}
