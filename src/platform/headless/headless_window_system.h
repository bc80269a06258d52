#pragma once
// The window system of a test: a settable command line, module path, foreground class and
// screen; windows of other processes that a test adds and destroys; and a record of everything
// the program asked for (processes, topmost calls, message boxes, colour dialogs).
//
// Window handles name either a foreign window (AddForeignWindow) or one of our own loaded
// windows (HeadlessForms); both come from one counter, so they never collide. A handle that
// names nothing gets the defined answers of WindowSystem: WindowRect false, calls
// ignored.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

namespace kaleidra {

class HeadlessForms;
class HeadlessWindow;

// The class name of every window of ours, as FindWindowByTitle matches it.
inline constexpr std::string_view kHeadlessWindowClass = "KaleidraForm";

struct StartedProcess {
  std::string program;
  std::vector<std::string> arguments;
  friend bool operator==(const StartedProcess&, const StartedProcess&) = default;
};

struct ShownMessageBox {
  std::string text;
  std::string title;
  friend bool operator==(const ShownMessageBox&, const ShownMessageBox&) = default;
};

class HeadlessWindowSystem final : public WindowSystem {
 public:
  // Window-system calls ---------------------------------------------------------------------
  std::string CommandLine() override { return commandLine_; }
  std::string ModulePath() override { return modulePath_; }
  std::string ForegroundWindowClass() override { return foregroundClass_; }
  // Foreign windows first, in the order they were added, then our loaded windows, whose class is
  // kHeadlessWindowClass and whose title is the layout's caption.
  NativeWindow FindWindowByTitle(std::string_view className, std::string_view title) override;
  // Our windows: their outer geometry in pixels, offset by the parent's rectangle when they have
  // one (each value rounded to the nearest pixel, halves to even).
  bool WindowRect(NativeWindow window, PixelRect& rect) override;
  // Logged always; carried out only when both handles name windows (0 as parent: none) and the
  // change makes no cycle.
  void SetParentWindow(NativeWindow child, NativeWindow parent) override;
  // Logged always. Our window becomes topmost and visible, without Activate.
  void MakeTopmost(NativeWindow window) override;
  ScreenMetrics Screen() override { return screen_; }
  // Logged; then runs the actions queued with QueueDuringModal, as a modal loop would.
  void ShowMessageBox(std::string_view text, std::string_view title) override;
  // Logs `held`, runs the modal actions, then answers from the queue (AnswerColourDialog).
  Colour ChooseColour(Colour held) override;
  void StartProcess(const std::string& program, const std::vector<std::string>& arguments) override;
  // Logged; refused, except to a relaunch, while the test says another saver holds the run.
  bool ClaimSaverRun(bool relaunch) override;
  // Logged.
  void HandOverScreen() override;
  // Runs the actions queued with QueueDuringDoEvents before this call, in order; actions they
  // queue wait for the next call. Timers do not run here: time moves only by AdvanceTime.
  void DoEvents() override;

  // Test side: settings ----------------------------------------------------------------------
  void SetCommandLine(std::string text) { commandLine_ = std::move(text); }
  void SetModulePath(std::string path) { modulePath_ = std::move(path); }
  void SetForegroundWindowClass(std::string className) { foregroundClass_ = std::move(className); }
  void SetSaverRunHeldElsewhere(bool held) { saverRunHeldElsewhere_ = held; }
  // Default: 1024 x 768 pixels at 15 twips per pixel.
  // A screen given without its monitors' rectangle has the primary monitor alone.
  void SetScreen(const ScreenMetrics& screen);

  // Test side: windows of other processes ----------------------------------------------------
  // Returns its handle: `handle` when given and free, a fresh one when 0, and 0 (nothing added)
  // when `handle` is already taken.
  NativeWindow AddForeignWindow(std::string className, std::string title, PixelRect rect,
                                NativeWindow handle = 0);
  // Destroys it and its foreign children; every window of ours whose parent it was closes from
  // outside (QueryUnload, Unload). Unknown handles are ignored.
  void DestroyForeignWindow(NativeWindow window);
  // A new size for a foreign window; a window of ours inside it takes the size and gets Resize.
  void ResizeForeignWindow(NativeWindow window, int width, int height);
  bool ForeignWindowExists(NativeWindow window) const { return foreign_.contains(window); }
  // The parent a foreign window was given by SetParentWindow, or 0.
  NativeWindow ForeignParent(NativeWindow window) const;

  // Test side: answers and interleaved events ------------------------------------------------
  // The next ChooseColour answers this colour; nullopt, or an empty queue, is a cancel.
  void AnswerColourDialog(std::optional<Colour> colour) { colourAnswers_.push_back(colour); }
  // Runs inside the next DoEvents, e.g. a key press that arrives in the middle of a batch.
  void QueueDuringDoEvents(std::function<void()> action) {
    doEventsQueue_.push_back(std::move(action));
  }
  // Runs inside the next message box or colour dialog, while it is open.
  void QueueDuringModal(std::function<void()> action) { modalQueue_.push_back(std::move(action)); }

  // Test side: records -----------------------------------------------------------------------
  const std::vector<StartedProcess>& StartedProcesses() const { return processes_; }
  const std::vector<NativeWindow>& TopmostCalls() const { return topmostCalls_; }
  const std::vector<ShownMessageBox>& MessageBoxes() const { return messageBoxes_; }
  // The colour each ChooseColour was opened on.
  const std::vector<Colour>& ColourDialogs() const { return colourDialogs_; }
  const std::vector<std::pair<NativeWindow, NativeWindow>>& ParentCalls() const {
    return parentCalls_;
  }
  int DoEventsCalls() const { return doEventsCalls_; }

  // For HeadlessForms.
  void Attach(HeadlessForms& forms) { forms_ = &forms; }
  // A handle that names no window, foreign or ours.
  NativeWindow NewHandle();

 private:
  struct ForeignWindow {
    std::string className;
    std::string title;
    PixelRect rect;
    NativeWindow parent = 0;
  };

  HeadlessWindow* Ours(NativeWindow window) const;
  bool Exists(NativeWindow window) const {
    return window != 0 && (foreign_.contains(window) || Ours(window));
  }
  NativeWindow ParentOf(NativeWindow window) const;
  bool WindowRectWithin(NativeWindow window, PixelRect& rect, int depth);
  void RunModalActions();
  void RunActions(const std::vector<std::function<void()>>& actions);
  void Log(std::string entry);
  std::string Describe(NativeWindow window) const;

  HeadlessForms* forms_ = nullptr;
  std::string commandLine_;
  std::string modulePath_ = "/opt/kaleidra/kaleidra";
  std::string foregroundClass_;
  bool saverRunHeldElsewhere_ = false;
  ScreenMetrics screen_ = {1024 * 15, 768 * 15, 15, 15, 0, 0, {0, 0, 1024, 768}};
  NativeWindow nextHandle_ = 0x1000;
  std::map<NativeWindow, ForeignWindow> foreign_;

  std::deque<std::optional<Colour>> colourAnswers_;
  std::vector<std::function<void()>> doEventsQueue_;
  std::vector<std::function<void()>> modalQueue_;

  std::vector<StartedProcess> processes_;
  std::vector<NativeWindow> topmostCalls_;
  std::vector<ShownMessageBox> messageBoxes_;
  std::vector<Colour> colourDialogs_;
  std::vector<std::pair<NativeWindow, NativeWindow>> parentCalls_;
  int doEventsCalls_ = 0;
};

}  // namespace kaleidra
