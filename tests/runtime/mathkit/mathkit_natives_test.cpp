// The MathKit natives, reached by retail address through their entry thunks
// and run on the aggregate's MathKit over guest records at their retail
// addresses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/x87_control.h"
#include "tests/support/math_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;
using Gte = runtime::guest::RuntimeGteRegisterFileView;

// Thunks take raw 32-bit words, so a negative argument is passed as its two's complement pattern.
constexpr std::uint32_t word(int value) { return static_cast<std::uint32_t>(value); }

// The caller's x87 control word for the guard's lifetime: 0x007F computes at
// single precision, 0x027F at double.
class CallerControlWord {
 public:
  // The old control word is saved in the initializer list, before the body loads the new one, so
  // the destructor can put it back even when an assertion or exception leaves the scope early.
  explicit CallerControlWord(std::uint16_t control_word) : own_(kitdll::read_x87_control()) {
    kitdll::load_x87_control(control_word);
  }
  ~CallerControlWord() { kitdll::load_x87_control(own_); }
  // A copy would restore the saved word a second time, possibly after another guard had loaded its
  // own.
  CallerControlWord(const CallerControlWord&) = delete;
  CallerControlWord& operator=(const CallerControlWord&) = delete;

 private:
  std::uint16_t own_;
};

// Publishes one Kits object through the global g_kits for the length of a test, since a thunk
// receives only words and no object. The order of the members matters: the arena is declared
// before kits because kits is built on its memory and services, and it is destroyed after it. The
// destructor clears the global first, so it does not point at a dead object.
struct MathKitNatives : ::testing::Test {
  MathKitNatives() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  ~MathKitNatives() override { kitdll::g_kits = nullptr; }

  static const kitdll::Native& native(std::uint32_t address) {
    const kitdll::Native* row = kitdll::find_native(address);
    // Throwing fails the test with the address, in decimal, where returning a null row would crash
    // at the first thunk call.
    if (row == nullptr) throw std::runtime_error("no native at " + std::to_string(address));
    return *row;
  }

  MathArena a;
  std::unique_ptr<kitdll::Kits> kits;
};

TEST_F(MathKitNatives, EveryRoutineIsReachableByItsRetailAddress) {
  // The last number in a row is the count of argument words, and it matches the wordsN entry the
  // tests below call: gte_mvmva has 3 and goes through words3, the timer callback has 5 and goes
  // through words5.
  expect_native_rows({
      {0x4DACE0, "SimulationTimeTimerCallback", 1, 5},
      {0x4E2070, "Math_CrossResultAngleClamp", 0, 0},   {0x4E2130, "mygte_lvtosvU", 0, 0},
      {0x4E21E0, "mygte_svtorgb", 0, 0},                {0x4E22B0, "gte_ldlzc", 0, 1},
      {0x4E22F0, "gte_avsz4", 0, 0},                    {0x4E23A0, "gte_gpf12", 0, 0},
      {0x4E23F0, "gte_gpl0", 0, 0},                     {0x4E2450, "gte_gpl12", 0, 0},
      {0x4E24B0, "gte_lcv0", 0, 0},                     {0x4E2550, "gte_lcv0_lm", 0, 0},
      {0x4E25F0, "gte_lcv1", 0, 0},                     {0x4E2690, "gte_lcv1_lm", 0, 0},
      {0x4E2730, "gte_lcv2", 0, 0},                     {0x4E27D0, "gte_lcir", 0, 0},
      {0x4E2870, "gte_lcirtr", 0, 0},                   {0x4E2930, "gte_llir_sf0", 0, 0},
      {0x4E29D0, "gte_llirbk", 0, 0},                   {0x4E2A90, "gte_llv0", 0, 0},
      {0x4E2B30, "gte_llv0bk", 0, 0},                   {0x4E2BF0, "gte_llv0bk_lm", 0, 0},
      {0x4E2CB0, "gte_llv1bk", 0, 0},                   {0x4E2D70, "gte_llv1bk_lm", 0, 0},
      {0x4E2E30, "gte_llv2bk", 0, 0},                   {0x4E2EF0, "gte_mvmva", 0, 3},
      {0x4E2F20, "gte_nclip", 0, 0},                    {0x4E2F80, "Fixed_CrossProductS16", 0, 0},
      {0x4E2FF0, "Math_CrossFixed12", 0, 0},            {0x4E3070, "gte_rt", 0, 0},
      {0x4E3130, "gte_rtir", 0, 0},                     {0x4E31D0, "gte_rtirtr", 0, 0},
      {0x4E3290, "gte_rtir_sf0", 0, 0},                 {0x4E3330, "gte_rtps", 0, 0},
      {0x4E34E0, "gte_rtpt", 0, 0},                     {0x4E39A0, "Fixed_MatrixMultiplyQ12", 0, 0},
      {0x4E3A40, "gte_rtv0tr", 0, 0},                   {0x4E3B00, "gte_rtv0_sf0", 0, 0},
      {0x4E3BA0, "gte_rtv1", 0, 0},                     {0x4E3C40, "gte_rtv2", 0, 0},
      {0x4E3CE0, "gte_sqr0", 0, 0},                     {0x4E7C60, "Math_RotateMatrixX", 0, 2},
      {0x4E7DE0, "Math_RotateMatrixY", 0, 2},           {0x4E7F60, "Math_RotateMatrixZ", 0, 2},
      {0x4E80E0, "Math_RotationMatrixFromAngles", 0, 2}, {0x4E8140, "Math_RotationMatrixFromAnglesZYX", 0, 2},
      {0x4E81A0, "Math_RotationMatrixFromAnglesAgain", 0, 2}, {0x4E8200, "Math_MatrixMultiplyQ12", 0, 3},
      {0x4E8280, "Math_RotationMatrixChain", 0, 2},     {0x4E83E0, "Math_IntSqrt", 0, 1},
      {0x4E8410, "Math_MatrixTranspose", 0, 2},         {0x4E8460, "Matrix_SetTranslation", 0, 2},
      {0x4E8480, "Vector_NormalizeQ12", 0, 2},          {0x4E8560, "orig_ratan2", 0, 2},
      {0x4E8580, "Math_AtanSlopeQ12", 0, 1},            {0x4E85A0, "Fixed_MatrixConvertQ12", 0, 3},
      {0x4E87F0, "PsxLib_InitRectPrimitive", 0, 2},     {0x4E88A0, "PsxLib_LoadClut256", 0, 3},
      {0x4E88F0, "PsxLib_LoadClut16", 0, 3},            {0x4E8940, "PsxLib_InitTerminator", 0, 5},
      {0x4E8CD0, "PsxCard_SetBusy", 0, 0},              {0x4E8CF0, "PsxCard_SetDone", 0, 0},
      {0x4E8D10, "PsxCard_GetState", 0, 3},             {0x4F5F50, "Fixed_CrossSignQ12", 0, 4},
      {0x4F5F90, "Fixed_DotProductQ12", 0, 2},          {0x4F5FC0, "Fixed_MulQ12", 0, 2},
      {0x4F5FF0, "Timer_UpdateFrameClock", 0, 0},       {0x4F6080, "Path_ChangeExtension", 0, 2},
      {0x4F60D0, "ParkFile_Exists", 0, 1},
  });
}

TEST_F(MathKitNatives, RegisterOperationTakesItsValueWord) {
  a.set_reg32(Gte::kLzcr, {99});
  // The count goes to the guest register, not to the return value, which is 0. The top 16 bits are
  // ones, so the count is 16.
  EXPECT_EQ(native(0x4E22B0).thunk.words1(0xFFFF0000u), 0u);
  EXPECT_EQ(a.reg32(Gte::kLzcr, 1), (V{16}));
}

TEST_F(MathKitNatives, GeneralMultiplyTakesTheFirstAndThirdWords) {
  struct Case {
    std::uint32_t words[3];
    V mac;
  };
  const Case cases[] = {
      {{0, 3, 0}, {4096, 8192, 12288}},   // vec0 unshifted; the second word is not the vector code
      {{0, 0, 3}, {20480, 40960, 61440}}, // ir unshifted
      {{1, 0, 3}, {1, 2, 3}},             // shifted vec0, whatever the vector code
      {{2, 0, 0}, {-1, -1, -1}},          // no such form: nothing changes
  };
  for (const Case& c : cases) {
    // The rotation is one half in fixed point: unshifted, 2048 * 2 = 4096; shifted, 4096 >> 12 =
    // 1.
    a.set_reg16(Gte::kRotation, {2048, 0, 0, 0, 2048, 0, 0, 0, 2048});
    a.set_reg16(Gte::kVec0, {2, 4, 6});
    a.set_reg16(Gte::kIr, {10, 20, 30});
    // The -1 markers let the last case show that MAC was not written.
    a.set_reg32(Gte::kMac, {-1, -1, -1});
    native(0x4E2EF0).thunk.words3(c.words[0], c.words[1], c.words[2]);
    EXPECT_EQ(a.reg32(Gte::kMac, 3), c.mac) << c.words[0] << " " << c.words[1] << " " << c.words[2];
  }
}

TEST_F(MathKitNatives, CommandsRunOnTheGuestRegisterBlock) {
  // Depth average: (100 + 200 + 300 + 400) / 16, rounded down.
  a.put_i16s(MathArena::kGte + Gte::kSz, {100, 200, 300, 400});
  native(0x4E22F0).thunk.words0();
  EXPECT_EQ(a.reg32(Gte::kMac0, 1), (V{62}));
  EXPECT_EQ(a.reg16(Gte::kOtz, 1), (V{62}));

  // Perspective transform of one vertex into screen pair 1.
  a.set_reg16(Gte::kRotation, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.set_reg16(Gte::kVec0, {100, 50, 0});
  a.set_reg32(Gte::kTranslation, {0, 0, 1000});
  a.set_reg32(Gte::kH, {500});
  a.set_reg32(Gte::kOfx, {160, 120});
  a.set_reg16(Gte::kScreenXy, {7, 7, 7, 7, 7, 7});
  native(0x4E3330).thunk.words0();
  // q is (500 << 12) / 1000 = 2048, one half, so x is 160 + 50 = 210 and y is 120 + 25 = 145.
  EXPECT_EQ(a.reg16(Gte::kScreenXy, 6), (V{0, 0, 210, 145, 0, 0}));
  EXPECT_EQ(a.reg16(Gte::kSz, 1), (V{1000}));
}

TEST_F(MathKitNatives, MatrixRoutinesTakeTheirRecordsInRetailOrder) {
  // A matrix of nine 16-bit elements takes 18 bytes, so records 0x20 apart do not overlap.
  constexpr std::uint32_t kOut = 0x500000, kLeft = 0x500020, kRight = 0x500040;
  a.put_i16s(kLeft, {0, 4096, 0, 4096, 0, 0, 0, 0, 4096});  // swaps rows when on the left
  a.put_i16s(kRight, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(native(0x4E8200).thunk.words3(kOut, kLeft, kRight), 0u);
  // Swapped rows prove the operand order: with the factors exchanged the columns would swap
  // instead, giving 2, 1, 3 in the first row.
  EXPECT_EQ(a.i16s(kOut, 9), (V{4, 5, 6, 1, 2, 3, 7, 8, 9}));

  // The rotation about x rounds by the caller's precision; it returns the matrix.
  struct Case {
    std::uint16_t control_word;
    int sine;
  };
  // An angle of 1024 is a quarter turn, whose sine is 4096 in fixed point. At single precision the
  // result reaches 4096; at double it falls just short and is cut to 4095.
  for (const Case c : {Case{0x007F, 4096}, Case{0x027F, 4095}}) {
    // The routine rotates the matrix in place, so each case needs a fresh identity.
    a.put_i16s(kOut, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    std::uint32_t result = 0;
    {
      // The inner scope restores the test's own control word before the expectations run.
      const CallerControlWord caller(c.control_word);
      result = native(0x4E7C60).thunk.words2(1024, kOut);
    }
    EXPECT_EQ(result, kOut);
    EXPECT_EQ(a.i16s(kOut, 9), (V{4096, 0, 0, 0, 0, -c.sine, 0, c.sine, 0})) << c.control_word;
  }
}

TEST_F(MathKitNatives, VectorAndAngleRoutinesTakeTheirWordsInOrder) {
  constexpr std::uint32_t kIn = 0x500000, kOut = 0x500010;
  a.put_i32s(kIn, {3, 4, 0});
  // The return value is the squared length, 3 * 3 + 4 * 4 = 25. The unit vector is cut, not
  // rounded: 3 / 5 * 4096 = 2457.6 is stored as 2457.
  EXPECT_EQ(native(0x4E8480).thunk.words2(kIn, kOut), 25u);
  EXPECT_EQ(a.i32s(kOut, 3), (V{2457, 3276, 0}));

  // y first, then x; the angle of (0, -1) falls short of 2048 at double precision.
  {
    const CallerControlWord caller(0x027F);
    EXPECT_EQ(native(0x4E8560).thunk.words2(0, word(-1)), 2047u);
    // A quarter turn backwards would be -1024; it also falls short at double precision and is cut
    // toward zero.
    EXPECT_EQ(native(0x4E8560).thunk.words2(word(-1), 0), word(-1023));
  }
  const CallerControlWord caller(0x007F);
  EXPECT_EQ(native(0x4E8560).thunk.words2(0, word(-1)), 2048u);
}

TEST_F(MathKitNatives, ColourTableLoadsTakeTableXAndY) {
  // The result packs the position as (y << 6) | (x >> 4): 0x1E0 << 6 is 0x7800 and 0x120 >> 4 is
  // 0x12. In the next call 3 << 6 is 0xC0 and 0x3F0 >> 4 is 0x3F, which makes 0xFF.
  EXPECT_EQ(native(0x4E88A0).thunk.words3(0x500000, 0x120, 0x1E0), 0x7812u);
  EXPECT_EQ(native(0x4E88F0).thunk.words3(0x500000, 0x3F0, 3), 0xFFu);
}

TEST_F(MathKitNatives, CardStateIsWrittenToTheOutputWords) {
  constexpr std::uint32_t kStateOut = 0x500080, kBusyOut = 0x500084;
  // Filling both output words with -1 proves that the call writes each of them, the 0 included.
  a.put_i32s(kStateOut, {-1, -1});
  // The state must be set first, because the next call reports what this one left in the kit.
  EXPECT_EQ(native(0x4E8CD0).thunk.words0(), 1u);
  EXPECT_EQ(native(0x4E8D10).thunk.words3(0xDEAD, kStateOut, kBusyOut), 1u);
  EXPECT_EQ(a.i32s(kStateOut, 2), (V{1, 0}));
}

TEST_F(MathKitNatives, TimerCallbackUsesTheThirdOfItsFiveWords) {
  constexpr std::uint32_t kTimer = 0x6A05A0;
  a.put<double>(0x519980, 0.0625);  // first tick factor
  a.put<double>(0x519978, 0.9375);  // second tick factor
  // Only the second word holds 16, so a step of 16 * 0.0625 * 0.9375 = 0.9375 shows which word is
  // scaled. The fourth word grows by the same 16, from 7 to 23.
  a.put_i32s(kTimer, {1, 16, 0, 7});
  a.put<double>(0x6A0590, 10.5);
  a.put<double>(0x6A0598, 2.0);

  // The other four words are distinct fillers, so taking the record address from the wrong
  // position could not give these results.
  EXPECT_EQ(native(0x4DACE0).thunk.words5(0x11, 0x22, kTimer, 0x44, 0x55), 0u);
  EXPECT_EQ(a.get<double>(0x6A05B8), 0.9375);
  EXPECT_EQ(a.get<double>(0x6A0590), 11.4375);
  EXPECT_EQ(a.get<double>(0x6A0598), 2.9375);
  EXPECT_EQ(a.i32(kTimer + 12), 23);
  EXPECT_EQ(a.i32s(0x56E31C, 2), (V{11, 2}));  // frame-tick word and frame counter
}

TEST_F(MathKitNatives, ChangeExtensionRewritesTheGuestName) {
  constexpr std::uint32_t kName = 0x500000, kExtension = 0x500100;
  a.put_text(kName, "park.old");
  a.put_text(kExtension, ".new");
  // The name is changed in place and its own address is returned.
  EXPECT_EQ(native(0x4F6080).thunk.words2(kName, kExtension), kName);
  // Nine bytes are compared so that the terminating zero is checked along with the text.
  EXPECT_EQ(a.bytes(kName, 9), std::string("park.new\0", 9));
}

}  // namespace
}  // namespace plankrun::testing
