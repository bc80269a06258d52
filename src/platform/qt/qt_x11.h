#pragma once
// Qt's side of the X server: its own connection, the X window a widget is now, and the window
// manager's frames in Qt's terms. On a platform other than X11 there is no connection and no
// frame, and every call does nothing.

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/x11/window_frames.h"

class QWidget;

namespace kaleidra {

// Null on a platform other than X11.
xcb_connection_t* QtXcbConnection();
// Showing a window whose flags changed while it was hidden gives it a new native window, which
// the widget's own id does not follow.
std::uint32_t XWindowOf(const QWidget& widget);

std::optional<QMargins> RequestFrameExtents(QWidget& window);
std::optional<QMargins> FrameExtents(QWidget& window);
void SetMotifHints(QWidget& window, const MotifHints& hints);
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
