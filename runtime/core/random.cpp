// The game's one pseudo-random generator. Its state is three retail words,
// read afresh by every call, so a seed gives the retail sequence.

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/random_step.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::core {

namespace {

constexpr std::uint32_t kStateWord = 0x56E2AC;       // S, the sequence state
constexpr std::uint32_t kMultiplierWord = 0x56E28C;  // A, the evolving multiplier
constexpr std::uint32_t kIncrementWord = 0x56E290;   // B, the evolving increment

constexpr std::uint32_t kIncrementStep = 0xEFEFEFF0;  // -0x10101010

std::int32_t arithmetic_shift(std::uint32_t value, int bits) { return static_cast<std::int32_t>(value) >> bits; }

}  // namespace

// 0x4C9320 Utils_InitialRand
void CoreKit::initial_rand(std::uint32_t seed) {
  random_seed(bridge.memory, {kStateWord, kMultiplierWord, kIncrementWord}, seed);
}

void random_seed(flat_memory::RetailMemory& memory, const RandomWords& words, std::uint32_t seed) {
  views::set_word_at(memory, words.multiplier, kSeedMultiplier);
  views::set_word_at(memory, words.state, seed);
  views::set_word_at(memory, words.increment, kSeedIncrement);
}

std::int32_t random_step(flat_memory::RetailMemory& memory, const RandomWords& words, std::int32_t n) {
  const std::uint32_t s = views::word_at(memory, words.state);
  const std::uint32_t a = views::word_at(memory, words.multiplier);
  const std::uint32_t b = views::word_at(memory, words.increment);

  const std::uint32_t state = s * a + b;
  views::set_word_at(memory, words.state, state);
  views::set_word_at(memory, words.multiplier, (a ^ state) + static_cast<std::uint32_t>(arithmetic_shift(state, 4)));
  const std::int32_t result = arithmetic_shift((state & 0xFFFFu) * static_cast<std::uint32_t>(n), 16);
  views::set_word_at(memory, words.increment,
                     b + static_cast<std::uint32_t>(arithmetic_shift(state, 3)) + kIncrementStep);
  return result;
}

// 0x4C9340 Rnd
std::int32_t CoreKit::random(std::int32_t n) {
  return random_step(bridge.memory, {kStateWord, kMultiplierWord, kIncrementWord}, n);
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
