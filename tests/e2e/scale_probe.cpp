// scale-probe: the device pixel ratio Qt 6 gives the primary screen, and the scale the hack
// reads over xcb from the same display and environment, on one line: "QT OURS".

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "platform/x11/display_scale.h"

int main(int argc, char** argv) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) return 1;
  const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const double ours = kaleidra::ReadDisplayScale(connection, *first);
  xcb_disconnect(connection);
  QGuiApplication app(argc, argv);
  std::printf("%.6g %.6g\n", QGuiApplication::primaryScreen()->devicePixelRatio(), ours);
  return 0;
}
