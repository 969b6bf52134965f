#pragma once
// The step of the game's pseudo-random generators: one state word whose low
// 16 bits give the result, and a multiplier and an increment that the step
// perturbs. The game's main generator and the camera generator run it over
// their own three guest words.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::core {

struct RandomWords {
  std::uint32_t state;
  std::uint32_t multiplier;
  std::uint32_t increment;
};

// The seeding constants shared by the generators.
inline constexpr std::uint32_t kSeedMultiplier = 0x12B9B0A1;
inline constexpr std::uint32_t kSeedIncrement = 0x0AA2FB3F;

// Seeds the three words: the multiplier, the state (the seed), the increment.
void random_seed(flat_memory::RetailMemory& memory, const RandomWords& words, std::uint32_t seed);

// One step over the three words, read afresh: 0..n-1 for 0 < n <= 32768.
// For n above 32768 the product can wrap negative, and for negative n the
// result lies in (n, 0]: both kept.
std::int32_t random_step(flat_memory::RetailMemory& memory, const RandomWords& words, std::int32_t n);

}  // namespace plankrun::runtime::core
