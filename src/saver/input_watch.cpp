#include "saver/input_watch.h"

#include <cmath>

#include "dialogs/unlock_dialog.h"

namespace kaleidra {
namespace {

constexpr std::string_view kSaverWindow = "Form1";
// A move counts only when it reaches this many twips in at least one direction.
constexpr double kRealMoveTwips = 10;

}  // namespace

InputWatch::InputWatch(Services services, RunState& run, WindowEvents& unlockDialog)
    : services_(services), run_(run), unlockDialog_(unlockDialog) {}

void InputWatch::KeyRule() {
  if (run_.SkipFirstInput) {
    run_.SkipFirstInput = false;
    return;
  }
  if (run_.ExitApproved) return;
  React(TopmostOrder::BeforeShow);
}

void InputWatch::MouseRule(double x, double y) {
  if (!TrackPointer(x, y)) return;
  if (++moveCount_ <= 1) return;
  moveCount_ = 0;
  React(TopmostOrder::AfterShow);
}

bool InputWatch::TrackPointer(double x, double y) {
  // (0, 0) stands for "no position yet", so the first event only records where the pointer is.
  if (run_.LastMouseX == 0 && run_.LastMouseY == 0) {
    run_.LastMouseX = x;
    run_.LastMouseY = y;
    return false;
  }
  if (std::abs(run_.LastMouseX - x) < kRealMoveTwips &&
      std::abs(run_.LastMouseY - y) < kRealMoveTwips) {
    return false;
  }
  run_.LastMouseX = x;
  run_.LastMouseY = y;
  if (run_.SkipFirstInput) {
    run_.SkipFirstInput = false;
    return false;
  }
  return !run_.ExitApproved;
}

void InputWatch::React(TopmostOrder order) {
  if (!run_.PasswordProtected) {
    run_.ExitApproved = true;
    services_.forms.Unload(kSaverWindow);
    return;
  }
  // The first use loads the dialog, whose Load centres it and shows the pointer again.
  Window& dialog = services_.forms.Load(Form4Layout(), unlockDialog_);
  if (order == TopmostOrder::BeforeShow) services_.windows.MakeTopmost(dialog.Handle());
  dialog.Show();
  if (order == TopmostOrder::AfterShow) services_.windows.MakeTopmost(dialog.Handle());
}

}  // namespace kaleidra
