// The glow display: which glows are drawn, the outline points with their
// clamp, the fade of near glows, the segment mask, the closing edge and the
// place of the draw-mode packet in the bucket.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/display_arena.h"

namespace plankrun::testing {
namespace {

class GlowDisplay : public DisplayArena {
 protected:
  // A glow of 4 segments (a quarter turn each) and `rings` rings at (x, 0, z).
  std::uint32_t glow(std::int32_t z, std::int32_t x = 0, std::int32_t radius = 100, std::int32_t rings = 1) {
    const std::uint32_t bit = call(0x403D30, 92);
    this_call(0x4056C0, bit, 2, static_cast<std::uint32_t>(rings));
    put_pos(bit, x, 0, z);
    this_call(0x405A70, bit, radius);
    for (std::int32_t i = 0; i < rings; ++i) this_call(0x405AA0, bit, static_cast<std::uint32_t>(i), 40);
    this_call(0x405B20, bit, 200, 100, 50);
    this_call(0x405B50, bit, 20, 40, 60);
    return bit;
  }
  std::vector<std::uint32_t> drawn(std::int32_t z) { return chain(static_cast<std::uint32_t>(z) >> 2); }
};

TEST_F(GlowDisplay, GlowsOutOfDepthOrAtTheProjectionEdgeAreSkippedWithTheirModeSpaceSpent) {
  struct Case {
    std::int32_t z, x;
    bool drawn;
  };
  const Case cases[] = {{0, 0, false},    {-5, 0, false},  {20001, 0, false}, {20000, 0, true},
                        {1, 0, true},     {1000, 4000, false}, {1000, 3000, true}};
  for (const Case& c : cases) {
    put_u32(0x55F6E8, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    room(0x10000);
    glow(c.z, c.x);
    call(kBitDisplay);
    EXPECT_EQ(linked(), c.drawn ? 9u : 0u) << c.z << " " << c.x;
    EXPECT_EQ(used(), c.drawn ? 16u + 4 * 32 + 4 * 40 : 16u) << c.z << " " << c.x;
    EXPECT_EQ(u32(kPrimitives + 4), 0xE1000620u);
    if (!c.drawn) {
      EXPECT_EQ(u32(kPrimitives), 0x04000000u);  // unlinked: it keeps its tag word
    }
  }
}

TEST_F(GlowDisplay, TheOutlineIsBuiltAroundTheCentreAndClampedNearTheScreen) {
  // Depth 400: a radius of 100 reaches 100 pixels; a quarter turn of sine
  // spreads x by 400 / 256. The colours fade by 146 / 256.
  glow(400, 0, 100, 1);
  glow(400, 0, 100000, 0);  // drawn first: huge, clamped to 100 beyond the screen
  call(kBitDisplay);
  const std::vector<std::uint32_t> packets = drawn(400);
  ASSERT_EQ(packets.size(), 1u + 4 + 1 + 8);
  // The huge glow's fan, linked first: its last packets are walked last.
  const std::uint32_t huge_first = packets.back();
  EXPECT_EQ(u32(huge_first + 4), 0x321C3972u);
  EXPECT_EQ(u32(huge_first + 8), xy(160, 120));
  EXPECT_EQ(u32(huge_first + 16), xy(160, -100));  // start angle: straight up
  EXPECT_EQ(u32(huge_first + 24), xy(740, 120));   // a quarter turn on, past the right edge

  // The ringed glow, in walking order: mode, then per segment 3..0 the
  // quadrilateral before the triangle.
  const std::uint32_t tri0 = packets[1 + 7];
  EXPECT_EQ(u32(tri0), packets[1 + 8]);
  EXPECT_EQ(u32(tri0 + 16), xy(160, 20));
  EXPECT_EQ(u32(tri0 + 24), xy(316, 120));
  EXPECT_EQ(u32(tri0 + 12), 0x0022160Bu);
  EXPECT_EQ(u32(tri0 + 20), 0x0022160Bu);
  const std::uint32_t quad0 = packets[1 + 6];
  // Outer points at radius 140: 140 pixels.
  EXPECT_EQ(u32(quad0 + 4), 0x3A000000u);
  EXPECT_EQ(u32(quad0 + 8), xy(160, -20));
  EXPECT_EQ(u32(quad0 + 16), xy(378, 120));
  EXPECT_EQ(u32(quad0 + 20), 0x0022160Bu);
  EXPECT_EQ(u32(quad0 + 24), xy(160, 20));
  EXPECT_EQ(u32(quad0 + 32), xy(316, 120));
  const std::uint32_t tri2 = packets[1 + 3];
  EXPECT_EQ(u32(tri2 + 16), xy(160, 220));
  EXPECT_EQ(u32(tri2 + 24), xy(4, 120));
}

TEST_F(GlowDisplay, TheLastEdgeClosesAtTheStartAngle) {
  const std::uint32_t bit = glow(400, 0, 100, 0);
  put_u16(bit + 80, 1000);  // four steps of 1000 fall short of a turn
  put_u16(bit + 84, 512);
  call(kBitDisplay);
  const std::vector<std::uint32_t> fan = drawn(400);
  ASSERT_EQ(fan.size(), 5u);
  const std::uint32_t first = fan[4], last = fan[1];
  EXPECT_EQ(u32(last + 24), u32(first + 16));
  EXPECT_NE(u32(fan[2] + 24), u32(first + 16));
}

TEST_F(GlowDisplay, NearGlowsFadeAndUseTheViewportProjection) {
  struct Case {
    std::int32_t z, x;
    std::uint32_t centre_colour;
    std::uint32_t centre_xy;
  };
  // 350: every byte times 128 / 256; 700: unfaded. At depth 100 (below half
  // the focal length) x = 50 x 256 / 100 + 160 = 288, where the coprocessor
  // would give 287.
  const Case cases[] = {{350, 0, 0x32193264, xy(160, 120)},
                        {700, 0, 0x323264C8, xy(160, 120)},
                        {100, 50, 0x32070E1C, xy(288, 120)}};
  for (const Case& c : cases) {
    put_u32(0x55F6E8, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    room(0x10000);
    glow(c.z, c.x, 100, 0);
    call(kBitDisplay);
    const std::vector<std::uint32_t> fan = drawn(c.z);
    ASSERT_EQ(fan.size(), 5u) << c.z;
    EXPECT_EQ(u32(fan.back() + 4), c.centre_colour) << c.z;
    EXPECT_EQ(u32(fan.back() + 8), c.centre_xy) << c.z;
  }
}

TEST_F(GlowDisplay, TheMaskTheCentreFlagAndThePcPathShapeTheBucket) {
  struct Case {
    std::uint32_t mask;
    std::uint8_t no_centre;
    std::uint32_t pc_path;
    std::size_t packets;
    bool mode_first;
  };
  const Case cases[] = {{0, 0, 0, 1, true},         {0xFFFFFFFF, 1, 0, 1 + 4, true}, {0x5, 0, 0, 1 + 4, true},
                        {0xFFFFFFFF, 0, 1, 9, false}, {0, 0, 1, 1, true}};
  for (const Case& c : cases) {
    put_u32(0x55F6E8, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    room(0x10000);
    put_u32(kPcPathFlag, c.pc_path);
    const std::uint32_t bit = glow(1000);
    put_u32(bit + 88, c.mask);
    put_u8(bit + 82, c.no_centre);
    call(kBitDisplay);
    const std::vector<std::uint32_t> packets = drawn(1000);
    ASSERT_EQ(packets.size(), c.packets) << c.mask;
    // The draw-mode packet is always the first taken; on the PC path it is
    // linked first and so walked last.
    EXPECT_EQ(c.mode_first ? packets.front() : packets.back(), kPrimitives) << c.mask;
    EXPECT_EQ(u32(kPrimitives + 12), 0u);
  }
}

TEST_F(GlowDisplay, AGlowWithoutEntriesDrawsNothing) {
  const std::uint32_t bit = call(0x403D30, 92);
  heap_full = true;
  this_call(0x4056C0, bit, 2, 1);
  heap_full = false;
  put_pos(bit, 0, 0, 1000);
  call(kBitDisplay);
  EXPECT_EQ(drawn(1000).size(), 1u);  // the draw-mode packet alone
}

}  // namespace
}  // namespace plankrun::testing
