// The trigger command interpreter and its payload skipper, called by retail
// address on laid command point streams: every assigned opcode's payload as
// both step over it, unassigned opcodes, conditional blocks, the fog range,
// hooks, nested runs, and streams that run off their file.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "runtime/worldkit/command_stream.h"
#include "tests/runtime/worldkit/trigger_runtime_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

namespace commands = runtime::worldkit::commands;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Stands for the camera object: the hook test writes it into kCameraList and expects it back as
// the first argument of each hook call it checks. While the word at kCameraList is zero, no hook
// is called.
constexpr std::uint32_t kCamera = 0x380000;
constexpr std::uint32_t kCameraList = 0x55FA38;

class CommandInterpreter : public TriggerRuntimeArena {};

TEST_F(CommandInterpreter, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kInterpret, "TRG_InterpretCommandStream", 0, 3}, {kSkipPayload, "TRG_SkipCommandPayload", 0, 1}});
}

// A payload of the form, for an opcode at a 4-aligned address.
std::vector<std::uint16_t> payload_of(commands::Payload form) {
  using P = commands::Payload;
  // Forms that carry nothing fall to the default and give an empty payload. Unassigned lands there
  // too, but the caller has already passed over those opcodes.
  switch (form) {
    case P::OneWord: return {1};
    case P::TwoWords: return {1, 1};
    case P::ThreeWords: return {1, 1, 1};
    case P::String: return text_words("abc");
    // Strings follow one another until a zero word closes the list, so the list needs that word
    // besides each string's own terminator.
    case P::StringList: return joined({text_words("ab"), text_words("cde"), {0}});
    case P::BoxList: return {0x00FF};
    case P::WordsBoxList: return {1, 0, 0x00FF};
    // The length depends on where the opcode lies. With its word at a 4-aligned address, the first
    // zero only fills the two bytes up to offset 4, where the aligned part begins; at another
    // alignment this table would be wrong.
    case P::AlignedWords3: return {0, 0, 0, 1, 2, 3};
    case P::AlignedWord1: return {0, 0, 0, 5};
    default: return {};
  }
}

TEST_F(CommandInterpreter, InterpreterAndSkipperStepOverEveryPayloadAlike) {
  // Opcodes 0 and 1 are left to the test of unassigned opcodes.
  for (std::uint32_t op = 2; op <= commands::kLastOpcode; ++op) {
    const commands::Opcode form = commands::opcode(op);
    // The conditionals leave the stream on a false test; they have their own cases.
    if (form.payload == commands::Payload::Unassigned || op == 148 || op == 204 || op == 205) continue;
    const std::vector<std::uint16_t> payload = payload_of(form.payload);
    // Cleared for each opcode, so that the 0x1234 stored in the round before cannot pass for this
    // one's.
    put_u32(kLevelWord, 0);
    // Command 147 stores its operand in kLevelWord and serves as a probe here: if the interpreter
    // stepped over the payload by a wrong length, it would not read 147 as the next opcode.
    const LaidTrg laid = lay({trg_checksum_node(6, 0x51, {}, joined({{static_cast<std::uint16_t>(op)}, payload, {147, 0x1234}})),
                              trg_end()});
    // The aligned forms of payload_of hold only under this condition, so the test stops here
    // rather than compare wrong lengths.
    ASSERT_EQ(laid.streams[0] % 4, 0u);
    // Two bytes for the opcode and two for each payload word: three words put the next command at
    // offset 8.
    const std::uint32_t next = laid.streams[0] + 2 + 2 * static_cast<std::uint32_t>(payload.size());
    EXPECT_EQ(call(kSkipPayload, laid.streams[0]), next) << "opcode " << op;
    run(laid, 0);
    EXPECT_EQ(u32(kLevelWord), 0x1234u) << "opcode " << op << ": the command after it ran";
  }
}

TEST_F(CommandInterpreter, UnassignedOpcodesReportAndPassOverTheirOwnWordOnly) {
  for (std::uint32_t op : {0u, 1u, 6u, 9u, 14u, 101u, 107u, 114u, 116u, 120u, 125u, 179u, 199u, 206u, 0xFFFEu}) {
    forget_calls();
    put_u32(kLevelWord, 0);
    run_alone({static_cast<std::uint16_t>(op), 147, 7});
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547B20})) << op;
    EXPECT_EQ(u32(kLevelWord), 7u) << op << ": the next word is read as an opcode";
    // Laid anew because the skipper needs a stream address, and run_alone gives none back. The
    // skipper reports at its own assertion address, different from the interpreter's.
    const LaidTrg laid = lay({trg_checksum_node(6, 1, {}, std::vector<std::uint16_t>{static_cast<std::uint16_t>(op)}), trg_end()});
    forget_calls();
    EXPECT_EQ(call(kSkipPayload, laid.streams[0]), laid.streams[0] + 2) << op;
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547F60})) << op;
  }
  const LaidTrg laid = lay({trg_checksum_node(6, 1, {}, std::vector<std::uint16_t>{}), trg_end()});
  // Zero instead of an address tells the caller that there is no further command.
  EXPECT_EQ(call(kSkipPayload, laid.streams[0]), 0u) << "the end marker";
}

TEST_F(CommandInterpreter, AnEmptyStreamRunsNothingAndTheLastFogTripleIsAppliedOnceAtTheEnd) {
  run_alone({});
  EXPECT_TRUE(args_of(engine_call(kSetFogRange)).empty());
  EXPECT_TRUE(assertions().empty());

  forget_calls();
  // The first triple, 1 2 3, is only held and then replaced by 4 5 6, so a single call is made
  // when the stream ends.
  run_alone({104, 1, 2, 3, 147, 9, 104, 4, 5, 6});
  EXPECT_EQ(args_of(engine_call(kSetFogRange)), (Calls{{4, 5, 6}}));
}

TEST_F(CommandInterpreter, ConditionalBlocksFollowThePulseCounter) {
  struct Case {
    const char* what;
    std::uint8_t counter;
    std::vector<std::uint16_t> stream;
    std::uint32_t level_word;
    std::vector<std::uint32_t> assertions;
  };
  // A block runs when the operand of 148 equals the pulse counter. A false test skips to the first
  // 149, even past an inner 148, which is reported as 0x547D10; the outer 149 is then a stray one
  // (0x547CFC). 0x547B10 comes at the end of a stream whose opened and closed blocks don't
  // balance. A skipped block is never counted as open, so the last case reports nothing.
  const Case cases[] = {
      {"equal: the block runs", 3, {148, 3, 147, 1, 149, 170, 5}, 1, {}},
      {"unequal: skipped to just after the 149", 2, {148, 3, 147, 1, 149, 147, 2}, 2, {}},
      {"a 149 without a block", 0, {149, 147, 4}, 4, {0x547CFC, 0x547B10}},
      {"a 148 inside a skipped block", 0, {148, 3, 148, 0, 147, 1, 149, 147, 6, 149}, 6, {0x547D10, 0x547CFC, 0x547B10}},
      {"an unclosed block", 3, {148, 3, 147, 8}, 8, {0x547B10}},
      {"a skip that reaches the end marker ends the stream", 0, {148, 3, 147, 1, 2, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kLevelWord, 0);
    const LaidTrg laid = lay({trg_checksum_node(6, 0x77, {}, c.stream), trg_end()});
    const std::uint32_t record = make_record(0x77, 0, laid.streams[0]);
    // The pulse counter is the byte at offset 7 of the record, which is tied to the node by the
    // checksum 0x77.
    a.put<std::uint8_t>(record + 7, c.counter);
    run(laid, 0);
    EXPECT_EQ(u32(kLevelWord), c.level_word) << c.what;
    EXPECT_EQ(assertions(), c.assertions) << c.what;
  }
}

TEST_F(CommandInterpreter, AConditionalWithoutARecordReportsAndSkipsItsBlock) {
  // The operand is 0, yet the block is still skipped: a missing record is not treated as a counter
  // of 0. Command 170 then stores 9, which shows that the stream goes on after the 149.
  run_alone({148, 0, 147, 1, 149, 170, 9}, false);
  EXPECT_EQ(u32(kLevelWord), 0u);
  EXPECT_EQ(u32(0x535AF8), 9u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547D2C}));
}

TEST_F(CommandInterpreter, ReportingCommandsReportAndPassOverTheirPayloads) {
  // The eleven commands before 147 give six reports in all. The 3 stored at the end shows that the
  // payloads between them, strings included, were stepped over by their right lengths.
  run_alone(joined({{115}, text_words("xy"), {121, 122, 138, 1, 139, 1, 2, 162}, text_words("q"), {102, 103, 136, 137, 175, 147, 3}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547BC0, 0x547B98, 0x547D60, 0x547B80, 0x547B68, 0x547E88}));
  EXPECT_EQ(u32(kLevelWord), 3u);
}

TEST_F(CommandInterpreter, HookCommandsCallTheCameraHooksOnlyWithACamera) {
  // Without a camera the operands must still be consumed, or 147 would not be reached as an
  // opcode.
  run_alone({130, 1, 2, 146, 0xFFFF, 4, 147, 5});
  EXPECT_TRUE(args_of(engine_call(0x40F140)).empty());
  EXPECT_EQ(u32(kLevelWord), 5u);

  put_u32(kCameraList, kCamera);
  run_alone({130, 1, 2, 135, 3, 4, 143, 0, 0, 144, 0, 0, 145, 0, 0, 146, 0xFFFF, 4});
  EXPECT_EQ(args_of(engine_call(0x40F140)), (Calls{{kCamera, 1, 2}}));
  EXPECT_EQ(args_of(engine_call(0x40F150)), (Calls{{kCamera, 3, 4}}));
  for (std::uint32_t hook : {0x40F160u, 0x40F170u, 0x40F180u}) EXPECT_EQ(args_of(engine_call(hook)).size(), 1u);
  EXPECT_EQ(args_of(engine_call(0x40F190)), (Calls{{kCamera, 0xFFFF, 4}})) << "zero-extended";
}

TEST_F(CommandInterpreter, APulseInsideAStreamRunsItsOwnStreamWithItsOwnFogRange) {
  // Node 0 pulses node 1 (opcode 3, unlimited by 134), whose stream sets its
  // own fog range and opens a block the outer stream does not see.
  const LaidTrg laid = lay({trg_checksum_node(6, 0xA, {1}, std::vector<std::uint16_t>{134, 0xFFFF, 104, 1, 2, 3, 3, 148, 1, 147, 2, 149}),
                            trg_checksum_node(6, 0xB, {}, std::vector<std::uint16_t>{104, 7, 8, 9, 148, 1, 170, 4}),
                            trg_end()});
  // Both counters start at 0. The pulse raises node 1's to 1 before its stream runs, so its 148 1
  // holds; running node 0 directly raises nothing, so the same test fails there.
  make_records(laid);
  run(laid, 0);
  // The inner range comes first because each run applies its own when it ends, and the inner run
  // ends while the outer is still at opcode 3.
  EXPECT_EQ(args_of(engine_call(kSetFogRange)), (Calls{{7, 8, 9}, {1, 2, 3}}));
  EXPECT_EQ(u32(0x535AF8), 4u) << "the inner block ran: its pulse counter is 1";
  EXPECT_EQ(u32(kLevelWord), 0u) << "the outer counter is still 0";
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547B10})) << "only the inner block stays open";
}

TEST_F(CommandInterpreter, AStreamWithoutItsEndMarkerStopsAtTheEndOfItsFile) {
  const LaidTrg laid = lay({trg_checksum_node(6, 0xA, {}, std::vector<std::uint16_t>{147, 1}), trg_end()});
  // The command 147 1 takes four bytes, so the end marker lies at offset 4.
  a.put<std::uint16_t>(laid.streams[0] + 4, 147);  // the end marker becomes an opcode; the end node follows
  try {
    // Called on the world object rather than by retail address, so that the failure arrives here
    // as a C++ exception.
    world().trg_interpret_command_stream(laid.streams[0], 0, 0);
    ADD_FAILURE() << "no failure";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("outside its trigger file"), std::string::npos) << failure.what();
  }
  // A string that runs off the file.
  const LaidTrg open = lay({trg_checksum_node(6, 0xA, {}, std::vector<std::uint16_t>{119, 0x4141}), trg_end()});
  const std::uint32_t end = open.nodes[1] + 2;
  // Overwrites everything from the string's start to two bytes past the end node's word, so no
  // zero byte can end the string first and only the file's bound stops the scan.
  for (std::uint32_t at = open.streams[0] + 2; at < end + 2; ++at) a.put<std::uint8_t>(at, 'A');
  EXPECT_THROW(world().trg_interpret_command_stream(open.streams[0], 0, 0), runtime::RetailFailure);
  EXPECT_THROW(world().trg_skip_command_payload(open.streams[0]), runtime::RetailFailure);
}

TEST_F(CommandInterpreter, ANodeWhoseStreamPulsesItselfStopsWithAClearFailure) {
  // The node links to itself, and 134 0xFFFF lifts the pulse limit, which would otherwise end the
  // recursion before the nesting limit of 64.
  const LaidTrg laid = lay({trg_checksum_node(6, 0xA, {0}, std::vector<std::uint16_t>{134, 0xFFFF, 3}), trg_end()});
  make_records(laid);
  // The innermost run fails inside the pulses' natives: the game stops.
  EXPECT_DEATH(call(kInterpret, laid.streams[0], 0u, 0u), "command streams nested 64 deep");
}

}  // namespace
}  // namespace plankrun::testing
