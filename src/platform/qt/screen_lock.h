#pragma once
// What makes the saver a lock on X11. Its window bypasses the window manager, covers every
// monitor and goes back above any other window the moment one is mapped or raised, but never
// above this process's own windows (the unlock dialog and its message box). While it is shown
// it holds the keyboard and pointer grabs: asked again and again while another client holds one
// or a window of ours stands above, and again whenever the server says a grab or the focus went;
// the grabs go through Qt's own
// connection with owner events, so Qt still delivers keys and clicks to every window of ours.
// Without an X server (Qt's offscreen platform) it only covers the screens.
//
// A relaunch hands the screen over without a gap. A locked saver keeps a black cover window just
// beneath its own on a connection whose resources the server keeps when this process dies, so a
// death that nothing here can see (SIGKILL, a crash) still leaves the screen covered. A close
// that starts a successor keeps the window, and the keyboard focus, until the successor's window
// is up; then it lets go of the grabs for the successor to take, and goes once it holds them.
// A saver that holds the screen takes down every cover other savers left behind. Should a saver
// and its watcher die together (SIGKILL of both), the cover stays, holding no input, until the next
// saver starts or xkill takes it.

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/x11/saver_marks.h"

class QScreen;
class QSocketNotifier;
class QWidget;

namespace kaleidra {

class ScreenLock : private QObject, private QAbstractNativeEventFilter {
 public:
  // onScreensChanged: monitors were added, removed, moved or resized.
  // onDestroyed: another client destroyed the window.
  ScreenLock(QWidget& window, std::function<void()> onScreensChanged,
             std::function<void()> onDestroyed);
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;
  // Goes with its window, after the window's QueryUnload.
  ~ScreenLock() override;

  // The lock is on: a grab that cannot be had is reported, and the watcher is told.
  void SetLocked(bool locked);
  // Places the window over the rectangle around every monitor, and keeps it there.
  void Cover(const QRect& rect);
  // The window was shown: take the top and the input now rather than at the next round.
  void Shown();
  // A successor has been started: the lock waits for it when it goes.
  void HandOverWhenClosed() { handOver_ = true; }

 private:
  // Qt's own events: a grab let go of or the focus taken away brings the next round at once.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void FollowScreen(QScreen* screen);
  enum class Restacking { Check, OnEvents };
  void Hold(Restacking restacking);
  enum class Grabs { Held, NotYet, Refused };
  Grabs Grab();
  void ReportGrabs(Grabs grabs);
  // Handles the root window's events; true when there were any.
  bool TakeServerEvents();
  void Handle(const xcb_generic_event_t& event);
  void Restack();
  void TakeFocus();
  // The saver's window carries a mark, so that savers of other processes of ours know it, and
  // tells by it whether it holds the grabs yet; the cover carries one of its own.
  using Mark = SaverMark;
  void SetMark(std::uint32_t window, Mark mark);
  Mark MarkOf(std::uint32_t window);
  bool HoldsScreenElsewhere(std::uint32_t window);
  // The first time the grabs are held: the cover goes up and the ones left behind go.
  void FirstHeld();
  void RaiseCover();
  void TakeDownOtherCovers();
  void DestroyCover();
  // The most a successor of ours has got to so far: None, Shown or Holds.
  Mark Successor();
  void CoverOtherScreens();
  void RestackOtherScreens();
  void HoldOnCover();
  bool HandOver();
  std::uint32_t SaverId() const;
  // This process's visible top-level windows other than the saver, bottom to top.
  std::vector<std::uint32_t> OwnWindowsAbove() const;

  QWidget& window_;
  std::function<void()> onScreensChanged_;
  std::function<void()> onDestroyed_;
  xcb_connection_t* qt_ = nullptr;
  // A connection of our own for the root window's events, so that Qt's never sees them.
  xcb_connection_t* watch_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t black_ = 0;
  std::uint32_t mark_ = 0;
  bool marked_ = false;
  bool heldOnce_ = false;
  bool handOver_ = false;
  std::uint32_t cover_ = 0;
  int screenNumber_ = 0;
  struct OtherScreen {
    std::uint32_t root;
    std::uint32_t window;
  };
  std::vector<OtherScreen> otherScreens_;
  std::unique_ptr<QSocketNotifier> serverEvents_;
  QTimer holdTimer_;
  QElapsedTimer sinceStart_;
  QRect covered_;
  bool locked_ = false;
  bool refusalReported_ = false;
};

}  // namespace kaleidra
