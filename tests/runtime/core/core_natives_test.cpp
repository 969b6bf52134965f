// The CoreKit natives of the engine core's maths and world utilities,
// reached by retail address through the resolver of the attached game
// library, with the caller's precision taken from its x87 control word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/resolver.h"
#include "tests/kitdll/attached_library.h"
#include "tests/runtime/core/resolver_calls.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Three scratch vectors, 16 bytes apart. A vector of three words takes 12 bytes, so writes through
// one address do not reach the next, and all of them lie in the page that SetUp commits at
// 0x20001000.
constexpr std::uint32_t kA = 0x20001000;
constexpr std::uint32_t kB = 0x20001010;
constexpr std::uint32_t kOut = 0x20001020;

// Negative values are stored as their two's complement words; i32s turns them back into signed
// numbers.
void put_i32s(std::uint32_t address, std::initializer_list<int> values) {
  for (int v : values) {
    poke_word(address, static_cast<std::uint32_t>(v));
    address += 4;
  }
}
std::vector<int> i32s(std::uint32_t address, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<int>(peek_word(address + 4 * i)));
  return out;
}

class CoreNatives : public ::testing::Test {
 protected:
  // Pages have to be committed before a test pokes them or a routine reads its globals there. A
  // test that touches another guest page needs its own line here.
  void SetUp() override {
    attach_library();
    commit_guest(0x55F000, 0x1000);  // render views
    commit_guest(0x56E000, 0x1000);  // random words
    commit_guest(0x6A3000, 0x1000);  // coprocessor registers
    commit_guest(0x20001000, 0x1000);
  }
};

TEST_F(CoreNatives, EveryRoutineHasItsRowAtItsRetailAddress) {
  // For the routines called below whose third value is 0, the last value equals the number of
  // words passed: 0x4CA890 has 3 and is called with {1, 4, 100}.
  expect_native_rows({
      {0x4C9320, "Utils_InitialRand", 0, 1},
      {0x4C9340, "Rnd", 0, 1},
      {0x4C9390, "Utils_RotateY", 0, 3},
      {0x4C9400, "Utils_RotateYQ12", 0, 3},
      {0x4C9470, "Utils_CalcUnit", 0, 2},
      {0x4C9500, "Camera_DirectionFromAnglesRaw", 0, 3},
      {0x4C9590, "Utils_Dist", 0, 2},
      {0x4C95E0, "Utils_XZDist", 0, 2},
      {0x4C9620, "Utils_CrapDist", 0, 2},
      {0x4C96D0, "Utils_VectorCosineQ12", 0, 3},
      {0x4C9770, "Camera_BuildLookAngles", 0, 3},
      {0x4C9880, "Utils_TurnTowards", 0, 7},
      {0x4C9C90, "Utils_FlagListObjects", 0, 1},
      {0x4C9CB0, "Utils_ClearExplosionStack", 0, 0},
      {0x4C9F50, "CaseInsensitiveBoundedNameEqual", 0, 3},
      {0x4C9FB0, "Utils_StringCopy", 0, 2},
      {0x4C9FD0, "CPlatform__AI", 0, 5},
      {0x4CA0A0, "Camera_AcosRatioToAngle12", 0, 1},
      {0x4CA0C0, "Utils_LineOfSight", 0, 2},
      {0x4CA140, "Utils_GetGroundHeight", 0, 3},
      {0x4CA1E0, "Utils_KillObjectsInBox", 0, 4},
      {0x4CA270, "RuntimeObject_ApplyBoundsToLists", 0, 2},
      {0x4CA2D0, "RuntimeObject_UpdateVisibilityBounds", 0, 4},
      {0x4CA620, "Utils_IsEnvironmentObject", 0, 1},
      {0x4CA650, "Utils_ShuffleShorts", 0, 2},
      {0x4CA690, "Utils_CalculateSpatialAttenuation", 0, 3},
      {0x4CA890, "Utils_Pulse", 0, 3},
      {0x4CA8D0, "Utils_LimitRange", 0, 3},
      {0x4CA940, "Math_Vector3SquaredLength", 2, 0},
      {0x4CA980, "Math_Vector3Normalize", 2, 0},
      {0x4CA9B0, "Math_Vector3DeadZone", 2, 0},
      {0x4CABB0, "Math_Vector3AddOut", 0, 3},
      {0x4CABF0, "Vector3_Subtract", 0, 3},
      {0x4CAC30, "Math_Vector3MulScalarOut", 0, 3},
      {0x4CAC60, "Math_ScalarMulVector3Out", 0, 3},
      {0x4CAC90, "Math_Vector3DivScalarOut", 0, 3},
      {0x4CACD0, "Math_Vector3ShiftRightOut", 0, 3},
      {0x4CAD00, "Math_Vector3ShiftLeftOut", 0, 3},
      {0x4CAD30, "Math_Vector3NegateOut", 2, 1},
      {0x4CAD60, "Math_Vector3sMask12", 2, 0},
  });
}

TEST_F(CoreNatives, RandomNumbersByAddressAndThroughTheRndService) {
  // The seed fixes the whole sequence, so the draws below depend on their order and number; one
  // extra draw shifts every later value.
  call(0x4C9320, {0});
  std::vector<std::uint32_t> drawn;
  for (int i = 0; i < 3; ++i) drawn.push_back(call(0x4C9340, {100}));
  EXPECT_EQ(drawn, (Words{98, 5, 1}));
  // The service "rnd" runs the retail Rnd on the same three words.
  EXPECT_EQ(kitdll::g_kits->core_kit.rnd(100), 79u);
  // This is the fifth draw of the same sequence. If the service kept state of its own, this call
  // would answer 79, the fourth value, instead.
  EXPECT_EQ(call(0x4C9340, {100}), 74u);
}

TEST_F(CoreNatives, MethodsOfTheRegisterConventionTakeTheirFirstWordApart) {
  // In units of 4096 the vector is (1, 2, -3), and 1 + 4 + 9 gives the 14 expected below.
  put_i32s(kA, {4096, 8192, -12288});
  EXPECT_EQ(call(0x4CA940, {kA}), 14u);
  // The routine also returns the output address, so the result is checked as well as the three
  // words written.
  EXPECT_EQ(call(0x4CAD30, {kA, kOut}), kOut);
  EXPECT_EQ(i32s(kOut, 3), (std::vector<int>{-4096, -8192, 12288}));
}

TEST_F(CoreNatives, DistancesTakeTheSquareRootByRetailAddress) {
  // The points are 10 units of 4096 apart on two axes. The root of 200 is 14.14, cut to 14; the
  // second routine answers 15 for the same pair, which tells the two apart.
  put_i32s(kA, {40960, 40960, 0});
  put_i32s(kB, {0, 0, 0});
  EXPECT_EQ(call(0x4C9590, {kA, kB}), 14u);
  EXPECT_EQ(call(0x4C9620, {kA, kB}), 15u);
}

TEST_F(CoreNatives, FloatWorkFollowsTheCallersPrecision) {
  put_i32s(kA, {4096, 0, 0});
  // The two callers differ by a single unit in the result, so these comparisons must stay exact: a
  // tolerance of one would hide a lost control word.
  call_from(kSingleCaller, 0x4C9390, {kOut, kA, 1024});
  EXPECT_EQ(i32s(kOut, 3), (std::vector<int>{0, 0, -4096}));
  call_from(kDoubleCaller, 0x4C9390, {kOut, kA, 1024});
  EXPECT_EQ(i32s(kOut, 3), (std::vector<int>{0, 0, -4095}));

  put_i32s(kA, {0, 0, 0});
  put_i32s(kB, {40960, 0, 40960});
  call_from(kSingleCaller, 0x4C9770, {kOut, kA, kB});
  // The upper half of the first output word is the second 16-bit value, the one in which the
  // precisions differ here.
  EXPECT_EQ(peek_word(kOut) >> 16, 2560u);
  call_from(kDoubleCaller, 0x4C9770, {kOut, kA, kB});
  EXPECT_EQ(peek_word(kOut) >> 16, 2559u);

  // View 0 at the origin with the identity rotation hears a source ahead.
  put_i32s(0x55F7CC, {0, 0, 0});
  // 4096 stands for one in this fixed-point matrix.
  const std::int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  poke(0x55F7CC + 112, identity, sizeof identity);
  poke_word(0x55FA3C, 0);
  put_i32s(kA, {0, 0, 40960});
  // The answer packs two 16-bit halves. Only the low one changes with precision, from 0x7FF to
  // 0x7FD.
  EXPECT_EQ(call_from(kSingleCaller, 0x4CA690, {kA, 0, 20}), 0x07FF07FFu);
  EXPECT_EQ(call_from(kDoubleCaller, 0x4CA690, {kA, 0, 20}), 0x07FF07FDu);
}

TEST_F(CoreNatives, SmallUtilitiesAnswerByAddress) {
  EXPECT_EQ(call(0x4CA890, {1, 4, 100}), 50u);
  poke_text(kA, "Park");
  poke_text(kB, "pARK");
  EXPECT_EQ(call(0x4C9F50, {kA, kB, 0}), 1u);
}

TEST_F(CoreNatives, ADivisionByZeroEndsThroughTheFatalPath) {
  // The call runs in a child process, because the fatal path ends the process and would take the
  // other tests with it. The first word is the divisor here; with 1 in its place the same routine
  // answered above.
  EXPECT_EXIT(call(0x4CA890, {0, 1, 9}), ::testing::ExitedWithCode(229), "");
}

}  // namespace
}  // namespace plankrun::testing
