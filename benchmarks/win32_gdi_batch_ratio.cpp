// How long real GDI takes for the largest batch (mode 9: clear and twelve frames) against the
// software surface, batch by batch in one process: each round paints the same next batch on
// both, in turns, and checks that they left the same pixels. Prints min/median/max of GDI's time,
// the surface's and GDI / surface; then the same for the painting alone, one recorded batch
// replayed on both, since the renderer's own time is the same on either side; and GDI against the
// floor, the bare pixel stores that picture comes down to, which bounds what any surface that
// writes every pixel can score. A measurement: it fails only when the pictures differ.
//   win32_gdi_batch_ratio [ROUNDS]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mode_nine_batch.h"
#include "pairs.h"
#include "platform/win32/gdi_surface.h"

int main(int argc, char** argv) {
  using namespace kaleidra;
  using namespace kaleidra::bench;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;

  win32::GdiSurface gdi(kAreaWidth, kAreaHeight, kBlack);
  RasterSurface raster(kAreaWidth, kAreaHeight);
  const auto samePixels = [&] {
    const auto a = gdi.Pixels();
    const auto b = raster.Pixels();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  };
  // One renderer each, in step: round n paints batch n on both.
  RendererState gdiState = ModeNine();
  RendererState rasterState = ModeNine();
  const PairedTimes times =
      TimeInPairs([&] { PaintNextBatch(rasterState, raster); },
                  [&] {
                    PaintNextBatch(gdiState, gdi);
                    gdi.Pixels();  // GdiFlush: the batch is painted, not queued
                  },
                  rounds, 1, samePixels);
  RasterSurface recorded(kAreaWidth, kAreaHeight);
  const BatchRecording batch = BatchRecording::FirstBatch(recorded);
  const PairedTimes painting = TimeInPairs([&] { batch.PaintOn(raster); },
                                           [&] {
                                             batch.PaintOn(gdi);
                                             gdi.Pixels();
                                           },
                                           rounds, 1, samePixels);
  const BatchWrites writes(batch);
  std::vector<std::uint32_t> floorPixels(kAreaPixels);
  const auto gdiEqualsFloor = [&] {
    const auto a = gdi.Pixels();
    return std::equal(a.begin(), a.end(), floorPixels.begin(), floorPixels.end());
  };
  const PairedTimes floor = TimeInPairs([&] { writes.Paint(floorPixels.data()); },
                                        [&] {
                                          batch.PaintOn(gdi);
                                          gdi.Pixels();
                                        },
                                        rounds, 1, gdiEqualsFloor);
  if (!times.agreed || !painting.agreed || !floor.agreed) {
    std::printf("win32_gdi_batch_ratio: GDI and the software surface painted different pixels\n");
    return 1;
  }
  std::printf("12-frame batch (mode 9, 433 x 380), %d batches each, alternating, same pixels:\n",
              rounds);
  PrintSpread("GDI:              ", times.b, " ms");
  PrintSpread("software surface: ", times.a, " ms");
  PrintSpread("GDI / software =  ", times.ratio, "");
  std::printf("the painting alone, the first batch recorded and replayed on both:\n");
  PrintSpread("GDI:              ", painting.b, " ms");
  PrintSpread("software surface: ", painting.a, " ms");
  PrintSpread("GDI / software =  ", painting.ratio, "");
  std::printf("the same painting against the floor of bare pixel stores:\n");
  PrintSpread("GDI:              ", floor.b, " ms");
  PrintSpread("floor:            ", floor.a, " ms");
  PrintSpread("GDI / floor =     ", floor.ratio, "");
  return 0;
}
