#pragma once
// How the saver's window holds the screen on X11. Its window bypasses the window manager, covers
// the X screen and goes back above any other window the moment one is mapped or raised, but never
// above this process's own windows (the unlock dialog and its message box). While it is shown it
// holds the keyboard and pointer grabs: asked again and again while another client holds one or a
// window of ours stands above, and again whenever the server says a grab or the focus went; the
// grabs go through the toolkit's own connection with owner events, so the toolkit still delivers
// keys and clicks to every window of ours. Where the server has the Composite extension, the
// saver's window and ours above it live in the overlay window, above every popup, from the moment
// the saver shows until it goes, and the overlay takes clicks meanwhile even where a compositing
// manager made it let them through. Every other X screen of the display gets a plain black
// window, in that screen's overlay where it has one. Without an X server it does nothing.
//
// Locked, it also hands the screen over without a gap. A locked saver keeps a black cover window
// just beneath its own on a connection whose resources the server keeps when this process dies,
// so a death that nothing here can see (SIGKILL, a crash) still leaves the screen covered, and the
// focus it gives its windows falls back to no window, so that no key reaches another client until
// the watcher gives the focus to the cover. A close that starts a successor keeps the window, and
// the keyboard focus, until the successor's window is up; then it lets go of the grabs for the
// successor to take, and goes once it holds them. A saver that holds the screen takes down every
// cover other savers left behind. Should a saver and its watcher die together (SIGKILL of both),
// the cover stays, holding no input, until the next saver starts or xkill takes it.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/types.h"
#include "platform/x11/saver_marks.h"

namespace kaleidra {

// What the toolkit knows of this process's windows, asked as the hold goes.
class HeldWindows {
 public:
  // The saver's X window as it is now.
  virtual std::uint32_t Saver() const = 0;
  virtual bool SaverShown() const = 0;
  // A popup of the toolkit's (a text box's menu) holds the grabs itself while it is open.
  virtual bool PopupOpen() const = 0;
  // This process's shown top-level windows other than the saver, in the order they stand above
  // it: in the order they were made, a modal one last.
  virtual std::vector<std::uint32_t> OwnWindowsAbove() const = 0;
  // Its shown menus and tool tips, which stand above all of those.
  virtual std::vector<std::uint32_t> OwnTransients() const = 0;
  // Another client destroyed the saver's window.
  virtual void SaverDestroyed() = 0;
  // Runs the task once the toolkit's present event handling is over.
  virtual void Later(std::function<void()> task) = 0;

 protected:
  ~HeldWindows() = default;
};

class ScreenHold {
 public:
  // toolkit: the connection the saver's window was made on; null without an X server.
  ScreenHold(xcb_connection_t* toolkit, HeldWindows& windows);
  ScreenHold(const ScreenHold&) = delete;
  ScreenHold& operator=(const ScreenHold&) = delete;
  // Goes with its window, after the window's QueryUnload.
  ~ScreenHold();

  // The server's events for the hold come on this descriptor (-1 without a server): call
  // Round(Restacking::Check) when it can be read.
  int ServerEvents() const;
  // An event of the toolkit's connection after which a grab or the focus may have gone: call
  // Round(Restacking::Check) once the event has been handled.
  static bool CallsForRound(const xcb_generic_event_t& event);
  // A focus event that only says a grab began or ended (ours, or a popup menu's): the focus
  // itself stays where it was, so the toolkit must not change its active window for it.
  static bool FocusMovedOnlyByAGrab(const xcb_generic_event_t& event);
  enum class Restacking { Check, OnEvents };
  // Takes the top and the input again where they went.
  void Round(Restacking restacking);
  // How long until the next round is due; nullopt while only the server's events can change
  // anything.
  std::optional<int> NextRoundInMs() const;

  // The lock is on: a grab that cannot be had is reported, and the watcher is told.
  void SetLocked(bool locked);
  // The rectangle, in the server's pixels, the saver's window is kept over.
  void Cover(const PixelRect& rect);
  // The window was shown: takes the top and the input now rather than at the next round.
  void Shown();
  // A successor has been started: the hold waits for it when it goes.
  void HandOverWhenClosed() { handOver_ = true; }

 private:
  enum class Grabs { Held, NotYet, Refused };
  Grabs Grab();
  void ReportGrabs(Grabs grabs);
  // Handles the root window's events; true when there were any.
  bool TakeServerEvents();
  void Handle(const xcb_generic_event_t& event);
  void KeepPlace(const xcb_configure_notify_event_t& configure);
  void Restack();
  // The windows of ours that belong at the top, from the saver (or its cover) up.
  std::vector<std::uint32_t> OwnStack() const;
  void TakeOverlay();
  // Moves those of ours that stand in the root into the overlay; true when one moved.
  bool MoveIntoOverlay(const std::vector<std::uint32_t>& inOverlay);
  // Gives the root back the windows the overlay has of ours, before the overlay goes.
  void LeaveOverlay();
  // Where our windows stand: the overlay, or the root where the server has none.
  std::uint32_t Parent() const { return overlay_ != 0 ? overlay_ : root_; }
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

  HeldWindows& windows_;
  xcb_connection_t* toolkit_ = nullptr;
  // A connection of our own for the root window's events, so that the toolkit's never sees them.
  xcb_connection_t* watch_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t overlay_ = 0;
  std::vector<std::uint32_t> movedIntoOverlay_;
  std::uint32_t black_ = 0;
  std::uint32_t mark_ = 0;
  bool marked_ = false;
  bool heldOnce_ = false;
  bool handOver_ = false;
  bool settled_ = false;
  std::uint32_t cover_ = 0;
  int screenNumber_ = 0;
  struct OtherScreen {
    std::uint32_t root;
    std::uint32_t parent;  // the screen's overlay, or its root
    std::uint32_t window;
  };
  std::vector<OtherScreen> otherScreens_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::optional<PixelRect> covered_;
  bool locked_ = false;
  bool refusalReported_ = false;
};

}  // namespace kaleidra
