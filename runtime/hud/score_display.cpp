// The score with the special meter bar and its sprites, the count-up of a
// landed stack into the displayed score, the trick points with their
// multiplier, the run clock with its blinking and countdown beeps, the
// graffiti game's colours and text drawn through a text effect.

#include <cstdio>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"
#include "runtime/options/frame_count.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
namespace font_field = frontend::font;
using namespace record;
using namespace words;

namespace {

constexpr std::uint32_t kCareerMode = 1, kHorseMode = 7, kGraffitiMode = 8, kTagMode = 9;
constexpr std::uint32_t kSpecialCheat = 6;
// 750.0 in Q12, the value at which the pulsing bar reaches its full width.
constexpr std::uint32_t kFullSpecial = 0x2EE000;
// Compared as unsigned this is larger than any threshold, so it has to be ruled out before the bar
// width is worked out.
constexpr std::uint32_t kNoSpecial = 0xFFFFFFFF;
constexpr std::uint32_t kScoreWrap = 0x70000000;
constexpr std::uint32_t kBeepSound = 22, kBeepVolume = 0x2000, kBeepStart = 600;
constexpr std::uint32_t kSpriteColour = 7;  // sprite object: red, green, blue bytes

struct Rgb {
  std::uint32_t red, green, blue;
};

// The graffiti game shows the second pad in red and the first in blue.
Rgb graffiti_rgb(bool second_pad) { return second_pad ? Rgb{128, 80, 80} : Rgb{80, 80, 128}; }

std::uint32_t low16(std::uint32_t value) { return value & 0xFFFF; }

}  // namespace

// 0x48BA70 GraffitiColor
void Panel::graffiti_color(std::uint32_t skater) {
  // Outside the graffiti game the colour stays as it was, so callers set their default colour
  // first and call this after it.
  if (get(kGameMode) != kGraffitiMode) return;
  const Rgb c = graffiti_rgb(get(skater + kSkaterPadIndex) != 0);
  bridge.services.note("mess_set_rgb", {c.red, c.green, c.blue, 0}, {});
  vcall("font_set_rgb", skater + kSkaterPanel + kTrickFont, {c.red, c.green, c.blue});
}

// The font is bound to the effect just for the one draw and released straight after, so later text
// in the same font is drawn without it. The scale is put back to 0x1000 before drawing, since an
// earlier user of the trick font may have changed it.
void Panel::draw_with_effect(std::uint32_t effect, std::uint32_t font, std::uint32_t x, std::uint32_t y,
                             const std::string& text, std::uint32_t skater) {
  vcall("falling_clear_clip", effect);
  vcall("effect_bind", effect, {font});
  put(skater + kSkaterPanel + kTrickFont + font_field::kScale, 0x1000);
  draw_text(font, x, y, text);
  vcall("effect_unbind", effect, {font});
  bridge.services.note("falling_clear_clip_for", {hud_kind(skater)}, {});
}

// 0x48BAE0 DisplayScore
void Panel::display_score(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  const std::uint32_t panel = skater + kSkaterPanel;
  const std::uint32_t replay = get(kReplayState);
  // Asks again at every use, and only the low byte of the answer counts.
  const auto cheat_on = [&] {
    bridge.services.note("career_get_cheat", {kSpecialCheat}, {});
    return (answer("career_get_cheat") & 0xFF) != 0;
  };
  // Both fields are refilled at every call, so with the cheat on the meter is full again each time
  // the score is displayed.
  if (cheat_on()) {
    put(skater + kSkaterSpecialMeter, kFullSpecial);
    put(skater + kSkaterSpecialShown, kFullSpecial);
  }
  if (get(kGameMode) == kHorseMode) {
    // This game has no special meter unless the cheat is on. The return below also skips the
    // count-up, so a pending score stays where it is.
    if (!cheat_on()) {
      put(skater + kSkaterSpecialMeter, 0);
      put(skater + kSkaterSpecialShown, kNoSpecial);
    }
    bridge.services.note("horse_display_words", {kHorseWords}, {});
    return;
  }

  // A replay state of 2 suppresses the drawing here and at the end, but the count-up in between
  // still runs.
  if (replay != 2) {
    if (get(skater + kSkaterSpecialShown) != kNoSpecial && !net_remote_player(skater)) {
      const std::uint32_t meter = get(skater + kSkaterSpecialMeter);
      const std::uint32_t shown = get(skater + kSkaterSpecialShown);
      if (meter >= 0x1000) {
        // A full bar pulses with the frame clock.
        const std::uint32_t c = get(kFrameClock) % 40 * 6;
        // The whole points of the meter are scaled so that 750 gives a width of 120 and 375 gives
        // 60. The colour value climbs in steps of 6 from 0 to 234 over 40 clock ticks and then
        // drops back.
        const std::int32_t width = wrap_mul(static_cast<std::int32_t>(meter) >> 12, 120) / 750;
        draw_gouraud_poly(x - 1, y + 10, static_cast<std::uint32_t>(width), 3, {c, c, 50, c, c, 50}, 0);
      } else if (shown >= 0x1000) {
        // Progress is measured against 3000, the sum at which land fills the meter: 1500 gives a
        // width of 60, and 3000 would give 120, the width of the full bar.
        const std::int32_t width = (static_cast<std::int32_t>(shown) >> 12) / 25;
        draw_gouraud_poly(x - 1, y + 10, static_cast<std::uint32_t>(width), 3, {0, 150, 0, 0, 150, 50}, 0);
      }
    }
    put(kScoreDrawn, 1);
    const Rgb c = get(kGameMode) == kGraffitiMode ? graffiti_rgb(get(skater + kSkaterPadIndex) != 0)
                                                  : Rgb{128, 128, 128};
    const auto draw_sprite = [&](std::uint32_t sprite, std::uint32_t at_x, std::uint32_t at_y) {
      // The colour is written into the sprite object before every draw, because the sprites are
      // shared between skaters and would keep the last one's tint.
      views::set_byte_at(bridge.memory, sprite + kSpriteColour, c.red);
      views::set_byte_at(bridge.memory, sprite + kSpriteColour + 1, c.green);
      views::set_byte_at(bridge.memory, sprite + kSpriteColour + 2, c.blue);
      vcall("sprite_draw", sprite, {at_x, at_y, 0});
    };
    draw_sprite(get(kScoreSprites[0]), x, y - 20);
    if (!net_remote_player(skater)) draw_sprite(get(kScoreSprites[1]), x - 4, y);
  }

  // The pending score counts up into the displayed score once the landed
  // hold has run out.
  const std::uint32_t pending = get(panel + kPendingScore);
  // While the hold runs, the landed total stays on screen as trick points. The graffiti game keeps
  // its score in another field, so the pending points are dropped there.
  if (pending != 0 && get(panel + kLandedHold) == 0) {
    if (get(kGameMode) == kGraffitiMode) {
      put(panel + kPendingScore, 0);
    } else {
      // Large sums move faster so the count-up stays short. From 1030 the first step is 100,
      // leaving 930; steps of 25 follow down to 5, which moves at once. No step exceeds the
      // pending score, so the unsigned subtraction below cannot wrap.
      const std::uint32_t step = pending > 100000 ? 2500
                                 : pending > 10000 ? 1000
                                 : pending > 1000  ? 100
                                 : pending < 25    ? pending
                                                   : 25;
      put(panel + kDisplayedScore, get(panel + kDisplayedScore) + step);
      put(panel + kPendingScore, pending - step);
      if (get(panel + kDisplayedScore) > kScoreWrap) put(panel + kDisplayedScore, 0);
    }
  }
  if (replay == 2) return;

  // Done after the count-up, so a score check sees the points just added; it is requested when the
  // first byte of the level record is 0.
  if (get(kGameMode) == kCareerMode &&
      views::byte_at(bridge.memory, kLevelTable + get(kCurrentLevel) * kLevelRecordSize) == 0) {
    bridge.services.note("career_check_score", {}, {});
  }
  const std::uint32_t font = panel + kScoreFont;
  vcall("font_set_rgb", font, {128, 128, 128});
  std::uint32_t value = get(panel + kDisplayedScore);
  if (get(kGameMode) == kGraffitiMode) {
    value = get(skater + kSkaterGraffitiScore);
    graffiti_color(skater);
  }
  draw_text(font, x + 125, y - 4, std::to_string(static_cast<std::int32_t>(value)));
}

// 0x48C1A0 Panel_DisplayTrickPoints
void Panel::display_trick_points(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  const std::uint32_t panel = skater + kSkaterPanel;
  const std::uint32_t replay = get(kReplayState);
  if (get(kTrickTextEnable) == 0) return;

  const std::int32_t n = views::int_at(bridge.memory, panel + kStackCount);
  std::uint32_t sum = 0;
  std::int32_t f = 0;
  if (n >= 1) {
    // A landing empties the stack when it sets the hold, so a hold together with stacked tricks
    // breaks that rule and is reported.
    if (get(panel + kLandedHold) != 0) bridge.services.assert_failed(kAssertHoldWithStack);
    const std::int32_t twice = wrap_mul(n, 2);
    // The factor is kept in half steps. Up to 7 tricks it comes from the table at word 2 * n; from
    // 8 on it is 2 * n plus the base less 14, so 8 tricks give the base plus 2. The limit of 7
    // keeps the index within the 15 words.
    const std::int32_t e =
        twice < 15 ? views::int_at(bridge.memory, kLandedMultiplierTable + static_cast<std::uint32_t>(wrap_mul(n, 8)))
                   : wrap_sub(wrap_add(twice, views::int_at(bridge.memory, kMultiplierBase)), 14);
    f = e / 2;
    // In physics state 2 a stack whose entry values sum to 1 loses one half step.
    if (get(skater + kSkaterPhysicsState) == 2 && sum_entry_values(panel) == 1) f = wrap_sub(f, 1);
    sum = compute_stack_sum(panel);
  }
  // Pending points belong to a landed stack and a sum to an open one, so the two are not expected
  // together; if they do meet, the pending points win.
  if (get(panel + kPendingScore) != 0) {
    if (sum != 0) bridge.services.assert_failed(kAssertSumWithPending);
    sum = get(panel + kPendingScore);
  }

  const std::uint32_t fall_effect = panel + kTrickFallEffect;
  const bool falling = get(panel + kActiveTrickEffect) == fall_effect;
  bool draw = true;
  bool record = false;
  std::uint32_t value = 0;
  // After a bail, and while the text is falling, the number stays frozen at the last stored
  // points. Otherwise the current sum is shown, and with no sum and no fall nothing is drawn.
  if (get(panel + kFallRequest) != 0) {
    value = get(panel + kShownPoints);
    record = sum != 0;
  } else if (sum != 0) {
    value = falling ? get(panel + kShownPoints) : sum;
    record = true;
  } else if (falling) {
    value = get(panel + kShownPoints);
  } else {
    draw = false;
  }

  if (draw) {
    const std::uint32_t font = panel + kTrickFont;
    vcall("font_set_rgb", font, {128, 128, 128});
    graffiti_color(skater);
    // Points and multiplier are drawn at the same x and differ in alignment, 2 for the points and
    // 0 for the multiplier. Points without a multiplier use 1.
    put(font + font_field::kHAlign, f > 2 ? 2 : 1);
    if (replay != 2) draw_with_effect(fall_effect, font, x, y, std::to_string(static_cast<std::int32_t>(value)), skater);
    const std::int32_t hold = views::int_at(bridge.memory, panel + kLandedHold);
    // Outside the replay test, so the hold runs out even when nothing is drawn and cannot block
    // the count-up.
    if (hold > 0) put(panel + kLandedHold, static_cast<std::uint32_t>(hold - 1));
    if (f > 2) {
      // f counts halves: 7 gives " x3.5" and 4 gives " x2". Values up to 2 mean a factor of one at
      // the most and show no multiplier.
      const std::string multiplier = " x" + std::to_string(f >> 1) + (f % 2 != 0 ? ".5" : "");
      vcall("font_set_rgb", font, {128, 128, 128});
      graffiti_color(skater);
      put(font + font_field::kHAlign, 0);
      if (replay != 2) draw_with_effect(fall_effect, font, x, y, multiplier, skater);
    }
    // The stored number already includes the multiplier, so a bail freezes the full worth of the
    // run: a sum of 300 with f at 5 is kept as 750.
    if (record) put(panel + kShownPoints, (sum * static_cast<std::uint32_t>(f)) >> 1);
  }

  // A spin that adds half turns refreshes the stack text.
  if (n == 0) return;
  const std::int32_t half_turns = views::int_at(bridge.memory, skater + kSkaterHalfTurns);
  if (views::int_at(bridge.memory, panel + kShownHalfTurns) >= half_turns) return;
  show_stack_text(panel);
  put(panel + kShownHalfTurns, static_cast<std::uint32_t>(half_turns));
}

// 0x48C520 DisplayHolding: the run clock.
void Panel::display_holding(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  const std::uint32_t mode = get(kGameMode);
  if (mode == 2 || mode == 4) return;
  if (mode == kHorseMode && get(skater + kSkaterRunEndFrame) == 0) return;
  if (get(kReplayState) == 2) return;

  const std::int32_t run_end = views::int_at(bridge.memory, skater + kSkaterRunEndFrame);
  // With the override set, the run end field is taken as the time left itself; otherwise it is a
  // frame number and the current frame is subtracted.
  const std::int32_t left = views::byte_at(bridge.memory, kClockOverride) != 0
                                ? run_end
                                : wrap_sub(run_end, views::int_at(bridge.memory, kGameFrameCounter));
  // At 60 frames a second, 5430 frames left give 1 minute and 1830 / 60 = 30 seconds, shown as
  // 1:30. A run past its end shows 0:00.
  const std::int32_t minutes = left < 0 ? 0 : left / 3600;
  const std::int32_t seconds = left < 0 ? 0 : left % 3600 / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);

  const std::uint32_t font = skater + kSkaterPanel + kTimerFont;
  vcall("font_set_rgb", font, {128, 48, 48});
  put(font + font_field::kScale, 0x1000);
  if (mode == kTagMode && get(kLevelEvent) == 2 && skater != get(kLevelEventPlayer)) {
    // The skater who is not on the tag run sees its clock dimmed.
    vcall("font_set_rgb", font, {64, 64, 64});
    put(font + font_field::kScale, 0xC00);
  }
  const std::uint32_t clock = get(kFrameClock);
  if (mode == kHorseMode) {
    // In the last 3 seconds the clock is hidden for 15 of every 30 ticks.
    if (minutes != 0 || seconds > 3 || clock % 30 >= 15) draw_text(font, x, y, text);
    return;
  }
  const bool speed_run = host_options().speed_run;
  // Here the blinking starts at 10 seconds, with 30 of 60 ticks hidden. A speed run keeps the
  // clock steady and gets no beeps.
  if (seconds > 10 || minutes != 0 || speed_run || clock % 60 >= 30) draw_text(font, x, y, text);
  if (speed_run) return;

  // One skater drives the beeps, because the mark is a single global and a second clock would move
  // it as well.
  const bool beeps = mode == kTagMode ? skater == get(kLevelEventPlayer) : get(skater + kSkaterPadIndex) == 0;
  if (!beeps) return;
  // The unsigned test lets 1 to 599 frames through. Zero and negative values wrap to huge numbers
  // and, like 600 and above, reset the mark for the next countdown.
  if (static_cast<std::uint32_t>(left) - 1 > 598) {
    put(kBeepMark, kBeepStart);
    return;
  }
  const std::int32_t mark = views::int_at(bridge.memory, kBeepMark);
  // The mark is the frame count the clock must fall below for the next beep. From 600, the beep at
  // 599 lowers it by 60 to 540, the next by 54 to 486, and from 109 down each beep lowers it by
  // 10.
  if (left >= mark) return;
  // Returning before the mark moves only delays the beep to a later call; it is not lost.
  if (framepacing::frame_count_step([&] { return get(kWholeFrames); }) == 0) return;
  bridge.services.note("sfx_play", {kBeepSound, kBeepVolume, 0}, {});
  // The beeps come faster as the clock runs down, then every 10 frames.
  const std::int32_t q = mark / 10;
  put(kBeepMark, static_cast<std::uint32_t>(mark - (q >= 11 ? q : 10)));
}

}  // namespace plankrun::runtime::hud
