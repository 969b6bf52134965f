// The flat sprite and glass displays: the depth and size tests, the texture
// words and edges, the upright, rotated and mirrored corners, the bucket,
// and the glass triangle behind its draw-mode packet.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/display_arena.h"

namespace plankrun::testing {
namespace {

// The frame record is four bytes, x, y, width and height, followed by the address of its texture
// record at +4.
constexpr std::uint32_t kFrame = 0x730000;
constexpr std::uint32_t kTexture = 0x730010;

class FlatDisplay : public DisplayArena {
 protected:
  FlatDisplay() {
    // This frame is shared state: a test that needs other corners has to call frame again before
    // it draws.
    frame(0, 0, 1, 1);
    // The record packs u0, v0 and the clut in the first word, and u1, v1 and the texture page in
    // the second. Here u0, v0 is 1, 2 and the clut is 0x1234.
    put_u32(kTexture, 0x12340201);
    put_u32(kTexture + 4, 0x007F3F10);
    put_u32(kTexture + 8, 0x00003F20);
    // This replaces the upper half of the word just written, so it has to come second. The word at
    // +8 then reads 0x3F3F3F20: u2, v2 low and u3, v3 high.
    put_u16(kTexture + 10, 0x3F3F);
  }
  void frame(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
    // Offsets are kept as signed bytes: -8 is stored as 0xF8 and still puts a corner 8 pixels left
    // of the centre.
    put_u8(kFrame, static_cast<std::uint32_t>(x));
    put_u8(kFrame + 1, static_cast<std::uint32_t>(y));
    put_u8(kFrame + 2, w);
    put_u8(kFrame + 3, h);
    put_u32(kFrame + 4, kTexture);
  }
  // A flat sprite straight ahead at depth z whose size there is scale x 128 / z.
  std::uint32_t flat(std::int32_t z, std::int32_t scale) {
    const std::uint32_t bit = make(100, 0x405EC0);
    put_pos(bit, 0, 0, z);
    put_u32(bit + 72, kFrame);
    // At depth 1280 a scale of 1000 gives size 100, and 1280 gives 128, the size at which one
    // frame unit is one pixel.
    put_u16(bit + 82, static_cast<std::uint32_t>(scale));
    return bit;
  }
  // Lets one test draw several cases. Clearing the list head drops the earlier sprite, which would
  // otherwise be drawn again; clearing the table empties the buckets; and room starts the packets
  // at kPrimitives again, where the tests read them.
  void fresh() {
    put_u32(0x55F6F0, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    room(0x10000);
  }
};

TEST_F(FlatDisplay, SpritesTooNearTooFarOrTooLargeGiveTheirPacketBack) {
  struct Case {
    std::int32_t z, scale;
    std::uint32_t flags;
    bool drawn;
  };
  // Each limit is tried on both sides. At depth 1000 a scale of 4000 gives size 512, which is
  // drawn, and 4008 gives 513, which is not unless flag 8 lifts the size limit. Depths 128 and
  // 30000 are the nearest and farthest drawn.
  const Case cases[] = {{1000, 4000, 0, true},   {1000, 4008, 0, false}, {1000, 4008, 8, true},
                        {100, 100, 0, false},    {128, 100, 0, true},    {30001, 1000, 0, false},
                        {30000, 1000, 0, true}};
  for (const Case& c : cases) {
    fresh();
    const std::uint32_t bit = flat(c.z, c.scale);
    put_u8(bit + 76, c.flags);
    call(kBitDisplay);
    EXPECT_EQ(linked(), c.drawn ? 1u : 0u) << c.z << " " << c.scale;
    // A refused sprite must leave no packet space used, not merely stay unlinked.
    EXPECT_EQ(used(), c.drawn ? 48u : 0u) << c.z << " " << c.scale;
  }
}

TEST_F(FlatDisplay, TheTextureWordsAndEdgesFollowTheSprite) {
  struct Case {
    std::int32_t scale;  // at depth 1280: size scale / 10
    std::uint32_t angle, clut, blend;
    std::uint32_t uv0, uv1;
    bool moved_in;
  };
  // The edges move in by one texel at size 256 (scale 2560) or when the sprite is turned, even by
  // an angle of 1; an upright sprite of size 200 keeps them. A clut of 0 keeps the texture's own,
  // and the blend replaces bits 0x60 of the page: 0x7F becomes 0x1F, or 0x5F with blend 0x40.
  const Case cases[] = {{2000, 0, 0, 0, 0x12340201, 0x001F3F10, false},
                        {2560, 0, 0, 0, 0x12340201, 0x001F3F10, true},
                        {2000, 1, 0x5555, 0x40, 0x55550201, 0x005F3F10, true}};
  for (const Case& c : cases) {
    fresh();
    const std::uint32_t bit = flat(1280, c.scale);
    put_u16(bit + 84, c.angle);
    put_u16(bit + 98, c.clut);
    put_u8(bit + 97, c.blend);
    call(kBitDisplay);
    const std::uint32_t p = kPrimitives;
    EXPECT_EQ(u32(p + 4), 0x2C808080u);
    EXPECT_EQ(u32(p + 12), c.uv0) << c.scale;
    const std::uint32_t in = c.moved_in ? 1 : 0;
    // Only the far edges move: u1 here, v2 in the next word, and both u3 and v3 in the last. For
    // u1 that is 0x10 to 0x0F, while v1 stays.
    EXPECT_EQ(u32(p + 20), c.uv1 - in) << c.scale;
    EXPECT_EQ(u32(p + 28), 0x3F3F3F20u - (in << 8)) << c.scale;  // u2, v2 and the u3, v3 half
    EXPECT_EQ(u16(p + 36), 0x3F3Fu - in * 0x0101) << c.scale;
    EXPECT_EQ(u32(p + 44), kTexture);
  }
  EXPECT_TRUE(assertions().empty());
  // An edge already at 0 is reported and wraps.
  fresh();
  // Size 256 moves the edges in, so u1 goes from 0 to 255 and the assertion is recorded once.
  put_u8(kTexture + 4, 0);
  flat(1280, 2560);
  call(kBitDisplay);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524958});
  EXPECT_EQ(u8(kPrimitives + 20), 255u);
}

TEST_F(FlatDisplay, UprightRotatedAndMirroredCorners) {
  // Flag 1 mirrors by exchanging the left and right corners, xy0 with xy1 and xy2 with xy3. In the
  // turned case the first corner (-8, -8) lands at x = 160 + 8 = 168 (0xA8) and y = 120 + (-8
  // modulo 8192) = 8304 (0x2070), which gives 0x207000A8.
  struct Case {
    std::int32_t scale;
    std::uint32_t angle, flags;
    std::int32_t x, y, w, h;
    std::uint32_t xy0, xy1, xy2, xy3;
  };
  // Size 100, frame 1 x 1: 2 wide and 1 high. Size 128, upright and turned a quarter:
  // frame x to screen y and frame y to screen -x, each modulo 8192 in its half.
  const Case cases[] = {
      {1000, 0, 0, 0, 0, 1, 1, xy(160, 120), xy(162, 120), xy(160, 121), xy(162, 121)},
      {1000, 0, 1, 0, 0, 1, 1, xy(162, 120), xy(160, 120), xy(162, 121), xy(160, 121)},
      {1280, 0, 0, -8, -8, 16, 16, xy(152, 112), xy(168, 112), xy(152, 128), xy(168, 128)},
      {1280, 1024, 0, -8, -8, 16, 16, 0x207000A8, 0x008000A8, 0x20702098, 0x00802098},
      {1280, 1024, 1, -8, -8, 16, 16, 0x008000A8, 0x207000A8, 0x00802098, 0x20702098},
  };
  for (const Case& c : cases) {
    fresh();
    frame(c.x, c.y, static_cast<std::uint32_t>(c.w), static_cast<std::uint32_t>(c.h));
    const std::uint32_t bit = flat(1280, c.scale);
    put_u16(bit + 84, c.angle);
    put_u8(bit + 76, c.flags);
    call(kBitDisplay);
    const std::uint32_t p = kPrimitives;
    EXPECT_EQ(u32(p + 8), c.xy0) << c.scale << " " << c.angle << " " << c.flags;
    EXPECT_EQ(u32(p + 16), c.xy1) << c.scale << " " << c.angle << " " << c.flags;
    EXPECT_EQ(u32(p + 24), c.xy2) << c.scale << " " << c.angle << " " << c.flags;
    EXPECT_EQ(u32(p + 32), c.xy3) << c.scale << " " << c.angle << " " << c.flags;
  }
}

TEST_F(FlatDisplay, TheBucketIsFixedOrTheBiasedDepth) {
  struct Case {
    std::uint32_t fixed, bias, bucket;
  };
  // Without a fixed bucket it is the depth less the bias, divided by four: 1280 / 4 = 320 and
  // (1280 - 400) / 4 = 220. A nonzero fixed bucket wins over both, so the bias of 400 has no
  // effect on 7.
  for (const Case c : {Case{0, 0, 320}, Case{0, 400, 220}, Case{7, 400, 7}}) {
    fresh();
    const std::uint32_t bit = flat(1280, 1000);
    put_u8(bit + 96, c.fixed);
    put_u16(bit + 56, c.bias);
    call(kBitDisplay);
    EXPECT_EQ(chain(c.bucket), std::vector<std::uint32_t>{kPrimitives}) << c.bias;
  }
}

TEST_F(FlatDisplay, AGlassShardIsDrawnWhereverItsCornersAre) {
  const std::uint32_t shard = make(108, 0x403F00);
  // The vtable and the list head are written by hand, as the glass constructor is not run here;
  // the display finds the shard through that head.
  put_u32(shard, 0x51847C);
  put_u32(0x55F6EC, shard);
  const std::int32_t corners[3][3] = {{0, 0, -50}, {100, 0, 400}, {0, 100, 800}};  // the first behind the camera
  for (std::uint32_t c = 0; c < 3; ++c) {
    // Corners are 20.12 fixed point, three words each from +60.
    for (std::uint32_t i = 0; i < 3; ++i) put_u32(shard + 60 + 12 * c + 4 * i, static_cast<std::uint32_t>(corners[c][i]) << 12);
  }
  put_u8(shard + 103, 10);
  put_u8(shard + 104, 20);
  put_u8(shard + 105, 30);
  call(kBitDisplay);
  // Bucket 200 is the farthest corner's depth over four, 800 / 4. The draw-mode packet is linked
  // after the triangle and so walked before it, which sets the mode in time.
  const std::vector<std::uint32_t> packets = chain(200);
  ASSERT_EQ(packets, (std::vector<std::uint32_t>{kPrimitives + 24, kPrimitives}));
  EXPECT_EQ(u32(kPrimitives + 4), 0x221E140Au);
  EXPECT_EQ(u32(kPrimitives + 8), 0u);  // behind the camera: not projected
  // 100 x 256 / 400 is 64, yet the projected x is 160 + 63; the y below likewise comes to 31
  // rather than 32.
  EXPECT_EQ(u32(kPrimitives + 12), xy(223, 120));
  EXPECT_EQ(u32(kPrimitives + 16), xy(160, 151));
  EXPECT_EQ(u32(kPrimitives + 28), 0xE1000620u);
  EXPECT_EQ(u32(kPrimitives + 36), 0u);
  // 24 bytes of triangle and 16 of draw mode.
  EXPECT_EQ(used(), 40u);
}

}  // namespace
}  // namespace plankrun::testing
