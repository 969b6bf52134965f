// Distances, the estimate without a square root, and the cosine between
// directions with its unsigned divisions and its answer for far points.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kA = 0x20000000;
constexpr std::uint32_t kB = 0x20000010;  // stays at the origin
constexpr std::uint32_t kC = 0x20000020;

struct Point {
  int x, y, z;
};

TEST(Distances, TrueHorizontalAndEstimatedDistances) {
  struct Case {
    Point to;
    int distance, xz, estimate;
  };
  const Case cases[] = {
      {{40960, 0, 0}, 10, 10, 10},
      {{40960, 40960, 0}, 14, 10, 15},
      {{40960, 40960, 40960}, 17, 14, 17},
      {{4095, 4095, 4095}, 0, 0, 1},  // 4095 + 2047 + 1023, shifted
      {{0, -81920, 40960}, 22, 10, 25},
  };
  CoreArena a;
  for (const Case& c : cases) {
    a.put_i32s(kA, {c.to.x, c.to.y, c.to.z});
    EXPECT_EQ(a.core.distance(kA, kB), c.distance) << c.to.x << " " << c.to.y << " " << c.to.z;
    EXPECT_EQ(a.core.distance_xz(kA, kB), c.xz) << c.to.x << " " << c.to.y << " " << c.to.z;
    EXPECT_EQ(a.core.crap_distance(kB, kA), c.estimate) << c.to.x << " " << c.to.y << " " << c.to.z;
  }
}

// In checked mode the estimate reads x, y and z of the first point, each
// before the second's, and answers what direct mode answers.
TEST(Distances, ACheckedEstimateReadsEachAxisFirstPointFirst) {
  CoreArena a;
  a.put_i32s(kA, {40960, 40960, 0});
  a.put_i32s(kB, {0, 0, 0});
  a.refuse(0, 0);
  EXPECT_EQ(a.core.crap_distance(kB, kA), 15);
  std::vector<AskedRange> expected;
  for (std::uint32_t i = 0; i < 3; ++i) {
    expected.push_back({kB + 4 * i, 4, false});
    expected.push_back({kA + 4 * i, 4, false});
  }
  EXPECT_EQ(RefusedRange::asked, expected);
}

TEST(Distances, CosineBetweenDirections) {
  struct Case {
    Point a, c;
    std::uint32_t cosine;
  };
  const Case cases[] = {
      {{40960, 0, 0}, {40960, 0, 0}, 4096},
      {{40960, 0, 0}, {0, 40960, 0}, 0},
      {{40960, 40960, 0}, {40960, 0, 0}, 2457},
      {{40960, 0, 0}, {-40960, 0, 0}, 257693696},  // the negative dot product divided unsigned
      {{163840000, 0, 0}, {40960, 0, 0}, 4096},    // an estimate of 40000 still divides
      {{163844096, 0, 0}, {40960, 0, 0}, 10000},   // 40001: too far apart
      {{40960, 0, 0}, {0, 0, 163844096}, 10000},
  };
  CoreArena a;
  for (const Case& c : cases) {
    a.put_i32s(kA, {c.a.x, c.a.y, c.a.z});
    a.put_i32s(kC, {c.c.x, c.c.y, c.c.z});
    EXPECT_EQ(a.core.cosine_between(kA, kB, kC), c.cosine) << c.a.x << " " << c.c.x;
  }
}

TEST(Distances, CosineOfAPointTooCloseIsTheDivisionFault) {
  CoreArena a;
  a.put_i32s(kA, {1000, 0, 0});
  a.put_i32s(kC, {40960, 0, 0});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.cosine_between(kA, kB, kC); }),
            "division by zero in Utils_VectorCosineQ12");
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.cosine_between(kC, kB, kA); }),
            "division by zero in Utils_VectorCosineQ12");
}

}  // namespace
}  // namespace plankrun::testing
