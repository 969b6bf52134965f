/*
 * Calls renderer entry points by address through thunks, with their inputs seeded in the fixture's
 * memory, then checks what they wrote there and which host calls they made. One test covers
 * submissions, where flags and globals combine into the word passed to the host. The others cover
 * object transforms, angles taken from a matrix, and the clearing of one grid row. Expected values
 * are fixed-point, with 4096 standing for 1.0. Buffers are often seeded with old values first, so
 * an untouched word can be told from a written one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kRenderFlags = 0x5620A4, kPacketMode = 0x56437C, kDefaultPacketMode = 0x564380;
constexpr std::uint32_t kFlatColour = 0x564378;
constexpr std::uint32_t kModel = 0x640000;

using ObjectTransforms = RenderNatives;

TEST_F(ObjectTransforms, SubmissionsAddTheirFlagsAndReloadThePacketMode) {
  struct Case {
    std::uint32_t address;
    std::uint32_t flags;           // second word, where the entry takes one
    std::uint32_t packet_mode;
    std::uint32_t flat_colour;
    std::uint32_t submitted;
    bool reloads;
  };
  // The word is the sum of its parts. For 0x461B10 with both globals at 1 it is 0x4000 + 0x40 + 1
  // + 8 for flat colour + 0x200 for a nonzero packet mode = 0x4249. The 0x461A90 row shows flat
  // colour adding nothing there, and 0x461B50 ignores both globals.
  const Case cases[] = {
      {0x461A50, 0, 0, 0, 0x4000, true},       {0x461A50, 0, 3, 0, 0x4200, true},
      {0x461A90, 0, 3, 1, 0x4200, true},       {0x461B70, 0, 1, 0, 0x4200, true},
      {0x461AD0, 0, 0, 0, 0x4010, true},       {0x461AD0, 0, 2, 0, 0x4210, true},
      {0x461BB0, 0, 2, 0, 0x4210, true},       {0x461B10, 0x40, 0, 0, 0x4041, true},
      {0x461B10, 0x40, 1, 1, 0x4249, true},    {0x461B10, 0x40, 0, 1, 0x4049, true},
      {0x461B50, 0x40, 1, 1, 0x4041, false},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.put(kRenderFlags, std::uint32_t{0x4000});
    a.put(kPacketMode, c.packet_mode);
    // 7 appears in no row as a packet mode, so a reload cannot be mistaken for a value left alone.
    a.put(kDefaultPacketMode, std::uint32_t{7});
    a.put(kFlatColour, c.flat_colour);
    const kitdll::Native& row = native(c.address);
    if (row.stack_words == 2) {
      row.thunk.words2(kModel, c.flags);
    } else {
      row.thunk.words1(kModel);
    }
    EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004d14d0", {kModel, c.submitted}, ""}})) << row.name;
    EXPECT_EQ(u32(kPacketMode), c.reloads ? 7u : c.packet_mode) << row.name;
  }
}

struct Transform : RenderNatives {
  static constexpr std::uint32_t kObject = 0x650000;
};

TEST_F(Transform, FromAnglesTheTranslationIsThePositionShiftedArithmetically) {
  a.put_i32s(kObject + 8, {8192, -4096, 4095});
  a.put_i16s(kObject + 20, {0, 0, 0});
  a.put_i32s(kObject + 300, {-4097, 0, 0});
  call(0x461BF0, kObject);
  EXPECT_EQ(a.i16s(kObject + 280, 9), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(kObject + 300, 3), (V{2, -1, 0}));

  // These inputs tell a shift from a division: -4097 >> 12 is -2 and -1 >> 12 is -1, where
  // division would give -1 and 0.
  a.put_i32s(kObject + 8, {-4097, -1, 4096 * 7});
  call(0x461BF0, kObject);
  EXPECT_EQ(a.i32s(kObject + 300, 3), (V{-2, -1, 7}));
}

TEST_F(Transform, AHeldOrientationIsCopiedWithItsSecondColumnNegated) {
  // A nonzero byte here selects the held orientation instead of the angles. The nine entries are
  // stored row by row, so the second column is entries 1, 4 and 7.
  put_u8(kObject + 216, 1);
  a.put_i16s(kObject + 11864, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x55, 0x66});
  a.put_i16s(kObject + 298, {-9});  // the two bytes after the nine entries keep their value
  call(0x461BF0, kObject);
  EXPECT_EQ(a.i16s(kObject + 280, 10), (V{1, -2, 3, 4, -5, 6, 7, -8, 9, -9}));
}

TEST_F(Transform, AScaledObjectHasEachColumnTimesItsAxisScale) {
  put_u8(kObject + 5, 0x02);
  a.put_i16s(kObject + 20, {0, 0, 0});
  a.put_i16s(kObject + 40, {2048, 4096, 8192});
  // The position shifts down to 1. Multiplied by the x scale of 2048, a half, it would have come
  // out as 0.
  a.put_i32s(kObject + 8, {4096, 0, 0});
  call(0x461BF0, kObject);
  EXPECT_EQ(a.i16s(kObject + 280, 9), (V{2048, 0, 0, 0, 4096, 0, 0, 0, 8192}));
  EXPECT_EQ(a.i32s(kObject + 300, 3), (V{1, 0, 0}));  // the translation is not scaled
}

TEST_F(ObjectTransforms, MatrixAnglesComeFromTheMatrixEntries) {
  constexpr std::uint32_t kAngles = 0x660000, kMatrix = 0x660010;
  auto& math = kits->render_kit.geometry.math;
  // The identity gives no rotation.
  a.put_i16s(kMatrix, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  native(0x4657C0).thunk.words2(kAngles, kMatrix);
  EXPECT_EQ(a.i16s(kAngles, 3), (V{0, 0, 0}));
  // Each angle from its own entries: atan2(-m12, root(m02^2 + m22^2)), atan2(m02, m22), atan2(m10, m11).
  a.put_i16s(kMatrix, {9, 9, 300, 100, 700, -200, 9, 9, 400});
  native(0x4657C0).thunk.words2(kAngles, kMatrix);
  // The root is exact here: 300 x 300 + 400 x 400 = 250000, which gives 500. The entries set to 9
  // take no part.
  EXPECT_EQ(a.i16s(kAngles, 3), (V{math.ratan2(200, 500), math.ratan2(300, 400), math.ratan2(100, 700)}));
  // The root is the largest t with t x t <= the sum: 2 x 2 + 3 x 3 = 13 gives 3.
  a.put_i16s(kMatrix, {0, 0, 2, 0, 0, -1000, 0, 0, 3});
  native(0x4657C0).thunk.words2(kAngles, kMatrix);
  EXPECT_EQ(a.i16(kAngles), math.ratan2(1000, 3));
  // Entries of -32768 wrap the 32-bit sum: a root of 0.
  a.put_i16s(kMatrix, {0, 0, -32768, 0, 0, -5, 0, 0, -32768});
  // Each square is 2^30, and their sum 2^31 is one more than a signed 32-bit value can hold.
  native(0x4657C0).thunk.words2(kAngles, kMatrix);
  EXPECT_EQ(a.i16(kAngles), math.ratan2(5, 0));
}

TEST_F(ObjectTransforms, OnlyRowZeroOfTheGridIsCleared) {
  constexpr std::uint32_t kRow = 0x567F80;
  const auto fill = [&] {
    // Fills the row's 408 words and four more, each holding its own index, so a clear that runs
    // past the end shows up.
    for (std::uint32_t i = 0; i < 1632 / 4 + 4; ++i) a.put(kRow + 4 * i, std::uint32_t{0xABCD0000 + i});
  };
  fill();
  call(0x466030, 3);
  EXPECT_EQ(u32(kRow), 0xABCD0000u);
  EXPECT_EQ(u32(kRow + 32), 0xABCD0008u);

  call(0x466030, 0);
  EXPECT_EQ(u32(kRow), 0u);
  EXPECT_EQ(u32(kRow + 4), 0xABCD0001u);  // the header words keep their values
  EXPECT_EQ(u32(kRow + 28), 0xABCD0007u);
  EXPECT_EQ(u32(kRow + 32), 0u);
  EXPECT_EQ(u32(kRow + 1628), 0u);
  EXPECT_EQ(u32(kRow + 1632), 0xABCD0000u + 408);

  // The row must be filled again, since the previous call already left zeros that would hide a
  // missing clear.
  fill();
  native(0x466080).thunk.words0();
  EXPECT_EQ(u32(kRow), 0u);
  EXPECT_EQ(u32(kRow + 1628), 0u);
  EXPECT_EQ(u32(kRow + 4), 0xABCD0001u);
}

}  // namespace
}  // namespace plankrun::testing
