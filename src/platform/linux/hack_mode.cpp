#include "platform/linux/hack_mode.h"

#include <malloc.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/linux/still_picture.h"
#include "platform/posix/close_signals.h"
#include "platform/posix/ini_settings_store.h"
#include "platform/raster/stretch.h"

namespace kaleidra {
namespace {

using Clock = std::chrono::steady_clock;

// The run's picture in the canvas: the batches while the window holds the drawing area, the
// still picture while it is smaller. Batches are due only while they show.
class Hack {
 public:
  Hack(X11Canvas& canvas, SettingsStore& store, const HackCommand& command)
      : canvas_(canvas),
        showRate_(command.showRate),
        screen_{.twipsPerPixelX = 15 / canvas.Scale(), .twipsPerPixelY = 15 / canvas.Scale()},
        run_(store, command.choices),
        still_(PreviewPicture()) {
    Layout();
  }

  // False once the window is gone.
  bool TakeServerEvents() {
    const X11Canvas::Events events = canvas_.TakeEvents();
    if (events.gone) return false;
    if (events.resized) {
      Layout();
    } else if (events.exposed) {
      Show();
    }
    return true;
  }

  void PaintWhenDue(Clock::time_point now) {
    if (!due_ || now < *due_) return;
    PaintBatch();
    // Steady like the saver's timer, unless the loop fell a whole beat behind.
    *due_ = std::max(*due_ + delay_, now);
    Show();
  }

  // How long poll may wait: until the next batch, or for ever while none is due.
  int WaitMs(Clock::time_point now) const {
    if (!due_) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due_ - now).count();
    return static_cast<int>(std::max<long long>(0, left));
  }

 private:
  void PaintBatch() {
    const Clock::time_point start = Clock::now();
    delay_ = run_.PaintNextBatch();
    const Clock::time_point end = Clock::now();
    paintMs_ = std::chrono::duration<double, std::milli>(end - start).count();
    if (batches_++ == 0) firstBatch_ = start;
    lastBatch_ = start;
  }

  // As hacks show their frame rate: batches a second since the first, and the last one's cost.
  void ShowRate() {
    const double seconds = std::chrono::duration<double>(lastBatch_ - firstBatch_).count();
    char line[80];
    if (batches_ < 2 || seconds <= 0) {
      std::snprintf(line, sizeof line, "Batch %d, painted in %.1f ms", batches_, paintMs_);
    } else {
      std::snprintf(line, sizeof line, "Batch %d: %.3f batches/s, painted in %.1f ms", batches_,
                    (batches_ - 1) / seconds, paintMs_);
    }
    canvas_.Text(line, 8, canvas_.Height() - 8);
  }

  void Layout() {
    layout_ = LayoutInWindow(canvas_.Width(), canvas_.Height(), screen_);
    if (!layout_.showsBatches) {
      due_.reset();
    } else if (!due_) {
      // Batch 1 at once the first time; after the still picture, the beat goes on.
      if (!painted_) PaintBatch();
      painted_ = true;
      due_ = Clock::now() + delay_;
    }
    Show();
  }

  // The batch (or the still picture) at the size of its place, by the program's own stretch.
  // Made again for every show rather than kept: at rest the hack holds no second picture.
  void Show() {
    const PixelRect& at = layout_.picture;
    const int width = at.right - at.left;
    const int height = at.bottom - at.top;
    const RasterSurface& area = run_.Area();
    if (layout_.showsBatches) canvas_.FillBlackAround(at);
    if (layout_.showsBatches && width == area.Width() && height == area.Height()) {
      canvas_.Put(area.Pixels(), width, height, at.left, at.top);
    } else {
      const std::vector<std::uint32_t> stretched =
          layout_.showsBatches
              ? StretchNearest(area.Pixels(), area.Width(), area.Height(), width, height)
              : StretchNearest(still_.pixels, still_.width, still_.height, width, height);
      canvas_.Put(stretched, width, height, at.left, at.top);
    }
    if (showRate_ && layout_.showsBatches) ShowRate();
    canvas_.Flush();
  }

  X11Canvas& canvas_;
  const bool showRate_;
  const ScreenMetrics screen_;
  HackRun run_;
  const StillPicture still_;
  HackLayout layout_;
  bool painted_ = false;
  Clock::duration delay_{};
  int batches_ = 0;
  double paintMs_ = 0;
  Clock::time_point firstBatch_, lastBatch_;
  std::optional<Clock::time_point> due_;
};

}  // namespace

int RunHack(const HackCommand& command) {
  // Pictures of a megabyte or more come and go with every batch: a fixed threshold hands each back
  // to the system when it is freed, where glibc's moving one would keep them in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  X11Canvas canvas(command.canvas);
  if (!canvas.Problem().empty()) {
    std::fprintf(stderr, "kaleidra: %s\n", canvas.Problem().c_str());
    return 1;
  }
  if (!canvas.Warning().empty()) std::fprintf(stderr, "kaleidra: %s\n", canvas.Warning().c_str());
  IniSettingsStore store(UserConfigDirectory());
  Hack hack(canvas, store, command);
  bool closing = false;
  CloseSignals closeSignals([&closing] { closing = true; });
  while (!closing && hack.TakeServerEvents()) {
    pollfd watched[] = {{canvas.FileDescriptor(), POLLIN, 0}, {closeSignals.WakeFd(), POLLIN, 0}};
    if (::poll(watched, 2, hack.WaitMs(Clock::now())) < 0 && errno != EINTR) return 1;
    if (watched[1].revents & POLLIN) closeSignals.Handle();
    if (watched[0].revents & (POLLERR | POLLHUP)) break;
    hack.PaintWhenDue(Clock::now());
  }
  return 0;
}

}  // namespace kaleidra
