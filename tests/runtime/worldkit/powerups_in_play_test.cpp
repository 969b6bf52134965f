// Power-ups in play by retail address: the frame with its view distance and
// the fog, the life with the shrinking bob and the blinking, the glow and its
// colour sets, the physics (spin, the ground search, landing, the bob, the
// view attachment, the ground sprite), taking by type, and the end of a
// power-up with its glow.

#include <gtest/gtest.h>

#include <string>

#include "runtime/mathkit/q12_float.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kUpdate = 0x4A8AC0;
constexpr std::uint32_t kCheckAge = 0x4A8620;
constexpr std::uint32_t kPhysics = 0x4A8300;
constexpr std::uint32_t kTake = 0x4A86F0;
constexpr std::uint32_t kBitNew = 0x403D30;
constexpr std::uint32_t kGlowConstruct = 0x4056C0;
constexpr std::uint32_t kRadialRgb = 0x405C40;
constexpr std::uint32_t kGlowRgb = 0x405B50;
constexpr std::uint32_t kFringeWidth = 0x405AA0;
constexpr std::uint32_t kGroundHeight = 0x4CA140;
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;

constexpr std::uint32_t kPowerup = 0x390000;
constexpr std::uint32_t kBit = 0x3A0000, kGlow = 0x3B0000;
// The two skater blocks share memory: kSkater + 0x306C is the same word as kOtherSkater + 0x206C.
// A field added through one name must not land on a field that is used through the other.
constexpr std::uint32_t kSkater = 0x380000, kOtherSkater = 0x381000;
constexpr std::uint32_t kView = 0x3C0000;
constexpr std::uint32_t kFrameCounter = 0x56A8D4;
constexpr std::uint32_t kPlayers = 0x533F3C;

// The fixture sets up a power-up of type 5 with unlimited life (0xFFFF), a view reach of 1000, one
// player and a frame step of 256, which counts as one. Each test overrides what it is about. Calls
// into the engine and through an object's slots are recorded, so many checks read the calls made
// and not just memory.
class PowerupsInPlay : public TriggerArena {
 protected:
  PowerupsInPlay() {
    route({kCheckAge, kPhysics});
    put_object(kPowerup);
    a.put<std::uint16_t>(kPowerup + 0x3C, 5);
    a.put<std::uint16_t>(kPowerup + 0xF0, 0xFFFF);
    a.put<std::uint16_t>(kPowerup + 0xEA, 50);
    a.put<std::uint16_t>(kPowerup + 0xEC, 50);
    a.put<std::uint8_t>(kPowerup + 0xD1, 1);
    put_u32(kPlayers, 1);
    put_u32(0x56865C, 256);
    put_u32(0x563A3C, 1000);
    put_u32(0x56A960, kSkater);
    put_u32(kSkater + 0x20, kOtherSkater);
    // The allocation and the constructor answer with different addresses. The test can then tell
    // that the power-up keeps the pointer returned by the constructor and not the raw storage.
    a.host.answers[engine_call(kBitNew)] = kBit;
    a.host.answers[engine_call(kGlowConstruct)] = kGlow;
    put_u32(kGlow + 0x44, 8);
    // The glow gets the test class as well, so that the call through its slot 0 on destruction is
    // recorded like the power-up's own slot calls.
    put_u32(kGlow, kTestClass);
  }
  // The host options outlive the test object, so a fog distance left set here would scale the view
  // reach in whatever test runs next.
  ~PowerupsInPlay() override { runtime::host_options().fog_distance = 0.0f; }

  std::uint32_t life() const { return u16(kPowerup + 0xF0); }
  std::size_t slot_calls(std::uint32_t slot) const { return args_of(slot_call(slot)).size(); }
  // Expected values come from the same sine routine and precision that the world uses, which keeps
  // the checks exact where the last digit depends on rounding.
  int sine(std::uint32_t phase) { return runtime::mathkit::q12::angle_sine(phase, world().caller_precision()); }
};

TEST_F(PowerupsInPlay, RowsAnswerAtTheirAddresses) {
  // The 0 in the third column goes with 0x4A8280, which the last test calls without an object; the
  // rows with a 2 are called on one.
  expect_native_rows({{0x4A81D0, "Powerup_ScalarDelete", 2, 1},
                      {0x4A81F0, "Powerup_Destruct", 2, 0},
                      {0x4A8250, "maybe_destroy_model", 2, 0},
                      {0x4A8260, "Powerup_SetFields", 2, 2},
                      {0x4A8280, "Powerup_AllowSprite", 0, 0},
                      {0x4A8290, "Powerup_Release", 2, 0},
                      {0x4A82C0, "CPowerUp__SetNode", 2, 1},
                      {0x4A82E0, "Powerup_MarkDying", 2, 0},
                      {0x4A8300, "CPowerUp__DoPhysics", 2, 0},
                      {0x4A8620, "CPowerUp__CheckAge", 2, 0},
                      {0x4A86F0, "CPowerUp__TakeEffect", 2, 1},
                      {0x4A8AC0, "Powerup_Update", 2, 0}});
}

TEST_F(PowerupsInPlay, TheLastSecondShrinksTheBobAndBlinksBeforeTheEnd) {
  // Unlimited life only ages.
  call_this(kCheckAge, kPowerup);
  // 0xFFFF marks a life without end, so it must not be counted down, while the age at 0xFC still
  // rises.
  EXPECT_EQ(u32(kPowerup + 0xFC), 1u);
  EXPECT_EQ(life(), 0xFFFFu);
  EXPECT_TRUE(call_names().empty());

  // A life of 1 ends at the first update.
  a.put<std::uint16_t>(kPowerup + 0xF0, 1);
  call_this(kUpdate, kPowerup);
  EXPECT_EQ(life(), 0u);
  EXPECT_EQ(u16(kPowerup + 0xEC), 0u);
  EXPECT_EQ(slot_calls(2), 1u);

  // 61: the first update writes 60 and neither shrinks nor blinks; the
  // second writes 59, shrinks to 59/60 and blinks on bit 1 of the frame count.
  a.put<std::uint16_t>(kPowerup + 0xF0, 61);
  a.put<std::uint16_t>(kPowerup + 0xEC, 50);
  a.put<std::uint16_t>(kPowerup + 0x04, 0x01);
  forget_calls();
  // Frame 2 has bit 1 set and would show the power-up, yet at life 60 the flags must stay at 0x01.
  // That proves the blinking has not begun.
  put_u32(kFrameCounter, 2);
  call_this(kCheckAge, kPowerup);
  EXPECT_EQ(life(), 60u);
  EXPECT_EQ(u16(kPowerup + 0xEC), 50u);
  EXPECT_EQ(u16(kPowerup + 0x04), 0x01u);
  call_this(kCheckAge, kPowerup);
  EXPECT_EQ(life(), 59u);
  // 50 x 59 / 60 is 49.17, stored as 49. The product has to come before the division, since 59 /
  // 60 is 0 in whole numbers.
  EXPECT_EQ(u16(kPowerup + 0xEC), 50u * 59 / 60);
  EXPECT_EQ(u16(kPowerup + 0x04), 0u);  // shown on a frame with bit 1
  put_u32(kFrameCounter, 1);
  call_this(kCheckAge, kPowerup);
  EXPECT_EQ(u16(kPowerup + 0x04), 0x41u);  // hidden in both views otherwise
  // Hiding goes through slot 1, so the one hidden frame accounts for the one call.
  EXPECT_EQ(slot_calls(1), 1u);

  // The last 30: every other frame by bit 0, and bit 6 stays set.
  struct Case {
    std::uint32_t counter, flags;
  };
  for (const Case c : {Case{1, 0x40}, Case{2, 0x41}}) {
    a.put<std::uint16_t>(kPowerup + 0xF0, 20);
    a.put<std::uint16_t>(kPowerup + 0x04, 0x41);
    put_u32(kFrameCounter, c.counter);
    call_this(kCheckAge, kPowerup);
    EXPECT_EQ(u16(kPowerup + 0x04), c.flags) << c.counter;
  }
  EXPECT_EQ(slot_calls(2), 0u);  // with life left it does not die
}

TEST_F(PowerupsInPlay, TheViewDistanceScaledByTheFogDecidesWhetherItMovesAndGlows) {
  struct Case {
    float fog;
    std::uint32_t reach, distance;
    bool near;
  };
  // A fog distance of 0 means no scaling and not a reach of nothing. The limit itself still counts
  // as near: 2.5 x 1000 = 2500 is in and 2501 is out. With the largest reach the product has to
  // stop at the top of the range, because a wrapped value would put the last case out of reach.
  for (const Case c : {Case{0.0f, 1000, 1000, true}, Case{0.0f, 1000, 1001, false}, Case{1.0f, 1000, 2000, false},
                       Case{2.5f, 1000, 2500, true}, Case{2.5f, 1000, 2501, false},
                       Case{2.5f, 0xFFFFFFFF, 0xFFFFFFFF, true}}) {
    runtime::host_options().fog_distance = c.fog;
    put_u32(0x563A3C, c.reach);
    put_u32(kPowerup + 0xB8, c.distance);
    put_u32(kPowerup + 0xC8, 0);
    forget_calls();
    call_this(kUpdate, kPowerup);
    EXPECT_EQ(args_of(engine_call(kPhysics)).size(), c.near ? 1u : 0u) << c.fog << " " << c.distance;
    EXPECT_EQ(slot_calls(1), c.near ? 0u : 1u) << c.fog << " " << c.distance;
  }

  // One player: blinked off, it neither moves nor glows, but its life runs.
  a.put<std::uint16_t>(kPowerup + 0x04, 0x01);
  a.put<std::uint16_t>(kPowerup + 0xF0, 100);
  // The distance is 0, so nothing but the hidden flag can be what stops the physics.
  put_u32(kPowerup + 0xB8, 0);
  forget_calls();
  call_this(kUpdate, kPowerup);
  EXPECT_EQ(life(), 99u);
  EXPECT_TRUE(args_of(engine_call(kPhysics)).empty());

  // Two players: hidden from one view only, it is near the other player.
  put_u32(kPlayers, 2);
  runtime::host_options().fog_distance = 0.0f;
  put_u32(kPowerup + 0xB8, 5000);
  a.put_i32s(kPowerup + 8, {q12(10), 0, 0});
  a.put_i32s(kOtherSkater + 8, {q12(10) + q12(900), 0, 0});
  forget_calls();
  call_this(kUpdate, kPowerup);
  EXPECT_EQ(args_of(engine_call(kPhysics)).size(), 1u);
  // The flags were still 0x01 from the one-player case, which hid it there but not with two
  // players. With both bits set it is hidden from everyone: the physics stops, and slot 1 is not
  // called because there is nothing left to hide.
  a.put<std::uint16_t>(kPowerup + 0x04, 0x41);
  forget_calls();
  call_this(kUpdate, kPowerup);
  EXPECT_TRUE(args_of(engine_call(kPhysics)).empty());
  EXPECT_EQ(slot_calls(1), 0u);
}

TEST_F(PowerupsInPlay, TheGlowTakesItsTypesColoursAndPulsesInWidth) {
  struct Case {
    std::uint16_t type;
    std::vector<Words> radial;
    Words rgb;
    int width, swing;
  };
  // Each entry holds the glow, the index around the rim and three colour values. The eight entries
  // match the 8 that the fixture stores at 0x44 of the glow, and two colours alternate between
  // even and odd indices.
  const std::vector<Words> letter{{kGlow, 0, 0, 0, 0}, {kGlow, 1, 0, 0, 96}, {kGlow, 2, 0, 0, 0}, {kGlow, 3, 0, 0, 96},
                                  {kGlow, 4, 0, 0, 0}, {kGlow, 5, 0, 0, 96}, {kGlow, 6, 0, 0, 0}, {kGlow, 7, 0, 0, 96}};
  std::vector<Words> token;
  for (std::uint32_t i = 0; i < 8; ++i) {
    token.push_back((i & 1) != 0 ? Words{kGlow, i, 96, 96, 0} : Words{kGlow, i, 64, 64, 64});
  }
  const Case cases[] = {
      {5, letter, {kGlow, 0, 0, 0}, 60, 10},
      {16, token, {kGlow, 0, 0, 0}, 60, 10},
      {18, token, {kGlow, 32, 0, 0}, 10, 3},
      {24, {}, {kGlow, 0, 0, 0}, 0, 0},
  };
  put_u32(kFrameCounter, 3);
  // Frame 3 gives the phase 450 and a sine of about 2608. Types 5 and 16 then get 60 + 2608 x 10 /
  // 4096 = 66, and type 18 gets 10 + 1 = 11, since the swing is cut to a whole number.
  const int s = sine((3 * 150) & 0xFFF);
  for (const Case& c : cases) {
    a.put<std::uint16_t>(kPowerup + 0x3C, c.type);
    // A power-up that already has a glow is left alone, so the pointer is cleared to have one made
    // for each type.
    put_u32(kPowerup + 0xC8, 0);
    a.put<std::uint16_t>(kPowerup + 0xCC, 0);
    a.put<std::uint16_t>(kPowerup + 0xCE, 0);
    forget_calls();
    world().powerup_attach_glow(kPowerup);
    EXPECT_EQ(u32(kPowerup + 0xC8), kGlow) << c.type;
    EXPECT_EQ(args_of(engine_call(kBitNew)), (std::vector<Words>{{92}})) << c.type;
    EXPECT_EQ(args_of(engine_call(kGlowConstruct)), (std::vector<Words>{{kBit, 4, 2}})) << c.type;
    EXPECT_EQ(u8(kGlow + 0x52), 1u);
    EXPECT_EQ(u8(kGlow + 0x3A), 1u);
    EXPECT_EQ(args_of(engine_call(kRadialRgb)), c.radial) << c.type;
    // Only the last colour call is compared, as that is the one that decides the final colour.
    EXPECT_EQ(args_of(engine_call(kGlowRgb)).back(), c.rgb) << c.type;
    EXPECT_EQ(args_of(engine_call(0x403EA0)), (std::vector<Words>{{kGlow, kPowerup + 8}})) << c.type;
    const auto w = static_cast<std::uint32_t>(c.width + s * c.swing / 4096);
    EXPECT_EQ(args_of(engine_call(kFringeWidth)), (std::vector<Words>{{kGlow, 0, w}, {kGlow, 1, w}})) << c.type;
  }

  // The glow is made once.
  forget_calls();
  world().powerup_attach_glow(kPowerup);
  EXPECT_TRUE(args_of(engine_call(kBitNew)).empty());

  // No bit free: no glow, and each step asserts and sets nothing up.
  put_u32(kPowerup + 0xC8, 0);
  a.host.answers[engine_call(kBitNew)] = 0;
  // For this pass the fixture's 1 at 0xD1 is cleared and 0x6A gets 0x04. The checks below then
  // expect one physics call and a 1 at 0x5244CC, the word that 0x4A8280 also sets, although no
  // glow was made.
  a.put<std::uint8_t>(kPowerup + 0xD1, 0);
  a.put<std::uint8_t>(kPowerup + 0x6A, 0x04);
  forget_calls();
  world().powerup_attach_glow(kPowerup);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5348F4, 0x537420}));
  EXPECT_TRUE(args_of(engine_call(kGlowConstruct)).empty());
  EXPECT_TRUE(args_of(engine_call(kFringeWidth)).empty());
  EXPECT_EQ(args_of(engine_call(kPhysics)).size(), 1u);
  EXPECT_EQ(u32(0x5244CC), 1u);
}

TEST_F(PowerupsInPlay, ItSpinsByTheFrameStepAndBobsInWholeUnits) {
  // 512 is twice the normal frame step, so every rate counts double. The angles wrap at 4096: 4000
  // + 200 becomes 104, and 2 - 10 becomes 4088. The bob's phase advances by 200 for the same
  // reason.
  put_u32(0x56865C, 512);
  a.put_i16s(kPowerup + 0x70, {3, 100, -5});
  a.put_i16s(kPowerup + 0x14, {0, 4000, 2});
  a.put_i32s(kPowerup + 0xDC, {q12(1), q12(50), q12(3)});
  put_u32(kPowerup + 0xD8, static_cast<std::uint32_t>(q12(60)));
  a.put<std::uint16_t>(kPowerup + 0xEE, 100);
  // The sine of the phase 341 lies just below half of 4096.
  const std::uint32_t phase = 341;
  // These bounds guard the example itself: for a sine from 2040 to 2047 the bob comes to between
  // 24.9 and 24.99 units, so keeping whole units gives 24 and rounding would give 25.
  ASSERT_GE(sine(phase), 2040);
  ASSERT_LE(sine(phase), 2047);
  a.put<std::uint16_t>(kPowerup + 0xE8, static_cast<std::uint16_t>(phase));
  call_this(kPhysics, kPowerup);
  EXPECT_EQ(a.i16s(kPowerup + 0x14, 3), (std::vector<int>{6, 104, 4088}));
  // 50 x S / 4096 is nearly 25: the bob is 24 whole units.
  EXPECT_EQ(a.i32s(kPowerup + 8, 3), (std::vector<int>{q12(1), q12(50) + 0x18000, q12(3)}));
  EXPECT_EQ(u16(kPowerup + 0xE8), phase + 200);
  // The ground sprite under the home point, smaller the higher it floats.
  EXPECT_EQ(a.i32s(kPowerup + 0x90, 3), (std::vector<int>{q12(1), q12(60), q12(3)}));
  // 74 is the home height of 50 plus the bob of 24. The vertical axis points down, so 74 is below
  // the ground at 60 and the height comes out as -14.
  EXPECT_EQ(a.i16(kPowerup + 0xAA), 60 - 74);
  // -14 x 60 is -840, which divided by 128 truncates to -6, so the size becomes 140 + 6 = 146. A
  // positive height would take away from 140 instead.
  EXPECT_EQ(a.i16(kPowerup + 0xA8), 140 - (-14 * 60) / 128);
}

TEST_F(PowerupsInPlay, AFallingPowerupSearchesTheGroundOnOddFramesAndLands) {
  a.put<std::uint8_t>(kPowerup + 0xD2, 1);
  // While no ground is known this field doubles as the counter of failed searches. It starts at -1
  // and drops by one for each failure.
  put_u32(kPowerup + 0xD8, 0xFFFFFFFF);
  a.put_i32s(kPowerup + 0xDC, {0, q12(10), 0});
  a.host.answers[engine_call(kGroundHeight)] = 0xFFFFFFFF;
  // Of the eight frames, 1, 3, 5 and 7 search. The four failures take the counter from -1 to -5,
  // where the flag at 0xD3 is set and the searching ends.
  for (std::uint32_t frame = 1; frame <= 8; ++frame) {
    put_u32(kFrameCounter, frame);
    call_this(kPhysics, kPowerup);
  }
  EXPECT_EQ(args_of(engine_call(kGroundHeight)),
            (std::vector<Words>(4, Words{kPowerup + 0xDC, 0, 8000})));
  EXPECT_EQ(a.i32(kPowerup + 0xD8), -5);
  EXPECT_EQ(u8(kPowerup + 0xD3), 1u);
  EXPECT_EQ(a.i32(kPowerup + 0xE0), q12(10));  // no motion while searching

  // Given up, it falls without landing.
  put_u32(kPowerup + 0x5C, 0x8000);
  a.put<std::uint8_t>(kPowerup + 0x6D, 5);
  call_this(kPhysics, kPowerup);
  // 0x8000 less its own 32nd part is 31744. The height below is unchanged because the step moves
  // by the old velocity, which was 0, before the new one is stored.
  EXPECT_EQ(a.i32(kPowerup + 0x50), 0x8000 - (0x8000 >> 5));
  EXPECT_EQ(a.i32(kPowerup + 0x0C), q12(10));

  // With ground found, it lands on it and floats from there.
  a.put<std::uint8_t>(kPowerup + 0xD3, 0);
  // The home point is at 10 units and the fall is 2 per step, which would reach 12. The ground at
  // 11 stops it there, while the sideways 7 and 9 are still applied in full before the velocity is
  // cleared.
  put_u32(kPowerup + 0xD8, static_cast<std::uint32_t>(q12(11)));
  a.put_i32s(kPowerup + 0x4C, {7, q12(2), 9});
  call_this(kPhysics, kPowerup);
  EXPECT_EQ(a.i32s(kPowerup + 0xDC, 3), (std::vector<int>{7, q12(11), 9}));
  EXPECT_EQ(a.i32s(kPowerup + 0x4C, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(u8(kPowerup + 0xD2), 0u);
  EXPECT_EQ(a.i32(kPowerup + 0x0C), q12(11));
  EXPECT_EQ(u16(kPowerup + 0xA8), 0u);  // on the ground: no ground mark
}

TEST_F(PowerupsInPlay, HeldInTheActiveViewAtItsOffset) {
  put_u32(0x5620E0, kView);
  // The matrix is the identity with 4096 as one, so the offset passes through unturned. The view's
  // position is in whole units, which gives 11, 22 and 33 units. Home and position are both
  // written and must agree.
  a.put_i16s(kView + 0x34, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.put_i32s(kView + 4, {10, 20, 30});
  a.put_i16s(kPowerup + 0xF2, {1, 2, 3});
  call_this(kPhysics, kPowerup);
  const std::vector<int> expected{q12(10) + 4096, q12(20) + 8192, q12(30) + 12288};
  EXPECT_EQ(a.i32s(kPowerup + 0x08, 3), expected);
  EXPECT_EQ(a.i32s(kPowerup + 0xDC, 3), expected);
}

TEST_F(PowerupsInPlay, TakingGivesWhatTheTypeGives) {
  put_u32(0x52EA00, 0x52F100);
  put_u32(0x52E424, 0x52F200);
  // The 7 returned by the sound call must come back as the first argument of 0x4AD890 for types 24
  // and 33, which shows that the handle is passed on.
  a.host.answers[engine_call(0x4AD620)] = 7;
  struct Case {
    std::uint16_t type;
    std::vector<std::pair<std::uint32_t, Words>> calls;
  };
  // The order of the calls is part of the expectation. Types 24 and 33 do their work between
  // 0x48F5F0 and 0x48F8F0, both of which get the skater, and the 9 passed by type 24 is the value
  // stored at 0xB0 below.
  const Case cases[] = {
      {5,
       {{0x473650, {}},
        {0x4AD620, {20, 0x2000, 0}},
        {0x48D7C0, {0}},
        {0x4736F0, {0x52F100, 0x534EC8, 1, 0, 0}}}},
      {16, {{0x473650, {}}, {0x414570, {6}}}},
      {14, {{0x473650, {}}}},
      {24,
       {{0x48F5F0, {kSkater}},
        {0x4AD620, {18, 0x2000, 0}},
        {0x4736F0, {0x52F200, 0x534F68, 1, 0, 0}},
        {0x4AD890, {7, 900}},
        {0x415180, {9, 250}},
        {0x48F8F0, {kSkater}}}},
      {33, {{0x48F5F0, {kSkater}}, {0x4AD620, {316, 0x2000, 0}}, {0x4152F0, {}}, {0x4AD890, {7, 1114}}, {0x48F8F0, {kSkater}}}},
  };
  a.put<std::uint16_t>(kPowerup + 0xB0, 9);
  for (const Case& c : cases) {
    a.put<std::uint16_t>(kPowerup + 0x3C, c.type);
    put_u32(kSkater + 0x306C, 5);
    forget_calls();
    call_this(kTake, kPowerup, kSkater);
    std::vector<std::pair<std::uint32_t, Words>> made;
    // Slot calls carry another name and are filtered out here, then checked through slot 2 alone.
    // The hexadecimal address after the seven-character prefix is turned back into a number for
    // comparison.
    for (const SeenCall& call : a.host.seen) {
      if (call.name.rfind("engine_", 0) == 0) made.push_back({std::stoul(call.name.substr(7), nullptr, 16), call.args});
    }
    EXPECT_EQ(made, c.calls) << c.type;
    EXPECT_EQ(slot_calls(2), 1u) << c.type;
    if (c.type == 24) {
      EXPECT_EQ(u32(kSkater + 0x306C), 0u);
    }
  }

  // A letter that completes the set shows no message of its own.
  a.put<std::uint16_t>(kPowerup + 0x3C, 5);
  // 0x48D7C0 is the call made when a letter is taken, and a nonzero answer from it reports the set
  // as complete.
  a.host.answers[engine_call(0x48D7C0)] = 1;
  forget_calls();
  call_this(kTake, kPowerup, kSkater);
  EXPECT_TRUE(args_of(engine_call(0x4736F0)).empty());
}

TEST_F(PowerupsInPlay, RefusedTakesAndUntakeableTypesStillRunTheirLinks) {
  // The links are looked up by node, so the power-up needs both the flag at 0xD0 and the number at
  // 0xD6, the same pair that 0x4A82C0 writes.
  a.put<std::uint8_t>(kPowerup + 0xD0, 1);
  a.put<std::uint16_t>(kPowerup + 0xD6, 12);
  a.host.answers[engine_call(kGetNodeLinks)] = 0x5E2000;
  // The length of 17 covers the 16 characters and the closing zero, without which the text read
  // back after the assertion could run on.
  a.memory.write(0x5373EC, reinterpret_cast<const std::uint8_t*>("game\\powerup.cpp"), 17);

  // Money touched while bailing: not taken, the links run.
  put_u32(kSkater + 0x2F64, 1);
  a.put<std::uint16_t>(kPowerup + 0x3C, 25);
  call_this(kTake, kPowerup, kSkater);
  EXPECT_TRUE(args_of(engine_call(0x415180)).empty());
  EXPECT_EQ(args_of(engine_call(kGetNodeLinks)), (std::vector<Words>{{12}}));
  EXPECT_EQ(args_of(engine_call(kExecuteCommandList)), (std::vector<Words>{{0x5E2000}}));
  EXPECT_EQ(slot_calls(2), 0u);

  // Neither type can be taken, so both assert and neither reaches slot 2. The command list must
  // run all the same, since the links hang on the touch and not on the taking.
  for (const std::uint16_t type : {18, 1636}) {
    a.put<std::uint16_t>(kPowerup + 0x3C, type);
    forget_calls();
    call_this(kTake, kPowerup, kSkater);
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537408})) << type;
    EXPECT_EQ(u32(0x568638), 853u);
    EXPECT_EQ(a.memory.cstring(0x56881C, 32), "game\\powerup.cpp");
    EXPECT_EQ(args_of(engine_call(kExecuteCommandList)).size(), 1u) << type;
    EXPECT_EQ(slot_calls(2), 0u) << type;
  }

  // Hidden from the taker's view: nothing at all happens.
  struct Case {
    std::uint32_t players, skater, flags;
    bool taken;
  };
  a.put<std::uint16_t>(kPowerup + 0x3C, 14);
  // The bits swap meaning with the number of players. Alone, kSkater is refused on 0x01; with two
  // players kSkater is refused on 0x40 and kOtherSkater on 0x01, and each can take it when only
  // the other bit is set. A refusal here makes no call at all, so even the node's links stay
  // unused.
  for (const Case c : {Case{1, kSkater, 0x01, false}, Case{2, kSkater, 0x40, false}, Case{2, kSkater, 0x01, true},
                       Case{2, kOtherSkater, 0x01, false}, Case{2, kOtherSkater, 0x40, true}}) {
    put_u32(kPlayers, c.players);
    a.put<std::uint16_t>(kPowerup + 0x04, static_cast<std::uint16_t>(c.flags));
    forget_calls();
    call_this(kTake, kPowerup, c.skater);
    EXPECT_EQ(slot_calls(2), c.taken ? 1u : 0u) << c.players << " " << c.flags;
    if (!c.taken) {
      EXPECT_TRUE(call_names().empty());
    }
  }
}

TEST_F(PowerupsInPlay, HidingDyingReleaseAndDestruction) {
  a.host.answers[slot_call(1)] = 5;
  // The answer of slot 1 is returned unchanged. As that slot is only recorded here, both hidden
  // bits must come from the called function itself.
  EXPECT_EQ(call_this(0x4A8250, kPowerup), 5u);
  EXPECT_EQ(u16(kPowerup + 0x04), 0x41u);

  forget_calls();
  call_this(0x4A82E0, kPowerup);
  // Bit 6 marks it as dying and is what keeps the second call below from going through slot 1
  // again.
  EXPECT_EQ(u8(kPowerup + 0x6A), 0x40u);
  EXPECT_EQ(slot_calls(1), 1u);
  call_this(0x4A82E0, kPowerup);  // already dying
  EXPECT_EQ(slot_calls(1), 1u);

  // The glow goes with the record, which leaves the power-up list.
  route({0x4801D0, 0x4801F0});
  // The power-up is first put on the list headed at 0x56B830, so that the empty head checked below
  // shows a real removal.
  call_this(0x4801D0, kPowerup, 0x56B830u);
  put_u32(kPowerup + 0xC8, kGlow);
  forget_calls();
  EXPECT_EQ(call_this(0x4A81D0, kPowerup, 1u), kPowerup);
  // The glow is deleted through its own slot 0 with the flag 1, and the pointer is cleared so that
  // nothing can reach it afterwards.
  EXPECT_EQ(args_of(slot_call(0)), (std::vector<Words>{{kGlow, 1}}));
  EXPECT_EQ(u32(kPowerup + 0xC8), 0u);
  EXPECT_EQ(u32(0x56B830), 0u);
  EXPECT_EQ(u32(kPowerup), 0x51938Cu);  // the object record's destructor ran last
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (std::vector<Words>{{kPowerup}}));

  // The arguments are wider than some of the fields. 0x105 is cut to the byte 5, and the node
  // number 0x10007 further down to the halfword 7.
  call_this(0x4A8260, kPowerup, 0x6000u, 0x105u);
  EXPECT_EQ(u32(kPowerup + 0x5C), 0x6000u);
  EXPECT_EQ(u8(kPowerup + 0x6D), 5u);
  call_this(0x4A82C0, kPowerup, 0x10007u);
  EXPECT_EQ(u8(kPowerup + 0xD0), 1u);
  EXPECT_EQ(u16(kPowerup + 0xD6), 7u);
  call(0x4A8280);
  EXPECT_EQ(u32(0x5244CC), 1u);
}

}  // namespace
}  // namespace plankrun::testing
