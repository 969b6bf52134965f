/*
 * Runs the routine at 0x4D7990 on a sprite laid out word by word in test memory and checks the
 * 192-byte packets it writes. The fixture gives the sprite three tiles, each with its own material
 * and texture, and draw() sets how many are used before the call. Results are read from the packet
 * cursor at 0x560FD0, from the table words that head the packet chains, and from the packets
 * themselves. The cursor carries over between draws, so tests that draw repeatedly into the first
 * packet rewind it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSpriteQuad = 0x4D7990;
constexpr std::uint32_t kSprite = 0x770000, kTiles = 0x771000, kMaterials = 0x772000, kTextures = 0x773000;
constexpr std::uint32_t kBuffer = 0x760000, kTable = 0x900000, kPackets = 0x800000, kView = 0x710000;
// kSlot is deliberately not the table's first word, because that entry gets a different depth
// word. kFront is the bit pattern of 0.9f.
constexpr std::uint32_t kSlot = kTable + 16, kFront = 0x3F666666;

struct SpriteQuads : RenderNatives {
  SpriteQuads() {
    screen(512, 256, kBuffer, kTable, kPackets, 10 * 192);
    a.put(0x519970, 1.0f / 512);  // x scale
    a.put(0x51996C, 1.0f / 256);  // y scale
    a.put(0x519968, 2.0f / 512);  // x scale of textures with flag 0x08
    a.put(0x519964, 2.0f / 256);
    a.put(0x518D64, 0.5f);
    a.put(0x563A38, kView);
    a.put_i16s(kView + 8, {100});
    a.put(kSprite + 8, kTiles);
    a.put(kSprite + 16, kMaterials);
    a.put(kSprite + 20, kFront);
    for (std::uint32_t t = 0; t < 3; ++t) {
      a.put(kMaterials + 44 * t + 20, kTextures + 32 * t);
      tile(t, 10 + 100 * static_cast<int>(t), 20, 60 + 100 * static_cast<int>(t), 70);
    }
  }
  // Corners are stored as integers, so a value such as 16777217, which a float cannot hold,
  // reaches the routine exactly.
  void tile(std::uint32_t t, int x0, int y0, int x1, int y1) {
    const std::int32_t corners[4] = {x0, y0, x1, y1};
    for (std::uint32_t k = 0; k < 4; ++k) a.put(kTiles + 16 * t + 4 * k, corners[k]);
  }
  void draw(std::int32_t tiles, std::uint32_t slot, float x, float y) {
    a.put(kSprite + 12, tiles);
    // The floats travel as raw 32-bit words. The 0 after the sprite has no counterpart in the
    // direct d3d_build_sprite_quad call of the last test.
    run(kSpriteQuad, kSprite, 0, slot, std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y));
  }
  float f(std::uint32_t address) const { return a.get<float>(address); }
};

TEST_F(SpriteQuads, ATileIsOneTexturedPacketInTheFrontSlot) {
  // A marker already in the slot shows that the new packet links to the old head: 0x4444 must move
  // to the packet's first word.
  a.put(kSlot, std::uint32_t{0x4444});
  draw(1, kSlot, 0.5f, 2.0f);
  ASSERT_EQ(u32(0x560FD0), kPackets + 192);
  EXPECT_EQ(u32(kSlot), kPackets);
  EXPECT_EQ(u32(kPackets), 0x4444u);
  EXPECT_EQ(u32(kPackets + 4), 0xB0FFFFFFu);
  EXPECT_EQ(u32(kPackets + 8), 0u);
  EXPECT_EQ(f(kPackets + 12), 100.0f);
  EXPECT_EQ(u32(kPackets + 16), kMaterials);
  EXPECT_EQ(u32(kPackets + 20), 4u);
  // Tile 0 spans 10..60 by 20..70; the offset (0.5, 2) gives 10.5..60.5 by 22..72, going round the
  // corners from the top left.
  const float xs[4] = {10.5f, 60.5f, 60.5f, 10.5f}, ys[4] = {22, 22, 72, 72};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t v = kPackets + 24 + 28 * i;
    EXPECT_EQ(f(v), xs[i]) << i;
    EXPECT_EQ(f(v + 4), ys[i]) << i;
    EXPECT_EQ(u32(v + 8), kFront);
    EXPECT_EQ(f(v + 12), 1.0f);
    EXPECT_EQ(u32(v + 16), 0xFFFFFFFFu);
    EXPECT_EQ(f(v + 20), us[i]);
    EXPECT_EQ(f(v + 24), vs[i]);
  }
  EXPECT_EQ(u32(kPackets + 24 + 4 * 28), 0u);  // the rest of the packet is cleared
}

TEST_F(SpriteQuads, OtherDepthsGoBehindTheTableLastTileFirst) {
  a.put(kSprite + 20, 0x3F000000u);
  draw(3, kSlot, 0, 0);
  EXPECT_EQ(u32(0x560FD0), kPackets + 576);
  EXPECT_EQ(u32(kSlot), 0u);
  // The head is the last packet written, and each packet links to the one before, so following the
  // chain meets tile 2, then 1, then 0.
  EXPECT_EQ(u32(kSlot + 0x7FF8), kPackets + 384);
  EXPECT_EQ(u32(kPackets + 384), kPackets + 192);
  EXPECT_EQ(u32(kPackets + 192), kPackets);
  EXPECT_EQ(f(kPackets + 12), 50.0f);  // near x the back factor
  EXPECT_EQ(f(kPackets + 384 + 24), 210.0f);
}

TEST_F(SpriteQuads, TheAllocationEntryTakesMinusOneAndFlag8TheOtherScalePair) {
  a.put(kTextures + 16, std::uint32_t{0x08});
  for (std::uint32_t depth : {kFront, 0x3F000000u}) {
    a.put(0x560FD0, kPackets);
    a.put(kSprite + 20, depth);
    draw(1, kTable, 0, 0);
    EXPECT_EQ(f(kPackets + 12), -1.0f);
    // With the doubled scales the corner (10, 20) lands at (20, 40) on the 512 by 256 screen.
    EXPECT_EQ(f(kPackets + 24), 20.0f);
    EXPECT_EQ(f(kPackets + 28), 40.0f);
  }
}

TEST_F(SpriteQuads, NothingIsDrawnWithoutTilesOrForTheRegisteredSpriteInSoftware) {
  for (std::int32_t tiles : {0, -1}) {
    draw(tiles, kSlot, 0, 0);
    EXPECT_EQ(u32(0x560FD0), kPackets);
  }
  a.put(0x6A04C8, kSprite);
  a.put(0x29DA3A0, std::uint32_t{1});
  draw(1, kSlot, 0, 0);
  EXPECT_EQ(u32(0x560FD0), kPackets);
  // Clearing this word alone brings the packet back, although the sprite is still registered at
  // 0x6A04C8.
  a.put(0x29DA3A0, std::uint32_t{0});
  draw(1, kSlot, 0, 0);
  EXPECT_EQ(u32(0x560FD0), kPackets + 192);
}

TEST_F(SpriteQuads, TilesBeyondTheBufferEndAreDropped) {
  a.put(0x560FD0, kPackets + 10 * 192);  // at the end word: one more packet fits behind it
  draw(3, kSlot, 0, 0);
  // The first tile moves the cursor past the end, so the other two add nothing.
  EXPECT_EQ(u32(0x560FD0), kPackets + 11 * 192);
  EXPECT_EQ(u32(kSlot), kPackets + 10 * 192);
  EXPECT_EQ(u32(kPackets + 10 * 192), 0u);
}

TEST_F(SpriteQuads, TheOffsetIsAddedAtTheCallersPrecision) {
  // 2^-30 + 16777217 rounds to 16777218 in one step, to 16777216 through a double.
  tile(0, 16777217, 0, 0, 0);
  a.put(kSprite + 12, std::int32_t{1});
  for (int precision : {0, 1}) {
    a.put(0x560FD0, kPackets);
    kits->render_kit.geometry.math.precision = precision;
    kits->render_kit.d3d_build_sprite_quad(kSprite, kSlot, std::bit_cast<std::uint32_t>(0x1p-30f), 0);
    // The exact sum lies just above the midpoint of two floats and rounds up. A double drops the
    // 2^-30, leaving a tie that goes to the even 16777216.
    EXPECT_EQ(f(kPackets + 24), precision == 0 ? 16777218.0f : 16777216.0f) << precision;
  }
}

}  // namespace
}  // namespace plankrun::testing
