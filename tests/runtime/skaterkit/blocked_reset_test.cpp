// The bail's hold on the skater's drive (the upward clamp, the slowdown and
// the press count that speeds up the bail animation), the nollie toggle of a
// grounded skater, and the orientation angles from the rotation matrix.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/contact_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

// The first three are run through method() with the skater; the two on the next line are callees
// whose recorded calls are compared. Nearly all the rest are byte offsets into the skater.
constexpr std::uint32_t kBlockedReset = 0x49D8A0, kNollieFlip = 0x49E570, kAngles = 0x49C8D0;
constexpr std::uint32_t kAnimationStart = 0x480730, kMatrixAngles = 0x4657C0;
constexpr std::uint32_t kBailFlag = 0x2F64, kState = 0x30B8, kPreviousState = 0x30C0, kBailArgument = 0x2F60;
constexpr std::uint32_t kVelocity = 0x4C, kAcceleration = 0x58, kLaunch = 0x2DDC, kArmed = 0x2DE0;
// The ring is 32 records of 8 bytes, 0x100 in all, so the write index at 0x2B14 comes directly
// after its last record.
constexpr std::uint32_t kDivisor = 0x2C10, kHistory = 0x2A14, kWriteIndex = 0x2B14, kSpeed = 0x108;
constexpr std::uint32_t kNollie = 0x31F4, kNollieWord = 0x31F0, kNollieTakeOff = 0x31F8, kSwitchTakeOff = 0x31FC;
constexpr std::uint32_t kHighSpeed = 0x2DD8, kManual = 0x2DD4, kAnimation = 0xF6, kFrame = 0xF4;
// kStep and kEnd are single signed bytes, whereas kFrame is 16 bits wide. kTrigger is the
// exception among these offsets: it counts from kPad, not from the skater.
constexpr std::uint32_t kStep = 0x100, kEnd = 0x101, kTrigger = 0x51, kMatrix = 0x2E58;

// Sets the numbers the cases are worked from: a clock of 1000 for the age of presses, a
// whole-frame step of 256 for the slowdown, and a speed word of 0x10000, which is also the result
// for no presses.
struct BlockedReset : ContactFixture {
  BlockedReset() {
    put_u32(kClock, 1000);
    put_u32(kFrameStep, 256);
    set(kSpeed, 0x10000);
  }
  // Writes one 8-byte record of the ring: byte 0 fixed at 9, the state in byte 1 (1 for a press, 0
  // for a release) and the time in the word at 4.
  void press(std::uint32_t slot, std::uint8_t state, std::uint32_t time) {
    a.put<std::uint8_t>(kSkater + kHistory + 8 * slot, 9);
    a.put<std::uint8_t>(kSkater + kHistory + 8 * slot + 1, state);
    put_u32(kSkater + kHistory + 8 * slot + 4, time);
  }
};

// The bail flag is left unset while everything a bail would act on is prepared: upward velocity, a
// launch, a divisor and a press one tick old. If the flag were not tested first, at least one of
// these would change.
TEST_F(BlockedReset, OutsideABailNothingChanges) {
  set_vector(kSkater + kVelocity, {100, -200, 300});
  set_vector(kSkater + kAcceleration, {1, 2, 3});
  set(kLaunch, 1);
  set(kDivisor, 10);
  press(0, 1, 999);
  set(kWriteIndex, 1);
  set(kSpeed, 0x12345);
  method(kBlockedReset, kSkater);
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{100, -200, 300}));
  EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{1, 2, 3}));
  EXPECT_EQ(field(kLaunch), 1u);
  EXPECT_EQ(field(kSpeed), 0x12345u);
}

TEST_F(BlockedReset, ABailStopsTheDriveAndUpwardMotionAndSlowsTheSkater) {
  struct Case {
    std::uint32_t argument, state, divisor;
    Triple velocity;
  };
  // Upward is negative y, so the clamp turns -2000 into 0. A divisor of 0 means no slowdown. With
  // 7 the quotients are truncated before they are taken off: 1000 - 142 = 858, -2000 + 285 = -1715
  // and 3000 - 428 = 2572.
  const Case cases[] = {
      {0, 1, 0, {1000, 0, 3000}},        // no bail argument: no upward velocity
      {1, 1, 0, {1000, -2000, 3000}},    // the bail argument keeps it in the air
      {1, 2, 0, {1000, 0, 3000}},        // but not in state 2
      {1, 1, 10, {900, -1800, 2700}},    // c - (c / 10) at a whole frame
      {1, 1, 7, {858, -1715, 2572}},     // c - (c / 7): 142, 285, 428
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.argument << " " << c.state << " " << c.divisor);
    set(kBailFlag, 1);
    set(kBailArgument, c.argument);
    set(kState, c.state);
    set(kDivisor, c.divisor);
    // The call changes velocity and acceleration in place, so each case has to write them again.
    set_vector(kSkater + kVelocity, {1000, -2000, 3000});
    set_vector(kSkater + kAcceleration, {1, 2, 3});
    set(kLaunch, 1);
    set(kArmed, 1);
    method(kBlockedReset, kSkater);
    EXPECT_EQ(vector(kSkater + kVelocity), c.velocity);
    // Only the horizontal drive is stopped; the y acceleration is kept.
    EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{0, 2, 0}));
    EXPECT_EQ(field(kLaunch), 0u);
    EXPECT_EQ(field(kArmed), 0u);
  }
}

// The count walks back from the record before the write index. It passes over releases and
// repeated times, and ends at the first record 20 or more ticks old, or when it has come round to
// the write index.
TEST_F(BlockedReset, RecentDistinctPressesSpeedUpTheBailAnimation) {
  struct Press {
    std::uint32_t slot;
    std::uint8_t state;
    std::uint32_t time;
  };
  struct Case {
    const char* what;
    std::uint32_t write_index;
    std::vector<Press> presses;
    std::int32_t count;
    bool all_recent = false;  // every record pressed at its own recent time
  };
  // With the clock at 1000, a press at 980 is too old and also hides the one at 999 behind it.
  // From write index 1 the walk visits slots 0, 31 and 30. In the last row all 32 records would
  // count, but slot 2, the write index itself, is never read, which leaves 31.
  const Case cases[] = {
      {"three presses", 5, {{4, 1, 999}, {3, 1, 995}, {2, 1, 990}}, 3},
      {"one time counts once", 5, {{4, 1, 999}, {3, 1, 999}, {2, 1, 990}}, 2},
      {"a release does not count", 5, {{4, 0, 999}, {3, 1, 995}}, 1},
      {"clock - 20 stops the count", 5, {{4, 1, 999}, {3, 1, 980}, {2, 1, 999}}, 1},
      {"around the ring", 1, {{0, 1, 999}, {31, 1, 998}, {30, 1, 997}}, 3},
      {"never past the write index", 2, {}, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the whole ring first, as records left by the previous case would otherwise be
    // counted.
    for (std::uint32_t slot = 0; slot < 32; ++slot) {
      press(slot, c.all_recent ? 1 : 0, c.all_recent ? 981 + slot : 0);
    }
    for (const Press& p : c.presses) press(p.slot, p.state, p.time);
    set(kWriteIndex, c.write_index);
    set(kBailFlag, 1);
    method(kBlockedReset, kSkater);
    // Multiplying before dividing matters: two presses give 43690 / 3 = 14563, not twice 7281. The
    // speed is not reset between cases, so this also shows that it is written afresh and does not
    // build up.
    EXPECT_EQ(ifield(kSpeed), c.count * 21845 / 3 + 0x10000);
  }
}

TEST_F(BlockedReset, AWriteIndexPastTheRingStopsTheGame) {
  set(kBailFlag, 1);
  set(kWriteIndex, 32);
  // Valid indices are 0 to 31. The whole message is compared, so the table name, its size and the
  // routine name are all fixed by this test.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().blocked_physics_reset(kSkater); }),
            "index 32 is past the end of press history[32] in Skater_BlockedPhysicsReset");
}

// The press is a byte in the pad record that the method uses up, so trigger() can show afterwards
// whether it was consumed.
struct NollieFlip : ContactFixture {
  void press() { a.put<std::uint8_t>(kPad + kTrigger, 1); }
  std::uint32_t trigger() const { return a.get<std::uint8_t>(kPad + kTrigger); }
};

TEST_F(NollieFlip, APressOnTheGroundTogglesTheNollieWithItsAnimation) {
  set_half(kFrame, 4);
  // The end frame is negative on purpose: the swap moves it from a signed byte to a 16-bit field,
  // and it must still read -3 there.
  a.put<std::int8_t>(kSkater + kEnd, -3);
  a.put<std::int8_t>(kSkater + kStep, 1);
  set(kNollieWord, 5);
  press();
  method(kNollieFlip, kSkater);
  EXPECT_EQ(field(kNollie), 1u);
  EXPECT_EQ(engine_calls(kAnimationStart), (std::vector<Words>{{kSkater, 162, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  EXPECT_EQ(half(kFrame), 4);  // turning it on leaves the frames
  EXPECT_EQ(field(kNollieWord), 5u);
  EXPECT_EQ(trigger(), 0u);

  set(kHighSpeed, 1);
  press();
  forget_calls();
  method(kNollieFlip, kSkater);
  EXPECT_EQ(field(kNollie), 0u);
  EXPECT_EQ(engine_calls(kAnimationStart), (std::vector<Words>{{kSkater, 163, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  EXPECT_EQ(half(kFrame), -3);  // turning it off swaps the frame with the end frame
  EXPECT_EQ(a.get<std::int8_t>(kSkater + kEnd), 4);
  EXPECT_EQ(a.get<std::int8_t>(kSkater + kStep), -1);
  EXPECT_EQ(field(kNollieWord), 0u);

  forget_calls();
  // Works only because the call before has already cleared the trigger byte.
  method(kNollieFlip, kSkater);  // no press: nothing
  EXPECT_TRUE(call_names().empty());
}

// More than the press is lost: a nollie that was on is switched off and its word cleared, without
// an animation.
TEST_F(NollieFlip, OutsideTheGroundOrWithAGateClosedThePressIsDiscarded) {
  struct Case {
    std::uint32_t state, bail, manual;
    std::int16_t animation;
  };
  // States 0 and 7 count as ground, so the last three rows are turned away by the bail, the manual
  // and animation 130 alone.
  for (const Case c : {Case{1, 0, 0, 0}, Case{4, 0, 0, 0}, Case{0, 1, 0, 0}, Case{7, 0, 1, 0}, Case{0, 0, 0, 130}}) {
    set(kState, c.state);
    set(kBailFlag, c.bail);
    set(kManual, c.manual);
    set_half(kAnimation, c.animation);
    set(kNollie, 1);
    set(kNollieWord, 1);
    press();
    forget_calls();
    method(kNollieFlip, kSkater);
    EXPECT_EQ(field(kNollie), 0u) << c.state;
    EXPECT_EQ(field(kNollieWord), 0u);
    EXPECT_EQ(trigger(), 0u);
    EXPECT_TRUE(call_names().empty());
  }
}

// Both the current and the previous state must be ground. State 0 after 1 is the first call after
// leaving the air, and the flags survive it. No press is made, so the clearing does not depend on
// one.
TEST_F(NollieFlip, TheTakeOffFlagsClearOnlyInASteadyGroundState) {
  struct Case {
    std::uint32_t state, previous;
    bool cleared;
  };
  for (const Case c : {Case{0, 0, true}, Case{7, 7, true}, Case{0, 1, false}, Case{1, 1, false}}) {
    set(kState, c.state);
    set(kPreviousState, c.previous);
    set(kNollieTakeOff, 1);
    set(kSwitchTakeOff, 1);
    method(kNollieFlip, kSkater);
    EXPECT_EQ(field(kNollieTakeOff), c.cleared ? 0u : 1u) << c.state << " " << c.previous;
    EXPECT_EQ(field(kSwitchTakeOff), c.cleared ? 0u : 1u);
  }
}

TEST_F(ContactFixture, OrientationAnglesComeFromTheMatrixAndLeaveItAsItWas) {
  // Nine different nonzero values, so that a wrong sign or a misplaced element shows up.
  const std::vector<std::int16_t> m = {4096, 10, -20, 30, 4000, 50, -60, 70, 3900};
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kSkater + kMatrix + 2 * i, m[i]);
  std::vector<std::int16_t> seen;
  // Looks at the matrix while the callee would be running, then writes three 16-bit angles to the
  // address in the first argument, as the callee's answer.
  a.host.during = [&](const SeenCall& call) {
    if (call.name != engine(kMatrixAngles)) return;
    for (std::uint32_t i = 0; i < 9; ++i) seen.push_back(a.get<std::int16_t>(kSkater + kMatrix + 2 * i));
    a.put_i16s(call.args.at(0), {100, -200, 300});
  };
  method(kAngles, kSkater);
  // The second argument is the skater's own matrix and not a copy, so the sign changes made for
  // the call have to be undone afterwards.
  EXPECT_EQ(engine_calls(kMatrixAngles), (std::vector<Words>{{0x7FF00F00, kSkater + kMatrix}}));
  // Elements 1, 4 and 7, the middle column, are negated for the length of the call.
  EXPECT_EQ(seen, (std::vector<std::int16_t>{4096, -10, -20, 30, -4000, 50, -60, -70, 3900}));
  EXPECT_EQ(matrix(kSkater + kMatrix), m);
  EXPECT_EQ(half(0x14), 100);
  EXPECT_EQ(half(0x16), -200);
  EXPECT_EQ(half(0x18), 300);

  // Scripted: two answers laid down as bytes, the first six kept.
  replay();
  // Low half first, the two words read 1, 2, 3 and 0x7FFF. The three angles take six bytes, and
  // the last half is dropped.
  a.services.scripted[engine(kMatrixAngles)] = {0x00020001, 0x7FFF0003};
  method(kAngles, kSkater);
  EXPECT_EQ(half(0x14), 1);
  EXPECT_EQ(half(0x16), 2);
  EXPECT_EQ(half(0x18), 3);
  EXPECT_EQ(matrix(kSkater + kMatrix), m);
}

}  // namespace
}  // namespace plankrun::testing
