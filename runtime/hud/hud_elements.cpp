// The trick text with its zoom and falling effects, the level message, the
// stance icon and the balance icon of a skater's HUD.

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
namespace font_field = frontend::font;
using namespace record;
using namespace words;

namespace {

// Draws a skater's HUD text and icons by checking guest state words, then passing the work to
// guest objects through vcall and to named services through note. A result is fetched with answer
// after the call that produces it, so the two must stay in that order. The trick text and the
// level message share the font stored in the skater's panel, which is why an effect is bound to it
// before drawing and unbound afterwards. Progress between frames, such as the active effect, the
// message number and the switch flag, is kept in guest memory.
constexpr std::uint32_t kHorseMode = 7;
constexpr std::uint32_t kBalanceCheat = 14;
constexpr std::uint32_t kBalanceSlot = 3;
constexpr std::uint64_t kMessageLimit = 256;

std::uint32_t low16(std::uint32_t value) { return value & 0xFFFF; }

}  // namespace

// Takes the skater, not the panel. Player index 1 with screen layout 1 gives kind 3, whose offsets
// in viewport_offsets are 0xFF80 and 0.
std::uint32_t Panel::hud_kind(std::uint32_t skater) const {
  return views::half_at(bridge.memory, skater + kSkaterPanel + kPlayerIndex) + 2 * get(kScreenLayout);
}

// For a kind above 7 both offsets have already been set to 0 when the assertion is raised.
void Panel::message_offsets(std::uint32_t kind, std::uint32_t& x, std::uint32_t& y) {
  if (!viewport_offsets(kind, x, y)) bridge.services.assert_failed(kAssertKind);
}

void Panel::draw_sprite_slot(std::uint32_t slot, std::uint32_t x, std::uint32_t y) {
  const std::uint32_t sprite = get(kSpriteSlots + 4 * slot);
  if (sprite == 0) bridge.services.assert_failed(kAssertNoSprite);
  vcall("sprite_draw", sprite, {x, y, 0});
}

// 0x48CD80 Panel_DisplayTrickNames: the trick text lines from the bottom up
// through the active effect; a finished zoom with a fall request starts the
// fall, a finished fall ends the text.
void Panel::display_trick_names(std::uint32_t panel, std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  if (get(kReplayState) == 2 || get(kTrickTextEnable) == 0) return;
  const std::uint32_t font = panel + kTrickFont;
  const std::uint32_t zoom = panel + kTrickZoomEffect;
  const std::uint32_t fall = panel + kTrickFallEffect;
  vcall("font_set_rgb", font, {128, 128, 128});
  graffiti_color(skater);
  put(font + font_field::kHAlign, 1);
  vcall("falling_clear_clip", fall);
  const std::uint32_t active = get(panel + kActiveTrickEffect);
  // An active effect of 0 means there is no trick text to show. Any other value must be one of
  // this panel's own two effects.
  if (active != zoom && active != fall) {
    if (active != 0) bridge.services.assert_failed(kAssertUnknownEffect);
    return;
  }
  vcall("effect_bind", active, {font});

  // The step is negative because lines stack upwards. With y 200, a text extent of 10 and step -5,
  // the next line is drawn at 185.
  const std::int32_t step = views::int_at(bridge.memory, kPlayerCount) < 2 || get(kGameMode) == kHorseMode ? -5 : -3;
  std::uint32_t line_y = y;
  // The third and second lines go first, starting at y, and an empty one is skipped without
  // leaving a gap. The first line is drawn after the loop and so ends up on top.
  for (const std::uint32_t line : {kTextLines + 2 * kLineSize, kTextLines + kLineSize}) {
    if (views::byte_at(bridge.memory, panel + line) == 0) continue;
    const std::string text = guest_text(panel + line, kLineSize);
    draw_text(font, x, line_y, text);
    vcall("font_text_extent", font, {}, text);
    line_y = line_y + static_cast<std::uint32_t>(step) - answer("font_text_extent");
  }
  vcall("falling_blood_update", fall);
  draw_text(font, x, line_y, guest_text(panel + kTextLines, kLineSize));

  if (get(panel + kActiveTrickEffect) == 0) bridge.services.assert_failed(kAssertNoEffect);
  vcall("effect_unbind", get(panel + kActiveTrickEffect), {font});
  // The field is read again here instead of reusing `active`, so the value it holds after drawing
  // selects the transition.
  const std::uint32_t now = get(panel + kActiveTrickEffect);
  if (now == zoom) {
    vcall("effect_finished", zoom);
    // A fall request made during the zoom stays pending until the zoom has finished.
    if (answer("effect_finished") == 0 || get(panel + kFallRequest) == 0) return;
    vcall("effect_init", fall);
    if (views::int_at(bridge.memory, kPlayerCount) > 1 && get(kScreenLayout) != 0) {
      vcall("falling_set_blood", fall, {0});
    }
    put(panel + kFallRequest, 0);
    vcall("falling_set_scale", fall, {get(font + font_field::kScale)});
    // The fall becomes active only after this call's text is drawn, so it first shapes the text on
    // the next call. Its scale is taken from the font so that it starts at the font's current
    // size.
    put(panel + kActiveTrickEffect, fall);
  } else if (now == fall) {
    vcall("effect_finished", fall);
    if (answer("effect_finished") != 0) put(panel + kActiveTrickEffect, 0);
    bridge.services.note("falling_clear_clip_for", {hud_kind(skater)}, {});
  }
}

// 0x48C8D0 Panel_DisplayLevelMessage
void Panel::display_level_message(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  if (get(kLevelMessageBlock) != 0 || get(kGamePause) != 0) return;
  const std::uint32_t number = get(skater + kSkaterMessageNumber);
  if (number == 0) return;
  const std::uint32_t kind = hud_kind(skater);
  std::uint32_t dx = 0, dy = 0;
  message_offsets(kind, dx, dy);

  // A number past the end of the level's table (a two-player game forces 3
  // or 4 messages whatever the table holds) shows the empty text instead of
  // the words after the table's end.
  const std::uint32_t table = get(kLevelTable + get(kCurrentLevel) * kLevelRecordSize + kLevelMessages);
  std::uint32_t text = 0;
  // Message numbers start at 1, so number 3 reads entries 0, 1 and 2 and keeps the last. Walking
  // the entries one by one finds a terminating 0 before anything beyond it is read.
  for (std::uint32_t i = 0; i < number; ++i) {
    text = get(table + 4 * i);
    if (text == 0) break;
  }

  const std::uint32_t effect = skater + kSkaterPanel + kMessageFallEffect;
  const std::uint32_t font = skater + kSkaterPanel + kTrickFont;
  vcall("effect_update", effect);
  vcall("falling_clear_clip", effect);
  vcall("effect_bind", effect, {font});
  const bool full = views::int_at(bridge.memory, kPlayerCount) < 2 || get(kGameMode) == kHorseMode;
  put(font + font_field::kScale, full ? 0x1000 : 0xC00);
  // The offset is a 16-bit signed value held in a wider word: 0xFFC4 becomes -60, so y 120 is
  // drawn at 60.
  const auto signed_dy = static_cast<std::uint32_t>(std::int32_t{static_cast<std::int16_t>(dy)});
  draw_text(font, dx + x, signed_dy + y, text != 0 ? guest_text(text, kMessageLimit) : std::string());
  vcall("effect_unbind", effect, {font});
  bridge.services.note("falling_clear_clip_for", {kind}, {});
  vcall("effect_finished", effect);
  // Clearing the number ends the message, since later calls return early until a new number is
  // stored.
  if (answer("effect_finished") != 0) put(skater + kSkaterMessageNumber, 0);
}

// 0x48BEF0 Panel_DrawSwitchIcon: the stance sprite, refreshed once the
// skater has been down a little while.
void Panel::draw_switch_icon(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  if (get(kReplayState) == 2) return;
  const std::uint32_t state = get(skater + kSkaterPhysicsState);
  // In states 1 and 2 the switch flag keeps its last value, so the icon does not change.
  if (state != 1 && state != 2) {
    const std::int32_t threshold =
        framepacing::pacing().fine_steps ? 15 : wrap_mul(views::int_at(bridge.memory, kFrameTimeScale), 15) >> 8;
    const std::int32_t since = wrap_sub(views::int_at(bridge.memory, kGameFrameCounter),
                                        views::int_at(bridge.memory, skater + kSkaterLandingFrame));
    if (since > threshold) {
      const std::uint32_t mirrored = (views::byte_at(bridge.memory, skater + kSkaterFlagsD8) >> 1) & 1;
      // The flag is set when the stance byte differs from bit 1 of the flags byte.
      put(skater + kSkaterSwitchFlag, views::byte_at(bridge.memory, skater + kSkaterStance) != mirrored ? 1 : 0);
    }
  }
  if (get(skater + kSkaterNollie) != 0) {
    if (get(skater + kSkaterSwitchFlag) != 0) {
      draw_sprite_slot(2, x, y);
      // The value 2 still counts as set in the tests here, so the same sprite is chosen until a
      // refresh rewrites the flag.
      put(skater + kSkaterSwitchFlag, 2);
    } else {
      draw_sprite_slot(1, x, y);
    }
  } else if (get(skater + kSkaterSwitchFlag) != 0) {
    draw_sprite_slot(0, x, y);
  }
}

// 0x48C0B0 Panel_DrawBalanceIcon: shown in the air once the drop is higher
// than the skater can land, one ordering-table entry further on.
void Panel::draw_balance_icon(std::uint32_t skater, std::uint32_t x, std::uint32_t y) {
  x = low16(x);
  y = low16(y);
  if (get(skater + kSkaterPhysicsState) != 1 || get(skater + kSkaterGroundResponse) != 0) return;
  bridge.services.note("career_get_cheat", {kBalanceCheat}, {});
  if ((answer("career_get_cheat") & 0xFF) != 0 || get(kBalanceIconBlock) != 0) return;
  // The sum carries 12 fraction bits: 0x5000 + 0x3000 gives a drop of 8, which draws the icon for
  // a limit of 7 but not for 8.
  const std::int32_t drop = wrap_add(views::int_at(bridge.memory, skater + kSkaterFallDistance),
                                     views::int_at(bridge.memory, skater + kSkaterFloorDistance)) >>
                            12;
  if (drop <= views::int_at(bridge.memory, skater + kSkaterDropLimit)) return;
  if (get(kSpriteSlots + 4 * kBalanceSlot) == 0) bridge.services.assert_failed(kAssertNoSprite);
  const std::uint32_t allocation = get(kDisplayBuffer) + kTableAllocation;
  // link_packet computes its entry from this same table base, so moving the base by one stride
  // shifts where entry 0 lies. The shift must be undone right after the draw, or later packets
  // would be linked one entry off.
  put(allocation, get(allocation) + kEntryStride);
  vcall("sprite_draw", get(kSpriteSlots + 4 * kBalanceSlot), {x, y, 0});
  put(allocation, get(allocation) - kEntryStride);
}

}  // namespace plankrun::runtime::hud
