#include "render/chips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recording_surface.h"
#include "render/chip_paint.h"
#include "render/renderer_state.h"

namespace kaleidra {
namespace {

using testing::RecordingSurface;
using testing::Six;

class ChipTest : public ::testing::Test {
 protected:
  std::vector<Six> Twin(int layer, Real x, Real y) {
    TwinChip(state, surface, layer, x, y);
    return TakePolygons();
  }
  std::vector<Six> Hex(int layer, Real x, Real y) {
    HexChip(state, surface, layer, x, y);
    return TakePolygons();
  }
  std::vector<Six> Rising(int layer, Real x, Real y) {
    RisingOctChip(state, surface, layer, x, y);
    return TakePolygons();
  }
  std::vector<Six> Falling(int layer, Real x, Real y) {
    FallingOctChip(state, surface, layer, x, y);
    return TakePolygons();
  }
  std::vector<Six> TakePolygons() {
    std::vector<Six> polygons = surface.Polygons();
    surface.calls.clear();
    return polygons;
  }

  RendererState state;
  RecordingSurface surface;
};

Real D(double v) { return Real::Double(v); }

TEST_F(ChipTest, TwinChipPointsForKnownSeeds) {
  EXPECT_THAT(Twin(1, D(100), D(150)),
              ::testing::ElementsAre(
                  Six{{{100, 94}, {105, 89}, {110, 94}, {110, 84}, {100, 84}, {100, 94}}},
                  Six{{{100, 374}, {105, 379}, {110, 374}, {110, 384}, {100, 384}, {100, 374}}}));
  // 107.5 and 100.5 both go to the even neighbour.
  EXPECT_THAT(Twin(9, D(100.5), D(150.5)),
              ::testing::ElementsAre(
                  Six{{{108, 84}, {108, 76}, {114, 76}, {108, 70}, {100, 76}, {108, 84}}},
                  Six{{{108, 384}, {108, 392}, {114, 392}, {108, 398}, {100, 392}, {108, 384}}}));
}

TEST_F(ChipTest, TwinChipRoundsEveryStepToSinglePrecision) {
  const Real x = Real::Single(130);
  const Real y = Real::Single(115.49999237060547f);
  EXPECT_THAT(Twin(1, x, y),
              ::testing::ElementsAre(
                  Six{{{130, 128}, {135, 124}, {140, 128}, {140, 119}, {130, 119}, {130, 128}}},
                  Six{{{130, 340}, {135, 344}, {140, 340}, {140, 350}, {130, 350}, {130, 340}}}));
  // The same seed held as a double lands on the other neighbours.
  const std::vector<Six> asDouble = Twin(1, D(130), D(115.49999237060547));
  EXPECT_EQ(asDouble[0][0], (Point{130, 129}));
  EXPECT_EQ(asDouble[1][0], (Point{130, 339}));
  EXPECT_EQ(asDouble[1][3], (Point{140, 349}));
}

TEST_F(ChipTest, EachSeedCoordinateKeepsItsOwnPrecision) {
  // 2^24 + 5 is no float: single precision rounds vertex 1's x to 2^24 + 4. Vertex 0's y is the
  // case above, 128 in single precision and 129 in double.
  const float wide = 16777216.0f;
  const float nearHalf = 115.49999237060547f;
  struct Case {
    Real x, y;
    std::int32_t vertex1X, vertex0Y;
  };
  const Case cases[] = {
      {Real::Single(wide), Real::Single(nearHalf), 16777220, 128},
      {Real::Single(wide), D(nearHalf), 16777220, 129},
      {D(wide), Real::Single(nearHalf), 16777221, 128},
      {D(wide), D(nearHalf), 16777221, 129},
  };
  for (const Case& c : cases) {
    const Six image1 = Twin(1, c.x, c.y)[0];
    EXPECT_EQ(image1[1].x, c.vertex1X) << c.x.single << c.y.single;
    EXPECT_EQ(image1[0].y, c.vertex0Y) << c.x.single << c.y.single;
  }
}

TEST_F(ChipTest, HexChipAtTheOriginInPaintingOrder) {
  const Six image1{{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
  const Six image2{{{0, 468}, {5, 463}, {10, 468}, {10, 458}, {0, 458}, {0, 468}}};
  const Six image3{{{195, -112}, {200, -107}, {205, -112}, {205, -102}, {195, -102}, {195, -112}}};
  const Six image4{{{195, 580}, {200, 575}, {205, 580}, {205, 570}, {195, 570}, {195, 580}}};
  const Six image5{{{195, 356}, {200, 351}, {205, 356}, {205, 346}, {195, 346}, {195, 356}}};
  const Six image6{{{195, 112}, {200, 117}, {205, 112}, {205, 122}, {195, 122}, {195, 112}}};
  EXPECT_THAT(Hex(1, D(0), D(0)),
              ::testing::ElementsAre(image1, image3, image5, image2, image6, image4));
}

TEST_F(ChipTest, HexChipRoundsAfterTheTransforms) {
  const std::vector<Six> polygons = Hex(1, D(100.5), D(50.5));
  EXPECT_EQ(polygons[0][0], (Point{100, 50}));   // image 1
  EXPECT_EQ(polygons[1][0], (Point{296, -62}));  // image 3, not (295, -62)
  EXPECT_EQ(polygons[3][0], (Point{100, 418}));  // image 2
}

TEST_F(ChipTest, HexChipOnTheResultPairPaintsAsOnCopiesAndRestoresTheSeed) {
  const Real x = Real::Single(140.25f);
  const Real y = Real::Single(150.75f);
  const std::vector<Six> onCopies = Hex(8, x, y);

  state.ResultX = x;
  state.ResultY = y;
  HexChip(state, surface, 8, state.ResultX, state.ResultY);
  EXPECT_EQ(TakePolygons(), onCopies);
  EXPECT_EQ(state.ResultX, x);
  EXPECT_EQ(state.ResultY, y);

  // So a second hex chip on the pair draws at the same seed.
  HexChip(state, surface, 8, state.ResultX, state.ResultY);
  EXPECT_EQ(TakePolygons(), onCopies);
}

TEST_F(ChipTest, RisingOctChipPaintsItsEightImagesInOrder) {
  const std::vector<Six> polygons = Rising(1, D(100), D(50));
  ASSERT_EQ(polygons.size(), 8u);
  // Vertex 0 of images 1, 3, 5, 7, 2, 6, 8, 4: the painting order.
  const Point vertex0[] = {{-7, 112}, {188, 0},   {188, 244}, {383, 112},
                           {-7, 356}, {188, 224}, {383, 356}, {188, 468}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(polygons[i][0], vertex0[i]) << "painted " << i + 1;
  EXPECT_EQ(polygons[0], (Six{{{-7, 112}, {-5, 118}, {-12, 120}, {-3, 125}, {2, 117}, {-7, 112}}}));
}

TEST_F(ChipTest, FallingOctChipPaintsItsEightImagesInOrder) {
  const std::vector<Six> polygons = Falling(1, D(100), D(50));
  ASSERT_EQ(polygons.size(), 8u);
  // Vertex 0 of images 1, 3, 5, 7, 2, 8, 4, 6: the painting order.
  const Point vertex0[] = {{312, 172}, {312, 72},  {507, 60},  {507, 184},
                           {312, 296}, {507, 284}, {312, 396}, {507, 408}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(polygons[i][0], vertex0[i]) << "painted " << i + 1;
  EXPECT_EQ(polygons[0],
            (Six{{{312, 172}, {305, 171}, {307, 164}, {298, 169}, {303, 177}, {312, 172}}}));
}

TEST_F(ChipTest, SecondChainsStartAfreshFromTheBaseVertex) {
  // Rising image 7 is image 1 moved 390 across; falling image 5 is image 1 moved (195, -112).
  const Real x = Real::Single(150.37f);
  const Real y = Real::Single(170.91f);
  for (int layer = 1; layer <= kLayers; ++layer) {
    const std::vector<Six> rising = Rising(layer, x, y);
    const std::vector<Six> falling = Falling(layer, x, y);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(rising[3][i], (Point{rising[0][i].x + 390, rising[0][i].y}));
      EXPECT_EQ(falling[2][i], (Point{falling[0][i].x + 195, falling[0][i].y - 112}));
    }
  }
}

TEST_F(ChipTest, EveryKindIsRepeatableAndKeepsTheSeed) {
  const Real x = Real::Single(120.125f);
  const Real y = Real::Single(160.5f);
  for (int layer = 1; layer <= kLayers; ++layer) {
    EXPECT_EQ(Twin(layer, x, y), Twin(layer, x, y));
    EXPECT_EQ(Rising(layer, x, y), Rising(layer, x, y));
    EXPECT_EQ(Falling(layer, x, y), Falling(layer, x, y));
    Real hexX = x, hexY = y;
    HexChip(state, surface, layer, hexX, hexY);
    const std::vector<Six> first = TakePolygons();
    EXPECT_EQ(first, Hex(layer, x, y));
    EXPECT_EQ(hexX, x);
    EXPECT_EQ(hexY, y);
  }
}

TEST_F(ChipTest, RepeatedShapePointsStayInTheLists) {
  // Layer 3 repeats vertex 0 as vertices 4 and 5; layer 8 has six distinct points.
  const Six layer3 = Twin(3, D(100), D(150))[0];
  EXPECT_EQ(layer3[4], layer3[0]);
  EXPECT_EQ(layer3[5], layer3[0]);
  const Six layer8 = Twin(8, D(100), D(150))[0];
  for (int i = 1; i < 6; ++i) EXPECT_NE(layer8[i], layer8[0]);
}

}  // namespace
}  // namespace kaleidra
