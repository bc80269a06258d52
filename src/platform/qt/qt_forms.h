#pragma once
// The loaded windows of the process on Qt. Keys reach a window through one application-wide
// filter (so that a window sees every key whichever of its controls has the focus); quitting
// ends the process's event loop.

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/form_set.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11.h"

namespace kaleidra {

class QtForms final : private NativeWindowFactory, public FormSet, private QObject {
 public:
  QtForms();
  ~QtForms() override;

  // A close that the program did not ask for: the window manager's, a signal's, the end of a
  // parent window. It runs QueryUnload and Unload once, like Unload.
  void CloseFromOutside(std::string_view name) { Unload(name); }
  void CloseAllFromOutside() { UnloadAll(); }
  QtWindow* FindByHandle(NativeWindow handle);
  // A successor has been started: a window that holds the screen keeps it until that one has it.
  void HandOverHeldScreen();
  // Deletes every window's widgets; call before QApplication goes.
  void Shutdown();

  // The frame the window manager last gave a window of ours, the best guess for the next one.
  std::optional<QMargins> FrameSeen() const { return frameSeen_; }

 private:
  std::unique_ptr<NativeForm> MakeForm(const WindowLayout& layout, WindowEvents& events,
                                       bool aboveHeldScreen) override;
  void Quit() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  std::vector<QtWindow*> Windows() const;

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
