// The replay module's short-vector routines by retail address: products,
// quotients and shifts cut to 16 bits, the angle difference's wrap, the
// assign forms that read their operand again, the length and the division
// fault.

#include <stdexcept>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Shorts = std::vector<int>;

class ShortVectors : public ReplayFixture {
 protected:
  // A vector takes six bytes and the areas lie sixteen apart, so the operands overlap only where a
  // test passes the same address twice.
  static constexpr std::uint32_t kV = 0x600000, kOut = 0x600010, kB = 0x600020, kOperand = 0x600030;
  Shorts vector(std::uint32_t at) const { return a.i16s(at, 3); }
};

TEST_F(ShortVectors, EachOperationCutsItsResultsTo16Bits) {
  struct Case {
    const char* what;
    std::uint32_t address;
    Shorts v;
    std::int32_t operand;
    Shorts out;
  };
  // Products wrap: 1000 * 100 = 100000, less 131072, is -31072. Division rounds towards zero, so
  // -7 / 2 is -3, while a right shift rounds down, so -5 >> 1 is also -3. Shift counts use their
  // low five bits, which makes 33 act as 1, and the cut to 16 bits comes after the shift: 0x4000
  // << 2 is 0x10000, leaving 0.
  const Case cases[] = {
      {"scale", 0x4CB130, {1000, -3, 40}, 100, {-31072, -300, 4000}},
      {"multiply out", 0x4CB0E0, {1000, -3, 40}, 100, {-31072, -300, 4000}},
      {"divide out", 0x4CB180, {7, -7, 8}, 2, {3, -3, 4}},
      {"divide out -32768 by -1", 0x4CB180, {-32768, 0, 1}, -1, {-32768, 0, -1}},
      {"shift right out", 0x4CB1D0, {-5, 5, -32768}, 1, {-3, 2, -16384}},
      {"shift right out by 33", 0x4CB1D0, {-5, 5, -32768}, 33, {-3, 2, -16384}},
      {"shift right out by 20", 0x4CB1D0, {-5, 5, 0}, 20, {-1, 0, 0}},
      {"shift left out", 0x4CB220, {1, -1, 0x4000}, 2, {4, -4, 0}},
      {"shift left out by 16", 0x4CB220, {1, -1, 0x4000}, 16, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    a.put_i16s(kV, {c.v[0], c.v[1], c.v[2]});
    a.put(kOperand, c.operand);
    // Scale takes (out, s, v); the rest (out, v, operand).
    const bool scale = c.address == 0x4CB130;
    const std::uint32_t result = scale ? call(c.address, kOut, kOperand, kV) : call(c.address, kOut, kV, kOperand);
    EXPECT_EQ(vector(kOut), c.out) << c.what;
    if (!scale && c.address != 0x4CB1D0) {
      EXPECT_EQ(result, kOut) << c.what;
    }
  }
  // Negating -32768 gives 32768, which doesn't fit in 16 bits and wraps back to -32768. This call
  // takes the source first and the output second.
  a.put_i16s(kV, {5, -32768, 0});
  EXPECT_EQ(call(0x4CB270, kV, kOut), kOut);
  EXPECT_EQ(vector(kOut), (Shorts{-5, -32768, 0}));
}

TEST_F(ShortVectors, AssignFormsReadTheirOperandAgainForEachComponent) {
  a.put_i16s(kV, {7, -7, 8});
  a.put(kOperand, std::int32_t{2});
  EXPECT_EQ(call(0x4CAE80, kV, kOperand), kV);
  EXPECT_EQ(vector(kV), (Shorts{3, -3, 4}));
  a.put_i16s(kV, {1000, -3, 40});
  a.put(kOperand, std::int16_t{100});
  EXPECT_EQ(call(0x4CAE50, kV, kOperand), kV);
  EXPECT_EQ(vector(kV), (Shorts{-31072, -300, 4000}));
  a.put_i16s(kV, {-5, 5, -32768});
  call(0x4CAEB0, kV, kOperand);  // the operand 100: low five bits 4
  EXPECT_EQ(vector(kV), (Shorts{-1, 0, -2048}));
  a.put_i16s(kV, {1, -1, 0x4000});
  a.put(kOperand, std::uint16_t{2});
  call(0x4CAED0, kV, kOperand);
  EXPECT_EQ(vector(kV), (Shorts{4, -4, 0}));

  // The multiplier is the vector's own x: y and z see x already scaled.
  a.put_i16s(kV, {3, 2, 1});
  call(0x4CAE50, kV, kV);
  EXPECT_EQ(vector(kV), (Shorts{9, 18, 9}));
  // An out form reads every input first, so out may be its input.
  a.put_i16s(kV, {3, 2, 1});
  call(0x4CB0E0, kV, kV, kV);
  EXPECT_EQ(vector(kV), (Shorts{9, 6, 3}));
}

TEST_F(ShortVectors, AngleDifferencesWrapIntoHalfATurnEitherWay) {
  // A full turn is 4096 units. 10 - 4090 = -4080 gains a turn and becomes 16; 4090 - 10 = 4080
  // loses one and becomes -16.
  a.put_i16s(kV, {10, 4090, 2048});
  a.put_i16s(kB, {4090, 10, 0});
  EXPECT_EQ(call(0x4CAFA0, kV, kOut, kB), kOut);
  EXPECT_EQ(vector(kOut), (Shorts{16, -16, 2048}));
  // Exactly half a turn is left as it is in both directions, so -2048 and 2048 both occur as
  // results and the range is closed at each end.
  a.put_i16s(kV, {0, 2048, 100});
  a.put_i16s(kB, {2048, 0, 100});
  call(0x4CAFA0, kV, kOut, kB);
  EXPECT_EQ(vector(kOut), (Shorts{-2048, 2048, 0}));
}

TEST_F(ShortVectors, LengthIsTheIntegerRootOfTheSquaredSum) {
  struct Case {
    Shorts v;
    std::uint32_t length;
  };
  // The root is cut to a whole number, so the root of 3 gives 1. Three squares of -32768 add up to
  // 3 * 2^30, beyond a signed 32-bit integer, and the length is then 0.
  for (const Case& c : {Case{{3, 4, 0}, 5}, Case{{1, 1, 1}, 1}, Case{{0, 0, 0}, 0}, Case{{-300, 400, 0}, 500},
                        Case{{-32768, -32768, -32768}, 0}}) {
    a.put_i16s(kV, {c.v[0], c.v[1], c.v[2]});
    EXPECT_EQ(call(0x4CADC0, kV), c.length) << c.v[0];
  }
  // The coprocessor keeps the squares: MAC1..3 and IR1..3 saturated.
  a.put_i16s(kV, {-300, 400, 0});
  call(0x4CADC0, kV);
  // 300 * 300 = 90000 fits the 32-bit words but not the shorts, which stop at 32767.
  EXPECT_EQ(a.i32s(0x6A3EB8, 3), (std::vector<int>{90000, 160000, 0}));
  EXPECT_EQ(a.i16s(0x6A3EB0, 3), (Shorts{32767, 32767, 0}));
}

TEST_F(ShortVectors, ADivisionByZeroStopsTheGameAndLeavesTheVector) {
  for (const std::uint32_t address : {0x4CAE80u, 0x4CB180u}) {
    a.put_i16s(kV, {7, -7, 8});
    // The output starts with known values because the fault must come before any component is
    // stored, in the assign form and in the out form alike.
    a.put_i16s(kOut, {1, 2, 3});
    a.put(kOperand, std::int32_t{0});
    try {
      if (address == 0x4CAE80) {
        kits->video_kit.shorts_div_assign(kV, kOperand);
      } else {
        kits->video_kit.shorts_div_out(kOut, kV, kOperand);
      }
      // Reached only if the division returns normally; the failure is recorded and the vector
      // checks below still run.
      ADD_FAILURE() << "no fault";
    } catch (const runtime::RetailFailure& e) {
      EXPECT_EQ(std::string(e.what()), "division fault in the short-vector math");
    }
    EXPECT_EQ(vector(kV), (Shorts{7, -7, 8}));
    EXPECT_EQ(vector(kOut), (Shorts{1, 2, 3}));
  }
}

}  // namespace
}  // namespace plankrun::testing
