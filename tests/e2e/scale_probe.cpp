// scale-probe: the device pixel ratio Qt 6 gives the primary screen, and the scale the hack
// reads over xcb from the same display and environment, on one line: "QT OURS". Fails, printing
// nothing, when the read leaves its connection closed.

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/display_scale.h"
#include "platform/x11/xcb_replies.h"

int main(int argc, char** argv) {
  const kaleidra::ScreenConnection opened = kaleidra::ConnectToScreen();
  const double ours =
      kaleidra::DesktopDpi(kaleidra::ReadXDesktop(opened.connection, opened.number), &std::getenv) /
      kaleidra::kStandardDpi;
  // The program asks more on the connection it read the scale on: the read must leave it open.
  if (opened.connection == nullptr || xcb_connection_has_error(opened.connection)) return 1;
  xcb_disconnect(opened.connection);
  QGuiApplication app(argc, argv);
  std::printf("%.6g %.6g\n", QGuiApplication::primaryScreen()->devicePixelRatio(), ours);
  return 0;
}
