/*
 * Each widget call here fetches Qt's own X connection, resolves the widget to its current X window
 * and passes both to the overload of the same name that takes a connection. Without a connection
 * the queries give nullopt and the requests are skipped. FrameExtentsWatch instead listens on Qt's
 * event stream as a native filter.
 */
#include "platform/qt/qt_x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

std::optional<QMargins> InQt(const std::optional<FrameEdges>& edges) {
  if (!edges) return std::nullopt;
  return QMargins(edges->left, edges->top, edges->right, edges->bottom);
}

}  // namespace

xcb_connection_t* QtXcbConnection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t XWindowOf(const QWidget& widget) {
  // With no window handle yet, winId() makes the widget native, so asking for the id can create
  // the X window.
  const QWindow* native = widget.windowHandle();
  return static_cast<std::uint32_t>(native != nullptr ? native->winId() : widget.winId());
}

std::optional<QMargins> FrameExtents(QWidget& window) {
  xcb_connection_t* c = QtXcbConnection();
  return c != nullptr ? InQt(FrameExtents(c, XWindowOf(window))) : std::nullopt;
}

std::optional<QMargins> RequestFrameExtents(QWidget& window) {
  xcb_connection_t* c = QtXcbConnection();
  return c != nullptr ? InQt(RequestFrameExtents(c, XWindowOf(window))) : std::nullopt;
}

void SetMotifHints(QWidget& window, const MotifHints& hints) {
  if (xcb_connection_t* c = QtXcbConnection()) SetMotifHints(c, XWindowOf(window), hints);
}

void RequestUnmaximise(QWidget& window) {
  if (xcb_connection_t* c = QtXcbConnection()) RequestUnmaximise(c, XWindowOf(window));
}

FrameExtentsWatch::FrameExtentsWatch(std::function<void(std::uint32_t)> changed)
    : changed_(std::move(changed)) {
  xcb_connection_t* c = QtXcbConnection();
  // Leaves atom_ at 0, so the destructor removes no filter.
  if (c == nullptr) return;
  atom_ = InternAtom(c, "_NET_FRAME_EXTENTS");
  QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch() {
  // The application object may go before the watch does.
  if (atom_ != 0 && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  // The cast below holds only for this event type.
  if (type != "xcb_generic_event_t") return false;
  const auto window =
      FrameExtentsChangedOn(*static_cast<const xcb_generic_event_t*>(message), atom_);
  if (window) changed_(*window);
  // False lets Qt handle the event too, after changed_ has run.
  return false;
}

}  // namespace kaleidra
