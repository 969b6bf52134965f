// The HUD drawing primitives by retail address: the framed picture, the
// flat and shaded quads with their claims, scaling and links, and the
// viewport offsets of the HUD viewport kinds.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/hud/hud_fixture.h"

namespace plankrun::testing {
namespace {

// Checks the packets that the HUD's drawing functions build in guest memory, byte by byte. The
// fixture lays a frame, a picture window and an ordering-table head; a test then calls one
// function by retail address or through the native panel, and reads back the packet, the buffer's
// next-free pointer and the table entry. A framed picture takes two steps on the same packet:
// placing writes unscaled corners, then claiming scales them and links the packet, so claiming has
// to come second. The flat and shaded quads do all of that in one call.
constexpr std::uint32_t kAlloc = 0x48B2C0;
constexpr std::uint32_t kPlaceWide = 0x48B430;
constexpr std::uint32_t kPlace = 0x48B540;
constexpr std::uint32_t kFlat = 0x48B620;
constexpr std::uint32_t kViewportOffset = 0x48C760;
constexpr std::uint32_t kObsolete = 0x48D040;

constexpr std::uint32_t kFrame = 0x3D0000;
constexpr std::uint32_t kWindow = 0x3D0100;
constexpr std::uint32_t kOutX = 0x7FF01820, kOutY = 0x7FF01824;

class HudPacketsTest : public HudFixture {
 protected:
  // Gives each test the same starting frame, window and table head, so a test changes only what it
  // examines.
  HudPacketsTest() {
    lay_frame(-2, 3, 20, 10);
    put_u32(kWindow, 0x11111111);
    put_u32(kWindow + 4, 0x22222222);
    // The two halves differ because the packet takes this word whole at 0x1C and its upper half,
    // 0x4444, again at 0x24.
    put_u32(kWindow + 8, 0x44443333);
    put_u32(kTable, 0x0BADF00D);  // the ordering table's old head
    // The fill marks bytes a writer skips: whatever still reads 0xAA afterwards was never written.
    // It covers 0x40 bytes, more than the largest packet here, 0x30.
    for (std::uint32_t i = 0; i < 0x40; ++i) a.put<std::uint8_t>(kPackets + i, 0xAA);
  }
  // Offsets are stored as signed bytes (-128 to 127) and sizes as unsigned bytes (0 to 255), so a
  // width of 255 must not come back as -1. The window's address follows at offset 4.
  void lay_frame(int x_offset, int y_offset, int width, int height) {
    a.put<std::int8_t>(kFrame, static_cast<std::int8_t>(x_offset));
    a.put<std::int8_t>(kFrame + 1, static_cast<std::int8_t>(y_offset));
    a.put<std::uint8_t>(kFrame + 2, static_cast<std::uint8_t>(width));
    a.put<std::uint8_t>(kFrame + 3, static_cast<std::uint8_t>(height));
    put_u32(kFrame + 4, kWindow);
  }
  std::int16_t s16(std::uint32_t address) const { return a.i16(address); }
};

TEST_F(HudPacketsTest, AFramedPictureIsPlacedClaimedScaledAndLinked) {
  // The packet is placed at the next free address, because the claim below returns that same
  // address and scales the corners it finds there.
  call(kPlace, 100, 50, kPackets, kFrame);
  EXPECT_EQ(next_primitive(), kPackets);  // placing claims nothing
  EXPECT_EQ(call(kAlloc, kFrame), kPackets);
  EXPECT_EQ(next_primitive(), kPackets + 0x30);
  // Corners (98, 53), (118, 53), (98, 63), (118, 63) at 640 x 480.
  const std::vector<std::uint32_t> xs = {u16(kPackets + 0x8), u16(kPackets + 0x10), u16(kPackets + 0x18),
                                         u16(kPackets + 0x20)};
  const std::vector<std::uint32_t> ys = {u16(kPackets + 0xA), u16(kPackets + 0x12), u16(kPackets + 0x1A),
                                         u16(kPackets + 0x22)};
  // x scales by 640/512 and the fraction is dropped: 98 gives 122.5, stored as 122, and 118 gives
  // 147.5, stored as 147. y scales by 480/240, so 53 becomes 106.
  EXPECT_EQ(xs, (std::vector<std::uint32_t>{122, 147, 122, 147}));
  EXPECT_EQ(ys, (std::vector<std::uint32_t>{106, 106, 126, 126}));
  EXPECT_EQ(u32(kPackets), 0x0BADF00Du);  // the tag word took the old head
  // The packet goes in at the front of the list: the entry points to it and its tag word points to
  // the former head.
  EXPECT_EQ(u32(kTable), kPackets);
  EXPECT_EQ(u32(kPackets + 0x4), 0x2C808080u);
  EXPECT_EQ(u32(kPackets + 0xC), 0x11111111u);
  EXPECT_EQ(u32(kPackets + 0x14), 0x22222222u);
  EXPECT_EQ(u32(kPackets + 0x1C), 0x44443333u);
  EXPECT_EQ(u16(kPackets + 0x24), 0x4444u);
  EXPECT_EQ(u16(kPackets + 0x26), 0xAAAAu);  // not written
  EXPECT_EQ(u32(kPackets + 0x28), 0xBF800000u);
  EXPECT_EQ(u32(kPackets + 0x2C), kWindow);
}

TEST_F(HudPacketsTest, TheWideFrameStretchesItsXOffsetAndWidth) {
  struct Case {
    int x_offset, width;
    std::int16_t x0, x1;
  };
  // Offset and width grow by 8/5, cut toward zero: -3 gives -4.8, so x0 is 100 - 4 = 96, and -1
  // gives 99. Width 255 gives 408. Nothing is claimed here, so the corners are still unscaled.
  for (const Case& c : std::vector<Case>{{-3, 255, 96, 96 + 408}, {-1, 10, 99, 99 + 16}, {5, 0, 108, 108}}) {
    lay_frame(c.x_offset, 3, c.width, 10);
    call(kPlaceWide, 100, 50, kPackets, kFrame);
    EXPECT_EQ(s16(kPackets + 0x8), c.x0) << c.x_offset;
    EXPECT_EQ(s16(kPackets + 0x18), c.x0) << c.x_offset;
    EXPECT_EQ(s16(kPackets + 0x10), c.x1) << c.x_offset;
    EXPECT_EQ(s16(kPackets + 0x20), c.x1) << c.x_offset;
    EXPECT_EQ(s16(kPackets + 0xA), 53);  // y offset and height are not stretched
    EXPECT_EQ(s16(kPackets + 0x22), 63);
  }
}

TEST_F(HudPacketsTest, APacketIsClaimedOnlyWhenItFitsTheBuffer) {
  // The size is the packet's length in bytes; draw returns the packet's address, or 0 when the
  // claim is refused.
  struct Writer {
    const char* name;
    std::uint32_t size;
    std::function<std::uint32_t()> draw;
  };
  const std::vector<Writer> writers = {
      {"frame", 0x30, [&] { return call(kAlloc, kFrame); }},
      {"flat", 0x1C, [&] { return call(kFlat, 10, 10, 20, 20, 1, 2, 3, 0); }},
      {"gouraud", 0x28, [&] { return panel().draw_gouraud_poly(10, 10, 20, 20, {1, 2, 3, 4, 5, 6}, 0); }},
  };
  for (const Writer& w : writers) {
    // The limit is inclusive: a flat quad fits in exactly 0x1C bytes and is refused at 0x1B.
    for (const std::uint32_t room : {w.size, w.size - 1}) {
      // Each round restores the pointer, the marker word and the table head, since a successful
      // draw changes all three.
      put_u32(kNextPrimitive, kPackets);
      put_u32(kPrimitiveEnd, kPackets + room);
      put_u32(kPackets + 4, 0xAAAAAAAA);
      put_u32(kTable, 0x0BADF00D);
      const bool fits = room == w.size;
      EXPECT_EQ(w.draw(), fits ? kPackets : 0u) << w.name << " " << room;
      EXPECT_EQ(next_primitive(), fits ? kPackets + w.size : kPackets) << w.name;
      EXPECT_EQ(u32(kTable), fits ? kPackets : 0x0BADF00Du) << w.name;
      if (!fits) {
        EXPECT_EQ(u32(kPackets + 4), 0xAAAAAAAAu) << w.name;
      }
    }
  }
}

TEST_F(HudPacketsTest, AClaimThatWouldWrapPastTheTopOfTheAddressSpaceIsRefused) {
  // 0xFFFFFFF0 + 0x1C wraps to 0xC, which is below the end, so a bare 32-bit comparison of the sum
  // would accept the claim.
  put_u32(kNextPrimitive, 0xFFFFFFF0);
  put_u32(kPrimitiveEnd, 0xFFFFFFFF);
  EXPECT_EQ(call(kFlat, 10, 10, 20, 20, 1, 2, 3, 0), 0u);
  EXPECT_EQ(call(kAlloc, kFrame), 0u);
  EXPECT_EQ(next_primitive(), 0xFFFFFFF0u);
  EXPECT_EQ(u32(kTable), 0x0BADF00Du);
}

TEST_F(HudPacketsTest, AFlatQuadScalesItsCornersAndLinksIntoItsEntry) {
  // The last argument picks the entry, and entries are 8 bytes apart, so entry 3 lies at offset
  // 24.
  put_u32(kTable + 8 * 3, 0x77);
  EXPECT_EQ(call(kFlat, 8, 20, 100, 30, 0x1FF, 0x20, 0x30, 3), kPackets);
  EXPECT_EQ(u32(kPackets), 0x77u);
  EXPECT_EQ(u32(kTable + 8 * 3), kPackets);
  EXPECT_EQ(u32(kPackets + 4), 0x283020FFu);  // the low bytes and code 0x28
  const std::vector<std::uint32_t> corners = {u16(kPackets + 0x8),  u16(kPackets + 0xA),  u16(kPackets + 0xC),
                                              u16(kPackets + 0xE),  u16(kPackets + 0x10), u16(kPackets + 0x12),
                                              u16(kPackets + 0x14), u16(kPackets + 0x16)};
  // The right edge is scaled as a sum: (8 + 100) x 640 / 512 = 135. The lower edge is (20 + 30) x
  // 2 = 100.
  EXPECT_EQ(corners, (std::vector<std::uint32_t>{10, 40, 135, 40, 10, 100, 135, 100}));
  EXPECT_EQ(u32(kPackets + 0x18), 0xBF800000u);
}

TEST_F(HudPacketsTest, ANegativeYIsScaledAsAnUnsignedProduct) {
  struct Case {
    std::uint32_t y;
    std::uint16_t scaled;
  };
  // (0xFFFFFFFF x 480) mod 2^32 / 240 = 0x111110F; (-5 x 480) gives 0x1111107.
  for (const Case& c : std::vector<Case>{{0xFFFFFFFF, 0x110F}, {0xFFFFFFFB, 0x1107}, {5, 10}}) {
    put_u32(kNextPrimitive, kPackets);
    call(kFlat, 0, c.y, 10, 0, 0, 0, 0, 0);
    EXPECT_EQ(u16(kPackets + 0xA), c.scaled) << c.y;
    EXPECT_EQ(u16(kPackets + 0x12), c.scaled) << c.y;  // h = 0: the lower edge too
  }
}

TEST_F(HudPacketsTest, AGouraudQuadRunsFromTheSecondColourOnTheLeftToTheFirstOnTheRight) {
  EXPECT_EQ(panel().draw_gouraud_poly(0, 0, 512, 240, {255, 0, 0, 0, 0, 255}, 0), kPackets);
  struct Corner {
    std::uint32_t colour, x, y;
    std::uint32_t rgb;
  };
  // Blue on the left (corners 0 and 2), red on the right (1 and 3).
  for (const Corner& c : std::vector<Corner>{
           {0x4, 0x8, 0xA, 0xFF0000}, {0xC, 0x10, 0x12, 0x0000FF}, {0x14, 0x18, 0x1A, 0xFF0000}, {0x1C, 0x20, 0x22, 0x0000FF}}) {
    const std::uint32_t rgb = u8(kPackets + c.colour) | u8(kPackets + c.colour + 1) << 8 | u8(kPackets + c.colour + 2) << 16;
    EXPECT_EQ(rgb, c.rgb) << c.colour;
  }
  EXPECT_EQ(u8(kPackets + 7), 0x38);
  // The fourth byte of the second corner's colour keeps the constructor's fill; only the first
  // corner's carries a code.
  EXPECT_EQ(u8(kPackets + 0xF), 0xAA);  // not written
  EXPECT_EQ(u16(kPackets + 0x10), 640u);
  EXPECT_EQ(u16(kPackets + 0x22), 480u);
  EXPECT_EQ(u32(kPackets + 0x24), 0xBF800000u);
}

TEST_F(HudPacketsTest, ViewportOffsetsFollowTheKindAndTheHudHeight) {
  struct Case {
    std::uint32_t kind, height;
    std::uint16_t x, y;
    bool written;
  };
  // 0xFF80 and 0xFFC4 are -128 and -60 as 16-bit values. The y offset is not a fixed share of the
  // height: 240 gives 60, but 201 gives 40 where a quarter would be 50.
  const std::vector<Case> cases = {
      {0, 240, 0, 0, true},          {1, 240, 0, 0, true},        {2, 240, 128, 0, true},
      {3, 240, 0xFF80, 0, true},     {4, 240, 0, 60, true},       {5, 240, 0, 0xFFC4, true},
      {6, 240, 128, 60, true},       {7, 240, 0xFF80, 0xFFC4, true}, {4, 201, 0, 40, true},
      {8, 240, 0xAAAA, 0xAAAA, false}, {0xFFFFFFFF, 240, 0xAAAA, 0xAAAA, false}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kHudHeight, c.height);
    a.put<std::uint16_t>(kOutX, 0xAAAA);
    a.put<std::uint16_t>(kOutY, 0xAAAA);
    call(kViewportOffset, c.kind, kOutX, kOutY);
    EXPECT_EQ(u16(kOutX), c.x) << c.kind;
    EXPECT_EQ(u16(kOutY), c.y) << c.kind;
    EXPECT_EQ(assertions(), c.written ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x536304}) << c.kind;

    // The native form sets both outputs to zero for an unknown kind, whereas the guest call leaves
    // its halfwords alone. The 0xEE start values make that zero visible.
    std::uint32_t x = 0xEE, y = 0xEE;
    EXPECT_EQ(panel().viewport_offsets(c.kind, x, y), c.written) << c.kind;
    EXPECT_EQ(x, c.written ? c.x : 0u) << c.kind;
    EXPECT_EQ(y, c.written ? c.y : 0u) << c.kind;
  }
}

TEST_F(HudPacketsTest, NullAddressesAreReportedAndNothingIsWrittenThroughThem) {
  // Marks the lowest guest addresses, so a write through a null packet or output address would
  // show.
  for (std::uint32_t i = 0; i < 0x30; i += 4) put_u32(i, 0xCCCCCCCC);
  a.put<std::uint16_t>(kOutY, 0xAAAA);
  // Kind 2 would store 0 in kOutY, so its surviving marker shows that one null output stops both
  // writes.
  call(kViewportOffset, 2, 0, kOutY);
  call(kPlace, 10, 10, 0, kFrame);
  call(kPlaceWide, 10, 10, kPackets, 0);
  EXPECT_EQ(call(kAlloc, 0), 0u);
  // One report per call, in call order; both functions given a null frame report the same address.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536334, 0x536284, 0x536278, 0x536278}));
  EXPECT_EQ(u16(kOutY), 0xAAAAu);
  EXPECT_EQ(next_primitive(), kPackets);
  for (std::uint32_t i = 0; i < 0x30; i += 4) EXPECT_EQ(u32(i), 0xCCCCCCCCu) << i;
  EXPECT_EQ(u32(kPackets + 8), 0xAAAAAAAAu);

  forget_calls();
  call(kObsolete);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5363AC}));
}

}  // namespace
}  // namespace plankrun::testing
