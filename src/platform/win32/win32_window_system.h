#pragma once
// USER32, KERNEL32 and the common dialogs, behind the portable window-system interface.

#include "platform/window_system.h"

namespace kaleidra::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  std::string CommandLine() override;
  std::string ModulePath() override;
  std::string ForegroundWindowClass() override;
  NativeWindow FindWindowByTitle(std::string_view className, std::string_view title) override;
  bool WindowRect(NativeWindow window, PixelRect& rect) override;
  std::uint32_t WindowStyle(NativeWindow window) override;
  void SetWindowStyle(NativeWindow window, std::uint32_t style) override;
  void SetParentWindow(NativeWindow child, NativeWindow parent) override;
  void MakeTopmost(NativeWindow window) override;
  ScreenMetrics Screen() override;
  void ShowMessageBox(std::string_view text, std::string_view title) override;
  Colour ChooseColour(Colour held) override;
  void StartProcess(const std::string& program, const std::vector<std::string>& arguments) override;
  void DoEvents() override;
};

// The arguments of a Windows command line: what follows the program's name and the one blank
// after it. Further blanks are kept.
std::wstring ArgumentsOf(std::wstring_view commandLine);
// One argument as the C runtime reads it back: quoted when it holds blanks or quotes.
std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace kaleidra::win32
