#pragma once
// The window system as the program sees it on Linux: Qt for the screen, the message box, the
// colour picker and the pass over pending events; X11 for windows of other programs (the one in
// front, finding one by title, the host window of a preview); the program file of the start to
// start a process.

#include <QSocketNotifier>
#include <QWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_forms.h"
#include "platform/window_system.h"
#include "platform/x11/x11_connection.h"

namespace kaleidra {

class QtWindowSystem : public WindowSystem {
 public:
  // commandLine: the program's arguments joined by blanks, as the Windows host passes them.
  // The connection is the caller's, made before Qt so that the desktop's scale is read on it.
  QtWindowSystem(QtForms& forms, std::string commandLine, X11Connection& x11);
  ~QtWindowSystem() override;

  std::string CommandLine() override { return commandLine_; }
  std::string ModulePath() override;
  std::string ForegroundWindowClass() override;
  NativeWindow FindWindowByTitle(std::string_view className, std::string_view title) override;
  bool WindowRect(NativeWindow window, PixelRect& rect) override;
  // A window of ours goes inside the other; when that window goes, ours is closed as from
  // outside. A parent that does not exist closes ours at once, since nothing could show it.
  void SetParentWindow(NativeWindow child, NativeWindow parent) override;
  void MakeTopmost(NativeWindow window) override;
  ScreenMetrics Screen() override;
  void ShowMessageBox(std::string_view text, std::string_view title) override;
  Colour ChooseColour(Colour held) override;
  void StartProcess(const std::string& program, const std::vector<std::string>& arguments) override;
  void DoEvents() override;

 private:
  void CloseLater(std::string name);
  void TakeServerEvents();

  QtForms& forms_;
  std::string commandLine_;
  X11Connection& x11_;
  std::unique_ptr<QSocketNotifier> serverEvents_;
  // Host windows and the name of our window inside each.
  std::map<std::uint32_t, std::string> children_;
  // Qt's stand-ins for the host windows; they must outlive the windows put inside them.
  std::vector<QWindow*> hosts_;
};

// The arguments after the program's name, joined by single blanks.
std::string JoinedArguments(int argc, char** argv);

}  // namespace kaleidra
