// The shell's screen primitives through their natives at their retail
// addresses: the scaled flat quad at the descending overlay depth and its
// depth word, the room tests, the lines at the table's head, the balance
// meters' lines in their chain order, the draw-area packet and the textured
// quad's text.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/primitive_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kFill = 0x4B0600, kArea = 0x4B0800, kReset = 0x4B0950, kTextured = 0x4B0970;
constexpr std::uint32_t kLine = 0x48AB20, kUnguarded = 0x4ACF20, kBalanceLR = 0x48ABF0, kBalanceUD = 0x48AC60;
// kDepth holds a signed integer that also picks the table entry for the next overlay quad, while
// kThreshold holds a float that decides whether the view's scale is divided by the depth.
constexpr std::uint32_t kDepth = 0x537B3C, kThreshold = 0x518484;

TEST(ScreenPrimitiveRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x4B0600, "Screen_FillRect", 0, 7},
                      {0x4B0800, "Screen_SetDrawArea", 0, 4},
                      {0x4B0950, "Screen_ResetPrimitives", 0, 0},
                      {0x4B0970, "Screen_DrawTexturedRect", 0, 5},
                      {0x48AB20, "Panel_Line", 0, 5},
                      {0x4ACF20, "Screen_LineUnguarded", 0, 5},
                      {0x48ABF0, "Panel_BalanceLR", 0, 7},
                      {0x48AC60, "Panel_BalanceUD", 0, 7}});
}

class ShellPrimitives : public PrimitiveArena {
 protected:
  // Each table entry takes 8 bytes, and its first word holds the address of the newest packet
  // linked there.
  static std::uint32_t entry(std::uint32_t n) { return kTable + 8 * n; }

  struct Line {
    V coords;
    std::uint32_t colour;
    // Comparing whole vectors of lines with EXPECT_EQ needs this operator.
    bool operator==(const Line&) const = default;
  };
  // The lines chained from the allocation's first entry, up to the older packet.
  std::vector<Line> chain() const {
    std::vector<Line> lines;
    // A packet's first word is the address of the next one. The limit of 32 stops the walk if a
    // faulty link forms a loop and never reaches kOlder.
    for (std::uint32_t p = u32(kAllocation); p != kOlder && lines.size() < 32; p = u32(p)) {
      // The top byte of a line's colour word is the packet code 0x40. Subtracting it leaves the
      // plain colour, so 0x40123456 becomes 0x123456, and a wrong code makes the comparison fail.
      lines.push_back({a.i16s(p + 8, 4), u32(p + 4) - 0x40000000});
    }
    return lines;
  }
};

TEST_F(ShellPrimitives, FilledRectanglesStepDownTheOverlayDepth) {
  call(kReset);
  EXPECT_EQ(a.i32(kDepth), 4095);
  call(kFill, 10, 20, 100, 50, 255, 128, 7);
  EXPECT_EQ(V({static_cast<int>(u8(kPrimitives + 4)), static_cast<int>(u8(kPrimitives + 5)),
               static_cast<int>(u8(kPrimitives + 6)), static_cast<int>(u8(kPrimitives + 7))}),
            (V{255, 128, 7, 0x28}));
  // The far corner is added up before scaling: 10 + 100 = 110 gives 137 and 20 + 50 = 70 gives
  // 140.
  EXPECT_EQ(a.i16s(kPrimitives + 8, 8), (V{12, 40, 137, 40, 12, 140, 137, 140}));
  // The quad uses the depth as it stood before the step down, so the first one divides by 4 * 4095
  // and is linked at entry 4095.
  EXPECT_FLOAT_EQ(f32(kPrimitives + 24), 1000.0f / (4 * 4095));
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(u32(entry(4095)), kPrimitives);
  EXPECT_EQ(u32(entry(4094)), kPrimitives + 28);
  EXPECT_EQ(u32(entry(4093)), kPrimitives + 56);
  // Three quads of 28 bytes took entries 4095, 4094 and 4093, which leaves the depth at 4092 and
  // the next packet at +84.
  EXPECT_EQ(a.i32(kDepth), 4092);
  EXPECT_EQ(u32(kNext), kPrimitives + 84);

  // Below the threshold the view's scale stands undivided; a table that starts
  // at its allocation takes -1.0.
  a.put(kThreshold, 1.0e9f);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_FLOAT_EQ(f32(kPrimitives + 84 + 24), 1000.0f);
  put_u32(kBuffer + 0x88, kAllocation);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(u32(kPrimitives + 112 + 24), kMinusOne);
}

TEST_F(ShellPrimitives, NegativeCoordinatesScaleThroughTheUnsignedDivision) {
  call(kFill, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, 1, 0, 0, 0);
  // Minus one times 480 is 4294966816 as an unsigned number; divided by 240 it gives 0x111110F,
  // whose low half is 0x110F. A signed division would give -2 instead.
  EXPECT_EQ(a.get<std::uint16_t>(kPrimitives + 10), 0x110F);
  // Here 4294966656, shifted right by 9, gives 0x7FFFFE, and its low half 0xFFFE reads as -2.
  EXPECT_EQ(a.i16(kPrimitives + 8), -2);  // the low half of the shifted product of -1 and 640
}

TEST_F(ShellPrimitives, AnOverlayDepthBelowZeroLinksAtTheFirstEntry) {
  put_u32(kDepth, 0);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(a.i32(kDepth), -1);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  // The first quad uses entry 0 and takes the depth to -1. The second is clamped to entry 0, goes
  // in front of the first, and does not lower the depth further, so the index cannot run below the
  // table.
  EXPECT_EQ(u32(entry(0)), kPrimitives + 28);
  EXPECT_EQ(u32(kPrimitives + 28), kPrimitives);
  EXPECT_EQ(a.i32(kDepth), -1);
}

TEST_F(ShellPrimitives, RoomIsTestedAtThePacketsStartForQuadsAndForAWholeLine) {
  room(0);  // next primitive exactly at the end: a quad still fits
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(u32(kNext), kPrimitives + 28);
  // One byte past the end is the first position at which quads and draw-area packets are refused,
  // and neither call may move the next-packet address.
  put_u32(kNext, kPrimitives + 1);
  call(kFill, 0, 0, 1, 1, 0, 0, 0);
  call(kArea, 0, 0, 1, 1);
  EXPECT_EQ(u32(kNext), kPrimitives + 1);

  for (std::uint32_t address : {kLine, kUnguarded}) {
    // A line packet is 20 bytes and is tested by its end, so 19 bytes of room refuse it and
    // exactly 20 accept it.
    room(19);
    call(address, 1, 2, 3, 4, 0xFF);
    EXPECT_EQ(u32(kNext), kPrimitives) << std::hex << address;
    room(20);
    call(address, 1, 2, 3, 4, 0xFF);
    EXPECT_EQ(u32(kNext), kPrimitives + 20) << std::hex << address;
  }
}

TEST_F(ShellPrimitives, ALineIsLinkedAtTheTablesHead) {
  call(kLine, 10, 20, 30, 40, 0x123456);
  EXPECT_EQ(u32(kPrimitives + 4), 0x40123456u);
  EXPECT_EQ(a.i16s(kPrimitives + 8, 4), (V{12, 40, 37, 80}));
  EXPECT_EQ(u32(kPrimitives + 16), kMinusOne);
  // The new line becomes the head of the chain and points to the packet that was there before, so
  // lines drawn later come earlier in the chain.
  EXPECT_EQ(u32(kAllocation), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kOlder);
}

TEST_F(ShellPrimitives, BalanceMetersDrawTheirFramesAndMarkers) {
  // With 512 by 240 written here, menu units are no longer stretched, so the coordinates below can
  // be compared directly with the arguments.
  put_u32(0x29DA394, 512);  // one display pixel a menu unit
  put_u32(0x29DA398, 240);
  const std::uint32_t range = 50, half = 40;
  call(kBalanceLR, range, range, half, 100, 60, 0xAAAAAA, 0x0000FF);
  // Head-of-table links: the chain runs from the last line drawn.
  EXPECT_EQ(chain(), (std::vector<Line>{{{140, 60, 140, 56}, 0x0000FF},
                                        {{140, 60, 140, 56}, 0xAAAAAA},
                                        {{60, 60, 60, 56}, 0xAAAAAA},
                                        {{60, 60, 140, 60}, 0xAAAAAA}}));
  // The buffer is rewound and the chain's head is put back to kOlder, otherwise the lines of the
  // previous meter would still be counted.
  room(0x1000);
  put_u32(kAllocation, kOlder);
  call(kBalanceLR, static_cast<std::uint32_t>(-50), range, half, 100, 60, 0xAAAAAA, 0x0000FF);
  EXPECT_EQ(chain().front(), (Line{{60, 60, 60, 56}, 0x0000FF}));

  room(0x1000);
  put_u32(kAllocation, kOlder);
  call(kBalanceUD, static_cast<std::uint32_t>(-25), range, half, 30, 100, 0xFFFFFF, 0x00FF00);
  const std::vector<Line> lines = chain();
  // One marker, four frame lines and four shadow lines make nine. Index 8 is the first line drawn
  // and index 0 the last, so the marker at 100 - 25 * 40 / 50 = 80 is at the back.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.back(), (Line{{30, 80, 36, 80}, 0x00FF00})) << "the marker is drawn first";
  EXPECT_EQ(lines[7], (Line{{30, 60, 30, 140}, 0xFFFFFF}));
  EXPECT_EQ(lines[4], (Line{{30, 140, 36, 140}, 0xFFFFFF}));
  EXPECT_EQ(lines[3], (Line{{31, 61, 31, 141}, 0x1F1F1F})) << "the shadow lies one unit right and down";
  EXPECT_EQ(lines[1], (Line{{31, 101, 37, 101}, 0x1F1F1F}));
  EXPECT_EQ(lines[0], (Line{{31, 141, 37, 141}, 0x1F1F1F}));
}

TEST_F(ShellPrimitives, ABalanceMeterOfRangeZeroDrawsItsFrameWithoutAMarker) {
  put_u32(0x29DA394, 512);
  put_u32(0x29DA398, 240);
  // The marker's place depends on a division by the range, so a range of 0 must skip the marker
  // while the frame is still drawn.
  call(kBalanceLR, 10, 0, 40, 100, 60, 0xAAAAAA, 0x0000FF);
  EXPECT_EQ(chain(), (std::vector<Line>{{{140, 60, 140, 56}, 0xAAAAAA},
                                        {{60, 60, 60, 56}, 0xAAAAAA},
                                        {{60, 60, 140, 60}, 0xAAAAAA}}));
  room(0x1000);
  put_u32(kAllocation, kOlder);
  call(kBalanceUD, 10, 0, 40, 30, 100, 0xFFFFFF, 0x00FF00);
  const std::vector<Line> lines = chain();
  EXPECT_EQ(lines.size(), 8u);
  for (const Line& line : lines) EXPECT_NE(line.colour, 0x00FF00u);
}

TEST_F(ShellPrimitives, ADrawAreaPacketTakesTheScratchRectangle) {
  call(kReset);
  // Coordinates are stored as 16-bit values, so 0x10007 arrives in the rectangle as 7.
  call(kArea, 5, 6, 0x10007, 8);
  const std::string text("\x05\x00\x06\x00\x07\x00\x08\x00", 8);
  EXPECT_EQ(a.bytes(0x7FF00400, 8), text);
  EXPECT_EQ(a.host.seen.at(0), (SeenCall{"engine_004e87f0", {kPrimitives, 0x7FF00400}, text}));
  EXPECT_EQ(u32(kNext), kPrimitives + 20);
  EXPECT_FLOAT_EQ(f32(kPrimitives + 16), 1000.0f / (4 * 4095));
  EXPECT_EQ(u32(entry(4095)), kPrimitives);
}

TEST_F(ShellPrimitives, ATexturedRectangleIsOnlyHandedToTheQuadEntry) {
  constexpr std::uint32_t kImage = 0x20060000;
  // The column is 0x2C5 & 0x3F = 5 and the top row 0x312 & 0xFF = 0x12; the remaining high bits go
  // into the base value worked out below.
  a.put_i16s(kImage, {0x2C5, 0x312, 10, 20});  // vx, vy, width in VRAM words, height
  call(kTextured, kImage, 7, 9, 8, 0x1234);
  call(kTextured, kImage, 7, 9, 16, 0x1234);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004e87e0", "engine_004e8740", "engine_004e87e0",
                                                    "engine_004e8740"}));
  EXPECT_EQ(a.host.seen.at(0).args, (std::vector<std::uint32_t>{0x7FF00400}));
  EXPECT_EQ(a.host.seen.at(1).args, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(u32(kNext), kPrimitives) << "no packet reaches the buffer";
  // base = ((0x100 | 0xB1) >> 4) | (0x200 << 2) = 0x81B; column 5, top row 0x12.
  const auto field = [&](int quad, int at, int bytes) {
    // Bytes are widened as unsigned before they are joined, low byte first. For 0x89B the low byte
    // 0x9B would otherwise turn negative where char is signed and spoil the sum.
    const std::string& t = a.host.seen.at(quad).text;
    return bytes == 1 ? static_cast<int>(static_cast<std::uint8_t>(t[at]))
                      : static_cast<int>(static_cast<std::uint8_t>(t[at]) | static_cast<std::uint8_t>(t[at + 1]) << 8);
  };
  ASSERT_EQ(a.host.seen.at(0).text.size(), 40u);
  EXPECT_EQ(field(0, 7, 1), 0x2D);
  EXPECT_EQ(V({field(0, 8, 2), field(0, 10, 2), field(0, 12, 1), field(0, 13, 1), field(0, 14, 2)}),
            (V{7, 9, 10, 0x12, 0x1234}));
  // At 8 bits a texel, each 16-bit VRAM word holds two texels, so 10 words are 20 wide: x runs
  // from 7 to 27 and the texture column from 5 * 2 = 10 to 30.
  EXPECT_EQ(V({field(0, 16, 2), field(0, 20, 1), field(0, 22, 2)}), (V{27, 30, 0x81B + 128}));
  EXPECT_EQ(V({field(0, 26, 2), field(0, 29, 1), field(0, 30, 2)}), (V{29, 0x12 + 20, 0}));
  // At 16 bits a word is one texel, so the column stays 5 and the width 10, giving 17 and 15. The
  // 0x1234 is replaced by 0, and the mode adds 256 to the base instead of 128.
  EXPECT_EQ(V({field(2, 12, 1), field(2, 14, 2), field(2, 16, 2), field(2, 20, 1), field(2, 22, 2)}),
            (V{5, 0, 17, 15, 0x81B + 256}));
}

}  // namespace
}  // namespace plankrun::testing
