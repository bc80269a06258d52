// The forms contract on real windows, with the messages a user's clicks, keys and closes send.

#include "forms_contract.h"

#include <windows.h>

#include "platform/win32/message_loop.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_forms.h"

namespace kaleidra::forms_contract {
namespace {

class Win32Driver {
 public:
  FormSet& Forms() { return forms_; }
  void Show(Window& window) {
    window.Show();
    win32::DoEvents();
  }
  void Hide(Window& window) {
    window.Hide();
    win32::DoEvents();
  }
  void Click(Window& window, std::string_view control) {
    SendMessageW(Control(window, control), BM_CLICK, 0, 0);
    win32::DoEvents();
  }
  void CloseFromOutside(Window& window) {
    PostMessageW(Hwnd(window), WM_CLOSE, 0, 0);
    PostMessageW(Hwnd(window), WM_CLOSE, 0, 0);
    win32::DoEvents();
  }
  // As the keyboard sends it: the key down, then the character TranslateMessage makes of it.
  void Key(Window& window, std::string_view control, KeyStroke key) {
    window.SetFocus(control);
    PostMessageW(Control(window, control), WM_KEYDOWN, static_cast<WPARAM>(key.keyCode), 1);
    win32::DoEvents();
  }

 private:
  static HWND Hwnd(const Window& window) { return reinterpret_cast<HWND>(window.Handle()); }
  // Each control of the contract's layout is found by its caption, the text box by its class.
  static HWND Control(const Window& window, std::string_view name) {
    for (const ControlLayout& control : kControls) {
      if (control.name != name) continue;
      if (control.kind == ControlKind::TextBox) {
        return FindWindowExW(Hwnd(window), nullptr, L"Edit", nullptr);
      }
      return FindWindowExW(Hwnd(window), nullptr, nullptr, win32::Widen(control.caption).c_str());
    }
    return nullptr;
  }

  win32::Win32Forms forms_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FormsContract, Win32Driver);

}  // namespace
}  // namespace kaleidra::forms_contract
