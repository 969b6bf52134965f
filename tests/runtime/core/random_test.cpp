// The random generator on its three retail words, the "rnd" service and the
// in-place shuffle.

#include <gtest/gtest.h>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kState = 0x56E2AC;
constexpr std::uint32_t kMultiplier = 0x56E28C;
constexpr std::uint32_t kIncrement = 0x56E290;

// Reseeding first makes each sequence depend on its seed alone, not on what the arena drew before.
std::vector<int> draws(CoreArena& a, std::uint32_t seed, int n, int count) {
  a.core.initial_rand(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(a.core.random(n));
  return out;
}

TEST(Random, SeedsGiveTheRetailSequences) {
  CoreArena a;
  EXPECT_EQ(draws(a, 0, 100, 5), (std::vector<int>{98, 5, 1, 79, 74}));
  EXPECT_EQ(draws(a, 312921176, 100, 5), (std::vector<int>{99, 63, 81, 0, 79}));
  // The seed of the first case with a wider range: 4019 of 4096 is the same share as 98 of 100,
  // and 232 of 4096 the same as 5 of 100, so a draw scales with n and is not a remainder.
  EXPECT_EQ(draws(a, 0, 4096, 5), (std::vector<int>{4019, 232, 64, 3244, 3037}));
}

TEST(Random, SeedingAndOneStepSetTheThreeWords) {
  CoreArena a;
  a.core.initial_rand(0);
  EXPECT_EQ(a.get<std::uint32_t>(kState), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(kMultiplier), 0x12B9B0A1u);
  EXPECT_EQ(a.get<std::uint32_t>(kIncrement), 0x0AA2FB3Fu);
  a.core.random(100);
  // From state 0 the new state is the old increment. The multiplier and increment change too, so a
  // sequence can only be resumed with all three words.
  EXPECT_EQ(a.get<std::uint32_t>(kState), 0x0AA2FB3Fu);
  EXPECT_EQ(a.get<std::uint32_t>(kMultiplier), 0x18C57B51u);
  EXPECT_EQ(a.get<std::uint32_t>(kIncrement), 0xFBE74A96u);

  // n = 0 answers 0 and steps the words exactly as any other n.
  a.core.initial_rand(0);
  EXPECT_EQ(a.core.random(0), 0);
  EXPECT_EQ(a.get<std::uint32_t>(kState), 0x0AA2FB3Fu);
  EXPECT_EQ(a.get<std::uint32_t>(kMultiplier), 0x18C57B51u);
  EXPECT_EQ(a.get<std::uint32_t>(kIncrement), 0xFBE74A96u);
}

TEST(Random, RndIsTheServiceOfThatName) {
  CoreArena a;
  a.host.answers["rnd"] = 17;
  EXPECT_EQ(a.core.rnd(40), 17u);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"rnd", {40}, ""}}));

  a.replay();
  a.script("rnd", {3});
  EXPECT_EQ(a.core.rnd(9), 3u);
  EXPECT_EQ(a.core.rnd(9), 0u);  // the script is used up
}

TEST(Random, ShuffleDrawsOneIndexPerElementFromTheWholeArray) {
  CoreArena a;
  a.replay();
  constexpr std::uint32_t kArray = 0x20000000;
  a.put_i16s(kArray, {10, 20, 30});
  // Position i swaps with the index drawn for it: 0 with 2 gives 30 20 10, 1 with 2 gives 30 10
  // 20, 2 with 0 gives 20 10 30. The bound passed stays 3 and does not shrink.
  a.script("rnd", {2, 2, 0});
  a.core.shuffle_shorts(kArray, 3);
  EXPECT_EQ(a.i16s(kArray, 3), (std::vector<int>{20, 10, 30}));
  ASSERT_EQ(a.services.calls.size(), 3u);
  for (const auto& call : a.services.calls) {
    EXPECT_EQ(call.name, "rnd");
    EXPECT_EQ(call.args, (std::vector<std::uint32_t>{3}));
  }

  a.services.calls.clear();
  a.core.shuffle_shorts(kArray, 1);  // one draw (0 unscripted), the element stays
  EXPECT_EQ(a.services.calls.size(), 1u);
  EXPECT_EQ(a.i16(kArray), 20);
  a.services.calls.clear();
  // Counts of 0 and below return before the first draw.
  a.core.shuffle_shorts(kArray, 0);
  a.core.shuffle_shorts(kArray, -4);
  EXPECT_TRUE(a.services.calls.empty());
}

}  // namespace
}  // namespace plankrun::testing
