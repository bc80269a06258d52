// What the screen path costs a batch under Wine, in phases of two seconds taken in turn:
//   paint          mode-9 batches painted into a memory DIB, as win32_gdi_batch_ratio's GDI side;
//   paint+present  the same batches painted on the saver's drawing area and shown as the saver
//                  shows them: the cleared area presented and events run, then the batch presented
//                  and events run (when Wine sends the picture to the X server);
//   cover          the least painting that gives the two presents of a batch something to show:
//                  the clear, and one polygon over the whole area;
//   present        that painting with the two presents, so that present - cover is what the
//                  presents cost by themselves.
// Each phase prints its name, its batch count and its start and end on Wine's performance counter
// (the Linux monotonic clock, in seconds), so that benchmarks/wine-present-cost can set the CPU
// time of the program, the wineserver and the X server against each phase.
//   win32_present_cost [PHASES]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "dialogs/window_placement.h"
#include "mode_nine_batch.h"
#include "platform/win32/current_screen.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/win32_forms.h"
#include "saver/saver_window.h"

namespace {

using namespace kaleidra;

double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Runs `batch` for two seconds and prints the phase's line.
void RunPhase(const char* name, const std::function<void()>& batch) {
  const double start = Seconds();
  double now = start;
  int batches = 0;
  while (now - start < 2.0) {
    batch();
    ++batches;
    now = Seconds();
  }
  std::printf("phase %s %d %.6f %.6f\n", name, batches, start, now);
  std::fflush(stdout);
}

// One polygon over the whole area and a little beyond, in one colour.
void CoverArea(DrawingSurface& area) {
  const int w = area.Width();
  const int h = area.Height();
  const Point corners[6] = {{-1, -1}, {w / 2, -1}, {w, -1}, {w, h}, {w / 2, h}, {-1, h}};
  const Brush brush = area.CreateSolidBrush(0x00FF8000);
  const Brush previous = area.SelectObject(brush);
  area.Polygon(corners);
  area.SelectObject(previous);
  area.DeleteObject(brush);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kaleidra::bench;
  const int phases = argc > 1 ? std::max(4, std::atoi(argv[1])) : 20;

  // The saver's window over the whole screen, its drawing area centred, as the saver shows it.
  win32::Win32Forms forms;
  WindowEvents none;
  Window& saver = forms.Load(Form1Layout(), none);
  const ScreenMetrics screen = win32::CurrentScreen();
  saver.SetGeometry({0, 0, screen.widthTwips, screen.heightTwips});
  saver.SetControlGeometry(
      "Picture1", CentredOnScreen(screen, kDrawingAreaWidthTwips, kDrawingAreaHeightTwips));
  saver.SetControlVisible("Picture1", true);
  saver.Show();
  win32::DoEvents();
  DrawingSurface& area = saver.Surface("Picture1");

  win32::GdiSurface memory(kAreaWidth, kAreaHeight, kBlack);
  RendererState paintState = ModeNine();
  RendererState shownState = ModeNine();
  const auto clearAndPump = [&area] {
    area.Clear();
    area.Present();
    win32::DoEvents();
    return true;
  };
  const std::function<void()> paint = [&] {
    PaintNextBatch(paintState, memory);
    memory.Pixels();  // GdiFlush: painted, not queued
  };
  const std::function<void()> paintAndPresent = [&] {
    PaintBatch(shownState, area, clearAndPump);
    win32::DoEvents();
  };
  // Never presented: what the area's surface keeps to show goes with the next phase's first.
  const std::function<void()> cover = [&] {
    area.Clear();
    CoverArea(area);
    GdiFlush();
  };
  const std::function<void()> coverAndPresent = [&] {
    clearAndPump();
    CoverArea(area);
    area.Present();
    win32::DoEvents();
  };
  for (int phase = 0; phase < phases; ++phase) {
    switch (phase % 4) {
      case 0:
        RunPhase("paint", paint);
        break;
      case 1:
        RunPhase("paint+present", paintAndPresent);
        break;
      case 2:
        RunPhase("cover", cover);
        break;
      default:
        RunPhase("present", coverAndPresent);
        break;
    }
    Sleep(300);  // what the X server still does for one phase is not counted with the next
  }
  return 0;
}
