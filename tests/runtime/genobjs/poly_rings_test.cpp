// Polygon points and rings, by retail address: nearness, appending, winding,
// reversal, the turned copy and the measured box.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Builds small polygon records and their linked points in a guest arena, runs the routines on them
// through call(), and reads the results back as raw fields. A polygon holds a head pointer, a
// closed flag, a point count and a box of six 16-bit numbers; its points are linked by next
// pointers, which end in 0 for an open chain and return to the head for a ring. Broken rules show
// up as codes in assertions(), which pile up until forget_calls(), so tests with several cases
// clear them first. Where a failure must be caught as an exception, the C++ method is called
// directly instead.
constexpr std::uint32_t kPointInit = 0x4417C0, kNear = 0x4417E0, kPolyInit = 0x441830, kFreePoints = 0x441850,
                        kAppend = 0x441880, kFixWinding = 0x4419C0, kReverse = 0x441AA0, kCopy = 0x441AE0,
                        kBounds = 0x442970;

using Rings = ParkArena;
using XZ = std::vector<std::array<int, 2>>;

// A difference of exactly 6 still counts, so {-3, 3, -6} and {3, -3, 0} are near with 6 on all
// three axes. The last case needs differences wider than 16 bits: -32768 and 32767 lie 65535
// apart, which would wrap to -1 and pass as near.
TEST_F(Rings, PointsAreNearWithinSixOnEveryAxis) {
  struct Case {
    Point3 a, b;
    std::uint32_t near;
  };
  for (const Case& c : std::vector<Case>{{{0, 0, 0}, {6, 0, 0}, 1},
                                         {{0, 0, 0}, {7, 0, 0}, 0},
                                         {{0, 0, 0}, {0, -6, 0}, 1},
                                         {{0, 0, 0}, {0, 0, -7}, 0},
                                         {{-3, 3, -6}, {3, -3, 0}, 1},
                                         {{-32768, 0, 0}, {32767, 0, 0}, 0}}) {
    EXPECT_EQ(call(kNear, point(c.a[0], c.a[1], c.a[2]), point(c.b[0], c.b[1], c.b[2])), c.near)
        << c.a[0] << " " << c.b[0];
  }
}

// Only links and bookkeeping are reset, and each routine returns the address it was given. Stale
// values are planted first, so a field that the routine skipped would show.
TEST_F(Rings, InitialisingKeepsPositionsAndBoxes) {
  const std::uint32_t p = point(1, 2, 3, 77, 88);
  put_u32(p + L::kPointNext, 0x1234);
  EXPECT_EQ(call(kPointInit, p), p);
  EXPECT_EQ(a.i16s(p, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(u32(p + L::kPointNext), 0u);
  EXPECT_EQ(u32(p + L::kPointOwner), 0xFFFFFFFFu);
  EXPECT_EQ(u32(p + L::kPointAttribute), 0u);
  const std::uint32_t g = ring({{0, 0}, {5, 5}});
  put_u32(g + L::kPolyNext, 0x99);
  EXPECT_EQ(call(kPolyInit, g), g);
  EXPECT_EQ(u32(g + L::kPolyHead), 0u);
  EXPECT_EQ(u32(g + L::kPolyNext), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kPolyClosed), 0);
  EXPECT_EQ(u32(g + L::kPolyCount), 0u);
  // The box is stored as minimum x, y, z, then maximum x, y, z. ring() takes x and z pairs and
  // leaves y at 0, so {0, 0} and {5, 5} give 0, 0, 0, 5, 0, 5.
  EXPECT_EQ(a.i16s(g, 6), (std::vector<int>{0, 0, 0, 5, 0, 5}));
}

TEST_F(Rings, AppendingBuildsChainsAndClosesRings) {
  const std::uint32_t g = block(L::kPolyBytes);
  const std::uint32_t p = point(0, 0, 0), q = point(10, 0, 0), r = point(20, 0, 0);
  call(kAppend, g, p, 0x100);  // only the low byte closes
  EXPECT_EQ(u32(g + L::kPolyHead), p);
  EXPECT_EQ(u32(g + L::kPolyCount), 1u);
  EXPECT_EQ(u32(p + L::kPointNext), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kPolyClosed), 0);
  call(kAppend, g, q, 1);
  EXPECT_EQ(u32(p + L::kPointNext), q);
  EXPECT_EQ(u32(q + L::kPointNext), p);
  EXPECT_EQ(u32(g + L::kPolyCount), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kPolyClosed), 1);
  EXPECT_TRUE(assertions().empty());
  // A closed ring takes no more points; a point of 0 is reported.
  call(kAppend, g, r, 0);
  call(kAppend, g, 0, 0);
  // The first code comes from adding r to the closed ring. The zero point then gives two, because
  // it is checked before the closed flag: 0x52B158 for the point, 0x52B124 for the ring.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52B124, 0x52B158, 0x52B124}));
  EXPECT_EQ(xz(g), (XZ{{0, 0}, {10, 0}}));
  EXPECT_TRUE(links_round(g));
  EXPECT_EQ(u32(g + L::kPolyCount), 2u);
  // Closing an empty polygon is reported.
  forget_calls();
  const std::uint32_t e = block(L::kPolyBytes);
  call(kAppend, e, r, 1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B144});
  // The report does not stop the append: the point still becomes the head.
  EXPECT_EQ(u32(e + L::kPolyHead), r);
}

TEST_F(Rings, APointOfZeroOrACopyOfNoSourceLeavesThePolygonsAndGuestZeroAlone) {
  // Guest 0 holds a marker: a point of 0 followed as a point would be written there.
  const std::vector<std::uint8_t> marker(L::kPolyBytes, 0xEE);
  a.memory.write(0, marker.data(), marker.size());
  const std::uint32_t g = chain({{0, 0}, {10, 0}});
  call(kAppend, g, 0, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B158});
  EXPECT_EQ(xz(g), (XZ{{0, 0}, {10, 0}}));
  EXPECT_EQ(u32(g + L::kPolyCount), 2u);
  // The link read here is that of the second and last point; it must still be 0, or the chain
  // would no longer end.
  EXPECT_EQ(u32(u32(u32(g + L::kPolyHead) + L::kPointNext) + L::kPointNext), 0u);
  EXPECT_EQ(a.memory.bytes(0, marker.size()), marker);
  // The copy's destination keeps its closed flag, points and box.
  forget_calls();
  const std::uint32_t d = ring({{1, 1}, {4, 1}, {4, 4}});
  // The return value is the number of points copied, so a missing source gives 0.
  EXPECT_EQ(call(kCopy, d, 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B1A4});
  EXPECT_EQ(xz(d), (XZ{{1, 1}, {4, 1}, {4, 4}}));
  EXPECT_TRUE(links_round(d));
  EXPECT_EQ(a.i16s(d, 6), (std::vector<int>{1, 0, 1, 4, 0, 4}));
  EXPECT_EQ(a.memory.bytes(0, marker.size()), marker);
}

// Only closed rings are turned; the same clockwise square given as a chain stays as it is and
// raises no report. In the last case the x values add up to 80020, which wraps to 14484, so the
// centre's x is 3621 instead of 20005. Seen from there, the first edge runs clockwise, and the
// ring is reversed although its true winding was right.
TEST_F(Rings, WindingIsMadeCounterClockwiseFromTheWrappedCentre) {
  struct Case {
    XZ points;
    bool closed;
    XZ after;
    std::vector<std::uint32_t> assertions;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {}},
      // All points at one place: no edge turns; reported, left as it is.
      {{{1, 1}, {1, 1}, {1, 1}}, true, {{1, 1}, {1, 1}, {1, 1}}, {0x52B16C}},
      // Far from the origin the x sum wraps at 16 bits and the centre moves:
      // a counter-clockwise square is turned round.
      {{{20000, 10}, {20000, 0}, {20010, 0}, {20010, 10}}, true, {{20000, 10}, {20010, 10}, {20010, 0}, {20000, 0}}, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    const std::uint32_t g = c.closed ? ring(c.points) : chain(c.points);
    call(kFixWinding, g);
    EXPECT_EQ(xz(g), c.after) << c.points[1][0];
    EXPECT_EQ(assertions(), c.assertions) << c.points[1][0];
    EXPECT_EQ(links_round(g), c.closed);
  }
}

// A ring has no end, so its head pointer can stay while the links turn: 0, 1, 2 becomes 0, 2, 1. A
// chain must start from its old tail, so its head field changes and the old head gets the link of
// 0.
TEST_F(Rings, ReversingKeepsARingsHeadAndMakesAChainsTailItsHead) {
  const std::uint32_t r = ring({{0, 0}, {1, 0}, {2, 0}});
  call(kReverse, r);
  EXPECT_EQ(xz(r), (XZ{{0, 0}, {2, 0}, {1, 0}}));
  EXPECT_TRUE(links_round(r));
  const std::uint32_t c = chain({{0, 0}, {1, 0}, {2, 0}});
  call(kReverse, c);
  EXPECT_EQ(xz(c), (XZ{{2, 0}, {1, 0}, {0, 0}}));
  EXPECT_FALSE(links_round(c));
}

// Quarter turns act on x and z about the origin before the move is added. The point {10, 5, 0}
// turned once has x 0 and z 10, and the move of 100 and 200 makes that 100 and 210. Turn 4 is
// reported but still copied, with x and z taken from the move alone.
TEST_F(Rings, CopiesAreTurnedThenMovedIn16Bits) {
  struct Case {
    std::uint32_t turn;
    Point3 first;
    std::vector<std::uint32_t> assertions;
  };
  for (const Case& c : std::vector<Case>{{0, {110, 5, 200}, {}},
                                         {1, {100, 5, 210}, {}},
                                         {2, {90, 5, 200}, {}},
                                         {3, {100, 5, 190}, {}},
                                         {4, {100, 5, 200}, {0x52B180}}}) {
    forget_calls();
    const std::uint32_t s = poly({{10, 5, 0}, {0, -1, 20}}, true);
    put_u32(u32(s + L::kPolyHead) + L::kPointAttribute, 7);
    const std::uint32_t d = block(L::kPolyBytes);
    // The y move of 0x10000 has no low 16 bits, so y stays 5. The last argument becomes the owner
    // of the new points, while the attribute comes from the source point.
    EXPECT_EQ(call(kCopy, d, s, 100, 0x10000, 200, c.turn, 42), 2u);
    const std::vector<Point3> got = points(d);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], c.first) << c.turn;
    EXPECT_EQ(assertions(), c.assertions) << c.turn;
    EXPECT_TRUE(links_round(d));
    const std::uint32_t first = u32(d + L::kPolyHead);
    EXPECT_EQ(u32(first + L::kPointOwner), 42u);
    EXPECT_EQ(u32(first + L::kPointAttribute), 7u);
  }
  // A move past 16 bits wraps; an open source gives an open copy.
  const std::uint32_t s = poly({{10, 5, 0}, {0, 0, 0}}, false);
  const std::uint32_t d = block(L::kPolyBytes);
  call(kCopy, d, s, 0x1FFFF, 0, 0xFFFF8000, 0, 0);
  // For x, 10 + 0x1FFFF is 0x20009, whose low 16 bits are 9. For z, 0x8000 read as a signed 16-bit
  // number is -32768.
  EXPECT_EQ(points(d).front(), (Point3{9, 5, -32768}));
  EXPECT_FALSE(links_round(d));
  forget_calls();
  call(kCopy, d, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B1A4});
}

TEST_F(Rings, ACopyWithoutRoomForAPointStopsTheGame) {
  const std::uint32_t s = ring({{0, 0}, {5, 0}});
  const std::uint32_t d = block(L::kPolyBytes);
  refuse_sizes = {L::kPointBytes};
  // The direct call throws, so the message can be compared whole; the same failure through the
  // native ends the process.
  EXPECT_EQ(fault_text<runtime::RetailFailure>(
                [&] { kits->gen_objs.poly_copy_transformed(d, s, 0, 0, 0, 0, 0); }),
            "the retail heap has no room for a 24-byte polygon point in GenPoly_CopyTransformed");
  // EXPECT_EXIT runs the call in a child process, so exit code 229 does not end the test run.
  EXPECT_EXIT(call(kCopy, d, s, 0, 0, 0, 0, 0), ::testing::ExitedWithCode(229),
              "FATAL in native GenPoly_CopyTransformed: the retail heap has no room for a 24-byte polygon point");
}

// The minimum starts at 10000 and the maximum at -10000, and points only push them outwards. With
// x values of 12000 and 11000 the minimum therefore stays 10000, and an empty polygon keeps both
// starting values.
TEST_F(Rings, TheBoxStartsAtTenThousandAndCountsThePoints) {
  struct Case {
    std::vector<Point3> points;
    bool closed;
    std::vector<int> box;
    std::uint32_t count;
    std::vector<std::uint32_t> assertions;
  };
  const std::vector<Case> cases = {
      {{{1, -2, 3}, {-4, 5, -6}}, true, {-4, -2, -6, 1, 5, 3}, 2, {}},
      {{{7, 8, 9}}, false, {7, 8, 9, 7, 8, 9}, 1, {0x52B318, 0x52B2EC}},
      {{{12000, -12000, 0}, {11000, -11000, 1}}, false, {10000, -12000, 0, 12000, -10000, 1}, 2, {}},
      {{}, false, {10000, 10000, 10000, -10000, -10000, -10000}, 0, {0x52B344, 0x52B2EC}},
  };
  for (const Case& c : cases) {
    forget_calls();
    const std::uint32_t g = poly(c.points, c.closed);
    // A wrong count is planted to show that the routine counts the points on its walk instead of
    // trusting the field.
    put_u32(g + L::kPolyCount, 99);
    EXPECT_EQ(call(kBounds, g), c.count);
    EXPECT_EQ(a.i16s(g, 6), c.box);
    EXPECT_EQ(u32(g + L::kPolyCount), c.count);
    EXPECT_EQ(assertions(), c.assertions);
  }
}

TEST_F(Rings, PointsThatLoopWithoutComingBackToTheHeadStopTheGame) {
  // The third point leads back to the second: the walk never meets the head again.
  const std::uint32_t g = chain({{0, 0}, {1, 0}, {2, 0}});
  const std::uint32_t second = u32(u32(g + L::kPolyHead) + L::kPointNext);
  put_u32(u32(second + L::kPointNext) + L::kPointNext, second);
  // The walk ends at a link of 0 or at the head, and this loop offers neither. The step limit
  // turns an endless walk into a failure.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.poly_update_bounds(g); }),
            "endless loop in GenPoly_UpdateBounds: a polygon's points did not end within 1048576 steps");
}

// Points are freed from the head onwards, but the head and count fields keep their old values. The
// record then names freed points until the polygon initialiser clears it.
TEST_F(Rings, FreeingThePointsLeavesTheRecord) {
  const std::uint32_t g = ring({{0, 0}, {1, 0}, {2, 0}});
  const std::uint32_t head = u32(g + L::kPolyHead);
  call(kFreePoints, g);
  EXPECT_EQ(freed.size(), 3u);
  EXPECT_EQ(freed.front(), head);
  EXPECT_EQ(u32(g + L::kPolyHead), head);
  EXPECT_EQ(u32(g + L::kPolyCount), 3u);
}

}  // namespace
}  // namespace plankrun::testing
