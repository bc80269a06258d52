#include "platform/win32/message_loop.h"

#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window.h"

namespace kaleidra::win32 {
namespace {

bool IsEnterOrEsc(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

// Returns true when the message has been handled here.
bool HandleKey(MSG& msg, Win32Window& form) {
  if (msg.message == WM_KEYDOWN) {
    const int key = static_cast<int>(msg.wParam);
    form.Owner().Deliver(form, "KeyDown",
                         [control = form.ControlNameOf(msg.hwnd), key](WindowEvents& e) {
                           e.KeyDown(control, key);
                         });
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
    if (form.KeyPreview()) {
      const int character = static_cast<int>(msg.wParam);
      form.Owner().Deliver(form, "KeyPress",
                           [character](WindowEvents& e) { e.KeyPress(character); });
    }
    // An edit box would only beep at them.
    return !form.Alive() || IsEnterOrEsc(msg.wParam);
  }
  return false;
}

// The system's dialog (a message box, the colour picker) that the message is for, if any.
HWND SystemDialogOf(HWND hwnd) {
  HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  wchar_t name[8] = {};
  if (!root || GetClassNameW(root, name, 8) == 0 || lstrcmpW(name, L"#32770") != 0) return nullptr;
  return root;
}

// Whether the message came after the moment: a paint or a timer is made when it is taken.
bool CameAfter(const MSG& msg, DWORD moment) {
  return msg.message != WM_PAINT && msg.message != WM_TIMER &&
         static_cast<LONG>(msg.time - moment) > 0;
}

}  // namespace

void DispatchOne(MSG& msg) {
  if (Win32Window* form = Win32Window::Containing(msg.hwnd); form && form->Alive()) {
    if (HandleKey(msg, *form)) return;
    if (form->Alive() && IsDialogMessageW(form->Hwnd(), &msg)) return;
  } else if (HWND dialog = SystemDialogOf(msg.hwnd)) {
    // Taken here rather than by the dialog's own loop (from a handler that runs the events): its
    // keys still go through the dialog manager, or Enter would reach no button.
    if (IsDialogMessageW(dialog, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void DoEvents() {
  // Only what is queued now: under a flood of input the queue is never empty, and the handler
  // that runs the events (a batch that paints) would not come back until the flood ends.
  const DWORD calledAt = GetTickCount();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchOne(msg);
    if (CameAfter(msg, calledAt)) return;
  }
}

int RunMessageLoop(Win32Forms& forms) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Each message from the queue is a call from outside every handler.
    const FormSet::Call call(forms);
    DispatchOne(msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace kaleidra::win32
