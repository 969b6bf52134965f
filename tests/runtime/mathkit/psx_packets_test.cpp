/*
 * Checks the words that the packet, colour table and card routines leave in guest memory or
 * return. Packet tests fill the target with marker values first, so a word that is wrongly written
 * or wrongly skipped shows up. The card routines share a busy byte and a state word at fixed
 * addresses, so the steps of that test build on each other and must stay in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kPacket = 0x500000;
constexpr std::uint32_t kRectangle = 0x500040;
constexpr std::uint32_t kBusyByte = 0x6A74BC;
constexpr std::uint32_t kStateWord = 0x6A74C0;

TEST(PsxPackets, DrawAreaPacketCopiesTheRectangleWithZeroSizesAsOne) {
  MathArena a;
  const struct {
    V rectangle;
    V stored;
  } cases[] = {
      {{10, -20, 0, 0}, {10, -20, 1, 1}},
      {{0, 0, -3, 240}, {0, 0, -3, 240}},
      {{1, 2, 0, 5}, {1, 2, 1, 5}},
  };
  for (const auto& c : cases) {
    // Markers in the words before and after the twelve bytes that the routine fills.
    a.put<std::uint32_t>(kPacket, 0x12345678);
    a.put<std::uint32_t>(kPacket + 16, 0x9ABCDEF0);
    a.put_i16s(kRectangle, {c.rectangle[0], c.rectangle[1], c.rectangle[2], c.rectangle[3]});
    a.kit.psx_init_rect_primitive(kPacket, kRectangle);
    EXPECT_EQ(a.get<std::uint32_t>(kPacket), 0x12345678u) << "the link word is the caller's";
    EXPECT_EQ(a.get<std::uint32_t>(kPacket + 4), 0xE3000000u);
    EXPECT_EQ(a.i16s(kPacket + 8, 4), c.stored);
    EXPECT_EQ(a.get<std::uint32_t>(kPacket + 16), 0x9ABCDEF0u);
  }
}

TEST(PsxPackets, TerminatorPacket) {
  MathArena a;
  // Unlike the rectangle packet, this one has its first word cleared too; the fifth word must stay
  // -1.
  a.put_i32s(kPacket, {-1, -1, -1, -1, -1});
  a.kit.psx_init_terminator(kPacket);
  EXPECT_EQ(a.i32s(kPacket, 5), (V{0, static_cast<int>(0xE0000000), 0, 0, -1}));
}

TEST(PsxPackets, ColourTableIdentifier) {
  MathArena a;
  // The identifier is y shifted left by six, with x / 16 in the low bits: 0x1E0 gives 0x7800 and
  // 0x120 gives 0x12.
  EXPECT_EQ(a.kit.psx_load_clut(0x500000, 0x120, 0x1E0, 256), 0x7812u);
  for (std::uint32_t x = 0; x < 16; ++x) EXPECT_EQ(a.kit.psx_load_clut(0, x, 3, 16), 0xC0u) << x;
  EXPECT_EQ(a.kit.psx_load_clut(0, 0x3F0, 0, 16), 0x3Fu);
  EXPECT_EQ(a.kit.psx_load_clut(0, 0x400, 0, 16), 0u) << "x keeps six bits";
}

TEST(PsxPackets, CardStateWords) {
  MathArena a;
  constexpr std::uint32_t kStateOut = 0x500080, kBusyOut = 0x500084;
  a.put<std::uint8_t>(kBusyByte, 7);
  EXPECT_EQ(a.kit.card_set_busy(), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(kBusyByte), 0);
  // With -1 in both outputs, a result that was never stored cannot pass as 1 or 0.
  a.put_i32s(kStateOut, {-1, -1});
  EXPECT_EQ(a.kit.card_get_state(0xDEAD, kStateOut, kBusyOut), 1u);
  EXPECT_EQ(a.i32s(kStateOut, 2), (V{1, 0}));

  EXPECT_EQ(a.kit.card_set_done(), 0u);
  a.kit.card_get_state(0, kStateOut, kBusyOut);
  EXPECT_EQ(a.i32s(kStateOut, 2), (V{2, 0}));

  a.put<std::uint32_t>(kStateWord, 4);
  a.put<std::uint8_t>(kBusyByte, 0xFF);
  a.kit.card_get_state(0, kStateOut, kBusyOut);
  EXPECT_EQ(a.i32s(kStateOut, 2), (V{4, 255})) << "the busy byte is zero-extended";
}

}  // namespace
}  // namespace plankrun::testing
