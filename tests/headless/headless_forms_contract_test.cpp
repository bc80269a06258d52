// The forms contract on the headless backend, driven through its test hands.

#include "forms_contract.h"
#include "platform/headless/headless_backend.h"

namespace kaleidra::forms_contract {
namespace {

struct HeadlessDriver {
  FormSet& Forms() { return backend.forms; }
  void Show(Window& window) { window.Show(); }
  void Hide(Window& window) { window.Hide(); }
  void Click(Window& window, std::string_view control) {
    backend.forms.Click(window.Name(), control);
  }
  // Copies the name before the first close, which may take the window away. The second close goes
  // by that name alone and so may reach a window that is already gone.
  void CloseFromOutside(Window& window) {
    const std::string name(window.Name());
    backend.forms.CloseFromOutside(name);
    backend.forms.CloseFromOutside(name);
  }
  // Sends the key down before its character, to the control focused first. The copied name stays
  // usable if the key-down handler unloads the window.
  void Key(Window& window, std::string_view control, KeyStroke key) {
    const std::string name(window.Name());
    window.SetFocus(control);
    backend.forms.KeyDown(name, key.keyCode);
    backend.forms.KeyPress(name, key.character);
  }

  HeadlessBackend backend;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, FormsContract, HeadlessDriver);

}  // namespace
}  // namespace kaleidra::forms_contract
