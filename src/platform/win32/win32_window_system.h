#pragma once
// USER32, KERNEL32 and the common dialogs, behind the portable window-system interface.

#include <windows.h>

#include "platform/window_system.h"

namespace kaleidra::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  Win32WindowSystem() = default;
  ~Win32WindowSystem() override;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  std::string CommandLine() override;
  std::string ModulePath() override;
  std::string ForegroundWindowClass() override;
  NativeWindow FindWindowByTitle(std::string_view className, std::string_view title) override;
  bool WindowRect(NativeWindow window, PixelRect& rect) override;
  void SetParentWindow(NativeWindow child, NativeWindow parent) override;
  void MakeTopmost(NativeWindow window) override;
  ScreenMetrics Screen() override;
  void ShowMessageBox(std::string_view text, std::string_view title) override;
  Colour ChooseColour(Colour held) override;
  void StartProcess(const std::string& program, const std::vector<std::string>& arguments) override;
  // A named mutex of the log-on session, held until the process ends.
  bool ClaimSaverRun(bool relaunch) override;
  // Waits until the process last started says that it holds the screen (AnnounceScreenHeld),
  // and 50 ms more, or until it has ended, or 15 seconds have passed. Only messages other threads
  // send are handled meanwhile, so that no timer or key of this saver runs and it takes nothing
  // back from its successor.
  void HandOverScreen() override;
  void DoEvents() override;

 private:
  HANDLE saverRun_ = nullptr;
  HANDLE lastStarted_ = nullptr;
};

// A saver's word to the one it replaces, once it is in front, topmost and has the keyboard.
void AnnounceScreenHeld();

// The arguments of a Windows command line: what follows the program's name and the one blank
// after it. Further blanks are kept.
std::wstring ArgumentsOf(std::wstring_view commandLine);
// One argument as the C runtime reads it back: quoted when it holds blanks or quotes.
std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace kaleidra::win32
