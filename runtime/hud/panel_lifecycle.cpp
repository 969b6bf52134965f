// The panel record's construction, the per-level HUD fonts and sprites, the
// player index and the reset of the trick display.

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
namespace font_field = frontend::font;
using namespace record;

namespace {
// Sets up and tears down what the HUD draws with, and resets parts of the panel record.
// load_runtime_sprites requests the fonts by name and fills four global sprite slots, construct
// then copies the loaded fonts into the panel's own font records and styles them, and uninit gives
// the fonts and sprites back. The three panel fonts must be loaded before construct runs, because
// find_font stops on a missing one. The sprite slots must be empty before a load and filled before
// an uninit, and both sides assert this.
constexpr std::uint64_t kNameLimit = 256;
constexpr std::uint32_t kSpriteSize = 0x40;
constexpr std::uint32_t kSpriteObjectSize = 0x5C;
}  // namespace

void Panel::construct(std::uint32_t panel, std::uint32_t skater) {
  put(panel + kSkater, skater);
  put(panel + kDisplayedScore, 0);
  put(panel + kStackTextShown, 0);
  put(panel + kMessageNumber, 0);
  // The font objects are constructed before any fields are copied into them: copy_font_fields
  // leaves the virtual table word alone, so the copy cannot supply it.
  vcall("font_construct", panel + kTimerFont);
  vcall("font_construct", panel + kTrickFont);
  vcall("font_construct", panel + kScoreFont);
  vcall("falling_construct", panel + kTrickFallEffect);
  vcall("zoom_construct", panel + kTrickZoomEffect);
  vcall("falling_construct", panel + kMessageFallEffect);
  put(panel + kStackCount, 0);
  put(panel + kExpiryStamp, 0);
  put(panel + kLandedHold, 0);
  put(panel + kSkateLetters, 0);
  // The letters take five bytes: the word store above clears the first four and this clears the
  // fifth without touching the byte after it.
  views::set_byte_at(bridge.memory, panel + kSkateLetters + 4, 0);
  put(panel + kCollectibleCount, 0);

  std::uint32_t font = panel + kTimerFont;
  copy_font_fields(bridge.memory, font, find_font(kTimerFontName, "Panel_Construct"));
  // The styling has to follow the copy, which would otherwise overwrite it with the loaded font's
  // values. It changes only this panel's record, not the loaded font.
  put(font + font_field::kHAlign, 1);
  put(font + font_field::kVAlign, 3);
  vcall("font_set_rgb", font, {128, 48, 48});
  views::set_byte_at(bridge.memory, font + font_field::kShadow, 1);
  put(font + font_field::kSpacing, 4);
  put(font + font_field::kSpacing2, 0);
  put(font + font_field::kScale, 0x1000);
  vcall("font_set_mapping", font, {1});
  put(font + font_field::kFixedAdvance, 1);

  font = panel + kScoreFont;
  copy_font_fields(bridge.memory, font, find_font(kScoreFontName, "Panel_Construct"));
  put(font + font_field::kHAlign, 2);
  put(font + font_field::kVAlign, 3);
  vcall("font_set_rgb", font, {128, 128, 128});
  views::set_byte_at(bridge.memory, font + font_field::kShadow, 1);
  put(font + font_field::kSpacing, 4);
  put(font + font_field::kSpacing2, 0);
  put(font + font_field::kScale, 0x1000);
  vcall("font_set_mapping", font, {1});
  // The shadow offset: 2 for one player or the mode-7 game, else 1 (the
  // words are read again for each field).
  const auto shadow = [&] { return get(kPlayerCount) == 1 || get(kGameMode) == 7 ? 2u : 1u; };
  // Two players in mode 3 get an offset of 1 on each axis, while two players in mode 7 get 2.
  put(font + font_field::kShadowDx, shadow());
  put(font + font_field::kShadowDy, shadow());

  font = panel + kTrickFont;
  copy_font_fields(bridge.memory, font, find_font(kTrickFontName, "Panel_Construct"));
  put(font + font_field::kHAlign, 1);
  put(font + font_field::kVAlign, 3);
  vcall("font_set_rgb", font, {128, 128, 128});
  put(font + font_field::kSpacing, 0);
  put(font + font_field::kSpacing2, 0);
  put(panel + kActiveTrickEffect, 0);
  // Unlike the timer and score fonts, the trick font has its shadow byte cleared, so no shadow
  // offsets are set for it.
  views::set_byte_at(bridge.memory, font + font_field::kShadow, 0);
  put(font + font_field::kScale, 0x1000);
}

void Panel::load_runtime_sprites(std::uint32_t object) {
  if (get(kPanelPrepareWord) != 0) vcall("panel_prepare", object);
  // These requests come first because the find_font call below needs the trick font to be loaded
  // already.
  for (const std::uint32_t name : {kTimerFontName, kScoreFontName, kTrickFontName}) {
    bridge.services.note("font_load", {name}, guest_text(name, kNameLimit));
  }
  bridge.services.note("mess_load_font", {kMessageFontName, 2, 2, 0xFFFFFFFFu},
                       guest_text(kMessageFontName, kNameLimit));
  // The result is kept in guest memory so that uninit can make this font current again before
  // unloading it.
  put(kMessageFontWord, bridge.services.value("mess_load_font", 0));

  const std::uint32_t font = kSharedMessageFont;
  copy_font_fields(bridge.memory, font, find_font(kTrickFontName, "Panel_LoadRuntimeSprites"));
  put(font + font_field::kShadowDx, 2);
  put(font + font_field::kShadowDy, 2);
  put(font + font_field::kHAlign, 1);
  put(font + font_field::kVAlign, 0);
  views::set_byte_at(bridge.memory, font + font_field::kShadow, 1);
  put(font + font_field::kSpacing, 3);
  put(font + font_field::kSpacing2, 1);
  put(font + font_field::kScale, 0x1000);

  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t slot = kSpriteSlots + 4 * k;
    // A filled slot means an earlier load was not matched by uninit. The slot is overwritten
    // below, so the old sprite's address would be lost.
    if (get(slot) != 0) bridge.services.assert_failed(kAssertSlotFilled);
    bridge.services.note("operator_new", {kSpriteObjectSize}, {});
    const std::uint32_t object_word = bridge.services.value("operator_new", 0);
    std::uint32_t sprite = 0;
    // Allocation and construction are separate steps. When the allocation yields 0 the constructor
    // is skipped and the slot stores 0, which uninit later reports as an empty slot.
    if (object_word != 0) {
      bridge.services.note("sprite_construct", {object_word, kSpriteNames[k], kSpriteSize, kSpriteSize, 0},
                           guest_text(kSpriteNames[k], kNameLimit));
      sprite = bridge.services.value("sprite_construct", 0);
    }
    put(slot, sprite);
    vcall("sprite_init", sprite);
  }
  bridge.services.note("falling_create_sprite", {}, {});
}

void Panel::uninit() {
  for (const std::uint32_t name : {kTimerFontName, kScoreFontName, kTrickFontName}) {
    bridge.services.note("font_unload", {name}, guest_text(name, kNameLimit));
  }
  // The unload call carries no font argument, so the font saved by load_runtime_sprites is made
  // current first.
  vcall("mess_set_current_font", get(kMessageFontWord));
  bridge.services.note("mess_unload_font", {}, {});
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t slot = kSpriteSlots + 4 * k;
    const std::uint32_t sprite = get(slot);
    if (sprite != 0) {
      vcall("virtual_delete", sprite, {1});
    } else {
      bridge.services.assert_failed(kAssertSlotEmpty);
    }
    // Clearing the slot lets the next load_runtime_sprites pass its empty-slot check and keeps no
    // address of a deleted sprite.
    put(slot, 0);
  }
  bridge.services.note("falling_destroy_sprite", {}, {});
}

void Panel::set_player_number(std::uint32_t number, std::uint32_t skater) {
  // Only the low 16 bits are checked, and they must be 0 or 1. The number is not stored.
  if ((number & 0xFFFEu) != 0) bridge.services.assert_failed(kAssertPlayerNumber);
  // The index comes from the skater's place in the list: the head gets 0 and any other skater 1,
  // whatever number was passed. The list head must therefore be set before this call; display
  // later builds the viewport kind from this index.
  views::set_half_at(bridge.memory, skater + kSkaterPanel + kPlayerIndex, skater != get(kSkaterListHead) ? 1 : 0);
}

void Panel::reset_trick_state(std::uint32_t skater) {
  put(skater + kSkaterPanel + kShownHalfTurns, 0);
  const std::uint32_t state = get(skater + kSkaterPhysicsState);
  // The goal and its gap survive while a ground trick hold is set or the physics state is 4 or 5.
  // With no hold, state 4 keeps them and state 0 clears them; the half-turn count is cleared in
  // either case.
  if (get(skater + kSkaterGroundTrickHold) == 0 && state != 4 && state != 5) {
    put(skater + kSkaterTrickGoal, 0);
    put(skater + kSkaterGoalGap, 0);
  }
  vcall("replay_highlight_start", skater);
}

}  // namespace plankrun::runtime::hud
