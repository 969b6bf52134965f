// The base bit: construction and its count, the default move, random
// velocity, the per-byte colour reduction, and the scalar deletes of the
// base bit and the non-bit root class.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x403F00;
constexpr std::uint32_t kScalarDelete = 0x403F50;
constexpr std::uint32_t kMove = 0x403F90;
constexpr std::uint32_t kReduceRgb = 0x403CA0;

using BitBase = BitArena;

TEST_F(BitBase, ConstructClearsTheMotionAndCountsTheBit) {
  const std::uint32_t bit = call(0x403D30, 60);
  for (std::uint32_t i = 16; i < 52; i += 4) put_u32(bit + i, 0x1234);
  this_call(kConstruct, bit);
  EXPECT_EQ(u32(bit), 0x5183D8u);
  for (std::uint32_t i = 16; i < 52; i += 4) EXPECT_EQ(u32(bit + i), 0u) << i;
  EXPECT_EQ(u8(bit + 52) | u8(bit + 53) << 8 | u8(bit + 54) << 16, 0x010101u);
  EXPECT_EQ(u32(kBitCount), 1u);
}

TEST_F(BitBase, MoveAddsVelocityThenAccelerationAndDampsByTheShifts) {
  struct Case {
    std::int32_t vel, accel, moved, damped;
  };
  const Case cases[] = {{8, 0, 8, 4}, {-8, 0, -8, -4}, {-3, 0, -3, -1}, {-1, 0, -1, 0}, {0, 6, 0, 3}};
  for (const Case& c : cases) {
    const std::uint32_t bit = make(60, kConstruct);
    put_u32(bit + 28, static_cast<std::uint32_t>(c.vel));
    put_u32(bit + 40, static_cast<std::uint32_t>(c.accel));
    this_call(kMove, bit);
    EXPECT_EQ(i32(bit + 16), c.moved) << c.vel;
    EXPECT_EQ(i32(bit + 28), c.damped) << c.vel;
  }
}

// In checked mode the move asks for each axis of the position, then of the
// velocity (the sums), then of the velocity and its shift (the damping), in
// that order, and moves the bit as direct mode does.
TEST_F(BitBase, ACheckedMoveAsksForEachFieldInItsOrder) {
  const std::uint32_t bit = make(60, kConstruct);
  put_u32(bit + 28, 8);
  put_u32(bit + 40, 6);
  a.refuse(0, 0);
  this_call(kMove, bit);
  EXPECT_EQ(i32(bit + 16), 8);
  EXPECT_EQ(i32(bit + 28), 7);  // (8 + 6) - (14 >> 1)
  std::vector<AskedRange> expected;
  const auto sum = [&](std::uint32_t to, std::uint32_t from) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      expected.push_back({bit + to + 4 * i, 4, false});
      expected.push_back({bit + from + 4 * i, 4, false});
      expected.push_back({bit + to + 4 * i, 4, true});
    }
  };
  sum(16, 28);
  sum(28, 40);
  for (std::uint32_t i = 0; i < 3; ++i) {
    expected.push_back({bit + 28 + 4 * i, 4, false});
    expected.push_back({bit + 52 + i, 1, false});
    expected.push_back({bit + 28 + 4 * i, 4, true});
  }
  EXPECT_EQ(RefusedRange::asked, expected);
}

TEST_F(BitBase, RandomVelocityDrawsXYZAndCentresThem) {
  const std::uint32_t bit = make(60, kConstruct);
  a.host.answers["rnd"] = 0;
  this_call(0x403EC0, bit, 0);
  EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{1}, {1}, {1}}));
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(bit + 28 + 4 * i), 0u);
  a.host.answers["rnd"] = 0;
  this_call(0x403EC0, bit, 5);
  EXPECT_EQ(args_of("rnd").back(), std::vector<std::uint32_t>{11});
  EXPECT_EQ(i32(bit + 28), -5 * 4096);
}

TEST_F(BitBase, SetPosCopiesThreeWords) {
  const std::uint32_t bit = make(60, kConstruct);
  put_u32(0x720000, 1);
  put_u32(0x720004, 0xFFFFFFFE);
  put_u32(0x720008, 3);
  this_call(0x403EA0, bit, 0x720000);
  EXPECT_EQ(i32(bit + 16), 1);
  EXPECT_EQ(i32(bit + 20), -2);
  EXPECT_EQ(i32(bit + 24), 3);
}

TEST_F(BitBase, ReduceRgbTakesTheAmountFromEachColourByteAndKeepsTheCode) {
  struct Case {
    std::uint32_t colour;
    std::int32_t amount;
    std::uint32_t reduced;
  };
  const Case cases[] = {{0x2C808080, 0x90, 0x2C000000},
                        {0x2C808080, 0x10, 0x2C707070},
                        {0x2C80F080, -32, 0x2CA010A0},
                        {0x2C102030, 0x20, 0x2C000010}};
  for (const Case& c : cases) {
    put_u32(0x720000, c.colour);
    call(kReduceRgb, 0x720000, static_cast<std::uint32_t>(c.amount));
    EXPECT_EQ(u32(0x720000), c.reduced) << std::hex << c.colour << " by " << c.amount;
  }
}

TEST_F(BitBase, ScalarDeleteFreesOnlyWithTheFlag) {
  const std::uint32_t kept = make(60, kConstruct);
  const std::uint32_t freed_bit = make(60, kConstruct);
  EXPECT_EQ(this_call(kScalarDelete, kept, 0), kept);
  EXPECT_TRUE(freed().empty());
  EXPECT_EQ(u32(kBitCount), 1u);
  EXPECT_EQ(this_call(kScalarDelete, freed_bit, 1), freed_bit);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{freed_bit});
  EXPECT_EQ(u32(kBitCount), 0u);
}

TEST_F(BitBase, TheRootClassGoesBackToTheClassAllocator) {
  const std::uint32_t object = 0x720000;
  put_u32(object, 0x5184B0);
  EXPECT_EQ(this_call(0x40B3F0, object, 0), object);
  EXPECT_EQ(u32(object), 0x5184B4u);
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(0x466BB0)).empty());
  this_call(0x40B3F0, object, 1);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x466BB0)),
            std::vector<std::vector<std::uint32_t>>{{object}});
  EXPECT_TRUE(freed().empty());
}

// Each destruction level writes its own vtable word back on the way down,
// so a level's virtual calls reach that level: a flat bit ends at the base's.
TEST_F(BitBase, DestructionStepsTheVtableWordDownToTheBase) {
  const std::uint32_t flat = make(100, 0x405EC0);
  EXPECT_EQ(u32(flat), 0x518424u);
  this_call(0x405F10, flat);
  EXPECT_EQ(u32(flat), 0x5183D8u);
  EXPECT_EQ(u32(kFlatList), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
}

}  // namespace
}  // namespace plankrun::testing
