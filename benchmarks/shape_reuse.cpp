// How far the software surface's shape cache carries from batch to batch: for each batch of a
// mode-9 run, how many distinct shapes it paints and how many of them earlier batches painted
// already, which the cache, kept through the clears, finds without building them again. Prints
// min/median/max over the batches after the first, and the run's distinct shapes in all, which
// the cache must have room for.
//   shape_reuse [BATCHES]

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "mode_nine_batch.h"
#include "pairs.h"

namespace kaleidra::bench {
namespace {

using Key = std::array<std::uint64_t, 2>;

// The keys of the shapes a batch paints, as the surface's cache files them.
class ShapeKeys : public PaintTrace {
 public:
  void Polygon(int, ChipKind, Colour, const Point (&points)[6]) override {
    const raster::ShapeKey key = raster::ShapeRuns::KeyOf(points, true, true);
    if (key.Valid()) keys.insert(key.words);
  }
  std::set<Key> keys;
};

}  // namespace
}  // namespace kaleidra::bench

int main(int argc, char** argv) {
  using namespace kaleidra;
  using namespace kaleidra::bench;
  const int batches = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
  RendererState state = ModeNine();
  RasterSurface surface(kAreaWidth, kAreaHeight);
  std::set<Key> seen;
  std::vector<double> distinct, fromEarlier, share;
  for (int batch = 0; batch < batches; ++batch) {
    ShapeKeys shapes;
    state.trace = &shapes;
    PaintNextBatch(state, surface);
    const auto earlier = std::count_if(shapes.keys.begin(), shapes.keys.end(),
                                       [&](const Key& key) { return seen.contains(key); });
    if (batch > 0) {
      distinct.push_back(static_cast<double>(shapes.keys.size()));
      fromEarlier.push_back(static_cast<double>(earlier));
      share.push_back(static_cast<double>(earlier) / static_cast<double>(shapes.keys.size()));
    }
    seen.insert(shapes.keys.begin(), shapes.keys.end());
  }
  std::printf("mode-9 run of %d batches, batches 2 to %d:\n", batches, batches);
  PrintSpread("distinct shapes a batch:          ", SpreadOf(distinct), "");
  PrintSpread("of them painted in earlier ones:  ", SpreadOf(fromEarlier), "");
  PrintSpread("share painted earlier:            ", SpreadOf(share), "");
  std::printf("distinct shapes in the whole run:  %zu (the cache has room for %zu)\n", seen.size(),
              raster::ShapeCache::kMaxShapes);
  return 0;
}
