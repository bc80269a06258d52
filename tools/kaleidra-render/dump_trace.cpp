/*
 * Writes a paint run as lines of text to a stream that the caller opens and closes. BatchStarted
 * resets the frame counter that FrameStarted advances, so it has to be called before the frames of
 * its batch.
 */
#include "dump_trace.h"

namespace kaleidra::render_tool {
namespace {

const char* KindName(ChipKind kind) {
  switch (kind) {
    case ChipKind::Hex:
      return "hex";
    case ChipKind::Rising:
      return "rising";
    case ChipKind::Falling:
      return "falling";
    case ChipKind::Twin:
      return "twin";
    case ChipKind::Pattern:
      return "pattern";
  }
  // Only a value outside the listed kinds gets here, and its record still keeps its field count.
  return "?";
}

}  // namespace

void DumpTrace::BatchStarted(int batch) {
  frame_ = 0;
  std::fprintf(out_, "batch %d\n", batch);
}

void DumpTrace::FrameStarted() { std::fprintf(out_, "frame %d\n", ++frame_); }

void DumpTrace::PrintReal(Real r) {
  // Nine significant digits bring a float back exactly, seventeen a double.
  std::fprintf(out_, r.single ? " %.9g" : " %.17g", r.value);
}

void DumpTrace::Seed(int layer, Real x, Real y) {
  std::fprintf(out_, "seed %d", layer);
  PrintReal(x);
  PrintReal(y);
  std::fputc('\n', out_);
}

void DumpTrace::Polygon(int layer, ChipKind kind, Colour colour, const Point (&points)[6]) {
  std::fprintf(out_, "polygon %d %s %u", layer, KindName(kind), static_cast<unsigned>(colour));
  // Six points put twelve numbers after the colour, x before y.
  for (const Point& p : points) {
    std::fprintf(out_, " %ld %ld", static_cast<long>(p.x), static_cast<long>(p.y));
  }
  std::fputc('\n', out_);
}

}  // namespace kaleidra::render_tool
