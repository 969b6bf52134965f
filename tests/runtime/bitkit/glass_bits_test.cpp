// Glass shards: the scattered corners, the fall with its two bounces and
// glints, and the fade to black that ends the shard.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x406E30;
constexpr std::uint32_t kMove = 0x407050;
constexpr std::uint32_t kPosition = 0x720000;
constexpr std::uint32_t kVelocity = 0x720010;

class GlassBits : public BitArena {
 protected:
  std::uint32_t shard(std::uint32_t r = 255, std::uint32_t g = 255, std::uint32_t b = 255, std::int32_t floor_y = 0) {
    const std::uint32_t bit = call(0x403D30, 108);
    this_call(kConstruct, bit, kPosition, kVelocity, static_cast<std::uint32_t>(floor_y), r, g, b, 100, 100, 100);
    return bit;
  }
  void rnd_answers(std::vector<std::int32_t> values) {
    replay();
    a.services.scripted["rnd"] = {values.begin(), values.end()};
  }
  std::int32_t corner_y(std::uint32_t bit, std::uint32_t c) const { return i32(bit + 64 + 12 * c); }
};

TEST_F(GlassBits, CornersScatterAboutThePositionAndColoursDropToSixBits) {
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(kPosition + 4 * i, (1000 + i) << 12);
  put_u32(kVelocity + 4, 0xFFFFF000);
  a.host.answers["rnd"] = 200;  // the far end of every spread
  const std::uint32_t bit = shard(255, 128, 7);
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(i32(bit + 60 + 12 * c + 4 * i), (1100 + static_cast<std::int32_t>(i)) << 12);
  }
  // Nine corner draws of 201, then the lifetime draw.
  const auto draws = args_of("rnd");
  ASSERT_EQ(draws.size(), 10u);
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(draws[i], std::vector<std::uint32_t>{201});
  EXPECT_EQ(draws[9], std::vector<std::uint32_t>{30});
  EXPECT_EQ(u16(bit + 14), 230u);
  EXPECT_EQ(i32(bit + 32), -4096);
  EXPECT_EQ(u8(bit + 100), 63u);
  EXPECT_EQ(u8(bit + 101), 32u);
  EXPECT_EQ(u8(bit + 102), 1u);
  EXPECT_EQ(u8(bit + 105), 1u);
  EXPECT_EQ(u8(bit + 106), 4u);
  EXPECT_EQ(list(kGlassList).front(), bit);
}

TEST_F(GlassBits, AShardBouncesTwiceThenLiesFlat) {
  put_u32(kVelocity, 800);
  put_u32(kVelocity + 4, 40000);
  put_u32(kVelocity + 8, 0xFFFFFC00);  // -1024
  a.host.answers["rnd"] = 0;
  const std::uint32_t bit = shard(255, 255, 255, 100000);
  put_u32(bit + 64, 0);
  // In the air: gravity, and a glint from the 0 the draw gives.
  this_call(kMove, bit);
  EXPECT_EQ(i32(bit + 32), 50000);
  EXPECT_EQ(u8(bit + 103), 48u);
  EXPECT_EQ(u8(bit + 105), 64u);

  // Below the floor: three height draws, then the glint draw.
  put_u32(bit + 64, 90000);
  put_u32(bit + 32, 40000);
  rnd_answers({3, 4, 5, 1});
  this_call(kMove, bit);
  EXPECT_EQ(i32(bit + 32), -12500);
  EXPECT_EQ(i32(bit + 28), 400);
  EXPECT_EQ(i32(bit + 36), -512);
  EXPECT_EQ(corner_y(bit, 0), 100000 - 3 * 4096);
  EXPECT_EQ(corner_y(bit, 1), 100000 - 4 * 4096);
  EXPECT_EQ(corner_y(bit, 2), 100000 - 5 * 4096);
  EXPECT_EQ(u16(bit + 12), 1u);
  EXPECT_EQ(u8(bit + 103), 63u);  // rnd(5) gave 1: the base colour
  EXPECT_EQ(a.services.scripted["rnd"].size(), 0u);

  // The second bounce, then flat: no more heights, no more glints.
  put_u32(bit + 64, 140000);
  put_u32(bit + 32, 0);
  rnd_answers({0, 0, 0, 0});
  this_call(kMove, bit);
  EXPECT_EQ(u16(bit + 12), 2u);
  EXPECT_EQ(i32(bit + 32), -2500);
  EXPECT_EQ(a.services.scripted["rnd"].size(), 1u);
  put_u32(bit + 64, 140000);
  rnd_answers({0});
  this_call(kMove, bit);
  EXPECT_EQ(i32(bit + 32), 0);
  EXPECT_EQ(u16(bit + 12), 2u);
  EXPECT_EQ(a.services.scripted["rnd"].size(), 1u);
  EXPECT_EQ(u8(bit + 103), 63u);
}

TEST_F(GlassBits, TheBaseColourFadesAfterTheLifetimeAndTheShardDiesBlack) {
  a.host.answers["rnd"] = 1;  // no glints; lifetime 31
  const std::uint32_t bit = shard(255, 255, 255, 0x7FFFFFFF);
  put_u32(bit + 64, 0);
  for (std::uint32_t i = 0; i < 31 + 14; ++i) this_call(kMove, bit);
  EXPECT_EQ(u8(bit + 100), 3u);
  EXPECT_EQ(u8(bit + 103), 7u);  // the shown colour lags one frame
  EXPECT_EQ(u8(bit + 55), 0u);
  this_call(kMove, bit);
  EXPECT_EQ(u8(bit + 100), 0u);
  EXPECT_EQ(u8(bit + 55), 1u);

  // Below 4 in every channel: dead on the first move after the lifetime.
  const std::uint32_t dim = shard(12, 8, 4, 0x7FFFFFFF);
  for (std::uint32_t i = 0; i < 30; ++i) this_call(kMove, dim);
  EXPECT_EQ(u8(dim + 55), 0u);
  this_call(kMove, dim);
  EXPECT_EQ(u8(dim + 55), 1u);
}

}  // namespace
}  // namespace plankrun::testing
