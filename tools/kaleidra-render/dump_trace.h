#pragma once
// The dump: every seed and polygon as one text record a line, in the order the surface
// receives them. Values are printed so that they read back to the same number.

#include <cstdio>

#include "render/paint_trace.h"

namespace kaleidra::render_tool {

class DumpTrace : public PaintTrace {
 public:
  explicit DumpTrace(std::FILE* out) : out_(out) {}

  // "batch <n>", 1-based; frames count from 1 again within the batch.
  void BatchStarted(int batch);

  void FrameStarted() override;
  void Seed(int layer, Real x, Real y) override;
  void Polygon(int layer, ChipKind kind, Colour colour, const Point (&points)[6]) override;

 private:
  void PrintReal(Real r);

  std::FILE* out_;
  int frame_ = 0;
};

}  // namespace kaleidra::render_tool
