// The software surface on the mode-9 batch, measured in pairs in one process:
//   - its share of the batch (the recorded polygons painted again) against the floor of bare
//     pixel stores that the same picture comes down to;
//   - the whole batch, renderer included, against its share alone.
// Built for Linux and for Windows from this one source, so that benchmarks/windows-vs-linux can
// set the two builds side by side. A measurement: it prints, and fails only when the two sides
// of a pair do not paint the same picture.
//   batch_pairs [ROUNDS]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mode_nine_batch.h"
#include "pairs.h"

int main(int argc, char** argv) {
  using namespace kaleidra;
  using namespace kaleidra::bench;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
  constexpr int kRepetitions = 20;

  RasterSurface surface(kAreaWidth, kAreaHeight);
  const BatchRecording recording = BatchRecording::FirstBatch(surface);
  const std::vector<std::uint32_t> firstPicture(surface.Pixels().begin(), surface.Pixels().end());
  const BatchWrites writes(recording);
  std::vector<std::uint32_t> floorPixels(kAreaPixels);
  writes.Paint(floorPixels.data());
  recording.PaintOn(surface);
  if (floorPixels != firstPicture ||
      !std::equal(firstPicture.begin(), firstPicture.end(), surface.Pixels().begin())) {
    std::printf("batch_pairs: the replayed batch or the floor differs from the batch painted\n");
    return 1;
  }

  const PairedTimes floorPairs =
      TimeInPairs([&] { writes.Paint(floorPixels.data()); }, [&] { recording.PaintOn(surface); },
                  rounds, kRepetitions);
  RendererState state = ModeNine();
  RasterSurface whole(kAreaWidth, kAreaHeight);
  const PairedTimes batchPairs =
      TimeInPairs([&] { recording.PaintOn(surface); }, [&] { PaintNextBatch(state, whole); },
                  rounds, kRepetitions);

  std::printf("mode-9 batch, 433 x 380, %d rounds of %d batches a side\n", rounds, kRepetitions);
  PrintSpread("floor of pixel stores:          ", floorPairs.a, " ms");
  PrintSpread("surface's share:                ", floorPairs.b, " ms");
  PrintSpread("surface / floor:                ", floorPairs.ratio, "");
  PrintSpread("whole batch, renderer included: ", batchPairs.b, " ms");
  PrintSpread("whole batch / surface's share:  ", batchPairs.ratio, "");
  return 0;
}
