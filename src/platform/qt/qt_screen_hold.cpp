/*
 * Runs the X side's hold on the screen from Qt's event loop. Timer, server socket and native X
 * events all lead to Round, which lets the hold work and then sets the timer to whatever interval
 * it now wants. In return the hold asks through the HeldWindows overrides for window ids and
 * visibility as Qt knows them. Screen changes bypass the hold and go to the owner's callback,
 * which can answer with a new Cover.
 */
#include "platform/qt/qt_screen_hold.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include "platform/qt/qt_x11.h"

namespace kaleidra {

// hold_ receives this object before serverEvents_ and rounds_ are constructed; only the members
// declared ahead of it are ready then.
QtScreenHold::QtScreenHold(QWidget& window, std::function<void()> onScreensChanged,
                           std::function<void()> onDestroyed)
    : window_(window),
      onScreensChanged_(std::move(onScreensChanged)),
      onDestroyed_(std::move(onDestroyed)),
      hold_(std::make_unique<ScreenHold>(QtXcbConnection(), static_cast<HeldWindows&>(*this))) {
  // Queued, so that the handlers see the monitors once Qt has taken in the whole change.
  for (QScreen* screen : QGuiApplication::screens()) FollowScreen(screen);
  QObject::connect(
      qGuiApp, &QGuiApplication::screenAdded, this,
      [this](QScreen* screen) {
        // A new screen needs its own connections, or its later resizes would go unnoticed.
        FollowScreen(screen);
        onScreensChanged_();
      },
      Qt::QueuedConnection);
  QObject::connect(
      qGuiApp, &QGuiApplication::screenRemoved, this, [this] { onScreensChanged_(); },
      Qt::QueuedConnection);
  QObject::connect(
      qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { onScreensChanged_(); },
      Qt::QueuedConnection);
  // A negative descriptor means there is nothing to watch.
  if (const int fd = hold_->ServerEvents(); fd >= 0) {
    serverEvents_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(serverEvents_.get(), &QSocketNotifier::activated, this,
                     [this] { Round(ScreenHold::Restacking::Check); });
  }
  QObject::connect(&rounds_, &QTimer::timeout, this,
                   [this] { Round(ScreenHold::Restacking::OnEvents); });
  FollowRounds();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

QtScreenHold::~QtScreenHold() {
  // Everything that can start a round goes before the hold, because Round dereferences hold_.
  QCoreApplication::instance()->removeNativeEventFilter(this);
  rounds_.stop();
  serverEvents_.reset();
  hold_.reset();
}

bool QtScreenHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // Only for this event type does message point to an xcb event; the cast below depends on it.
  if (eventType != "xcb_generic_event_t") return false;
  const auto& event = *static_cast<const xcb_generic_event_t*>(message);
  // Not from inside Qt's event handling: the next round makes requests on Qt's connection.
  if (ScreenHold::CallsForRound(event)) {
    QTimer::singleShot(0, this, [this] { Round(ScreenHold::Restacking::Check); });
  }
  // Qt would take the grab window for the active one: after a context menu closed, the grab
  // taken again made the saver active, and the unlock dialog's keys went nowhere.
  return ScreenHold::FocusMovedOnlyByAGrab(event);
}

void QtScreenHold::FollowScreen(QScreen* screen) {
  // A monitor added, removed or resized beside this one changes the geometry around them all.
  for (const auto signal : {&QScreen::geometryChanged, &QScreen::virtualGeometryChanged}) {
    // One change may emit both signals, and on several screens, so the callback has to bear
    // repeated calls.
    QObject::connect(
        screen, signal, this, [this] { onScreensChanged_(); }, Qt::QueuedConnection);
  }
}

void QtScreenHold::Cover(const QRect& rect) {
  window_.setFixedSize(rect.size());
  window_.move(rect.topLeft());
  // Right and bottom are exclusive: 1920 pixels wide from left 1920 gives 3840, where
  // QRect::right() would give 3839.
  hold_->Cover({rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
}

void QtScreenHold::Shown() {
  hold_->Shown();
  FollowRounds();
}

// An onDestroyed_ called during the round must not delete this object at once, since FollowRounds
// still uses it; QtWindow defers its close for that.
void QtScreenHold::Round(ScreenHold::Restacking restacking) {
  hold_->Round(restacking);
  FollowRounds();
}

void QtScreenHold::FollowRounds() {
  const std::optional<int> next = hold_->NextRoundInMs();
  if (!next) {
    rounds_.stop();
  } else if (!rounds_.isActive() || rounds_.interval() != *next) {
    // Starting a running timer begins its wait again: at 500 ms, events every 300 ms would put the
    // timeout off for ever. Hence an unchanged interval is left running.
    rounds_.start(*next);
  }
}

std::uint32_t QtScreenHold::Saver() const { return static_cast<std::uint32_t>(window_.winId()); }

bool QtScreenHold::SaverShown() const { return window_.isVisible(); }

bool QtScreenHold::PopupOpen() const { return QApplication::activePopupWidget() != nullptr; }

std::vector<std::uint32_t> QtScreenHold::OwnWindowsAbove() const {
  std::vector<std::uint32_t> windows;
  const QWindow* saver = window_.windowHandle();
  const QWindow* modal = QGuiApplication::modalWindow();
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window == saver || window == modal || !window->isVisible() || window->type() == Qt::Popup ||
        window->type() == Qt::ToolTip) {
      continue;
    }
    windows.push_back(static_cast<std::uint32_t>(window->winId()));
  }
  // Skipped in the loop and appended here, the modal window comes last whatever order Qt lists:
  // modal, saver, tool yields tool, modal.
  if (modal != nullptr && modal->isVisible()) {
    windows.push_back(static_cast<std::uint32_t>(modal->winId()));
  }
  return windows;
}

std::vector<std::uint32_t> QtScreenHold::OwnTransients() const {
  std::vector<std::uint32_t> windows;
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && (window->type() == Qt::Popup || window->type() == Qt::ToolTip)) {
      windows.push_back(static_cast<std::uint32_t>(window->winId()));
    }
  }
  return windows;
}

void QtScreenHold::Later(std::function<void()> task) {
  // With this object as context, a task still waiting when it is destroyed is dropped.
  QTimer::singleShot(0, this, std::move(task));
}

}  // namespace kaleidra
