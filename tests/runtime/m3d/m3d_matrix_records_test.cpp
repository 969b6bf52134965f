/*
 * Checks the m3d kit's calls on matrix records in guest memory and on the register file. A record
 * is nine 16-bit elements, with 4096 standing for 1.0, followed by a halfword and three 32-bit
 * words that the matrix writers must leave alone. The fixture fills a record with a known tail, a
 * test runs a kit call, then reads back the elements, the tail or the registers. The multiply
 * calls take one operand from the registers, so a test loads those first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/m3d/m3d_kit.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kIn = 0x500000;
constexpr std::uint32_t kOut = 0x500040;
constexpr std::uint32_t kVector = 0x500080;

struct M3d : ::testing::Test {
  void put_matrix(std::uint32_t address, const V& elements) {
    for (std::size_t i = 0; i < 9; ++i) a.put<std::int16_t>(address + 2 * i, elements[i]);
    a.put<std::uint16_t>(address + 18, 0xABCD);
    a.put_i32s(address + 20, {1, 2, 3});
  }
  V elements(std::uint32_t address) const { return a.i16s(address, 9); }
  void expect_untouched_tail(std::uint32_t address) const {
    EXPECT_EQ(a.get<std::uint16_t>(address + 18), 0xABCD);
    EXPECT_EQ(a.i32s(address + 20, 3), (V{1, 2, 3}));
  }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
};

TEST_F(M3d, IdentityCopyAndTransposeLeaveTheTranslation) {
  put_matrix(kIn, {9, 9, 9, 9, 9, 9, 9, 9, 9});
  m3d.set_identity_matrix(kIn);
  EXPECT_EQ(elements(kIn), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  expect_untouched_tail(kIn);

  put_matrix(kIn, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  put_matrix(kOut, V(9, 0));
  a.put<std::uint16_t>(kOut + 18, 0xABCD);
  m3d.copy_matrix(kIn, kOut);
  EXPECT_EQ(elements(kOut), (V{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  expect_untouched_tail(kOut);

  m3d.transpose_matrix(kIn, kOut);
  EXPECT_EQ(elements(kOut), (V{0, 3, 6, 1, 4, 7, 2, 5, 8}));
  // Row 0 is stored as 0, 3, 6 before elements 1 and 2 are read for the rows below, so those rows
  // pick up the new 3 and 6.
  m3d.transpose_matrix(kIn, kIn);
  EXPECT_EQ(elements(kIn), (V{0, 3, 6, 3, 4, 7, 6, 7, 8})) << "in place the lower triangle is mirrored";
  expect_untouched_tail(kIn);
}

TEST_F(M3d, RegisterLoads) {
  a.put_i32s(kVector, {-1, 4095, 4096});
  // The shift by 12 rounds down: -1 stays -1 and 4095 becomes 0. The background colour takes the
  // same words unshifted.
  m3d.set_translation(kVector);
  EXPECT_EQ(a.reg32(Gte::kTranslation, 3), (V{-1, 0, 1}));
  m3d.set_background_colour(kVector);
  EXPECT_EQ(a.reg32(Gte::kBackground, 3), (V{-1, 4095, 4096}));

  // A short transform record: rotation, then i16 translation halves at +18.
  a.put_i16s(kIn, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 1, -32768});
  m3d.load_rotation_and_translation(kIn);
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), (V{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(a.reg32(Gte::kTranslation, 3), (V{-1, 1, -32768}));

  put_matrix(kIn, {0, 4096, 0, 4096, 0, 0, 0, 0, 8192});
  a.set_reg16(Gte::kIr, {10, 20, 30});
  // IR is both operand and result: the last row gives 30 * 8192 >> 12 = 60.
  m3d.load_rotation_and_rotate(kIn);
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), (V{0, 4096, 0, 4096, 0, 0, 0, 0, 8192}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{20, 10, 60}));
}

TEST_F(M3d, MultiplyByRotationSaturatesAndWorksInPlace) {
  a.set_reg16(Gte::kRotation, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  put_matrix(kIn, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  m3d.multiply_by_rotation(kIn, kOut);
  EXPECT_EQ(elements(kOut), (V{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  a.set_reg16(Gte::kRotation, {8192, 0, 0, 0, 8192, 0, 0, 0, 4096});
  put_matrix(kIn, {20000, 1, 0, -20000, 2, 0, 7, 8, 9});
  // Doubling 20000 and -20000 passes the 16-bit range, so both clamp instead of wrapping.
  m3d.multiply_by_rotation(kIn, kIn);
  EXPECT_EQ(elements(kIn), (V{32767, 2, 0, -32768, 4, 0, 7, 8, 9}));
  expect_untouched_tail(kIn);
}

TEST_F(M3d, MultiplyByLightUsesTheLightColourMatrix) {
  // With the rotation zeroed, a product taken from the wrong matrix would come out as all zeros.
  a.set_reg16(Gte::kRotation, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  a.set_reg16(Gte::kLightColour, {0, 4096, 0, 4096, 0, 0, 0, 0, 4096});  // swaps rows 0 and 1
  put_matrix(kIn, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  m3d.multiply_by_light(kIn, kIn);
  EXPECT_EQ(elements(kIn), (V{4, 5, 6, 1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{6, 3, 9})) << "IR holds the third column";
}

TEST_F(M3d, MulDivTruncatedRoundsByTheEmbeddedPrecision) {
  EXPECT_EQ(m3d.mul_div_truncated(7, 3, 2), 10);
  EXPECT_EQ(m3d.mul_div_truncated(-7, 3, 2), -10);
  EXPECT_EQ(m3d.mul_div_truncated(7, 3, 0), 0);
  // The product is 2^32 + 131073, and the result is its low 32 bits.
  EXPECT_EQ(m3d.mul_div_truncated(65537, 65537, 1), 131073);
  m3d.math.precision = 0;
  // Rounded to a 24-bit mantissa, values just above 2^32 step by 512, so 131073 falls to 131072.
  EXPECT_EQ(m3d.mul_div_truncated(65537, 65537, 1), 131072);
}

TEST_F(M3d, RotationFromAnglesForwardsToTheMathKit) {
  m3d.math.precision = 0;
  // An angle of 1024 is a quarter turn, here about y.
  a.put_i16s(kVector, {0, 1024, 0});
  put_matrix(kOut, V(9, 0));
  m3d.rotation_from_angles(kVector, kOut);
  EXPECT_EQ(elements(kOut), (V{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}));
  expect_untouched_tail(kOut);
}

}  // namespace
}  // namespace plankrun::testing
