#pragma once
// A drawing surface that keeps every call in order, and a trace that keeps every polygon with its
// layer and kind: enough to check colours, painting order and brush discipline.

#include <array>
#include <ostream>
#include <vector>

#include "platform/drawing_surface.h"
#include "render/paint_trace.h"

namespace kaleidra {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace kaleidra

namespace kaleidra::testing {

using Six = std::array<Point, 6>;

inline Six ToSix(const Point (&points)[6]) {
  Six six;
  for (int i = 0; i < 6; ++i) six[i] = points[i];
  return six;
}

enum class Op {
  Clear,
  SetForeColour,
  CreateSolidBrush,
  SelectObject,
  Polygon,
  DeleteObject,
  Present
};

struct SurfaceCall {
  Op op;
  Colour colour = 0;  // SetForeColour, CreateSolidBrush
  Brush brush = 0;    // the brush created, selected, deleted, or selected while filling
  Six points = {};
};

class RecordingSurface : public DrawingSurface {
 public:
  static constexpr Brush kStockBrush = 1;

  int Width() const override { return 433; }
  int Height() const override { return 380; }
  void Clear() override { calls.push_back({Op::Clear}); }
  void SetForeColour(Colour colour) override { calls.push_back({Op::SetForeColour, colour}); }
  Brush CreateSolidBrush(Colour colour) override {
    const Brush brush = nextBrush++;
    calls.push_back({Op::CreateSolidBrush, colour, brush});
    return brush;
  }
  Brush SelectObject(Brush brush) override {
    calls.push_back({Op::SelectObject, 0, brush});
    const Brush previous = selected;
    selected = brush;
    return previous;
  }
  void Polygon(const Point (&points)[6]) override {
    calls.push_back({Op::Polygon, 0, selected, ToSix(points)});
  }
  void DeleteObject(Brush brush) override { calls.push_back({Op::DeleteObject, 0, brush}); }
  void Present() override { calls.push_back({Op::Present}); }

  std::vector<Six> Polygons() const {
    std::vector<Six> polygons;
    for (const SurfaceCall& call : calls) {
      if (call.op == Op::Polygon) polygons.push_back(call.points);
    }
    return polygons;
  }
  int Count(Op op) const {
    int n = 0;
    for (const SurfaceCall& call : calls) n += call.op == op;
    return n;
  }

  std::vector<SurfaceCall> calls;
  Brush selected = kStockBrush;
  Brush nextBrush = 100;
};

struct TracedPolygon {
  int layer;
  ChipKind kind;
  Colour colour;
  Six points;
  int frame;  // 1-based count of frames started before it; 0 outside a frame
};

struct TracedSeed {
  int layer;
  Real x, y;
};

class RecordingTrace : public PaintTrace {
 public:
  void FrameStarted() override { ++frames; }
  void Seed(int layer, Real x, Real y) override { seeds.push_back({layer, x, y}); }
  void Polygon(int layer, ChipKind kind, Colour colour, const Point (&points)[6]) override {
    polygons.push_back({layer, kind, colour, ToSix(points), frames});
  }

  int frames = 0;
  std::vector<TracedSeed> seeds;
  std::vector<TracedPolygon> polygons;
};

}  // namespace kaleidra::testing
