// The display pass: the camera load, the special displays, and the shared
// packet rules (room in the primitive buffer, bucket order, the depth word)
// seen through the glow display, the first class it runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/display_arena.h"

namespace plankrun::testing {
namespace {

class DisplayPass : public DisplayArena {
 protected:
  // A glow of 4 segments and one ring straight ahead at depth z: 16 bytes of
  // draw mode, 4 triangles of 32 and 4 quadrilaterals of 40.
  std::uint32_t glow(std::int32_t z, std::int32_t x = 0) {
    const std::uint32_t bit = call(0x403D30, 92);
    this_call(0x4056C0, bit, 2, 1);
    put_pos(bit, x, 0, z);
    this_call(0x405A70, bit, 100);
    this_call(0x405AA0, bit, 0, 40);
    return bit;
  }
  static constexpr std::uint32_t kGlowBytes = 16 + 4 * 32 + 4 * 40;
};

TEST_F(DisplayPass, EmptyListsLoadTheCameraAndLinkNothing) {
  const std::int16_t rotation[9] = {4096, 0, 0, 0, 0, -4096, 0, 4096, 0};
  for (std::uint32_t i = 0; i < 9; ++i) put_u16(kRenderView + 164 + 116 + 2 * i, static_cast<std::uint16_t>(rotation[i]));
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(kRenderView + 164 + 4 + 4 * i, 100 + i);
  put_u32(0x55FA3C, 1);
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(0x6A3EA0 + 4 * i, 77);
  call(kBitDisplay);
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(static_cast<std::int16_t>(u16(0x6A3E10 + 2 * i)), rotation[i]) << i;
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(u32(0x6A3EA0 + 4 * i), 0u);
    EXPECT_EQ(u32(0x7FF02400 + 4 * i), 100 + i);
  }
  EXPECT_EQ(used(), 0u);
  EXPECT_EQ(linked(), 0u);
}

TEST_F(DisplayPass, EverySpecialBitDrawsItselfDeadOrNot) {
  put_u32(0x5183E0 + 8, 0x403F90);  // the display slot: any method native will do
  const std::uint32_t first = make(60, 0x403FC0);
  const std::uint32_t second = make(60, 0x403FC0);
  put_u8(first + 55, 1);
  forget_calls();
  call(kBitDisplay);
  EXPECT_EQ(args_of("vcall_00403f90"), (std::vector<std::vector<std::uint32_t>>{{second}, {first}}));
}

TEST_F(DisplayPass, APacketMayEndExactlyAtTheBufferEnd) {
  struct Case {
    std::uint32_t room;
    std::size_t linked_first, linked_second;
  };
  // One byte short: the second glow's last quadrilateral is refused, which
  // ends the pass before that glow's draw-mode packet is linked.
  for (const Case c : {Case{2 * kGlowBytes, 9, 9}, Case{2 * kGlowBytes - 1, 9, 7}, Case{kGlowBytes, 9, 0}}) {
    room(c.room);
    put_u32(0x55F6E8, 0);
    glow(1000);
    glow(2000);  // walked first: the list's front
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    call(kBitDisplay);
    EXPECT_EQ(chain(500).size() + chain(250).size(), c.linked_first + c.linked_second) << c.room;
    EXPECT_EQ(chain(500).size(), c.linked_first) << c.room;
    EXPECT_EQ(chain(250).size(), c.linked_second) << c.room;
    EXPECT_LE(used(), c.room);
  }
}

TEST_F(DisplayPass, AClassThatRunsOutEndsThePassForTheView) {
  put_u32(0x730000, 0x01010000);  // a 1 x 1 frame
  put_u32(0x730004, 0x730010);
  const std::uint32_t sprite = make(100, 0x405EC0);
  put_pos(sprite, 0, 0, 1280);
  put_u32(sprite + 72, 0x730000);
  put_u16(sprite + 82, 1000);
  glow(1000);
  struct Case {
    std::uint32_t room, used;
    std::size_t sprites;
  };
  for (const Case c : {Case{kGlowBytes + 48, kGlowBytes + 48, 1}, Case{kGlowBytes - 1, kGlowBytes - 40, 0}}) {
    room(c.room);
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(kTable + 8 * b, 0);
    call(kBitDisplay);
    EXPECT_EQ(used(), c.used) << c.room;
    EXPECT_EQ(chain(320).size(), c.sprites) << c.room;
  }
}

TEST_F(DisplayPass, TheDepthWordFollowsTheViewTable) {
  struct Case {
    bool second_view;
    float floor;
    std::int32_t z;
    float depth;
  };
  // Bucket 250 (z 1000): near 10 over 1000; at or below the floor: near itself.
  const Case cases[] = {{false, 0.0f, 1000, -1.0f}, {true, 0.0f, 1000, 0.01f}, {true, 1000.0f, 1000, 10.0f},
                        {true, 999.0f, 1000, 0.01f}};
  for (const Case& c : cases) {
    put_u32(0x55F6E8, 0);
    room(0x10000);
    put_u32(kBuffer + 140, kTable);
    if (c.second_view) second_view_table();
    for (std::uint32_t b = 0; b < 4096; ++b) put_u32(table() + 8 * b, 0);
    put_f32(kDepthFloorWord, c.floor);
    glow(c.z);
    call(kBitDisplay);
    const std::vector<std::uint32_t> packets = chain(250);
    ASSERT_EQ(packets.size(), 9u);
    EXPECT_EQ(f32(packets.front() + 8), c.depth) << c.floor;  // the draw mode's word 2
    EXPECT_EQ(f32(packets.back() + 28), c.depth) << c.floor;  // the first triangle's word 7
    EXPECT_EQ(f32(packets[1] + 36), c.depth) << c.floor;      // the last quadrilateral's word 9
  }
}

TEST_F(DisplayPass, TheLaterOfTwoPacketsInABucketIsWalkedFirst) {
  glow(1000);
  glow(1001);  // the same bucket, and drawn first: the list's front
  call(kBitDisplay);
  const std::vector<std::uint32_t> packets = chain(250);
  ASSERT_EQ(packets.size(), 18u);
  // The glow drawn second was linked later and heads the chain.
  EXPECT_EQ(packets.front(), kPrimitives + kGlowBytes);
  EXPECT_EQ(packets[9], kPrimitives);
}

}  // namespace
}  // namespace plankrun::testing
