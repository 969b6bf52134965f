#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSegmentDistance = 0x465830;
constexpr std::uint32_t kP0 = 0x790000, kP1 = kP0 + 12, kQ0 = kP0 + 24, kQ1 = kP0 + 36;
constexpr std::uint32_t kPoint1 = 0x791000, kS = 0x791010, kPoint2 = 0x791020, kU = 0x791030;

struct Segments : RenderNatives {
  std::uint32_t distance(std::vector<int> p0, std::vector<int> p1, std::vector<int> q0, std::vector<int> q1) {
    const std::uint32_t at[] = {kP0, kP1, kQ0, kQ1};
    const std::vector<int>* v[] = {&p0, &p1, &q0, &q1};
    for (int i = 0; i < 4; ++i) {
      for (int c = 0; c < 3; ++c) a.put(at[i] + 4 * c, static_cast<std::int32_t>((*v[i])[c]));
    }
    return run(kSegmentDistance, kP0, kP1, kQ0, kQ1, kPoint1, kS, kPoint2, kU);
  }
  std::vector<int> point1() const { return a.i32s(kPoint1, 3); }
  std::vector<int> point2() const { return a.i32s(kPoint2, 3); }
};

constexpr int kUnit = 4096;

TEST_F(Segments, CrossingSegmentsMeetHalfWayAtDistanceZero) {
  EXPECT_EQ(distance({-10 * kUnit, 0, 0}, {10 * kUnit, 0, 0}, {0, -10 * kUnit, 0}, {0, 10 * kUnit, 0}), 0u);
  EXPECT_EQ(a.i32(kS), 2048);
  EXPECT_EQ(a.i32(kU), 2048);
  EXPECT_EQ(point1(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(point2(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Segments, ParallelSegmentsMeasureFromTheirEnds) {
  EXPECT_EQ(distance({0, 0, 0}, {10 * kUnit, 0, 0}, {0, 3 * kUnit, 4 * kUnit}, {20 * kUnit, 3 * kUnit, 4 * kUnit}),
            11u);  // from (10, 0, 0) to (20, 3, 4): sqrt(125)
  EXPECT_EQ(a.i32(kS), 4096);
  EXPECT_EQ(a.i32(kU), 4096);
  EXPECT_EQ(point1(), (std::vector<int>{10 * kUnit, 0, 0}));
  EXPECT_EQ(point2(), (std::vector<int>{20 * kUnit, 3 * kUnit, 4 * kUnit}));
}

TEST_F(Segments, AClosestApproachBeforeAStartClampsToTheExactStartPoint) {
  // Segment 1 runs along x from 5; segment 2 crosses x = 0 above it.
  const std::uint32_t d = distance({5 * kUnit + 123, 0, 0}, {15 * kUnit + 123, 0, 0}, {0, -10 * kUnit, 2 * kUnit},
                                   {0, 10 * kUnit, 2 * kUnit});
  EXPECT_EQ(a.i32(kS), 0);
  EXPECT_EQ(point1(), (std::vector<int>{5 * kUnit + 123, 0, 0})) << "all 12 fraction bits kept";
  EXPECT_EQ(a.i32(kU), 2048);
  EXPECT_EQ(point2(), (std::vector<int>{0, 0, 2 * kUnit})) << "an interpolated point has no fraction bits";
  EXPECT_EQ(d, 5u);  // from (5, 0, 0) to (0, 0, 2): sqrt(29)
}

TEST_F(Segments, ASumOfSquaresThatOverflowsGivesZero) {
  // Parallel, ending 30000 units apart on each axis: 3 x 30000^2 wraps negative.
  EXPECT_EQ(distance({0, 0, 0}, {kUnit, 0, 0}, {30000 * kUnit, 30000 * kUnit, 30000 * kUnit},
                     {30001 * kUnit, 30000 * kUnit, 30000 * kUnit}),
            0u);
}

}  // namespace
}  // namespace plankrun::testing
