// The face overlap test of hidden-face removal, by retail address: the face
// point pool, the point functions and the area both faces of a pair cover.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;
using Words = std::vector<std::uint32_t>;
using UV = std::array<int, 2>;

// Builds rings of face points in the guest's pool and checks what the point functions and the
// overlap routine make of them. The fixture sets the pool up before a test starts; point takes the
// next free point, ring links points into a closed loop, and overlap resets the pool, builds two
// rings and measures the area they share. Points are not given back one by one: reset makes the
// whole pool free again, so addresses from before a reset must not be used after it.
constexpr std::uint32_t kSetup = 0x4436E0, kCleanup = 0x443710, kNewPoint = 0x443730, kReset = 0x4437D0,
                        kPrintPoint = 0x4437F0, kPrintRing = 0x443FC0, kEqual = 0x443EB0, kArea = 0x443F00,
                        kCross = 0x443F30, kSide = 0x443F70, kOverlap = 0x443820;

class FaceOverlap : public ParkArena {
 protected:
  FaceOverlap() {
    call(kSetup);
    // This copy of the pool address outlives kCleanup, which zeroes the guest's own word, so the
    // test can still check what was freed.
    pool = u32(L::kFacePool);
  }
  // Negative coordinates are stored as two's complement words. The point counts towards the pool's
  // 48 until the next reset.
  std::uint32_t point(int u, int v, int w = 0) {
    const std::uint32_t p = call(kNewPoint);
    put_u32(p + L::kFaceU, static_cast<std::uint32_t>(u));
    put_u32(p + L::kFaceV, static_cast<std::uint32_t>(v));
    put_u32(p + L::kFaceW, static_cast<std::uint32_t>(w));
    return p;
  }
  // A closed ring of pool points; its first point.
  std::uint32_t ring(const std::vector<UV>& uv, int w = 0) {
    // A 0 means no point yet, which works because pool points are not at guest 0. At least one
    // corner is needed, since the closing link below is written through last.
    std::uint32_t first = 0, last = 0;
    for (const UV& c : uv) {
      const std::uint32_t p = point(c[0], c[1], w);
      if (first == 0) first = p;
      if (last != 0) put_u32(last + L::kFaceNext, p);
      last = p;
    }
    put_u32(last + L::kFaceNext, first);
    return first;
  }
  // The corners go round the square in order, so neighbours in the list share an edge.
  static std::vector<UV> square(int u0, int v0, int u1, int v1) { return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}; }
  // The parameter a is the first face's corners and hides the arena of that name. Resetting first
  // gives both rings and the routine's own points the full pool; wb moves just the second face off
  // the plane w = 0.
  std::int32_t overlap(const std::vector<UV>& a, const std::vector<UV>& b, int wb = 0) {
    call(kReset);
    const std::uint32_t ra = ring(a), rb = ring(b, wb);
    return static_cast<std::int32_t>(call(kOverlap, ra, rb));
  }

  std::uint32_t pool = 0;
};

TEST(FaceOverlapNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x4436E0, "FaceRemoval_Setup", 0, 0},
                      {0x443710, "FaceRemoval_Cleanup", 0, 0},
                      {0x443730, "FaceRemoval_NewPoint", 0, 0},
                      {0x4437D0, "FaceRemoval_ResetPoints", 0, 0},
                      {0x4437F0, "FaceRemoval_PrintPoint", 0, 1},
                      {0x443FC0, "FaceRemoval_PrintRing", 0, 1},
                      {0x443EB0, "FaceRemoval_PointsEqual", 0, 2},
                      {0x443F00, "FaceRemoval_RingArea", 0, 1},
                      {0x443F30, "FaceRemoval_Cross", 0, 4},
                      {0x443F70, "FaceRemoval_SameSide", 0, 4},
                      {0x443820, "FaceRemoval_Overlap", 0, 2}});
}

TEST_F(FaceOverlap, ThePoolHandsOutFortyEightPointsAndFlagsThoseAfterForty) {
  // 48 points of 24 bytes make 1152. The fixture's constructor made this allocation before the
  // test body began.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{1152, 1, 1, 0}}));
  EXPECT_EQ(u32(L::kFaceNextFree), pool);
  // Dirt in the second point shows that handing a point out clears these words instead of relying
  // on a zeroed pool.
  put_u32(pool + 24 + L::kFaceNext, 0x77);
  put_u32(pool + 24 + L::kFaceCross, 0x77);
  EXPECT_EQ(call(kNewPoint), pool);
  EXPECT_EQ(call(kNewPoint), pool + 24);
  EXPECT_EQ((Words{a.get<std::uint8_t>(pool + 24 + 12), u32(pool + 24 + 16), u32(pool + 24 + 20)}), (Words{1, 0, 0}));
  // These 38 calls bring the total to 40, the last count at which the overflow flag is still 0.
  for (int k = 2; k < 40; ++k) call(kNewPoint);
  EXPECT_EQ(a.get<std::uint8_t>(L::kFaceOverflow), 0);
  EXPECT_EQ(call(kNewPoint), pool + 24 * 40);  // the 41st is flagged and handed out all the same
  EXPECT_EQ(a.get<std::uint8_t>(L::kFaceOverflow), 1);
  // Seven more points fill the pool to 48. The flag is just a warning; the next request is the one
  // that raises a failure.
  for (int k = 41; k < 48; ++k) call(kNewPoint);
  EXPECT_EQ(u32(L::kFaceCount), 48u);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.point_new(); }),
            "the face point pool has no room for another of its 48 points in FaceRemoval_NewPoint");
  call(kReset);
  EXPECT_EQ((Words{u32(L::kFaceNextFree), u32(L::kFaceCount), a.get<std::uint8_t>(L::kFaceOverflow)}),
            (Words{pool, 0, 0}));
  call(kNewPoint);
  call(kCleanup);
  EXPECT_EQ(freed, Words{pool});
  // Cleanup zeroes the pool address alone: the next free pointer and the count keep the values
  // left by the last point.
  EXPECT_EQ((Words{u32(L::kFacePool), u32(L::kFaceNextFree), u32(L::kFaceCount)}), (Words{0, pool + 24, 1}));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.point_new(); }),
            "the face point pool is not set up in FaceRemoval_NewPoint");
  EXPECT_EQ(assertions(), Words{0x52B4FC});
}

TEST_F(FaceOverlap, PointsAreEqualWithinThreeAndRingsMeasureHalfTheirShoelaceSum) {
  const std::uint32_t o = point(10, 20, 30);
  for (std::uint32_t axis : {0u, 4u, 8u}) {
    // The tolerance holds for each axis by itself and in both directions: a difference of 3 is
    // equal, 4 is not. The answer is read from the low byte.
    for (const auto& [d, equal] : {std::pair{3, 1u}, std::pair{-3, 1u}, std::pair{4, 0u}, std::pair{-4, 0u}}) {
      const std::uint32_t p = point(10, 20, 30);
      put_u32(p + axis, u32(o + axis) + static_cast<std::uint32_t>(d));
      EXPECT_EQ(call(kEqual, o, p) & 0xFF, equal) << axis << " " << d;
    }
  }
  struct Case {
    std::vector<UV> ring;
    int area;
  };
  // Both windings give a positive area, but an odd sum shows the rounding: 3 halves to 1, while -3
  // halves down to -2 and gives 2.
  for (const Case& c : {Case{{{0, 0}, {10, 0}, {0, 10}}, 50}, Case{{{0, 0}, {0, 10}, {10, 0}}, 50},
                        Case{{{0, 0}, {3, 0}, {0, 1}}, 1}, Case{{{0, 0}, {0, 1}, {3, 0}}, 2},
                        Case{square(0, 0, 100, 100), 10000}}) {
    call(kReset);
    EXPECT_EQ(static_cast<std::int32_t>(call(kArea, ring(c.ring))), c.area) << c.ring.size() << " " << c.area;
  }
  // The cross and dot products of b - a and d - c.
  const std::uint32_t a0 = point(0, 0), b0 = point(4, 1), c0 = point(1, 1), d0 = point(3, 6), e0 = point(-1, 5);
  // b - a is (4, 1) and d - c is (2, 5), so the cross product is 20 - 2 = 18.
  EXPECT_EQ(static_cast<std::int32_t>(call(kCross, a0, b0, c0, d0)), 4 * 5 + 2 * -1);
  EXPECT_EQ(call(kSide, a0, b0, c0, d0) & 0xFF, 1u);                      // 5 + 8
  EXPECT_EQ(call(kSide, a0, point(0, 1), a0, point(1, 0)) & 0xFF, 1u);  // perpendicular
  EXPECT_EQ(call(kSide, a0, b0, c0, e0) & 0xFF, 0u);                      // 4 - 8
}

TEST_F(FaceOverlap, TheOverlapIsTheAreaBothFacesCover) {
  struct Case {
    const char* what;
    std::vector<UV> a, b;
    int wb, area;
  };
  // Planes may differ by 1 and still be compared, a tighter limit than the 3 allowed between equal
  // points. The half overlap is 50 x 100 = 5000 and the quarter 50 x 50 = 2500.
  const std::vector<Case> cases = {
      {"identical squares", square(0, 0, 100, 100), square(0, 0, 100, 100), 0, 10000},
      {"squares sharing an edge", square(0, 0, 100, 100), square(100, 0, 200, 100), 0, 0},
      {"half-overlapping squares", square(0, 0, 100, 100), square(50, 0, 150, 100), 0, 5000},
      {"a quarter", square(0, 0, 100, 100), square(50, 50, 150, 150), 0, 2500},
      {"apart", square(0, 0, 100, 100), square(300, 0, 400, 100), 0, 0},
      {"one plane apart by 1", square(0, 0, 100, 100), square(0, 0, 100, 100), 1, 10000},
      {"planes apart by 2", square(0, 0, 100, 100), square(0, 0, 100, 100), 2, 0},
      {"planes apart by -2", square(0, 0, 100, 100), square(0, 0, 100, 100), -2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(overlap(c.a, c.b, c.wb), c.area) << c.what;
  // Faces in other planes are not compared: no point is made.
  overlap(square(0, 0, 100, 100), square(50, 0, 150, 100), 2);
  EXPECT_EQ(u32(L::kFaceCount), 8u);
}

TEST_F(FaceOverlap, AShortPoolEndsTheTestWithNothing) {
  call(kReset);
  // The 32 points taken here and the 8 of the rings reach 40 without setting the flag, so the
  // first point the overlap routine asks for is the 41st.
  for (int k = 0; k < 32; ++k) call(kNewPoint);  // with the two rings, 40 out
  const std::uint32_t ra = ring(square(0, 0, 100, 100)), rb = ring(square(50, 50, 150, 150));
  EXPECT_EQ(a.get<std::uint8_t>(L::kFaceOverflow), 0);
  // These squares share 2500, but once the flag is set the answer is 0. The routine stops before
  // the pool runs out, which would raise a failure.
  EXPECT_EQ(call(kOverlap, ra, rb), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(L::kFaceOverflow), 1);
  EXPECT_LE(u32(L::kFaceCount), 48u);
}

TEST_F(FaceOverlap, PrintingLogsOneLinePerPointBetweenAHeadAndATail) {
  const std::uint32_t r = ring(square(0, 0, 1, 1));
  forget_calls();
  call(kPrintPoint, 0);
  call(kPrintRing, r);
  std::vector<std::uint32_t> texts;
  // Keeps the address of the text and drops the values printed with it. Printing point 0 logs one
  // text of its own, ahead of the ring's head, its four points and its tail.
  for (const Words& w : args_of("printf_log")) texts.push_back(w.at(0));
  EXPECT_EQ(texts, (Words{0x52B540, 0x52B578, 0x52B56C, 0x52B56C, 0x52B56C, 0x52B56C, 0x52A848}));
}

}  // namespace
}  // namespace plankrun::testing
