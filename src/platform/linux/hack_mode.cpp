#include "platform/linux/hack_mode.h"

#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "platform/posix/close_signals.h"
#include "platform/posix/ini_settings_store.h"
#include "platform/qt/qt_look.h"
#include "platform/raster/stretch.h"
#include "platform/x11/x11_canvas.h"
#include "saver/saver_window.h"
#include "startup/hack_run.h"

namespace kaleidra {
namespace {

// Queued, so that it also ends a loop that has not started yet.
void QuitSoon() {
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

struct StillPicture {
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  int width = 0;
  int height = 0;
};

StillPicture PreviewPicture() {
  const QImage image =
      StoredPicture(Picture::Preview).toImage().convertToFormat(QImage::Format_RGB32);
  StillPicture still{{}, image.width(), image.height()};
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) still.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return still;
}

// The run's picture in the canvas: the batches while the window holds the drawing area, the
// still picture while it is smaller. The beat runs only while batches show.
class Hack {
 public:
  Hack(X11Canvas& canvas, SettingsStore& store)
      : canvas_(canvas),
        screen_(QtScreen()),
        run_(store, screen_),
        preview_(PreviewPicture()),
        serverEvents_(canvas.FileDescriptor(), QSocketNotifier::Read) {
    beat_.setInterval(kBatchIntervalMs);
    QObject::connect(&beat_, &QTimer::timeout, [this] {
      run_.PaintNextBatch();
      Show();
    });
    QObject::connect(&serverEvents_, &QSocketNotifier::activated, [this] { TakeServerEvents(); });
    Layout();
    // Events read while the canvas asked its questions wait in the queue, unannounced.
    TakeServerEvents();
  }

 private:
  void TakeServerEvents() {
    const X11Canvas::Events events = canvas_.TakeEvents();
    if (events.gone) return QuitSoon();
    if (events.resized) return Layout();
    if (events.exposed) Show();
  }

  void Layout() {
    layout_ = LayoutInWindow(canvas_.Width(), canvas_.Height(), screen_);
    if (!layout_.showsBatches) {
      beat_.stop();
    } else if (!beat_.isActive()) {
      // Batch 1 at once; the beat goes on from there.
      if (!painted_) run_.PaintNextBatch();
      painted_ = true;
      beat_.start();
    }
    stretched_.clear();
    Show();
  }

  void Show() {
    const PixelRect& at = layout_.picture;
    if (layout_.showsBatches) {
      const RasterSurface& area = run_.Area();
      canvas_.FillBlackAround(at);
      canvas_.Put(area.Pixels(), area.Width(), area.Height(), at.left, at.top);
    } else {
      if (stretched_.empty()) {
        stretched_ = StretchNearest(preview_.pixels, preview_.width, preview_.height,
                                    at.right - at.left, at.bottom - at.top);
      }
      canvas_.Put(stretched_, at.right - at.left, at.bottom - at.top, at.left, at.top);
    }
    canvas_.Flush();
  }

  X11Canvas& canvas_;
  const ScreenMetrics screen_;
  HackRun run_;
  const StillPicture preview_;
  std::vector<std::uint32_t> stretched_;
  HackLayout layout_;
  bool painted_ = false;
  QTimer beat_;
  QSocketNotifier serverEvents_;
};

}  // namespace

int RunHack(std::optional<std::uint32_t> window, char* programName) {
  // The window first: Qt would abort on a display it cannot reach.
  X11Canvas canvas(window);
  if (!canvas.Problem().empty()) {
    std::fprintf(stderr, "kaleidra: %s\n", canvas.Problem().c_str());
    return 1;
  }
  // Qt sees no arguments, as in every other run; it only tells the screen's twips per pixel
  // and runs the event loop.
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  IniSettingsStore store(UserConfigDirectory());
  Hack hack(canvas, store);
  CloseSignals closeSignals(&QuitSoon);
  QSocketNotifier closeNotifier(closeSignals.WakeFd(), QSocketNotifier::Read);
  QObject::connect(&closeNotifier, &QSocketNotifier::activated, [&] { closeSignals.Handle(); });
  return QGuiApplication::exec();
}

}  // namespace kaleidra
