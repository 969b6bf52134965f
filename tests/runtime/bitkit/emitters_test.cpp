// Debris emitters: the draws of construction in their order, the velocity
// away from the face centre and never downward, the chunk that stands on the
// centre dying at once, the move that ends a life, and the trail deleted
// with its emitter.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/trail_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x4ADD10, kSetVelocity = 0x4ADEE0, kMove = 0x4AE020;
constexpr std::uint32_t kScalarDelete = 0x4ADE60;
constexpr std::uint32_t kShatterNormal = 0x56C510, kShatterCentre = 0x56C520;
constexpr std::uint32_t kCorners = 0x720000;  // three short points, 8 bytes apart
constexpr std::uint32_t kCentre = 0x720100;

using V = std::vector<std::int32_t>;
using Draws = std::vector<std::vector<std::uint32_t>>;

class Emitters : public TrailArena {
 protected:
  Emitters() {
    a.put_i16s(kCorners, {-4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0});
    a.put_i16s(kShatterNormal, {0, -4096, 0});
    vec(kShatterCentre, 0, 0, 0);
  }
  std::uint32_t emitter(std::int32_t x, std::int32_t y, std::int32_t z) {
    vec(kCentre, x, y, z);
    const std::uint32_t bit = call(0x403D30, 196);
    EXPECT_EQ(this_call(kConstruct, bit, kCorners, kCorners + 8, kCorners + 16, kCentre, 0xDEAD), bit);
    return bit;
  }
  V spin(std::uint32_t bit) const {
    const std::vector<int> rates = a.i16s(bit + 184, 3);
    return {rates.begin(), rates.end()};
  }
};

TEST_F(Emitters, AnEmitterBornAtTheFaceCentreIsFullyBuiltAndDiesInItsConstructor) {
  // Apex, spin axis x, rate, life, normal part, kick, no doubling, a trail.
  draws = {0, 1, 10, 5, 2, 3, 1, 1};
  const std::uint32_t bit = emitter(0, 0, 0);
  EXPECT_EQ(rnd_args(), (Draws{{96}, {2}, {160}, {30}, {45}, {175}, {20}, {2}}));
  EXPECT_EQ(u32(bit), kEmitterVtable);
  EXPECT_TRUE(dead(bit));
  EXPECT_EQ(spin(bit), (V{90, 0, 0}));
  EXPECT_EQ(u16(bit + 14), 50u);
  EXPECT_EQ(vec_at(bit + 28), (V{0, -8192 - 3 * 4096, 0}));
  const std::uint32_t trail = u32(bit + 192);
  ASSERT_NE(trail, 0u);
  EXPECT_EQ(u32(trail), kSmokeTrailVtable);
  EXPECT_EQ(u8(trail + 58), 1u);
  EXPECT_EQ(links_of(trail).size(), 4u);
  for (const std::uint32_t link : links_of(trail)) {
    EXPECT_EQ(u16(link + 82), 1200u);
    EXPECT_EQ(rgb(link), 0x202020u);
  }
  EXPECT_EQ(list(kChunkList), std::vector<std::uint32_t>{bit});
  EXPECT_TRUE(assertions().empty());

  // The dead-bit pass deletes the emitter, and the emitter its trail.
  call(0x403BD0);
  EXPECT_EQ(u32(kChunkList), 0u);
  EXPECT_EQ(u32(kNonRenderedList), 0u);
  EXPECT_EQ(u32(kLinkedList), 0u);
  EXPECT_EQ(u32(kBitBytes), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
}

TEST_F(Emitters, TheVelocityLeavesTheCentreAlongTheNormalAndNeverDownward) {
  struct Case {
    std::uint32_t speed, along, kick, doubling;
    V vel;
  };
  // Eight units out along x: s x d / 8 is s units a frame; the normal points up.
  const Case cases[] = {
      {24, 0, 0, 1, {24 * 4096, 0, 0}},
      {24, 2, 0, 1, {24 * 4096, -8192, 0}},
      {24, 2, 1, 0, {48 * 4096, -24576, 0}},  // doubled
      {10, 0, 0, 0, {20 * 4096, 0, 0}},
  };
  for (const Case& c : cases) {
    a.put_i16s(kShatterNormal, {0, -4096, 0});
    draws = {0, 0, 0, 0, c.speed, c.along, c.kick, c.doubling, 0};
    forget_calls();
    const std::uint32_t bit = emitter(8 << 12, 0, 0);
    EXPECT_EQ(rnd_args(), (Draws{{96}, {2}, {160}, {30}, {48}, {45}, {175}, {20}, {2}}));
    EXPECT_EQ(vec_at(bit + 28), c.vel) << c.speed << " " << c.along;
    EXPECT_EQ(vec_at(bit + 16), (V{8 << 12, 0, 0}));
    EXPECT_EQ(spin(bit), (V{0, 80, 0}));
    EXPECT_FALSE(dead(bit));
    EXPECT_EQ(u32(bit + 192), 0u);
  }
  // A normal pointing down is clamped away, after the doubling.
  a.put_i16s(kShatterNormal, {0, 4096, 0});
  for (const std::uint32_t doubling : {0u, 1u}) {
    draws = {0, 0, 0, 0, 8, 9, 0, doubling, 0};
    const std::uint32_t bit = emitter(8 << 12, 0, 0);
    EXPECT_EQ(vec_at(bit + 28), (V{(doubling == 0 ? 16 : 8) * 4096, 0, 0}));
  }
}

TEST_F(Emitters, AMoveWithNoLifeLeftStillMovesTurnsAndDragsItsTrailThenDies) {
  draws = {0, 1, 0, 0, 16, 0, 0, 1, 1};
  const std::uint32_t bit = emitter(8 << 12, 0, 0);
  const std::uint32_t trail = u32(bit + 192);
  ASSERT_NE(trail, 0u);
  put_u16(bit + 14, 1);
  put_u16(bit + 140, 0xFFF0);  // the angles wrap in 16 bits
  this_call(kMove, bit);
  EXPECT_EQ(u16(bit + 14), 0u);
  EXPECT_FALSE(dead(bit));
  EXPECT_EQ(vec_at(bit + 16), (V{24 << 12, 0, 0}));
  EXPECT_EQ(vec_at(bit + 28), (V{16 << 12, 20500, 0}));
  this_call(kMove, bit);
  EXPECT_TRUE(dead(bit));
  EXPECT_EQ(vec_at(bit + 16), (V{40 << 12, 20500, 0}));
  EXPECT_EQ(a.i16s(bit + 140, 3), (std::vector<int>{144, 0, 0}));
  // The trail's newest link ends at the chunk's position.
  EXPECT_EQ(vec_at(links_of(trail).back() + 96), vec_at(bit + 16));
  EXPECT_FALSE(dead(trail));

  forget_calls();
  const std::vector<std::uint32_t> links = links_of(trail);
  EXPECT_EQ(this_call(kScalarDelete, bit, 1), bit);
  const std::vector<std::uint32_t> blocks = freed();
  ASSERT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[3], links[3]);
  EXPECT_EQ(blocks[6], trail);
  EXPECT_EQ(blocks[7], bit);
  EXPECT_EQ(u32(kBitBytes), 0u);
}

TEST_F(Emitters, ATrailTheHeapCannotGiveLeavesTheEmitterWithout) {
  refused_alloc = 2;  // the emitter's own block, then the trail's
  draws = {0, 1, 0, 0, 16, 0, 0, 1, 1};
  const std::uint32_t bit = emitter(8 << 12, 0, 0);
  EXPECT_EQ(u32(bit + 192), 0u);
  this_call(kSetVelocity, bit, kCentre);
  this_call(kMove, bit);
  EXPECT_EQ(u32(kNonRenderedList), 0u);
}

}  // namespace
}  // namespace plankrun::testing
