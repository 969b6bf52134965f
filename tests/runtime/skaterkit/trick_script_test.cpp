// The trick-script interpreter, run by retail address on scripts laid into
// the trick data in guest memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kExecute = 0x4BE450;
constexpr std::uint32_t kTricks = 0x360000;
constexpr std::uint32_t kPc = 0x29CC;

// A script's bytes: opcodes and bytes as given, words as two little-endian bytes.
struct Script {
  std::vector<std::uint8_t> bytes;
  Script& op(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  Script& w(std::int16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
};

class TrickScriptTest : public SkaterFixture {
 protected:
  TrickScriptTest() {
    put_u32(0x56A894, kTricks);
    set(0x2C68, 1);
    set(0x29C8, 1);
    set_byte(0x100, 1);   // forward
    set_byte(0x106, 20);  // 20 frames
  }
  // Lays the script at trick data offset `at` and points the skater at it.
  void load(std::uint32_t at, const Script& script) {
    for (std::size_t i = 0; i < script.bytes.size(); ++i) a.put(kTricks + at + static_cast<std::uint32_t>(i), script.bytes[i]);
    set(kPc, kTricks + at);
  }
  void lay(std::uint32_t at, const Script& script) {
    for (std::size_t i = 0; i < script.bytes.size(); ++i) a.put(kTricks + at + static_cast<std::uint32_t>(i), script.bytes[i]);
  }
  void run() { call_member(kExecute, kSkater); }
};

TEST_F(TrickScriptTest, AnAnimationStartsAndTheScriptWaitsForItsFrameThenEnds) {
  load(0x10, Script{}.op(1).w(5).op(2).op(13).w(8).op(7));
  run();
  EXPECT_EQ(half(0xF6), 5);
  EXPECT_EQ(engine_calls(0x4903F0), (std::vector<std::vector<std::uint32_t>>{{kSkater, 5, 216}}));
  EXPECT_EQ(field(kPc), kTricks + 0x14);  // back on the wait
  set_half(0xF4, 7);
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x14);
  EXPECT_EQ(field(0x29C8), 1u);
  set_half(0xF4, 8);
  run();
  EXPECT_EQ(field(0x29C8) | field(0x2C68), 0u);
  EXPECT_EQ(field(0x2C6C), 1u);
  EXPECT_EQ(field(kPc), kTricks + 0x18);
  EXPECT_EQ(engine_calls(0x4903F0).size(), 1u);
}

TEST_F(TrickScriptTest, FrameOperandsResolveAgainstTheAnimation) {
  struct Case {
    std::int32_t frame;
    std::int8_t step, end;
    std::int32_t resolved;
  };
  const Case cases[] = {{10001, 1, 12, 12}, {-2, 1, 12, 10}, {-2, 1, 1, 0},  {-2, -1, 12, 14},
                        {-2, -1, 19, 19},  {30, 1, 12, 19}, {5, -1, 12, 5}, {10001, -1, -1, -1}};
  for (const Case& c : cases) {
    a.put(kSkater + 0x100, c.step);
    a.put(kSkater + 0x101, c.end);
    EXPECT_EQ(kit().trick_resolve_frame(kSkater, c.frame), c.resolved) << c.frame << " " << int(c.step) << " " << int(c.end);
  }
  // Opcode 13 on the end frame of a forward animation, and the hold flag.
  a.put<std::int8_t>(kSkater + 0x100, 1);
  a.put<std::int8_t>(kSkater + 0x101, 12);
  load(0x10, Script{}.op(13).w(10001).op(22));
  set_half(0xF4, 11);
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x10);
  set_byte(0x107, 1);  // the animation holds: no more waiting
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x14);
}

TEST_F(TrickScriptTest, StepFrameClampsBetweenTheStartAndEndFrames) {
  set_byte(0x100, 0xFF);  // backward
  set_half(0x114, 12);    // start frame
  set_byte(0x101, 2);     // end frame
  struct Case {
    std::int16_t w, from, to;
  };
  const Case cases[] = {{3, 10, 7}, {20, 7, 2}, {-10, 7, 12}};
  for (const Case& c : cases) {
    set_half(0xF4, c.from);
    load(0x10, Script{}.op(9).w(c.w).op(22));
    run();
    EXPECT_EQ(half(0xF4), c.to) << c.w << " from " << c.from;
  }
}

TEST_F(TrickScriptTest, HoldPointsWhileTheButtonIsHeldThenGoOn) {
  set(0x2A0C, 9);    // the started trick's code
  set(0x2A10, 100);  // and frame
  set(0x2B14, 3);
  load(0x10, Script{}.op(17).w(25).op(22));
  run();
  run();
  EXPECT_EQ(engine_calls(0x48F720), (std::vector<std::vector<std::uint32_t>>{{kSkater, 25}, {kSkater, 25}}));
  EXPECT_EQ(field(kPc), kTricks + 0x10);
  // A release of code 9 before the trick's frame does not count; one after it does.
  a.put<std::uint8_t>(kSkater + 0x2A14 + 8, 9);
  put_u32(kSkater + 0x2A14 + 8 + 4, 100);
  run();
  EXPECT_EQ(engine_calls(0x48F720).size(), 3u);
  put_u32(kSkater + 0x2A14 + 8 + 4, 101);
  run();
  EXPECT_EQ(engine_calls(0x48F720).size(), 3u);
  EXPECT_EQ(field(kPc), kTricks + 0x14);
}

TEST_F(TrickScriptTest, RandomJumpsCallsAndReturns) {
  // 57 with three targets and Rnd answering 2: the third target.
  answer(0x4C9340, 2);
  load(0x10, Script{}.op(57).w(3).w(0x40).w(0x50).w(0x60));
  lay(0x60, Script{}.op(22));
  run();
  EXPECT_EQ(engine_calls(0x4C9340), (std::vector<std::vector<std::uint32_t>>{{3}}));
  EXPECT_EQ(field(kPc), kTricks + 0x61);

  // A call while a return address is set is reported and overwrites it; the
  // return then comes back to the second caller.
  set(0x29D8, 0x1234);
  load(0x10, Script{}.op(61).w(0x40).op(22));
  lay(0x40, Script{}.op(62));
  run();
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x54168C});
  EXPECT_EQ(field(kPc), kTricks + 0x14);
  EXPECT_EQ(field(0x29D8), 0u);
  EXPECT_EQ(u32(0x568638), 1104u);  // the return's stamp, although its check held
  EXPECT_EQ(a.memory.cstring(0x56881C, 32), "trickscript");
  // A return without a call is reported and ends the script as its end does;
  // guest 0 (an end of frame here) is never run.
  load(0x10, Script{}.op(62).op(22));
  set(0x29D8, 0);
  set(0x2C6C, 0);
  a.put<std::uint8_t>(0, 22);
  forget_calls();
  run();
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x54166C});
  EXPECT_EQ(u32(0x568638), 1104u);
  EXPECT_EQ(field(kPc), kTricks + 0x11);
  EXPECT_EQ(field(0x29C8) | field(0x2C68) | field(0x29D8), 0u);
  EXPECT_EQ(field(0x2C6C), 1u);
}

TEST_F(TrickScriptTest, SpeedSoundsAndUnknownOpcodes) {
  load(0x10, Script{}.op(29).w(-7).op(29).w(30).op(22));
  run();
  EXPECT_EQ(field(0x108), 0x10000u);
  load(0x10, Script{}.op(29).w(-7).op(22));
  run();
  EXPECT_EQ(ifield(0x108), -15291);

  // 79 takes nine bytes; the sound of rail type 2, and the log line while the log word is set.
  set(0x2E8C, 2);
  set(0x29EC, 1);
  load(0x10, Script{}.op(79).w(100).w(101).w(102).w(103).op(22));
  run();
  EXPECT_EQ(engine_calls(0x4AD620), (std::vector<std::vector<std::uint32_t>>{{102, 8192, 0}}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x5416A0}}));
  EXPECT_EQ(field(kPc), kTricks + 0x1A);
  set(0x2E8C, 4);
  load(0x10, Script{}.op(79).w(100).w(101).w(102).w(103).op(22));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().trick_script_execute(kSkater); }),
            "TrickScript_Execute: TRICK_LIPSND index out of range (retail reads its stack)");

  forget_calls();
  load(0x10, Script{}.op(4).op(22));
  run();
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x541650}}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x541620});
  EXPECT_EQ(u32(0x568638), 1331u);
  EXPECT_EQ(field(0x2C68), 0u);
  EXPECT_EQ(field(kPc), kTricks + 0x12);
}

TEST_F(TrickScriptTest, TurnsAndSidewaysPushesMoveTheSkater) {
  constexpr std::uint32_t kMatrix = kSkater + 0x2E58;
  const std::int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (std::uint32_t i = 0; i < 9; ++i) a.put(kMatrix + 2 * i, identity[i]);
  load(0x10, Script{}.op(33).w(0x2800).op(22));  // only the low 12 bits: half a turn
  run();
  // The half turn's Q12 cosine truncates to -4095.
  EXPECT_EQ(vector(kSkater + 0x30F4), (std::array<std::int32_t, 3>{0, 0, -4095}));
  EXPECT_EQ(vector(kSkater + 0x3100), (std::array<std::int32_t, 3>{-4095, 0, 0}));
  EXPECT_EQ(vector(kSkater + 0x310C), (std::array<std::int32_t, 3>{0, 4096, 0}));
  // The column product with the identity leaves a matrix as it was.
  const std::int16_t m[9] = {100, -200, 300, 4096, 0, -4096, 7, 8, 9};
  for (std::uint32_t i = 0; i < 9; ++i) a.put(0x7FF0F000 + 2 * i, m[i]);
  for (std::uint32_t i = 0; i < 9; ++i) a.put(0x7FF0F020 + 2 * i, identity[i]);
  kit().multiply_columns(0x7FF0F000, 0x7FF0F020, 0x7FF0F000);
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(a.get<std::int16_t>(0x7FF0F000 + 2 * i), m[i]) << i;

  set_vector(kSkater + 0x3100, {3000, 500, 4000});
  set_vector(kSkater + 8, {1, 2, 3});
  load(0x10, Script{}.op(66).w(10).op(22));
  run();
  EXPECT_EQ(vector(kSkater + 8), (std::array<std::int32_t, 3>{24571, 2, 32763}));
}

TEST_F(TrickScriptTest, TheTricksGapTakesOffOutsideRailsAndFlagsAManual) {
  set(0x29C4, 0x536BC0);
  set_half(0x29C0, -5);
  set(0x2DD4, 1);
  load(0x10, Script{}.op(12).op(22));
  run();
  EXPECT_EQ(engine_calls(0x48F5F0), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
  EXPECT_EQ(engine_calls(0x48F690),
            (std::vector<std::vector<std::uint32_t>>{{kSkater, 0x536BC0, 0xFFFFFFFB, 1, 0xFFFFFFFF}}));
  EXPECT_EQ(field(0x2C70), 1u);
  forget_calls();
  set(0x2DD4, 0);
  set(0x3064, 1);  // a trick run already going: no take-off
  load(0x10, Script{}.op(12).op(22));
  run();
  EXPECT_TRUE(engine_calls(0x48F5F0).empty());
  EXPECT_EQ(engine_calls(0x48F690).at(0).at(3), 0u);
  forget_calls();
  set(0x3064, 0);
  set(0x30B8, 4);  // on a rail: flag 1, no take-off
  load(0x10, Script{}.op(12).op(22));
  run();
  EXPECT_TRUE(engine_calls(0x48F5F0).empty());
  EXPECT_EQ(engine_calls(0x48F690).at(0).at(3), 1u);
}

TEST_F(TrickScriptTest, StoresKeepSixteenBitsOrSignExtendToThirtyTwo) {
  struct Case {
    Script script;
    std::uint32_t offset, width, value;
  };
  const Case cases[] = {
      {Script{}.op(10).w(-2), 0x29C0, 4, 0xEEEEFFFE},  // 16-bit fields keep their neighbours
      {Script{}.op(14).w(7), 0x2C64, 4, 0xEEEE0007},
      {Script{}.op(63).w(-1), 0x29F2, 2, 0xFFFF},
      {Script{}.op(64).w(3), 0x29F0, 2, 3},
      {Script{}.op(68).w(50), 0x29F4, 2, 50},
      {Script{}.op(25).w(-16), 0x29D0, 4, kTricks - 16},
      {Script{}.op(42).w(0x20), 0x29D4, 4, kTricks + 0x20},
      {Script{}.op(31).w(-3), 0x29EC, 4, 0xFFFFFFFD},
      {Script{}.op(35).w(-4), 0x2F00, 4, 0xFFFFFFFC},
      {Script{}.op(41).w(1), 0x2C0C, 4, 1},
      {Script{}.op(45).w(-9), 0x2E2C, 4, 9},
      {Script{}.op(46).w(-5), 0x2C10, 4, 0xFFFFFFFB},
      {Script{}.op(84).w(-6), 0x2DFC, 4, 0xFFFFFFFA},
      {Script{}.op(85).op(0xF0), 0x31F8, 4, 0xF0},
      {Script{}.op(89).op(0x7F), 0x3210, 4, 0xEEEEEE7F},
      {Script{}.op(53), 0x2C78, 4, 1},
      {Script{}.op(77), 0x2C7C, 4, 1},
      {Script{}.op(59), 0x2C80, 4, 1},
      {Script{}.op(87), 0x2C08, 4, 1},
      {Script{}.op(34), 0xD8, 4, 0xEEEEEEEC},
      {Script{}.op(19), 0xF8, 1, 2},
      {Script{}.op(28), 0xF8, 1, 4},
      {Script{}.op(32), 0x2C68, 4, 0},
      {Script{}.op(15).w(1).w(-1).w(2), 0x50, 4, 0xFFFFF000},
  };
  for (const Case& c : cases) {
    set(c.offset, 0xEEEEEEEE);
    load(0x10, Script(c.script).op(22));
    run();
    const std::uint32_t mask = c.width == 4 ? 0xFFFFFFFF : (1u << (8 * c.width)) - 1;
    EXPECT_EQ(field(c.offset) & mask, c.value) << "opcode " << int(c.script.bytes[0]);
    EXPECT_EQ(field(kPc), kTricks + 0x10 + static_cast<std::uint32_t>(c.script.bytes.size()) + 1)
        << "opcode " << int(c.script.bytes[0]);
  }
}

TEST_F(TrickScriptTest, BranchesJumpOnTheirConditions) {
  struct Case {
    std::uint8_t opcode;
    std::uint32_t offset, value;  // the condition's field
    bool jumps;
  };
  const Case cases[] = {{36, 0x2BE8, 1, true},  {36, 0x2BE8, 0, false}, {40, 0x2BF8, 2, true},
                        {65, 0x2BFC, 1, true},  {83, 0x29E8, 0, false}, {83, 0x29E8, 5, true},
                        {47, 0x30B8, 2, true},  {47, 0x30B8, 3, false}, {67, 0xD8, 2, true},
                        {67, 0xD8, 1, false},   {58, 0xD8, 2, true},    {58, 0xD8, 0, false}};
  for (const Case& c : cases) {
    set(0x2BE8, 0);
    set(0x2BF8, 0);
    set(0x2BFC, 0);
    set(0x29E8, 0);
    set(0x30B8, 0);
    set(0xD8, 0);
    set(c.offset, c.value);
    load(0x10, Script{}.op(c.opcode).w(0x40).op(22));
    lay(0x40, Script{}.op(22));
    run();
    EXPECT_EQ(field(kPc), kTricks + (c.jumps ? 0x41u : 0x14u)) << int(c.opcode) << " with " << c.value;
  }
  // 52 and 78 jump once and clear their word.
  for (const auto& [opcode, offset] : {std::pair<std::uint8_t, std::uint32_t>{52, 0x2C04}, {78, 0x31F8}}) {
    set(offset, 1);
    load(0x10, Script{}.op(opcode).w(0x40).op(22));
    run();
    EXPECT_EQ(field(kPc), kTricks + 0x41u) << int(opcode);
    EXPECT_EQ(field(offset), 0u);
    load(0x10, Script{}.op(opcode).w(0x40).op(22));
    run();
    EXPECT_EQ(field(kPc), kTricks + 0x14u) << int(opcode);
  }
  // 76 on the physics state; 71 on the whole-unit speed.
  set(0x30B8, 4);
  load(0x10, Script{}.op(76).op(4).w(0x40).op(22));
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x41u);
  set_vector(kSkater + 0x4C, {3 << 12, 0, 0});
  for (const auto& [limit, jumps] : {std::pair{2, true}, std::pair{3, false}}) {
    load(0x10, Script{}.op(71).w(static_cast<std::int16_t>(limit)).w(0x40).op(22));
    run();
    EXPECT_EQ(field(kPc), kTricks + (jumps ? 0x41u : 0x16u)) << limit;
  }
}

TEST_F(TrickScriptTest, RetriesWaitOnGrindingAndTheSlots) {
  set(0x2E90, 1);
  load(0x10, Script{}.op(26).op(22));
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x10);
  set(0x2E90, 0);
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x12);
  load(0x10, Script{}.op(43).w(1).w(30).w(5).op(44).op(22));
  run();
  EXPECT_EQ(field(0x2CA4), 30u);
  EXPECT_EQ(field(0x2C98), 5u);
  EXPECT_EQ(field(kPc), kTricks + 0x17);  // waiting on slot 1's timer
  set(0x2CA4, 0);
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x19);
  set(0x2CB0, 9);
  load(0x10, Script{}.op(43).w(1).w(30).w(0).op(22));  // a value of 0 clears the slot
  run();
  EXPECT_EQ(field(0x2CA4) | field(0x2CB0), 0u);
}

TEST_F(TrickScriptTest, TheHandplantPlacesTheSkaterAndLeavesWithALaunch) {
  set_vector(kSkater + 0x2EA8, {1000, 2000, 3000});
  set_vector(kSkater + 0x310C, {0, -4096, 0});
  set_vector(kSkater + 0x4C, {5, 6, 7});
  set(0x2F54, 77);
  set(0x2E90, 1);
  load(0x10, Script{}.op(73).w(12).op(22));
  run();
  EXPECT_EQ(field(0x2F58), 12u);
  EXPECT_EQ(field(0x2F54) | field(0x2E90) | field(0x2C68), 0u);
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{0, -6, 0}));
  EXPECT_EQ(field(0x30B8), 8u);
  EXPECT_EQ(vector(kSkater + 8), (std::array<std::int32_t, 3>{1000, 2000 - 30 * 4096, 3000}));
  EXPECT_EQ(engine_calls(0x490C70), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));

  set(0x2F54, 5 << 12);  // v = 5: velocity y = 7 x 4096 + 0x28000
  load(0x10, Script{}.op(74).op(22));
  run();
  EXPECT_EQ(engine_calls(0x4900B0), (std::vector<std::vector<std::uint32_t>>{{kSkater, 1, 629}}));
  EXPECT_EQ(ifield(0x50), 7 * 4096 + 0x28000);
  EXPECT_EQ(field(0x2C70), 1u);
  forget_calls();
  set(0x2BFC, 1);  // on the ledge side: back to the ground, landing the trick
  set(0x2DDC, 1);
  load(0x10, Script{}.op(74).op(22));
  run();
  EXPECT_EQ(engine_calls(0x4900B0), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0, 620}}));
  EXPECT_EQ(engine_calls(0x48F8F0), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
  EXPECT_EQ(field(0x2DDC), 0u);
}

TEST_F(TrickScriptTest, ASlotOutsideTheThreeStopsTheScriptWithNothingWritten) {
  for (const std::int16_t i : {3, -1, 0x7FFF, -0x8000}) {
    // The three slot tables and the words on either side of them.
    for (std::uint32_t at = 0x2C90; at < 0x2CB8; at += 4) set(at, 0xA0000000u + at);
    load(0x10, Script{}.op(43).w(i).w(30).w(0).op(22));
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().trick_script_execute(kSkater); }),
              "TrickScript_Execute: set slot " + std::to_string(i) + " is outside the three slots");
    for (std::uint32_t at = 0x2C90; at < 0x2CB8; at += 4) EXPECT_EQ(field(at), 0xA0000000u + at) << i << " " << at;
  }
}

TEST_F(TrickScriptTest, AScriptThatNeverEndsItsFrameStopsAfterAMillionAndOneCommands) {
  load(0x10, Script{}.op(21).w(0x10));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().trick_script_execute(kSkater); }),
            "TrickScript_Execute: the script did not return to the frame loop");
  // A million commands and an end of frame are fine.
  load(0x10, Script{}.op(31).w(0).op(22));
  run();
  EXPECT_EQ(field(kPc), kTricks + 0x14);
}

}  // namespace
}  // namespace plankrun::testing
