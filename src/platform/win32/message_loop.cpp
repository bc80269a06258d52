#include "platform/win32/message_loop.h"

#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window.h"

namespace kaleidra::win32 {
namespace {

bool IsEnterOrEsc(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

// Returns true when the message has been handled here.
bool HandleKey(MSG& msg, Win32Window& form) {
  if (msg.message == WM_KEYDOWN) {
    form.Events().KeyDown(form.ControlNameOf(msg.hwnd), static_cast<int>(msg.wParam));
    if (!form.Alive()) return true;
    if (IsEnterOrEsc(msg.wParam)) {
      // Past IsDialogMessage, so that no button takes Enter or Esc for its own.
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      return true;
    }
    return false;
  }
  if (msg.message == WM_CHAR) {
    if (form.KeyPreview()) form.Events().KeyPress(static_cast<int>(msg.wParam));
    // An edit box would only beep at them.
    return !form.Alive() || IsEnterOrEsc(msg.wParam);
  }
  return false;
}

}  // namespace

void DispatchOne(MSG& msg) {
  if (Win32Window* form = Win32Window::Containing(msg.hwnd); form && form->Alive()) {
    if (HandleKey(msg, *form)) return;
    if (form->Alive() && IsDialogMessageW(form->Hwnd(), &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchOne(msg);
  }
}

int RunMessageLoop(Win32Forms& forms) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchOne(msg);
    forms.CollectUnloaded();
  }
  forms.CollectUnloaded();
  return static_cast<int>(msg.wParam);
}

}  // namespace kaleidra::win32
