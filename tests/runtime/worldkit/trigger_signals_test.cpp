// Trigger signalling called by retail address on laid files and object
// lists: pulses by node type with the command point's counter, signals,
// suspension and waking, the hide bits by player view, and kills.

#include <gtest/gtest.h>

#include "runtime/worldkit/powerup_object_view.h"
#include "tests/runtime/worldkit/trigger_runtime_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kSignalToNode = 0x4C5B30;
constexpr std::uint32_t kSignalToNodes = 0x4C5B60;
constexpr std::uint32_t kSuspendByNode = 0x4C5C00;
constexpr std::uint32_t kUnSuspend = 0x4C5C40;
constexpr std::uint32_t kApplyList = 0x4C5C70;
constexpr std::uint32_t kSendVisible = 0x4C77F0;
constexpr std::uint32_t kSendKill = 0x4C7A00;
constexpr std::uint32_t kKillInList = 0x4C7BF0;

// Addresses of list head words. A head holds the first object's address, the word at +32 in an
// object holds the next one, and zero ends the list.
constexpr std::uint32_t kListA = 0x55F6BC, kListB = 0x56AF40, kSuspended = 0x56AF44, kPowerups = 0x56B830;
constexpr std::uint32_t kObjects = 0x320000;  // objects 0x100 apart

// Builds the object lists that the signalling routines walk, on top of the routed trigger runtime.
class TriggerSignals : public TriggerRuntimeArena {
 protected:
  // Object i made from node `node`, linked after the object before it in `list`.
  std::uint32_t object(std::uint32_t i, std::uint32_t node) {
    const std::uint32_t o = kObjects + 0x100 * i;
    put_object(o);
    // The 16-bit node index at +176 is what the routines match against, so two objects given the
    // same index both belong to that node.
    a.put<std::uint16_t>(o + 176, static_cast<std::uint16_t>(node));
    return o;
  }
  void chain(std::uint32_t head, std::vector<std::uint32_t> objects) {
    // An empty vector writes a zero head, which is an empty list.
    put_u32(head, objects.empty() ? 0 : objects[0]);
    // The links live in the objects themselves, so chaining an object again overwrites the next
    // pointer it had in an earlier list.
    for (std::size_t i = 0; i < objects.size(); ++i) put_u32(objects[i] + 32, i + 1 < objects.size() ? objects[i + 1] : 0);
  }
};

TEST_F(TriggerSignals, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kSendPulse, "TRG_SendPulse", 0, 1},
                      {kExecuteCommandList, "TRG_ExecuteCommandList", 0, 1},
                      {kSignalToNode, "SendSignalToNode", 0, 2},
                      {kSignalToNodes, "TRG_SendSignalToNodes", 0, 1},
                      {kSuspendByNode, "TRG_SuspendObjectByNode", 0, 2},
                      {kUnSuspend, "SendUnSuspend", 0, 1},
                      {kApplyList, "TRG_ApplyActivationOrSuspendList", 0, 2},
                      {kSendVisible, "TRG_SendVisible", 0, 2},
                      {kSendKill, "TRG_SendKillFromNode", 0, 2},
                      {kKillInList, "KillInList", 0, 3}});
}

TEST_F(TriggerSignals, PulsesByNodeType) {
  // Pulses address these nodes by position: 0 is the type 12 node, 6 the command point, 7 the
  // light and 8 the end node.
  const LaidTrg laid = lay({trg_checksum_node(12, 1), trg_positioned(10, {0, 0, 0}), trg_object(1, 402, {}, {0, 0, 0}),
                            trg_checksum_node(2, 2), trg_positioned(3, {0, 0, 0}), trg_stream_node(4, {}),
                            trg_checksum_node(6, 3, {}, std::vector<std::uint16_t>{148, 0, 147, 1, 149}),
                            trg_light(501, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), trg_end()});
  const std::uint32_t record = make_record(3, 6, laid.streams[6]);
  // The pulse adds one to this byte before the stream runs: 255 + 1 wraps to 0. The stream tests
  // for 0 with opcode 148 ahead of opcode 147's write, so a count taken after the run would leave
  // the level word unset.
  a.put<std::uint8_t>(record + 7, 255);
  for (std::uint32_t n = 0; n < 8; ++n) call(kSendPulse, n);
  EXPECT_EQ(args_of(engine_call(0x4BDBD0)), (Calls{{0}}));
  EXPECT_EQ(args_of(engine_call(0x4AA420)), (Calls{{1}}));
  EXPECT_EQ(args_of(engine_call(0x4C5460)), (Calls{{2}}));
  EXPECT_EQ(u8(record + 7), 0u) << "the counter wraps";
  EXPECT_EQ(u32(kLevelWord), 1u) << "the stream saw the wrapped counter";
  EXPECT_EQ(args_of(engine_call(0x403D30)), (Calls{{0x58}}));
  EXPECT_EQ(u32(0x5244CC), 1u);
  // The light was laid at 1, 2, 3 and arrives in fixed point, 4096 to the unit.
  EXPECT_EQ(a.i32s(0x7FF0EA40, 3), (std::vector<int>{4096, 2 * 4096, 3 * 4096}));
  // Nodes 3, 4 and 5, of types 2, 3 and 4, were pulsed too, so this also shows that those types
  // are accepted without a report.
  EXPECT_TRUE(assertions().empty());

  // The last laid index is 8, so 9 lies outside the node table and has to be reported.
  call(kSendPulse, 9u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547A64}));

  // A command point node without its record reports and runs nothing.
  forget_calls();
  lay({trg_checksum_node(6, 3, {}, std::vector<std::uint16_t>{147, 2}), trg_end()});
  call(kSendPulse, 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547A20}));
  EXPECT_TRUE(args_of(engine_call(kInterpret)).empty());
}

TEST_F(TriggerSignals, SignalsSuspensionAndWakingReachEveryObjectOfTheNode) {
  const LaidTrg laid = lay({trg_checksum_node(6, 1, {1, 2, 3}, std::vector<std::uint16_t>{}), trg_object(1, 402, {}, {0, 0, 0}),
                            trg_object(7, 402, {}, {0, 0, 0}), trg_checksum_node(2, 9), trg_end()});
  // Two objects share node 1 and one belongs to node 2. The fourth is tied to node 3, whose type 2
  // must keep the signal from it.
  const std::uint32_t a1 = object(0, 1), a2 = object(1, 1), b1 = object(2, 2), other = object(3, 3);
  // The foreign object sits between the two matches, so a walk that stops at the first match, or
  // at the first mismatch, would miss a2.
  chain(kListA, {a1, other, a2});
  chain(kListB, {b1});
  // The routines take the address of the link count, which follows the 16-bit type word.
  const std::uint32_t links = laid.nodes[0] + 2;
  call(kSignalToNodes, links);
  // Bit 0 of the word at +104 is the mark a signal leaves on an object.
  for (std::uint32_t o : {a1, a2, b1}) EXPECT_EQ(u16(o + 104) & 1, 1u);
  EXPECT_EQ(u16(other + 104) & 1, 0u) << "type 2 nodes are passed over";

  // Action 5 passes each matching object on together with the head of the list it was found in.
  call(kApplyList, links, 5u);
  EXPECT_EQ(args_of(engine_call(0x4802F0)), (Calls{{a1, kListA}, {a2, kListA}, {b1, kListB}}));
  // Action 4 searches the suspended list instead. b1 is not in it, so although its node is linked
  // no call is expected for it.
  chain(kSuspended, {a1, other, a2});
  call(kApplyList, links, 4u);
  EXPECT_EQ(args_of(engine_call(0x4803B0)), (Calls{{a1}, {a2}}));
  EXPECT_TRUE(assertions().empty());

  const LaidTrg empty = lay({trg_checksum_node(6, 1, {}, std::vector<std::uint16_t>{}), trg_end()});
  call(kSignalToNodes, empty.nodes[0] + 2);
  // An empty link list is combined here with 3, an action other than the 4 and 5 used above. The
  // two calls together must leave three reports in this order.
  call(kApplyList, empty.nodes[0] + 2, 3u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547A8C, 0x547B00, 0x547AC0}));
}

TEST_F(TriggerSignals, HideBitsFollowThePlayerView) {
  constexpr std::uint32_t kItem = 0x360000;
  const LaidTrg laid = lay({trg_checksum_node(6, 1, {1, 2, 3}, std::vector<std::uint16_t>{}), trg_checksum_node(2, 0xE1),
                            trg_powerup(4, {0, 0, 0}, 1, 0, 0), trg_positioned(3, {0, 0, 0}), trg_end()});
  // The item lookup gives this same answer for whatever checksum it is asked. The argument check
  // inside the loop proves that 0xE1 was the one looked up.
  a.host.answers[engine_call(0x4B1EF0)] = kItem;
  const std::uint32_t powerup = object(0, 2);
  // The first object in the list comes from node 7, which is not linked, so the walk has to pass
  // it to reach the powerup.
  chain(kPowerups, {object(1, 7), powerup});
  struct Case {
    std::uint32_t players, skater, bits;
  };
  // One player, or no triggering skater, sets both bits, 0x41. With two players the skater at the
  // list head gets 0x40 and another skater gets 0x01.
  for (const Case c : {Case{1, 0x400000, 0x41}, Case{2, 0, 0x41}, Case{2, 0x400000, 0x40}, Case{2, 0x410000, 0x01}}) {
    forget_calls();
    put_u32(kPlayers, c.players);
    put_u32(kSkaterListHead, 0x400000);
    put_u32(kTriggeringSkater, c.skater);
    // A bit outside the hide bits is preset in both words, so the checks also show that setting
    // and clearing leave the rest alone.
    a.put<std::uint16_t>(kItem + 4, 0x1000);
    a.put<std::uint16_t>(powerup + 4, 0x2000);
    call(kSendVisible, 0u, 0u);
    EXPECT_EQ(u16(kItem + 4), 0x1000u | c.bits) << c.players << " " << c.skater;
    EXPECT_EQ(u16(powerup + 4), 0x2000u | c.bits);
    // A second argument of 1 clears the bits that 0 has set.
    call(kSendVisible, 0u, 1u);
    EXPECT_EQ(u16(kItem + 4), 0x1000u);
    EXPECT_EQ(args_of(engine_call(0x4B1EF0)).front(), (std::vector<std::uint32_t>{0xE1}));
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547F00, 0x547F00})) << "the type-3 link has no rule";
  }
  // Nodes 0 to 4 were laid, so index 5 is out of range and gets a report of its own.
  call(kSendVisible, 5u, 0u);
  EXPECT_EQ(assertions().back(), 0x547F1Cu);
  (void)laid;
}

TEST_F(TriggerSignals, KillsBounceMarkedPlatformsAndKillTheRest) {
  const LaidTrg laid = lay({trg_checksum_node(6, 1, {1, 2, 3, 4}, std::vector<std::uint16_t>{}), trg_object(1, 402, {}, {0, 0, 0}, {}, {5}),
                            trg_checksum_node(2, 0xE2), trg_positioned(11, {0, 0, 0}), trg_checksum_node(2, 0xE3),
                            trg_checksum_node(12, 0xE4), trg_end()});
  constexpr std::uint32_t kItem = 0x360000;
  a.host.answers[engine_call(0x4B1EF0)] = kItem;
  put_u32(kTriggeringSkater, 0x400000);
  const std::uint32_t platform = object(0, 1), plain = object(1, 1);
  // The platform starts with 0x100 in the word at +4. The kill has to add 0x20 to it, giving
  // 0x120, and not replace it.
  a.put<std::uint16_t>(platform + 4, 0x100);
  put_u32(platform + 0x178, 0x10);
  a.put<std::int16_t>(plain + 180, -2);
  chain(kListB, {platform});
  chain(kListA, {plain});
  call(kSendKill, 0u, 1u);
  EXPECT_EQ(u16(platform + 4), 0x120u);
  EXPECT_EQ(u8(platform + 0x171), 1u);
  // The third argument is the skater's address plus 0x4C.
  EXPECT_EQ(args_of(engine_call(0x49F4C0)), (Calls{{platform, 0x400000, 0x40004C}}));
  EXPECT_EQ(args_of(engine_call(0x4BDBD0)), (Calls{{5}})) << "the platform's links pulsed";
  EXPECT_TRUE(args_of(slot_call(6)).empty()) << "a bounce does not fall through to the kill";
  // Nodes 2 and 4 are both of type 2, and the scripted lookup gives the same item for either,
  // hence two identical calls.
  EXPECT_EQ(args_of(engine_call(0x448860)), (Calls{{kItem, 0, 0xFFFF}, {kItem, 0, 0xFFFF}}));
  EXPECT_EQ(args_of(engine_call(0x4AA410)), (Calls{{3}}));

  // Marked only (bit 0x20 of the platform word): the objects are killed.
  forget_calls();
  put_u32(platform + 0x178, 0x30);
  // Clearing the byte first means that the 0x41 checked below was written by this call.
  a.put<std::uint8_t>(kItem + 4, 0);
  call(kSendKill, 0u, 0u);
  EXPECT_TRUE(args_of(engine_call(0x49F4C0)).empty());
  EXPECT_EQ(args_of(slot_call(2)).size(), 2u) << "both lists' objects of the node";
  EXPECT_EQ(u8(kItem + 4), 0x41u);

  forget_calls();
  call(kKillInList, 1u, plain, 1u);
  // The second argument is the 16-bit -2 stored at +180, sign extended to 32 bits.
  EXPECT_EQ(args_of(slot_call(6)), (Calls{{plain, 0xFFFFFFFE, 0x56AF28, 0}}));
  (void)laid;
}

TEST_F(TriggerSignals, APowerupViewReadsAndWritesItsFields) {
  runtime::guest::RuntimePowerupObjectView view(a.memory, 0x370000);
  view.set_field_d8(0x12345678);
  // The value is wider than the field: 0x1FF has to be cut to the byte 0xFF.
  view.set_field_d3(0x1FF);
  EXPECT_EQ(view.field_d8(), 0x12345678u);
  EXPECT_EQ(u8(0x3700D3), 0xFFu);
  EXPECT_EQ(u32(0x3700D8), 0x12345678u) << "the byte at +0xD3 lies before the word";
  // Three links put the end of the link block at node + 10, so the checksum is read from the next
  // multiple of four, node + 12.
  EXPECT_EQ(world().trig_enviro_checksum(lay({trg_checksum_node(2, 0xABCD, {5, 6, 7}), trg_end()}).nodes[0]), 0xABCDu);
}

}  // namespace
}  // namespace plankrun::testing
