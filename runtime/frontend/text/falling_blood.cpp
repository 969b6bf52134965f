// The falling text's blood trail: the shared blood sprite, its fading, its
// draw clipped to the strip a character has fallen through, and the clipping
// rectangle put back.
#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/text_effects.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

// Keeps one blood sprite, whose address sits in a single global word, and draws it behind falling
// characters. Creation fills that word and destruction zeroes it; in between, the update sets the
// sprite's brightness from an object's age, and the glyph routine draws it under a clip rectangle.
// The brightness lives in the shared sprite and not in the object, so an object's update has to
// come before its characters are drawn. Positions arrive with 12 fraction bits and are cut to
// whole pixels before clipping.
constexpr std::uint32_t kBloodSprite = 0x56DB6C;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kRenderPath = 0x29DA3A0;
constexpr std::uint32_t kLowerHalfHeight = 0x534022;  // uint16
constexpr std::uint32_t kUpperHalfHeight = 0x533FF2;  // uint16
constexpr std::uint32_t kBloodImageName = 0x540BBC;   // the blood image's retail file name
constexpr std::uint32_t kScreenWidth = 512;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoBloodSprite = 0x540B94;
constexpr std::uint32_t kAssertSpriteTwice = 0x536214;
constexpr std::uint32_t kAssertNoSpriteToDestroy = 0x536260;

// Sprite fields.
constexpr std::uint32_t kSpriteSemiTransparent = 4, kSpriteModulated = 5, kSpriteBlend = 6, kSpriteRed = 7,
                        kSpriteScale = 12;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void TextEffects::clip(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  bridge.services.note("clip_rect", {word(x), word(y), word(width), word(height), 0}, "");
}

void TextEffects::falling_glyph_done(std::uint32_t object, std::int32_t x, std::int32_t y, std::int32_t y2,
                                     std::uint32_t index) {
  auto& memory = bridge.memory;
  const std::uint32_t sprite = word_at(memory, kBloodSprite);
  if (sprite == 0) {
    bridge.services.assert_failed(kAssertNoBloodSprite);
    return;
  }
  if (!enabled(object) || int_at(memory, object + effect::kBlood) != 1) return;
  const std::int32_t gx = x >> 12, gy = y >> 12;
  // A 16-pixel strip that starts at -16 ends at column 0, so a character further left has nothing
  // to show.
  if (gx < -16 || gx > static_cast<std::int32_t>(kScreenWidth)) return;
  // Subtracting as unsigned lets the difference wrap instead of overflowing; the signed shift then
  // gives whole pixels. With y 40960 and y2 122880 the strip is 81920 >> 12 = 20 pixels high.
  std::int32_t fallen = static_cast<std::int32_t>(static_cast<std::uint32_t>(y2) - static_cast<std::uint32_t>(y)) >> 12;
  // The strip narrows at the right edge so that it ends at column 512: at gx 500 it is 12 wide, at
  // 512 it is 0.
  const std::int32_t strip = gx < 497 ? 16 : static_cast<std::int32_t>(kScreenWidth) - gx;
  const std::int32_t height = int_at(memory, kScreenHeight);
  // Cuts the strip at the bottom of the screen: with height 480, gy 470 and a fall of 20, only 10
  // rows remain.
  if (wrap_add(gy, fallen) > height) fallen = wrap_sub(height, gy);

  const std::uint32_t state = object + effect::kStates + effect::kStateSize * (index & (effect::kStateCount - 1));
  // The state fields are signed 16-bit values, so the cast is needed for a negative offset or
  // angle to stay negative once widened.
  const auto field = [&](std::uint32_t offset) { return static_cast<std::int16_t>(half_at(memory, state + offset)); };
  const auto draw_blood = [&] {
    set_word_at(memory, sprite + kSpriteScale, 8192);
    bridge.services.note("blood_draw",
                         {sprite, word(gx - field(effect::kBloodDx)), word(gy - field(effect::kBloodDy)),
                          word(field(effect::kBloodAngle))},
                         "");
  };
  // The strip confines the blood image to where the character has fallen;
  // the two render paths take the rectangle in opposite orders.
  if (word_at(memory, kRenderPath) != 0) {
    clip(gx, gy, strip, fallen);
    draw_blood();
    clip(0, 0, kScreenWidth, height);
  } else {
    // Here the strip is the last rectangle issued and is still set on return, so the full screen
    // comes back only with a later clip call such as clear_clip.
    clip(0, 0, kScreenWidth, height);
    draw_blood();
    clip(gx, gy, strip, fallen);
  }
}

void TextEffects::blood_sprite_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  if (!enabled(object) || int_at(memory, object + effect::kBlood) != 1) return;
  const std::uint32_t sprite = word_at(memory, kBloodSprite);
  if (sprite == 0) {
    bridge.services.assert_failed(kAssertNoBloodSprite);
    return;
  }
  set_byte_at(memory, sprite + kSpriteSemiTransparent, 1);
  set_byte_at(memory, sprite + kSpriteBlend, 1);
  const std::int32_t age = int_at(memory, object + effect::kAge);
  // Full strength for 50 frames, then fading to nothing at 82.
  const std::int32_t level = age < 51 ? 96 : std::max(wrap_sub(246, wrap_mul(3, age)), 0);
  for (std::uint32_t channel = 0; channel < 3; ++channel) set_byte_at(memory, sprite + kSpriteRed + channel, word(level));
}

void TextEffects::blood_sprite_create() {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  if (word_at(memory, kBloodSprite) != 0) services.assert_failed(kAssertSpriteTwice);
  services.note("operator_new", {96}, "");
  const std::uint32_t block = services.value("operator_new", 0);
  std::uint32_t sprite = 0;
  // Without a block the constructor is skipped and the shared word becomes 0, the value the other
  // methods test for.
  if (block != 0) {
    services.note("sprite_construct_named", {block, kBloodImageName, 1, 32, 32},
                  memory.cstring(kBloodImageName, 256));
    sprite = services.value("sprite_construct_named", 0);
  }
  set_word_at(memory, kBloodSprite, sprite);
  if (sprite == 0) return;
  services.note("sprite_init", {sprite}, "");
  set_byte_at(memory, sprite + kSpriteModulated, 1);
}

void TextEffects::blood_sprite_destroy() {
  auto& memory = bridge.memory;
  const std::uint32_t sprite = word_at(memory, kBloodSprite);
  if (sprite == 0) {
    bridge.services.assert_failed(kAssertNoSpriteToDestroy);
  } else {
    bridge.services.note("virtual_delete", {sprite, 1}, "");
  }
  // Cleared on both branches, so later calls find no sprite instead of a deleted address.
  set_word_at(memory, kBloodSprite, 0);
}

void TextEffects::clear_clip() { clip(0, 0, kScreenWidth, int_at(bridge.memory, kScreenHeight)); }

void TextEffects::clear_clip_for(std::uint32_t kind) {
  if (kind == 7) clip(0, 0, kScreenWidth, static_cast<std::int32_t>(half_at(bridge.memory, kLowerHalfHeight)));
  if (kind == 5) clip(0, 0, kScreenWidth, static_cast<std::int32_t>(half_at(bridge.memory, kUpperHalfHeight)));
}

}  // namespace plankrun::runtime::frontend
