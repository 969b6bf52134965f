/*
 * Checks how an image becomes one textured packet of four corners, drawn straight or rotated. The
 * draw takes the anchor's share of the scaled size off the position, converts to window units,
 * writes the packet at the next-free pointer and links it into the order table. Tests rewind that
 * pointer between draws so the same bytes are written again. Rotation is run under two
 * floating-point precisions because the caller's control word changes the corners.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kitdll/natives/x87_control.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kDraw = 0x457160, kRotated = 0x457940;
constexpr std::uint32_t kNext = 0x560FD0, kEnd = 0x568628;
constexpr std::uint32_t kBuffer = 0x20030000, kTable = 0x20031000, kPrimitives = 0x20040000;
constexpr std::uint32_t kImage = 0x20000000;
// Bits 8 and 9 of the x87 control word select the precision: 00 is single, 10 is double. The low
// six bits mask the exceptions.
constexpr std::uint16_t kSingle = 0x007F, kDouble = 0x027F;  // caller control words

// A 64 x 32 8-bit image on a 640 x 480 window, one display buffer with
// room for packets.
struct ImageDrawing : RenderNatives {
  ImageDrawing() {
    screen(640, 480, kBuffer, kTable, kPrimitives, 0x1000);
    kits->render_kit.sliced_construct(kImage);
    a.put_i16s(kImage + 64, {64, 32});
    put_u8(kImage + 88, 1);
    a.put(kImage + 90, std::uint16_t{0xA028});
  }
  // A corner is 8 bytes, starting at packet + 8: x and y as 16-bit values, two texture-coordinate
  // bytes, then a 16-bit field.
  V corners(std::uint32_t packet = kPrimitives) const {
    V out;
    for (std::uint32_t i = 0; i < 4; ++i) {
      out.push_back(a.i16(packet + 8 + 8 * i));
      out.push_back(a.i16(packet + 10 + 8 * i));
    }
    return out;
  }
  V texture_coordinates() const {
    V out;
    for (std::uint32_t i = 0; i < 4; ++i) {
      out.push_back(u8(kPrimitives + 12 + 8 * i));
      out.push_back(u8(kPrimitives + 13 + 8 * i));
    }
    return out;
  }
  // Sprite_DrawRotated from a caller at the given precision.
  void rotated(std::uint32_t x, std::uint32_t y, std::uint32_t angle, std::uint16_t caller) {
    const std::uint16_t own = kitdll::read_x87_control();
    kitdll::load_x87_control(caller);
    run(kRotated, kImage, 0, x, y, angle);
    // Puts the test's own control word back so the caller's precision does not carry over into
    // later floating-point work.
    kitdll::load_x87_control(own);
  }
};

TEST_F(ImageDrawing, AnImageIsOneTexturedPacketPlacedByItsAnchorAndScale) {
  run(kDraw, kImage, 0, 100, 50, 0);
  // The window scales x by 1.25 and y by 2: (100, 50) becomes (125, 100), and 64 x 32 becomes 80 x
  // 64, which gives 205 and 164.
  EXPECT_EQ(corners(), (V{125, 100, 205, 100, 125, 164, 205, 164}));
  EXPECT_EQ(texture_coordinates(), (V{0, 0, 63, 0, 0, 31, 63, 31}));
  EXPECT_EQ(a.i32s(kImage + 68, 2), (V{100, 50}));
  EXPECT_EQ(V({u8(kPrimitives + 4), u8(kPrimitives + 5), u8(kPrimitives + 6), u8(kPrimitives + 7)}),
            (V{128, 128, 128, 0x2D}));
  EXPECT_EQ(a.get<std::uint16_t>(kPrimitives + 14), 0xA028);
  EXPECT_EQ(a.get<std::uint16_t>(kPrimitives + 22), 0x080);
  EXPECT_EQ(u32(kPrimitives + 40), 0xBF800000u);
  EXPECT_EQ(u32(kPrimitives + 44), kImage + 16);
  EXPECT_EQ(u32(kNext), kPrimitives + 48);
  EXPECT_EQ(u32(kTable), kPrimitives);

  struct Case {
    int anchor_x, anchor_y, scale;
    V corners;
  };
  // Anchor 1 takes off half the size and 2 the whole: 100 - 32 = 68, and 68 * 1.25 = 85. Scale
  // 4096 is one, so 2048 halves 80 x 64 to 40 x 32.
  const Case cases[] = {
      {1, 0, 4096, {85, 100, 165, 100, 85, 164, 165, 164}},  // x 68
      {2, 2, 4096, {45, 36, 125, 36, 45, 100, 125, 100}},    // x 36, y 18
      {0, 0, 2048, {125, 100, 165, 100, 125, 132, 165, 132}},
  };
  for (const Case& c : cases) {
    a.put(kNext, kPrimitives);
    put_u8(kImage + 10, c.anchor_x);
    put_u8(kImage + 11, c.anchor_y);
    a.put(kImage + 12, static_cast<std::int32_t>(c.scale));
    run(kDraw, kImage, 0, 100, 50, 1);
    EXPECT_EQ(corners(), c.corners) << c.anchor_x << " " << c.scale;
    EXPECT_EQ(texture_coordinates(), (V{0, 0, 63, 0, 0, 31, 63, 31})) << "the whole image at any scale";
  }
  EXPECT_EQ(u32(kTable + 32760), kPrimitives) << "flag 1: entry 4095";
}

TEST_F(ImageDrawing, TheCodeAndTexturePageFollowTheImagesModes) {
  struct Case {
    int semi, shaded, mode, blend, code, page;
  };
  // The code is 0x2C, plus 2 when semi is set and 1 when shaded is clear. The page is 0x100, 0x80
  // or 0 for modes 0, 1 and 2, plus the blend's low two bits times 0x20: mode 1 with blend 7 gives
  // 0x80 + 0x60 = 0xE0.
  const Case cases[] = {
      {1, 1, 1, 1, 0x2E, 0x0A0}, {0, 0, 2, 1, 0x2D, 0x020}, {0, 1, 0, 1, 0x2C, 0x120}, {1, 0, 1, 7, 0x2F, 0x0E0},
  };
  for (const Case& c : cases) {
    a.put(kNext, kPrimitives);
    put_u8(kImage + 4, c.semi);
    put_u8(kImage + 5, c.shaded);
    put_u8(kImage + 88, c.mode);
    put_u8(kImage + 6, c.blend);
    run(kDraw, kImage, 0, 0, 0, 0);
    EXPECT_EQ(u8(kPrimitives + 7), c.code);
    EXPECT_EQ(a.get<std::uint16_t>(kPrimitives + 22), c.page) << c.mode << " " << c.blend;
  }
}

TEST_F(ImageDrawing, AFullBufferDropsThePacketButKeepsTheDrawnPosition) {
  // The pointer already lies past the end, so both draws must leave it and the table alone, though
  // the position 100 - 32 = 68 is still stored.
  a.put(kNext, kPrimitives + 1);
  a.put(kEnd, kPrimitives);
  put_u8(kImage + 10, 1);
  run(kDraw, kImage, 0, 100, 50, 0);
  EXPECT_EQ(a.i32s(kImage + 68, 2), (V{68, 50}));
  EXPECT_EQ(u32(kTable), 0u);
  rotated(100, 50, 0, kDouble);
  EXPECT_EQ(u32(kTable), 0u);
  EXPECT_EQ(u32(kNext), kPrimitives + 1);
}

TEST_F(ImageDrawing, ARotatedSpriteTurnsAboutItsAnchorAtTheCallersPrecision) {
  put_u8(kImage + 92, 1);  // the sprite's aspect 0.625
  // 1024 is a quarter of the 4096 units in a turn. The width runs 64 * 0.625 = 40 upwards, (50 -
  // 40) * 2 = 20, and the height 32 to the right, (100 + 32) * 1.25 = 165.
  rotated(100, 50, 1024, kSingle);
  // S = 4096, C = 0: corner 1 straight above at 0.625 of the width, corner 2
  // to the right at the full height.
  EXPECT_EQ(corners(), (V{125, 100, 125, 20, 165, 100, 165, 20}));
  EXPECT_EQ(texture_coordinates(), (V{0, 0, 63, 0, 0, 31, 63, 31}));
  EXPECT_EQ(u32(kPrimitives + 44), kImage + 16);
  EXPECT_EQ(u32(kTable), kPrimitives);

  // From a double-precision caller S is 4095: corner 2 lands one unit short.
  a.put(kNext, kPrimitives);
  rotated(100, 50, 1024, kDouble);
  // 32 * 4095 / 4096 truncates to 31, and 131 * 1.25 = 163.75 to 163.
  EXPECT_EQ(corners(), (V{125, 100, 125, 20, 163, 100, 163, 20}));

  // Aspect 1: corner 1 above at the full width, at y -14 (which the unsigned
  // height rule scales to 4341).
  a.put(kNext, kPrimitives);
  put_u8(kImage + 92, 0);
  rotated(100, 50, 1024, kSingle);
  EXPECT_EQ(corners(), (V{125, 100, 125, 4341, 165, 100, 165, 4341}));
  EXPECT_TRUE(asserts().empty());
}

TEST_F(ImageDrawing, AngleZeroDrawsLikeTheAxisAlignedDrawAndAFullTurnIsReported) {
  put_u8(kImage + 10, 1);
  put_u8(kImage + 11, 1);
  run(kDraw, kImage, 0, 100, 50, 0);
  const V straight = corners();
  for (std::uint32_t angle : {0u, 4096u}) {
    a.put(kNext, kPrimitives + 48);
    rotated(100, 50, angle, kSingle);
    EXPECT_EQ(corners(kPrimitives + 48), straight) << angle;
  }
  // One report for two draws: the full turn 4096 is reported and 0 is not.
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x52DB10}));
}

}  // namespace
}  // namespace plankrun::testing
