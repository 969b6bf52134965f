// Rail creation from the level's rail nodes, the break probes of custom
// parks, rail state and destruction, by retail address.

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/m3d/line_query_view.h"
#include "tests/runtime/rail/rail_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kCreateRails = 0x4AA5D0, kRailInit = 0x4AA870, kDeleteAll = 0x4AA8A0,
                        kSetState = 0x4AA3C0, kClearState = 0x4AA410, kActivateNode = 0x4AA420,
                        kCreateRuntimeRecord = 0x4AA8C0, kDestruct = 0x4AAF10, kDestroy = 0x4AAF30,
                        kIndexOfNode = 0x4AA430;
// The zone query takes its line from a record in guest memory, so the probe tests read and answer
// that record while the call is under way.
constexpr std::uint32_t kQueryZone = 0x466090, kProbeLine = 0x7FF00D00;
// The first word of a live rail is kRailTable; destruction leaves kBaseTable there, which is how a
// destroyed rail is recognised after the fact.
constexpr std::uint32_t kRailTable = 0x5196A4, kBaseTable = 0x5184B4;

using RailList = RailFixture;

// A node's number is its index in the vector given to lay(), and `links` holds such numbers. In
// `word`, 0x8000 marks a node that starts a rail, and the low bits give the rail type.
RailNode at(std::int32_t x, std::int32_t y, std::int32_t z, std::vector<std::int16_t> links = {},
            std::uint16_t word = 0) {
  RailNode node;
  node.position = {x, y, z};
  node.links = std::move(links);
  node.word = word;
  return node;
}
RailNode scenery() {
  RailNode node;
  node.type = 1;
  return node;
}

std::array<std::int32_t, 3> box(const MathArena& a, std::uint32_t address) {
  return {a.get<std::int32_t>(address), a.get<std::int32_t>(address + 4), a.get<std::int32_t>(address + 8)};
}

// A chain reached in the middle (3 -> 1 -> 2), a closed loop (4 -> 5 -> 6),
// a lone inactive node, and a rail start that cuts 8 -> 9 in two.
std::vector<RailNode> level_nodes() {
  // Node 1 comes before node 3, its own predecessor, so creation meets the chain in the middle and
  // has to walk back to find the start. Node 9 carries 0x8000, so the link from 8 does not pull it
  // into 8's rail.
  std::vector<RailNode> nodes = {scenery(),
                                 at(100, -5, 7, {2}),
                                 at(-40, 9, 70, {}),
                                 at(60, 30, -2, {1}),
                                 at(0, 0, 0, {5}),
                                 at(1, 1, 1, {6}),
                                 at(2, 2, 2, {4}),
                                 at(11, 12, 13, {}, 0x0043),
                                 at(0, 0, 0, {9}),
                                 at(5, 5, 5, {}, 0x8000)};
  nodes[7].type = 11;  // already taken: reset before the rails are made
  return nodes;
}

// Creation goes through the nodes in rising order and takes each free one back to the start of its
// rail: node 1 leads to 3, then 4, 7, 8 and 9 start their own. That makes list[4] the first rail
// made and list[0] the last.
TEST_F(RailList, EveryChainOfRailNodesBecomesOneRail) {
  RailLevel& level = lay(level_nodes());
  call(kCreateRails);
  EXPECT_TRUE(assertions().empty());
  // Pushed at the head: the last rail made comes first.
  EXPECT_EQ(starts(), (std::vector<std::int16_t>{9, 8, 7, 4, 3}));
  const std::vector<std::uint32_t> list = rails();
  ASSERT_EQ(list.size(), 5u);
  const std::uint32_t chain = list[4], loop = list[3], lone = list[2];
  EXPECT_EQ(u32(chain), kRailTable);
  // Each push at the head must also set the previous link of the rail it displaces, so the chain
  // points back at the loop that was made right after it.
  EXPECT_EQ(u32(chain + kPrevious), list[3]);
  EXPECT_EQ(u32(list[0] + kPrevious), 0u);
  // The box is taken axis by axis over nodes 3, 1 and 2: x over 60, 100, -40; y over 30, -5, 9; z
  // over -2, 7, 70.
  EXPECT_EQ(box(a, chain + kBoxMin), (std::array<std::int32_t, 3>{-40, -5, -2}));
  EXPECT_EQ(box(a, chain + kBoxMax), (std::array<std::int32_t, 3>{100, 30, 70}));
  EXPECT_EQ(box(a, loop + kBoxMax), (std::array<std::int32_t, 3>{2, 2, 2}));
  // The lone node: type 3, inactive, a box of one point.
  EXPECT_EQ(a.get<std::uint8_t>(lone + kType), 3u);
  EXPECT_EQ(a.get<std::uint8_t>(lone + kState), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(chain + kState), 1u);
  EXPECT_EQ(box(a, lone + kBoxMin), box(a, lone + kBoxMax));
  // A node that belongs to a rail reads 11 afterwards. Node 7 was laid as 11 and still got its
  // rail, so stale marks must be cleared before the walk.
  for (std::uint32_t n = 1; n < 10; ++n) EXPECT_EQ(level.type(n), 11) << "node " << n;
  EXPECT_EQ(level.type(0), 1);
  // The lookup was made, then given back; its word keeps the address.
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kAllocLoadedBuffer)),
            (std::vector<std::vector<std::uint32_t>>{{8000, 1, 1, 0}}));
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kMemDelete)),
            (std::vector<std::vector<std::uint32_t>>{{kBlock}}));
  EXPECT_EQ(u32(kLookupBlock), kBlock);
  EXPECT_EQ(u32(kLookupCount), 10u);
  // Entries are four bytes apart, with the predecessor two bytes in.
  EXPECT_EQ(a.get<std::int16_t>(kBlock + 4 * 1 + 2), 3);  // node 1's predecessor is entry 3 (node 3)
}

TEST_F(RailList, ALevelWithoutNodesMakesNoRails) {
  lay({});
  call(kCreateRails);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x53768C});
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(kClassNew)).empty());
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kMemDelete)).size(), 1u);
  // The count includes entry 0, so an empty level leaves 1 and the nine rail nodes of
  // level_nodes() leave 10.
  EXPECT_EQ(u32(kLookupCount), 1u);
  EXPECT_EQ(u32(kRailHead), 0u);
}

TEST_F(RailList, CreationReportsBadNodesAndSkipsRailsItCannotAllocate) {
  std::vector<RailNode> nodes = level_nodes();
  nodes[0] = at(0, 0, 0);  // node 0 must not be a rail node
  lay(nodes);
  // The hook that lay() left in place is copied before it is replaced. It has to run first,
  // because it answers the allocation with a fresh rail address, which the zero then overrides.
  a.host.during = [inner = a.host.during, this](const SeenCall& seen) {
    inner(seen);
    if (seen.name == runtime::pcplatform::engine_service_name(kClassNew)) a.host.answers[seen.name] = 0;
  };
  call(kCreateRails);
  EXPECT_EQ(assertions().front(), 0x537660u);
  EXPECT_EQ(u32(kRailHead), 0u);
}

TEST_F(RailList, ARailStartedOnANodeThatIsNoRailNodeIsReported) {
  lay(level_nodes());
  // Node 0 is scenery. The bad start is reported, but the record is still linked into the list and
  // returned.
  EXPECT_EQ(call_member(kCreateRuntimeRecord, kFirstRail, 0u), kFirstRail);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5376A4});
  EXPECT_EQ(rails(), std::vector<std::uint32_t>{kFirstRail});
}

TEST_F(RailList, StateReachesTheRailThatHoldsTheNode) {
  lay(level_nodes());
  call(kCreateRails);
  const std::vector<std::uint32_t> list = rails();
  const std::uint32_t chain = list[4], lone = list[2], loop = list[3];
  // Node 2 is the last of the chain, so the rail is found through any node it holds, not just
  // through its start.
  call(kClearState, 2);
  EXPECT_EQ(a.get<std::uint8_t>(chain + kState), 0u);
  call(kActivateNode, 7);
  EXPECT_EQ(a.get<std::uint8_t>(lone + kState), 1u);
  // Only the low byte of 0x305 is stored, which leaves 5.
  call(kSetState, 6, 0x305);  // the state is a byte
  EXPECT_EQ(a.get<std::uint8_t>(loop + kState), 5u);
  call(kSetState, 0x10005, 9);  // the whole word is compared: no rail holds it
  EXPECT_EQ(a.get<std::uint8_t>(loop + kState), 5u);
}

TEST_F(RailList, DestructionUnlinksAndFreesEveryRail) {
  for (const std::uint32_t routine : {kRailInit, kDeleteAll}) {
    lay(level_nodes());
    // Restarting the count makes the second round lay its rails at the same addresses; the head is
    // cleared so that no rail of the first round stays linked.
    rails_made_ = 0;
    put_u32(kRailHead, 0);
    call(kCreateRails);
    const std::vector<std::uint32_t> list = rails();
    forget_calls();
    call(routine);
    EXPECT_EQ(u32(kRailHead), 0u);
    std::vector<std::vector<std::uint32_t>> freed;
    // Rails are freed from the head on. Their memory stays readable in the arena, so the table
    // word can be checked after the release.
    for (const std::uint32_t rail : list) {
      freed.push_back({rail});
      EXPECT_EQ(u32(rail), kBaseTable);
    }
    EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kClassDelete)), freed);
  }
}

TEST_F(RailList, DestroyingOneRailKeepsTheRestLinked) {
  lay(level_nodes());
  call(kCreateRails);
  const std::vector<std::uint32_t> list = rails();
  forget_calls();
  // Destroying a rail only unlinks it; the memory is not given back. rails() follows the next
  // links alone, so the previous link of the neighbour is checked separately.
  call_member(kDestroy, list[2]);
  EXPECT_EQ(rails(), (std::vector<std::uint32_t>{list[0], list[1], list[3], list[4]}));
  EXPECT_EQ(u32(list[3] + kPrevious), list[1]);
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(kClassDelete)).empty());
  // A zero argument destroys without freeing. The list routines pass 1 instead, as the call
  // recorded at the end of this test shows.
  EXPECT_EQ(call_member(kDestruct, list[0], 0u), list[0]);
  EXPECT_EQ(u32(kRailHead), list[1]);
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(kClassDelete)).empty());
  // Another object in the list goes through its own destructor.
  put_u32(0x250000, 0x250010);
  // Slot 0 of this object's table is 0x4B0000, and the word at 0x250024 is its next link (kNext is
  // 0x24). The hook clears the head in place of a destructor that would unlink the object.
  put_u32(0x250010, 0x4B0000);
  put_u32(0x250024, 0);
  put_u32(kRailHead, 0x250000);
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == runtime::pcplatform::vcall_service_name(0x4B0000)) put_u32(kRailHead, 0);
  };
  call(kRailInit);
  EXPECT_EQ(args_of(runtime::pcplatform::vcall_service_name(0x4B0000)),
            (std::vector<std::vector<std::uint32_t>>{{0x250000, 1}}));
}

TEST_F(RailList, TheLookupIndexReportsAMissingNode) {
  lay(level_nodes());
  // The block address is put in by hand, since kCreateRails, which requests the buffer, does not
  // run here.
  put_u32(kLookupBlock, kBlock);
  call(0x4AA4B0);
  EXPECT_EQ(call(kIndexOfNode, 0), 0u);
  EXPECT_EQ(call(kIndexOfNode, 9), 9u);
  EXPECT_TRUE(assertions().empty());
  // Both node 0 and an unknown node answer 0; only the report tells them apart.
  EXPECT_EQ(call(kIndexOfNode, 0x2000), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x537618});
}

// The 8000-byte lookup has room for 2000 entries. Entry 0 is taken, so nodes 1 to 1999 fit and
// nodes 2000, 2001 and 2002 are reported once each. All 2002 rail nodes still get a rail.
TEST_F(RailList, MoreRailNodesThanTheLookupHoldsStayOutOfIt) {
  std::vector<RailNode> nodes(2003, at(0, 0, 0));
  nodes[0] = scenery();
  lay(nodes);
  // This word lies directly behind the block and shows whether an entry was written past its end.
  put_u32(kBlock + 8000, 0xA5A5A5A5);
  call(kCreateRails);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>(3, 0x53762C)));
  EXPECT_EQ(u32(kLookupCount), 2000u);
  EXPECT_EQ(u32(kBlock + 8000), 0xA5A5A5A5u);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kClassNew)).size(), 2002u);
}

// Custom parks: the zone queries of the break probes answer from `hits`
// in turn (1: hit), and the first query's end points are kept.
class RailBreaks : public RailFixture {
 protected:
  void run(const std::vector<int>& hits, std::uint16_t next_word = 0) {
    std::vector<RailNode> nodes = {scenery(), at(0, 0, 0, {2}), at(32768, 0, 0, {}, next_word)};
    // `hits` is captured by value because the host keeps the hook after run() returns.
    lay(nodes, 1, [this, hits](const SeenCall& seen) {
      if (seen.name != runtime::pcplatform::engine_service_name(kQueryZone)) return;
      const runtime::guest::SLineInfoView line(a.memory, kProbeLine);
      if (queries_ == 0) {
        for (std::uint32_t i = 0; i < 3; ++i) {
          first_start_[i] = line.line_start(i);
          first_end_[i] = line.line_end(i);
        }
      }
      // Queries beyond the end of `hits` answer as misses.
      line.set_hit_body(queries_ < hits.size() && hits[queries_] != 0 ? 0x260000 : 0);
      ++queries_;
    });
    a.put(kCustomLevel, std::uint8_t{1});
    call(kCreateRails);
  }
  std::uint32_t queries_ = 0;
  std::array<std::int32_t, 3> first_start_{}, first_end_{};
};

// A hit on the first or second probe breaks the rail at once, and so do hits on both the third and
// fourth. Otherwise a hit on the fifth or sixth keeps the rail whole, and a miss on both breaks
// it.
TEST_F(RailBreaks, ProbesAcrossAndBesideTheRailDecideABreak) {
  const struct {
    std::vector<int> hits;
    std::uint32_t queries;
    bool broken;
  } cases[] = {{{1}, 1, true},
               {{0, 1}, 2, true},
               {{0, 0, 1, 1}, 4, true},
               {{0, 0, 1, 0, 1}, 5, false},
               {{0, 0, 0, 0, 0, 1}, 6, false},
               {{0, 0, 0, 0, 0, 0}, 6, true}};
  for (const auto& c : cases) {
    queries_ = 0;
    rails_made_ = 0;
    put_u32(kRailHead, 0);
    run(c.hits);
    EXPECT_EQ(queries_, c.queries);
    // A break ends the rail before node 2, which starts a rail of its own.
    EXPECT_EQ(starts(), (c.broken ? std::vector<std::int16_t>{2, 1} : std::vector<std::int16_t>{1}));
    EXPECT_EQ(a.get<std::uint16_t>(RailLevel::node_address(2) + RailLevel::kPositionEnd), c.broken ? 0x8000 : 0);
  }
  // Along x: the first probe crosses at the quarter point, ten units up.
  EXPECT_EQ(first_start_, (std::array<std::int32_t, 3>{8192, -40960, -40960}));
  // The segment is 32768 long, so its quarter point is 8192; ten units are 10 * 4096 = 40960, with
  // up being negative y.
  EXPECT_EQ(first_end_, (std::array<std::int32_t, 3>{8192, -40960, 40960}));
  EXPECT_EQ(u32(0x567C7C), 0u);
  EXPECT_EQ(u32(0x567C78), 1u);
}

TEST_F(RailBreaks, ABreakBeforeANodeWithoutFlagsMarksNothing) {
  // The single hit breaks the first rail. The second rail finds `hits` used up, and six misses are
  // a break as well.
  run({1}, 0xFFFF);
  EXPECT_EQ(a.get<std::uint16_t>(RailLevel::node_address(2) + RailLevel::kPositionEnd), 0xFFFF);
  // Unmarked, node 2 walks back to node 1 when the loop reaches it: a second
  // rail from node 1, ending before node 2 again.
  EXPECT_EQ(starts(), (std::vector<std::int16_t>{1, 1}));
  // Node 2 never joined a rail, so it keeps type 10 instead of 11.
  EXPECT_EQ(level_->type(2), 10);
}

// The same two nodes as in RailBreaks, but with the custom level byte left unset, stay one rail.
TEST_F(RailList, OutsideCustomParksThereAreNoProbes) {
  lay({scenery(), at(0, 0, 0, {2}), at(32768, 0, 0)});
  call(kCreateRails);
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(kQueryZone)).empty());
  EXPECT_EQ(starts(), std::vector<std::int16_t>{1});
}

}  // namespace
}  // namespace plankrun::testing
