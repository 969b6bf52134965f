// The quad, chunk, pixel and linked displays, run through the display pass.
// Every bit here stands at depth 256, where the test camera maps a world
// point (x, y) to the screen point (160 + x, 120 + y), so the expected
// corners read straight off the bits.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/display_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kQuadList = 0x55F708;
constexpr std::uint32_t kChunkList = 0x55F6C0;
constexpr std::uint32_t kBits = 0x720000;
constexpr std::uint32_t kBitStride = 0x100;
constexpr std::uint32_t kTexture = 0x730010;
constexpr std::uint32_t kFrame = 0x730000;
constexpr std::int32_t kDepth = 256;
constexpr std::uint32_t kBucket = kDepth / 4;

class SolidDisplays : public DisplayArena {
 protected:
  SolidDisplays() {
    put_u32(kTexture, 0x12340201);
    put_u32(kTexture + 4, 0x007F3F10);
    put_u32(kTexture + 8, 0x00003F20);
    put_u16(kTexture + 10, 0x3F3F);
    put_u8(kFrame + 2, 2);  // frame width
    put_u32(kFrame + 4, kTexture);
  }

  // A raw bit appended to the list at `head`.
  std::uint32_t append(std::uint32_t head) {
    const std::uint32_t bit = kBits + kBitStride * next_bit_++;
    std::uint32_t link = head;
    while (u32(link) != 0) link = u32(link) + 8;
    put_u32(link, bit);
    return bit;
  }
  void put_point(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t shift) {
    put_u32(at, static_cast<std::uint32_t>(x) << shift);
    put_u32(at + 4, static_cast<std::uint32_t>(y) << shift);
    put_u32(at + 8, static_cast<std::uint32_t>(z) << shift);
  }
  static std::uint32_t at(std::int32_t x, std::int32_t y) { return xy(160 + x, 120 + y); }

  // A quad with corners (0, 0), (32, 0), (0, 16) and (32, 16); corner 3 at
  // `far_z` (its screen point scales by 256 / far_z).
  std::uint32_t quad(std::int32_t far_z = kDepth) {
    const std::uint32_t q = append(kQuadList);
    put_point(q + 16, 0, 0, kDepth, 12);
    put_point(q + 60, 32, 0, kDepth, 12);
    put_point(q + 72, 0, 16, kDepth, 12);
    put_point(q + 84, 32 * far_z / kDepth, 16 * far_z / kDepth, far_z, 12);
    put_u32(q + 96, 0x2C404040);
    put_u32(q + 100, kTexture);
    return q;
  }

  // A chunk of three corners and an apex, whole world units at depth 256.
  std::uint32_t chunk(const std::int32_t (&points)[4][2], std::uint32_t window = 0) {
    const std::uint32_t k = append(kChunkList);
    for (std::uint32_t i = 0; i < 4; ++i) put_point(k + 92 + 12 * i, points[i][0], points[i][1], kDepth, 0);
    put_u32(k + 148, 0x11112222);
    put_u32(k + 152, 0x33334444);
    put_u16(k + 156, 0x5555);
    put_u32(k + 160, 0x00A0B0C0);
    for (std::uint32_t i = 0; i < 3; ++i) put_u32(k + 164 + 4 * i, 0x00010101 * (i + 1));
    put_u32(k + 176, window);
    put_u32(k + 180, kTexture);
    return k;
  }

  std::uint32_t pixel(std::uint32_t size, std::int32_t z = kDepth) {
    const std::uint32_t x = append(kPixelList);
    put_point(x + 16, 5, 6, z, 12);
    put_u32(x + 60, 0x03000000);
    put_u32(x + 64, 0x60102030);
    put_u32(x + 68, size);
    return x;
  }

  // A linked bit with its two ends in world units at depth 256, frame width 2.
  std::uint32_t link(std::uint32_t flags, const std::int32_t (&b)[2], const std::int32_t (&a)[2],
                     std::int32_t scale = 2560) {
    const std::uint32_t l = append(kLinkedList);
    put_u32(l + 64, 0x2C808080);
    put_u32(l + 72, kFrame);
    put_u8(l + 76, flags);
    put_u16(l + 82, static_cast<std::uint32_t>(scale));
    put_point(l + 84, b[0], b[1], kDepth, 12);
    put_point(l + 96, a[0], a[1], kDepth, 12);
    return l;
  }

  std::vector<std::uint32_t> corners(std::uint32_t packet) const {
    return {u32(packet + 8), u32(packet + 16), u32(packet + 24), u32(packet + 32)};
  }

 private:
  std::uint32_t next_bit_ = 0;
};

TEST_F(SolidDisplays, AQuadIsFourProjectedCornersBehindItsTexture) {
  const std::uint32_t q = quad(512);
  put_u16(q + 56, 100);
  put_u8(q + 104, 0x04);
  put_u32(kTexture + 4, 0x007F3F70);  // page bits 5 and 6 set
  call(kBitDisplay);
  const std::uint32_t p = kPrimitives;
  ASSERT_EQ(chain((512 - 100) / 4), std::vector<std::uint32_t>{p});  // the deepest corner, less the bias
  EXPECT_EQ(u32(p + 4), 0x2C404040u);
  EXPECT_EQ(corners(p), (std::vector<std::uint32_t>{at(0, 0), at(32, 0), at(0, 16), at(32, 16)}));
  EXPECT_EQ(u32(p + 12), 0x12340201u);
  EXPECT_EQ(u32(p + 20), 0x005F3F70u);  // subtractive: the page's blend bits become 0x40
  EXPECT_EQ(u32(p + 28), 0x3F3F3F20u);  // u2, v2 and the u3, v3 half
  EXPECT_EQ(u16(p + 36), 0x3F3Fu);
  EXPECT_EQ(u32(p + 44), kTexture);
  EXPECT_EQ(used(), 48u);
}

TEST_F(SolidDisplays, AQuadWithACornerOutOfRangeGivesItsPacketBack) {
  for (std::uint32_t corner = 0; corner < 4; ++corner) {
    put_u32(kQuadList, 0);
    room(0x10000);
    const std::uint32_t q = quad();
    const std::uint32_t offsets[] = {16, 60, 72, 84};
    put_u32(q + offsets[corner] + 8, 5u << 12);  // nearer than the near plane
    call(kBitDisplay);
    EXPECT_EQ(linked(), 0u) << corner;
    EXPECT_EQ(used(), 0u) << corner;
  }
}

TEST_F(SolidDisplays, AQuadWithoutATextureTakesNoRoomAndAFullBufferStopsThePass) {
  put_u32(quad() + 100, 0);
  pixel(0x00040004);
  room(20);  // room for the pixel alone
  call(kBitDisplay);
  EXPECT_EQ(chain(kBucket), std::vector<std::uint32_t>{kPrimitives});
  EXPECT_EQ(used(), 20u);

  // A textured quad meets the full buffer: the pixels after it are not drawn.
  put_u32(kQuadList, 0);
  for (std::uint32_t b = 0; b < 4096; ++b) put_u32(table() + 8 * b, 0);
  quad();
  room(47);
  call(kBitDisplay);
  EXPECT_EQ(linked(), 0u);
  EXPECT_EQ(used(), 0u);
}

TEST_F(SolidDisplays, ChunkFacesAreCulledByTheirWinding) {
  struct Case {
    std::int32_t points[4][2];
    std::vector<std::uint32_t> colours;  // of the drawn faces, in the order they are built
  };
  const Case cases[] = {
      // The apex inside the base, seen from the apex's side: the three sides.
      {{{0, 0}, {10, 0}, {0, 10}, {3, 3}}, {0x24010101, 0x24020202, 0x24030303}},
      // Mirrored: the base alone.
      {{{0, 0}, {0, 10}, {10, 0}, {3, 3}}, {0x24A0B0C0}},
      // All four points on one screen point: every face is edge-on and drawn.
      {{{4, 4}, {4, 4}, {4, 4}, {4, 4}}, {0x24A0B0C0, 0x24010101, 0x24020202, 0x24030303}},
  };
  for (const Case& c : cases) {
    put_u32(kChunkList, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(table() + 8 * b, 0);
    room(0x10000);
    chunk(c.points);
    call(kBitDisplay);
    const std::vector<std::uint32_t> packets = chain(kBucket);
    ASSERT_EQ(packets.size(), c.colours.size());
    for (std::size_t i = 0; i < packets.size(); ++i) {
      // Walked last built first.
      const std::uint32_t face = packets[packets.size() - 1 - i];
      EXPECT_EQ(face, kPrimitives + 40 * i);
      EXPECT_EQ(u32(face + 4), c.colours[i]);
      EXPECT_EQ(u32(face + 12), 0x11112222u);
      EXPECT_EQ(u32(face + 20), 0x33334444u);
      EXPECT_EQ(u16(face + 28), 0x5555u);
      EXPECT_EQ(u32(face + 36), kTexture);
    }
    EXPECT_EQ(used(), 40 * c.colours.size());
  }
}

TEST_F(SolidDisplays, AChunkFaceTakesItsPointsInFaceOrder) {
  chunk({{0, 0}, {10, 0}, {0, 10}, {3, 3}});
  call(kBitDisplay);
  const std::uint32_t side = kPrimitives;  // corner 0, apex, corner 1
  EXPECT_EQ(u32(side + 8), at(0, 0));
  EXPECT_EQ(u32(side + 16), at(3, 3));
  EXPECT_EQ(u32(side + 24), at(10, 0));
}

TEST_F(SolidDisplays, AChunkWithATextureWindowIsDrawnBetweenItsTwoPackets) {
  chunk({{0, 0}, {0, 10}, {10, 0}, {3, 3}}, 0xE2012345);
  call(kBitDisplay);
  const std::uint32_t set = kPrimitives, restore = kPrimitives + 16, face = kPrimitives + 32;
  EXPECT_EQ(chain(kBucket), (std::vector<std::uint32_t>{restore, face, set}));
  EXPECT_EQ(u32(set + 4), 0xE2000000u);
  EXPECT_EQ(u32(restore + 4), 0xE2012345u);
  EXPECT_EQ(used(), 72u);
}

TEST_F(SolidDisplays, AChunkOutOfRangeOrWithoutRoomTakesNothing) {
  const std::uint32_t k = chunk({{0, 0}, {10, 0}, {0, 10}, {3, 3}}, 0xE2012345);
  put_u32(k + 128 + 8, 5);  // the apex nearer than the near plane
  call(kBitDisplay);
  EXPECT_EQ(used(), 0u);
  EXPECT_EQ(linked(), 0u);

  put_u32(k + 128 + 8, kDepth);
  room(191);
  call(kBitDisplay);
  EXPECT_EQ(used(), 0u);
  EXPECT_EQ(linked(), 0u);
}

TEST_F(SolidDisplays, PixelsAreRectanglesOrDotsSizedToTheScreen) {
  struct Case {
    std::uint32_t width, height, size, drawn_size;
  };
  const Case cases[] = {
      {640, 480, 0x00030007, 0x00030007},
      {1024, 480, 0x00000001, 0x00020002},
      {320, 240, 0x00000011, 0x00010000},  // narrower than 512: a dot 0 wide
  };
  for (const Case& c : cases) {
    put_u32(kPixelList, 0);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(table() + 8 * b, 0);
    room(0x10000);
    put_u32(0x29DA394, c.width);
    put_u32(0x29DA398, c.height);
    put_u16(pixel(c.size) + 56, 40);
    call(kBitDisplay);
    ASSERT_EQ(chain((kDepth - 40) / 4), std::vector<std::uint32_t>{kPrimitives}) << c.width;
    EXPECT_EQ(u32(kPrimitives + 4), 0x60102030u);
    EXPECT_EQ(u32(kPrimitives + 8), at(5, 6));
    EXPECT_EQ(u32(kPrimitives + 12), c.drawn_size) << c.width;
  }
  // Out of the depth range the pixel's room is given back.
  put_u32(kPixelList, 0);
  room(0x10000);
  pixel(0x00040004, 40000);
  call(kBitDisplay);
  EXPECT_EQ(used(), 0u);
}

TEST_F(SolidDisplays, LinksFollowEachOtherAlongAChainThatCloses) {
  link(0x10, {0, 0}, {40, 0});
  link(0x00, {0, 0}, {40, 30});  // its own end B is not read
  link(0x20, {0, 0}, {0, 30});
  call(kBitDisplay);
  const std::uint32_t p = kPrimitives;
  ASSERT_EQ(chain(kBucket), (std::vector<std::uint32_t>{p + 96, p + 48, p}));
  // Band half width 10 at both ends: 2560 x 2 / 256 / 2.
  EXPECT_EQ(corners(p), (std::vector<std::uint32_t>{at(0, -10), at(40, -10), at(0, 10), at(40, 10)}));
  EXPECT_EQ(corners(p + 48), (std::vector<std::uint32_t>{at(40, -10), at(50, 30), at(40, 10), at(30, 30)}));
  // The closing link ends on the edge where the chain started.
  EXPECT_EQ(corners(p + 96), (std::vector<std::uint32_t>{at(50, 30), at(0, -10), at(30, 30), at(0, 10)}));
  EXPECT_EQ(u32(p + 4), 0x2C808080u);
  EXPECT_EQ(u32(p + 20), 0x007F3F0Fu);  // the right and bottom texture edges moved in by one
  EXPECT_EQ(u32(p + 28), 0x3F3F3E20u);
  EXPECT_EQ(u16(p + 36), 0x3E3Eu);
  EXPECT_EQ(u32(p + 44), kTexture);
}

TEST_F(SolidDisplays, MirroredAndFlippedLinksReorderTheirCorners) {
  const std::uint32_t b1 = at(0, -10), b2 = at(0, 10), a1 = at(40, -10), a2 = at(40, 10);
  const struct {
    std::uint32_t flags;
    std::vector<std::uint32_t> corners;
  } cases[] = {{0x11, {b2, a2, b1, a1}}, {0x12, {a2, a1, b2, b1}}, {0x13, {a1, a2, b1, b2}}};
  for (const auto& c : cases) {
    put_u32(kLinkedList, 0);
    room(0x10000);
    link(c.flags, {0, 0}, {40, 0});
    call(kBitDisplay);
    EXPECT_EQ(corners(kPrimitives), c.corners) << c.flags;
  }
}

TEST_F(SolidDisplays, ALinkOfNoLengthIsSkippedAndTheNextStartsAChain) {
  link(0x10, {0, 0}, {0, 0});
  link(0x00, {0, 0}, {40, 0});  // restarts: its own end B is projected
  call(kBitDisplay);
  EXPECT_EQ(chain(kBucket), std::vector<std::uint32_t>{kPrimitives});
  EXPECT_EQ(corners(kPrimitives), (std::vector<std::uint32_t>{at(0, -10), at(40, -10), at(0, 10), at(40, 10)}));
  EXPECT_EQ(used(), 48u);
}

TEST_F(SolidDisplays, ThinLinksAndTheCarriedZeroState) {
  // A very thin link is still 2 units each side at both ends.
  link(0x10, {0, 0}, {40, 0}, 1);
  call(kBitDisplay);
  EXPECT_EQ(corners(kPrimitives), (std::vector<std::uint32_t>{at(0, -2), at(40, -2), at(0, 2), at(40, 2)}));

  // The list's first link without the chain-start flag continues from the
  // screen origin and a zero edge: from (0, 0) to (200, 120), 233 long.
  put_u32(kLinkedList, 0);
  room(0x10000);
  link(0x00, {0, 0}, {40, 0});
  call(kBitDisplay);
  EXPECT_EQ(corners(kPrimitives), (std::vector<std::uint32_t>{0u, xy(205, 112), 0u, xy(195, 128)}));
}

TEST_F(SolidDisplays, LinksOutOfRangeOrWithoutRoom) {
  // End A nearer than the near plane: the room is given back and the next link restarts.
  const std::uint32_t near_link = link(0x10, {0, 0}, {40, 0});
  put_u32(near_link + 96 + 8, 5u << 12);
  link(0x00, {0, 0}, {40, 0});
  call(kBitDisplay);
  EXPECT_EQ(chain(kBucket), std::vector<std::uint32_t>{kPrimitives});
  EXPECT_EQ(corners(kPrimitives), (std::vector<std::uint32_t>{at(0, -10), at(40, -10), at(0, 10), at(40, 10)}));

  put_u32(kLinkedList, 0);
  for (std::uint32_t b = 0; b < 4096; ++b) put_u32(table() + 8 * b, 0);
  link(0x10, {0, 0}, {40, 0});
  room(47);
  call(kBitDisplay);
  EXPECT_EQ(linked(), 0u);
}

}  // namespace
}  // namespace plankrun::testing
