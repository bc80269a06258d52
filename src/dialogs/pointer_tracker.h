#pragma once
// The saver's mouse bookkeeping as the unlock dialog sees it. The saver's input watch implements
// it, so that the dialog can follow the pointer by the same rule without depending on the saver.

namespace kaleidra {

class PointerTracker {
 public:
  virtual ~PointerTracker() = default;

  // Takes a pointer position in twips of the receiver. Returns true when the move was real and
  // neither swallowed as the run's first input nor ignored because the run is ending.
  virtual bool TrackPointer(double x, double y) = 0;
};

}  // namespace kaleidra
