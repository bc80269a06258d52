// Painting allocates nothing: every point list has a fixed size. Counted with a replaced global
// operator new while a surface that records nothing takes the calls, and the software surface.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/raster/raster_surface.h"
#include "render/diagnostics.h"
#include "render/frame.h"
#include "saver/batch_table.h"

namespace {
int g_allocations = 0;
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kaleidra {
namespace {

class CountingSurface : public DrawingSurface {
 public:
  int Width() const override { return 433; }
  int Height() const override { return 380; }
  void Clear() override {}
  void SetForeColour(Colour) override {}
  Brush CreateSolidBrush(Colour) override { return ++brushes; }
  Brush SelectObject(Brush) override { return 0; }
  void Polygon(const Point (&)[6]) override { ++polygons; }
  void DeleteObject(Brush) override {}
  int brushes = 0;
  int polygons = 0;
};

TEST(Painting, AllocatesNothing) {
  for (int mode : {3, 7, 9}) {
    RendererState state;
    state.ColourMode = mode;
    PrepareRenderer(state);
    CountingSurface surface;
    const std::function<bool()> clear = [] { return true; };

    const int before = g_allocations;
    DrawFrame(state, surface);
    PaintBatch(state, surface, clear);
    RunDiagnostic(DiagnosticCommand::TestPattern, state, surface, clear);
    EXPECT_EQ(g_allocations, before) << "mode " << mode;
    EXPECT_GT(surface.polygons, 0);
  }
}

// The software surface takes all its room when it is made: batches after the first, whose
// shapes are all new, fill its shape cache again in the storage the first one used.
TEST(Painting, TheSoftwareSurfaceAllocatesNothingOnceMade) {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  RasterSurface surface(433, 380);
  const std::function<bool()> clear = [&surface] {
    surface.Clear();
    return true;
  };

  const int before = g_allocations;
  for (int batch = 0; batch < 3; ++batch) PaintBatch(state, surface, clear);
  RunDiagnostic(DiagnosticCommand::TestPattern, state, surface, clear);
  EXPECT_EQ(g_allocations, before);
}

}  // namespace
}  // namespace kaleidra
