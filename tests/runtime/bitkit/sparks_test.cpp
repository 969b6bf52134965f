// Sparks: the parameter setters, the jittered launch velocity, and a spark's
// construction and moves up to its death.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSetTrajectory = 0x406070;
constexpr std::uint32_t kSetCone = 0x406090;
constexpr std::uint32_t kSetSize = 0x406160;
constexpr std::uint32_t kSetRgb = 0x4061C0;
constexpr std::uint32_t kSetFade = 0x4061E0;
constexpr std::uint32_t kConstruct = 0x406200;
constexpr std::uint32_t kMove = 0x406330;
constexpr std::uint32_t kVector = 0x720000;
constexpr std::uint32_t kPosition = 0x720010;

class Sparks : public BitArena {
 protected:
  // Writes three consecutive 16-bit components, the layout that the trajectory and cone setters
  // read.
  void shorts(std::uint32_t address, std::int32_t x, std::int32_t y, std::int32_t z) {
    put_u16(address, static_cast<std::uint32_t>(x));
    put_u16(address + 2, static_cast<std::uint32_t>(y));
    put_u16(address + 4, static_cast<std::uint32_t>(z));
  }
  // Sets the jitter range of each axis. It overwrites kVector, so a trajectory has to be handed to
  // its setter before the cone is built there.
  void cone(std::int32_t x, std::int32_t y, std::int32_t z) {
    shorts(kVector, x, y, z);
    call(kSetCone, kVector);
  }
  // Constructs a spark from the parameters in force, so size, colour, fade and cone must be set
  // before this call. The life range is the bound of the lifetime draw.
  std::uint32_t spark(std::int32_t gravity = 0, std::uint32_t life_range = 20) {
    const std::uint32_t bit = call(0x403D30, 80);
    this_call(kConstruct, bit, kPosition, 0, static_cast<std::uint32_t>(gravity), life_range);
    return bit;
  }
};

TEST_F(Sparks, SizeOneIsADotAndAnyOtherATile) {
  struct Case {
    std::uint32_t size, code, tag, prim_size;
  };
  // A tile repeats its size in both halves, so 2 becomes 0x20002, while the dot keeps a plain 1.
  const Case cases[] = {{1, 0x68, 0x02000000, 1}, {0, 0x60, 0x03000000, 0}, {2, 0x60, 0x03000000, 0x20002},
                        {15, 0x60, 0x03000000, 0xF000F}};
  cone(0, 0, 0);
  for (const Case& c : cases) {
    call(kSetSize, c.size);
    const std::uint32_t bit = spark();
    EXPECT_EQ(u8(bit + 67), c.code) << c.size;
    EXPECT_EQ(u32(bit + 60), c.tag) << c.size;
    EXPECT_EQ(u32(bit + 68), c.prim_size) << c.size;
  }
  EXPECT_TRUE(assertions().empty());
  // Sizes above 15 are reported but stored all the same: 16 is kept as 0x100010.
  call(kSetSize, 16);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524940});
  EXPECT_EQ(u32(0x5244E0), 0x100010u);
}

TEST_F(Sparks, AZeroConeDrawsOnlyTheLifetime) {
  cone(0, 0, 0);
  spark();
  EXPECT_EQ(args_of("rnd"), std::vector<std::vector<std::uint32_t>>{{20}});
  forget_calls();
  // An axis with a range of zero makes no draw, so only x and y come before the lifetime.
  cone(512, 4096, 0);
  spark();
  EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{512}, {4096}, {20}}));
}

TEST_F(Sparks, TheVelocityFollowsTheJitteredTrajectory) {
  shorts(kVector, 100, 200, 300);
  call(kSetTrajectory, kVector);
  // Half of each range is subtracted to centre the jitter: a range of 512 with a draw of 6 shifts
  // the pitch by 6 - 256 = -250.
  cone(512, 0, 8);
  a.host.answers["rnd"] = 6;
  call(0x4060B0, 0x720100, 4096);
  // Pitch 100 + 6 - 256, yaw as given, z 300 + 6 - 4: the scratch vector.
  EXPECT_EQ(static_cast<std::int16_t>(u16(0x7FF01480)), -150);
  EXPECT_EQ(u16(0x7FF01482), 200u);
  EXPECT_EQ(u16(0x7FF01484), 302u);
  EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{512}, {8}}));
}

TEST_F(Sparks, ConstructionTakesTheParametersAndTheSemiTransparency) {
  cone(0, 0, 0);
  call(kSetSize, 1);
  // Only the low byte of a colour component is kept, so 0x1FF arrives as 0xFF.
  call(kSetRgb, 0x1FF, 0x10, 0x20);
  call(kSetFade, 1, 2, 3);
  // This byte switches semi-transparency on for new sparks, which turns the dot's code 0x68 into
  // 0x6A.
  put_u8(0x5244E4, 1);
  put_u32(kPosition, 10);
  put_u32(kPosition + 4, 20);
  put_u32(kPosition + 8, 30);
  a.host.answers["rnd"] = 7;
  const std::uint32_t bit = spark(-5);
  EXPECT_EQ(u32(bit), 0x51843Cu);
  EXPECT_EQ(list(kPixelList), std::vector<std::uint32_t>{bit});
  EXPECT_EQ(u8(bit + 67), 0x6Au);
  EXPECT_EQ(u8(bit + 64) | u8(bit + 65) << 8 | u8(bit + 66) << 16, 0x2010FFu);
  EXPECT_EQ(u8(bit + 72) | u8(bit + 73) << 8 | u8(bit + 74) << 16, 0x030201u);
  EXPECT_EQ(i32(bit + 16) + i32(bit + 20) + i32(bit + 24), 60);
  EXPECT_EQ(i32(bit + 44), -5);
  // The value 3 on each axis agrees with the slowing seen in a move, which takes off an eighth, or
  // a shift by 3.
  EXPECT_EQ(u8(bit + 52) | u8(bit + 53) << 8 | u8(bit + 54) << 16, 0x030303u);
  // The lifetime is the draw itself, with no base added.
  EXPECT_EQ(u16(bit + 14), 7u);
  EXPECT_EQ(u32(kBitCount), 1u);
}

TEST_F(Sparks, AMoveFallsSlowsAndFadesWithoutAClamp) {
  cone(0, 0, 0);
  call(kSetRgb, 20, 5, 200);
  call(kSetFade, 30, 0, 1);
  a.host.answers["rnd"] = 10;
  const std::uint32_t bit = spark(16);
  // Replaces the launch velocity with round numbers, so that the slowing can be worked out by
  // hand.
  put_u32(bit + 28, 80);
  put_u32(bit + 32, 64);
  this_call(kMove, bit);
  // The position takes the velocity from before the move; gravity and slowing change the velocity
  // only afterwards.
  EXPECT_EQ(i32(bit + 16), 80);
  EXPECT_EQ(i32(bit + 20), 64);
  EXPECT_EQ(i32(bit + 28), 70);   // 80 - 80 / 8
  EXPECT_EQ(i32(bit + 32), 70);   // (64 + 16) - 10
  EXPECT_EQ(u8(bit + 64), 246u);  // 20 - 30, wrapped
  EXPECT_EQ(u8(bit + 65), 5u);
  EXPECT_EQ(u8(bit + 66), 199u);
  EXPECT_EQ(u16(bit + 12), 1u);
  EXPECT_EQ(u8(bit + 55), 0u);
}

TEST_F(Sparks, AFloorHoldsTheSparkWhereItWouldPassIt) {
  cone(0, 0, 0);
  a.host.answers["rnd"] = 10;
  const std::uint32_t bit = spark();
  // Positive y is down. From 90 a step of 16 would reach 106, past the floor at 100, so y is set
  // to 100. The rest of the motion is skipped: x stays put and neither velocity is slowed.
  put_u32(bit + 76, 100);
  put_u32(bit + 20, 90);
  put_u32(bit + 28, 8);
  put_u32(bit + 32, 16);
  this_call(kMove, bit);
  EXPECT_EQ(i32(bit + 20), 100);
  EXPECT_EQ(i32(bit + 16), 0);
  EXPECT_EQ(i32(bit + 28), 8);
  EXPECT_EQ(i32(bit + 32), 16);
}

TEST_F(Sparks, ALifetimeOfZeroDiesOnTheFirstMoveAndStillFades) {
  cone(0, 0, 0);
  call(kSetRgb, 100, 100, 100);
  call(kSetFade, 10, 10, 10);
  a.host.answers["rnd"] = 0;
  const std::uint32_t bit = spark();
  this_call(kMove, bit);
  // The move only marks the spark dead, so its fields can still be read here; the call to 0x403BD0
  // then unlinks it, frees it and lowers the count.
  EXPECT_EQ(u8(bit + 55), 1u);
  EXPECT_EQ(u8(bit + 64), 90u);
  call(0x403BD0);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{bit});
  EXPECT_EQ(u32(kPixelList), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
}

}  // namespace
}  // namespace plankrun::testing
