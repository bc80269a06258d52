// kaleidra: the native Linux program. The portable program decides everything; this builds its
// services on Qt and X11 and runs the event loop until no window is loaded.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/password_primitives.h"
#include "platform/qt/close_signals.h"
#include "platform/qt/desktop_arguments.h"
#include "platform/qt/hack_mode.h"
#include "platform/qt/ini_settings_store.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_window_system.h"
#include "startup/program.h"

int main(int argc, char** argv) {
  using namespace kaleidra;
  const DesktopCommand desktop = ParseDesktopCommand(argc, argv);
  if (const std::optional<int> status = AnswerWithoutDisplay(desktop)) return *status;
  // Qt would abort without a display; say so instead.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr) {
    std::fputs("kaleidra: no display; run it under xvfb-run, or paint with kaleidra-render\n",
               stderr);
    return 1;
  }
  if (desktop.action == DesktopCommand::Action::Hack) return RunHack(desktop.window, argv[0]);
  const std::string commandLine = JoinedArguments(argc, argv);
  // Qt sees no arguments: the command line is the program's alone, and a stray "-platform"
  // must not make Qt abort.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  QApplication::setApplicationName("Kaleidra");
  QApplication::setQuitOnLastWindowClosed(false);
  InstallLook(app);

  IniSettingsStore store(UserConfigDirectory());
  QtForms forms;
  QtWindowSystem windows(forms, commandLine);
  Program program(Services{store, windows, forms, SystemPasswordPrimitives()});
  CloseSignals closeSignals([&forms] { forms.CloseAllFromOutside(); });

  program.Start();
  const int status = forms.Empty() ? 0 : QApplication::exec();
  forms.Shutdown();
  return status;
}
