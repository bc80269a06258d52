#pragma once
// What a key press or a mouse move does during a saver run: nothing, the end of the run, or the
// unlock dialog when the lock is on.

#include "dialogs/pointer_tracker.h"
#include "platform/services.h"
#include "run/run_state.h"

namespace kaleidra {

class InputWatch : public PointerTracker {
 public:
  // unlockDialog: the handlers of Form4, loaded on the first reaction under the lock.
  InputWatch(Services services, RunState& run, WindowEvents& unlockDialog);

  // A key press on the saver window.
  void KeyRule();
  // A mouse move over the saver window or its drawing area, in twips of the receiver.
  void MouseRule(double x, double y);
  // The part of the mouse rule that the unlock dialog follows too: the shared last position,
  // the first input swallowed, nothing once the run is ending.
  bool TrackPointer(double x, double y) override;

 private:
  enum class TopmostOrder { BeforeShow, AfterShow };
  void React(TopmostOrder order);

  Services services_;
  RunState& run_;
  WindowEvents& unlockDialog_;
  // Real moves since the last reaction: the mouse reacts on every second one.
  int moveCount_ = 0;
};

}  // namespace kaleidra
