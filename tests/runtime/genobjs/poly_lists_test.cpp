// Polygon lists and the list merge, by retail address: making, counting,
// freeing, popping and appending, pairing, and the merge with its loading
// screen ticks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Runs the polygon list routines on a list record that holds a first polygon, a newest polygon and
// a stamp, with the polygons linked through their next words. kNew and kAppend add at the end and
// kPop takes from the front. kPair tries one polygon against a list and answers 0 for no change or
// 1 to 3 for the kind of change, while kMerge empties a work list into a result list. Both take a
// mode: 0 merges rings that share an edge, 1 lets chains take over edges of rings.
constexpr std::uint32_t kInit = 0x4431F0, kFreeAllThunk = 0x443200, kNew = 0x443210, kFreeAll = 0x443250,
                        kCount = 0x443290, kPoints = 0x4432B0, kMerge = 0x4432D0, kPair = 0x4434E0, kPop = 0x443580,
                        kAppend = 0x4435E0;
// The tests never call this address; engine_calls lists the calls that the merge makes to it, with
// their arguments.
constexpr std::uint32_t kLoadingTick = 0x45D760;

using XZ = std::vector<std::array<int, 2>>;

class Lists : public ParkArena {
 protected:
  // Only the first word and the links between polygons are written. The newest word and the stamp
  // are left to the test, and the last polygon's next word must already be 0.
  std::uint32_t list_of(const std::vector<std::uint32_t>& polys) {
    const std::uint32_t list = block(L::kListBytes);
    for (std::size_t i = 0; i < polys.size(); ++i) {
      if (i == 0) put_u32(list + L::kListFirst, polys[i]);
      if (i > 0) put_u32(polys[i - 1] + L::kPolyNext, polys[i]);
    }
    return list;
  }
  std::vector<std::uint32_t> members(std::uint32_t list) const {
    std::vector<std::uint32_t> out;
    // The limit of 16 keeps a list that loops from hanging the test; the comparison then fails
    // instead.
    for (std::uint32_t g = u32(list + L::kListFirst); g != 0 && out.size() < 16; g = u32(g + L::kPolyNext)) out.push_back(g);
    return out;
  }
};

TEST_F(Lists, NewPolygonsGoAtTheEndAndTheListCountsThemAndTheirPoints) {
  const std::uint32_t list = block(L::kListBytes);
  // A stale first word shows that kInit really empties the list, since the count would otherwise
  // follow 0x99.
  put_u32(list + L::kListFirst, 0x99);
  EXPECT_EQ(call(kInit, list), list);
  EXPECT_EQ(call(kCount, list), 0u);
  EXPECT_EQ(call(kPoints, list), 0u);
  const std::uint32_t first = call(kNew, list);
  EXPECT_EQ(members(list), std::vector<std::uint32_t>{first});
  EXPECT_EQ(u32(list + L::kListNewest), first);
  EXPECT_EQ(u32(first + L::kPolyHead), 0u);
  EXPECT_EQ(u32(first + L::kPolyCount), 0u);
  const std::uint32_t second = call(kNew, list), third = call(kNew, list);
  EXPECT_EQ(members(list), (std::vector<std::uint32_t>{first, second, third}));
  EXPECT_EQ(u32(list + L::kListNewest), third);
  // A ring of three points and a chain of two: two polygons, five points.
  const std::uint32_t other = list_of({ring({{0, 0}, {1, 0}, {1, 1}}), chain({{0, 0}, {5, 5}})});
  EXPECT_EQ(call(kCount, other), 2u);
  EXPECT_EQ(call(kPoints, other), 5u);
}

TEST_F(Lists, FreeingAListFreesEveryPolygonAndItsPoints) {
  // Both addresses must behave alike, so the same checks run for each.
  for (const std::uint32_t routine : {kFreeAll, kFreeAllThunk}) {
    freed.clear();
    const std::uint32_t r = ring({{0, 0}, {1, 0}, {1, 1}}), c = chain({{0, 0}, {5, 5}});
    const std::uint32_t list = list_of({r, c});
    put_u32(list + L::kListNewest, c);
    put_u32(list + L::kListStamp, 77);
    call(routine, list);
    // Only the first word is cleared; the newest word and the stamp keep their values.
    EXPECT_EQ(u32(list + L::kListFirst), 0u);
    EXPECT_EQ(u32(list + L::kListNewest), c);
    EXPECT_EQ(u32(list + L::kListStamp), 77u);
    // Three points and the ring, then two points and the chain, make 3 + 1 + 2 + 1 = 7 blocks.
    // Each polygon is freed after its own points, which puts r at index 3 and c last.
    EXPECT_EQ(freed.size(), 7u);
    EXPECT_EQ(freed[3], r);
    EXPECT_EQ(freed.back(), c);
  }
}

TEST_F(Lists, PopAndAppendKeepTheOrderAndRefuseNothingToWorkOn) {
  const std::uint32_t r = ring({{0, 0}, {1, 0}, {1, 1}}), c = chain({{0, 0}, {5, 5}});
  const std::uint32_t list = list_of({r, c});
  EXPECT_EQ(call(kPop, list), r);
  // Popping must clear the link to c, or appending r again would close the list into a loop.
  EXPECT_EQ(u32(r + L::kPolyNext), 0u);
  call(kAppend, list, r);
  EXPECT_EQ(members(list), (std::vector<std::uint32_t>{c, r}));
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t empty = list_of({});
  EXPECT_EQ(call(kPop, empty), 0u);
  call(kAppend, empty, 0);
  EXPECT_EQ(u32(empty), 0u);
  const std::uint32_t no_points = block(L::kPolyBytes);
  // Append has to overwrite this stale link, because the polygon becomes the end of the list.
  put_u32(no_points + L::kPolyNext, 0x55);
  call(kAppend, empty, no_points);
  EXPECT_EQ(members(empty), std::vector<std::uint32_t>{no_points});
  // In order: popping an empty list, appending no polygon, and appending one without points. The
  // last is reported but still joins the list.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52B4B0, 0x52B4E8, 0x52B4C8}));
}

TEST_F(Lists, AListThatLoopsBackOnItselfStopsTheGame) {
  const std::uint32_t r1 = ring({{0, 0}, {1, 0}, {1, 1}}), r2 = ring({{5, 5}, {6, 5}, {6, 6}});
  const std::uint32_t list = list_of({r1, r2});
  // The second ring leads back to the first, so the walk never meets a 0 and only the step limit
  // ends it.
  put_u32(r2 + L::kPolyNext, r1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.plist_count(list); }),
            "endless loop in GenPolyList_Count: a polygon list did not end within 1048576 steps");
}

TEST_F(Lists, PairingMergesRingsAndCutsChainsButNeverCutsTwoRings) {
  // Rings sharing an edge merge (1); rings apart in mode 1 are never cut (0).
  const std::uint32_t r1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(call(kPair, list_of({r1}), ring({{10, 0}, {20, 0}, {20, 10}, {10, 10}}), 0), 1u);
  // The two rings have eight corners, and the shared edge's two are kept once: 4 + 4 - 2 = 6, held
  // by the list's ring.
  EXPECT_EQ(xz(r1).size(), 6u);
  // The rings are only 2 units apart, so it is mode 1 that keeps them from being cut, not the
  // distance.
  EXPECT_EQ(call(kPair, list_of({ring({{0, 0}, {10, 0}, {10, 10}})}), ring({{12, 0}, {22, 0}, {22, 10}}), 1), 0u);
  // A chain running on along a ring's edge: the list's chain takes it (3),
  // or the chain given takes the list's ring's edge (2).
  const std::uint32_t c1 = chain({{-20, 0}, {0, 0}});
  EXPECT_EQ(call(kPair, list_of({c1}), ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1), 3u);
  EXPECT_EQ(xz(c1), (XZ{{-20, 0}, {0, 0}, {10, 0}}));
  const std::uint32_t c2 = chain({{-20, 0}, {0, 0}});
  EXPECT_EQ(call(kPair, list_of({ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}), c2, 1), 2u);
  EXPECT_EQ(xz(c2), (XZ{{-20, 0}, {0, 0}, {10, 0}}));
}

TEST_F(Lists, NothingToPairOrMergeLeavesEveryPolygonAndGuestZeroAlone) {
  // A pair on an empty list, in either mode: guest 0, taken as a polygon
  // there, would have its box meet the chain's.
  const std::vector<std::uint8_t> zeros(L::kPolyBytes, 0);
  a.memory.write(0, zeros.data(), zeros.size());
  const std::uint32_t c = chain({{-20, 0}, {0, 0}});
  // The answer alone could hide a change, so the chain's points are compared as well, and
  // afterwards the assertions and allocations.
  for (const std::uint32_t mode : {0u, 1u}) {
    EXPECT_EQ(call(kPair, list_of({}), c, mode), 0u) << mode;
    EXPECT_EQ(xz(c), (XZ{{-20, 0}, {0, 0}})) << mode;
  }
  EXPECT_TRUE(assertions().empty());
  EXPECT_TRUE(args_of("alloc").empty());
  // A merge without a work list.
  const std::vector<std::uint8_t> marker(L::kPolyBytes, 0xEE);
  // The marker at guest 0 would show any write through the missing work list; it is compared at
  // the end.
  a.memory.write(0, marker.data(), marker.size());
  const std::uint32_t r = ring({{0, 0}, {10, 0}, {10, 10}});
  const std::uint32_t result = list_of({r});
  call(kMerge, result, 0, 0);
  EXPECT_EQ(members(result), std::vector<std::uint32_t>{r});
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B4A0});
  EXPECT_TRUE(engine_calls(kLoadingTick).empty());
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(a.memory.bytes(0, marker.size()), marker);
}

TEST_F(Lists, APolygonThatFindsNoPartnerMovesWithoutItsAppendChecks) {
  // The second polygon of the work list has no points: moved as it is, it is not reported.
  const std::uint32_t r = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::uint32_t no_points = block(L::kPolyBytes);
  const std::uint32_t work = list_of({r, no_points}), result = list_of({});
  // kAppend would report the polygon without points, so an empty assertion list shows that the
  // merge moves it without that check.
  call(kMerge, result, work, 0);
  EXPECT_EQ(members(result), (std::vector<std::uint32_t>{r, no_points}));
  EXPECT_EQ(u32(work), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Lists, MergingTicksTheLoadingScreenOnceForEachPolygonThatFindsNoPartner) {
  struct Case {
    std::uint32_t tick;
    std::uint32_t flag;
  };
  // The stamp is 100, so tick 160 is 60 later and gives flag 0, while 161 is 61 later and gives 1:
  // the flag needs more than 60 ticks.
  for (const Case& c : std::vector<Case>{{160, 0}, {161, 1}}) {
    forget_calls();
    const std::uint32_t r1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::uint32_t r2 = ring({{30, 0}, {40, 0}, {40, 10}, {30, 10}});
    const std::uint32_t work = list_of({r1, r2}), result = list_of({});
    put_u32(result + L::kListStamp, 100);
    put_u32(L::kFrameTick, c.tick);
    call(kMerge, result, work, 0);
    EXPECT_EQ(members(result), (std::vector<std::uint32_t>{r1, r2}));
    EXPECT_EQ(u32(work), 0u);
    // The second call carries the same flag as the first, so the merge does not restart the wait
    // in between.
    EXPECT_EQ(engine_calls(kLoadingTick), (std::vector<std::vector<std::uint32_t>>{{c.flag}, {c.flag}}));
  }
}

TEST_F(Lists, MergingRingsThatShareAnEdgeLeavesTheSecondHoldingBoth) {
  const std::uint32_t r1 = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::uint32_t r2 = ring({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
  const std::uint32_t work = list_of({r1, r2}), result = list_of({});
  call(kMerge, result, work, 0);
  // The surviving block is r2, not r1, so a caller must not keep using the first ring after a
  // merge; its block is among those freed.
  EXPECT_EQ(members(result), std::vector<std::uint32_t>{r2});
  EXPECT_EQ(xz(r2).size(), 6u);
  EXPECT_TRUE(links_round(r2));
  // Two ticks for the two polygons of the work list, although only one is left in the result.
  EXPECT_EQ(engine_calls(kLoadingTick).size(), 2u);
  EXPECT_NE(std::find(freed.begin(), freed.end(), r1), freed.end());
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Lists, MergingInModeOneGrowsAChainAlongARingAndKeepsBoth) {
  const std::uint32_t r = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::uint32_t c = chain({{-20, 0}, {0, 0}});
  const std::uint32_t work = list_of({r, c}), result = list_of({});
  call(kMerge, result, work, 1);
  EXPECT_EQ(members(result), (std::vector<std::uint32_t>{r, c}));
  // The ring keeps its four points but loses the edge from (0, 0) to (10, 0): it now starts where
  // the stretch ended and stops where it began.
  EXPECT_EQ(xz(r), (XZ{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(xz(c), (XZ{{-20, 0}, {0, 0}, {10, 0}}));
  EXPECT_EQ(engine_calls(kLoadingTick).size(), 2u);
  // Nothing to merge is reported.
  forget_calls();
  // An empty work list has its own assertion, different from the one for a work list of 0.
  call(kMerge, result, list_of({}), 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B490});
}

}  // namespace
}  // namespace plankrun::testing
