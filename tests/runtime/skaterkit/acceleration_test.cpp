// The push of a grounded skater by retail address: the chained endings, the
// cooldown, the push starts from the button and the controller word, and
// the push frames of the push animations.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;
namespace fp = runtime::framepacing;

// Each test sets skater fields, runs one or more updates and reads back the fields and the logged
// engine calls. The routine at kUpdate is the one under test; the others are engine routines whose
// calls are compared, except kProfile, which the fixture answers. Fields keep their values between
// updates, so the tests clear or set again what an earlier update may have changed, above all the
// cooldown.
constexpr std::uint32_t kUpdate = 0x49B010;
constexpr std::uint32_t kProfile = 0x48F3A0;
constexpr std::uint32_t kRequestStart = 0x4903F0;
constexpr std::uint32_t kRequestDefaultEnd = 0x490420;
constexpr std::uint32_t kSfx = 0x4AD620;

// The constants from here to kNormal are offsets into the skater; those from kAutokick on are
// guest addresses of their own.
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kAccel = 0x58;
// The frame and the animation are neighbouring 16-bit values, so they are written with set_half; a
// full word write to the frame would also change the animation.
constexpr std::uint32_t kFrameField = 0xF4;
constexpr std::uint32_t kAnimation = 0xF6;
constexpr std::uint32_t kDone = 0x107;
constexpr std::uint32_t kPlayback = 0x108;
constexpr std::uint32_t kPlayer = 0x2CC4;
constexpr std::uint32_t kPad = 0x2CCC;
constexpr std::uint32_t kSpeedLimit = 0x2DC8;
constexpr std::uint32_t kManual = 0x2DD4;
constexpr std::uint32_t kHighSpeed = 0x2DD8;
constexpr std::uint32_t kBrake = 0x2DF8;
constexpr std::uint32_t kSharp = 0x2E78;
constexpr std::uint32_t kTurned = 0x2E7C;
constexpr std::uint32_t kCooldown = 0x2F2C;
constexpr std::uint32_t kSoundPending = 0x30A8;
constexpr std::uint32_t kSoundId = 0x30AC;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kPushVector = 0x3118;
constexpr std::uint32_t kNormal = 0x3128;
constexpr std::uint32_t kAutokick = 0x56A3D8;
constexpr std::uint32_t kSwap = 0x56A854;
constexpr std::uint32_t kWholeFrames = 0x56A940;
constexpr std::uint32_t kButtons = 0x360000;

class AccelerationTest : public SkaterFixture {
 protected:
  AccelerationTest() {
    set(kPad, kButtons);
    // Forward and the push vector point opposite ways, so a push along forward shows up below as a
    // positive z acceleration.
    set_vector(kSkater + kForward, {0, 0, -4096});
    set_vector(kSkater + kPushVector, {0, 0, 4096});
    set_half(kNormal + 2, -4096);  // the ground normal (0, -4096, 0)
    set(kSpeedLimit, 100000);
    // The speed limit set by a push start is worked out from this answer, so it has to be known.
    answer(kProfile, 10);
  }
  // The pacing record is global, and a test that turns fine_steps on would otherwise pass it on to
  // the next one.
  ~AccelerationTest() override { fp::pacing() = fp::PacingRecord{}; }
  void update() {
    forget_calls();
    // The acceleration is cleared before each call, so accel() holds what this one update left and
    // no sum over several.
    set_vector(kSkater + kAccel, {0, 0, 0});
    call_member(kUpdate, kSkater);
  }
  void push_button(bool held) { a.put<std::uint8_t>(kButtons + 0x10, held ? 1 : 0); }
  Triple accel() const { return vector(kSkater + kAccel); }
};

TEST_F(AccelerationTest, EndingAnimationsChainEvenInTheAir) {
  set(kState, 1);
  set_byte(kDone, 1);
  set_half(kAnimation, 1);
  update();
  // The animation field is set by hand for each link of the chain: 1 asks for animation 3, and 94
  // asks for animation 0.
  EXPECT_EQ(engine_calls(kRequestStart), (std::vector<Words>{{kSkater, 3, 0x2531}}));
  EXPECT_EQ(field(kPlayback), 0x14000u);
  set_half(kAnimation, 94);
  update();
  EXPECT_EQ(engine_calls(kRequestStart), (std::vector<Words>{{kSkater, 0, 0x2537}}));
  set(kManual, 1);
  update();
  EXPECT_TRUE(call_names().empty()) << "a manual does nothing";
  set(kManual, 0);
  set(kBrake, 2);
  update();
  EXPECT_TRUE(call_names().empty()) << "braking does nothing";
}

TEST_F(AccelerationTest, CooldownCountsWholeFrames) {
  struct Case {
    bool fine;
    std::uint32_t whole;
    std::int32_t before, after;
  };
  // Without fine steps each update takes one off. With them the count drops by kWholeFrames, so 5
  // stays 5 at 0 and becomes 3 at 2. It stops at zero: 1 less 2 gives 0.
  const Case cases[] = {{false, 0, 5, 4}, {true, 0, 5, 5}, {true, 2, 1, 0}, {true, 2, 5, 3}, {false, 0, 0, 0}};
  for (const Case& c : cases) {
    fp::pacing().fine_steps = c.fine;
    put_u32(kWholeFrames, c.whole);
    set(kCooldown, static_cast<std::uint32_t>(c.before));
    update();
    EXPECT_EQ(ifield(kCooldown), c.after) << c.before << " " << c.whole;
  }
}

TEST_F(AccelerationTest, ButtonStartsAPushFromIdle) {
  push_button(true);
  set_half(kAnimation, 5);
  update();
  // Point 7 starts the push (base 170); point 9 then starts it again (base 220).
  EXPECT_EQ(engine_calls(kRequestDefaultEnd), (std::vector<Words>{{kSkater, 1, 0, 0x2570}, {kSkater, 1, 0, 0x25E5}}));
  // The second start decides the limit: (10 + 220) * 184320 / 280 = 151405, where base 170 would
  // have given 118491. The 10 is the profile answer from the fixture.
  EXPECT_EQ(ifield(kSpeedLimit), ((10 + 220) * 0x2D000) / 280);
  EXPECT_EQ(ifield(kCooldown), 20);
  EXPECT_EQ(field(kSoundPending), 1u);
  EXPECT_EQ(field(kPlayback), 0x14000u);
}

TEST_F(AccelerationTest, ControllerWordPushesWithoutTheButton) {
  set(kPlayer, 1);
  // There is one word per player, 4 bytes apart, so this one is player 1's. The button is left up.
  put_u32(kAutokick + 4, 1);
  set_half(kAnimation, 0);
  update();
  EXPECT_EQ(engine_calls(kRequestDefaultEnd), (std::vector<Words>{{kSkater, 1, 0, 0x2570}}));
  // Game mode 7 swaps the player: player 0's word is read.
  put_u32(kGameMode, 7);
  // Player 0's word was not set, so no push may start. The cooldown is cleared so that it cannot
  // be the reason.
  put_u32(kSwap, 1);
  set(kCooldown, 0);
  update();
  EXPECT_TRUE(engine_calls(kRequestDefaultEnd).empty());
}

TEST_F(AccelerationTest, FastOrAgainstThePushResetsTheCooldown) {
  push_button(true);
  set(kSpeedLimit, 50000);
  set_half(kAnimation, 2);
  // Speed 29952 > 50000 / 2 moving along the push vector: the cooldown only.
  set_vector(kSkater + kVelocity, {0, 0, 30000});
  // Half the limit is 25000, which 29952 exceeds, so the cooldown goes to 20 without any animation
  // request.
  update();
  EXPECT_TRUE(engine_calls(kRequestDefaultEnd).empty());
  EXPECT_EQ(ifield(kCooldown), 20);
  // Moving against it (P < -0x4CC): the speed test does not hold and point 9 starts nothing.
  set(kCooldown, 0);
  set_half(kAnimation, 5);
  set_vector(kSkater + kVelocity, {0, 0, -30000});
  // The speed is as high as before; only the direction against the push vector differs, and that
  // lets point 7 through.
  update();
  EXPECT_EQ(engine_calls(kRequestDefaultEnd), (std::vector<Words>{{kSkater, 1, 0, 0x2570}}));
  // Sharp turn and turned skip point 7 but not point 9.
  set(kCooldown, 0);
  set(kSharp, 1);
  set(kTurned, 1);
  set_vector(kSkater + kVelocity, {0, 0, 0});
  update();
  EXPECT_EQ(engine_calls(kRequestDefaultEnd), (std::vector<Words>{{kSkater, 1, 0, 0x25E5}}));
}

TEST_F(AccelerationTest, PushFramesAccelerateAlongForward) {
  struct Case {
    std::int16_t animation;
    std::int16_t frame;
    bool button;
    std::uint32_t state;
    Triple accel;
  };
  set(kCooldown, 10);
  // Animation 2 pushes from frame 11, not 10. Animation 94 pushes at 16 but not at 15 or 20.
  // Animation 3 still pushes at frame 15 with the button up and no longer at 16, while animation 9
  // pushes only with the button held. The last row is animation 2 in state 1, where nothing is
  // added.
  const Case cases[] = {
      {2, 10, true, 0, {0, 0, 0}},          {2, 11, true, 0, {0, 0, 8 * 4096}}, {3, 15, false, 0, {0, 0, 4 * 4096}},
      {3, 16, true, 0, {0, 0, 0}},          {94, 16, true, 0, {0, 0, 8 * 4096}}, {94, 20, true, 0, {0, 0, 0}},
      {94, 15, true, 0, {0, 0, 0}},         {9, 0, true, 0, {0, 0, 4096}},      {9, 0, false, 0, {0, 0, 0}},
      {2, 12, true, 1, {0, 0, 0}},
  };
  // One count goes off per update, so the cooldown of 10 is still at least 1 going into the tenth
  // case.
  for (const Case& c : cases) {
    set_half(kAnimation, c.animation);
    set_half(kFrameField, c.frame);
    push_button(c.button);
    set(kState, c.state);
    update();
    EXPECT_EQ(accel(), c.accel) << c.animation << " frame " << c.frame;
  }
  // At the speed limit no push.
  set(kState, 0);
  set_half(kAnimation, 2);
  set_half(kFrameField, 12);
  set(kSpeedLimit, 4096);
  // The speed equals the limit here, so reaching it is enough to stop the push.
  set_vector(kSkater + kVelocity, {0, 0, 4096});
  update();
  EXPECT_EQ(accel(), (Triple{0, 0, 0}));
}

TEST_F(AccelerationTest, PushSoundOnceFromFrameEleven) {
  // The cooldown of 10 outlasts the three updates. A push start would set kSoundPending again, as
  // the button test shows, and spoil the check that the sound plays once.
  push_button(true);
  set(kCooldown, 10);
  set(kSoundPending, 1);
  set_half(kAnimation, 2);
  set_half(kFrameField, 10);
  update();
  EXPECT_TRUE(engine_calls(kSfx).empty());
  set_half(kFrameField, 11);
  update();
  EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{34, 0x2000, 0}}));
  // The frame is still 11, so the cleared pending word is what keeps the sound from playing again.
  update();
  EXPECT_TRUE(engine_calls(kSfx).empty()) << "played once";
  EXPECT_EQ(field(kSoundId), 34u);
  EXPECT_EQ(field(kSoundPending), 0u);
}

}  // namespace
}  // namespace plankrun::testing
