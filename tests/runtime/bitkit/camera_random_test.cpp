// The camera generator, the identity quaternion, the vector jitter and the
// blood container.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

// Checks a three-word random generator against exact values and against the game's own generator,
// then a jitter that draws through the host, and a container that deletes the bits in its slots.
// Seeding sets all three generator words, and each draw advances them, so an expected value holds
// only for its place after a seed. The container's bits go back to the heap, but the container
// itself goes to the class allocator.
constexpr std::uint32_t kSeed = 0x40B4E0;
constexpr std::uint32_t kRand = 0x40B500;
constexpr std::uint32_t kJitter = 0x40B410;

using CameraRandom = BitArena;

TEST_F(CameraRandom, SeedZeroGivesTheIncrementsLowHalfFirst) {
  call(kSeed, 0);
  EXPECT_EQ(u32(0x55F7B8), 0x12B9B0A1u);
  EXPECT_EQ(u32(0x55F7BC), 0x0AA2FB3Fu);
  EXPECT_EQ(u32(0x55F9A8), 0u);
  // The result matches the low half of the second word, 0xFB3F = 64319, scaled by the limit: 64319
  // * 1000 >> 16 = 981.
  EXPECT_EQ(call(kRand, 1000), 981u);
  EXPECT_EQ(u32(0x55F9A8), 0x0AA2FB3Fu);
  EXPECT_EQ(u32(0x55F7B8), (0x12B9B0A1u ^ 0x0AA2FB3Fu) + (0x0AA2FB3Fu >> 4));
  EXPECT_EQ(u32(0x55F7BC), 0x0AA2FB3Fu + (0x0AA2FB3Fu >> 3) - 0x10101010u);
  call(kSeed, 0);
  // With 40000 the same product passes 2^31 and turns negative before the shift, so large limits
  // can give negative draws.
  EXPECT_EQ(static_cast<std::int32_t>(call(kRand, 40000)), -26279);
  EXPECT_EQ(call(kRand, 1), 0u);
  // A limit of 1 can only answer 0, yet the draw still advances the state.
  EXPECT_NE(u32(0x55F9A8), 0x0AA2FB3Fu);
}

// The camera generator and the game's generator share their step over their
// own words: one seed, one sequence, and neither moves the other.
TEST_F(CameraRandom, ItRunsTheGamesSequenceOverItsOwnWords) {
  call(kSeed, 652973);
  kits->core_kit.initial_rand(652973);
  for (int i = 0; i < 50; ++i) {
    // The limits run up to 48854, past the point where draws can turn negative, hence the signed
    // comparison.
    const std::int32_t n = 1 + 997 * i;
    EXPECT_EQ(static_cast<std::int32_t>(call(kRand, static_cast<std::uint32_t>(n))), kits->core_kit.random(n)) << i;
  }
  const std::uint32_t state = u32(0x56E2AC);
  call(kRand, 10);
  EXPECT_EQ(u32(0x56E2AC), state);
}

TEST_F(CameraRandom, TheIdentityQuaternionIsBuiltThroughItsConstructor) {
  call(0x40B570);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x40E000)),
            (std::vector<std::vector<std::uint32_t>>{{0x55F738, 0, 0, 0, 4096}}));
}

TEST_F(CameraRandom, JitterMovesTheVerticalHalfAsFar) {
  struct Case {
    std::uint32_t draw;
    std::int32_t x, y, z;
  };
  // Each axis moves by the draw less half the amount, times 4, or times 2 for the vertical: a draw
  // of 9 gives (9 - 5) * 4 = 16 and 8. Draws stop at 9, so the reach is -20 to 16.
  const Case cases[] = {{0, -20, -10, -20}, {9, 16, 8, 16}, {5, 0, 0, 0}};
  for (const Case& c : cases) {
    put_u32(0x720000, 1000);
    put_u32(0x720004, 1000);
    put_u32(0x720008, 1000);
    a.host.answers["rnd"] = c.draw;
    forget_calls();
    call(kJitter, 0x720000, 10);
    EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{10}, {10}, {10}}));
    EXPECT_EQ(i32(0x720000), 1000 + c.x) << c.draw;
    EXPECT_EQ(i32(0x720004), 1000 + c.y) << c.draw;
    EXPECT_EQ(i32(0x720008), 1000 + c.z) << c.draw;
  }
}

TEST_F(CameraRandom, BloodResetDeletesWhatItOwnsAndEmptiesEverySlot) {
  const std::uint32_t blood = 0x740000;
  const std::uint32_t first = make(60, 0x405FB0);
  const std::uint32_t third = make(60, 0x405FB0);
  put_u32(blood, 0x5184B0);
  put_u32(blood + 4, first);
  // The slot at offset 8 stays empty, so the reset has to pass over a gap to reach the third bit.
  put_u32(blood + 12, third);
  put_u32(blood + 84, 3);
  put_u32(blood + 88, 9);
  this_call(0x40B350, blood);
  EXPECT_EQ(freed(), (std::vector<std::uint32_t>{first, third}));
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(blood + 4 + 4 * i), 0u);
  EXPECT_EQ(u32(blood + 84), 0u);
  EXPECT_EQ(u32(blood + 88), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
}

TEST_F(CameraRandom, BloodEndsAtTheRootClassAndGoesToTheClassAllocator) {
  const std::uint32_t blood = 0x740000;
  const std::uint32_t owned = make(60, 0x405FB0);
  put_u32(blood + 4, owned);
  put_u32(blood + 84, 1);
  this_call(0x40B300, blood);
  EXPECT_EQ(u32(blood), 0x5184B4u);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{owned});
  // The flag of 1 hands the container to the class allocator, and its address is still returned.
  EXPECT_EQ(this_call(0x40B2E0, blood, 1), blood);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x466BB0)),
            std::vector<std::vector<std::uint32_t>>{{blood}});
}

}  // namespace
}  // namespace plankrun::testing
