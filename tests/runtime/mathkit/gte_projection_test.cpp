/*
 * Checks the perspective transform for one vertex (rtps) and for three (rtpt), and how its output
 * feeds nclip. A vertex is rotated and translated, its depth is saturated to 16 bits, and the
 * quotient q = (H << 12) / depth scales x and y before the screen offset is added. The two
 * commands fill different slots and clamp the lower screen edge differently, so the tests look at
 * whole slot arrays, not only at the projected point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

// Identity rotation, no translation, projection distance 1000, offsets 0.
void set_up_camera(MathArena& a) {
  a.set_reg16(Gte::kRotation, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.set_reg32(Gte::kTranslation, {0, 0, 0});
  a.set_reg32(Gte::kH, {1000});
  a.set_reg32(Gte::kOfx, {0, 0});
}

std::vector<int> depths(const MathArena& a) {
  V out;
  // Depths are read as unsigned so that a saturated 0xFFFF does not come back as -1.
  for (std::uint32_t i = 0; i < 4; ++i) out.push_back(a.get<std::uint16_t>(a.kGte + Gte::kSz + 2 * i));
  return out;
}

TEST(GteProjection, RtpsFillsScreenPairOneAndDepthSlotZero) {
  MathArena a;
  set_up_camera(a);
  a.set_reg16(Gte::kScreenXy, {0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111});
  a.set_reg16(Gte::kSz, {9, 7, 8, 6});
  a.set_reg32(Gte::kOfx, {160, 120});
  a.set_reg16(Gte::kVec0, {100, -50, 2000});  // q = (1000 << 12) / 2000 = 2048
  a.kit.rtps();
  // x is 160 + (100 * 2048 >> 12) = 210 and y is 120 - 25 = 95. The markers in pairs 0 and 2 are
  // cleared, but depth slots 1 to 3 are left as they were.
  EXPECT_EQ(a.reg16(Gte::kScreenXy, 6), (V{0, 0, 210, 95, 0, 0}));
  EXPECT_EQ(depths(a), (V{2000, 7, 8, 6}));
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{100, -50, 2000}));
}

TEST(GteProjection, AVertexBehindTheViewerKeepsClearedSlots) {
  MathArena a;
  set_up_camera(a);
  a.set_reg16(Gte::kScreenXy, {5, 5, 5, 5, 5, 5});
  a.set_reg16(Gte::kSz, {9, 9, 9, 9});
  // Both depths saturate to 0, which cannot serve as a divisor, so the screen pairs stay at their
  // cleared value.
  for (int z : {0, -5}) {
    a.set_reg16(Gte::kVec0, {100, 100, z});
    a.kit.rtps();
    EXPECT_EQ(a.reg16(Gte::kScreenXy, 6), (V{0, 0, 0, 0, 0, 0})) << z;
    EXPECT_EQ(depths(a), (V{0, 9, 9, 9})) << z;
  }
}

TEST(GteProjection, DepthBeyondSixteenBitsDividesByFFFF) {
  MathArena a;
  set_up_camera(a);
  a.set_reg32(Gte::kTranslation, {0, 0, 100000});
  a.set_reg16(Gte::kVec0, {1000, 0, 0});
  a.kit.rtps();
  // q = 4096000 / 65535 = 62; x = (62 * 1000) >> 12 = 15.
  EXPECT_EQ(a.reg16(Gte::kScreenXy, 4), (V{0, 0, 15, 0}));
  EXPECT_EQ(depths(a)[0], 0xFFFF);
  EXPECT_EQ(a.reg32(Gte::kMac, 3)[2], 100000);
}

TEST(GteProjection, ScreenCoordinatesTakeTheLowSixteenBitsThenClamp) {
  MathArena a;
  set_up_camera(a);
  // With x and y at 0 the projected point is the screen offset itself, so the cases feed the clamp
  // directly.
  a.set_reg16(Gte::kVec0, {0, 0, 1000});
  a.set_reg16(Gte::kVec1, {0, 0, 1000});
  a.set_reg16(Gte::kVec2, {0, 0, 1000});
  const struct {
    int offset;
    int after_rtps;
    int after_rtpt;
  } cases[] = {
      {5000, 1023, 1023},     {-5000, -1024, -1023}, {1022, 1022, 1022},       {-1024, -1024, -1023},
      {70000, 1023, 1023},    // low 16 bits 4464
      {65536 + 100, 100, 100}, {40000, -1024, -1023},  // low 16 bits -25536
  };
  for (const auto& c : cases) {
    a.set_reg32(Gte::kOfx, {c.offset, 0});
    a.kit.rtps();
    // rtps writes the second pair and clamps at -1024; rtpt writes its first vertex to the first
    // pair and clamps at -1023.
    EXPECT_EQ(a.reg16(Gte::kScreenXy + 4, 1)[0], c.after_rtps) << c.offset;
    a.kit.rtpt();
    EXPECT_EQ(a.reg16(Gte::kScreenXy, 1)[0], c.after_rtpt) << c.offset;
  }
}

TEST(GteProjection, TheProjectionDistanceShiftWrapsInThirtyTwoBits) {
  MathArena a;
  set_up_camera(a);
  a.set_reg32(Gte::kH, {0x100000});  // << 12 is 2^32, which wraps to 0
  a.set_reg32(Gte::kOfx, {7, 9});
  a.set_reg16(Gte::kVec0, {100, 50, 1000});
  a.kit.rtps();
  // A q of 0 removes the vertex from the result and leaves the bare offsets.
  EXPECT_EQ(a.reg16(Gte::kScreenXy + 4, 2), (V{7, 9}));
}

TEST(GteProjection, RtptSlotOrderAndNormalClipping) {
  MathArena a;
  set_up_camera(a);
  a.set_reg16(Gte::kSz, {9, 9, 9, 9});
  a.set_reg16(Gte::kVec0, {0, 0, 1000});    // q 4096: (0, 0)
  a.set_reg16(Gte::kVec1, {100, 0, 2000});  // q 2048: (50, 0)
  a.set_reg16(Gte::kVec2, {0, 100, 4000});  // q 1024: (0, 25)
  a.kit.rtpt();
  // The vertices land in the order first, third, second. The depths run backwards from slot 3, and
  // slot 0 is cleared.
  EXPECT_EQ(a.reg16(Gte::kScreenXy, 6), (V{0, 0, 0, 25, 50, 0}));
  EXPECT_EQ(depths(a), (V{0, 4000, 2000, 1000}));
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{0, 100, 4000})) << "MAC and IR hold the last vertex";
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{0, 100, 4000}));
  a.kit.nclip();
  // nclip reads the slots as rtpt left them, so the swapped order decides the sign: the second
  // vertex (50, 0) and the third (0, 25) give a positive 50 * 25.
  EXPECT_EQ(a.reg32(Gte::kNclipResult, 1)[0], 50 * 25);

  // The reverse winding gives the same magnitude, negative.
  a.set_reg16(Gte::kVec1, {0, 100, 4000});
  a.set_reg16(Gte::kVec2, {100, 0, 2000});
  a.kit.rtpt();
  a.kit.nclip();
  EXPECT_EQ(a.reg32(Gte::kNclipResult, 1)[0], -50 * 25);
  EXPECT_EQ(a.reg32(Gte::kMac0, 1)[0], -50 * 25);
}

}  // namespace
}  // namespace plankrun::testing
