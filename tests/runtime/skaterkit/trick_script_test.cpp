// The trick-script interpreter, run by retail address on scripts laid into
// the trick data in guest memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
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
  load(0x10, Script{}.op(62).op(22));  // a return without a call goes to guest 0
  set(0x29D8, 0);
  a.put<std::uint8_t>(0, 22);
  forget_calls();
  run();
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x54166C});
  EXPECT_EQ(field(kPc), 1u);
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
