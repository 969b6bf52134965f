// The game's one pseudo-random generator. Its state is three retail words,
// read afresh by every call, so a seed gives the retail sequence.

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::core {

namespace {

constexpr std::uint32_t kStateWord = 0x56E2AC;       // S, the sequence state
constexpr std::uint32_t kMultiplierWord = 0x56E28C;  // A, the evolving multiplier
constexpr std::uint32_t kIncrementWord = 0x56E290;   // B, the evolving increment

constexpr std::uint32_t kSeedMultiplier = 0x12B9B0A1;
constexpr std::uint32_t kSeedIncrement = 0x0AA2FB3F;
constexpr std::uint32_t kIncrementStep = 0xEFEFEFF0;  // -0x10101010

std::int32_t arithmetic_shift(std::uint32_t value, int bits) { return static_cast<std::int32_t>(value) >> bits; }

}  // namespace

// 0x4C9320 Utils_InitialRand
void CoreKit::initial_rand(std::uint32_t seed) {
  views::set_global_word(bridge.memory, kMultiplierWord, kSeedMultiplier);
  views::set_global_word(bridge.memory, kStateWord, seed);
  views::set_global_word(bridge.memory, kIncrementWord, kSeedIncrement);
}

// 0x4C9340 Rnd
// For n above 32768 the product can wrap negative, and for negative n the
// result lies in (n, 0]: both kept.
std::int32_t CoreKit::random(std::int32_t n) {
  auto& memory = bridge.memory;
  const std::uint32_t s = views::global_word(memory, kStateWord);
  const std::uint32_t a = views::global_word(memory, kMultiplierWord);
  const std::uint32_t b = views::global_word(memory, kIncrementWord);

  const std::uint32_t state = s * a + b;
  views::set_global_word(memory, kStateWord, state);
  views::set_global_word(memory, kMultiplierWord,
                         (a ^ state) + static_cast<std::uint32_t>(arithmetic_shift(state, 4)));
  const std::int32_t result = arithmetic_shift((state & 0xFFFFu) * static_cast<std::uint32_t>(n), 16);
  views::set_global_word(memory, kIncrementWord,
                         b + static_cast<std::uint32_t>(arithmetic_shift(state, 3)) + kIncrementStep);
  return result;
}

std::uint32_t CoreKit::rnd(std::uint32_t n) {
  bridge.services.note("rnd", {n}, {});
  return bridge.services.value("rnd", 0);
}

// 0x4CA650 Utils_ShuffleShorts
// Each element is swapped with one drawn from the whole array, not from the
// rest of it: the permutation is not uniform (kept, as are the count draws).
void CoreKit::shuffle_shorts(std::uint32_t array, std::int32_t count) {
  auto& memory = bridge.memory;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t here = array + 2 * static_cast<std::uint32_t>(i);
    const std::int32_t kept = mathkit::fields::i16_at(memory, here);
    const std::uint32_t there = array + 2 * rnd(static_cast<std::uint32_t>(count));
    mathkit::fields::set_i16_at(memory, here, mathkit::fields::i16_at(memory, there));
    mathkit::fields::set_i16_at(memory, there, kept);
  }
}

}  // namespace plankrun::runtime::core
