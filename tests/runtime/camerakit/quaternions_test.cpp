// The camera's quaternion objects and maths, called by retail address from
// callers at single and double precision.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kitdll/natives/x87_control.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Calls the quaternion routines by guest address and compares their integer results exactly, apart
// from one slerp midpoint. An object is a vtable word followed by x, y, z and w, with 4096
// standing for one. Tests lay objects out with put_object, call a routine and read the words back
// through object(). Where rounding depends on the caller, call_at switches the x87 control word
// around the call.
constexpr std::uint32_t kConstruct = 0x40E000, kScalarDelete = 0x40E030, kDestruct = 0x40E050;
constexpr std::uint32_t kCopyConstruct = 0x40E060, kCompose = 0x4A9650, kFromVector = 0x4A9750;
constexpr std::uint32_t kAboutX = 0x4A9820, kAboutY = 0x4A9870, kAboutZ = 0x4A98C0;
constexpr std::uint32_t kToMatrix = 0x4A9910, kFromMatrix = 0x4A9A00, kSlerp = 0x4A9BF0;
constexpr std::uint32_t kLive = 0x5184D8, kBase = 0x5184B4;
// Bits 8 and 9 select x87 precision: 00 is single, 10 is double. The low six bits mask the
// floating-point exceptions.
constexpr std::uint16_t kSingle = 0x007F, kDouble = 0x027F;  // caller control words
constexpr std::uint32_t kP = 0x20000000, kQ = 0x20000020, kOut = 0x20000040, kMatrix = 0x20000080;
constexpr std::uint32_t kVector = 0x200000C0, kNextAxis = 0x53757C;

using V = std::vector<int>;

struct Quaternions : KitsArena {
  // The object's five words, vtable first.
  V object(std::uint32_t at) const { return a.i32s(at, 5); }
  void put_object(std::uint32_t at, V words) {
    for (std::size_t i = 0; i < words.size(); ++i) a.put(at + 4 * static_cast<std::uint32_t>(i), words[i]);
  }
  // A native called from code running at the given precision.
  template <typename... Words>
  std::uint32_t call_at(std::uint16_t caller, std::uint32_t address, Words... words) {
    // The test's own control word is put back after the call, so the chosen precision does not
    // leak into later calls or checks.
    const std::uint16_t own = kitdll::read_x87_control();
    kitdll::load_x87_control(caller);
    const std::uint32_t result = call(address, words...);
    kitdll::load_x87_control(own);
    return result;
  }
  // Both quaternions travel by value as ten words, vtable words included, followed by t and the
  // output address. They are read before the call, so out may be the address of either source.
  void slerp(std::uint32_t from, std::uint32_t to, std::uint32_t t, std::uint32_t out) {
    const V x = object(from), y = object(to);
    const auto w = [](int v) { return static_cast<std::uint32_t>(v); };
    call(kSlerp, w(x[0]), w(x[1]), w(x[2]), w(x[3]), w(x[4]), w(y[0]), w(y[1]), w(y[2]), w(y[3]), w(y[4]), t, out);
  }
};

TEST_F(Quaternions, ObjectLifeWritesTheVtableWordLast) {
  const int live = static_cast<int>(kLive), base = static_cast<int>(kBase);
  EXPECT_EQ(method(kConstruct, kP, 1, 2, 3, 4096), kP);
  EXPECT_EQ(object(kP), (V{live, 1, 2, 3, 4096}));
  EXPECT_EQ(method(kCopyConstruct, kQ, kP), kQ);
  EXPECT_EQ(object(kQ), (V{live, 1, 2, 3, 4096}));
  // Destruction swaps only the vtable word to the base one and leaves the components as they were.
  method(kDestruct, kQ);
  EXPECT_EQ(object(kQ), (V{base, 1, 2, 3, 4096}));
  // The flag decides whether memory is released: with 0 the object is only destructed, with 1 its
  // address also goes to mem_delete.
  EXPECT_EQ(method(kScalarDelete, kP, 0), kP);
  EXPECT_EQ(u32(kP), kBase);
  EXPECT_TRUE(args_of("mem_delete").empty());
  method(kConstruct, kP, 1, 2, 3, 4096);
  method(kScalarDelete, kP, 1);
  EXPECT_EQ(u32(kP), kBase);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{kP}}));
}

// The half angle is taken on the unsigned word, and the trigonometry rounds
// to the caller's precision: a half turn of the half angle is -4096 at
// single precision, -4095 at double.
TEST_F(Quaternions, AxisRotationsFollowTheCallersPrecision) {
  const int live = static_cast<int>(kLive);
  // Angles count 4096 to the turn. For 2048 + 8192 the half angle is 5120, one and a quarter
  // turns, so the sine is one. For 0xFFFFF800 it is 0x7FFFFC00, whose low twelve bits are 3072,
  // three quarters of a turn, so the sine is minus one.
  struct Case {
    std::uint32_t routine, angle;
    std::uint16_t caller;
    V expected;
  } cases[] = {
      {kAboutY, 0, kSingle, {live, 0, 0, 0, 4096}},
      {kAboutY, 0, kDouble, {live, 0, 0, 0, 4096}},
      {kAboutY, 4096, kSingle, {live, 0, 0, 0, -4096}},
      {kAboutY, 4096, kDouble, {live, 0, 0, 0, -4095}},
      {kAboutY, 4096 + 8192, kDouble, {live, 0, 0, 0, -4095}},
      {kAboutX, 2048, kSingle, {live, 4096, 0, 0, 0}},
      {kAboutX, 2048, kDouble, {live, 4095, 0, 0, 0}},
      {kAboutZ, 2048 + 8192, kSingle, {live, 0, 0, 4096, 0}},
      {kAboutZ, 0xFFFFF800u, kSingle, {live, 0, 0, -4096, 0}},  // -2048: the half angle of the unsigned word
  };
  for (const Case& c : cases) {
    // The sevens make any word the routine fails to write show up in the comparison.
    put_object(kOut, {7, 7, 7, 7, 7});
    EXPECT_EQ(call_at(c.caller, c.routine, kOut, c.angle), kOut);
    EXPECT_EQ(object(kOut), c.expected) << std::hex << c.routine << " " << c.angle << " " << c.caller;
  }
}

// Operand order shows in the sign of z, which comes from the cross product. Each product is 2896 *
// 2896 / 4096 = 2047.56, and rounding down gives 2047 or, when negative, -2048.
TEST_F(Quaternions, ComposePutsTheSecondOperandOnTheLeftAndWorksInPlace) {
  const int live = static_cast<int>(kLive);
  const V about_x{live, 2896, 0, 0, 2896}, about_y{live, 0, 2896, 0, 2896}, identity{live, 0, 0, 0, 4096};
  struct Case {
    V p, q, expected;
  } cases[] = {
      {about_x, about_y, {live, 2047, 2047, -2048, 2047}},
      {about_y, about_x, {live, 2047, 2047, 2047, 2047}},
      {identity, about_x, about_x},
      {about_y, identity, about_y},
  };
  for (const Case& c : cases) {
    put_object(kP, c.p);
    put_object(kQ, c.q);
    EXPECT_EQ(call(kCompose, kOut, kP, kQ), kOut);
    EXPECT_EQ(object(kOut), c.expected);
  }
  put_object(kP, about_y);
  // Output and both operands are the same object, so the sources must be read before the result is
  // stored. Products are summed before scaling: 2 * 2896 * 2896 / 4096 gives 4095, where scaling
  // each first would give 4094.
  call(kCompose, kP, kP, kP);
  EXPECT_EQ(object(kP), (V{live, 0, 4095, 0, 0}));
}

TEST_F(Quaternions, ARotationVectorGivesItsHalfAngleAboutItsAxis) {
  const int live = static_cast<int>(kLive);
  // The vector's length is the rotation angle: 2048 is half a turn, its half angle 1024 a quarter
  // turn, so the whole unit lands on the axis. For 40000, 40000 the squares sum to 3200000000,
  // which is past the signed 32-bit range, and the result is the identity.
  struct Case {
    V vector;
    std::uint16_t caller;
    V expected;
  } cases[] = {
      {{0, 0, 0}, kDouble, {live, 0, 0, 0, 4096}},
      {{40000, 40000, 0}, kDouble, {live, 0, 0, 0, 4096}},  // the squared length wraps negative
      {{0, 2048, 0}, kSingle, {live, 0, 4096, 0, 0}},
      {{0, 2048, 0}, kDouble, {live, 0, 4095, 0, 0}},
      {{0, 0, -4096}, kSingle, {live, 0, 0, 0, -4096}},
  };
  for (const Case& c : cases) {
    a.put_i32s(kVector, {c.vector[0], c.vector[1], c.vector[2]});
    put_object(kOut, {7, 7, 7, 7, 7});
    call_at(c.caller, kFromVector, kOut, kVector);
    EXPECT_EQ(object(kOut), c.expected) << c.vector[0] << " " << c.vector[1] << " " << c.vector[2];
  }
  a.put_i32s(kVector, {0, 2048, 0});
  call(kFromVector, kOut, kVector);
  EXPECT_EQ(a.i32s(0x7FF01200, 3), (V{0, 4096, 0}));  // the unit axis in the camera's scratch
}

TEST_F(Quaternions, ToMatrixWritesTheRotationAndClearsTheTranslation) {
  const int live = static_cast<int>(kLive);
  // In the second case the diagonal is 4096 - 2 * 2896 * 2896 / 4096 = 4096 - 4095 = 1, so a small
  // rounding residue stays where an exact quarter turn has zero. Negating w to -4096 leaves the
  // matrix unchanged, since a quaternion and its negative are the same rotation.
  struct Case {
    V q, rows;
  } cases[] = {
      {{live, 0, 0, 0, 4096}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
      {{live, 0, 2896, 0, 2896}, {1, 0, -4095, 0, 4096, 0, 4095, 0, 1}},
      {{live, 0, 0, 0, -4096}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
  };
  for (const Case& c : cases) {
    put_object(kQ, c.q);
    // The tenth halfword is padding between the nine matrix entries and the translation at +0x14;
    // it must survive.
    a.put_i16s(kMatrix, {9, 9, 9, 9, 9, 9, 9, 9, 9, 0x1234});
    a.put_i32s(kMatrix + 0x14, {5, 6, 7});
    call(kToMatrix, kQ, kMatrix);
    EXPECT_EQ(a.i16s(kMatrix, 9), c.rows);
    EXPECT_EQ(a.i16(kMatrix + 0x12), 0x1234);
    EXPECT_EQ(a.i32s(kMatrix + 0x14, 3), (V{0, 0, 0}));
  }
}

TEST_F(Quaternions, FromMatrixTakesTheTraceOrTheLargestDiagonalAndReadsTheAxisTable) {
  // For each axis the table names the next one, and the routine reads it from guest memory, so the
  // test has to supply it.
  a.put_i32s(kNextAxis, {1, 2, 0});
  // With a positive trace w comes first; otherwise the largest diagonal picks the leading
  // component, and a tie stays with x. In the third case x leads with a root of 2, giving x = 4096
  // and w = (300 - 100) / 4 = 50.
  struct Case {
    V rows, expected;  // the object's words from +0x04
  } cases[] = {
      {{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0, 4096}},
      {{-4096, 0, 0, 0, -4096, 0, 0, 0, -4096}, {2896, 0, 0, 0}},
      {{4096, 0, 0, 0, -4096, 300, 0, 100, -4096}, {4096, 0, 0, 50}},
      {{-4096, 0, 0, 0, -4096, 0, 0, 0, 4096}, {0, 0, 4096, 0}},
  };
  for (const Case& c : cases) {
    a.put_i16s(kMatrix, {c.rows[0], c.rows[1], c.rows[2], c.rows[3], c.rows[4], c.rows[5], c.rows[6], c.rows[7],
                         c.rows[8]});
    put_object(kOut, {0xAAAA, 7, 7, 7, 7});
    call(kFromMatrix, kMatrix, kOut);
    EXPECT_EQ(a.i32s(kOut + 4, 4), c.expected);
    EXPECT_EQ(u32(kOut), 0xAAAAu);  // the vtable word is not written
  }
  // With y and z exchanged the difference is taken the other way, (100 - 300) / 4 = -50.
  a.put_i32s(kNextAxis, {2, 0, 1});  // read again on the next call: the axes swap
  a.put_i16s(kMatrix, {4096, 0, 0, 0, -4096, 300, 0, 100, -4096});
  call(kFromMatrix, kMatrix, kOut);
  EXPECT_EQ(a.i32s(kOut + 4, 4), (V{4096, 0, 0, -50}));
}

TEST_F(Quaternions, SlerpAgreesOnTheShorterArcAndMayWriteOverASource) {
  const int live = static_cast<int>(kLive);
  put_object(kP, {live, 0, 0, 0, 4096});
  put_object(kQ, {live, 0, 0, 0, -4096});
  // The two ends are opposite in sign but the same rotation. The first is flipped to match the
  // second, so even t = 0 returns -4096; t runs from 0 to 4096.
  for (const std::uint32_t t : {0u, 1000u, 2048u, 4096u}) {
    slerp(kP, kQ, t, kOut);
    EXPECT_EQ(a.i32s(kOut + 4, 4), (V{0, 0, 0, -4096})) << t;
    slerp(kP, kP, t, kOut);
    EXPECT_EQ(a.i32s(kOut + 4, 4), (V{0, 0, 0, 4096})) << t;
  }
  // From the identity half-way to a quarter turn about z, written over the
  // first source: an eighth of a turn, within a unit of each component.
  put_object(kQ, {live, 0, 0, 2896, 2896});
  slerp(kP, kQ, 2048, kP);
  const V half = a.i32s(kP + 4, 4);
  EXPECT_EQ(half[0], 0);
  EXPECT_EQ(half[1], 0);
  // The half angle is 22.5 degrees: its sine times 4096 is about 1567 and its cosine about 3784.
  EXPECT_NEAR(half[2], 1567, 2);
  EXPECT_NEAR(half[3], 3784, 2);
  EXPECT_EQ(u32(kP), kLive);
  slerp(kQ, kQ, 0, kOut);  // normalised on the way: 2896 / 4095 of a unit
  EXPECT_EQ(a.i32s(kOut + 4, 4), (V{0, 0, 2896, 2896}));
}

// The result is b - a wrapped to -2047..2048: 100 - 4000 = -3900, plus 4096 is 196. Exactly half a
// turn stays positive, and bits above the low twelve drop out, so 0x10005 counts as 5.
TEST_F(Quaternions, AngleDeltaIsTheShortWayRound) {
  struct Case {
    std::uint32_t a, b;
    int delta;
  } cases[] = {{4000, 100, 196}, {0, 2048, 2048}, {0, 2049, -2047}, {100, 4000, -196}, {0x10005, 3, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(runtime::camerakit::CameraKit::angle_delta(c.a, c.b), c.delta) << c.a << " " << c.b;
  }
}

TEST_F(Quaternions, CopyAndCompareHelpers) {
  auto& camera = kits->camera_kit;
  put_object(kP, {static_cast<int>(kBase), 1, -2, 3, 4});
  // The copy carries the live vtable word even though the source holds the base one; only the
  // components are taken over.
  EXPECT_EQ(camera.copy_quaternion(kP), (runtime::camerakit::QuaternionWords{kLive, 1, 0xFFFFFFFEu, 3, 4}));
  a.put_i32s(kVector, {5, 6, 7});
  camera.copy_vector(kVector + 12, kVector);
  EXPECT_EQ(a.i32s(kVector + 12, 3), (V{5, 6, 7}));
  EXPECT_TRUE(camera.vectors_equal(kVector, kVector + 12));
  // One component differs at a time and is then restored, so a comparison that skipped any of the
  // three would fail here.
  for (const std::uint32_t at : {0u, 4u, 8u}) {
    a.put(kVector + 12 + at, 99);
    EXPECT_FALSE(camera.vectors_equal(kVector, kVector + 12)) << at;
    camera.copy_vector(kVector + 12, kVector);
  }
  EXPECT_EQ(camera.constant(3, 0x1234), 0x7FF01230u);
  EXPECT_EQ(u32(0x7FF01230), 0x1234u);
}

}  // namespace
}  // namespace plankrun::testing
