#pragma once
// The saver window: full screen, black, topmost, the pointer hidden, the drawing area in its
// middle, and a relaunch when a locked saver is closed without approval.

#include <string_view>

#include "platform/services.h"
#include "render/renderer_state.h"
#include "run/run_state.h"
#include "saver/input_watch.h"
#include "settings/settings.h"

namespace kaleidra {

// The drawing area, centred in the saver's window; every run that paints paints this size.
inline constexpr double kDrawingAreaWidthTwips = 6500;
inline constexpr double kDrawingAreaHeightTwips = 5700;
// Timer1's beat: a batch every 7 seconds.
inline constexpr int kBatchIntervalMs = 7000;

const WindowLayout& Form1Layout();

class Form1 : public WindowEvents {
 public:
  Form1(Services services, RunState& run, RendererState& renderer, InputWatch& watch);

  void Activate() override;
  void QueryUnload() override;
  void KeyPress(int character) override;
  void MouseMove(std::string_view control, double x, double y) override;
  void Timer(std::string_view control) override;
  void Click(std::string_view control) override;
  void ScreenChanged() override;

 private:
  bool ClearAndPump(DrawingSurface& area);

  Services services_;
  RunState& run_;
  RendererState& renderer_;
  InputWatch& watch_;
};

// The saver rectangle: the rectangle around every monitor, in pixels.
void SetSaverRectangle(RunState& run, const ScreenMetrics& screen);

// The renderer's part of the stored settings, read as start-up reads them and never written:
// SYURUI, MODE and SENTAKU_COLORN.
void ReadRendererSettings(const Settings& settings, RendererState& renderer);

// Loads, places and shows the saver window over every monitor (the saver rectangle).
void ShowSaver(Services services, const RunState& run, Form1& saver);

}  // namespace kaleidra
