#pragma once
// The saver's window holding the screen, as Qt runs it: the X side (ScreenHold) gets Qt's own
// connection and windows, and its rounds come from a timer, the server's events and Qt's events
// that say a grab or the focus went. The monitors are followed here, since Qt tells of them.
// Without an X server (Qt's offscreen platform) it only covers the screens.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/x11/screen_hold.h"

class QScreen;
class QSocketNotifier;
class QWidget;

namespace kaleidra {

class QtScreenHold : private QObject, private QAbstractNativeEventFilter, private HeldWindows {
 public:
  // onScreensChanged: monitors were added, removed, moved or resized.
  // onDestroyed: another client destroyed the window.
  QtScreenHold(QWidget& window, std::function<void()> onScreensChanged,
               std::function<void()> onDestroyed);
  QtScreenHold(const QtScreenHold&) = delete;
  QtScreenHold& operator=(const QtScreenHold&) = delete;
  ~QtScreenHold() override;

  void SetLocked(bool locked) { hold_->SetLocked(locked); }
  // Places the window over the rectangle, and keeps it there.
  void Cover(const QRect& rect);
  void Shown();
  void HandOverWhenClosed() { hold_->HandOverWhenClosed(); }

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void FollowScreen(QScreen* screen);
  void Round(ScreenHold::Restacking restacking);
  // The timer runs at the interval the hold asks for, or stops while it asks for none.
  void FollowRounds();

  std::uint32_t Saver() const override;
  bool SaverShown() const override;
  bool PopupOpen() const override;
  std::vector<std::uint32_t> OwnWindowsAbove() const override;
  std::vector<std::uint32_t> OwnTransients() const override;
  void SaverDestroyed() override { onDestroyed_(); }
  void Later(std::function<void()> task) override;

  QWidget& window_;
  std::function<void()> onScreensChanged_;
  std::function<void()> onDestroyed_;
  std::unique_ptr<ScreenHold> hold_;
  std::unique_ptr<QSocketNotifier> serverEvents_;
  QTimer rounds_;
};

}  // namespace kaleidra
