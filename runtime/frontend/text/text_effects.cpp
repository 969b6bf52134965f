// The text effect base class and the falling text's layout: random delays,
// the fall of every character, its colour and the end of the effect.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/text_effects.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kGamePaused = 0x561C04;
constexpr std::uint32_t kReplayPaused = 0x56A8E0;
constexpr std::uint32_t kScreenHeight = 0x527D54;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoFont = 0x540AF8;
constexpr std::uint32_t kAssertFontHasEffect = 0x540AC4;
constexpr std::uint32_t kAssertOtherEffect = 0x540B28;
constexpr std::uint32_t kAssertNullAddress = 0x540B4C;

// The mask wraps the index, so character 32 shares the state of character 0 and a long text never
// reaches past the array. This works only while kStateCount is a power of two.
std::uint32_t state_field(std::uint32_t object, std::uint32_t index, std::uint32_t field) {
  return object + effect::kStates + effect::kStateSize * (index & (effect::kStateCount - 1)) + field;
}

}  // namespace

// Notes the call with its argument first, then reads the number back from the services under the
// same name.
std::uint32_t TextEffects::rnd(std::uint32_t n) {
  bridge.services.note("rnd", {n}, "");
  return bridge.services.value("rnd", 0);
}

bool TextEffects::enabled(std::uint32_t object) const { return int_at(bridge.memory, object + effect::kEnabled) != 0; }

// An effect whose pause-aware byte is 0 runs on through every pause; otherwise both pause words
// must be 0.
bool TextEffects::running(std::uint32_t object) const {
  const auto& memory = bridge.memory;
  if (byte_at(memory, object + effect::kPauseAware) == 0) return true;
  return word_at(memory, kGamePaused) == 0 && word_at(memory, kReplayPaused) == 0;
}

// Stores the vtables in the order of a destructor chain, so whatever the class the object ends
// with the common one. Bit 0 of the flags asks for the memory to be released as well; the address
// is returned either way.
std::uint32_t TextEffects::retire(std::uint32_t object, std::uint32_t own_vtable, std::uint32_t flags) {
  set_word_at(bridge.memory, object, own_vtable);
  set_word_at(bridge.memory, object, effect::kCommonVtable);
  if ((flags & 1) != 0) bridge.services.note("operator_delete", {object}, "");
  return object;
}

// The effect starts disabled, which turns bind, unbind and the position and colour defaults into
// no-ops until an init enables it. It also starts pause-aware.
std::uint32_t TextEffects::effect_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object, effect::kBaseVtable);
  set_word_at(memory, object + effect::kEnabled, 0);
  set_byte_at(memory, object + effect::kPauseAware, 1);
  return object;
}

void TextEffects::effect_destroy(std::uint32_t object) { set_word_at(bridge.memory, object, effect::kCommonVtable); }

std::uint32_t TextEffects::effect_delete(std::uint32_t object, std::uint32_t flags) {
  return retire(object, effect::kCommonVtable, flags);
}

// A font that already carries an effect is reported, but if the report returns, this effect still
// takes its place.
void TextEffects::effect_bind(std::uint32_t object, std::uint32_t font) {
  if (!enabled(object)) return;
  if (font == 0) {
    bridge.services.assert_failed(kAssertNoFont);
    return;
  }
  if (fonts->effect(font) != 0) bridge.services.assert_failed(kAssertFontHasEffect);
  fonts->set_effect(font, object);
}

// A disabled effect is not taken off its font, so unbinding has to come before falling_finished or
// effect_disable clears the enabled word.
void TextEffects::effect_unbind(std::uint32_t object, std::uint32_t font) {
  if (!enabled(object) || font == 0) return;
  if (fonts->effect(font) != object) bridge.services.assert_failed(kAssertOtherEffect);
  fonts->set_effect(font, 0);
}

// Moves nothing; the base class only checks the addresses it is given.
void TextEffects::effect_position_default(std::uint32_t object, std::uint32_t x, std::uint32_t y) {
  if (enabled(object) && (x == 0 || y == 0)) bridge.services.assert_failed(kAssertNullAddress);
}

void TextEffects::effect_colour_default(std::uint32_t object, std::uint32_t red, std::uint32_t green,
                                        std::uint32_t blue) {
  if (enabled(object) && (red == 0 || green == 0 || blue == 0)) bridge.services.assert_failed(kAssertNullAddress);
}

void TextEffects::effect_disable(std::uint32_t object) { set_word_at(bridge.memory, object + effect::kEnabled, 0); }

// The base constructor must run first, since it writes its own vtable, which is then replaced. The
// scale is set neither here nor in falling_init, so falling_set_scale has to supply it before
// falling_bind copies it to the font.
std::uint32_t TextEffects::falling_construct(std::uint32_t object) {
  effect_construct(object);
  set_word_at(bridge.memory, object, effect::kFallingVtable);
  set_word_at(bridge.memory, object + effect::kBlood, 0);
  return object;
}

void TextEffects::falling_destroy(std::uint32_t object) { retire(object, effect::kFallingVtable, 0); }

std::uint32_t TextEffects::falling_delete(std::uint32_t object, std::uint32_t flags) {
  return retire(object, effect::kFallingVtable, flags);
}

void TextEffects::falling_set_blood(std::uint32_t object, std::uint32_t value) {
  set_word_at(bridge.memory, object + effect::kBlood, value);
}

void TextEffects::falling_set_scale(std::uint32_t object, std::uint32_t scale) {
  set_word_at(bridge.memory, object + effect::kScale, scale);
}

void TextEffects::falling_init(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + effect::kEnabled, 1);
  for (std::uint32_t i = 0; i < effect::kStateCount; ++i) {
    // Each character waits 15 to 44 updates. The three draws per state and the last one for the
    // blood must keep their order, or the same generator sequence gives another layout.
    set_half_at(memory, state_field(object, i, effect::kDelay), rnd(30) + 15);
    set_half_at(memory, state_field(object, i, effect::kBloodDx), rnd(48));
    set_half_at(memory, state_field(object, i, effect::kBloodDy), 0);
    // Centres the angle on 0 and keeps 12 bits: a draw of 200 gives 72, a draw of 0 gives -128,
    // stored as 0xF80.
    set_half_at(memory, state_field(object, i, effect::kBloodAngle), (rnd(256) - 128) & 0xFFF);
  }
  // Kept in whole pixels, 30 past the screen height, so the characters land below the bottom edge.
  set_word_at(memory, object + effect::kFloor, word_at(memory, kScreenHeight) + 30);
  set_word_at(memory, object + effect::kAge, 0);
  // Overwrites whatever falling_set_blood stored, so a caller that wants its own choice must set
  // it after this.
  set_word_at(memory, object + effect::kBlood, rnd(2) == 0 ? 1 : 0);
}

void TextEffects::falling_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  if (!enabled(object) || !running(object)) return;
  for (std::uint32_t i = 0; i < effect::kStateCount; ++i) {
    const std::uint32_t delay = state_field(object, i, effect::kDelay);
    // The delay goes on counting below zero, and from there its negated value is the number of
    // updates the character has been falling.
    set_half_at(memory, delay, half_at(memory, delay) - 1);
  }
  set_word_at(memory, object + effect::kAge, word_at(memory, object + effect::kAge) + 1);
}

// Goes before the draw, falling_position runs once for each character in it, and falling_finished
// reads the moving count after it.
void TextEffects::falling_bind(std::uint32_t object, std::uint32_t font) {
  auto& memory = bridge.memory;
  effect_bind(object, font);
  if (!enabled(object)) return;
  if (font == 0) {
    bridge.services.assert_failed(kAssertNoFont);
  } else {
    set_word_at(memory, font + font::kScale, word_at(memory, object + effect::kScale));
  }
  // Binding comes before each draw: the counts cover one draw.
  set_word_at(memory, object + effect::kMoving, 0);
  set_word_at(memory, object + effect::kCursor, 0);
}

void TextEffects::falling_position(std::uint32_t object, std::uint32_t x, std::uint32_t y) {
  auto& memory = bridge.memory;
  if (!enabled(object)) return;
  const std::uint32_t cursor = word_at(memory, object + effect::kCursor);
  // Advances before the address check, so that the next character finds its own state even when
  // this one is skipped.
  set_word_at(memory, object + effect::kCursor, cursor + 1);
  if (x == 0 || y == 0) {
    // Nothing is moved through a null address; the character still counts
    // as handled.
    bridge.services.assert_failed(kAssertNullAddress);
    return;
  }
  const auto wait = static_cast<std::int16_t>(half_at(memory, state_field(object, cursor, effect::kDelay)));
  const auto count_moving = [&] {
    set_word_at(memory, object + effect::kMoving, word_at(memory, object + effect::kMoving) + 1);
  };
  if (wait >= 0) {
    count_moving();  // not falling yet
    return;
  }
  // With blood a constant 2 pixels a frame; without, w squared pixels.
  const std::int64_t fallen =
      int_at(memory, object + effect::kBlood) == 1 ? -8192LL * wait : std::int64_t{wait} * wait * 4096;
  // Coordinates carry 12 fraction bits. At a wait of -10 the blood fall is 81920, or 20 pixels,
  // and the other is 409600, or 100 pixels. The distance is the whole fall so far, so y must come
  // in as the resting position at each draw, not as the last result.
  const auto moved = static_cast<std::int32_t>(static_cast<std::uint32_t>(int_at(memory, y) + fallen));
  const auto floor = static_cast<std::int32_t>(static_cast<std::uint32_t>(int_at(memory, object + effect::kFloor)) * 4096);
  if (moved >= floor) {
    set_word_at(memory, y, static_cast<std::uint32_t>(floor));  // landed: no longer counted
  } else {
    set_word_at(memory, y, static_cast<std::uint32_t>(moved));
    count_moving();
  }
}

void TextEffects::falling_colour(std::uint32_t object, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  if (!enabled(object)) return;
  if (red == 0 || green == 0 || blue == 0) bridge.services.assert_failed(kAssertNullAddress);
  // Nothing is written through a null address.
  if (red != 0) set_byte_at(bridge.memory, red, 255);
  if (green != 0) set_byte_at(bridge.memory, green, 50);
  if (blue != 0) set_byte_at(bridge.memory, blue, 50);
}

// Writes the enabled word both ways from the moving count, so it is meaningful only after a
// complete draw. Right after falling_bind the count is 0 and the effect would be taken for
// finished.
std::uint32_t TextEffects::falling_finished(std::uint32_t object) {
  const bool moving = word_at(bridge.memory, object + effect::kMoving) != 0;
  set_word_at(bridge.memory, object + effect::kEnabled, moving ? 1 : 0);
  return moving ? 0 : 1;
}

}  // namespace plankrun::runtime::frontend
