/*
 * Exercises the search of a linked object list for the sphere that a segment touches first. The
 * centre is projected onto the segment, the smallest projected distance wins, and the matching
 * point on the line is written as the result. The hit object and best distance are also left in
 * two globals, which are reset at the start of a search, while the result point is written just on
 * success. Positions are 20.12, but radii and distances are in whole units.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/m3d_kit.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kStart = 0x500000;
constexpr std::uint32_t kEnd = 0x500010;
constexpr std::uint32_t kResult = 0x500020;
constexpr std::uint32_t kObjects = 0x510000;  // 0x200 bytes each
constexpr std::uint32_t kHitObject = 0x567A6C;
constexpr std::uint32_t kBest = 0x5643A8;

// The segment from the origin 100 units along x, and spheres listed in order.
struct LineToSphere : ::testing::Test {
  void SetUp() override {
    segment({0, 0, 0}, {100, 0, 0});
    // Markers for the tests that expect the result to stay untouched.
    a.put_i32s(kResult, {-1, -1, -1});
  }
  void segment(const Triple& start, const Triple& end) {
    a.put_i32s(kStart, {q12(start[0]), q12(start[1]), q12(start[2])});
    a.put_i32s(kEnd, {q12(end[0]), q12(end[1]), q12(end[2])});
  }
  std::uint32_t address(int i) const { return kObjects + 0x200 * i; }
  // Sphere i at `centre` (whole units) with a radius in whole units; linked
  // after sphere i - 1.
  void sphere(int i, const Triple& centre, int radius) {
    // Centres are converted to 20.12 while the radius is stored as it is; scaling both would make
    // each sphere 4096 times too large.
    put_world_object(a, address(i),
                     {.position = {q12(centre[0]), q12(centre[1]), q12(centre[2])},
                      .radius = static_cast<std::uint32_t>(radius)});
    // The link at +32 is written into the previous sphere, and sphere 0 has to exist because
    // find() starts the list there.
    if (i > 0) a.put<std::uint32_t>(address(i - 1) + 32, address(i));
  }
  std::uint32_t find(std::uint32_t excluded = 0) {
    return m3d.line_to_sphere(kStart, kEnd, kResult, kObjects, excluded, 4096);
  }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
};

TEST_F(LineToSphere, FindsTheSphereAndThePointOnTheLineNearestItsCentre) {
  sphere(0, {30, 3, 0}, 5);
  EXPECT_EQ(find(), address(0));
  EXPECT_EQ(a.get<std::uint32_t>(kHitObject), address(0));
  EXPECT_EQ(a.i32(kBest), 30);
  EXPECT_EQ(a.i32s(kResult, 3), (V{q12(30), 0, 0})) << "on the line, not at the sphere's surface";

  // Along z the centre projects 43 - 3 = 40 units from the start, so the point is the start plus
  // 40 on z, leaving x and y on the line.
  segment({1, 2, 3}, {1, 2, 103});
  sphere(0, {1, 4, 43}, 5);
  EXPECT_EQ(find(), address(0));
  EXPECT_EQ(a.i32s(kResult, 3), (V{q12(1), q12(2), q12(43)}));
}

TEST_F(LineToSphere, TheNearestProjectionWinsAndTiesKeepTheFirst) {
  // Spheres 1 and 2 both project to 30 and are equally far from the line, so just their order in
  // the list separates them.
  sphere(0, {60, 0, 0}, 5);
  sphere(1, {30, 1, 0}, 5);
  sphere(2, {30, -1, 0}, 5);
  EXPECT_EQ(find(), address(1));
  EXPECT_EQ(a.i32(kBest), 30);
  EXPECT_EQ(find(address(1)), address(2)) << "the excluded object is never returned";
  a.put<std::uint8_t>(address(1) + 106, 0x40);
  EXPECT_EQ(find(), address(2)) << "nor one being destroyed";
}

TEST_F(LineToSphere, SpheresPastTheEndsNeedTheEndInside) {
  struct Case {
    const char* what;
    Triple centre;
    bool found;
  };
  // Past the ends, 5 units off the line is not enough; the end itself must be inside. From the
  // start, 6 * 6 + 5 * 5 = 61 is below the squared radius 100, but 9 * 9 + 5 * 5 = 106 is not. The
  // comparison is strict, so a distance of exactly 10 misses.
  const Case cases[] = {
      {"behind the start, start inside", {-6, 5, 0}, true},
      {"behind the start, start outside", {-9, 5, 0}, false},
      {"beyond the end, end inside", {106, 5, 0}, true},
      {"beyond the end, end outside", {109, 5, 0}, false},
      {"off the line by the radius", {50, 10, 0}, false},
      {"off the line by less", {50, 9, 0}, true},
  };
  for (const Case& c : cases) {
    sphere(0, c.centre, 10);
    a.put<std::uint32_t>(address(0) + 32, 0);
    EXPECT_EQ(find(), c.found ? address(0) : 0u) << c.what;
  }
}

TEST_F(LineToSphere, NothingFoundLeavesTheResultAlone) {
  struct Case {
    const char* what;
    Triple start, end;  // 20.12
  };
  // A length of 4095 is zero whole units, and 3 * 30000 * 30000 = 2700000000 turns negative in 32
  // bits; both end the search like a segment without length.
  const Case cases[] = {
      {"start equals end", {q12(7), q12(7), q12(7)}, {q12(7), q12(7), q12(7)}},
      {"less than a unit long", {0, 0, 0}, {4095, 0, 0}},
      {"squares wrapping past 2^31", {0, 0, 0}, {q12(30000), q12(30000), q12(30000)}},
  };
  // The sphere contains the start point of each case, so the segment's length is the reason that
  // nothing is found.
  sphere(0, {7, 7, 7}, 50);
  for (const Case& c : cases) {
    a.put_i32s(kStart, {c.start[0], c.start[1], c.start[2]});
    a.put_i32s(kEnd, {c.end[0], c.end[1], c.end[2]});
    // Stale values show that both globals are reset even when the search gives up early.
    a.put<std::uint32_t>(kHitObject, 0x1234);
    a.put<std::int32_t>(kBest, 5);
    EXPECT_EQ(find(), 0u) << c.what;
    EXPECT_EQ(a.get<std::uint32_t>(kHitObject), 0u) << c.what;
    EXPECT_EQ(a.i32(kBest), 0x7FFFFFFF) << c.what;
    EXPECT_EQ(a.i32s(kResult, 3), (V{-1, -1, -1})) << c.what;
  }
  segment({0, 0, 0}, {100, 0, 0});
  sphere(0, {50, 50, 0}, 5);
  EXPECT_EQ(find(), 0u) << "no sphere touched";
  EXPECT_EQ(a.i32s(kResult, 3), (V{-1, -1, -1}));
}

TEST_F(LineToSphere, AListThatLoopsBackStopsWithTheRetailName) {
  sphere(0, {30, 0, 0}, 5);
  // The single object links to itself and is also excluded, so the step limit has to count objects
  // that are passed over as well as those tested.
  a.put<std::uint32_t>(address(0) + 32, address(0));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { find(address(0)); }),
            "endless loop in M3dColij_LineToSphere: the object list did not end within 1048576 steps");
}

}  // namespace
}  // namespace plankrun::testing
