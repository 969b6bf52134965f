// The zoom text: the font's size through the states of the zoom (grow in,
// settle, hold, shrink away; or grow back), and its red colour on the way back.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/text_effects.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kPlayers = 0x533F3C;
constexpr std::uint32_t kGameMode = 0x533F38;

// Retail assertion texts.
constexpr std::uint32_t kAssertIdle = 0x540BC8;
constexpr std::uint32_t kAssertCounter = 0x534C7C;
constexpr std::uint32_t kAssertChannel = 0x540BE8;
constexpr std::uint32_t kAssertNullAddress = 0x540B4C;

// zoom_init enters kGrow, which leads through kSettle, kHold and kShrink to kGone. zoom_start
// enters kRegrow from whatever state it finds, and that leads to kHeld.
enum State : std::int32_t { kIdle = 0, kGrow = 1, kSettle = 2, kHold = 3, kShrink = 4, kRegrow = 5, kHeld = 6, kGone = 7 };

}  // namespace

// Starts idle and disabled; zoom_bind reports an enabled effect that is still idle, so zoom_init
// comes first.
std::uint32_t TextEffects::zoom_construct(std::uint32_t object) {
  effect_construct(object);
  set_word_at(bridge.memory, object, effect::kZoomVtable);
  set_word_at(bridge.memory, object + effect::kState, kIdle);
  return object;
}

void TextEffects::zoom_destroy(std::uint32_t object) { retire(object, effect::kZoomVtable, 0); }

std::uint32_t TextEffects::zoom_delete(std::uint32_t object, std::uint32_t flags) {
  return retire(object, effect::kZoomVtable, flags);
}

void TextEffects::zoom_init(std::uint32_t object) {
  set_word_at(bridge.memory, object + effect::kCounter, 0);
  set_word_at(bridge.memory, object + effect::kEnabled, 1);
  set_word_at(bridge.memory, object + effect::kState, kGrow);
}

// Only counts; the state changes in zoom_bind. The two must alternate, because a state ends when a
// bind sees its exact last count.
void TextEffects::zoom_update(std::uint32_t object) {
  if (!enabled(object) || !running(object)) return;
  set_word_at(bridge.memory, object + effect::kCounter, word_at(bridge.memory, object + effect::kCounter) + 1);
}

void TextEffects::zoom_bind(std::uint32_t object, std::uint32_t font) {
  auto& memory = bridge.memory;
  effect_bind(object, font);
  // Without a font there is no size to set (the bind reported it).
  if (!enabled(object) || font == 0) return;
  const std::int32_t players = int_at(memory, kPlayers);
  const std::int32_t rest = players < 2 || int_at(memory, kGameMode) == 7 ? 3008 : 2368;
  // Only a single player gets a peak above the resting size. Otherwise peak and rest are equal and
  // kSettle holds the size still.
  const std::int32_t peak = players == 1 ? 4096 : rest;
  const std::int32_t w = int_at(memory, object + effect::kCounter);
  const std::uint32_t scale = font + font::kScale;
  const auto limit = [&](std::int32_t most) {
    if (w > most) bridge.services.assert_failed(kAssertCounter);
  };
  // Called after the size is set from w, so the last count of a state is still drawn at that
  // state's end size.
  const auto advance = [&](std::int32_t frames, State next) {
    if (w != frames) return;
    set_word_at(memory, object + effect::kCounter, 0);
    set_word_at(memory, object + effect::kState, static_cast<std::uint32_t>(next));
  };
  const auto set_scale = [&](std::int32_t value) { set_word_at(memory, scale, static_cast<std::uint32_t>(value)); };
  switch (int_at(memory, object + effect::kState)) {
    case kIdle: bridge.services.assert_failed(kAssertIdle); break;
    case kGrow:
      limit(5);
      // With a peak of 4096: w = 0 gives 960, w = 1 gives 960 + 3136 / 5 = 1587, and w = 5 gives
      // 4096.
      set_scale(wrap_add(960, wrap_mul(w, peak - 960) / 5));
      advance(5, kSettle);
      break;
    case kSettle:
      limit(5);
      // From 4096 to 3008 at w = 2: -2176 / 5 = -435, giving 3661.
      set_scale(wrap_add(peak, wrap_mul(w, rest - peak) / 5));
      advance(5, kHold);
      break;
    case kHold:
      set_scale(rest);
      advance(30, kShrink);
      break;
    case kShrink:
      limit(10);
      // The negative divisor makes it shrink: with a rest of 3008, w = 3 gives 3008 - 902 = 2106
      // and w = 10 gives 0.
      set_scale(wrap_add(rest, wrap_mul(rest, w) / -10));
      advance(10, kGone);
      break;
    case kRegrow: {
      limit(10);
      const std::int32_t start = int_at(memory, object + effect::kStartScale);
      // Starts from the size saved by zoom_start, so the text does not jump: from 0 towards 3008,
      // w = 4 gives 1203.
      set_scale(wrap_add(start, wrap_mul(w, wrap_sub(rest, start)) / 10));
      advance(10, kHeld);
      break;
    }
    case kGone: set_scale(0); break;
    default: break;  // held: unchanged
  }
  // Remembers the size the font now has, which zoom_start takes as its starting size.
  set_word_at(memory, object + effect::kCurrentScale, word_at(memory, scale));
}

void TextEffects::zoom_colour(std::uint32_t object, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  auto& memory = bridge.memory;
  if (!enabled(object)) return;
  if (red == 0 || green == 0 || blue == 0) bridge.services.assert_failed(kAssertNullAddress);
  const std::int32_t state = int_at(memory, object + effect::kState);
  // In the other states the caller's colours stay as they are.
  if (state != kRegrow && state != kHeld) return;
  // Entering kHeld cleared the counter, which would bring back the grey of t = 0. Setting it to 10
  // at each call keeps the full red.
  if (state == kHeld) set_word_at(memory, object + effect::kCounter, 10);
  const std::int32_t t = int_at(memory, object + effect::kCounter);
  // The counter is read once for each channel formula.
  if (t > 10) bridge.services.assert_failed(kAssertCounter);
  // At t = 5 the red delta is 635 / 10 = 63, stored as 191, and the other delta is 390 / -10 =
  // -39, stored as 89.
  const std::int32_t red_delta = wrap_mul(t, 127) / 10;
  if (t > 10) bridge.services.assert_failed(kAssertCounter);
  const std::int32_t other_delta = wrap_mul(t, 78) / -10;
  // From 128, 128, 128 at t = 0 to 255, 50, 50 at t = 10; nothing is
  // written through a null address.
  const auto store = [&](std::uint32_t address, std::int32_t delta) {
    // Within these limits the delta plus 128 fits a byte, 0 to 255.
    if (delta < -128 || delta > 127) bridge.services.assert_failed(kAssertChannel);
    if (address != 0) set_byte_at(memory, address, static_cast<std::uint32_t>(delta + 128));
  };
  store(red, red_delta);
  store(green, other_delta);
  store(blue, other_delta);
}

// Only kHeld ends the effect here. A text that has shrunk away stays enabled at size 0 and still
// answers 0.
std::uint32_t TextEffects::zoom_finished(std::uint32_t object) {
  if (int_at(bridge.memory, object + effect::kState) == kHeld) set_word_at(bridge.memory, object + effect::kEnabled, 0);
  return enabled(object) ? 0 : 1;
}

// Takes the size of the last zoom_bind as the start, so the text must have been bound before. It
// does not enable the effect.
void TextEffects::zoom_start(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + effect::kStartScale, word_at(memory, object + effect::kCurrentScale));
  set_word_at(memory, object + effect::kState, kRegrow);
  set_word_at(memory, object + effect::kCounter, 0);
}

}  // namespace plankrun::runtime::frontend
