// The trigger file's node routines, called by retail address on laid files:
// where each node type keeps its position and its link block at both
// alignments, the refusals, the object preamble and the aligned strings.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kOut = 0x7FF01500;
constexpr std::uint32_t kLine = 0x568638;

// Nodes are laid in the arena with lay(), the routines run through call(), and the tests then
// compare memory and assertions() with the addresses lay() reported.
class TriggerNodes : public TriggerArena {
 protected:
  // Lays `node` alone before the end node and answers the decode of node 0.
  std::uint32_t decode(const TrgNode& node, LaidTrg& laid) {
    // The end node brings the node count to two, so index 0 is valid and index 2 is the first one
    // out of range. `laid` is filled before the call so the caller can turn the returned address
    // into an offset.
    laid = lay({node, trg_end()});
    return call(kDecodeNodePosition, kOut, 0u);
  }
};

TEST_F(TriggerNodes, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kDecodeNodePosition, "TRG_DecodeNodePosition", 0, 2},
                      {kGetNodeLinks, "TRG_GetNodeLinks", 0, 1},
                      {kFindPreambleFlag, "TRG_FindObjectPreambleFlag", 0, 2},
                      {kFindPreambleEnd, "TRG_FindObjectPreambleEnd", 0, 1},
                      {kSkipAlignedCString, "TRG_SkipAlignedCString", 0, 1}});
}

// Takes the node by value, so the caller's node keeps its own alignment.
TrgNode at_mod4(TrgNode node, int mod4) {
  node.start_mod4 = mod4;
  return node;
}

TEST_F(TriggerNodes, ThePositionLiesWhereItsTypeAndAlignmentPutIt) {
  struct Case {
    const char* what;
    TrgNode node;
    std::uint32_t offset;  // of the position from the node's start
  };
  // The offsets follow from the fields before the position, rounded up so that its address is a
  // multiple of 4. A rail with two links has type, count and two links, 8 bytes; starting at 2 mod
  // 4 that ends at 10, rounds to 12, and gives offset 10. Objects have their link count at 6 and
  // the preamble after the links: {1, 2, 3} puts 0xFF at 11 and the position at 12, while a fourth
  // byte moves 0xFF to 12 and the position to 16. Lights have no link block, so only the type word
  // comes first.
  const Case cases[] = {
      {"restart, no links, aligned", at_mod4(trg_restart({1, 2, 3}, {0, 0, 0}, "a"), 0), 4},
      {"restart, one link, aligned", at_mod4(trg_restart({1, 2, 3}, {0, 0, 0}, "a", {}, {7}), 0), 8},
      {"restart, no links, 2 mod 4", at_mod4(trg_restart({1, 2, 3}, {0, 0, 0}, "a"), 2), 6},
      {"rail, two links, 2 mod 4", at_mod4(trg_positioned(10, {4, 5, 6}, {1, 2}), 2), 10},
      {"camera point, three links", at_mod4(trg_positioned(13, {4, 5, 6}, {1, 2, 3}), 0), 12},
      {"type 1000", at_mod4(trg_positioned(1000, {4, 5, 6}), 2), 6},
      {"object, 0xFF at 3 mod 4", at_mod4(trg_object(1, 402, {1, 2, 3}, {7, 8, 9}), 0), 12},
      {"object, 0xFF at a multiple of 4", at_mod4(trg_object(1, 402, {1, 2, 3, 4}, {7, 8, 9}), 0), 16},
      {"type 7, one link", at_mod4(trg_object(7, 213, {2}, {7, 8, 9}, {}, {3}), 2), 14},
      {"power-up, one link, aligned", at_mod4(trg_powerup(4, {1, 1, 1}, 1, 0, 0, {2}), 0), 8},
      {"power-up, no links, 2 mod 4", at_mod4(trg_powerup(4, {1, 1, 1}, 1, 0, 0), 2), 6},
      {"light, aligned", at_mod4(trg_light(500, {3, 3, 3}), 0), 4},
      {"light, 2 mod 4", at_mod4(trg_light(501, {3, 3, 3}), 2), 2},
  };
  for (const Case& c : cases) {
    LaidTrg laid;
    // Resets the output for each case, so a decode that writes nothing cannot pass on the previous
    // case's values.
    a.put_i32s(kOut, {-1, -1, -1});
    const std::uint32_t after = decode(c.node, laid);
    const std::uint32_t expected = laid.nodes[0] + c.offset;
    EXPECT_EQ(laid.positions[0], expected) << c.what << ": the builder's layout";
    // The answer is the address just past the position's three 32-bit words.
    EXPECT_EQ(after, expected + 12) << c.what;
    const TrgTriple p = *c.node.position;
    EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{p[0] * 4096, p[1] * 4096, p[2] * 4096})) << c.what;
  }
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(u32(kLine), 2814u);
}

TEST_F(TriggerNodes, PositionsShiftAsThirtyTwoBitWords) {
  LaidTrg laid;
  // The shift by 12 drops the high bits without clamping: 0x80000 becomes 0x80000000, which is
  // negative, and 0x7FFFF is the largest coordinate that keeps its sign.
  decode(trg_positioned(3, {0x80000, -1, 0x7FFFF}), laid);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{static_cast<int>(0x80000000u), -4096, 0x7FFFF000}));
}

TEST_F(TriggerNodes, RefusedNodesAnswerZeroAndLeaveTheOutput) {
  LaidTrg laid;
  a.put_i32s(kOut, {5, 6, 7});
  // Type 6 has a link block but no position, so the decode refuses it.
  EXPECT_EQ(decode(trg_checksum_node(6, 0x1234, {}, std::vector<std::uint16_t>{}), laid), 0u);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5480A0}));

  // Clears the first refusal, so the list below holds just the next three calls.
  forget_calls();
  EXPECT_EQ(call(kDecodeNodePosition, kOut, 2u), 0u) << "index N";
  EXPECT_EQ(call(kDecodeNodePosition, kOut, 0xFFFFFFFFu), 0u) << "index -1";
  EXPECT_EQ(call(kGetNodeLinks, 2u), 0u);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5480CC, 0x5480CC, 0x548078}));
}

TEST_F(TriggerNodes, LinkBlocksByType) {
  struct Case {
    TrgNode node;
    std::uint32_t offset;  // 0: refused
  };
  // Type 7 is refused here although its links are laid and the position decode steps over them.
  // Zero can stand for a refusal because a type word precedes each link block, which puts the
  // smallest real offset at 2.
  const Case cases[] = {
      {trg_object(1, 402, {1}, {0, 0, 0}, {}, {3}), 6},
      {trg_object(7, 402, {1}, {0, 0, 0}, {}, {3}), 0},
      {trg_powerup(4, {0, 0, 0}, 1, 0, 0, {2}), 4},
      {trg_checksum_node(2, 1), 2},
      {trg_positioned(3, {0, 0, 0}), 2},
      {trg_checksum_node(6, 1, {}, std::vector<std::uint16_t>{}), 2},
      {trg_restart({0, 0, 0}, {0, 0, 0}, "a"), 2},
      {trg_checksum_node(9, 1), 2},
      {trg_positioned(11, {0, 0, 0}), 2},
      {trg_checksum_node(14, 1), 2},
      {trg_positioned(1001, {0, 0, 0}), 2},
      {trg_stream_node(4, {}), 0},
      {trg_stream_node(15, {}), 0},
      {trg_light(500, {0, 0, 0}), 0},
      {trg_end(), 0},
  };
  for (const Case& c : cases) {
    forget_calls();
    const LaidTrg laid = lay({c.node, trg_end()});
    const std::uint32_t links = call(kGetNodeLinks, 0u);
    EXPECT_EQ(links, c.offset == 0 ? 0 : laid.nodes[0] + c.offset) << "type " << c.node.type;
    EXPECT_EQ(assertions(), c.offset == 0 ? std::vector<std::uint32_t>{0x548048} : std::vector<std::uint32_t>{})
        << "type " << c.node.type;
  }
}

TEST_F(TriggerNodes, PreamblesAndAlignedStrings) {
  constexpr std::uint32_t kAt = 0x680000;
  const std::uint8_t preamble[] = {1, 4, 0xFF, 2};
  for (std::uint32_t i = 0; i < 4; ++i) a.put<std::uint8_t>(kAt + i, preamble[i]);
  // The scan compares bytes up to the 0xFF and answers 1 on a match. The terminator itself does
  // not count as a flag, and the end routine answers the address one past it, here kAt + 2 + 1.
  EXPECT_EQ(call(kFindPreambleFlag, 4u, kAt), 1u);
  EXPECT_EQ(call(kFindPreambleFlag, 0x104u, kAt), 1u) << "the flag's low byte";
  EXPECT_EQ(call(kFindPreambleFlag, 2u, kAt), 0u) << "a byte after the 0xFF";
  EXPECT_EQ(call(kFindPreambleFlag, 0xFFu, kAt), 0u);
  EXPECT_EQ(call(kFindPreambleEnd, kAt), kAt + 3);

  struct Text {
    std::uint32_t at;
    const char* text;
    std::uint32_t next;
  };
  // The answer is the first even address after the terminating zero. "abc" at 0x681301 has its
  // zero at 0x681304, so the next byte is 0x681305 and the answer 0x681306; "ack" already ends on
  // an even address and gets no pad.
  for (const Text& t : {Text{0x681000, "ack", 0x681004}, Text{0x681101, "", 0x681102},
                        Text{0x681200, "ab", 0x681204}, Text{0x681301, "abc", 0x681306}}) {
    a.put_text(t.at, t.text);
    EXPECT_EQ(call(kSkipAlignedCString, t.at), t.next) << '"' << t.text << "\" at " << std::hex << t.at;
  }
}

TEST_F(TriggerNodes, AScanWithoutItsEndByteStopsTheGame) {
  // The arena holds zeros here: no 0xFF within the scans' reach.
  constexpr std::uint32_t kAt = 0x690000;
  EXPECT_THROW(world().trg_find_preamble_end(kAt), runtime::RetailFailure);
  EXPECT_THROW(world().trg_find_preamble_flag(3, kAt), runtime::RetailFailure);
  const LaidTrg laid = lay({trg_object(1, 402, {}, {0, 0, 0}), trg_end()});
  // An object without links has its preamble at offset 8, so this overwrites its 0xFF and a long
  // run behind it. The position decode depends on the same scan and must fail too, not read a
  // position from whatever follows.
  for (std::uint32_t i = 0; i < 0x100020; ++i) a.put<std::uint8_t>(laid.nodes[0] + 8 + i, 1);
  EXPECT_THROW(world().trg_decode_node_position(kOut, 0), runtime::RetailFailure);
}

}  // namespace
}  // namespace plankrun::testing
