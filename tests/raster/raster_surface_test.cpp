// The surface's state across calls: pixel format, clearing, sizes and the brush table.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "raster_pictures.h"

namespace kaleidra::test {
namespace {

const SixPoints kSquare = {{{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 4}, {1, 1}}};
const char* const kOutlineOnly = R"(
......
.####.
.#..#.
.#..#.
.####.
......
)";
const char* const kFilledSquare = R"(
......
.####.
.#++#.
.#++#.
.####.
......
)";

RasterSurface WithPen() {
  RasterSurface surface(6, 6);
  surface.SetForeColour(kPen);
  return surface;
}

std::string PictureOf(const RasterSurface& surface) {
  return test::PictureOf(surface.Pixels(), surface.Width());
}

TEST(RasterSurface, StoresDibBytesAndReportsColoursBack) {
  RasterSurface surface(6, 6);
  surface.SetForeColour(0x00112233);
  const Brush brush = surface.CreateSolidBrush(0xFF445566);  // the top byte is no colour
  surface.SelectObject(brush);
  surface.Polygon(kSquare.points);
  EXPECT_EQ(surface.Pixels()[1 * 6 + 1], 0x00332211u);
  EXPECT_EQ(surface.Pixels()[2 * 6 + 2], 0x00665544u);
  EXPECT_EQ(surface.PixelColour(1, 1), Colour{0x00112233});
  EXPECT_EQ(surface.PixelColour(2, 2), Colour{0x00445566});
  EXPECT_EQ(surface.PixelColour(0, 0), kBlack);
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {6, 0}, {0, 6}}) {
    EXPECT_EQ(surface.PixelColour(x, y), kBlack) << x << "," << y;
  }

  surface.Clear();
  EXPECT_TRUE(std::all_of(surface.Pixels().begin(), surface.Pixels().end(),
                          [](std::uint32_t pixel) { return pixel == 0; }));
}

TEST(RasterSurface, AnySizeIsUsableAndNegativeMeansEmpty) {
  for (const auto& [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-3, 4}, {4, -3}, {1, 1}}) {
    RasterSurface surface(width, height);
    EXPECT_EQ(surface.Width(), std::max(width, 0));
    EXPECT_EQ(surface.Height(), std::max(height, 0));
    EXPECT_EQ(surface.Pixels().size(), static_cast<std::size_t>(surface.Width()) *
                                           static_cast<std::size_t>(surface.Height()));
    surface.SetForeColour(kPen);
    surface.SelectObject(surface.CreateSolidBrush(kBrushColour));
    surface.Polygon(kSquare.points);
    surface.Clear();
    EXPECT_EQ(surface.PixelColour(0, 0), kBlack);
  }
}

TEST(RasterSurface, PaintSequenceLeavesNoBrushSelected) {
  RasterSurface surface = WithPen();
  const Brush brush = surface.CreateSolidBrush(kBrushColour);
  EXPECT_NE(brush, 0u);
  EXPECT_EQ(surface.SelectObject(brush), 0u);
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kFilledSquare));
  EXPECT_EQ(surface.SelectObject(0), brush);
  surface.DeleteObject(brush);

  surface.Clear();
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kOutlineOnly));
}

TEST(RasterSurface, LaterPolygonsPaintOverEarlierOnesInTheirOwnColours) {
  RasterSurface surface = WithPen();
  surface.SelectObject(surface.CreateSolidBrush(kBrushColour));
  surface.Polygon(kSquare.points);
  surface.SetForeColour(kBrushColour);
  const SixPoints inner = {{{2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 3}, {2, 2}}};
  surface.SelectObject(surface.CreateSolidBrush(kPen));
  surface.Polygon(inner.points);
  EXPECT_EQ(PictureOf(surface), Expected(R"(
......
.####.
.#++#.
.#++#.
.####.
......
)"));
  surface.SetForeColour(kPen);
  surface.Polygon(inner.points);
  EXPECT_EQ(PictureOf(surface), Expected(R"(
......
.####.
.####.
.####.
.####.
......
)"));
}

TEST(RasterSurface, UnknownAndStaleHandlesAreHarmless) {
  RasterSurface surface = WithPen();
  const Brush brush = surface.CreateSolidBrush(kBrushColour);
  surface.SelectObject(brush);
  for (Brush unknown : {Brush{9999}, ~Brush{0}, brush + 1}) {
    EXPECT_EQ(surface.SelectObject(unknown), 0u) << unknown;
    surface.DeleteObject(unknown);
  }
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kFilledSquare)) << "the selection was kept";

  surface.SelectObject(0);
  surface.DeleteObject(brush);
  surface.DeleteObject(brush);
  EXPECT_EQ(surface.SelectObject(brush), 0u) << "a deleted brush cannot be selected";
  surface.Clear();
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kOutlineOnly));
}

TEST(RasterSurface, DeletingTheSelectedBrushTakesEffectWhenItIsDeselected) {
  RasterSurface surface = WithPen();
  const Brush brush = surface.CreateSolidBrush(kBrushColour);
  surface.SelectObject(brush);
  surface.DeleteObject(brush);
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kFilledSquare));

  EXPECT_EQ(surface.SelectObject(0), brush);
  EXPECT_EQ(surface.SelectObject(brush), 0u);
}

TEST(RasterSurface, BrushesThatAreNeverDeletedRunOutWithoutHarm) {
  RasterSurface surface = WithPen();
  std::set<Brush> live;
  for (int i = 0; i < 10000; ++i) {
    const Brush brush = surface.CreateSolidBrush(kBrushColour);
    if (brush == 0) break;
    EXPECT_TRUE(live.insert(brush).second) << "handles are distinct";
  }
  ASSERT_FALSE(live.empty());
  ASSERT_LT(live.size(), 10000u);
  EXPECT_EQ(surface.CreateSolidBrush(kBrushColour), 0u);
  EXPECT_EQ(surface.SelectObject(0), 0u);

  surface.DeleteObject(*live.begin());
  const Brush again = surface.CreateSolidBrush(kBrushColour);
  EXPECT_NE(again, 0u) << "a deleted brush makes room";
  surface.SelectObject(again);
  surface.Polygon(kSquare.points);
  EXPECT_EQ(PictureOf(surface), Expected(kFilledSquare));
}

}  // namespace
}  // namespace kaleidra::test
