/*
 * Checks the kit's matrix routines on records in guest memory, where 4096 stands for 1.0 and 1024
 * for a quarter turn. Tests write a record, set the precision flag where sines matter, call the
 * kit with guest addresses and read the nine elements back. Besides the numbers they pin down side
 * effects: the rotation register, a scratch slot, the bytes behind the elements, and what happens
 * when output and input are the same record. Rotation columns saturate, whereas the general
 * product keeps the low 16 bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/mathkit/q12_matrix_view.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kMatrix = 0x500000;
constexpr std::uint32_t kOther = 0x500040;
constexpr std::uint32_t kAngles = 0x500080;
constexpr std::uint32_t kVector = 0x5000A0;
constexpr int kSingle = 0;
constexpr int kDouble = 1;

const V kIdentity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};

// A matrix record: nine elements, the spare bytes 0xABCD and a translation.
void put_matrix(MathArena& a, std::uint32_t address, const V& elements, V translation = {1, 2, 3}) {
  // Elements are 16-bit values stored row by row at offsets 0 to 17, the spare bytes sit at 18,
  // and the 32-bit translation starts at 20.
  for (std::size_t i = 0; i < 9; ++i) a.put<std::int16_t>(address + 2 * i, elements[i]);
  a.put<std::uint16_t>(address + 18, 0xABCD);
  for (std::size_t i = 0; i < 3; ++i) a.put<std::int32_t>(address + 20 + 4 * i, translation[i]);
}
V elements(const MathArena& a, std::uint32_t address) { return a.i16s(address, 9); }
// Holds only for a record written by put_matrix with its default translation {1, 2, 3}; a test
// that passes another one cannot use this check.
void expect_untouched_tail(const MathArena& a, std::uint32_t address) {
  EXPECT_EQ(a.get<std::uint16_t>(address + 18), 0xABCD);
  EXPECT_EQ(a.i32s(address + 20, 3), (V{1, 2, 3}));
}

TEST(Q12Matrix, AxisRotationsOfTheIdentityByAQuarterTurn) {
  MathArena a;
  using Kit = runtime::mathkit::MathKit;
  // In double mode the sine of a quarter turn falls just short of 1 and truncates to 4095, while
  // the element on the rotation axis stays exactly 4096.
  const struct {
    std::uint32_t (Kit::*rotate)(std::int32_t, std::uint32_t);
    int precision;
    V result;
  } cases[] = {
      {&Kit::rotate_matrix_x, kSingle, {4096, 0, 0, 0, 0, -4096, 0, 4096, 0}},
      {&Kit::rotate_matrix_x, kDouble, {4096, 0, 0, 0, 0, -4095, 0, 4095, 0}},
      {&Kit::rotate_matrix_y, kSingle, {0, 0, 4096, 0, 4096, 0, -4096, 0, 0}},
      {&Kit::rotate_matrix_z, kSingle, {0, -4096, 0, 4096, 0, 0, 0, 0, 4096}},
      {&Kit::rotate_matrix_z, kDouble, {0, -4095, 0, 4095, 0, 0, 0, 0, 4096}},
  };
  for (const auto& c : cases) {
    // The rotation works in place, so each case needs a fresh identity.
    put_matrix(a, kMatrix, kIdentity);
    a.kit.precision = c.precision;
    EXPECT_EQ((a.kit.*c.rotate)(1024, kMatrix), kMatrix);
    EXPECT_EQ(elements(a, kMatrix), c.result);
    expect_untouched_tail(a, kMatrix);
  }
  // The rotation register keeps the matrix as it was before the rotation.
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), kIdentity);
}

TEST(Q12Matrix, RotationColumnsSaturate) {
  MathArena a;
  // Doubling 20000 gives 40000, which is held at 32767, and -40000 is held at -32768.
  put_matrix(a, kMatrix, {20000, 0, 0, 0, 4096, 0, 0, 0, -20000});
  const std::int32_t doubling[3][3] = {{8192, 0, 0}, {0, 4096, 0}, {0, 0, 8192}};
  a.kit.rotate_columns(kMatrix, doubling);
  EXPECT_EQ(elements(a, kMatrix), (V{32767, 0, 0, 0, 4096, 0, 0, 0, -32768}));
}

TEST(Q12Matrix, RotationFromAnglesInBothAxisOrders) {
  MathArena a;
  a.kit.precision = kSingle;
  // The sevens must vanish completely: the routine builds a new rotation and does not multiply
  // onto the old elements.
  put_matrix(a, kMatrix, {7, 7, 7, 7, 7, 7, 7, 7, 7});
  a.put_i16s(kAngles, {0, 0, 0});
  EXPECT_EQ(a.kit.rotation_from_angles(kAngles, kMatrix), kMatrix);
  EXPECT_EQ(elements(a, kMatrix), kIdentity);
  expect_untouched_tail(a, kMatrix);

  // Quarter turns about x and z: Ry Rx Rz = Rx Rz, and Rz Ry Rx = Rz Rx.
  a.put_i16s(kAngles, {1024, 0, 1024});
  a.kit.rotation_from_angles(kAngles, kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, -4096, 0, 0, 0, -4096, 4096, 0, 0}));
  // Same angles, but written to another record, so that the expected values cannot be left over
  // from the call above.
  a.kit.rotation_from_angles_again(kAngles, kOther);
  EXPECT_EQ(elements(a, kOther), (V{0, -4096, 0, 0, 0, -4096, 4096, 0, 0}));
  EXPECT_EQ(a.kit.rotation_from_angles_zyx(kAngles, kMatrix), kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, 0, 4096, 4096, 0, 0, 0, 4096, 0}));

  a.kit.precision = kDouble;
  a.put_i16s(kAngles, {0, 1024, 0});
  a.kit.rotation_from_angles(kAngles, kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, 0, 4095, 0, 4096, 0, -4095, 0, 0}));
}

TEST(Q12Matrix, RotationChainMultipliesRzRxRy) {
  MathArena a;
  a.kit.precision = kSingle;
  put_matrix(a, kMatrix, kIdentity);
  a.put_i16s(kAngles, {1024, 0, 1024});
  EXPECT_EQ(a.kit.rotation_chain(kAngles, kMatrix), kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, 0, 4096, 4096, 0, 0, 0, 4096, 0}));
  expect_untouched_tail(a, kMatrix);
  EXPECT_EQ(a.i16s(0x7FF00A00, 9), (V{0, -4096, 0, 4096, 0, 0, 0, 0, 4096})) << "Rz stays in the scratch slot";

  a.put_i16s(kAngles, {0, 1024, 0});
  // The matrix still holds the first product here, yet the result is Ry alone, so the old elements
  // do not enter the chain.
  a.kit.rotation_chain(kAngles, kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}));
}

TEST(Q12Matrix, MultiplyKeepsTheLowSixteenBitsAndAllowsAliasing) {
  MathArena a;
  // The first row of the shear adds rows 0 and 1 of the right matrix, {1, 2, 3} + {4, 5, 6} = {5,
  // 7, 9}; the other rows pass through unchanged.
  const V shear = {4096, 4096, 0, 0, 4096, 0, 0, 0, 4096};
  const V small = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const V product = {5, 7, 9, 4, 5, 6, 7, 8, 9};
  put_matrix(a, kMatrix, shear);
  put_matrix(a, kOther, small);
  a.kit.matrix_multiply(0x500100, kMatrix, kOther);
  EXPECT_EQ(elements(a, 0x500100), product);
  a.kit.matrix_multiply(kMatrix, kMatrix, kOther);
  EXPECT_EQ(elements(a, kMatrix), product) << "out = left";
  // The previous call replaced the left matrix with the product, so the shear has to be put back.
  put_matrix(a, kMatrix, shear);
  a.kit.matrix_multiply(kOther, kMatrix, kOther);
  EXPECT_EQ(elements(a, kOther), product) << "out = right";
  expect_untouched_tail(a, kOther);

  // (32767 + 32767) * 4096 >> 12 = 65534, stored as -2: no saturation.
  put_matrix(a, kMatrix, {32767, 32767, 0, 0, 0, 0, 0, 0, 0});
  put_matrix(a, kOther, kIdentity);
  // A factor of 4096 returns 32767 unchanged, which leaves the two large elements in place for the
  // overflowing product below.
  a.kit.matrix_multiply(kMatrix, kMatrix, kOther);
  EXPECT_EQ(elements(a, kMatrix), (V{32767, 32767, 0, 0, 0, 0, 0, 0, 0}));
  put_matrix(a, kOther, {4096, 0, 0, 4096, 0, 0, 0, 0, 0});
  a.kit.matrix_multiply(kMatrix, kMatrix, kOther);
  EXPECT_EQ(elements(a, kMatrix)[0], -2);
}

TEST(Q12Matrix, TransposeAndItsInPlaceQuirk) {
  MathArena a;
  put_matrix(a, kMatrix, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  a.kit.matrix_transpose(kMatrix, kOther);
  EXPECT_EQ(elements(a, kOther), (V{0, 3, 6, 1, 4, 7, 2, 5, 8}));
  // In place, the upper elements are overwritten before the lower ones are read: element 1 becomes
  // 3, and element 3 then reads that 3 back instead of the 1. The result is symmetric and the old
  // upper elements 1, 2 and 5 are lost.
  a.kit.matrix_transpose(kMatrix, kMatrix);
  EXPECT_EQ(elements(a, kMatrix), (V{0, 3, 6, 3, 4, 7, 6, 7, 8}));
  expect_untouched_tail(a, kMatrix);
}

TEST(Q12Matrix, SetTranslationCopiesTheVector) {
  MathArena a;
  put_matrix(a, kMatrix, kIdentity);
  // 70000 and 0x7FFFFFFF do not fit in 16 bits, so they show that whole 32-bit words are copied.
  a.put_i32s(kVector, {-5, 70000, 0x7FFFFFFF});
  a.kit.matrix_set_translation(kMatrix, kVector);
  EXPECT_EQ(a.i32s(kMatrix + 20, 3), (V{-5, 70000, 0x7FFFFFFF}));
  EXPECT_EQ(elements(a, kMatrix), kIdentity);
}

TEST(Q12Matrix, ElementAccessChecksTheIndex) {
  MathArena a;
  // Index 9 would land on the spare bytes at offset 18, which are readable memory, so the fault
  // has to come from the view's own bound.
  const runtime::guest::RuntimeQ12MatrixView m(a.memory, kMatrix);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { (void)m.element(9); }),
            "view index 9 is outside RuntimeQ12Matrix.elements[9]");
}

}  // namespace
}  // namespace plankrun::testing
