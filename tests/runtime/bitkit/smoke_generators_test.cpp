// Smoke generators: construction on the non-rendered list, the puffs each
// move releases, and the life that ends the generator (or never does).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/effect_arena.h"

namespace plankrun::testing {
namespace {

// Addresses of the native routines under test; kPoint is scratch memory for the vector handed to
// the constructor.
constexpr std::uint32_t kConstruct = 0x40AD30;
constexpr std::uint32_t kMove = 0x40AE50;
constexpr std::uint32_t kPoint = 0x720000;

class SmokeGenerators : public EffectArena {
 protected:
  // Allocates 84 bytes through 0x403D30, constructs a generator at (4096, -8192, 12288) and checks
  // that the constructor returns the object it was given. The tint 11, 22, 33 is fixed, so a test
  // can look for it in the puffs.
  std::uint32_t generator(std::uint32_t life, std::int32_t puffs, std::int32_t rise_base = 2,
                          std::uint32_t rise_range = 3, std::int32_t scale_base = 100, std::uint32_t scale_range = 50) {
    vec(kPoint, 4096, -8192, 12288);
    const std::uint32_t bit = call(0x403D30, 84);
    EXPECT_EQ(this_call(kConstruct, bit, kPoint, life, static_cast<std::uint32_t>(puffs), 11, 22, 33,
                        static_cast<std::uint32_t>(rise_base), rise_range, static_cast<std::uint32_t>(scale_base),
                        scale_range),
              bit);
    return bit;
  }
};

// A life of 5 keeps the generator alive through all three moves, so each pass adds one puff to the
// same list.
TEST_F(SmokeGenerators, EachPuffRisesFromThePointWithItsOwnDraws) {
  const std::uint32_t gen = generator(5, 1);
  EXPECT_EQ(u32(gen), 0x518498u);
  EXPECT_EQ(list(kNonRenderedList), std::vector<std::uint32_t>{gen});
  struct Case {
    std::uint32_t draw;
    std::int32_t vy;
  };
  // Rise base 2 and range 3: one of three speeds; the scale and the angle
  // take the same scripted draw.
  for (const Case c : {Case{0, -8192}, Case{1, -12288}, Case{2, -16384}}) {
    forget_calls();
    // The one scripted answer serves every draw whatever its range, so the ranges asked for are
    // checked on their own, in order: rise, scale, angle.
    a.host.answers["rnd"] = c.draw;
    this_call(kMove, gen);
    EXPECT_EQ(rnd_args(), (std::vector<std::vector<std::uint32_t>>{{3}, {50}, {4096}}));
    // A new puff goes to the head of the list, so the front is the one this move made.
    const std::uint32_t puff = list(kFlatList).front();
    EXPECT_EQ(u32(puff), 0x51844Cu);
    EXPECT_EQ(vec_at(puff + 16), (std::vector<std::int32_t>{4096, -8192, 12288}));
    // The rise is negative y in steps of 4096: draw 1 gives -(2 + 1) * 4096 = -12288.
    EXPECT_EQ(vec_at(puff + 28), (std::vector<std::int32_t>{0, c.vy, 0}));
    EXPECT_EQ(u16(puff + 56), 100u);
    EXPECT_EQ(u16(puff + 60), 10u);
    EXPECT_EQ(u16(puff + 62), 0u);
    EXPECT_EQ(u16(puff + 82), 100 + c.draw);
    EXPECT_EQ(u16(puff + 84), c.draw);
    // The low three bytes are the generator's tint: 33, 22 and 11 read as 0x21160B.
    EXPECT_EQ(u32(puff + 64), 0x2E21160Bu);
    EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B3680)),
              (std::vector<std::vector<std::uint32_t>>{{0x524A10}}));
  }
  EXPECT_EQ(list(kFlatList).size(), 3u);
  EXPECT_TRUE(assertions().empty());
}

// The deadly move still releases its puffs: life 2 with 2 puffs a move makes 2 * 2 = 4. A negative
// count releases none.
TEST_F(SmokeGenerators, TheGeneratorDiesInTheMoveItsAgeReachesItsLife) {
  struct Case {
    std::uint32_t life;
    std::int32_t puffs;
    int moves_alive;  // moves made before the deadly one
    std::size_t puffs_made;
  };
  const Case cases[] = {{1, 4, 0, 4}, {3, 0, 2, 0}, {3, -2, 2, 0}, {2, 2, 1, 4}};
  for (const Case& c : cases) {
    call(0x403680);  // forget the lists
    const std::uint32_t gen = generator(c.life, c.puffs);
    for (int i = 0; i < c.moves_alive; ++i) this_call(kMove, gen);
    EXPECT_FALSE(dead(gen)) << c.life << " " << c.puffs;
    this_call(kMove, gen);
    EXPECT_TRUE(dead(gen)) << c.life << " " << c.puffs;
    EXPECT_EQ(u16(gen + 12), c.life);
    EXPECT_EQ(list(kFlatList).size(), c.puffs_made) << c.life << " " << c.puffs;
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SmokeGenerators, EndlessLivesAndAgesThatNeverMeetThem) {
  const std::uint32_t endless = generator(0xFFFFFFFF, 0);
  EXPECT_EQ(u16(endless + 14), 0xFFFFu);
  // One short of 0xFFFF, so the first move brings the age level with the stored life, and the
  // generator must outlive that match.
  put_u16(endless + 12, 0xFFFE);
  for (int i = 0; i < 3; ++i) this_call(kMove, endless);
  EXPECT_FALSE(dead(endless));

  // The age counts signed: from 32767 it turns to -32768 and never equals
  // a life of 32768.
  const std::uint32_t high = generator(32768, 0);
  put_u16(high + 12, 32767);
  this_call(kMove, high);
  EXPECT_EQ(u16(high + 12), 0x8000u);
  EXPECT_FALSE(dead(high));

  // Checked before the next construction, because a life of zero is reported, although the
  // generator is still built.
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t zero = generator(0, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5249F0});
  EXPECT_EQ(u32(zero), 0x518498u);
}

TEST_F(SmokeGenerators, APuffTheHeapCannotGiveIsSkipped) {
  const std::uint32_t gen = generator(2, 3);
  // Set only once the generator exists, so that just the puffs meet the failure.
  heap_full = true;
  forget_calls();
  this_call(kMove, gen);
  EXPECT_EQ(rnd_args().size(), 3u);  // only the rises are drawn
  EXPECT_EQ(u32(kFlatList), 0u);
  // A move that yields no puffs still ages the generator, so the next one reaches life 2 and kills
  // it.
  EXPECT_EQ(u16(gen + 12), 1u);
  heap_full = false;
  this_call(kMove, gen);
  EXPECT_EQ(list(kFlatList).size(), 3u);
  EXPECT_TRUE(dead(gen));
}

TEST_F(SmokeGenerators, DestructionLeavesTheListAndFreesWithTheFlag) {
  const std::uint32_t gen = generator(2, 0);
  this_call(0x40AE40, gen);
  EXPECT_EQ(u32(gen), 0x5183D8u);
  EXPECT_EQ(u32(kNonRenderedList), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
  const std::uint32_t other = generator(2, 0);
  // Drops the calls recorded so far, so that freed() names only what the flag of 1 releases.
  forget_calls();
  EXPECT_EQ(this_call(0x40AE20, other, 1), other);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{other});
  EXPECT_EQ(u32(kNonRenderedList), 0u);
}

}  // namespace
}  // namespace plankrun::testing
