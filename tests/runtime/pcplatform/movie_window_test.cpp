/*
 * Checks that drawing a movie window adds one 192-byte packet to the primitive buffer and links it
 * into the ordering table. The table is found through the display buffer record, whose word at
 * +132 holds its address. The packet's first word takes over the old slot value, and the slot then
 * points to the packet. Without room, corners or an open movie nothing is written.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kDraw = 0x4E6F00;
constexpr std::uint32_t kNextPrimitive = 0x560FD0, kPrimitiveEnd = 0x568628, kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kBuffer = 0x700000, kRecord = 0x710000, kTable = 0x720000, kCorners = 0x730000;

// Guest memory is compared as whole words, so floats are expected by their exact bit pattern.
std::uint32_t f(float value) { return std::bit_cast<std::uint32_t>(value); }

// An open movie, a primitive buffer with room for one packet, an ordering
// table whose first slot holds a packet already, and a window of corners
// (10, 20), (110, 20), (10, 70), (110, 70).
struct MovieWindow : KitsArena {
  MovieWindow() {
    put_u32(0x6A6CE4, 0x33);
    put_u32(kNextPrimitive, kBuffer);
    // Exactly one packet fits, so the room check is tested at its limit.
    put_u32(kPrimitiveEnd, kBuffer + 192);
    put_u32(kDisplayBuffer, kRecord);
    put_u32(kRecord + 132, kTable);
    put_u32(kTable, 0x7000AA);
    put_u32(0x6A6BD8, f(1.0f));
    put_u32(0x6A6BDC, f(0.5f));
    const std::int16_t xy[] = {10, 20, 110, 20, 10, 70, 110, 70};  // at +8, +16, +24, +32
    for (std::uint32_t i = 0; i < 4; ++i) {
      a.put<std::int16_t>(kCorners + 8 + 8 * i, xy[2 * i]);
      a.put<std::int16_t>(kCorners + 10 + 8 * i, xy[2 * i + 1]);
    }
  }
  std::vector<std::uint32_t> words(std::uint32_t address, int count) const {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(u32(address + 4 * static_cast<std::uint32_t>(i)));
    return out;
  }
};

TEST_F(MovieWindow, ThePacketCoversTheCornersAndIsLinkedAtTheSlotsHead) {
  call(kDraw, kCorners);
  EXPECT_EQ(u32(kNextPrimitive), kBuffer + 192);
  EXPECT_EQ(u32(kTable), kBuffer);
  EXPECT_EQ(words(kBuffer, 6), (std::vector<std::uint32_t>{0x7000AA, 0xB0FFFFFF, 0, f(-1.0f), 0x6A69F8, 4}));
  // Each vertex has seven words: x, y, two constants, the colour and the texture position, which
  // runs to the 1.0 and 0.5 set in the fixture. The corners come row by row but are written around
  // the edge, so the last two change places.
  const std::vector<std::uint32_t> vertices = {
      f(10), f(20), f(0.5f), f(1), 0xFFFFFFFF, 0, 0,              // +8, +10
      f(110), f(20), f(0.5f), f(1), 0xFFFFFFFF, f(1), 0,          // +16, +18
      f(110), f(70), f(0.5f), f(1), 0xFFFFFFFF, f(1), f(0.5f),    // +32, +34
      f(10), f(70), f(0.5f), f(1), 0xFFFFFFFF, 0, f(0.5f),        // +24, +26
  };
  EXPECT_EQ(words(kBuffer + 24, 28), vertices);
  // The vertices end at 24 + 28 * 4 = 136, and these 14 words fill the packet up to 192.
  EXPECT_EQ(words(kBuffer + 136, 14), std::vector<std::uint32_t>(14, 0));
}

TEST_F(MovieWindow, NoPacketWithoutRoomAMovieOrCorners) {
  // One byte short of a packet. The end is put back before the next call, so each call has a
  // single reason to draw nothing.
  put_u32(kPrimitiveEnd, kBuffer + 191);
  call(kDraw, kCorners);
  put_u32(kPrimitiveEnd, kBuffer + 192);
  call(kDraw, 0);
  put_u32(0x6A6CE4, 0);
  call(kDraw, kCorners);
  // One check after all three calls is enough, since a packet from any of them would have moved
  // this address.
  EXPECT_EQ(u32(kNextPrimitive), kBuffer);
  EXPECT_EQ(u32(kTable), 0x7000AAu);
  EXPECT_EQ(u32(kBuffer), 0u);
}

}  // namespace
}  // namespace plankrun::testing
