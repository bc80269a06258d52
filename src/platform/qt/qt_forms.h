#pragma once
// The loaded windows of the process, in the order they were loaded. Keys reach a window through
// one application-wide filter (so that a window sees every key whichever of its controls has the
// focus); the process's event loop ends when the last window has been unloaded.

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11.h"

namespace kaleidra {

class QtForms : public Forms, private QObject {
 public:
  QtForms();
  ~QtForms() override;

  Window& Load(const WindowLayout& layout, WindowEvents& events) override;
  Window* Find(std::string_view name) override;
  void Unload(std::string_view name) override;

  // A close that the program did not ask for: the window manager's, a signal's, the end of a
  // parent window. It runs QueryUnload and Unload once, like Unload.
  void CloseFromOutside(std::string_view name);
  void CloseAllFromOutside();
  QtWindow* FindByHandle(NativeWindow handle);
  bool Empty() const { return windows_.empty(); }
  // A loaded window holds the screen: every other window goes above it, past the window manager.
  bool ScreenHeld() const;
  // A successor has been started: a window that holds the screen keeps it until that one has it.
  void HandOverHeldScreen();
  // Deletes every window's widgets; call before QApplication goes.
  void Shutdown();

  // Activate runs when a window becomes the active one of this program, as on Windows:
  // not again when the program itself comes back to the front.
  void Activated(QtWindow& window);
  void Deactivated(QtWindow& window);
  // The window of ours that is active now, or "".
  std::string_view ActiveName() const { return active_; }
  // The frame the window manager last gave a window of ours, the best guess for the next one.
  std::optional<QMargins> FrameSeen() const { return frameSeen_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  QtWindow* FindLoaded(std::string_view name);
  void ReturnFocusTo(std::string_view name);

  std::vector<std::unique_ptr<QtWindow>> windows_;
  std::vector<std::unique_ptr<QtWindow>> retired_;
  std::vector<std::string> unloading_;
  std::string active_;
  std::optional<QMargins> frameSeen_;
  FrameExtentsWatch frames_{[this](std::uint32_t window) {
    QtWindow* changed = FindByHandle(window);
    if (changed == nullptr) return;
    changed->FrameExtentsChanged();
    if (const std::optional<QMargins> frame = changed->KnownFrame(); frame && !frame->isNull()) {
      frameSeen_ = frame;
    }
  }};
};

}  // namespace kaleidra
