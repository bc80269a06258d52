// GDI under the Windows backend and the software surface must give the same pixels, polygon by
// polygon and batch by batch; the saver paints with the first and kaleidra-render with the second.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/raster_surface.h"
#include "platform/win32/gdi_surface.h"
#include "render/frame.h"
#include "saver/batch_table.h"

namespace kaleidra {
namespace {

using Shape = std::array<Point, 6>;

std::string Describe(const Shape& shape) {
  std::ostringstream out;
  for (const Point& p : shape) out << "(" << p.x << "," << p.y << ") ";
  return out.str();
}

// The index of the first pixel that differs, or -1.
long FirstDifference(const win32::GdiSurface& gdi, const RasterSurface& raster) {
  const auto a = gdi.Pixels();
  const auto b = raster.Pixels();
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

// Paints one polygon on both, cleared, with one brush and pen of that colour.
class TwoSurfaces {
 public:
  TwoSurfaces(int width, int height) : gdi_(width, height, kBlack), raster_(width, height) {}

  long Paint(const Shape& shape, Colour colour) {
    for (DrawingSurface* surface :
         {static_cast<DrawingSurface*>(&gdi_), static_cast<DrawingSurface*>(&raster_)}) {
      surface->Clear();
      surface->SetForeColour(colour);
      const Brush brush = surface->CreateSolidBrush(colour);
      const Brush previous = surface->SelectObject(brush);
      Point points[6];
      std::copy(shape.begin(), shape.end(), points);
      surface->Polygon(points);
      surface->SelectObject(previous);
      surface->DeleteObject(brush);
    }
    return FirstDifference(gdi_, raster_);
  }

 private:
  win32::GdiSurface gdi_;
  RasterSurface raster_;
};

Shape Rotated(const Shape& shape, int by) {
  Shape out;
  for (int i = 0; i < 6; ++i)
    out[static_cast<std::size_t>(i)] = shape[static_cast<std::size_t>((i + by) % 6)];
  return out;
}

Shape Reversed(Shape shape) {
  std::reverse(shape.begin(), shape.end());
  return shape;
}

// The shapes where GDI's rules are easiest to get wrong: ties, degenerate edges, clipping.
const Shape kHandCases[] = {
    {{{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}},
    {{{2, 3}, {20, 11}, {2, 3}, {20, 11}, {2, 3}, {20, 11}}},
    {{{1, 1}, {5, 3}, {9, 5}, {13, 7}, {17, 9}, {21, 11}}},
    {{{2, 1}, {8, 1}, {8, 1}, {8, 5}, {2, 5}, {2, 1}}},
    {{{10, 10}, {20, 15}, {10, 20}, {0, 15}, {10, 10}, {10, 10}}},
    {{{10, 10}, {15, 20}, {10, 30}, {5, 20}, {10, 10}, {10, 10}}},
    {{{0, 0}, {4, 2}, {8, 4}, {4, 6}, {0, 8}, {-4, 4}}},
    {{{1, 1}, {10, 1}, {6, 4}, {10, 7}, {1, 7}, {4, 4}}},
    {{{1, 1}, {5, 4}, {9, 1}, {9, 7}, {1, 7}, {1, 4}}},
    {{{1, 1}, {15, 9}, {15, 1}, {1, 9}, {1, 1}, {1, 1}}},
    {{{10, 1}, {13, 18}, {1, 7}, {19, 7}, {7, 18}, {10, 1}}},
    {{{3, 3}, {12, 3}, {3, 3}, {12, 9}, {3, 9}, {12, 3}}},
    {{{5, 1}, {6, 20}, {5, 1}, {7, 20}, {5, 2}, {6, 19}}},
    {{{-3000, -3000}, {3000, 40}, {20, 3000}, {-40, 25}, {-3000, 3000}, {10, -2999}}},
    {{{-50, -50}, {-10, -50}, {-10, -10}, {-50, -10}, {-50, -50}, {-10, -10}}},
    {{{-5, 10}, {30, -5}, {70, 12}, {30, 70}, {-5, 40}, {-5, 10}}},
    {{{0, 0}, {3, 1}, {6, 2}, {9, 3}, {0, 0}, {0, 0}}},
    {{{40, 2}, {41, 30}, {42, 2}, {43, 30}, {44, 2}, {45, 30}}},
};

TEST(GdiAgreement, HandCasesInEveryOrder) {
  TwoSurfaces surfaces(48, 40);
  for (const Shape& shape : kHandCases) {
    for (int by = 0; by < 6; ++by) {
      for (const Shape& ordered : {Rotated(shape, by), Reversed(Rotated(shape, by))}) {
        EXPECT_EQ(surfaces.Paint(ordered, kYellow), -1) << Describe(ordered);
      }
    }
  }
}

// Coordinates drawn from a few regimes: inside a small area, far outside it, and from a pool of
// six values so that points repeat and edges coincide or lie flat.
Shape RandomShape(std::mt19937& random, int width, int height) {
  std::uniform_int_distribution<int> regime(0, 3);
  Shape shape;
  const int kind = regime(random);
  std::vector<Point> pool;
  for (int i = 0; i < 3; ++i) {
    pool.push_back({static_cast<int>(random() % static_cast<unsigned>(width + 20)) - 10,
                    static_cast<int>(random() % static_cast<unsigned>(height + 20)) - 10});
  }
  for (Point& p : shape) {
    switch (kind) {
      case 0:
        p = {static_cast<int>(random() % static_cast<unsigned>(width + 8)) - 4,
             static_cast<int>(random() % static_cast<unsigned>(height + 8)) - 4};
        break;
      case 1:
        p = {static_cast<int>(random() % 6001u) - 3000, static_cast<int>(random() % 6001u) - 3000};
        break;
      case 2:
        p = pool[random() % pool.size()];
        break;
      default:
        p = {static_cast<int>(random() % 4u) * width / 3,
             static_cast<int>(random() % 4u) * height / 3};
        break;
    }
  }
  return shape;
}

TEST(GdiAgreement, TwelveThousandRandomPolygons) {
  std::mt19937 random(20261220);
  TwoSurfaces small(40, 30);
  TwoSurfaces area(433, 380);
  for (int i = 0; i < 12000; ++i) {
    const bool onArea = i % 10 == 0;
    const Shape shape = onArea ? RandomShape(random, 433, 380) : RandomShape(random, 40, 30);
    const Colour colour = static_cast<Colour>(random() & 0xFFFFFFu);
    const long difference = (onArea ? area : small).Paint(shape, colour);
    ASSERT_EQ(difference, -1) << "polygon " << i << ": " << Describe(shape);
  }
}

// One shape moved across every edge and corner of the bitmap and beyond, all copies with one
// brush over what the earlier ones painted: the software surface paints later copies from what
// it worked out for the first, clipped afresh, and must still agree with GDI after every copy.
TEST(GdiAgreement, MovedCopiesOfOneShapeByTheEdges) {
  std::mt19937 random(20261221);
  win32::GdiSurface gdi(40, 30, kBlack);
  RasterSurface raster(40, 30);
  const auto paintMoved = [&](const Shape& shape, Colour pen, Colour fill) {
    for (DrawingSurface* surface :
         {static_cast<DrawingSurface*>(&gdi), static_cast<DrawingSurface*>(&raster)}) {
      surface->Clear();
      surface->SetForeColour(pen);
    }
    const Brush gdiBrush = gdi.CreateSolidBrush(fill);
    const Brush rasterBrush = raster.CreateSolidBrush(fill);
    const Brush gdiKept = gdi.SelectObject(gdiBrush);
    const Brush rasterKept = raster.SelectObject(rasterBrush);
    for (int dy = -34; dy <= 34; dy += 5) {
      for (int dx = -44; dx <= 44; dx += 4) {
        Point moved[6];
        for (int i = 0; i < 6; ++i) {
          moved[i] = {shape[static_cast<std::size_t>(i)].x + dx,
                      shape[static_cast<std::size_t>(i)].y + dy};
        }
        gdi.Polygon(moved);
        raster.Polygon(moved);
        ASSERT_EQ(FirstDifference(gdi, raster), -1)
            << Describe(shape) << "moved by " << dx << ", " << dy;
      }
    }
    gdi.SelectObject(gdiKept);
    raster.SelectObject(rasterKept);
    gdi.DeleteObject(gdiBrush);
    raster.DeleteObject(rasterBrush);
  };
  for (int i = 0; i < 60; ++i) {
    const Shape shape = RandomShape(random, 24, 18);
    const Colour colour = static_cast<Colour>(random() & 0xFFFFFFu);
    paintMoved(shape, colour, colour);
    paintMoved(shape, colour, colour ^ 0x00FFFFFFu);
  }
}

int FixedSecond() { return 37; }

// Whole batches, two in a row, with the renderer's own state carried from one to the next.
TEST(GdiAgreement, BatchesOfEveryMode) {
  for (const SeedVariant variant : {SeedVariant::Random, SeedVariant::TimeLinked}) {
    for (int mode = 1; mode <= 10; ++mode) {
      win32::GdiSurface gdi(433, 380, kBlack);
      RasterSurface raster(433, 380);
      RendererState forGdi, forRaster;
      for (RendererState* state : {&forGdi, &forRaster}) {
        state->ColourMode = mode;
        state->CurrentColour = 0x00336699;
        state->seedVariant = variant;
        state->secondOfMinute = &FixedSecond;
        PrepareRenderer(*state);
      }
      for (int batch = 1; batch <= 2; ++batch) {
        PaintBatch(forGdi, gdi, [&gdi] {
          gdi.Clear();
          return true;
        });
        PaintBatch(forRaster, raster, [&raster] {
          raster.Clear();
          return true;
        });
        EXPECT_EQ(FirstDifference(gdi, raster), -1)
            << "mode " << mode << " batch " << batch
            << (variant == SeedVariant::TimeLinked ? " time-linked" : "");
      }
    }
  }
}

}  // namespace
}  // namespace kaleidra
