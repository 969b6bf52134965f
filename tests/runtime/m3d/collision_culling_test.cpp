#include <gtest/gtest.h>

#include <vector>

#include "runtime/m3d/m3d_kit.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kQuery = 0x500000;
constexpr std::uint32_t kTable = 0x510000;
constexpr std::uint32_t kObjects = 0x520000;  // 0x200 bytes each
constexpr std::uint32_t kModels = 0x530000;   // 0x40 bytes each
constexpr std::uint32_t kScratch = 0x7FF00B00;
constexpr int kStamp = 0x0123;
// Half a turn about y: with single-precision rounding the rotation is the
// exact diagonal (-4096, 4096, -4096), which the in-place transpose keeps.
constexpr Triple kHalfTurnAboutY = {0, 2048, 0};

// Objects of a linked list, each with its own model whose bounds (in the
// object's frame) widen by 2 to [low, high]. The query segment runs from
// (0, 0, 0) to (10, 10, 10) unless a test says otherwise.
struct LinkedCull : ::testing::Test {
  void SetUp() override {
    m3d.math.precision = 0;
    segment({0, 0, 0}, {10, 10, 10});
  }
  void segment(const Triple& start, const Triple& end) {
    a.put_i32s(kQuery, {q12(start[0]), q12(start[1]), q12(start[2]), q12(end[0]), q12(end[1]), q12(end[2])});
  }
  std::uint32_t object(int i, WorldObjectSpec spec, const Triple& low, const Triple& high, int radius = 100) {
    const std::uint32_t model = kModels + 0x40 * i;
    put_psx_model(a, model,
                  {.radius = q12(radius), .x_high = high[0] - 2, .x_low = low[0] + 2, .y_high = high[1] - 2,
                   .y_low = low[1] + 2, .z_high = high[2] - 2, .z_low = low[2] + 2});
    register_model(a, 0, kTable, i, model);
    spec.model_index = i;
    const std::uint32_t address = kObjects + 0x200 * i;
    put_world_object(a, address, spec);
    if (i > 0) a.put<std::uint32_t>(address - 0x200 + 32, address);
    return address;
  }
  int stamp(int i) const { return a.i16(kObjects + 0x200 * i + 6); }
  void cull() { m3d.cull_linked_objects(kObjects, 0, kQuery, 0xABCD0000 | kStamp); }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
};

TEST_F(LinkedCull, StampsWhatTheSegmentCannotTouch) {
  struct Case {
    const char* what;
    WorldObjectSpec object;
    Triple low, high;
    int radius;
    bool stamped;
  };
  const Case cases[] = {
      {"unrotated, crossing", {}, {3, 3, 3}, {7, 7, 7}, 100, false},
      {"unrotated, beside", {}, {8, 0, 4}, {9, 1, 6}, 100, true},
      {"excluded from line queries", {.flags = 0x0020}, {3, 3, 3}, {7, 7, 7}, 100, true},
      {"hidden by area in both views", {.flags = 0x0041}, {3, 3, 3}, {7, 7, 7}, 100, true},
      // The query box lies 50..60 units from the object on x: a radius test
      // would stamp it, but unrotated objects get none.
      {"unrotated: no radius test", {.position = {q12(-50), 0, 0}}, {51, -3, -3}, {59, 13, 13}, 0, false},
      {"rotated beyond its radius", {.position = {q12(-50), 0, 0}, .angles = kHalfTurnAboutY},
       {51, -3, -3}, {59, 13, 13}, 49, true},
  };
  for (const Case& c : cases) {
    object(0, c.object, c.low, c.high, c.radius);
    cull();
    EXPECT_EQ(stamp(0), c.stamped ? kStamp : 0) << c.what;
  }
}

TEST_F(LinkedCull, AnObjectWithTheQueryStampIsNeitherTestedNorWritten) {
  object(0, {.flags = 0, .stamp = kStamp}, {3, 3, 3}, {7, 7, 7});
  a.put<std::uint32_t>(kTable, 0);
  a.refuse(0, 0x1000);  // its model would be read from address 0
  cull();
  EXPECT_EQ(stamp(0), kStamp);
}

TEST_F(LinkedCull, AnEmptyListDoesNothing) {
  a.put<std::uint32_t>(kScratch, 0xDEADBEEF);
  m3d.cull_linked_objects(0, 0, kQuery, kStamp);
  EXPECT_EQ(a.get<std::uint32_t>(kScratch), 0xDEADBEEFu);
}

// The object at (20, 0, 20) turned half about y sees the query box
// -20..-10, 0..10, -20..-10 as the segment from (20, 0, 20) to (10, 10, 10):
// ordered 10..20, 0..10, 10..20 with x and z swapped.
TEST_F(LinkedCull, RotatedObjectsSeeTheSegmentInTheirOwnFrame) {
  const WorldObjectSpec turned = {.position = {q12(20), 0, q12(20)}, .angles = kHalfTurnAboutY};
  struct Case {
    const char* what;
    Triple low, high;
    int radius;
    bool stamped;
  };
  const Case cases[] = {
      {"crossing in the object's frame", {15, 2, 15}, {21, 8, 21}, 10, false},
      {"missing in the object's frame", {2, 2, 2}, {8, 8, 8}, 10, true},
      {"the box ends -10 away, radius 9", {15, 2, 15}, {21, 8, 21}, 9, true},
  };
  for (const Case& c : cases) {
    a.put_i16s(kScratch + 0xA0, {-7, -7, -7});
    object(0, turned, c.low, c.high, c.radius);
    cull();
    EXPECT_EQ(stamp(0), c.stamped ? kStamp : 0) << c.what;
  }
  EXPECT_EQ(a.i16s(kScratch + 0xA0, 3), (V{-7, -7, -7})) << "stamped before any rotation";

  object(0, turned, {15, 2, 15}, {21, 8, 21}, 10);
  cull();
  EXPECT_EQ(a.i16s(kScratch + 0xA0, 3), (V{0, 2048, 0}));
  EXPECT_EQ(a.i16s(kScratch + 0xC0, 9), (V{-4096, 0, 0, 0, 4096, 0, 0, 0, -4096}));
  EXPECT_EQ(a.i32(kScratch + 0x40), 0x5) << "the rotated segment runs high to low on x and z";
  // The object's corners mirrored on x and z in the 10..20 box: 9..15.
  EXPECT_EQ(a.i32s(kScratch + 0x60, 3), (V{9, 2, 9}));
  EXPECT_EQ(a.i32s(kScratch + 0x80, 3), (V{15, 8, 15}));
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), (V{10, 0, 0, 0, 10, 0, 0, 0, 10})) << "the extents on the diagonal";

  object(0, {.position = {q12(20), 0, q12(20)}}, {15, 2, 15}, {21, 8, 21}, 10);
  cull();
  EXPECT_EQ(stamp(0), kStamp) << "the same object unrotated is missed";
}

// A quarter turn about z builds (0, -1, 0; 1, 0, 0; 0, 0, 1) x 4096, which
// the in-place transpose turns into the swap of x and y, not the inverse
// turn: the segment from (2, 10, 0) to (4, 20, 10) then runs from
// (10, 2, 0) to (20, 4, 10) in the object's frame.
TEST_F(LinkedCull, TheObjectsRotationIsTheInPlaceTransposeOfItsAngles) {
  segment({2, 10, 0}, {4, 20, 10});
  object(0, {.angles = {0, 0, 1024}}, {13, 1, 3}, {17, 5, 7});
  cull();
  EXPECT_EQ(a.i16s(kScratch + 0xC0, 9), (V{0, 4096, 0, 4096, 0, 0, 0, 0, 4096}));
  EXPECT_EQ(stamp(0), 0);
  object(0, {.angles = {0, 0, 1024}}, {13, -5, 3}, {17, -1, 7});
  cull();
  EXPECT_EQ(stamp(0), kStamp) << "where the inverse turn would have put the segment";
}

TEST_F(LinkedCull, EveryUnrotatedObjectUsesTheQuerysSwapFlags) {
  object(0, {.position = {q12(20), 0, q12(20)}, .angles = kHalfTurnAboutY}, {15, 2, 15}, {21, 8, 21}, 10);
  // Crossed by the segment; mirrored on x and z it would be missed.
  object(1, {}, {-2, -2, -2}, {4, 4, 4});
  cull();
  EXPECT_EQ(stamp(0), 0);
  EXPECT_EQ(stamp(1), 0);
  EXPECT_EQ(a.i32(kScratch + 0x40), 0x5) << "the swap flags word keeps the rotated object's flags";
}

TEST_F(LinkedCull, ScaledObjectsScaleTheirCornersTruncatingTowardZero) {
  // Unscaled the box starts at x = 10, the segment's end: missed.
  object(0, {.flags = 0, .scale = {2048, 4096, 4096}}, {10, 1, 1}, {16, 7, 7});
  cull();
  EXPECT_EQ(stamp(0), kStamp);
  object(0, {.flags = 0x0200, .scale = {2048, 4096, 4096}}, {10, 1, 1}, {16, 7, 7});
  cull();
  EXPECT_EQ(stamp(0), 0) << "halved on x: 5..8";
  EXPECT_EQ(a.i32s(kScratch + 0x60, 3), (V{5, 1, 1}));

  object(0, {.flags = 0x0200, .scale = {4096, 2048, 4096}}, {1, -5, 1}, {7, 7, 7});
  cull();
  EXPECT_EQ(a.i32s(kScratch + 0x60, 3), (V{1, -2, 1}));
  EXPECT_EQ(a.i32s(kScratch + 0x80, 3), (V{7, 3, 7}));
}

}  // namespace
}  // namespace plankrun::testing
