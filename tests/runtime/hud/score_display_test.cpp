// The score, trick-point and run clock displays by retail address: the
// count-up of the pending score, the special meter bar, the multiplier
// text, the clock text and its countdown beeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/hud/hud_fixture.h"

namespace plankrun::testing {
namespace {

// Entry points of the three displays. They are called with the skater and a screen position, and
// find the panel through the skater.
constexpr std::uint32_t kScore = 0x48BAE0;
constexpr std::uint32_t kTrickPoints = 0x48C1A0;
constexpr std::uint32_t kHolding = 0x48C520;

// Offsets into two records: the first two lines are read from the panel with pfield, the next two
// from the skater with sfield. Mixing them up would read an unrelated word without an error.
constexpr std::uint32_t kDisplayed = 0x4, kPending = 0x140, kShownPoints = 0x154, kHold = 0x2844;
constexpr std::uint32_t kTrickFont = 0x2B0, kScoreFont = 0x3FC, kTimerFont = 0x164;
constexpr std::uint32_t kPadIndex = 0x2CC4, kRunEnd = 0x2CC8, kGraffitiScore = 0x2CDC;
constexpr std::uint32_t kSpecialShown = 0x2F6C, kSpecialMeter = 0x2F70, kPhysicsState = 0x30B8;
// Sprite records in test memory, followed by addresses of game globals.
constexpr std::uint32_t kSprites[2] = {0x3C0000, 0x3C0100};
constexpr std::uint32_t kFrameCounter = 0x5685F4, kClockOverride = 0x29DA3A4, kBeepMark = 0x56B740;

using Words = std::vector<std::vector<std::uint32_t>>;

class ScoreDisplayTest : public HudFixture {
 protected:
  // Lays the two sprites the score display draws. A shown special value of 0xFFFFFFFF hides the
  // meter, so tests that don't ask for the bar write no drawing packets.
  ScoreDisplayTest() {
    put_u32(0x56B73C, kSprites[0]);
    put_u32(0x56B710, kSprites[1]);
    sset(kSpecialShown, 0xFFFFFFFF);
    lay_table(0x536168, {100, 100, 100, 100, 100});  // repeats keep their points
    lay_table(0x53617C, {0, 0, 0, 0, 0, 0});         // a stack sums its points
  }
  // Gives the last text drawn since the calls were forgotten, or "(none)", so that a missing draw
  // fails as a readable mismatch.
  std::string score_text() const {
    const std::vector<std::string> texts = texts_of("font_draw");
    return texts.empty() ? "(none)" : texts.back();
  }
};

// One call moves one step from the pending to the displayed score, and the step grows with what is
// pending: 25 up to 1000, 100 just above that, 1000 at 10001 and up to 100000, 2500 beyond. Less
// than 25 moves whole. The sum of both fields stays the same, which the two checks prove together.
TEST_F(ScoreDisplayTest, ThePendingScoreCountsUpInSteps) {
  struct Case {
    std::uint32_t pending, step;
  };
  for (const Case& c : std::vector<Case>{
           {24, 24}, {25, 25}, {1000, 25}, {1001, 100}, {10001, 1000}, {100000, 1000}, {100001, 2500}}) {
    pset(kDisplayed, 7);
    pset(kPending, c.pending);
    call(kScore, kSkater, 25, 45);
    EXPECT_EQ(pfield(kDisplayed), 7 + c.step) << c.pending;
    EXPECT_EQ(pfield(kPending), c.pending - c.step) << c.pending;
  }

  pset(kDisplayed, 0);
  pset(kPending, 123);
  std::vector<std::uint32_t> shown;
  // 123 takes four steps of 25 and then the remaining 23. The sixth call finds nothing pending and
  // must leave the score at 123.
  for (int frame = 0; frame < 6; ++frame) {
    call(kScore, kSkater, 25, 45);
    shown.push_back(pfield(kDisplayed));
  }
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{25, 50, 75, 100, 123, 123}));
  EXPECT_EQ(score_text(), "123");
  EXPECT_EQ(args_of("font_draw").back(), (std::vector<std::uint32_t>{kPanel + kScoreFont, 150, 41}));
}

// In order: a hold above 0 moves nothing. At 0x70000000 a further 25 passes the limit and the
// displayed score restarts at 0. 0x6FFFFFFF + 1 lands exactly on the limit and is kept. In mode 8
// the pending points are dropped without being added.
TEST_F(ScoreDisplayTest, TheCountUpWaitsForTheHoldWrapsAndSkipsInTheGraffitiGame) {
  struct Case {
    std::uint32_t mode, hold, displayed, pending;
    std::uint32_t displayed_after, pending_after;
  };
  for (const Case& c : std::vector<Case>{{0, 3, 10, 500, 10, 500},
                                         {0, 0, 0x70000000, 25, 0, 0},
                                         {0, 0, 0x6FFFFFFF, 1, 0x70000000, 0},
                                         {8, 0, 10, 500, 10, 0}}) {
    put_u32(kGameMode, c.mode);
    pset(kHold, c.hold);
    pset(kDisplayed, c.displayed);
    pset(kPending, c.pending);
    call(kScore, kSkater, 25, 45);
    EXPECT_EQ(pfield(kDisplayed), c.displayed_after) << c.mode << " " << c.displayed;
    EXPECT_EQ(pfield(kPending), c.pending_after) << c.mode << " " << c.displayed;
  }
}

// The bar has two sources. A meter with at least one whole point is drawn full in a pulsing
// colour. 0xFFF is below 1.0 in 12-bit fixed point, so there the shown value sets the width: 100 /
// 25 = 4.
TEST_F(ScoreDisplayTest, TheSpecialMeterDrawsAPulsingBarOrTheShownPart) {
  put_u32(kFrameClock, 45);  // (45 mod 40) x 6 = 30
  struct Case {
    std::uint32_t meter, shown;
    std::uint32_t right_edge;  // scaled x of 24 + width
    std::uint8_t right[3], left[3];
  };
  // A full meter is 120 wide; a part shown is shown >> 12 / 25 wide.
  for (const Case& c : std::vector<Case>{{0x2EE000, 0x2EE000, (24 + 120) * 640 / 512, {30, 30, 50}, {30, 30, 50}},
                                         {0xFFF, 100 << 12, (24 + 4) * 640 / 512, {0, 150, 0}, {0, 150, 50}}}) {
    // Drawing advances this pointer, so it is put back before the next case to make the packet
    // land at the same address.
    put_u32(kNextPrimitive, kPackets);
    sset(kSpecialMeter, c.meter);
    sset(kSpecialShown, c.shown);
    call(kScore, kSkater, 25, 45);
    ASSERT_EQ(next_primitive(), kPackets + 0x28) << c.meter;
    EXPECT_EQ(u16(kPackets + 0x8), 24u * 640 / 512) << c.meter;
    EXPECT_EQ(u16(kPackets + 0x10), c.right_edge) << c.meter;
    EXPECT_EQ(u16(kPackets + 0xA), 55u * 2) << c.meter;
    EXPECT_EQ(u16(kPackets + 0x1A), 58u * 2) << c.meter;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(u8(kPackets + 0xC + i), c.right[i]) << c.meter << " " << i;
      EXPECT_EQ(u8(kPackets + 0x4 + i), c.left[i]) << c.meter << " " << i;
    }
  }
  // Hidden meter and the remote player: no bar; the remote player also has
  // no second sprite.
  for (const bool remote : {false, true}) {
    forget_calls();
    put_u32(kNextPrimitive, kPackets);
    sset(kSpecialMeter, 0x2EE000);
    // The meter itself is full in both passes. The first hides the bar through the shown value
    // alone; the second has a value to show, but the network byte and the matching pad word make
    // the skater remote.
    sset(kSpecialShown, remote ? 0x2EE000 : 0xFFFFFFFF);
    a.put<std::uint8_t>(0x6A3B21, remote ? 1 : 0);
    put_u32(0x6A3D2C, 0);
    call(kScore, kSkater, 25, 45);
    // An unmoved packet pointer proves that no bar was written.
    EXPECT_EQ(next_primitive(), kPackets) << remote;
    EXPECT_EQ(args_of("sprite_draw").size(), remote ? 1u : 2u);
  }
}

TEST_F(ScoreDisplayTest, SpritesAndTextFollowTheGameMode) {
  struct Case {
    std::uint32_t mode, pad;
    std::string text;
    std::uint8_t sprite[3];
  };
  // The graffiti score is signed: 0xFFFFFFFE must be drawn as -2. It replaces the displayed score
  // 4321 in mode 8 only.
  sset(kGraffitiScore, 0xFFFFFFFE);
  pset(kDisplayed, 4321);
  for (const Case& c : std::vector<Case>{
           {0, 0, "4321", {128, 128, 128}}, {8, 0, "-2", {80, 80, 128}}, {8, 1, "-2", {128, 80, 80}}}) {
    forget_calls();
    put_u32(kGameMode, c.mode);
    sset(kPadIndex, c.pad);
    call(kScore, kSkater, 25, 45);
    EXPECT_EQ(score_text(), c.text) << c.mode << c.pad;
    // The tint is written into the second sprite's own record, at bytes +7 to +9. It stays there
    // between calls, so mode 0 has to write the neutral 128s as well. In mode 8 pad 0 gets the
    // blue tint and pad 1 the red one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(u8(kSprites[1] + 7 + i), c.sprite[i]) << c.mode << c.pad;
    EXPECT_EQ(args_of("sprite_draw"), (Words{{kSprites[0], 25, 25, 0}, {kSprites[1], 21, 45, 0}}));
    EXPECT_EQ(u32(0x537B3C), 1u);
  }
  // The graffiti colours fall on the trick font after the score font's grey.
  EXPECT_EQ(args_of("font_set_rgb"), (Words{{kPanel + kScoreFont, 128, 128, 128}, {kPanel + kTrickFont, 128, 80, 80}}));
  // The calls are forgotten at the top of the loop, so the checks after it see just the last case,
  // pad 1 in mode 8.
  EXPECT_EQ(args_of("mess_set_rgb"), (Words{{128, 80, 80, 0}}));
}

// The full call list is compared, so a sprite or text drawn by mistake fails too. Mode 7 hands
// over to horse_display_words. Replay playback, state 2, draws nothing but still moves one step of
// 25 from the pending score, 500 to 475.
TEST_F(ScoreDisplayTest, TheHorseGameAndReplayPlaybackDrawNoScoreText) {
  put_u32(kGameMode, 7);
  pset(kPending, 500);
  call(kScore, kSkater, 25, 45);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"career_get_cheat", "career_get_cheat", "horse_display_words"}));
  EXPECT_EQ(args_of("horse_display_words"), (Words{{0x568A60}}));
  EXPECT_EQ(sfield(kSpecialShown), 0xFFFFFFFFu);
  EXPECT_EQ(pfield(kPending), 500u);  // no count-up in the horse game

  forget_calls();
  put_u32(kGameMode, 1);
  put_u32(kReplayState, 2);
  call(kScore, kSkater, 25, 45);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"career_get_cheat"}));
  EXPECT_EQ(pfield(kPending), 475u);  // the count-up still runs
}

// The shown value is the stack sum times f / 2, where f is half the table word: word 14 gives f =
// 7, so 100 x 7 / 2 = 350 with the text x3.5. At f = 2 the multiplier is 1 and its text is left
// out, which also changes the alignment of the points.
TEST_F(ScoreDisplayTest, TrickPointsShowTheStackSumAndTheMultiplier) {
  struct Case {
    std::uint32_t count, table_word, state;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> aligns;
    std::uint32_t shown;
  };
  // This is word 14, the last of the table at 0x536194. A stack that reaches past the table
  // continues from it, as in the last case, where 7 / 2 is cut to 3 and 800 x 3 / 2 = 1200.
  put_u32(0x5361CC, 5);
  const std::vector<Case> cases = {
      {1, 14, 3, {"100", " x3.5"}, {2, 0}, 350},  // f = 7
      {1, 12, 3, {"100", " x3"}, {2, 0}, 300},    // f = 6
      {1, 4, 3, {"100"}, {1}, 100},               // f = 2
      {1, 14, 2, {"100", " x3"}, {2, 0}, 300},    // grounded with one half turn: f - 1
      {8, 0, 3, {"800", " x1.5"}, {2, 0}, 1200},  // 2 x 8 + 5 - 14 = 7 beyond the table: f = 3
  };
  // Points and multiplier are drawn with the same font record, whose alignment word at +4 changes
  // between the two draws. It has to be sampled during the call, as afterwards only the last value
  // is left.
  std::vector<std::uint32_t> aligns;
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "font_draw") aligns.push_back(u32(call.args[0] + 4));
  };
  for (const Case& c : cases) {
    forget_calls();
    aligns.clear();
    // Entries are added to the stack, so the count goes back to 0 before the next case is laid.
    pset(kCount, 0);
    for (std::uint32_t i = 0; i < c.count; ++i) lay_entry("Kickflip", 100, 0, i == 0 ? 1 : 0);
    put_u32(0x536194 + 8 * c.count, c.table_word);
    sset(kPhysicsState, c.state);
    call(kTrickPoints, kSkater, 256, 224);
    EXPECT_EQ(texts_of("font_draw"), c.texts) << c.count << " " << c.table_word;
    EXPECT_EQ(aligns, c.aligns) << c.count << " " << c.table_word;
    EXPECT_EQ(pfield(kShownPoints), c.shown) << c.count << " " << c.table_word;
    EXPECT_EQ(args_of("effect_bind")[0], (std::vector<std::uint32_t>{kPanel + 0x548, kPanel + kTrickFont}));
  }
}

// Separates the value drawn from the value recorded. The record starts at 77: where it is still 77
// nothing was written, and a 0 comes from 500 x 0 / 2. While a text falls or a fall is requested,
// the old 77 stays on screen even if a new value is recorded.
TEST_F(ScoreDisplayTest, TrickPointsChooseTheShownValue) {
  struct Case {
    std::uint32_t fall_request, falling, pending;
    std::vector<std::string> texts;
    std::uint32_t shown;
  };
  // With no stack, f is 0: a recorded value is shown as 0.
  const std::vector<Case> cases = {
      {0, 0, 0, {}, 77},           // nothing to show
      {0, 1, 0, {"77"}, 77},       // a falling text keeps its points
      {0, 0, 500, {"500"}, 0},     // the pending score, recorded
      {0, 1, 500, {"77"}, 0},      // falling: the shown points, recorded
      {1, 0, 0, {"77"}, 77},       // a fall request without a sum: not recorded
      {1, 0, 500, {"77"}, 0},
  };
  for (const Case& c : cases) {
    forget_calls();
    pset(kShownPoints, 77);
    pset(0x15C, c.fall_request);
    // Only the effect at panel + 0x548 counts as falling. The one at panel + 0x66C is active in
    // the other cases and must not hold the old points.
    pset(0x688, c.falling != 0 ? kPanel + 0x548 : kPanel + 0x66C);
    pset(kPending, c.pending);
    call(kTrickPoints, kSkater, 256, 224);
    EXPECT_EQ(texts_of("font_draw"), c.texts) << c.fall_request << c.falling << c.pending;
    EXPECT_EQ(pfield(kShownPoints), c.shown) << c.fall_request << c.falling << c.pending;
  }
}

// A stack sum should not meet a pending score or a running hold. Both are reported, then drawing
// goes on with the pending 40 rather than the stack's points, and the hold still counts down by
// one, from 2 to 1.
TEST_F(ScoreDisplayTest, AStackSumWithAPendingScoreOrALandedHoldIsReported) {
  lay_entry("Ollie", 100, 0);
  lay_table(0x536194, {0, 0, 2});
  pset(kPending, 40);
  pset(kHold, 2);
  call(kTrickPoints, kSkater, 256, 224);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5362D4, 0x5362AC}));
  EXPECT_EQ(texts_of("font_draw"), (std::vector<std::string>{"40"}));
  EXPECT_EQ(pfield(kHold), 1u);
}

// The panel remembers in 0x2820 the half turns it last showed. When the skater's count differs,
// here 3 against 1, the effect at 0x66C is restarted and the new count stored; the second call
// sees 3 against 3 and must not restart it.
TEST_F(ScoreDisplayTest, AddedHalfTurnsRefreshTheStackText) {
  lay_entry("Ollie", 100, 0);
  lay_table(0x536194, {0, 0, 2});
  sset(0x306C, 3);
  pset(0x2820, 1);
  call(kTrickPoints, kSkater, 256, 224);
  EXPECT_EQ(pfield(0x2820), 3u);
  EXPECT_EQ(pfield(0x14C), 1u);  // the stack text was shown
  EXPECT_EQ(args_of("effect_init"), (Words{{kPanel + 0x66C}}));
  forget_calls();
  call(kTrickPoints, kSkater, 256, 224);
  EXPECT_TRUE(args_of("effect_init").empty());
}

// The time left is the run end minus the frame counter, at 60 frames a second with the fraction
// dropped: 3599 frames give 0:59 and 3600 give 1:00. A run end already passed, 95 against 100,
// shows 0:00 and no negative time. With the override byte set the counter is ignored, so 7200
// frames read 2:00.
TEST_F(ScoreDisplayTest, TheRunClockShowsMinutesAndSeconds) {
  struct Case {
    std::int32_t run_end, counter;
    std::uint8_t override_byte;
    std::string text;
  };
  put_u32(kFrameClock, 30);  // the blinking half that draws
  for (const Case& c : std::vector<Case>{{3599 + 100, 100, 0, "0:59"},
                                         {3600 + 100, 100, 0, "1:00"},
                                         {95, 100, 0, "0:00"},
                                         {7200, 999999, 1, "2:00"}}) {
    forget_calls();
    sset(kRunEnd, static_cast<std::uint32_t>(c.run_end));
    put_u32(kFrameCounter, static_cast<std::uint32_t>(c.counter));
    a.put<std::uint8_t>(kClockOverride, c.override_byte);
    call(kHolding, kSkater, 256, 48);
    EXPECT_EQ(texts_of("font_draw"), (std::vector<std::string>{c.text})) << c.run_end;
    EXPECT_EQ(args_of("font_draw")[0], (std::vector<std::uint32_t>{kPanel + kTimerFont, 256, 48}));
    EXPECT_EQ(pfield(kTimerFont + 0x30), 0x1000u);
  }
}

// Blinking is decided on whole seconds: 659 frames are still 10 seconds and blink, 660 are 11 and
// do not. Mode 7 starts at 3 seconds, so 239 blinks and 240 does not, and its frame 15 is already
// drawn. The speed run option draws the clock on a frame that would otherwise be blank.
TEST_F(ScoreDisplayTest, TheRunClockBlinksByModeAndFrame) {
  struct Case {
    std::uint32_t mode;
    std::int32_t left;
    std::uint32_t clock;
    bool speed_run, drawn;
  };
  const std::vector<Case> cases = {
      {2, 3000, 30, false, false}, {4, 3000, 30, false, false},  // no clock
      {0, 659, 0, false, false},   {0, 660, 0, false, true},    // blinks from 10 seconds down
      {0, 600, 0, true, true},     {0, 600, 59, false, true},
      {7, 239, 14, false, false},  {7, 239, 15, false, true},  {7, 240, 0, false, true},  // the horse game from 3
      {7, 0, 30, false, false},  // the horse game without a run
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kGameMode, c.mode);
    put_u32(kFrameClock, c.clock);
    put_u32(kFrameCounter, 0);
    sset(kRunEnd, static_cast<std::uint32_t>(c.left));
    runtime::host_options().speed_run = c.speed_run;
    call(kHolding, kSkater, 256, 48);
    EXPECT_EQ(texts_of("font_draw").size(), c.drawn ? 1u : 0u) << c.mode << " " << c.left << " " << c.clock;
  }
}

// After a beep the mark drops by a tenth of itself, but by at least 10: 600 to 540 to 486, later
// 93 to 83. A beep sounds once the time left is below the mark, hence one frame less than the mark
// in the expected list.
TEST_F(ScoreDisplayTest, TheCountdownBeepsFasterThenEveryTenFrames) {
  std::vector<std::int32_t> expected;
  for (const std::int32_t mark : {600, 540, 486, 438, 395, 356, 321, 289, 261, 235, 212, 191, 172, 155, 140, 126,
                                  114, 103, 93, 83, 73, 63, 53, 43, 33, 23, 13, 3}) {
    expected.push_back(mark - 1);
  }
  // Plays one countdown from 700 frames to just past 0, one call per frame, and returns the times
  // left at which a new sound was recorded. The mark starts at 0, so the clock has to bring it to
  // 600 by itself before the first beep at 599.
  const auto beeps_from = [&](std::uint32_t pad, bool speed_run) {
    forget_calls();
    sset(kPadIndex, pad);
    runtime::host_options().speed_run = speed_run;
    put_u32(kBeepMark, 0);
    std::vector<std::int32_t> heard;
    for (std::int32_t left = 700; left >= -2; --left) {
      const std::size_t before = args_of("sfx_play").size();
      sset(kRunEnd, static_cast<std::uint32_t>(left));
      call(kHolding, kSkater, 256, 48);
      if (args_of("sfx_play").size() > before) heard.push_back(left);
    }
    return heard;
  };
  EXPECT_EQ(beeps_from(0, false), expected);
  EXPECT_EQ(args_of("sfx_play")[0], (std::vector<std::uint32_t>{22, 0x2000, 0}));
  EXPECT_EQ(u32(kBeepMark), 600u);  // back at 600 once the clock has run out
  // The countdown is silent for pad 1, and for pad 0 in a speed run, although the clock runs the
  // same way.
  EXPECT_TRUE(beeps_from(1, false).empty());
  EXPECT_TRUE(beeps_from(0, true).empty());

  // At the high frame rates a sub-tick without a whole frame does not beep.
  runtime::framepacing::pacing().fine_steps = true;
  put_u32(0x56A940, 0);
  EXPECT_TRUE(beeps_from(0, false).empty());
}

// In mode 9 the word at 0x56DB5C names the running skater. For another skater the clock is first
// set up in its usual red, then turned grey and scaled to 0xC00, three quarters of 0x1000, and it
// stays silent.
TEST_F(ScoreDisplayTest, TheTagGameDimsTheOtherSkatersClockAndBeepsForTheRunner) {
  put_u32(kGameMode, 9);
  put_u32(0x56DB64, 2);
  put_u32(0x56DB5C, 0x310000);  // another skater runs
  sset(kRunEnd, 500);
  call(kHolding, kSkater, 256, 48);
  EXPECT_EQ(args_of("font_set_rgb"), (Words{{kPanel + kTimerFont, 128, 48, 48}, {kPanel + kTimerFont, 64, 64, 64}}));
  EXPECT_EQ(pfield(kTimerFont + 0x30), 0xC00u);
  EXPECT_TRUE(args_of("sfx_play").empty());

  forget_calls();
  put_u32(0x56DB5C, kSkater);
  // Pad 1 hears no countdown in the ordinary modes; here being the runner decides. The mark of 600
  // lies above the 500 frames left, so one beep is due at once.
  sset(kPadIndex, 1);
  put_u32(kBeepMark, 600);
  call(kHolding, kSkater, 256, 48);
  EXPECT_EQ(args_of("font_set_rgb").size(), 1u);
  EXPECT_EQ(args_of("sfx_play").size(), 1u);
}

}  // namespace
}  // namespace plankrun::testing
