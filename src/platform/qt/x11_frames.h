#pragma once
// What the window manager puts around our top-level windows, over Qt's own X connection: the
// frame's extents, asked for before a window is mapped so that it can be placed by its outer
// edges, and the Motif hints that say which frame functions and decorations a window has. On a
// platform other than X11 there is no frame, and every call does nothing.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace kaleidra {

struct MotifHints {
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
};

// _NET_REQUEST_FRAME_EXTENTS for a window not mapped yet; waits up to a moment for the window
// manager's answer. No margins without a window manager; nullopt when it did not answer in time.
std::optional<QMargins> RequestFrameExtents(QWidget& window);
// _NET_FRAME_EXTENTS as the window carries it now; nullopt when it carries none.
std::optional<QMargins> FrameExtents(QWidget& window);
void SetMotifHints(QWidget& window, const MotifHints& hints);
// Asks the window manager to take the window out of its maximised state, also where it never said
// the window was in it.
void RequestUnmaximise(QWidget& window);

// Calls back with the X window whose _NET_FRAME_EXTENTS changed.
class FrameExtentsWatch : public QAbstractNativeEventFilter {
 public:
  explicit FrameExtentsWatch(std::function<void(std::uint32_t)> changed);
  ~FrameExtentsWatch() override;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  std::function<void(std::uint32_t)> changed_;
  std::uint32_t atom_ = 0;
};

}  // namespace kaleidra
