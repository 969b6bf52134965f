// The rail node questions by retail address: the trigger word, rail-node
// admission, links, successors and predecessors.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/runtime/rail/rail_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kReadTriggerWord = 0x4A9F70, kRailType = 0x4A9FD0, kFlagsPointer = 0x4A9FF0,
                        kIsRailNode = 0x4AA040, kGetLink = 0x4AA090, kNumLinks = 0x4AA1C0, kNextNode = 0x4AA220,
                        kPrevNode = 0x4AA290, kPrevNodeQuick = 0x4AA330;

using RailNodes = RailFixture;

// Nodes are numbered by their place in the vector given to lay(). These tests leave positions
// alone, since only links, type and word matter to the questions asked.
RailNode rail(std::vector<std::int16_t> links = {}, std::uint16_t word = 0) {
  RailNode node;
  node.links = std::move(links);
  node.word = word;
  return node;
}
RailNode other(std::vector<std::int16_t> links = {}) {
  RailNode node = rail(std::move(links));
  node.type = 5;
  return node;
}

TEST_F(RailNodes, TheSuccessorIsTheLastQualifyingLink) {
  lay({other(),
       rail({2, 3, 4}),      // 1: 3 is the last rail link
       rail(), rail(), other(),
       rail({2, 6}),         // 5: 6 starts a rail, so 2
       rail({}, 0x8000),     // 6
       rail({4, 0}),         // 7: no rail link
       rail({9}),            // 8: 9 reads as 0 and qualifies
       rail({}, 0xFFFF),     // 9
       rail({})});           // 10: no links
  // An answer of 0 means that there is no successor, so node 0 cannot serve as one.
  const struct {
    std::uint32_t node, next;
  } cases[] = {{1, 3}, {5, 2}, {7, 0}, {8, 9}, {10, 0}};
  for (const auto& c : cases) EXPECT_EQ(call(kNextNode, c.node), c.next) << "node " << c.node;
  // 0xFFFF: type 0, a rail node, but no flags to point at.
  EXPECT_EQ(call(kReadTriggerWord, 9), 0u);
  EXPECT_EQ(call(kRailType, 9), 0u);
  EXPECT_EQ(call(kIsRailNode, 9), 1u);
  EXPECT_EQ(call(kFlagsPointer, 9), 0u);
  EXPECT_EQ(call(kFlagsPointer, 6), RailLevel::node_address(6) + RailLevel::kPositionEnd);
  // The argument's high half is not part of the node index.
  EXPECT_EQ(call(kNextNode, 0x10001), 3u);
  EXPECT_TRUE(assertions().empty());
}

// Types 10 and 11 are rail nodes, 9 and 12 are not. Bit 0x10 admits the node with one player and
// 0x20 with two; with neither bit set the count does not matter, so word 0x10 with two players is
// refused and 0x30 passes for both.
TEST_F(RailNodes, ThePlayerCountMaskAdmitsRailNodes) {
  const struct {
    std::int16_t type;
    std::uint16_t word;
    std::uint32_t players, rail_node;
  } cases[] = {{10, 0x00, 2, 1}, {11, 0x00, 1, 1}, {12, 0x00, 1, 0}, {9, 0x00, 1, 0}, {10, 0x10, 1, 1},
               {10, 0x10, 2, 0}, {10, 0x20, 1, 0}, {10, 0x20, 2, 1}, {10, 0x30, 1, 1}, {10, 0x30, 2, 1}};
  for (const auto& c : cases) {
    RailNode node = rail({}, c.word);
    node.type = c.type;
    lay({other(), node});
    put_u32(kPlayerCount, c.players);
    EXPECT_EQ(call(kIsRailNode, 1), c.rail_node) << "type " << c.type << " word " << c.word << " players "
                                                 << c.players;
  }
}

// The shift applies from level 10 on, except for level 13, which keeps the word directly behind
// the position. Word 0x47 is read back whole, while the rail type is only its low part, 7.
TEST_F(RailNodes, LaterLevelsKeepTheTriggerWordSixBytesOn) {
  const struct {
    std::uint32_t level, offset;
  } cases[] = {{0, 0}, {9, 0}, {10, 6}, {11, 6}, {12, 6}, {13, 0}, {14, 6}, {30, 6}};
  for (const auto& c : cases) {
    lay({other(), rail({}, 0x0047)}, c.level);
    EXPECT_EQ(call(kRailType, 1), 7u) << "level " << c.level;
    EXPECT_EQ(call(kReadTriggerWord, 1), 0x47u) << "level " << c.level;
    EXPECT_EQ(call(kFlagsPointer, 1), RailLevel::node_address(1) + RailLevel::kPositionEnd + c.offset);
  }
}

TEST_F(RailNodes, LinkQuestionsReportBadIndices) {
  // The level has nodes 0 to 2, so links 7 and -1 lead out of it although they are valid entries
  // of node 1's list.
  lay({other(), rail({2, 7, -1}), rail()});
  EXPECT_EQ(call(kNumLinks, 1), 3u);
  EXPECT_EQ(call(kGetLink, 1, 0), 2u);
  EXPECT_TRUE(assertions().empty());
  const struct {
    std::uint32_t node, index, text;
  } cases[] = {{1, 1, 0x537588}, {1, 2, 0x537588}, {1, 3, 0x5375BC}, {1, 0x8000, 0x5375BC}, {5, 0, 0x5375D0}};
  for (const auto& c : cases) {
    forget_calls();
    call(kGetLink, c.node, c.index);
    ASSERT_FALSE(assertions().empty()) << "node " << c.node << " index " << c.index;
    EXPECT_EQ(assertions().front(), c.text) << "node " << c.node << " index " << c.index;
  }
  EXPECT_EQ(call(kGetLink, 1, 1), 7u);  // reported, and read as it stands
  forget_calls();
  call(kNumLinks, 3);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x537604});
}

TEST_F(RailNodes, PredecessorsComeFromTheSuccessorRule) {
  // 0 -> 2 and 1 -> 2; the loop 3 -> 4 -> 5 -> 3; 6 leads into the loop.
  lay({rail({2}), rail({2}), rail(), rail({4}), rail({5}), rail({3}), rail({4})});
  // The plain search returns the lowest node, from 1 on, whose successor is the one asked for.
  // Node 4 therefore gets 3, although 6 leads there too.
  EXPECT_EQ(call(kPrevNode, 2), 1u);  // node 0 is never a predecessor
  EXPECT_EQ(call(kPrevNode, 1), 0u);
  EXPECT_EQ(call(kPrevNode, 4), 3u);
  const struct {
    std::uint32_t node, hint, previous;
  } cases[] = {{3, 3, 5}, {5, 3, 4}, {2, 1, 1}, {6, 3, 0}, {2, 0, 0}, {4, 6, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(call(kPrevNodeQuick, c.node, c.hint), c.previous) << "node " << c.node << " hint " << c.hint;
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(RailNodes, AWalkLoopingPastItsHintIsAnErrorNotAHang) {
  // From hint 1 the walk enters 2 -> 3 -> 2 and never meets 1 again, so coming back to the hint
  // cannot end it and the step limit has to.
  lay({other(), rail({2}), rail({3}), rail({2})});
  auto& kit = kits->rail_kit;
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.prev_node_quick(0, 1); }),
            "endless loop in Rail_PrevNodeQuick: the successor walk did not end within 65536 steps");
}

TEST_F(RailNodes, AScriptedDecodeTakesThePositionThenTheResult) {
  replay();
  // Each decode uses four values: three coordinates for the buffer at 0x7FF00C00, then the return
  // value. The second call thus leaves 9 at 0x7FF00C08 and returns 0x2B0; the third finds the
  // script used up and yields zeros.
  a.services.scripted[runtime::pcplatform::engine_service_name(RailLevel::kDecodeNodePosition)] = {10, -20, 30, 0x2A0,
                                                                                                    7, 8, 9, 0x2B0};
  auto& kit = kits->rail_kit;
  EXPECT_EQ(kit.decode_position(4), (std::array<std::int32_t, 3>{10, -20, 30}));
  EXPECT_EQ(kit.decode_node(4), 0x2B0u);
  EXPECT_EQ(a.get<std::int32_t>(0x7FF00C08), 9);
  EXPECT_EQ(kits->skater_kit.decode_node_position(4), (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(RailLevel::kDecodeNodePosition)),
            (std::vector<std::vector<std::uint32_t>>(3, {0x7FF00C00, 4})));
}

}  // namespace
}  // namespace plankrun::testing
