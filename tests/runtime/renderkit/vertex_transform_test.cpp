#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "tests/runtime/renderkit/model_pipeline_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kTransform = 0x4D29E0;
constexpr std::uint32_t kVertices = 0x700000;

struct VertexTransform : ModelPipeline {
  void transform(std::uint32_t count) { run(kTransform, kVertices, count, 0xDEADBEEF); }
};

TEST_F(VertexTransform, OrdinaryVerticesProjectAndGetTheirOutcodes) {
  struct Case {
    int x, y, z;
    std::uint32_t flags;
    float screen_x, screen_y;
    std::uint32_t outcode;
  };
  const Case cases[] = {
      {0, 0, 200, 0, 320.0f, 240.0f, 0},
      {0, 0, 100, 0, 320.0f, 240.0f, 0},        // exactly at the near distance: inside
      {0, 0, 1000, 0, 320.0f, 240.0f, 0x20},    // exactly at the far distance: beyond
      {0, 0, 99, 0, 320.0f, 240.0f, 0x10},
      {-1000, 0, 200, 0, -960.0f, 240.0f, 0x01},
      {250, 0, 100, 0, 960.0f, 240.0f, 0x02},   // x = right is outside
      {0, -1000, 200, 0, 320.0f, -1040.0f, 0x04},
      {0, 375, 400, 0, 320.0f, 480.0f, 0x08},   // y = bottom is outside
      {0, 0, 2000, 0x10, 320.0f, 240.0f, 0},    // background models never get the far bit
  };
  for (const Case& c : cases) {
    a.put(kFlags, c.flags);
    put_vertices(kVertices, {{c.x, c.y, c.z, 0x4000}});
    transform(1);
    EXPECT_EQ(f(record(0)), c.screen_x) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(f(record(0) + 4), c.screen_y) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(f(record(0) + 8), static_cast<float>(c.z));
    EXPECT_EQ(f(record(0) + 12), 256.0f / static_cast<float>(c.z));
    EXPECT_EQ(u32(record(0) + 16), 0x4000u);
    EXPECT_EQ(u32(record(0) + 20), c.outcode) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(u32(record(0) + 24), 0u);
  }
}

TEST_F(VertexTransform, EachProductIsRoundedToFloatAndTheLastTwoAreSummedFirst) {
  // Row 0: 2^24 + (1 + 1/3) gives 2^24 + 2; summed left to right it would stay 2^24.
  a.put(0x56E84C, 1024.0f);
  a.put(0x56E84C + 4, 1.0f / 3);
  a.put(0x56E84C + 8, 1.0f / 3);
  // Row 1: 3 x (1 + 2^-23) rounds to 3 + 2 ulp before 1 ulp (2^-22) is added; unrounded it gives 3 + 2 ulp.
  a.put(0x56E84C + 16, 1.0f + 0x1p-23f);
  a.put(0x56E84C + 20, 0x1p-22f);
  a.put(0x56E84C + 32, 0.0f);
  a.put(0x58F320, 256.0f);  // view depth 256: q = 1
  a.put(0x5808A0, 0.0f);
  a.put(0x5808A4, 0.0f);
  put_vertices(kVertices, {{16384, 3, 1, 0}});
  transform(1);
  EXPECT_EQ(f(record(0)), 16777218.0f);
  EXPECT_EQ(f(record(0) + 4), 3.0f + 3 * 0x1p-22f);
}

TEST_F(VertexTransform, TheHeightTestSetsBit0x100OnlyWithFlag0x40) {
  a.put(0x562098, 50.0f);
  a.put(kCamera + 8, std::int32_t{10});
  a.put(0x57E878, 0.0f);
  a.put(0x57E87C, 1.0f);  // h = 40 + view y
  a.put(0x57E880, 0.0f);
  a.put(0x518484, 0.0f);
  struct Case {
    int y;
    std::uint32_t flags, above;
  };
  for (const Case& c : {Case{0, 0x40, 0x100}, Case{-40, 0x40, 0}, Case{-39, 0x40, 0x100}, Case{0, 0, 0}}) {
    a.put(kFlags, c.flags);
    put_vertices(kVertices, {{0, c.y, 200, 0}});
    transform(1);
    EXPECT_EQ(u32(record(0) + 20) & 0x100, c.above) << c.y << " " << c.flags;
  }
}

TEST_F(VertexTransform, ABackgroundModelScalesTheViewYBeforeTheProjection) {
  a.put(kFlags, std::uint32_t{0x10});
  a.put(0x549D60, 0.5f);
  put_vertices(kVertices, {{0, 100, 256, 0}});
  transform(1);
  EXPECT_EQ(f(record(0) + 4), 290.0f);
}

TEST_F(VertexTransform, ExtrudedVerticesSitBesideTheirEdgeAndInheritTheHeightBit) {
  put_record(record(0), 100.0f, 100.0f, 300.0f, 2.0f, 0x100);
  put_record(record(1), 103.0f, 104.0f, 310.0f, 3.0f, 0);
  // Offsets 0 and 8 name vertices 0 and 1; width 10 across the edge (3, 4) of length 5.
  put_vertices(kVertices + 16, {{0, 8, 10, 0x10}});
  run(kTransform, kVertices + 16, 1, 0);
  // Written into record 0: x = (-4/5 x 10) x 2 + 100, y = (3/5 x 10) x 2 + 100.
  EXPECT_EQ(f(record(0)), 84.0f);
  EXPECT_EQ(f(record(0) + 4), 112.0f);
  EXPECT_EQ(f(record(0) + 8), 300.0f);
  EXPECT_EQ(f(record(0) + 12), 2.0f);
  EXPECT_EQ(u32(record(0) + 20), 0x100u);
}

TEST_F(VertexTransform, AnExtrudedVertexOfTwoEqualPointsIsNotANumberWithTheUnlessBits) {
  // Vertex 3 extrudes between vertex 2 and itself.
  put_vertices(kVertices, {{0, 0, 200, 0}, {0, 0, 200, 0}, {0, 0, 200, 0}, {16, 16, 5, 0x10}});
  transform(4);
  EXPECT_TRUE(std::isnan(f(record(3))));
  EXPECT_TRUE(std::isnan(f(record(3) + 4)));
  EXPECT_EQ(u32(record(3) + 20), 0x02u | 0x08u);
  // An ordinary vertex whose x is not a number gets both horizontal bits.
  a.put(0x56E84C, std::nanf(""));
  put_vertices(kVertices, {{1, 0, 200, 0}});
  transform(1);
  EXPECT_EQ(u32(record(0) + 20), 0x01u | 0x02u);
}

TEST_F(VertexTransform, SavedVerticesAreAppendedAndSharedOnesRedirectToThem) {
  // The first model saves two vertices.
  put_vertices(kVertices, {{0, 0, 200, 0x01}, {64, 0, 256, 0x01}});
  transform(2);
  EXPECT_EQ(u32(kSavePointer), kSaveArea + 2 * kRecord);
  EXPECT_EQ(f(kSaveArea + kRecord), 384.0f);
  EXPECT_EQ(f(kSaveArea + kRecord + 8), 256.0f);
  EXPECT_EQ(u32(kSaveArea + kRecord + 16), 1u);

  // The next one shares saved vertex 1 and extrudes from it: A and B are both vertex 0.
  put_record(record(0), 7.0f, 7.0f, 7.0f, 7.0f, 7);
  a.put(kVertices, std::int32_t{1 * 8});
  a.put_i16s(kVertices + 6, {0x02, 0, 0, 5, 0x10});
  transform(2);
  EXPECT_EQ(u32(record(0) + 24), kSaveArea + kRecord);
  EXPECT_EQ(u32(record(0) + 16), 2u);  // the flags are stored, nothing else of the record
  EXPECT_EQ(f(record(0)), 7.0f);
  EXPECT_EQ(f(record(1) + 8), 256.0f);  // A's depth and factor are the saved record's
  EXPECT_EQ(f(record(1) + 12), 1.0f);
  EXPECT_EQ(u32(kSavePointer), kSaveArea + 2 * kRecord);
}

TEST_F(VertexTransform, ACountBelowOneDoesNothingAndTheTablesAreBounded) {
  put_record(record(0), 1.0f, 2.0f, 3.0f, 4.0f, 5);
  for (std::uint32_t count : {0u, 0xFFFFFFFFu}) {
    transform(count);
    EXPECT_EQ(f(record(0)), 1.0f);
  }
  auto& kit = kits->render_kit;
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.model_transform_vertices(kVertices, 2049); }),
            "M3D_TransformVertices: a model of 2049 vertices is more than the vertex cache holds (2048)");
  a.put(kSavePointer, kSaveArea + 2047 * kRecord);
  put_vertices(kVertices, {{0, 0, 200, 1}, {0, 0, 200, 1}});
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.model_transform_vertices(kVertices, 2); }),
            "M3D_TransformVertices: the shared-vertex save area is full (2048 records)");
  EXPECT_EQ(u32(kSavePointer), kSaveArea + 2048 * kRecord);
  EXPECT_EQ(u32(0x59D328), 0u);
}

}  // namespace
}  // namespace plankrun::testing
