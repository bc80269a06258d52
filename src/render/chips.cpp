#include "render/chips.h"

#include "render/chip_paint.h"
#include "render/transforms.h"

namespace kaleidra {
namespace {

// Base vertex i of the layer's shape: the offset is added before any transform.
template <typename X, typename Y>
PointOf<X, Y> BaseVertex(int layer, int i, PointOf<X, Y> seed) {
  const Offset offset = ChipShape[layer][i];
  return {seed.x + offset.dx, seed.y + offset.dy};
}

// What the chip's last transforms of base vertex 5 leave in the program-wide pairs.
template <typename R, typename M>
void LeaveInPairs(RendererState& state, R result, M mirror) {
  state.ResultX = RealOf(result.x);
  state.ResultY = RealOf(result.y);
  state.MirrorX = RealOf(mirror.x);
  state.MirrorY = RealOf(mirror.y);
}

// Each chip stores an image straight into its painting slot: kHex3 holds image 3, and the
// enumerators run in painting order.
enum HexSlot { kHex1, kHex3, kHex5, kHex2, kHex6, kHex4, kHexImages };
enum RisingSlot { kRise1, kRise3, kRise5, kRise7, kRise2, kRise6, kRise8, kRise4, kRiseImages };
enum FallingSlot { kFall1, kFall3, kFall5, kFall7, kFall2, kFall8, kFall4, kFall6, kFallImages };
enum TwinSlot { kTwin1, kTwin2, kTwinImages };

// The chains below run in built-in floats or doubles (one instance per precision of the seed),
// so nothing tests a precision flag per step and nothing goes through memory but the pixels.

template <typename Seed>
void HexImages(RendererState& state, int layer, Seed seed, PointList* images) {
  for (int i = 0; i < 6; ++i) {
    const auto p = BaseVertex(layer, i, seed);
    const auto image3 = ShiftDiagonal(p);
    const auto image5 = FlipUpper(image3);
    const auto image6 = FlipLower(image5);
    images[kHex1][i] = Pixel(p);
    images[kHex2][i] = Pixel(FlipLower(p));
    images[kHex3][i] = Pixel(image3);
    images[kHex4][i] = Pixel(FlipLower(image3));
    images[kHex5][i] = Pixel(image5);
    images[kHex6][i] = Pixel(image6);
    if (i == 5) LeaveInPairs(state, image5, image6);
  }
}

// ReflectSixty gives the same point for the same base vertex, so the second chain starts from
// the first one's reflection rather than reflecting again.
template <typename Seed>
void RisingImages(RendererState& state, int layer, Seed seed, PointList* images) {
  for (int i = 0; i < 6; ++i) {
    const auto image1 = ReflectSixty(BaseVertex(layer, i, seed));
    const auto image3 = ShiftDiagonal(image1);
    const auto image7 = ShiftAcross(image1);
    const auto image8 = FlipLower(image7);
    images[kRise1][i] = Pixel(image1);
    images[kRise2][i] = Pixel(FlipLower(image1));
    images[kRise3][i] = Pixel(image3);
    images[kRise4][i] = Pixel(FlipLower(image3));
    images[kRise5][i] = Pixel(FlipUpper(image3));
    images[kRise6][i] = Pixel(FlipLower(FlipUpper(image3)));
    images[kRise7][i] = Pixel(image7);
    images[kRise8][i] = Pixel(image8);
    if (i == 5) LeaveInPairs(state, image7, image8);
  }
}

// As with the rising chip, one ReflectSkew serves both chains.
template <typename Seed>
void FallingImages(RendererState& state, int layer, Seed seed, PointList* images) {
  for (int i = 0; i < 6; ++i) {
    const auto image1 = ReflectSkew(BaseVertex(layer, i, seed));
    const auto image3 = FlipUpper(image1);
    const auto image5 = ShiftDiagonal(image1);
    const auto image7 = FlipUpper(image5);
    const auto image8 = FlipLower(image7);
    images[kFall1][i] = Pixel(image1);
    images[kFall2][i] = Pixel(FlipLower(image1));
    images[kFall3][i] = Pixel(image3);
    images[kFall4][i] = Pixel(FlipLower(image3));
    images[kFall5][i] = Pixel(image5);
    images[kFall6][i] = Pixel(FlipLower(image5));
    images[kFall7][i] = Pixel(image7);
    images[kFall8][i] = Pixel(image8);
    if (i == 5) LeaveInPairs(state, image7, image8);
  }
}

template <typename Seed>
void TwinImages(RendererState& state, int layer, Seed seed, PointList* images) {
  for (int i = 0; i < 6; ++i) {
    const auto image1 = FlipUpper(BaseVertex(layer, i, seed));
    const auto image2 = FlipLower(image1);
    images[kTwin1][i] = Pixel(image1);
    images[kTwin2][i] = Pixel(image2);
    if (i == 5) LeaveInPairs(state, image1, image2);
  }
}

}  // namespace

void HexChip(RendererState& state, DrawingSurface& surface, int layer, Real& seedX, Real& seedY) {
  const Real sx = seedX;
  const Real sy = seedY;
  PointList* const images = state.chipLists;
  WithBuiltIn(sx, sy, [&](auto seed) { HexImages(state, layer, seed, images); });
  PaintChip(state, surface, layer, ChipKind::Hex, {images, kHexImages});
  seedX = sx;
  seedY = sy;
}

void RisingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                   Real seedY) {
  PointList* const images = state.chipLists;
  WithBuiltIn(seedX, seedY, [&](auto seed) { RisingImages(state, layer, seed, images); });
  PaintChip(state, surface, layer, ChipKind::Rising, {images, kRiseImages});
}

void FallingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                    Real seedY) {
  PointList* const images = state.chipLists;
  WithBuiltIn(seedX, seedY, [&](auto seed) { FallingImages(state, layer, seed, images); });
  PaintChip(state, surface, layer, ChipKind::Falling, {images, kFallImages});
}

void TwinChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX, Real seedY) {
  PointList* const images = state.chipLists;
  WithBuiltIn(seedX, seedY, [&](auto seed) { TwinImages(state, layer, seed, images); });
  PaintChip(state, surface, layer, ChipKind::Twin, {images, kTwinImages});
}

}  // namespace kaleidra
