// Brake mode by retail address: the gate, the braking input, the threshold
// from the ground's slope with the slowdown or the stop, and the brake mode's
// steps with their animations, sounds, dust and push cooldown.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kBrake = 0x49DF00;
constexpr std::uint32_t kTransition = 0x4900B0, kRequestStart = 0x4903F0, kRequestRange = 0x490450;
constexpr std::uint32_t kRequestFull = 0x490480, kRnd = 0x4C9340, kSfx = 0x4AD620, kDustReset = 0x431260;
constexpr std::uint32_t kMode = 0x2DF8, kCooldown = 0x2F2C, kState = 0x30B8, kVelocity = 0x4C;
constexpr std::uint32_t kNormalY = 0x312A, kStickX = 0x31A1, kStickY = 0x31A2, kHighSpeed = 0x2DD8;
// Some of these fields sit side by side: 0xF4 and 0xF6 are halves, 0x100 and 0x101 are signed
// bytes. A full-word set() on one would overwrite its neighbour, hence set_half and a.put in the
// tests.
constexpr std::uint32_t kFrame = 0xF4, kAnimation = 0xF6, kStep = 0x100, kEnd = 0x101, kDone = 0x107;
constexpr std::uint32_t kStart = 0x114, kTerrain = 0x30B0, kBailFlag = 0x2F64;
constexpr std::int32_t kSpeedJustAbove = 41024;  // 64 x 641: above the flat threshold 40960
constexpr std::int32_t kFast = 198400;           // 64 x 3100: above 0x2FFFF

struct Brake : ContactFixture {
  Brake() {
    put_u32(kFrameStep, 256);
    set_half(kNormalY, -4096);
    set(kCooldown, 9);
  }
  // Writes the press byte of one pad entry; 0x80 is action 8. Passing false matters in the table
  // tests, since a press stays in memory until it is written over.
  void hold(std::uint32_t record, bool on = true) { a.put<std::uint8_t>(kPad + record, on ? 1 : 0); }
  void brake_button() { hold(0xB0); }
  void speed(std::int32_t vx) { set_vector(kSkater + kVelocity, {vx, 0, 0}); }
  // Runs one frame. Recorded calls are dropped first, but fields, pad presses and answers set
  // beforehand stay in force, so a run continues from what the last one left.
  void run() {
    forget_calls();
    method(kBrake, kSkater);
  }
};

TEST_F(Brake, TheThresholdFollowsTheSlopeAndStopsOnlyOnLevelEnoughGround) {
  struct Case {
    std::int16_t ny;
    std::int32_t vx;
    bool stops;
    std::int32_t after;  // velocity x after the frame
  };
  // The speeds are multiples of 64 on either side of F. At 41024 on the flat, 41024 / 16 = 2564
  // comes off and leaves 38460. The speed 64 is far below F, so in the last rows the slope alone
  // decides: 2710 stops, 2709 does not.
  const Case cases[] = {
      {-4096, 40960, true, 0},                     // S 40960 = F: stop
      {-4096, 41024, false, 41024 - 41024 / 16},   // above F: 1/16 of the velocity off
      {-2048, 60480, false, 60480},                // F 60494, but too steep to stop
      {-2048, 60544, false, 60544 - 60544 / 16},   // above 60494
      {-2709, 64, false, 64},                      // steeper than 2710: never stops
      {-2710, 64, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ny << " " << c.vx);
    set_half(kNormalY, c.ny);
    set(kState, 0);
    set(kMode, 4);  // waiting for release: the mode step adds nothing
    speed(c.vx);
    brake_button();
    run();
    EXPECT_EQ(engine_calls(kTransition), c.stops ? (std::vector<Words>{{kSkater, 7, 11350}}) : std::vector<Words>{});
    EXPECT_EQ(vector(kSkater + kVelocity), (Triple{c.after, 0, 0}));
  }
}

TEST_F(Brake, TheStickBrakesAtItsOwnRate) {
  struct Case {
    std::uint8_t stick_y, stick_x;
    bool button, side;
    std::int32_t after;
  };
  // q fits the stick byte divided by 16, rounded down: 127 / 16 = 7 takes 3584 off 65536, and q =
  // 1 takes 512. As a signed byte 0x80 is -128, so the button's rate applies and takes 4096. The
  // start speed is above the flat threshold, so no row ends in a stop.
  const Case cases[] = {
      {0x7F, 0, false, false, 65536 - 65536 * 7 / 128},  // q = 7
      {0x10, 0, false, false, 65536 - 65536 * 1 / 128},  // q = 1
      {0x80, 0, true, false, 65536 - 65536 / 16},        // a byte at or below 0: 1/16
      {0x10, 1, false, false, 65536},                    // the stick sideways: no braking
      {0, 0, true, true, 65536},                         // the button with action 8: no braking
      {0x10, 0, true, true, 65536 - 65536 / 128},        // unless the stick brakes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.stick_y} << " " << int{c.stick_x});
    a.put<std::uint8_t>(kSkater + kStickY, c.stick_y);
    a.put<std::uint8_t>(kSkater + kStickX, c.stick_x);
    hold(0xB0, c.button);
    hold(0x80, c.side);
    set(kMode, 4);
    speed(65536);
    run();
    EXPECT_EQ(ifield(kVelocity), c.after);
  }
}

// The table steps through the modes one frame per row. Idle 0 goes to hard braking 1 or gentle
// braking 5; these turn their animation back in 3 and 6, both end in 4, and 4 returns to 0 only
// once the brake is released, so one long press does not start a second braking.
TEST_F(Brake, TheBrakeModeSteps) {
  enum Request { kNone, kHard, kGentle, kRange, kFull, kIdle };
  struct Case {
    const char* what;
    std::uint32_t mode;
    bool braking;
    std::int32_t vx;
    std::int16_t frame, animation;
    std::uint8_t done;
    std::uint32_t high_speed;
    std::uint32_t next_mode;
    Request request;
    bool turns_back, holds;
  };
  // From idle, speed 198400 or the high-speed flag picks hard braking, and 41024 without the flag
  // picks gentle. Animation 95 for hard and 93 for gentle suppress the request, yet the mode still
  // advances. The two gentle rows at 41024 differ only in the frame: frame 1 turns back, frame 0
  // goes on.
  const Case cases[] = {
      {"idle, released", 0, false, kFast, 0, 0, 0, 0, 0, kNone, false, false},
      {"idle, slow", 0, true, 64, 0, 0, 0, 0, 0, kNone, false, true},
      {"idle, fast", 0, true, kFast, 0, 0, 0, 0, 1, kHard, false, true},
      {"idle, high-speed flag", 0, true, kSpeedJustAbove, 0, 0, 0, 1, 1, kHard, false, true},
      {"idle, gentle", 0, true, kSpeedJustAbove, 0, 0, 0, 0, 5, kGentle, false, true},
      {"idle, gentle in animation 93", 0, true, kSpeedJustAbove, 0, 93, 0, 0, 5, kNone, false, true},
      {"idle, hard in animation 95", 0, true, kFast, 0, 95, 0, 0, 1, kNone, false, true},
      {"hard, released", 1, false, kFast, 0, 0, 0, 0, 3, kNone, true, true},
      {"hard, still fast", 1, true, kSpeedJustAbove, 0, 0, 0, 0, 1, kNone, false, true},
      {"inert", 2, true, kFast, 0, 0, 0, 0, 2, kNone, false, false},
      {"turning back, playing", 3, false, 0, 0, 0, 0, 0, 3, kNone, false, true},
      {"turning back, done", 3, false, 0, 0, 0, 1, 0, 4, kRange, false, true},
      {"turning back fast, done", 3, false, 0, 0, 0, 1, 1, 4, kFull, false, true},
      {"waiting, held", 4, true, 0, 0, 0, 0, 0, 4, kNone, false, false},
      {"waiting, released", 4, false, 0, 0, 0, 0, 0, 0, kNone, false, false},
      {"gentle, released", 5, false, kFast, 0, 0, 0, 0, 6, kNone, true, true},
      {"gentle, slowed", 5, true, kSpeedJustAbove, 1, 0, 0, 0, 6, kNone, true, true},
      {"gentle, still fast", 5, true, kSpeedJustAbove, 0, 0, 0, 0, 5, kNone, false, true},
      {"gentle turning back, done", 6, false, 0, 0, 0, 1, 0, 4, kIdle, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(kState, 0);
    set(kMode, c.mode);
    set_half(kNormalY, -4096);  // flat: F is 40960
    speed(c.vx);
    hold(0xB0, c.braking);
    set_half(kFrame, c.frame);
    set_half(kAnimation, c.animation);
    a.put<std::uint8_t>(kSkater + kDone, c.done);
    set(kHighSpeed, c.high_speed);
    // Start, end and step get distinct values so that turning back shows as a swap: start 12, end
    // 3 and step -1 run the same frames in reverse.
    set_half(kStart, 3);
    a.put<std::int8_t>(kSkater + kEnd, 12);
    a.put<std::int8_t>(kSkater + kStep, 1);
    set(kCooldown, 9);
    run();
    EXPECT_EQ(field(kMode), c.next_mode);
    // A frame that holds off pushing writes 2 to the cooldown; the seeded 9 still in place shows
    // that the mode left it alone.
    EXPECT_EQ(field(kCooldown), c.holds ? 2u : 9u);
    const std::vector<Words> none;
    EXPECT_EQ(engine_calls(kRequestStart), c.request == kHard     ? (std::vector<Words>{{kSkater, 131, 11376}})
                                           : c.request == kGentle ? (std::vector<Words>{{kSkater, 49, 11370}})
                                           : c.request == kIdle   ? (std::vector<Words>{{kSkater, 0, 11460}})
                                                                  : none);
    EXPECT_EQ(engine_calls(kRequestRange), c.request == kRange ? (std::vector<Words>{{kSkater, 8, 19, 0, 11448}}) : none);
    EXPECT_EQ(engine_calls(kRequestFull),
              c.request == kFull ? (std::vector<Words>{{kSkater, 8, 19, 26, 19, 11450}}) : none);
    EXPECT_EQ(half(kStart), c.turns_back ? 12 : 3);
    EXPECT_EQ(a.get<std::int8_t>(kSkater + kEnd), c.turns_back ? 3 : 12);
    EXPECT_EQ(a.get<std::int8_t>(kSkater + kStep), c.turns_back ? -1 : 1);
    if (c.turns_back) {
      EXPECT_EQ(a.get<std::uint8_t>(kSkater + kDone), 0u);
    }
  }
}

TEST_F(Brake, HardBrakingEndsWithASoundAndDust) {
  for (const auto& [random, sound] : {std::pair{63u, 177u}, {64u, 176u}}) {
    set(kState, 0);
    set(kMode, 1);
    set(kTerrain, 3);
    // Steeper than the 2710 limit, so the skater cannot stop, and the threshold is higher than on
    // the flat. Hard braking therefore ends through its mode step, although the brake is still
    // held.
    set_half(kNormalY, -2000);
    set_half(kFrame, 1);
    speed(kSpeedJustAbove);
    brake_button();
    answer(kRnd, random);
    run();
    EXPECT_EQ(field(kMode), 3u);
    EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{sound, 0x2000, 0}}));
    EXPECT_EQ(engine_calls(kDustReset), (std::vector<Words>{{kSkater + 0x2C14, 3, 2}}));
  }
  // Gentle braking slowed at frame 5 or later plays sound 2.
  for (const std::int16_t frame : {4, 5}) {
    set(kMode, 5);
    // Slope, held brake and speed carry over from the loop above, so the frame alone decides
    // whether the sound plays.
    set_half(kFrame, frame);
    run();
    EXPECT_EQ(engine_calls(kSfx), frame >= 5 ? (std::vector<Words>{{2, 0x2000, 0}}) : std::vector<Words>{});
  }
}

TEST_F(Brake, TheGateAndTheReleaseLeaveTheStop) {
  set(kState, 7);
  set(kMode, 5);
  set(kBailFlag, 1);
  // The bail flag closes the gate: mode 5 is dropped to 0, and because the state is 7, the stop,
  // the skater is also sent back to state 0.
  run();
  EXPECT_EQ(engine_calls(kTransition), (std::vector<Words>{{kSkater, 0, 11279}}));
  EXPECT_EQ(field(kMode), 0u);

  set(kBailFlag, 0);
  set(kMode, 4);
  // The recorded transition does not change the state field, so the skater is still in state 7.
  // The last word, 11297 against 11279, tells this release from the exit through the gate.
  run();  // stopped, brake released
  EXPECT_EQ(engine_calls(kTransition), (std::vector<Words>{{kSkater, 0, 11297}}));

  set(kState, 3);
  set(kMode, 2);
  run();  // not on the ground
  EXPECT_TRUE(engine_calls(kTransition).empty());
  EXPECT_EQ(field(kMode), 0u);
}

TEST_F(Brake, AnUnknownModeIsReportedWithoutAHold) {
  set(kMode, 9);
  // Mode 9 is outside the modes 0 to 6. The assertion is recorded and the routine still returns,
  // so the untouched cooldown can be checked.
  run();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536EE8}));
  EXPECT_EQ(u32(0x568638), 11473u);
  EXPECT_EQ(field(kCooldown), 9u);
}

}  // namespace
}  // namespace plankrun::testing
