// Pairs of polygons, by retail address: rings merged along a shared edge,
// chains joined end to end, the straightness test, a chain taking over a
// ring's edge, cutting a stretch out, and a pinched ring split in two.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Builds small rings and chains in guest memory, runs the routines that join, cut or split them
// and reads back the points, links, counts and frees. kTryMerge screens a pair by kind and
// distance before rings are merged, while kMergeLoops is called here on rings directly. kTrim
// finds the stretch of one polygon that continues a chain, kCutOut removes such a stretch and
// kCutBy shows both effects in one call. Cuts report a second remaining part through a guest word
// at 0x20000000. Several tests plant a marker or a tempting point at guest 0, so that following a
// null pointer would show.
constexpr std::uint32_t kTryMerge = 0x441CD0, kJoinEnds = 0x441DA0, kMergeLoops = 0x442210, kCutBy = 0x442670,
                        kSplit = 0x442780, kCutOut = 0x442AE0, kStraight = 0x442E90, kTrim = 0x442F40;

using XZ = std::vector<std::array<int, 2>>;

// Helpers for the two per-point fields that the ring tests watch, the owner tag and the mark byte.
// Both walk the next links from the head and stop at 0 or back at the head, so they serve chains
// and rings alike.
class Merge : public ParkArena {
 protected:
  // The owner tags from the head, once round.
  std::vector<std::uint32_t> owners(std::uint32_t g) const {
    std::vector<std::uint32_t> out;
    const std::uint32_t head = u32(g + L::kPolyHead);
    std::uint32_t p = head;
    // The limit of 16 points ends the walk even if a broken link leads into a loop that misses the
    // head.
    for (int i = 0; i < 16 && p != 0; ++i) {
      out.push_back(u32(p + L::kPointOwner));
      p = u32(p + L::kPointNext);
      if (p == head) break;
    }
    return out;
  }
  // Every point gets the owner tag and a set mark byte.
  void set_owners(std::uint32_t g, std::uint32_t owner) {
    const std::uint32_t head = u32(g + L::kPolyHead);
    std::uint32_t p = head;
    // The head is written before any check, so the polygon must have at least one point.
    do {
      put_u32(p + L::kPointOwner, owner);
      // The mark starts at 1 so that a routine that looks at the points gives itself away by
      // setting it to 0.
      a.put<std::uint8_t>(p + L::kPointMark, 1);
      p = u32(p + L::kPointNext);
    } while (p != 0 && p != head);
  }
};

TEST_F(Merge, RingsSharingAnEdgeBecomeOneRingWithTheirEdgesOwners) {
  const std::uint32_t a1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::uint32_t b1 = ring({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
  set_owners(a1, 1);
  set_owners(b1, 2);
  EXPECT_NE(call(kTryMerge, a1, b1, 0x100), 0u);  // mode 0 from the low byte
  EXPECT_EQ(xz(a1), (XZ{{10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_TRUE(links_round(a1));
  // An owner belongs to the edge that leaves its point. The points (10, 0), (20, 0) and (20, 10)
  // start edges of b, while (10, 10) starts the edge to (0, 10), which was a's.
  EXPECT_EQ(owners(a1), (std::vector<std::uint32_t>{2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(u32(a1 + L::kPolyCount), 6u);
  // b is left without points, but its own block is not freed: the two frees are the doubled
  // corners of the shared edge, 4 + 4 - 6 = 2.
  EXPECT_EQ(u32(b1 + L::kPolyHead), 0u);
  EXPECT_EQ(freed.size(), 2u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Merge, PairsAreTriedOnlyWhenTheirBoxesMeetWithinSixAndTheirKindsFit) {
  struct Case {
    int gap;
    std::uint8_t mode;
    bool a_closed, b_closed;
    bool tried;  // b's marks were rewritten
  };
  // a ends at x = 10 and b starts at 10 + gap, so a gap of 6 is still tried and 7 is not. The
  // other three cases keep the gap of 6 and fail by mode or by kind: mode 0 wants two rings.
  for (const Case& c : std::vector<Case>{{6, 0, true, true, true},
                                         {7, 0, true, true, false},
                                         {6, 1, true, true, false},
                                         {6, 0, false, false, false},
                                         {6, 0, true, false, false}}) {
    const std::uint32_t a1 = poly({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.a_closed);
    const std::uint32_t b1 = poly({{10 + c.gap, 0, 0}, {20 + c.gap, 0, 0}, {20 + c.gap, 0, 10}}, c.b_closed);
    set_owners(b1, 0);
    // The answer is 0 even for the pair that is tried, as the rings share no edge; only the
    // rewritten marks tell the cases apart.
    EXPECT_EQ(call(kTryMerge, a1, b1, c.mode), 0u);
    const std::uint32_t far_point = u32(u32(b1 + L::kPolyHead) + L::kPointNext);  // near nothing of a
    EXPECT_EQ(a.get<std::uint8_t>(far_point + L::kPointMark), c.tried ? 0 : 1) << c.gap << " " << int(c.mode);
  }
  // The same test holds apart in y and z.
  const std::uint32_t a1 = ring({{0, 0}, {10, 0}, {10, 10}});
  // In x the boxes overlap; in z they are 17 - 10 = 7 apart, one more than the limit.
  const std::uint32_t far_z = ring({{0, 17}, {10, 17}, {10, 27}});
  set_owners(far_z, 0);
  call(kTryMerge, a1, far_z, 0);
  EXPECT_EQ(a.get<std::uint8_t>(u32(far_z + L::kPolyHead) + L::kPointMark), 1);
}

TEST_F(Merge, MergingRingsWithoutASharedRunChangesNothing) {
  const std::uint32_t a1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::uint32_t b1 = ring({{10, 10}, {20, 10}, {20, 20}});  // one corner only
  // One shared corner is not an edge, so both rings must keep their points and order, and nothing
  // may be freed.
  EXPECT_EQ(call(kMergeLoops, a1, b1), 0u);
  EXPECT_EQ(xz(a1), (XZ{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(xz(b1), (XZ{{10, 10}, {20, 10}, {20, 20}}));
  EXPECT_TRUE(freed.empty());
}

TEST_F(Merge, ChainsJoinWhereTheirEndsMeetStraightOn) {
  struct Case {
    XZ a, b;
    bool joined;
    XZ after;
    bool closed;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, true, {{0, 0}, {10, 0}, {20, 0}}, false},
      // Head to head: b is reversed first.
      {{{10, 0}, {20, 0}}, {{10, 0}, {0, 0}}, true, {{0, 0}, {10, 0}, {20, 0}}, false},
      // A turn of 45 degrees joins, one of 90 does not.
      {{{0, 0}, {10, 0}}, {{10, 0}, {20, 10}}, true, {{0, 0}, {10, 0}, {20, 10}}, false},
      {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, false, {{0, 0}, {10, 0}}, false},
      // Doubling back is refused.
      {{{0, 0}, {10, 0}}, {{10, 0}, {0, 1}}, false, {{0, 0}, {10, 0}}, false},
      // Both ends meet: a ring, each meeting point once.
      {{{0, 5}, {0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}, {0, 10}, {0, 5}}, true,
       {{10, 10}, {0, 10}, {0, 5}, {0, 0}, {10, 0}, {10, 5}}, true},
  };
  // A refused pair is checked too: a must then still have exactly its own points.
  for (const Case& c : cases) {
    freed.clear();
    const std::uint32_t a1 = chain(c.a), b1 = chain(c.b);
    EXPECT_EQ(call(kJoinEnds, a1, b1), c.joined ? 1u : 0u) << c.b[1][0] << "," << c.b[1][1];
    EXPECT_EQ(xz(a1), c.after) << c.b[1][0] << "," << c.b[1][1];
    EXPECT_EQ(links_round(a1), c.closed);
    EXPECT_EQ(a.get<std::uint8_t>(a1 + L::kPolyClosed), c.closed ? 1 : 0);
    if (c.joined) {
      EXPECT_EQ(u32(b1 + L::kPolyHead), 0u);
      // The points move over to a, and each meeting point is kept once. An open join frees one
      // doubled point; the ring frees two, 4 + 4 - 2 = 6 points.
      EXPECT_EQ(u32(a1 + L::kPolyCount), c.after.size());
      EXPECT_EQ(freed.size(), c.closed ? 2u : 1u);
    }
  }
}

TEST_F(Merge, AnEndWithoutANextPointOrAPointBeforeJoinsNothing) {
  // Guest 0 read as a point would continue each chain straight on.
  struct Case {
    const char* what;
    XZ a, b;
    int guest_zero_x;
    std::uint32_t assertion;
  };
  // Each chain of one point has no neighbour to give it a direction. From (20, 0) through (10, 0),
  // a point at x = -30000 lies straight on, and so does 30000 after (0, 0) and (10, 0), so reading
  // guest 0 would produce a wrong join.
  const std::vector<Case> cases = {
      {"a's head alone meets b's tail", {{10, 0}}, {{10, 0}, {20, 0}}, -30000, 0x52B1F0},
      {"b alone meets a's head", {{10, 0}, {20, 0}}, {{10, 0}}, -30000, 0x52B1D4},
      {"b alone meets a's tail", {{0, 0}, {10, 0}}, {{10, 0}}, 30000, 0x52B1F0},
      {"a alone meets b's head", {{10, 0}}, {{0, 0}, {10, 0}}, 30000, 0x52B1B8},
  };
  for (const Case& c : cases) {
    forget_calls();
    freed.clear();
    // The whole point at guest 0 is cleared first, so that its links are 0 and only the
    // coordinates planted next can mislead.
    for (std::uint32_t at = 0; at < L::kPointBytes; at += 4) put_u32(at, 0);
    a.put_i16s(0, {c.guest_zero_x, 0, 0});
    const std::uint32_t a1 = chain(c.a), b1 = chain(c.b);
    EXPECT_EQ(call(kJoinEnds, a1, b1), 0u) << c.what;
    EXPECT_EQ(assertions(), std::vector<std::uint32_t>{c.assertion}) << c.what;
    EXPECT_EQ(xz(a1), c.a) << c.what;
    // A refusal must come before anything is changed: the count, both sets of points and the free
    // list stay as they were.
    EXPECT_EQ(u32(a1 + L::kPolyCount), c.a.size()) << c.what;
    EXPECT_NE(u32(b1 + L::kPolyHead), 0u) << c.what;
    EXPECT_TRUE(freed.empty()) << c.what;
  }
}

TEST_F(Merge, MergingARingWithoutPointsAnswersNothing) {
  const std::vector<std::uint8_t> marker(L::kPointBytes, 0xEE);
  a.memory.write(0, marker.data(), marker.size());
  const std::uint32_t empty = block(L::kPolyBytes);
  a.put<std::uint8_t>(empty + L::kPolyClosed, 1);
  const std::uint32_t b1 = ring({{0, 0}, {10, 0}, {10, 10}});
  // The empty ring is tried on either side, because each argument's head is a separate null to
  // guard against. Unlike joining ends, this is not reported.
  EXPECT_EQ(call(kMergeLoops, empty, b1), 0u);
  EXPECT_EQ(call(kMergeLoops, b1, empty), 0u);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(xz(b1), (XZ{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(a.memory.bytes(0, marker.size()), marker);
  EXPECT_TRUE(freed.empty());
}

TEST_F(Merge, StraightnessComparesTheTurnsCosineWithTheTolerance) {
  struct Case {
    XZ points;
    std::int32_t tolerance;
    std::uint32_t straight;
  };
  // The cosine is scaled so that 4096 is 1 and must be greater than the tolerance. For (20, 10) it
  // is 100 * 4096 / (10 * 14), about 2925, which passes 2896. For (15, 9) it is 50 * 4096 / (10 *
  // 10) = 2048, which is not above 2048. A right angle gives 0 and passes -1. Two equal points
  // answer 0 even at -4096, so a missing length is handled apart from the comparison.
  for (const Case& c : std::vector<Case>{{{{0, 0}, {10, 0}, {20, 0}}, 2896, 1},
                                         {{{0, 0}, {10, 0}, {0, 0}}, 2896, 0},     // a reversal
                                         {{{0, 0}, {10, 0}, {20, 10}}, 2896, 1},   // lengths truncate: 14 for 14.14
                                         {{{0, 0}, {10, 0}, {15, 9}}, 2048, 0},    // cosine exactly 2048
                                         {{{0, 0}, {10, 0}, {10, 10}}, -1, 1},
                                         {{{5, 5}, {5, 5}, {20, 5}}, -4096, 0},    // no length: no direction
                                         {{{0, 0}, {10, 0}, {10, 0}}, -4096, 0}}) {
    const std::uint32_t p = point(c.points[0][0], 0, c.points[0][1]);
    const std::uint32_t q = point(c.points[1][0], 0, c.points[1][1]);
    const std::uint32_t r = point(c.points[2][0], 0, c.points[2][1]);
    EXPECT_EQ(call(kStraight, p, q, r, c.tolerance), c.straight) << c.points[2][0] << "," << c.points[2][1];
  }
}

TEST_F(Merge, AChainRunningOnAlongARingTakesItsEdgeOver) {
  const std::uint32_t a1 = chain({{-20, 0}, {0, 0}});
  const std::uint32_t b1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // The trim alone: copies of the ring's points that continue the chain.
  const std::uint32_t trimmed = call(kTrim, a1, b1);
  ASSERT_NE(trimmed, 0u);
  EXPECT_EQ(xz(trimmed), (XZ{{0, 0}, {10, 0}}));
  EXPECT_EQ(a.get<std::uint8_t>(trimmed + L::kPolyClosed), 0);
  EXPECT_EQ(u32(trimmed + L::kPolyCount), 2u);
  // The cut: the chain grows along the edge, the ring opens there.
  put_u32(0x20000000, 0x1234);
  EXPECT_EQ(call(kCutBy, a1, b1, 0x20000000), 1u);
  EXPECT_EQ(xz(a1), (XZ{{-20, 0}, {0, 0}, {10, 0}}));
  // The ring keeps all four points. Its head moves to (10, 0), the end of the stretch, and its
  // tail is (0, 0), so only the shared edge is gone.
  EXPECT_EQ(xz(b1), (XZ{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(a.get<std::uint8_t>(b1 + L::kPolyClosed), 0);
  EXPECT_FALSE(links_round(b1));
  EXPECT_EQ(u32(0x20000000), 0u);  // the cut wrote its piece word
  // A chain that meets nothing is not trimmed, and the word keeps its value.
  const std::uint32_t lone = chain({{100, 100}, {120, 100}});
  put_u32(0x20000000, 0x1234);
  EXPECT_EQ(call(kTrim, lone, b1), 0u);
  // Without a stretch from the trim there is no cut, so the call answers 0 before the output word
  // is touched.
  EXPECT_EQ(call(kCutBy, lone, b1, 0x20000000), 0u);
  EXPECT_EQ(u32(0x20000000), 0x1234u);
  EXPECT_EQ(call(kTrim, b1, ring({{0, 0}, {5, 0}, {5, 5}})), 0u) << "a closed chain is never trimmed";
}

TEST_F(Merge, CuttingOutAStretchOpensRingsAndSplitsChains) {
  struct Case {
    XZ a;
    bool ring;
    XZ b;
    XZ after;
    XZ piece;
  };
  // The end points of a stretch stay with what is left on either side, and only the points inside
  // it go. Cutting 10 to 30 out of the chain 0 to 40 drops (20, 0), leaves 0 to 10 in a and puts
  // 30 to 40 in the piece. A stretch at one end of a chain leaves a single part, so no piece is
  // expected.
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}},
      {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, false, {{10, 0}, {20, 0}, {30, 0}}, {{0, 0}, {10, 0}},
       {{30, 0}, {40, 0}}},
      {{{0, 0}, {10, 0}, {20, 0}}, false, {{10, 0}, {20, 0}}, {{0, 0}, {10, 0}}, {}},
      {{{0, 0}, {10, 0}, {20, 0}}, false, {{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, {}},
      // Covered from end to end: nothing is left.
      {{{0, 0}, {10, 0}}, false, {{0, 0}, {10, 0}}, {}, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    const std::uint32_t a1 = c.ring ? ring(c.a) : chain(c.a);
    // A value left over here would be followed as a polygon below, so the cut has to write the
    // word even when there is no piece.
    put_u32(0x20000000, 0x1234);
    EXPECT_EQ(call(kCutOut, a1, chain(c.b), 0x20000000), 1u);
    EXPECT_EQ(xz(a1), c.after) << c.a.size() << " " << c.b[0][0];
    EXPECT_EQ(a.get<std::uint8_t>(a1 + L::kPolyClosed), 0);
    const std::uint32_t piece = u32(0x20000000);
    EXPECT_EQ(piece == 0 ? XZ{} : xz(piece), c.piece) << c.a.size() << " " << c.b[0][0];
    EXPECT_TRUE(assertions().empty());
  }
}

TEST_F(Merge, ACutWithoutAStretchOfTwoPointsChangesNothing) {
  const std::vector<std::uint8_t> marker(L::kPointBytes, 0xEE);
  a.memory.write(0, marker.data(), marker.size());
  const std::uint32_t b1 = chain({{0, 0}, {10, 0}});
  // Nothing near b: no stretch.
  const std::uint32_t far = chain({{100, 100}, {120, 100}, {140, 100}});
  put_u32(0x20000000, 0x1234);
  // The answer is 1 although nothing is cut, so a caller cannot tell from it whether the polygon
  // changed. The output word is still set to 0.
  EXPECT_EQ(call(kCutOut, far, b1, 0x20000000), 1u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B3C0});
  EXPECT_EQ(xz(far), (XZ{{100, 100}, {120, 100}, {140, 100}}));
  EXPECT_EQ(u32(far + L::kPolyCount), 3u);
  EXPECT_EQ(u32(0x20000000), 0u);
  // A point that leads back to itself makes a stretch that starts and ends
  // at one point: cutting it would free the point it keeps.
  forget_calls();
  const std::uint32_t lone = point(0, 0, 0);
  put_u32(lone + L::kPointNext, lone);
  const std::uint32_t looped = block(L::kPolyBytes);
  put_u32(looped + L::kPolyHead, lone);
  // The count claims two points although there is only one, so a check of the count alone would
  // let this polygon through.
  put_u32(looped + L::kPolyCount, 2);
  EXPECT_EQ(call(kCutOut, looped, b1, 0x20000000), 1u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B39C});
  EXPECT_EQ(u32(looped + L::kPolyHead), lone);
  EXPECT_EQ(u32(lone + L::kPointNext), lone);
  EXPECT_EQ(u32(looped + L::kPolyCount), 2u);
  // A polygon without points is reported once.
  forget_calls();
  // The exact assertion list matters: a polygon without points must not also be reported for
  // lacking a stretch.
  EXPECT_EQ(call(kCutOut, block(L::kPolyBytes), b1, 0x20000000), 1u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B434});
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(a.memory.bytes(0, marker.size()), marker);
}

TEST_F(Merge, AChainOfOnePointIsNotTrimmed) {
  const std::uint32_t lone = chain({{0, 0}});
  const std::uint32_t b1 = chain({{0, 0}, {10, 0}, {20, 0}});
  // One point gives the chain no direction to continue in. The call reports this and stops before
  // it allocates a polygon for copies.
  EXPECT_EQ(call(kTrim, lone, b1), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B44C});
  EXPECT_TRUE(args_of("alloc").empty());
  EXPECT_TRUE(freed.empty());
}

TEST_F(Merge, ATrimTakesNoMoreCopiesThanTheOtherPolygonHasPoints) {
  // a's head is near b's first point but 6 units off it, so a's direction
  // leads on round b's two-point ring and back to its first point.
  const std::uint32_t a1 = chain({{6, 0}, {20, 0}});
  const std::uint32_t b1 = ring({{0, 0}, {2, 0}});
  const std::uint32_t trimmed = call(kTrim, a1, b1);
  ASSERT_NE(trimmed, 0u);
  // The ring has two points, so two copies are the limit. Without it the walk would go on to (0,
  // 0) again and copy the same points over and over.
  EXPECT_EQ(xz(trimmed), (XZ{{0, 0}, {2, 0}}));
  EXPECT_EQ(u32(trimmed + L::kPolyCount), 2u);
}

TEST_F(Merge, APinchedRingSplitsIntoTwoRingsEachKeepingOneOfThePoints) {
  const std::uint32_t a1 = ring({{0, 0}, {10, 0}, {20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}, {0, 10}});
  // The third point from the head is the first of the two at (20, 20); the other is the seventh.
  const std::uint32_t pinch = u32(u32(u32(a1 + L::kPolyHead) + L::kPointNext) + L::kPointNext);
  const std::uint32_t split = call(kSplit, a1);
  ASSERT_NE(split, 0u);
  // The two points at (20, 20) trade successors: the first now leads to (0, 10) and the second to
  // (30, 20). Each half closes by itself, and the eight points are shared out four and four.
  EXPECT_EQ(xz(a1), (XZ{{20, 20}, {0, 10}, {0, 0}, {10, 0}}));
  // The head moves from (0, 0) to the pinch point itself, so a caller that kept the old head no
  // longer starts where the polygon does.
  EXPECT_EQ(u32(a1 + L::kPolyHead), pinch);
  EXPECT_EQ(xz(split), (XZ{{20, 20}, {30, 20}, {30, 30}, {20, 30}}));
  EXPECT_TRUE(links_round(a1));
  EXPECT_TRUE(links_round(split));
  EXPECT_EQ(a.get<std::uint8_t>(split + L::kPolyClosed), 1);
  EXPECT_EQ(u32(a1 + L::kPolyCount), 4u);
  EXPECT_EQ(u32(split + L::kPolyCount), 4u);
  // A ring that visits no place twice has nothing to split.
  EXPECT_EQ(call(kSplit, ring({{0, 0}, {10, 0}, {10, 10}})), 0u);
  // This chain does visit (0, 0) twice but is open, and only closed polygons are split.
  EXPECT_EQ(call(kSplit, chain({{0, 0}, {10, 0}, {0, 0}})), 0u);
}

}  // namespace
}  // namespace plankrun::testing
