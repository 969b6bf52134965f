// Platforms by retail address: construction and destruction, the update in
// its order (scaling, signals, the script or its timed move, steering with
// the turn rate and the bank, gravity, the physics step per mode, the
// looping sound's refresh) and the hit.

#include <gtest/gtest.h>

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/platform_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Builder = ObjectScriptBuilder;

constexpr std::uint32_t kConstructAt = 0x49F360;
constexpr std::uint32_t kDestruct = 0x49F440;
constexpr std::uint32_t kScalarDelete = 0x49F340;
constexpr std::uint32_t kSqrtTruncated = 0x4F53B0;
constexpr std::uint32_t kModifyPos = 0x4AD8B0;
constexpr std::uint32_t kGameplayClock = 0x56E320;
constexpr std::uint32_t kPosition = 0x5E1000;

// The tests below write raw offsets of the record at kActor, so the helpers here and the checks
// depend on one layout: position from 0x08, angles from 0x14, velocity from 0x4C, acceleration
// from 0x58, the flag word at 0x178, the mode at 0x1A4 and the target point from 0x1C4. A moved
// field has to be followed through each test that names its offset.
class Platforms : public PlatformArena {
 protected:
  // Shift 31 keeps a positive component: no decay in modes 1 and 2.
  void no_decay() {
    // One byte per axis is written at each of the two offsets. A negative component shifted right
    // by 31 gives -1, not 0, so the helper suits cases whose components stay at zero or above.
    for (std::uint32_t i = 0; i < 3; ++i) {
      a.put<std::uint8_t>(kActor + 0x6C + i, 31);
      a.put<std::uint8_t>(kActor + 0x7C + i, 31);
    }
  }
  // Bit 0 of the flag word marks the target as pending. It is or-ed in, so a test that overwrites
  // the whole word, to set the bank bit for instance, must do so before calling this.
  void target(int x, int y, int z) {
    a.put_i32s(kActor + 0x1C4, {x, y, z});
    put_u32(kActor + 0x178, u32(kActor + 0x178) | 1);
  }
};

TEST_F(Platforms, RowsAnswerAtTheirAddresses) {
  // The last number of a row agrees with the arguments passed after the object: one for the
  // constructor, none for the destructor.
  expect_native_rows({{0x49F340, "Platform_ScalarDelete", 2, 1},
                      {0x49F360, "Platform_ConstructAt", 2, 1},
                      {0x49F440, "Platform_Destruct", 2, 0},
                      {0x49F4C0, "CPlatform__Bounce", 2, 2},
                      {0x49F780, "CPlatform__BouncyAI", 2, 0},
                      {0x49FEF0, "CPlatform__Update", 2, 0},
                      {0x4A0360, "CPlatform__Hit", 2, 3},
                      {0x4A03E0, "CPlatform__DoPhysics", 2, 0},
                      {0x4A07E0, "CPlatform__ExecuteScriptCommand", 2, 1},
                      {0x4A1060, "CPlatform__ApplyScriptField", 2, 1},
                      {0x4A1270, "CPlatform__GetScriptVariable", 2, 1}});
}

TEST_F(Platforms, BuiltAtAPositionOnThePlatformListAndDestroyedWithItsVoice) {
  route({0x401270, 0x4801D0, 0x4801F0, 0x4012F0});
  // The record is filled with a pattern that is neither 0 nor -1, so each 0 or 0xFFFFFFFF found
  // below must have been written by the constructor and cannot be left over from blank memory.
  for (std::uint32_t k = 0; k < 0x218; k += 4) put_u32(kActor + k, 0xA5A5A5A5);
  a.put<std::uint16_t>(kActor + 0x04, 0x0102);
  put_u32(0x56E218, 0x52F000);
  a.put_i32s(kPosition, {1, 2, 3});
  a.host.answers[engine_call(0x4B3230)] = 4;
  EXPECT_EQ(method(kConstructAt, kActor, kPosition), kActor);
  EXPECT_EQ(u32(kActor), 0x5194F8u);
  EXPECT_EQ(a.i32s(kActor + 8, 3), (std::vector<int>{1, 2, 3}));
  // The flags started as 0x0102. Under the mask 0x113, bit 1 has gone, bits 0 and 4 have been set
  // and bit 8 is still there.
  EXPECT_EQ(u16(kActor + 0x04) & 0x113, 0x111u);
  EXPECT_EQ(u8(kActor + 0x1F), 4u);
  EXPECT_EQ(u16(kActor + 0x1F2), 402u);
  EXPECT_EQ(u16(kActor + 0x1A0), 32u);
  EXPECT_EQ(u32(kActor + 0x17C), 0u);
  // This is the sound period, and -1 means that no refresh is ever due; a 0 here would make the
  // update fault once a voice is playing.
  EXPECT_EQ(u32(kActor + 0x208), 0xFFFFFFFFu);
  EXPECT_EQ(u8(kActor + 0x16C), 0u);
  EXPECT_EQ(a.i16s(kActor + 0x1FC, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(a.i32s(kActor + 0x20C, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(u32(0x56AF40), kActor);

  // Voice 9 must be passed to the stop call and then replaced by -1. The destructor also has to
  // empty the list whose head is at 0x56AF40, which the constructor had pointed at this record.
  put_u32(kActor + 0x204, 9);
  forget_calls();
  EXPECT_EQ(method(kScalarDelete, kActor, 1u), kActor);
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{9}}));
  EXPECT_EQ(u32(kActor + 0x204), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x56AF40), 0u);
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (std::vector<Words>{{kActor}}));

  // Without a voice nothing is stopped, and flags 0 keep the storage.
  forget_calls();
  // The second destruction runs on the same record and relies on the first one having left -1 at
  // 0x204.
  method(kDestruct, kActor);
  EXPECT_TRUE(args_of(engine_call(0x4AD9F0)).empty());
  EXPECT_TRUE(args_of(engine_call(0x47FD60)).empty());
}

TEST_F(Platforms, ATargetAtTheSpeedsDistanceIsReachedAndMode2KeepsItsVelocity) {
  struct Case {
    int mode;
    bool keeps_velocity;
  };
  // The speed is 32 units, so a target at 32 is reached in one update: the pending bit clears and
  // the platform is put on the target. The physics step still follows. Modes 0 and 1 have a zeroed
  // velocity by then and stay there, while mode 2 ends at 32 x 4096 + 0x10000 = 196608 in x and
  // 0x20000 in y.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    a.put<std::uint16_t>(kActor + 0x1A4, static_cast<std::uint16_t>(c.mode));
    no_decay();
    a.put_i32s(kActor + 8, {0, 0, 0});
    // Two axes start with a velocity so that clearing just one of them would fail the check.
    a.put_i32s(kActor + 0x4C, {0x10000, 0x20000, 0});
    put_u32(kActor + 0x178, 0);
    target(q12(32), 0, 0);
    forget_calls();
    update();
    EXPECT_EQ(flags() & 1, 0u) << c.mode;
    const int vx = c.keeps_velocity ? 0x10000 : 0, vy = c.keeps_velocity ? 0x20000 : 0;
    EXPECT_EQ(velocity(), (std::vector<int>{vx, vy, 0})) << c.mode;
    EXPECT_EQ(position(), (std::vector<int>{q12(32) + vx, vy, 0})) << c.mode;
    // The root is taken in place, and the switch is off again afterwards.
    EXPECT_TRUE(args_of(engine_call(kSqrtTruncated)).empty());
    EXPECT_FALSE(world().core.computes_in_place);
  }

  // One unit further, mode 0 sets out at the speed along the way there. The
  // direction's sine rounds at the caller's (double) precision, whatever the
  // kit's own flag says: a quarter turn is 4095, not 4096.
  a.put<std::uint16_t>(kActor + 0x1A4, 0);
  a.put_i32s(kActor + 8, {0, 0, 0});
  target(q12(33), 0, 0);
  // The precision is set to 0 and read back at the end, because the update may calculate at
  // another precision but has to leave this field as it found it.
  world().core.math.precision = 0;
  update();
  EXPECT_EQ(flags() & 1, 1u);
  // 32 x 4095 is 131040, where an exact quarter turn would give 131072. With a start at the
  // origin, one step makes the position equal to the velocity.
  EXPECT_EQ(velocity(), (std::vector<int>{32 * 4095, 0, 0}));
  EXPECT_EQ(position(), velocity());
  EXPECT_EQ(world().core.math.precision, 0);
}

TEST_F(Platforms, TheTurnRateFallsWithDistanceToNothingBeyond8160Units) {
  struct Case {
    int units;
    bool turns;
  };
  // 8160 and 8161 sit on either side of the cutoff, so the pair catches a comparison that is off
  // by one.
  for (const Case c : {Case{100, true}, Case{8160, true}, Case{8161, false}, Case{9000, false}}) {
    a.put<std::uint16_t>(kActor + 0x1A4, 2);
    no_decay();
    a.put_i32s(kActor + 8, {0, 0, 0});
    a.put_i16s(kActor + 0x14, {0, 0, 0});
    // The spin change starts at 7 on each axis. The zeros expected beyond the cutoff therefore
    // prove that the update wrote them, not that it skipped the fields.
    a.put_i16s(kActor + 0x76, {7, 7, 7});
    target(q12(c.units), 0, 0);
    update();
    const std::vector<int> change = a.i16s(kActor + 0x76, 2);
    EXPECT_EQ(change[1] != 0, c.turns) << c.units;
    if (!c.turns) {
      EXPECT_EQ(change, (std::vector<int>{0, 0})) << c.units;
    }
    // The platform is pulled towards the target all the same.
    EXPECT_GT(a.i32(kActor + 0x58), q12(31)) << c.units;
    // The target lies at the platform's own height, so no pitch may build up at any distance.
    EXPECT_EQ(a.i16(kActor + 0x14), 0) << c.units;
  }
}

TEST_F(Platforms, Mode1BanksIntoTheTurnOnlyWithItsBankBit) {
  // A target to +x is a quarter turn to the right of the heading 0: half of
  // it, the other way, is the bank, towards which the roll spin turns.
  for (const bool bank : {true, false}) {
    a.put<std::uint16_t>(kActor + 0x1A4, 1);
    a.put_i32s(kActor + 8, {0, 0, 0});
    a.put_i16s(kActor + 0x14, {0, 0, 0});
    a.put_i16s(kActor + 0x70, {0, 0, 5});
    a.put_i16s(kActor + 0x76, {0, 0, 0});
    // The whole flag word is written first and target() adds bit 0 afterwards, giving 0x21 with
    // the bank and 0x01 without.
    put_u32(kActor + 0x178, bank ? 0x20 : 0);
    target(q12(500), 0, 0);
    update();
    // A full turn is 4096, so the quarter turn is 1024 and the bank 512, of which an eighth, 64,
    // is the change in roll spin. The roll spin of 5 set above does not enter the result.
    EXPECT_EQ(a.i16(kActor + 0x7A), bank ? 512 >> 3 : 0) << bank;
  }
  // Without a target mode 1 rolls back to level.
  put_u32(kActor + 0x178, 0);
  // A roll of 4000 is 96 short of a full turn, so the short way back to level is forward, and the
  // expected change is 96 >> 3 = 12.
  a.put_i16s(kActor + 0x14, {0, 0, 4000});
  a.put_i16s(kActor + 0x76, {0, 0, 0});
  update();
  EXPECT_EQ(a.i16(kActor + 0x7A), 96 >> 3);
}

TEST_F(Platforms, ATimedMoveOfNStepsTwoTicksEachAsTheClockAllows) {
  struct Case {
    std::uint32_t length, ticks, steps, done;
  };
  // The cases fit a step numbered k from 0 that is due once more than 2k ticks have passed. After
  // 4 ticks steps 0 and 1 are due, after 5 ticks step 2 as well. One update catches up on all the
  // steps that are due, but the count that reaches the length moves nothing: length 5 gives 4
  // movements, and length 1 gives none.
  for (const Case c : {Case{1, 100, 0, 1}, Case{5, 100, 4, 5}, Case{5, 4, 2, 2}, Case{5, 5, 3, 3}}) {
    a.put<std::uint16_t>(kActor + 0x1A4, 0);
    a.put_i32s(kActor + 8, {0, 0, 0});
    a.put_i32s(kActor + 0x4C, {q12(3), 0, 0});
    a.put_i16s(kActor + 0x70, {5, 0, 0});
    a.put_i16s(kActor + 0x14, {0, 0, 0});
    put_u32(kActor + 0x1C0, c.length);
    put_u32(kActor + 0x1DC, 0);
    put_u32(kActor + 0x1E0, 1000);
    put_u32(kGameplayClock, 1000 + c.ticks);
    update();
    EXPECT_EQ(a.i32(kActor + 8), q12(3) * static_cast<int>(c.steps)) << c.length << " " << c.ticks;
    EXPECT_EQ(a.i16(kActor + 0x14), 5 * static_cast<int>(c.steps)) << c.length << " " << c.ticks;
    EXPECT_EQ(u32(kActor + 0x1DC), c.done) << c.length << " " << c.ticks;
  }

  // The update after the last step ends the move, and the script goes on a frame later.
  script(Builder(kScript).words({0x42B4, 1, 0x4107}));
  // A done count equal to the length means the move is over. That update clears the length, the
  // count and the start time without running the script, whose first call is seen one update
  // later.
  put_u32(kActor + 0x1C0, 5);
  put_u32(kActor + 0x1DC, 5);
  update();
  EXPECT_EQ(a.i32s(kActor + 0x1C0, 1), (std::vector<int>{0}));
  EXPECT_EQ(u32(kActor + 0x1DC), 0u);
  EXPECT_EQ(u32(kActor + 0x1E0), 0u);
  EXPECT_TRUE(args_of(engine_call(0x4C58B0)).empty());
  update();
  EXPECT_EQ(args_of(engine_call(0x4C58B0)), (std::vector<Words>{{1}}));
}

TEST_F(Platforms, TwoSignalsBeforeAnUpdateCountOnceAndShowForThatFrame) {
  a.put<std::uint16_t>(kActor + 0x68, 1);
  // The second signal sets a bit that is already set, so nothing records that there were two. The
  // update adds one to the count at 0x170, shows the bits at 0x174 for one frame and clears the
  // pending word.
  a.put<std::uint16_t>(kActor + 0x68, u16(kActor + 0x68) | 1);
  update();
  EXPECT_EQ(u8(kActor + 0x170), 1u);
  EXPECT_EQ(u16(kActor + 0x174), 1u);
  EXPECT_EQ(u16(kActor + 0x68), 0u);
  update();
  EXPECT_EQ(u8(kActor + 0x170), 1u);
  EXPECT_EQ(u16(kActor + 0x174), 0u);
}

TEST_F(Platforms, ScaleCountersGravityAndAnUnknownMode) {
  a.put_i16s(kActor + 0x28, {4096, 4096, 4096});
  // Each axis has its own counter of remaining updates. The second axis has a delta of 100 but a
  // counter of 0, so it keeps 4096, and its counter must not drop below zero.
  a.put_i16s(kActor + 0x1E4, {2, 0, 1});
  a.put_i16s(kActor + 0x1EA, {100, 100, -50});
  a.put<std::uint8_t>(kActor + 0x16E, 1);
  a.put_i32s(0x56B770, {0, 0x8000, 0});
  update();
  EXPECT_EQ(a.i16s(kActor + 0x28, 3), (std::vector<int>{4196, 4096, 4046}));
  EXPECT_EQ(a.i16s(kActor + 0x1E4, 3), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(a.i32(kActor + 0x5C), 0x8000);
  EXPECT_EQ(a.i32(kActor + 0x50), 0x8000);  // mode 0: one direct step

  // Mode 3 asserts and moves nothing.
  a.put<std::uint16_t>(kActor + 0x1A4, 3);
  // The first update already gave the platform a velocity, so the position is taken here and not
  // assumed to be the origin.
  const std::vector<int> before = position();
  forget_calls();
  update();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536FB0}));
  EXPECT_EQ(u32(0x568638), 906u);
  EXPECT_EQ(a.memory.cstring(0x56881C, 16), "platform");
  EXPECT_EQ(position(), before);
}

TEST_F(Platforms, TheLoopingSoundFollowsEveryPeriodFramesAndPeriod0Faults) {
  put_u32(kActor + 0x204, 12);
  struct Case {
    std::int32_t period;
    std::size_t refreshes;
  };
  // A refresh is due when the frame number divides evenly by the period. Over frames 0 to 3 that
  // gives four for period 1, and two, at frames 0 and 3, for period 3.
  for (const Case c : {Case{-1, 0}, Case{1, 4}, Case{3, 2}}) {
    put_u32(kActor + 0x208, static_cast<std::uint32_t>(c.period));
    forget_calls();
    for (std::uint32_t frame = 0; frame < 4; ++frame) {
      put_u32(0x56A8D4, frame);
      update();
    }
    EXPECT_EQ(args_of(engine_call(kModifyPos)).size(), c.refreshes) << c.period;
    if (c.refreshes != 0) {
      EXPECT_EQ(args_of(engine_call(kModifyPos)).front(), (Words{12, kActor + 8}));
    }
  }
  put_u32(kActor + 0x208, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().platform_update(kActor); }),
            "division fault in the world objects");
  EXPECT_FALSE(world().core.computes_in_place);  // restored on the way out of the fault
}

TEST_F(Platforms, ABouncyPlatformIsSteppedByItsBounceAlone) {
  script(Builder(kScript).words({0x42B4, 1, 0x4107}));
  // Bit 4 selects the bounce. The script, the target and a sound period of 1 are all set up as
  // well, so that each stage the bounce has to bypass would leave a trace if it ran.
  put_u32(kActor + 0x178, 0x11);
  put_u32(kActor + 0x208, 1);
  target(q12(100), 0, 0);
  update();
  EXPECT_EQ(args_of(engine_call(kBouncyAi)), (std::vector<Words>{{kActor}}));
  for (const std::uint32_t address : {0x401520u, kPlatformPhysics, kModifyPos}) {
    EXPECT_TRUE(args_of(engine_call(address)).empty()) << std::hex << address;
  }
  EXPECT_EQ(position(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Platforms, HitsCountAndABreakablePlatformFlashesOrDiesAndShatters) {
  struct Case {
    std::uint32_t breakable;
    int points, damage, left;
    bool flash, dies;
  };
  // Points are lost only by a breakable platform that still has some. 10 - 3 leaves 7 and flashes,
  // while 3 - 3 = 0 and 2 - 5 = -3 both die, the negative result being stored unclamped. A
  // platform already at 0 ignores the damage, so it cannot die twice. The hit count rises in every
  // case, and the hit returns 1.
  for (const Case c : {Case{0, 10, 3, 10, false, false}, Case{1, 10, 3, 7, true, false},
                       Case{1, 3, 3, 0, false, true}, Case{1, 2, 5, -3, false, true},
                       Case{1, 0, 3, 0, false, false}}) {
    a.put<std::uint16_t>(kActor + 0x1A2, static_cast<std::uint16_t>(c.breakable));
    a.put<std::int16_t>(kActor + 0xB4, static_cast<std::int16_t>(c.points));
    a.put<std::uint8_t>(kActor + 0x16F, 255);
    forget_calls();
    EXPECT_EQ(method(kPlatformHit, kActor, static_cast<std::uint32_t>(c.damage), 0u, 0u), 1u);
    EXPECT_EQ(u8(kActor + 0x16F), 0u);  // the count wraps
    EXPECT_EQ(a.i16(kActor + 0xB4), c.left) << c.points;
    const std::vector<Words> flash{{kActor, 3, 255, 255, 255}}, shatter{{kActor, 0, 1}}, none;
    EXPECT_EQ(args_of(engine_call(0x47FE90)), c.flash ? flash : none) << c.points;
    EXPECT_EQ(die_calls(), c.dies ? 1u : 0u) << c.points;
    EXPECT_EQ(args_of(engine_call(0x4AF0B0)), c.dies ? shatter : none) << c.points;
  }
}

}  // namespace
}  // namespace plankrun::testing
