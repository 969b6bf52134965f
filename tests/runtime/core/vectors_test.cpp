// Fixed-point vector utilities: the floor square root, lengths through the
// coprocessor, normalisation, the dead zone, the "out" family and the mask.

#include <gtest/gtest.h>

#include <limits>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

// The vectors are 16 bytes apart and take 12 each, so an operation that writes three words does
// not reach its neighbour.
constexpr std::uint32_t kA = 0x20000000;
constexpr std::uint32_t kB = 0x20000010;
constexpr std::uint32_t kOut = 0x20000020;
constexpr std::uint32_t kScalar = 0x20000030;

// 46340 squared is 2147395600, and the next square no longer fits a signed word, so 46340 is the
// largest root. Words with the top bit set count as negative and give 0.
TEST(Vectors, SquareRootIsTheFloorOfASignedWord) {
  CoreArena a;
  const std::pair<std::uint32_t, int> cases[] = {
      {0, 0}, {1, 1}, {3, 1}, {4, 2}, {2147395600, 46340}, {2147395599, 46339},
      {0x7FFFFFFF, 46340}, {0x80000000, 0},  // a sum of squares wrapped past 0x7FFFFFFF
      {0xFFFFFFFF, 0}};
  for (const auto& [x, root] : cases) EXPECT_EQ(a.core.square_root(x), root) << x;
}

TEST(Vectors, SquareRootOfTheRetailCoreIsACallByAddress) {
  CoreArena a;
  // The last argument selects the square root reached through the services by address, so the host
  // sees the call and its answer is returned as it is.
  runtime::core::CoreKit by_address(a.memory, a.services, false);
  a.host.answers["engine_004f53b0"] = 12;
  EXPECT_EQ(by_address.square_root(150), 12);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004f53b0", {150}, ""}}));
}

// Components are reduced from 4096ths to whole units before squaring: 1, 2 and -3 give 1 + 4 + 9 =
// 14, while 4095 is still 0 units. The last vector is 30 by 40 units, hence the length 50.
TEST(Vectors, SquaredLengthCountsWholeUnits) {
  CoreArena a;
  a.put_i32s(kA, {4096, 8192, -12288});
  EXPECT_EQ(a.core.vector_squared_length(kA), 14);
  a.put_i32s(kA, {4095, 0, 0});
  EXPECT_EQ(a.core.vector_squared_length(kA), 0);
  a.put_i32s(kA, {122880, 163840, 0});
  EXPECT_EQ(a.core.vector_length(kA), 50);
}

// The length is 50, so x is 122880 / 50 = 2457 and y is 163840 / 50 = 3276. Then z is 3276 / 50 =
// 65, although the input z was 0. Callers that depend on this result would change if z were
// divided from its own value.
TEST(Vectors, NormalizeComputesZFromTheNewY) {
  CoreArena a;
  a.put_i32s(kA, {122880, 163840, 0});
  a.core.vector_normalize(kA);
  EXPECT_EQ(a.i32s(kA, 3), (V{2457, 3276, 65}));
  a.put_i32s(kA, {4095, 100, 7});  // length 0: unchanged
  a.core.vector_normalize(kA);
  EXPECT_EQ(a.i32s(kA, 3), (V{4095, 100, 7}));
}

// A vector shorter than one unit gives zeros here, where normalising in place leaves it unchanged.
// For 8192 the length is 2 units and the result is 4096, which stands for 1.
TEST(Vectors, UnitVectorIsQ12OrZero) {
  CoreArena a;
  a.put_i32s(kOut, {9, 9, 9});
  a.put_i32s(kA, {0, 0, 4095});
  a.core.unit_vector(kOut, kA);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 0, 0}));
  a.put_i32s(kA, {0, 0, 8192});
  a.core.unit_vector(kA, kA);  // in place
  EXPECT_EQ(a.i32s(kA, 3), (V{0, 0, 4096}));
}

// The bound itself is cleared: 2048 becomes 0 and 2049 stays. The smallest integer has no positive
// counterpart in 32 bits, so the comparison must not rely on negating it.
TEST(Vectors, DeadZoneClearsComponentsWithinHalfAUnit) {
  CoreArena a;
  a.put_i32s(kA, {2048, -2048, 2049});
  a.core.vector_dead_zone(kA);
  EXPECT_EQ(a.i32s(kA, 3), (V{0, 0, 2049}));
  a.put_i32s(kA, {-2049, 0x7FFFFFFF, std::numeric_limits<int>::min()});
  a.core.vector_dead_zone(kA);
  EXPECT_EQ(a.i32s(kA, 3), (V{-2049, 0x7FFFFFFF, std::numeric_limits<int>::min()}));
}

// Results keep the low 32 bits, so 0x40000000 times 4 becomes 0. Division rounds toward zero while
// the right shift rounds down: -7 / -2 is 3, but -7 shifted by 1 is -4. Shift counts use their low
// five bits, so 33 acts as 1.
TEST(Vectors, OutFamilyComputesPerComponent) {
  using runtime::core::CoreKit;
  struct Case {
    const char* what;
    std::uint32_t (CoreKit::*op)(std::uint32_t, std::uint32_t, std::uint32_t);
    // The scalar product takes its scalar before the vector, the reverse of the other scalar
    // operations in this table, so the loop has to swap the addresses.
    bool scalar_first;
    int scalar;
    V expected;
  };
  // a = (100, -7, 0x40000000), b = (1, 2, -3); scalars by address.
  const Case cases[] = {
      {"add", &CoreKit::vector_add_out, false, 0, {101, -5, 0x3FFFFFFD}},
      {"subtract", &CoreKit::vector_subtract_out, false, 0, {99, -9, 0x40000003}},
      {"multiply wraps", &CoreKit::vector_mul_out, false, 4, {400, -28, 0}},
      {"scalar times", &CoreKit::scalar_mul_out, true, -2, {-200, 14, std::numeric_limits<int>::min()}},
      {"divide truncates", &CoreKit::vector_div_out, false, -2, {-50, 3, -0x20000000}},
      {"shift right by 33 is by 1", &CoreKit::vector_shift_right_out, false, 33, {50, -4, 0x20000000}},
      {"shift left", &CoreKit::vector_shift_left_out, false, 1, {200, -14, std::numeric_limits<int>::min()}},
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.put_i32s(kA, {100, -7, 0x40000000});
    a.put_i32s(kB, {1, 2, -3});
    a.put_i32s(kScalar, {c.scalar});
    const bool pairwise = c.op == &CoreKit::vector_add_out || c.op == &CoreKit::vector_subtract_out;
    const std::uint32_t second = pairwise ? kB : kScalar;
    const std::uint32_t result = c.scalar_first ? (a.core.*c.op)(kOut, kScalar, kA) : (a.core.*c.op)(kOut, kA, second);
    EXPECT_EQ(result, kOut) << c.what;
    EXPECT_EQ(a.i32s(kOut, 3), c.expected) << c.what;
  }
}

// The output may be one of the inputs because a component's result does not depend on another
// component that has already been overwritten. The returned address is the output's, which lets
// calls be chained.
TEST(Vectors, OutMayBeAnOperand) {
  CoreArena a;
  a.put_i32s(kA, {1, 2, 3});
  a.put_i32s(kB, {10, 20, 30});
  a.core.vector_add_out(kA, kA, kB);
  EXPECT_EQ(a.i32s(kA, 3), (V{11, 22, 33}));
  EXPECT_EQ(a.core.vector_negate_out(kA, kA), kA);
  EXPECT_EQ(a.i32s(kA, 3), (V{-11, -22, -33}));
}

TEST(Vectors, DivisionByZeroStopsBeforeReadingTheVector) {
  CoreArena a;
  a.put_i32s(kOut, {5, 6, 7});
  a.put_i32s(kScalar, {0});
  // The divisor must be tested first. Reading the vector earlier would raise a memory fault in
  // place of the division failure expected here.
  a.refuse(kA, kA + 12);  // a read of the vector would be a memory fault
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.vector_div_out(kOut, kA, kScalar); }),
            "division by zero in Math_Vector3DivScalarOut");
  EXPECT_EQ(a.i32s(kOut, 3), (V{5, 6, 7}));
}

// The smallest integer divided by -1 would be 2147483648, which does not fit. A plain signed
// division is undefined in C++ for this pair and traps on x86, so it needs its own path.
TEST(Vectors, TheOneQuotientOutOfRangeWraps) {
  CoreArena a;
  a.put_i32s(kA, {std::numeric_limits<int>::min(), 6, -6});
  a.put_i32s(kScalar, {-1});
  a.core.vector_div_out(kOut, kA, kScalar);
  EXPECT_EQ(a.i32s(kOut, 3), (V{std::numeric_limits<int>::min(), -6, 6}));
}

// Works on halfwords, not words: 0x1FFF and -1 both keep 0xFFF, and 4096 has none of the low
// twelve bits, so it becomes 0.
TEST(Vectors, Mask12KeepsTheLowTwelveBits) {
  CoreArena a;
  a.put_i16s(kA, {0x1FFF, -1, 4096});
  EXPECT_EQ(a.core.vector_mask12(kA), 4095u);
  EXPECT_EQ(a.i16s(kA, 3), (V{0xFFF, 0xFFF, 0}));
}

// The helper is static, so code without a kit can raise the same failure text.
TEST(Vectors, FailDivisionNamesTheRetailFunction) {
  EXPECT_EQ(fault_text<runtime::RetailFailure>([] { runtime::core::CoreKit::fail_division("Utils_Pulse"); }),
            "division by zero in Utils_Pulse");
}

}  // namespace
}  // namespace plankrun::testing
