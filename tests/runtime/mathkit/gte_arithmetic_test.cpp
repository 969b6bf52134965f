/*
 * Pins down the pure arithmetic helpers of the gte namespace at the edges of their ranges, with no
 * guest memory involved. Some helpers saturate, so a value past a limit sticks at it; others wrap
 * in 32 or 16 bits, so it comes back with the other sign. The cases sit on and beside each limit
 * because mixing the two behaviours changes results only there.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::mathkit::gte {
namespace {

TEST(GteSaturation, IrSignedAndUnsignedLimits) {
  struct Case {
    std::int32_t mac;
    std::int16_t signed_ir;
    std::int16_t unsigned_ir;
  };
  // The lowest int is spelled as a subtraction because the literal 0x80000000 is unsigned, and
  // negating it would stay unsigned.
  const Case cases[] = {
      {-0x7FFFFFFF - 1, -0x8000, 0}, {-0x8001, -0x8000, 0}, {-0x8000, -0x8000, 0}, {-0x7FFF, -0x7FFF, 0},
      {-1, -1, 0},                 {0, 0, 0},             {1, 1, 1},           {0x7FFE, 0x7FFE, 0x7FFE},
      {0x7FFF, 0x7FFF, 0x7FFF},    {0x12345, 0x7FFF, 0x7FFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturate_ir_signed(c.mac), c.signed_ir) << c.mac;
    EXPECT_EQ(saturate_ir_unsigned(c.mac), c.unsigned_ir) << c.mac;
  }
}

TEST(GteSaturation, ColourBytesDepthsAndScreenCoordinates) {
  // The byte is the value shifted right by 4, then clamped to 0..255: 4079 >> 4 is 254, while
  // 0x7FFF >> 4 is 2047 and clamps to 255.
  EXPECT_EQ(colour_byte(-16), 0);
  EXPECT_EQ(colour_byte(15), 0);
  EXPECT_EQ(colour_byte(16), 1);
  EXPECT_EQ(colour_byte(4079), 254);
  EXPECT_EQ(colour_byte(4080), 255);
  EXPECT_EQ(colour_byte(0x7FFF), 255);

  EXPECT_EQ(saturate_depth(-5), 0);
  EXPECT_EQ(saturate_depth(0xFFFE), 0xFFFE);
  EXPECT_EQ(saturate_depth(0x12345), 0xFFFF);

  struct Case {
    std::int32_t sum;
    std::int16_t bound;
    std::int16_t expected;
  };
  // The sum is cut to its low 16 bits before it is clamped to bound..1023, so a large positive sum
  // can end at the lower bound.
  const Case screens[] = {
      {5000, -1024, 1023},    {-5000, -1024, -1024}, {-5000, -1023, -1023}, {1022, -1024, 1022},
      {1023, -1024, 1023},    {-1024, -1024, -1024}, {-1024, -1023, -1023},
      {70000, -1024, 1023},    // low 16 bits 4464, then the upper bound
      {70000 - 65536 - 5000, -1024, -536},  // low 16 bits -536: inside the range once wrapped
      {40000, -1024, -1024},   // low 16 bits -25536: below the lower bound
      {65536 + 100, -1023, 100},
  };
  for (const Case& c : screens) {
    EXPECT_EQ(saturate_screen(c.sum, c.bound), c.expected) << c.sum << " bound " << c.bound;
  }
}

TEST(GteArithmetic, RowSumsWrapInThirtyTwoBits) {
  // Three products of 2^30 sum to 3 * 2^30, which wraps to -2^30.
  EXPECT_EQ(dot3(0x4000, 0x10000, 0x4000, 0x10000, 0x4000, 0x10000), -0x40000000);
  EXPECT_EQ(dot3(0x4000, 0x10000, 0x4000, 0x10000, 0x4000, 0x10000) >> 12, -0x40000);
  EXPECT_EQ(wrap_add(0x7FFFFFFF, 1), -0x7FFFFFFF - 1);
  EXPECT_EQ(wrap_sub(-0x7FFFFFFF - 1, 1), 0x7FFFFFFF);
  EXPECT_EQ(wrap_mul(-32768, -32768), 0x40000000);
  EXPECT_EQ(low16(0x12345), 0x2345);
  EXPECT_EQ(low16(0x18000), -0x8000);
}

TEST(GteArithmetic, LeadingBitCount) {
  struct Case {
    std::uint32_t value;
    std::int32_t count;
  };
  // The count is the run of top bits equal to the sign bit, ones as well as zeros: 0xC0000000
  // gives 2. Zero is the exception and gives 0, not 32.
  const Case cases[] = {
      {0, 0},  {1, 31},          {0x7FFFFFFF, 1},  {0x00010000, 15},
      {0xFFFFFFFF, 32}, {0x80000000, 1}, {0xFFFF0000, 16}, {0xC0000000, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leading_bit_count(c.value), c.count) << std::hex << c.value;
  }
}

}  // namespace
}  // namespace plankrun::runtime::mathkit::gte
