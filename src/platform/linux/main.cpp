// kaleidra: the native Linux program. The portable program decides everything; this builds its
// services on Qt and X11 and runs the event loop until no window is loaded.

#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/linux/desktop_arguments.h"
#include "platform/password_primitives.h"
#include "platform/posix/close_signals.h"
#include "platform/posix/ini_settings_store.h"
#include "platform/posix/program_file.h"
#include "platform/posix/saver_watcher.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_window_system.h"
#include "platform/x11/display_scale.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_cover_keeper.h"
#include "startup/command_line.h"
#include "startup/program.h"

namespace {

// The hack runs as kaleidra-hack, which loads no toolkit: beside this program in the build tree,
// else where the install puts it relative to this program. The same arguments, so the daemon
// sees the same process with the same command line.
int HandOverToHack(char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "kaleidra: cannot find the running program: %s\n",
                 error.message().c_str());
    return 1;
  }
  const std::filesystem::path beside = self.parent_path() / "kaleidra-hack";
  const std::filesystem::path installed = self.parent_path() / KALEIDRA_HACK_FROM_PROGRAM;
  ::execv(beside.c_str(), argv);
  ::execv(installed.c_str(), argv);
  std::fprintf(stderr, "kaleidra: cannot start %s\n", installed.lexically_normal().c_str());
  return 1;
}

bool NoDisplay() {
  return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
         std::getenv("QT_QPA_PLATFORM") == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kaleidra;
  // Before an upgrade can replace the file, and before the watcher forks.
  RecordProgramFile();
  const DesktopCommand desktop = ParseDesktopCommand(argc, argv);
  if (const std::optional<int> status = AnswerWithoutDisplay(desktop)) return *status;
  const bool hack = desktop.action == DesktopCommand::Action::Hack;
  const bool displayNamed = hack && !desktop.hack.canvas.display.empty();
  // Qt would abort without a display; say so instead.
  if (!displayNamed && NoDisplay()) {
    std::fputs("kaleidra: no display; run it under xvfb-run, or paint with kaleidra-render\n",
               stderr);
    return 1;
  }
  if (hack) return HandOverToHack(argv);
  const std::string commandLine = JoinedArguments(argc, argv);
  X11CoverKeeper coverKeeper;
  if (RunOfSwitch(SwitchOf(commandLine)) == Run::Saver) StartSaverWatcher(&coverKeeper);
  // Qt sees no arguments: the command line is the program's alone, and a stray "-platform"
  // must not make Qt abort.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  // One connection for the desktop's scale, which Qt must know before it starts, and for the
  // window system's questions: each connection costs the start a round of the server's.
  X11Connection x11;
  DevicePixelsForQt devicePixels(DesktopDpi(x11.Desktop(), &std::getenv));
  // Qt's accessibility bridge waits for the session bus at the first caption of a window, before
  // that window can map; with no bus running that is a start of dbus-launch. Connected while Qt
  // starts, the bus is there when the bridge asks. This thread is Qt's main thread: it asks first.
  QThread::currentThread();
  std::thread sessionBus([] { QDBusConnection::sessionBus(); });
  QApplication app(qtArgc, qtArgv);
  // Done before the variables change back: a setenv beside its getenv would be a race.
  sessionBus.join();
  devicePixels.Restore();
  QApplication::setApplicationName("Kaleidra");
  QApplication::setQuitOnLastWindowClosed(false);
  InstallLook(app);

  IniSettingsStore store(UserConfigDirectory());
  QtForms forms;
  QtWindowSystem windows(forms, commandLine, x11);
  Program program(Services{store, windows, forms, SystemPasswordPrimitives()});
  CloseSignals closeSignals([&forms] { forms.CloseAllFromOutside(); });
  QSocketNotifier closeNotifier(closeSignals.WakeFd(), QSocketNotifier::Read);
  QObject::connect(&closeNotifier, &QSocketNotifier::activated, [&] { closeSignals.Handle(); });

  program.Start();
  forms.StartupReturned();
  // After the run's window is made and shown, so that its start waits for nothing it does not show.
  InstallJapaneseTranslation(app);
  const int status = forms.Empty() ? 0 : QApplication::exec();
  forms.Shutdown();
  return status;
}
