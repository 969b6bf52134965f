// The object script machine by retail address on fixture objects: the run
// loop and its word classes, yields, conditional blocks and the skip,
// labels, operands of every kind, arithmetic through the scratch copy, and
// the base commands that reach other routines.

#include <gtest/gtest.h>

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/actors_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Builder = ObjectScriptBuilder;

constexpr std::uint32_t kSendPulse = 0x4C58B0;
constexpr std::uint32_t kApplyShake = 0x40BD40;
constexpr std::uint32_t kSpark = 0x406160;

class ObjectScript : public ActorsArena {
 protected:
  ObjectScript() { put_actor(); }

  // Lays the script and runs it once from its start.
  void run_script(const Builder& script) {
    lay_script(script);
    run(script.base());
  }
  std::vector<Words> pulses() const { return args_of(engine_call(kSendPulse)); }
};

TEST_F(ObjectScript, TheEndWordStopsTheScriptAndAYieldResumesAfterItself) {
  run_script(Builder(kScript).words({0x4100, 0x42B4, 1}));
  EXPECT_EQ(running(), 0u);
  EXPECT_TRUE(pulses().empty());

  put_actor();
  Builder b(kScript);
  b.words({0x42B4, 1, 0x4107}).label("after").words({0x42B4, 2, 0x4107, 0x4100});
  run_script(b);
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}}));
  EXPECT_EQ(cursor(), b.at("after"));
  EXPECT_EQ(running(), 1u);
  run();
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}, {2}}));
  run();
  EXPECT_EQ(running(), 0u);
}

TEST_F(ObjectScript, WordsWithoutTheCommandOrFieldBitAreReportedAndPassedOver) {
  Builder b(kScript);
  b.words({0x0123, 0x2100, 7, 0x4107});
  run_script(b);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5241F8}));
  EXPECT_EQ(u16(kActor + 0xB4), 7u);  // the field word after it ran
  EXPECT_EQ(u32(0x568638), 562u);
  EXPECT_EQ(a.memory.cstring(0x56881C, 16), "baddy");
}

TEST_F(ObjectScript, AFailedTestSkipsItsBlockWithTheBlocksNestedInIt) {
  Builder b(kScript);
  // 1 > 2 fails: the nested equality block goes with it.
  b.words({0x4112, 1, 2, 0x42B4, 10, 0x4114, 3, 3, 0x42B4, 11, 0x4120, 0x42B4, 12, 0x4120});
  // Blocks that hold run, and their closing word does nothing.
  b.words({0x4113, 1, 2, 0x42B4, 20, 0x4120, 0x4107});
  run_script(b);
  EXPECT_EQ(pulses(), (std::vector<Words>{{20}}));
}

TEST_F(ObjectScript, FlagBlocksTestTheScriptFlagWord) {
  put_u32(kActor + 0x178, 0x6);
  run_script(Builder(kScript).words({0x4115, 0x6, 0x42B4, 1, 0x4120, 0x4115, 0x9, 0x42B4, 2, 0x4120,
                                     0x4116, 0x8, 0x42B4, 3, 0x4120, 0x4116, 0x2, 0x42B4, 4, 0x4120, 0x4107}));
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}, {3}}));
}

TEST_F(ObjectScript, ValueOperandsAreVariablesOnlyWithBit13) {
  a.put<std::uint16_t>(kActor + 0xB4, 0xFFFF);
  // 0x8001 is a number; 0xA000 names a variable the base set does not have: 0.
  run_script(Builder(kScript).words({0x42B4, 0x8001, 0x42B4, 0xA000, 0x42B4, 0x2100, 0x4107}));
  EXPECT_EQ(pulses(), (std::vector<Words>{{0x8001}, {0}, {0xFFFF}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524448}));

  // A comparison takes the variable's 0xFFFF as -1.
  struct Case {
    std::uint16_t hit_points;
    bool runs;
  };
  for (const Case c : {Case{0xFFFF, false}, Case{1, true}}) {
    put_actor();
    forget_calls();
    a.put<std::uint16_t>(kActor + 0xB4, c.hit_points);
    run_script(Builder(kScript).words({0x4114, 0x2100, 1, 0x42B4, 5, 0x4120, 0x4107}));
    EXPECT_EQ(pulses().size(), c.runs ? 1u : 0u) << c.hit_points;
  }
}

TEST_F(ObjectScript, StringsAndAlignedWordsMoveTheCursorPastTheirPad) {
  struct Case {
    std::uint32_t base;
    Builder script;
  };
  // "ab" and its NUL are odd: one pad byte; "abc" and its NUL are even.
  Builder odd(kScript), even(kScript), aligned(kScript + 2), aligned_even(kScript);
  odd.words({0x42B0}).string("ab").label("next").words({0x4107});
  even.words({0x42B0}).string("abc").label("next").words({0x4107});
  // 0x4293 whose operand position is 2 mod 4: the word starts 2 bytes later.
  aligned.words({0x4293}).aligned(0xDEADBEEF).label("next").words({0x4107});
  aligned_even.words({0x4293}).aligned(0xDEADBEEF).label("next").words({0x4107});
  for (const Builder* b : {&odd, &even, &aligned, &aligned_even}) {
    put_actor();
    run_script(*b);
    EXPECT_EQ(cursor(), b->at("next") + 2) << std::hex << b->base();
  }
  EXPECT_EQ(aligned_even.at("next"), kScript + 2 + 6);
  EXPECT_EQ(aligned.at("next"), kScript + 4 + 4);
  EXPECT_EQ(odd.at("next"), kScript + 2 + 4);
  EXPECT_EQ(even.at("next"), kScript + 2 + 4);
}

TEST_F(ObjectScript, LabelsAreSetJumpedToAndScanned) {
  // The worked example: label 0 at the wait, a wait of 60, then sparks and back.
  Builder b(kScript);
  b.words({0x4104, 0}).label("loop").words({0x4280, 60}).label("sparks").words({0x4292, 8, 0x4101, 0});
  run_script(b);
  EXPECT_EQ(u32(kActor + 0x180), b.at("loop"));
  EXPECT_EQ(u32(kActor + 0x1C0), 60u * 4096);
  EXPECT_EQ(cursor(), b.at("sparks"));
  put_u32(kActor + 0x1C0, 0);
  run();
  EXPECT_EQ(args_of(engine_call(kSpark)).size(), 1u);
  EXPECT_EQ(cursor(), b.at("sparks"));
  EXPECT_EQ(running(), 1u);

  // The scan sets a label for every 0x4104 before the end word, operand or
  // not, and leaves the cursor where it was.
  put_actor();
  Builder scan(kScript + 0x100);
  scan.words({0x4105, 0x4107}).label("resume").words({0x4104, 3}).label("three");
  scan.words({0x42B4, 0x4104, 5}).label("five").words({0x4100, 0x4104, 6});
  run_script(scan);
  EXPECT_EQ(cursor(), scan.at("resume"));
  EXPECT_EQ(u32(kActor + 0x180 + 4 * 3), scan.at("three"));
  EXPECT_EQ(u32(kActor + 0x180 + 4 * 5), scan.at("five"));
  EXPECT_EQ(u32(kActor + 0x180 + 4 * 6), 0u);
}

TEST_F(ObjectScript, AJumpWithNowhereSoundToGoStopsTheScript) {
  constexpr std::uint32_t kNodes = 0x350000, kNode = 0x350100;
  put_u32(0x56E210, kNodes);
  put_u32(kNodes + 4 * 2, kNode);
  a.put<std::uint16_t>(kNode, 1);  // an object node, not a script node
  struct Case {
    std::vector<std::uint16_t> words;
    std::uint32_t text;
  };
  for (const Case& c : {Case{{0x4101, 8}, 0x524380}, Case{{0x4102, 9}, 0x524380}, Case{{0x4101, 1}, 0x524360},
                        Case{{0x4106, 2}, 0x5243B8}}) {
    put_actor();
    forget_calls();
    Builder b(kScript);
    for (std::uint16_t w : c.words) b.words({w});
    b.words({0x42B4, 1, 0x4107});
    run_script(b);
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{c.text})) << c.words[0];
    EXPECT_EQ(running(), 0u) << c.words[0];
    EXPECT_TRUE(pulses().empty()) << c.words[0];
  }
  // A label index above 7 writes nothing.
  put_actor();
  forget_calls();
  run_script(Builder(kScript).words({0x4104, 8, 0x4107}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524398}));
  for (std::uint32_t at = kActor + 0x180; at < kActor + 0x1A4; at += 4) EXPECT_EQ(u32(at), 0u);
}

TEST_F(ObjectScript, JumpingToAScriptNodeRunsItsScript) {
  constexpr std::uint32_t kNodes = 0x350000, kNode = 0x350100;
  put_u32(0x56E210, kNodes);
  put_u32(kNodes + 4 * 3, kNode);
  a.put<std::uint16_t>(kNode, 1000);
  a.host.answers[engine_call(0x4C8650)] = kScript + 0x200;
  lay_script(Builder(kScript + 0x206).words({0x42B4, 9, 0x4107}));
  run_script(Builder(kScript).words({0x4106, 3}));
  EXPECT_EQ(args_of(engine_call(0x4C8650)), (std::vector<Words>{{0x7FF016C0, 3}}));
  EXPECT_EQ(pulses(), (std::vector<Words>{{9}}));
}

TEST_F(ObjectScript, ArithmeticWritesTheFieldFromAScratchCopy) {
  // Table B entry 2 -= 5, through the scratch script "2, result".
  a.put<std::uint16_t>(kActor + 0x1B0 + 4, 12);
  Builder b(kScript);
  b.words({0x4111, 0x2120, 2, 5}).label("after").words({0x4107});
  lay_script(b);
  run(b.base());
  EXPECT_EQ(u16(kActor + 0x1B0 + 4), 7u);
  EXPECT_EQ(cursor(), b.at("after") + 2);
  const std::string scratch("\x02\x00\x07\x00", 4);
  EXPECT_EQ(a.host.seen.end() != std::find_if(a.host.seen.begin(), a.host.seen.end(),
                                              [&](const SeenCall& call) {
                                                return call.name == engine_call(0x4027F0) &&
                                                       call.args == Words{kActor, 0x2120} && call.text == scratch;
                                              }),
            true);

  // Whole units: 0x4110 0x2141 n moves the object n units along y.
  put_actor();
  a.put<std::int32_t>(kActor + 0x0C, -8192);
  run_script(Builder(kScript).words({0x4110, 0x2141, 3, 0x4107}));
  EXPECT_EQ(a.i32(kActor + 0x0C), 4096);
}

TEST_F(ObjectScript, ADestinationTakesSevenOperandWordsAtMost) {
  // Each first-link variable takes one operand word; the last is the number.
  for (const int words : {7, 8}) {
    put_actor();
    Builder b(kScript);
    b.words({0x4110, 0x212B});
    for (int i = 0; i < words - 1; ++i) b.words({0x212B});
    b.words({1, 4});
    lay_script(b);
    put_u32(kActor + 0x17C, kScript + 2);
    const std::string fault = fault_text<runtime::RetailFailure>([&] { world().base_script_command(kActor, 0x4110); });
    EXPECT_EQ(fault, words == 7 ? "(no fault)" : "script arithmetic destination has too many operand words");
  }
}

TEST_F(ObjectScript, ARunThatNeverYieldsAndABlockNeverClosedEndInTheFatalPath) {
  Builder b(kScript);
  b.words({0x4104, 0}).words({0x4295, 0x4101, 0});
  lay_script(b);
  EXPECT_NE(fault_text<runtime::RetailFailure>([&] { world().trg_run_script_stream(kActor, kScript); })
                .find("TRG_RunScriptStream"),
            std::string::npos);
  put_u32(kActor + 0x17C, 0x20000000);  // zeros from here on
  EXPECT_NE(fault_text<runtime::RetailFailure>([&] { world().skip_conditional_block(kActor); })
                .find("TRG_SkipConditionalBlock"),
            std::string::npos);
  // An end word met while skipping: reported, the cursor after it.
  run_script(Builder(kScript + 0x100).words({0x4115, 1, 0x4100, 0x4120, 0x4107}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5241E0}));
}

TEST_F(ObjectScript, ALoopOfCostlyCommandsEndsInTheFatalPathWithinItsSteps) {
  // Few commands a round, each with many steps of its own: the run ends by
  // the steps it took in all (262144), long before its command count.
  Builder strings(kScript);
  strings.words({0x4104, 0, 0x42B0}).string(std::string(60000, 's')).words({0x4101, 0});
  Builder sparks(kScript);
  sparks.words({0x4104, 0, 0x4292, 0xFFFF, 0x4101, 0});  // no memory is free for a spark
  for (const Builder* script : {&strings, &sparks}) {
    put_actor();
    lay_script(*script);
    EXPECT_DEATH(world().trg_run_script_stream(kActor, kScript),
                 "TRG_RunScriptStream: the object script took more than 262144 steps in one run");
  }
  // A run's steps start again at the next run, and steps outside a run are not counted.
  lay_script(Builder(kScript).words({0x4292, 0xF000, 0x4107}));
  for (int frame = 0; frame < 8; ++frame) {
    put_actor();
    world().trg_run_script_stream(kActor, kScript);
  }
  EXPECT_EQ(world().script_run_depth, 0u);
  put_u32(kActor + 0x17C, kScript + 2);
  for (int word = 0; word < 300000; ++word) world().script_raw(kActor);
}

TEST_F(ObjectScript, WithoutAHostTheRunSaysWhereAVariablesOperandsEnd) {
  replay();
  lay_script(Builder(kScript).words({0x2120, 2, 0x4107}));
  for (const bool scripted : {true, false}) {
    forget_calls();
    a.services.scripted.clear();
    a.services.scripted[engine_call(kBaseVariable)] = {5};
    if (scripted) a.services.scripted["variable_cursor"] = {static_cast<std::int32_t>(kScript + 4)};
    put_u32(kActor + 0x17C, kScript);
    world().base_script_command(kActor, 0x42B4);
    EXPECT_EQ(args_of(engine_call(kSendPulse)), (std::vector<Words>{{5}}));
    EXPECT_EQ(cursor(), scripted ? kScript + 4 : kScript + 2);
  }
}

TEST_F(ObjectScript, VariablesNestedTooDeepEndInTheFatalPath) {
  // Each first-link variable's operand names the next one.
  Builder b(kScript);
  for (int i = 0; i < 70; ++i) b.words({0x212B});
  b.words({1});
  lay_script(b);
  put_u32(kActor + 0x17C, kScript);
  EXPECT_DEATH(world().script_value(kActor), "script variables nested 64 deep");
}

TEST_F(ObjectScript, ShakesChooseTheirKindForEachPlayerCamera) {
  constexpr std::uint32_t kOne = 0x380000, kTwo = 0x384000;
  put_u32(0x56A858, kOne);
  put_u32(0x56A85C, kTwo);
  put_u32(kOne + 0x29B0, 0x390000);
  put_u32(kTwo + 0x29B0, 0x391000);
  run_script(Builder(kScript).words({0x4298, 0, 0x4107}));
  EXPECT_TRUE(args_of(engine_call(kApplyShake)).empty());  // no camera word
  put_u32(0x55FA38, 0x390000);
  for (const auto& [w, kind] : {std::pair{0u, 2u}, std::pair{1u, 1u}, std::pair{5u, 0u}}) {
    forget_calls();
    run_script(Builder(kScript).words({0x4298, static_cast<std::uint16_t>(w), 0x4107}));
    EXPECT_EQ(args_of(engine_call(kApplyShake)),
              (std::vector<Words>{{0x390000, kActor + 8, kind}, {0x391000, kActor + 8, kind}}))
        << w;
  }
}

TEST_F(ObjectScript, WaitsAndSignalWaitsYieldTheFrame) {
  // A timed platform keeps whole ticks and the tick it started.
  put_u32(0x56E320, 99);
  a.put<std::uint16_t>(kActor + 0x04, 0x100);
  run_script(Builder(kScript).words({0x4280, 0x8002}));
  EXPECT_EQ(a.i32(kActor + 0x1C0), -32766);
  EXPECT_EQ(u32(kActor + 0x1E0), 99u);

  put_actor();
  a.put<std::uint16_t>(kActor + 0x04, 0);
  Builder b(kScript);
  b.label("wait").words({0x4281, 0x42B4, 1, 0x4107});
  run_script(b);
  EXPECT_EQ(cursor(), b.at("wait"));
  EXPECT_TRUE(pulses().empty());
  a.put<std::uint8_t>(kActor + 0x174, 1);
  run();
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}}));
}

TEST_F(ObjectScript, BaseCommandsReachTheirRoutines) {
  constexpr std::uint32_t kLinks = 0x350000;
  a.host.answers[engine_call(0x4C8550)] = kLinks;
  a.host.answers[engine_call(0x4A8E50)] = 0x360000;  // the new power-up
  a.host.answers[engine_call(0x46F2C0)] = 10001;     // free memory for two sparks
  a.host.answers[engine_call(0x403D30)] = 0x361000;
  put_u32(0x56AF40, 0x362000);
  put_u32(0x55F6BC, 0x363000);
  struct Case {
    std::vector<std::uint16_t> words;
    std::uint32_t address;
    std::vector<Words> calls;
  };
  const std::vector<Case> cases = {
      {{0x4201, 3, 4}, 0x480890, {{kActor, 3, 4}}},
      {{0x4202, 7}, 0x480730, {{kActor, 7, 0, 0xFFFFFFFF, 0xFFFFFFFF}}},
      {{0x4290, 0xFFFF}, 0x4AD620, {{0xFFFFFFFF, 0x2000, 0}}},
      {{0x4291, 0x0005}, 0x4AD7D0, {{5, kActor + 8, 0}}},
      {{0x4296, 9}, 0x4ADC50, {{9}}},
      {{0x4297, 9}, 0x4ADC30, {{9}}},
      {{0x4292, 2}, 0x406200, {{0x361000, kActor + 8, 32, 0x2000, 32}, {0x361000, kActor + 8, 32, 0x2000, 32}}},
      {{0x429C, 0x1FF, 2, 3, 40, 5}, 0x449810, {{0xFF, 2, 3, 40, 0, 5}}},
      {{0x42A0, 4, 1, 2, 3}, 0x4A8260, {{0x360000, 3 * 4096, 5}}},
      {{0x42B1, 6}, 0x4C5B60, {{kLinks}}},
      {{0x42B2, 6}, 0x4C5B00, {{kLinks}}},
      {{0x42B3, 6}, 0x4C5B30, {{0x363000, 6}, {0x362000, 6}}},
      {{0x429A, 6, 0}, 0x4C8650, {{0x7FF016C0, 6}}},
  };
  for (const Case& c : cases) {
    put_actor();
    forget_calls();
    Builder b(kScript);
    for (std::uint16_t w : c.words) b.words({w});
    b.label("end").words({0x4107});
    run_script(b);
    EXPECT_EQ(args_of(engine_call(c.address)), c.calls) << std::hex << c.words[0];
    EXPECT_EQ(cursor(), b.at("end") + 2) << std::hex << c.words[0];
    EXPECT_TRUE(assertions().empty()) << std::hex << c.words[0];
  }
  EXPECT_EQ(u32(0x5244CC), 1u);  // the sparks' effects word is back on

  // Mode 2 of a position reads one operand and a 32-bit word more; above 2 is reported.
  a.put_i32s(kActor + 8, {1, 2, 3});
  Builder two(kScript);
  two.words({0x42A6, 2, 0x2100, 0, 0}).label("end").words({0x4107});
  run_script(two);
  EXPECT_EQ(cursor(), two.at("end") + 2);
  EXPECT_EQ(a.i32(0x7FF016C4), 2);
  run_script(Builder(kScript).words({0x42A6, 3, 0x4100}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524290}));
}

TEST_F(ObjectScript, VisibilityMotionFlagsAndWater) {
  a.put<std::uint16_t>(kActor + 4, 0x0101);
  a.put_i32s(kActor + 0x4C, {1, 2, 3});
  a.put<std::int32_t>(kActor + 0x0C, -777);
  run_script(Builder(kScript).words({0x4203, 0x4226, 0x4227, 9, 0x429E, 0x42A2, 0x55, 0x4107}));
  EXPECT_EQ(u16(kActor + 4), 0x0100u);
  EXPECT_EQ(a.i32(kActor + 0x50), 0);
  EXPECT_EQ(u8(kActor + 0x172), 9u);
  EXPECT_EQ(u32(kActor + 0x178), 2u);
  EXPECT_EQ(a.i32(0x533F90), -777);  // no target skater: both players' water
  EXPECT_EQ(a.i32(0x533F94), -777);
  EXPECT_EQ(u32(0x568684), 0x55u);

  put_u32(kActor + 0x1D8, 0x380000);  // not the head of the skater list: the second
  a.put<std::int32_t>(kActor + 0x0C, 5);
  run_script(Builder(kScript).words({0x4204, 0x4227, 0, 0x429E, 0x4205, 0x4107}));
  EXPECT_EQ(u16(kActor + 4) & 0x41, 0x41u);
  EXPECT_EQ(u32(kActor + 0x178), 0u);
  EXPECT_EQ(a.i32(0x533F90), -777);
  EXPECT_EQ(a.i32(0x533F94), 5);
  EXPECT_EQ(args_of(runtime::pcplatform::vcall_service_name(0x4013B0)), (std::vector<Words>{{kActor}}));
}

TEST_F(ObjectScript, CareerFlagsAndGoalBitsOfTheCurrentLevel) {
  constexpr std::uint32_t kSkater = 0x380000, kRecord = 0x3A0000;
  put_u32(0x56A858, kSkater);
  put_u32(kSkater + 0x2CC0, 4);
  put_u32(0x56A898, 2);
  a.host.answers[engine_call(0x416050)] = kRecord;
  a.put<std::int16_t>(kRecord + 0x0C + 4, 0x400);  // goal bit 10 of level 2
  // Outside career mode nothing is set.
  run_script(Builder(kScript).words({0x4121, 3, 0x4107}));
  EXPECT_EQ(u8(kRecord + 0x26 + 2), 0u);
  put_u32(0x533F38, 1);
  run_script(Builder(kScript).words({0x4121, 3, 0x4122, 3, 0x42B4, 1, 0x4120, 0x4122, 4, 0x42B4, 2, 0x4120,
                                     0x4123, 10, 0x42B4, 3, 0x4120, 0x4123, 9, 0x42B4, 4, 0x4120, 0x4107}));
  EXPECT_EQ(u8(kRecord + 0x26 + 2), 8u);
  EXPECT_EQ(args_of(engine_call(0x416050)).front(), (Words{4}));
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}, {3}}));

  // While a replay plays, flags are not set and are read from the replay's byte.
  a.host.answers[engine_call(0x4CDE70)] = 1;
  a.put<std::uint8_t>(0x56A838, 0x10);
  forget_calls();
  run_script(Builder(kScript).words({0x4121, 0, 0x4122, 4, 0x42B4, 5, 0x4120, 0x42C0, 1, 0x4107}));
  EXPECT_EQ(u8(kRecord + 0x26 + 2), 8u);
  EXPECT_EQ(pulses(), (std::vector<Words>{{5}}));
  EXPECT_TRUE(args_of(engine_call(0x48D8A0)).empty());
  a.host.answers[engine_call(0x4CDE70)] = 0;
  run_script(Builder(kScript).words({0x42C0, 7, 0x4121, 8, 0x4107}));
  EXPECT_EQ(args_of(engine_call(0x48D8A0)), (std::vector<Words>{{}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52434C}));
}

TEST_F(ObjectScript, UnknownAndReportedCommandsStampTheirLines) {
  struct Case {
    std::uint16_t command;
    std::uint32_t line, text;
  };
  for (const Case c : {Case{0x42A3, 1221, 0x524248}, Case{0x450A, 1230, 0x52420C}, Case{0x4150, 1275, 0x524230}}) {
    put_actor();
    forget_calls();
    run_script(Builder(kScript).words({c.command, 0x4100}));
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{c.text})) << c.command;
    EXPECT_EQ(u32(0x568638), c.line) << c.command;
  }
}

}  // namespace
}  // namespace plankrun::testing
