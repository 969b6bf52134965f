// Chunk bits: the local triangle with its apex on the normal, the random
// colour shades, the texture words and the world coordinates through the
// coprocessor.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

// Runs the chunk natives against the arena's memory and checks the results by raw offset. Each
// test has chunk() write three points, allocate a bit and construct it, then calls one more native
// on that bit. The random answer is part of the input, because construction draws the apex
// distance from it, so a test that depends on the distance sets the answer before calling chunk().
constexpr std::uint32_t kConstruct = 0x4051C0, kScalarDelete = 0x405390, kSetRgb = 0x4053D0;
constexpr std::uint32_t kSetTexture = 0x4054B0, kWorldCoords = 0x405520;
constexpr std::uint32_t kChunkList = 0x55F6C0;
constexpr std::uint32_t kPoints = 0x720000;  // three short points, 6 bytes apart

using V = std::vector<int>;

class ChunkBits : public BitArena {
 protected:
  std::uint32_t chunk(std::initializer_list<int> points) {
    a.put_i16s(kPoints, points);
    const std::uint32_t bit = call(0x403D30, 184);
    // Junk in the last word of the 184-byte block, so a zero read there later proves that the
    // constructor cleared it.
    put_u32(bit + 180, 0xDEAD);
    this_call(kConstruct, bit, kPoints, kPoints + 6, kPoints + 12);
    return bit;
  }
};

TEST_F(ChunkBits, TheApexStandsOnTheTrianglesNormal) {
  a.host.answers["rnd"] = 50;  // r = 178
  const std::uint32_t bit = chunk({0, 0, 0, 4096, 0, 0, 0, 4096, 0});
  EXPECT_EQ(u32(bit), 0x51840Cu);
  EXPECT_EQ(u8(bit + 59), 6u);
  EXPECT_EQ(a.i16s(bit + 60, 3), (V{0, 0, 0}));
  EXPECT_EQ(a.i16s(bit + 68, 3), (V{4096, 0, 0}));
  EXPECT_EQ(a.i16s(bit + 76, 3), (V{0, 4096, 0}));
  // a = (0, 4096, 0), b = (4096, 0, 0): N = (0, 0, -16777216), U = (0, 0, -4096).
  EXPECT_EQ(a.i16s(bit + 84, 3), (V{0, 0, -178}));
  EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{96}}));
  EXPECT_EQ(u32(bit + 180), 0u);
  // These twelve words are the four world points that kWorldCoords fills in later.
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(u32(bit + 92 + 4 * i), 0u) << i;
  EXPECT_EQ(list(kChunkList).front(), bit);

  // A degenerate triangle puts the apex at the local origin.
  const std::uint32_t flat = chunk({5, 5, 5, 5, 5, 5, 5, 5, 5});
  EXPECT_EQ(a.i16s(flat + 84, 3), (V{0, 0, 0}));

  // Deletion takes the chunk off its list.
  this_call(kScalarDelete, bit, 1);
  EXPECT_EQ(list(kChunkList), (std::vector<std::uint32_t>{flat}));
}

TEST_F(ChunkBits, ShadesAreRandomFractionsOfTheBaseColour) {
  const std::uint32_t bit = chunk({0, 0, 0, 4096, 0, 0, 0, 4096, 0});
  forget_calls();
  a.host.answers["rnd"] = 4095;
  // Only the low byte of 0x1FF is kept, giving 255. One draw scales all three channels of a shade,
  // rounding down: 255 * 4095 / 4096 is 254 (0xFE) and 128 * 4095 / 4096 is 127 (0x7F).
  this_call(kSetRgb, bit, 0x1FF, 128, 0);
  EXPECT_EQ(u32(bit + 160), 0x000080FFu);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(bit + 164 + 4 * i), 0x00007FFEu) << i;
  EXPECT_EQ(args_of("rnd").size(), 3u);
  a.host.answers["rnd"] = 2048;
  this_call(kSetRgb, bit, 200, 100, 51);
  EXPECT_EQ(u32(bit + 164), 0x00193264u);
}

TEST_F(ChunkBits, TextureWordsKeepTheLowBytesOfEachCoordinate) {
  const std::uint32_t bit = chunk({0, 0, 0, 4096, 0, 0, 0, 4096, 0});
  // The first two arguments land in the high halves of words 148 and 152, the first cut to 0x2345.
  // The other six are cut to bytes and packed in pairs: 0x1AB and 0x2CD become 0xCDAB.
  this_call(kSetTexture, bit, 0x12345, 0x1F, 0x1AB, 0x2CD, 0x10, 0x20, 0x3EF, 0x401);
  EXPECT_EQ(u32(bit + 148), 0x2345CDABu);
  EXPECT_EQ(u32(bit + 152), 0x001F2010u);
  EXPECT_EQ(u16(bit + 156), 0x01EFu);
}

TEST_F(ChunkBits, WorldCoordinatesOfTheIdentityRotationArePositionPlusPoint) {
  a.host.answers["rnd"] = 0;  // r = 128
  const std::uint32_t bit = chunk({0, 0, 0, 4096, 0, 0, 0, 4096, 0});
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(bit + 16 + 4 * i, static_cast<std::uint32_t>((100 * (i + 1)) << 12));
  this_call(kWorldCoords, bit);
  EXPECT_EQ(a.i32s(bit + 92, 12), (V{100, 200, 300, 4196, 200, 300, 100, 4296, 300, 100, 200, 300 - 128}));
}

}  // namespace
}  // namespace plankrun::testing
