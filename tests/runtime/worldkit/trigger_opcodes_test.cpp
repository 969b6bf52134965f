// The trigger commands by family, run by the interpreter at its retail
// address on laid streams: the level and colour words, menu names,
// execution counts, node commands without a node, restart selection,
// visibility boxes, the region log, script objects, camera and sound
// commands, gap checkpoints, career flags and the skater reset.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/trigger_runtime_arena.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kSkater = 0x400000;
constexpr std::uint32_t kCamera = 0x380000;
constexpr std::uint32_t kGapDefinitions = 0x450000;
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
constexpr std::uint32_t kPlaySound = 0x4AD620;
constexpr std::uint32_t kRnd = 0x4C9340;

// The u32 as its two stream words.
std::vector<std::uint16_t> u32_words(std::uint32_t v) {
  // Low word first: 0xCAFEF00D becomes 0xF00D, 0xCAFE.
  return {static_cast<std::uint16_t>(v & 0xFFFF), static_cast<std::uint16_t>(v >> 16)};
}

// Most tests build a stream of 16-bit words, run it, then check memory, the recorded engine calls
// and assertions(). Many streams end in 147, whose word lands in kLevelWord: it arrives only if
// the commands before it consumed exactly their own operands.
class TriggerOpcodes : public TriggerRuntimeArena {
 protected:
  // Lays a skater as the head of the skater list and the triggering skater.
  void put_skater() {
    put_u32(kSkaterListHead, kSkater);
    put_u32(kTriggeringSkater, kSkater);
  }
};

TEST_F(TriggerOpcodes, StoringCommandsWriteTheirWords) {
  run_alone({163, 5, 147, 0x1111});
  EXPECT_EQ(u32(kLevelWord), 0x1111u) << "163 without a skater wrote nothing and passed its word";
  put_skater();
  // Command 202 takes its high word first, so 0x12, 0x3456 gives 0x123456, the reverse of the
  // order u32_words produces. Command 200 also reads two words, and all ones are stored unchanged.
  run_alone({147, 0x2222, 163, 5, 177, 6, 166, 0x3333, 169, 0x4444, 170, 0x5555, 200, 0xFFFF, 0xFFFF, 202, 0x12, 0x3456});
  EXPECT_EQ(u32(kLevelWord), 0x2222u);
  EXPECT_EQ(u32(kSkater + 0x3198), 5u);
  EXPECT_EQ(u32(kSkater + 0x319C), 6u);
  EXPECT_EQ(u16(0x564368), 0x3333u);
  EXPECT_EQ(u16(0x56436A), 0x4444u);
  EXPECT_EQ(u32(0x535AF8), 0x5555u);
  EXPECT_EQ(u32(0x563A60), 0xFFFFFFFFu) << "no colour";
  EXPECT_EQ(u32(0x56114C), 0x123456u);
  EXPECT_EQ(args_of(engine_call(0x42FC70)).size(), 1u) << "the sky is updated";
}

// Command 2 reads names until a zero word. The twenty pointers from 0x56E164 end exactly at the
// count word 0x56E1B4, so storing a twenty-first would overwrite the count.
TEST_F(TriggerOpcodes, MenuNamesFillTwentyEntriesAndDropTheRest) {
  std::vector<std::uint16_t> stream{2};
  for (int i = 0; i < 21; ++i) {
    const std::vector<std::uint16_t> name = text_words("n" + std::to_string(i));
    stream.insert(stream.end(), name.begin(), name.end());
  }
  // The zero ends the list, and 147 shows that the dropped name was still read past and the stream
  // went on after it.
  stream.insert(stream.end(), {0, 147, 9});
  const LaidTrg laid = run_alone(stream);
  EXPECT_EQ(u32(0x56E1B4), 20u);
  EXPECT_EQ(a.bytes(u32(0x56E164), 3), std::string("n0\0", 3));
  EXPECT_EQ(a.bytes(u32(0x56E164 + 4 * 19), 4), std::string("n19\0", 4));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547ED8}));
  EXPECT_EQ(u32(kLevelWord), 9u);

  // An empty list also resets the count, which the first run left at 20.
  run_alone({2, 0, 147, 10});
  EXPECT_EQ(u32(0x56E1B4), 0u);
  EXPECT_EQ(u32(kLevelWord), 10u) << "an empty list ends 4 past the opcode";
  (void)laid;
}

TEST_F(TriggerOpcodes, ExecutionCountsLimitThePulsesOfTheLinks) {
  struct Case {
    std::uint16_t count;
    std::uint32_t runs, pulses, left;
  };
  // The first 134 stores its count in the record, and each 3 that pulses the links uses one up.
  // With a count of 2, four runs pulse twice and leave 0, since later runs do not reload it.
  // 0xFFFF is not counted down, so all three runs pulse.
  for (const Case c : {Case{2, 4, 2, 0}, Case{0xFFFF, 3, 3, 0xFFFF}}) {
    forget_calls();
    const LaidTrg laid =
        lay({trg_checksum_node(6, 0x31, {1}, std::vector<std::uint16_t>{134, c.count, 3, 134, 7}), trg_checksum_node(2, 0x32), trg_end()});
    // The count lives in this record, not in the stream, which is why it lasts from one run to the
    // next.
    const std::uint32_t record = make_record(0x31, 0, laid.streams[0]);
    for (std::uint32_t i = 0; i < c.runs; ++i) run(laid, 0);
    EXPECT_EQ(args_of(engine_call(kExecuteCommandList)).size(), c.pulses) << c.count;
    EXPECT_EQ(u16(record + 8), c.left) << c.count << ": the second 134 is ignored";
    EXPECT_EQ(u8(record + 6), 1u);
  }
}

TEST_F(TriggerOpcodes, NodeCommandsWithoutANodeOrRecordOnlyReport) {
  const LaidTrg laid = lay({trg_checksum_node(6, 0x31, {}, std::vector<std::uint16_t>{3, 4, 5, 10, 134, 2}), trg_end()});
  // Node index 0xFFFF and record 0 stand for no node and no record. The five commands 3, 4, 5, 10
  // and 134 report once each; the final 2 is the operand of 134 and does not start a menu list.
  call(kInterpret, laid.streams[0], 0xFFFFu, 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547C7C, 0x547C28, 0x547C28, 0x547BDC, 0x547CC8}));
  EXPECT_TRUE(args_of(engine_call(kGetNodeLinks)).empty());
  EXPECT_TRUE(args_of(engine_call(kExecuteCommandList)).empty());
}

TEST_F(TriggerOpcodes, SelectingAnotherRestartClearsTheMessages) {
  const LaidTrg laid = lay({trg_restart({0, 0, 0}, {0, 0, 0}, "Alpha"), trg_restart({0, 0, 0}, {0, 0, 0}, "Beta"),
                            trg_checksum_node(6, 0x31, {}, joined({{140}, text_words("beta")})),
                            trg_checksum_node(6, 0x32, {}, joined({{176}, text_words("alpha")})),
                            trg_checksum_node(6, 0x33, {}, joined({{178}, text_words("alpha")})), trg_end()});
  // Calls are not forgotten in this test, so this count and the kFindRestart count below are
  // running totals.
  const auto messages = [&] { return args_of(engine_call(0x473650)).size(); };
  // 0xFFFF means that no restart is selected. The first selection therefore replaces nothing and
  // leaves the messages alone.
  put_u32(kSelected, 0xFFFF);
  // Node 2 asks for "beta" and finds "Beta", so names match without regard to case.
  run(laid, 2);
  EXPECT_EQ(u32(kSelected), 1u);
  EXPECT_EQ(messages(), 0u) << "no restart had been selected";
  run(laid, 2);
  EXPECT_EQ(messages(), 0u) << "the same restart";
  put_u32(kSelected, 0);
  run(laid, 2);
  EXPECT_EQ(messages(), 1u) << "another restart";
  run(laid, 3);
  EXPECT_EQ(u32(kSelected), 0u);
  EXPECT_EQ(messages(), 1u) << "176 keeps the messages";
  put_u32(kPlayers, 1);
  run(laid, 4);
  // The three runs of node 2 and the one of node 3 account for the four searches; 178 adds one
  // only when kPlayers is 2.
  EXPECT_EQ(args_of(engine_call(kFindRestart)).size(), 4u) << "178 selects only in a two-player game";
  put_u32(kPlayers, 2);
  run(laid, 4);
  EXPECT_EQ(args_of(engine_call(kFindRestart)).size(), 5u);
}

TEST_F(TriggerOpcodes, VisibilityBoxesGoToTheListsInFixedPoint) {
  // The opcode at a 4-aligned address: its box list (after two words for
  // 141) starts 2 mod 4, so a pad word precedes the box.
  const std::vector<std::uint16_t> box = {0, 1, 0, 2, 0, 0xFFFF, 0xFFFF, 4, 0, 5, 0, 6, 0};
  std::uint32_t skater_during = 0xDEAD;
  const auto previous = a.host.during;
  // The hook samples the triggering skater while the engine routine is being called, because the
  // interpreter has restored it by the time the run returns. It hands the call on to the previous
  // hook so that the fixture's own handling still takes place.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine_call(0x4CA2D0)) skater_during = u32(kTriggeringSkater);
    previous(seen);
  };
  put_u32(kTriggeringSkater, kSkater);
  run_alone({133, 0x00FF, 133, 0x00FF});
  EXPECT_TRUE(args_of(engine_call(0x4CA270)).empty()) << "lists without boxes";
  // After the pad word each coordinate is a 32-bit value, low word first: 1, 0 is 1 and 0xFFFF,
  // 0xFFFF is -1. Each is multiplied by 4096 into the two corner vectors, and 0x00FF ends the
  // list.
  run_alone(joined({{133}, box, {0x00FF}}));
  EXPECT_EQ(args_of(engine_call(0x4CA270)), (Calls{{0x7FF0EA00, 0x7FF0EA10}}));
  EXPECT_EQ(a.i32s(0x7FF0EA00, 3), (std::vector<int>{4096, 2 * 4096, -4096}));
  EXPECT_EQ(a.i32s(0x7FF0EA10, 3), (std::vector<int>{4 * 4096, 5 * 4096, 6 * 4096}));

  struct Case {
    std::uint16_t a, b;
    std::uint32_t show, test, skater_during;
  };
  // Bit 0 of the first word is the show argument, and bit 1 clears the triggering skater for the
  // length of the call. So 3 shows without a skater, 1 shows with one, and 2 hides without one.
  // The second word is reduced to a flag: 5 arrives as 1.
  for (const Case c : {Case{3, 1, 1, 1, 0}, Case{1, 0, 1, 0, kSkater}, Case{2, 5, 0, 1, 0}, Case{0, 0, 0, 0, kSkater}}) {
    forget_calls();
    // 141's box list starts 6 past the opcode: 2 mod 4, one pad word.
    run_alone(joined({{141, c.a, c.b}, box, {0x00FF}}));
    EXPECT_EQ(args_of(engine_call(0x4CA2D0)), (Calls{{0x7FF0EA00, 0x7FF0EA10, c.show, c.test}})) << c.a;
    EXPECT_EQ(skater_during, c.skater_during) << c.a;
    EXPECT_EQ(u32(kTriggeringSkater), kSkater) << c.a << ": restored";
  }
}

TEST_F(TriggerOpcodes, TheRegionLogKeepsFifteenNamesOfFourteenCharacters) {
  a.put<std::uint8_t>(0x560080, 1);
  a.host.answers[engine_call(0x4B3230)] = 0x1207;
  std::vector<std::uint16_t> stream{142};
  const std::vector<std::uint16_t> long_name = text_words("abcdefghijklmnopq");
  stream.insert(stream.end(), long_name.begin(), long_name.end());
  // Together with the long name this makes sixteen entries, one more than the log holds.
  for (int i = 1; i < 16; ++i) {
    const std::vector<std::uint16_t> name = joined({{142}, text_words("r" + std::to_string(i))});
    stream.insert(stream.end(), name.begin(), name.end());
  }
  const LaidTrg laid = run_alone(stream);
  EXPECT_EQ(u32(0x55FF94), 15u);
  // Entries are 15 bytes, 14 characters and a zero, so the 17-letter name is cut after "n".
  // Fifteen of them end at 0x560079; a sixteenth would run over the byte at 0x560080 set above.
  EXPECT_EQ(a.bytes(0x55FF98, 15), std::string("abcdefghijklmn\0", 15));
  EXPECT_EQ(a.bytes(0x55FF98 + 15 * 14, 4), std::string("r14\0", 4));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547E48}));
  // Only the low byte of the answer 0x1207 is kept.
  EXPECT_EQ(u8(0x56DCB4), 0x07u);
  // The pointer is updated even for the name the full log refused. The sum is the first opcode
  // (2), the long name (18), fourteen commands of 6 bytes each and the last opcode (2).
  EXPECT_EQ(u32(0x56E218), laid.streams[0] + 2 + 18 + 14 * 6 + 2) << "the last name's address";
}

TEST_F(TriggerOpcodes, ScriptObjectsGetTheirChecksumAndParameters) {
  a.host.answers[engine_call(0x47FD30)] = 0x390000;
  // The checksum starts 4 bytes past the opcode, low word first, and the parameters follow it as
  // 16-bit words. The address answered by 0x47FD30 is the object passed to 0x401060, with the
  // parameters copied to a buffer for the call.
  run_alone(joined({{171, 0}, u32_words(0xCAFEF00D), {7, 8, 9, 147, 4}}));
  EXPECT_EQ(args_of(engine_call(0x47FD30)), (Calls{{0xCC}}));
  EXPECT_EQ(args_of(engine_call(0x401060)), (Calls{{0x390000, 0xCAFEF00D, 0x7FF0EA20}}));
  EXPECT_EQ(a.i16s(0x7FF0EA20, 3), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(u32(kLevelWord), 4u);
}

TEST_F(TriggerOpcodes, CameraAndSoundCommands) {
  // With no camera the operands must still be skipped, two words for 167 and none for 173;
  // otherwise one of them would be read as the next command.
  run_alone({153, 1, 160, 2, 167, 3, 4, 173, 147, 5});
  EXPECT_EQ(u32(kLevelWord), 5u) << "without a camera only the payloads are passed";
  EXPECT_TRUE(args_of(engine_call(0x40BD00)).empty());

  put_u32(0x55FA38, kCamera);
  // Command 173 copies this word to +0x3DC, which the last camera check reads.
  put_u32(kCamera + 0x3A4, 0xABCD);
  run_alone({153, 0xFFFF, 154, 2, 160, 3, 161, 4, 164, 5, 165, 6, 167, 7, 8, 168, 9, 172, 10, 173});
  EXPECT_EQ(args_of(engine_call(0x40BD00)), (Calls{{kCamera, 0xFFFFFFFF}})) << "sign-extended";
  EXPECT_EQ(args_of(engine_call(0x40BD10)), (Calls{{kCamera, 2}}));
  EXPECT_EQ(args_of(engine_call(0x40BE60)), (Calls{{kCamera, 4}}));
  EXPECT_EQ(args_of(engine_call(0x40BD20)), (Calls{{kCamera, 5}}));
  EXPECT_EQ(args_of(engine_call(0x40BD30)), (Calls{{kCamera, 6}}));
  EXPECT_EQ(args_of(engine_call(0x40F1A0)), (Calls{{kCamera, 7, 8}}));
  EXPECT_EQ(u32(kCamera + 0x504), 3u);
  EXPECT_EQ(u16(kCamera + 0x434), 9u);
  EXPECT_EQ(u16(kCamera + 0x436), 10u);
  EXPECT_EQ(u32(kCamera + 0x3DC), 0xABCDu);

  // Command 105 sign-extends its sound number as 153 does its operand, so 0xFFFF is passed as -1.
  // The 3 left from 0x0103 shows that 157 drops the high byte.
  run_alone(joined({{105, 0xFFFF, 106, 3, 157, 0x0103, 150, 1, 155, 2, 156, 3, 158, 159}, text_words("snd")}));
  EXPECT_EQ(args_of(engine_call(kPlaySound)), (Calls{{0xFFFFFFFF, 0x2000, 0}}));
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (Calls{{3}}));
  EXPECT_EQ(args_of(engine_call(0x4ADA20)), (Calls{{3}})) << "the low byte selects the reverb";
  EXPECT_EQ(args_of(engine_call(0x4ADC60)), (Calls{{1}}));
  EXPECT_EQ(args_of(engine_call(0x4ADC50)), (Calls{{2}}));
  EXPECT_EQ(args_of(engine_call(0x4ADC30)), (Calls{{3}}));
  EXPECT_EQ(args_of(engine_call(0x466C10)).size(), 1u);
  EXPECT_EQ(args_of(engine_call(0x4AD5E0)).size(), 1u);

  forget_calls();
  // A nonzero answer here silences both 105 and 106.
  a.host.answers[engine_call(0x4DE010)] = 1;  // a remote player's trigger
  run_alone({105, 1, 106, 2});
  EXPECT_TRUE(args_of(engine_call(kPlaySound)).empty());
  EXPECT_TRUE(args_of(engine_call(0x4AD9F0)).empty());
}

// Gap definitions: 44-byte records of flags, key, value and name.
void put_gap(MathArena& a, std::uint32_t index, std::uint16_t flags, std::uint16_t key, std::int16_t value) {
  const std::uint32_t d = kGapDefinitions + 44 * index;
  a.put<std::uint16_t>(d, flags);
  a.put<std::uint16_t>(d + 4, key);
  a.put<std::int16_t>(d + 6, value);
}

class GapCheckpoints : public TriggerOpcodes {
 protected:
  // Gap 0 is a plain gap, gap 1 has the 0x08 flag that makes it a rail gap, and key 0xFFFF ends
  // the table. A search for a key that is not there stops at that last entry.
  GapCheckpoints() {
    put_skater();
    put_u32(0x56DD58, kGapDefinitions);
    put_gap(a, 0, 0, 10, 0x20);
    put_gap(a, 1, 0x08, 11, 0);
    put_gap(a, 2, 0, 0xFFFF, 0);
  }
  // Node 0 opens a gap of key `key` completed by node 1 (checksum 0xBBB);
  // node 1 links node 2.
  LaidTrg lay_pair(std::uint16_t key) {
    // Command 201 holds the checksum of the node that completes the gap, then the gap's key. Node
    // 1 has zero for both, so it opens nothing and can only complete.
    const LaidTrg laid = lay({trg_checksum_node(6, 0xAAA, {}, joined({{201, 0}, u32_words(0xBBB), {key}})),
                              trg_checksum_node(6, 0xBBB, {2}, joined({{201, 0}, u32_words(0), {0}})),
                              trg_checksum_node(2, 0xCCC), trg_end()});
    // Completion needs the records, which tie a running node to its checksum; without one a
    // checkpoint can open a gap but not complete one.
    make_records(laid);
    return laid;
  }
  // Twenty slots of one word each, holding the checksum that an open gap waits for; zero marks a
  // free slot.
  std::uint32_t slot(std::uint32_t i) const { return u32(kSkater + 0x2F74 + 4 * i); }
};

TEST_F(GapCheckpoints, ACheckpointOpensAGapThatTheNamedOneCompletes) {
  // Running node 0 puts 0xBBB in the first slot. Node 1 has that checksum, so running it frees the
  // slot, scores gap 0 and pulses node 1's own links.
  const LaidTrg laid = lay_pair(10);
  run(laid, 0);
  EXPECT_EQ(slot(0), 0xBBBu);
  EXPECT_EQ(u32(kSkater + 0x2FC4), 0u);
  run(laid, 1);
  EXPECT_EQ(slot(0), 0u);
  const std::uint32_t d = kGapDefinitions;
  EXPECT_EQ(args_of(engine_call(0x48F5F0)), (Calls{{kSkater}}));
  // The call gets the address of the gap's name and its value negated: 0x20 goes in as -0x20.
  EXPECT_EQ(args_of(engine_call(0x48F690)), (Calls{{kSkater, d + 8, static_cast<std::uint32_t>(-0x20), 0, 0}}));
  EXPECT_EQ(args_of(engine_call(0x48F8F0)), (Calls{{kSkater}}));
  EXPECT_EQ(args_of(engine_call(0x414C50)), (Calls{{d}}));
  EXPECT_EQ(args_of(engine_call(kPlaySound)), (Calls{{0xA1, 0x2000, 0}}));
  // The list executed is the link block of the completing node, 2 bytes past its start.
  EXPECT_EQ(args_of(engine_call(kExecuteCommandList)), (Calls{{laid.nodes[1] + 2}}));
  EXPECT_EQ(u32(kSkater + 0x2C70), 1u);
}

TEST_F(GapCheckpoints, RailGapsAreOnlyRecordedAndUnknownKeysOpenNothing) {
  const LaidTrg laid = lay_pair(11);
  run(laid, 0);
  run(laid, 1);
  // A rail gap leaves its definition's address on the skater, here the second 44-byte record, in
  // place of the sound and the link pulse of a plain gap.
  EXPECT_EQ(u32(kSkater + 0x3014), kGapDefinitions + 44);
  EXPECT_EQ(u32(kSkater + 0x301C), 1u);
  EXPECT_TRUE(args_of(engine_call(kPlaySound)).empty());
  EXPECT_TRUE(args_of(engine_call(kExecuteCommandList)).empty());

  const LaidTrg unknown = lay_pair(99);
  run(unknown, 0);
  EXPECT_EQ(slot(0), 0u);
}

TEST_F(GapCheckpoints, ATwentyFirstGapEmptiesTheSlots) {
  // Fills all twenty slots with checksums that match no laid node. Opening one more gap then drops
  // them all and takes the first slot.
  for (std::uint32_t i = 0; i < 20; ++i) put_u32(kSkater + 0x2F74 + 4 * i, 0x100 + i);
  run(lay_pair(10), 0);
  EXPECT_EQ(slot(0), 0xBBBu);
  for (std::uint32_t i = 1; i < 20; ++i) EXPECT_EQ(slot(i), 0u) << i;
}

TEST_F(GapCheckpoints, NoSkaterABailOrAReplayLeavesTheGaps) {
  const LaidTrg laid = lay_pair(10);
  put_u32(kTriggeringSkater, 0);
  run(laid, 0);
  EXPECT_EQ(slot(0), 0u) << "no triggering skater";
  put_u32(kTriggeringSkater, kSkater);
  // Each condition is set alone and undone before the next, so an empty slot can be blamed on that
  // one condition.
  a.host.answers[engine_call(kVideoPlaying)] = 1;
  run(laid, 0);
  EXPECT_EQ(slot(0), 0u) << "a replay";
  a.host.answers[engine_call(kVideoPlaying)] = 0;
  put_u32(kSkater + 0x2F64, 1);
  run(laid, 0);
  EXPECT_EQ(slot(0), 0u) << "a bail";
  // Without a record only the gap is opened.
  put_u32(kSkater + 0x2F64, 0);
  // Runs node 0's stream with record 0, so nothing can be matched for completion, yet the gap
  // still opens.
  call(kInterpret, laid.streams[0], 2u, 0u);
  EXPECT_EQ(slot(0), 0xBBBu);
}

TEST_F(TriggerOpcodes, CareerFlagsAreSetAndTested) {
  constexpr std::uint32_t kCharacterRecord = 0x460000;
  put_u32(0x56A858, kSkater);
  put_u32(kSkater + 0x2CC0, 3);
  put_u32(0x56A898, 2);  // the level
  a.host.answers[engine_call(0x416050)] = kCharacterRecord;
  // 203 sets bit 5 of the flag byte for level 2, giving 0x20. 204 goes on when its bit is set and
  // otherwise skips past the next 149, so the first block writes 1 and the second, testing bit 4,
  // does not write 2.
  run_alone({203, 5, 204, 5, 147, 1, 149, 204, 4, 147, 2, 149});
  EXPECT_EQ(u8(kCharacterRecord + 0x26 + 2), 0x20u);
  EXPECT_EQ(u32(kLevelWord), 1u);
  EXPECT_EQ(args_of(engine_call(0x416050)).front(), (std::vector<std::uint32_t>{3}));

  // In a replay 203 writes nothing and 204 tests the replay's flags.
  a.host.answers[engine_call(kVideoPlaying)] = 1;
  // Only bit 4 is set in the replay's flags, the opposite of the live record. So 204 with 4 now
  // passes, and 204 with 5 fails although the record has that flag.
  a.put<std::uint8_t>(0x56A838, 0x10);
  run_alone({203, 0, 204, 4, 170, 7, 149, 204, 5, 147, 3, 149});
  EXPECT_EQ(u8(kCharacterRecord + 0x26 + 2), 0x20u);
  EXPECT_EQ(u32(0x535AF8), 7u);
  EXPECT_EQ(u32(kLevelWord), 1u);

  // 205 tests the goal word of the live record, replay or not.
  a.put<std::uint16_t>(kCharacterRecord + 0x0C + 4, 0x400);
  // Goal words are 16 bits per level, so level 2 lies 4 bytes in, and 0x400 is bit 10. Goal 10
  // passes, 9 is skipped, and 11 is refused with a report.
  run_alone({205, 10, 147, 4, 149, 205, 9, 147, 5, 149, 205, 11});
  EXPECT_EQ(u32(kLevelWord), 4u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524338}));
}

class SkaterReset : public TriggerOpcodes {
 protected:
  // Puts nonzero values in the fields the reset must clear, so that a zero afterwards proves a
  // write. Index 31 of the 8-byte entries at +0x2A14 checks that the clearing gets that far.
  SkaterReset() {
    put_skater();
    put_u32(kSkater + 0x29B0, kCamera);
    put_u32(kSkater + 0x168, 0x3A0000);  // the panel's first word, not its address
    put_u32(kSkater + 0x2F64, 1);
    put_u32(kSkater + 0x30B8, 3);
    put_u32(kSkater + 0x2A14 + 8 * 31, 0xFF);
  }
  // Node 0 is a restart, node 1 runs the reset command 152 and node 2 is not a restart. The links
  // given to node 1 therefore decide whether the reset has a valid target.
  LaidTrg lay_reset(std::vector<int> links) {
    return lay({trg_restart({10, 20, 30}, {0, 0x400, 0}, "Start"), trg_checksum_node(6, 0x1, links, std::vector<std::uint16_t>{152}),
                trg_checksum_node(2, 0x2), trg_end()});
  }
};

TEST_F(SkaterReset, PutsTheSkaterOnItsRestartOutsideACustomPark) {
  const LaidTrg laid = lay_reset({0});
  run(laid, 1);
  // The position is the restart's times 4096, with 0x19000 (25 units) taken off y: 20 becomes -5
  // units. The two checks further down require the same values in the skater's other position
  // fields.
  EXPECT_EQ(a.i32s(kSkater + 0x08, 3), (std::vector<int>{10 * 4096, 20 * 4096 - 0x19000, 30 * 4096}));
  EXPECT_EQ(a.i32s(kSkater + 0x4C, 3), (std::vector<int>{0, -0x4000, 0}));
  EXPECT_EQ(a.i32s(kSkater + 0xBC, 3), a.i32s(kSkater + 0x08, 3));
  EXPECT_EQ(a.i32s(kSkater + 0x2E0C, 3), a.i32s(kSkater + 0x08, 3));
  EXPECT_EQ(u16(kSkater + 0x16), 0xC00u) << "the heading turned by FudgeAngles";
  EXPECT_EQ(u32(kSkater + 0x2F64), 0u);
  EXPECT_EQ(u32(kSkater + 0x30B8), 0u);
  EXPECT_EQ(u8(kSkater + 0x2A14 + 8 * 31), 0u);
  EXPECT_TRUE(args_of(engine_call(kPlaySound)).empty());
  EXPECT_TRUE(args_of(engine_call(kRnd)).empty());
  EXPECT_EQ(args_of(engine_call(0x410C40)), (Calls{{kCamera}}));
  EXPECT_EQ(args_of(engine_call(0x480730)), (Calls{{kSkater, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  // The routine must get the address of the panel inside the skater, not the word 0x3A0000 stored
  // there.
  EXPECT_EQ(args_of(engine_call(0x48E9C0)), (Calls{{kSkater + 0x168}}));
  for (std::uint32_t routine : {0x48FB20u, 0x4904C0u, 0x496300u, 0x46C670u}) {
    EXPECT_EQ(args_of(engine_call(routine)), (Calls{{kSkater}})) << std::hex << routine;
  }
}

TEST_F(SkaterReset, ScreamsInACustomParkAndRefusesOtherLinks) {
  a.put<std::uint8_t>(0x5614C4, 1);
  // Fixing the random answer keeps the expected sound numbers the same on each run.
  a.host.answers[engine_call(kRnd)] = 2;
  run(lay_reset({0}), 1);
  EXPECT_EQ(args_of(engine_call(kPlaySound)), (Calls{{0x17B, 0x2000, 0}, {0xBB, 0x2000, 0}}));

  struct Case {
    std::vector<int> links;
    std::vector<std::uint32_t> assertions;
  };
  // The reset wants exactly one link, and it must lead to a restart. No links gives two reports,
  // two links give one, and a link to node 2 gives a different one.
  for (const Case& c : {Case{{}, {0x547DCC, 0x547DA4}}, Case{{0, 0}, {0x547DA4}}, Case{{2}, {0x547D80}}}) {
    forget_calls();
    // The run above has already moved the skater, so x is set to 77, a value the restart cannot
    // produce: its x would be 10 * 4096.
    put_u32(kSkater + 0x08, 77);
    run(lay_reset(c.links), 1);
    EXPECT_EQ(assertions(), c.assertions);
    EXPECT_EQ(u32(kSkater + 0x08), 77u) << "the skater stays";
    EXPECT_TRUE(args_of(engine_call(0x48FB20)).empty());
  }
  // The custom park byte is still set, so the silence comes from the missing skater alone.
  put_u32(kTriggeringSkater, 0);
  forget_calls();
  run(lay_reset({0}), 1);
  EXPECT_TRUE(args_of(engine_call(kPlaySound)).empty()) << "no triggering skater";
  EXPECT_EQ(u32(kSkater + 0x08), 77u);
}

}  // namespace
}  // namespace plankrun::testing
