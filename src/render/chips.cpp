#include "render/chips.h"

#include "render/chip_paint.h"
#include "render/transforms.h"

namespace kaleidra {
namespace {

struct Vertex {
  Real x, y;
};

// Base vertex i of the layer's shape: the offset is added before any transform.
Vertex BaseVertex(int layer, int i, Real seedX, Real seedY) {
  const Offset offset = ChipShape[layer][i];
  return {seedX + offset.dx, seedY + offset.dy};
}

Point Pixel(Real x, Real y) { return {ToPixel(x), ToPixel(y)}; }
Point ResultPixel(const RendererState& state) { return Pixel(state.ResultX, state.ResultY); }
Point MirrorPixel(const RendererState& state) { return Pixel(state.MirrorX, state.MirrorY); }

// Each chip stores an image straight into its painting slot: kHex3 holds image 3, and the
// enumerators run in painting order.
enum HexSlot { kHex1, kHex3, kHex5, kHex2, kHex6, kHex4, kHexImages };
enum RisingSlot { kRise1, kRise3, kRise5, kRise7, kRise2, kRise6, kRise8, kRise4, kRiseImages };
enum FallingSlot { kFall1, kFall3, kFall5, kFall7, kFall2, kFall8, kFall4, kFall6, kFallImages };
enum TwinSlot { kTwin1, kTwin2, kTwinImages };

}  // namespace

void HexChip(RendererState& state, DrawingSurface& surface, int layer, Real& seedX, Real& seedY) {
  const Real sx = seedX;
  const Real sy = seedY;
  PointList images[kHexImages];
  for (int i = 0; i < 6; ++i) {
    const Vertex p = BaseVertex(layer, i, sx, sy);
    images[kHex1][i] = Pixel(p.x, p.y);
    FlipLower(state, p.x, p.y);
    images[kHex2][i] = MirrorPixel(state);
    ShiftDiagonal(state, p.x, p.y);
    images[kHex3][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kHex4][i] = MirrorPixel(state);
    FlipUpper(state, state.ResultX, state.ResultY);
    images[kHex5][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kHex6][i] = MirrorPixel(state);
  }
  PaintChip(state, surface, layer, ChipKind::Hex, images);
  seedX = sx;
  seedY = sy;
}

void RisingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                   Real seedY) {
  PointList images[kRiseImages];
  for (int i = 0; i < 6; ++i) {
    const Vertex b = BaseVertex(layer, i, seedX, seedY);
    ReflectSixty(state, b.x, b.y);
    images[kRise1][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kRise2][i] = MirrorPixel(state);
    ShiftDiagonal(state, state.ResultX, state.ResultY);
    images[kRise3][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kRise4][i] = MirrorPixel(state);
    FlipUpper(state, state.ResultX, state.ResultY);
    images[kRise5][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kRise6][i] = MirrorPixel(state);

    const Vertex again = BaseVertex(layer, i, seedX, seedY);
    ReflectSixty(state, again.x, again.y);
    ShiftAcross(state, state.ResultX, state.ResultY);
    images[kRise7][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kRise8][i] = MirrorPixel(state);
  }
  PaintChip(state, surface, layer, ChipKind::Rising, images);
}

void FallingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                    Real seedY) {
  PointList images[kFallImages];
  for (int i = 0; i < 6; ++i) {
    const Vertex b = BaseVertex(layer, i, seedX, seedY);
    ReflectSkew(state, b.x, b.y);
    images[kFall1][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kFall2][i] = MirrorPixel(state);
    FlipUpper(state, state.ResultX, state.ResultY);
    images[kFall3][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kFall4][i] = MirrorPixel(state);

    const Vertex again = BaseVertex(layer, i, seedX, seedY);
    ReflectSkew(state, again.x, again.y);
    ShiftDiagonal(state, state.ResultX, state.ResultY);
    images[kFall5][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kFall6][i] = MirrorPixel(state);
    FlipUpper(state, state.ResultX, state.ResultY);
    images[kFall7][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kFall8][i] = MirrorPixel(state);
  }
  PaintChip(state, surface, layer, ChipKind::Falling, images);
}

void TwinChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX, Real seedY) {
  PointList images[kTwinImages];
  for (int i = 0; i < 6; ++i) {
    const Vertex b = BaseVertex(layer, i, seedX, seedY);
    FlipUpper(state, b.x, b.y);
    images[kTwin1][i] = ResultPixel(state);
    FlipLower(state, state.ResultX, state.ResultY);
    images[kTwin2][i] = MirrorPixel(state);
  }
  PaintChip(state, surface, layer, ChipKind::Twin, images);
}

}  // namespace kaleidra
