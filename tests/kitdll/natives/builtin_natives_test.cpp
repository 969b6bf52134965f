// The built-in natives, called through their rows of the natives table the
// way the resolver calls them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kitdll/natives/native_tables.h"
#include "tests/kitdll/natives/kits_fixture.h"

namespace plankrun::testing {
namespace {

// Bits 8 and 9 of the x87 control word select the precision: binary 10 is double, 00 is single.
// These two words differ in nothing else.
constexpr std::uint16_t kDouble = 0x027F;
constexpr std::uint16_t kSingle = 0x007F;

class BuiltinNatives : public KitsFixture {
 protected:
  // An unknown address throws, so the test fails with the address in its message instead of
  // dereferencing a null row.
  static const kitdll::Native& row(std::uint32_t address) {
    const kitdll::Native* native = kitdll::find_native(address);
    if (native == nullptr) throw std::runtime_error("no native at " + std::to_string(address));
    return *native;
  }
  // Calls a thunk that takes one word, under the given caller precision. The result is the raw
  // 32-bit word, so tests of signed answers have to cast it.
  static std::uint32_t call1(std::uint32_t address, std::uint32_t word, std::uint16_t caller = kDouble) {
    return under_control_word(caller, [&] { return row(address).thunk.as<1>()(word); });
  }
};

TEST_F(BuiltinNatives, RowsCarryTheirRetailShape) {
  struct Case {
    std::uint32_t address;
    const char* name;
    int convention;
    // Words on the stack, not all the words a thunk takes. Convention 2 puts two register slots
    // before them, so Camera_ShakeHook, with 1 here, is called with three words in FixedAnswers.
    int stack_words;
  };
  const Case cases[] = {
      {0x4F53B0, "Math_SqrtTruncated", 0, 1},   {0x4F3980, "Math_CosQ12", 0, 1},
      {0x4F39B0, "Math_SinQ12", 0, 1},          {0x43F8E0, "EditorInModel_Construct", 2, 0},
      {0x4E8A30, "PsxStub_ReturnSecondArg_004e8a30", 0, 2}, {0x40BE60, "Camera_ShakeHook", 2, 1},
      {0x46D790, "Skater_EmptyHook1", 1, 1},    {0x4C9300, "Pause", 0, 1},
      {0x4F7D80, "WINMAIN_Nothing", 0, 0},      {0x4F39E0, "Utils_Nothing_004f39e0", 0, 0},
  };
  for (const Case& c : cases) {
    const auto& native = row(c.address);
    EXPECT_STREQ(native.name, c.name);
    EXPECT_EQ(native.convention, c.convention) << c.name;
    EXPECT_EQ(native.stack_words, c.stack_words) << c.name;
  }
}

TEST_F(BuiltinNatives, SquareRootTruncates) {
  // The input is read as signed, so -5 and 0x80000000 are negative and give 0. The largest input
  // gives 46340, because 46340 squared is 2147395600 and the square of 46341 is already above
  // 0x7FFFFFFF.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 0}, {static_cast<std::uint32_t>(-5), 0}, {1, 1}, {15, 3}, {16, 4}, {0x7FFFFFFF, 46340}, {0x80000000, 0}};
  for (const auto& [n, root] : cases) EXPECT_EQ(call1(0x4F53B0, n), root) << n;
}

TEST_F(BuiltinNatives, CosineAndSineFollowTheCallersPrecision) {
  constexpr std::uint32_t kCos = 0x4F3980;
  constexpr std::uint32_t kSin = 0x4F39B0;
  struct Case {
    std::uint32_t address;
    std::uint32_t angle;
    std::int32_t single_result;
    std::int32_t double_result;
  };
  // A full turn is 4096 steps and 4096 also stands for 1.0, so angle 1024 is a quarter turn. Its
  // sine is 4096 for a caller in single precision but 4095 in double, so a native that ignored the
  // caller's precision would be off by one. The angle 0x7FFFF400 leaves 1024 after whole turns are
  // removed and must give the same pair.
  const Case cases[] = {
      {kCos, 0, 4096, 4096},      {kCos, 0x1000, 4096, 4096}, {kSin, 2048, 0, 0},
      {kSin, 1024, 4096, 4095},   {kCos, 2048, -4096, -4095}, {kSin, 0x7FFFF400, 4096, 4095},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::int32_t>(call1(c.address, c.angle, kSingle)), c.single_result) << c.angle;
    EXPECT_EQ(static_cast<std::int32_t>(call1(c.address, c.angle, kDouble)), c.double_result) << c.angle;
  }
}

TEST_F(BuiltinNatives, FixedAnswers) {
  EXPECT_EQ(call1(0x4E86F0, 0x12345678), 0x12345678u);  // identity
  EXPECT_EQ(row(0x4E8A30).thunk.as<2>()(1, 2), 2u);  // second word
  // The row has no stack words, but convention 2 still passes two slots. The second holds a marker
  // value that must not reach the result.
  EXPECT_EQ(row(0x43F8E0).thunk.as<2>()(0x5000, 0xDEAD), 0x5000u);  // identity of the register word
  EXPECT_EQ(row(0x47FAC0).thunk.as<0>()(), 1u);
  EXPECT_EQ(row(0x4AC4C0).thunk.as<0>()(), 0xFFFFFFFFu);
  EXPECT_EQ(row(0x4DC9E0).thunk.as<0>()(), 0xFFFFFFFFu);
  EXPECT_EQ(row(0x4DC0B0).thunk.as<0>()(), 0x55FE10u);
  EXPECT_EQ(row(0x4496F0).thunk.as<0>()(), 0x561574u);
  EXPECT_EQ(row(0x40BE60).thunk.as<3>()(0x5000, 0, 7), 0u);  // no operation
  EXPECT_EQ(call1(0x4ADC30, 99), 0u);
}

// The no-operation natives without a retail address run through the same
// entry thunk as every native: 0, the caller's precision followed, and the
// caller's control word back afterwards.
TEST_F(BuiltinNatives, NativesReachedByNameOnlyAreNoOperationsOfTheCommonForm) {
  // Without this check an empty table would skip the loop and pass.
  ASSERT_GT(kitdll::kNameOnlyCount, 0u);
  for (std::size_t i = 0; i < kitdll::kNameOnlyCount; ++i) {
    const auto& native = kitdll::kNameOnlyNatives[i];
    // The flag starts at 1, the opposite of what a single-precision caller must produce, so the 0
    // read afterwards proves that the thunk wrote it.
    kits->math_kit.precision = 1;
    std::uint16_t left = 0;
    EXPECT_EQ(under_control_word(kSingle, [&] { return native.thunk.as<0>()(); }, &left), 0u) << native.name;
    EXPECT_EQ(left, kSingle) << native.name;
    EXPECT_EQ(kits->math_kit.precision, 0) << native.name;
  }
  // A host reaches the Kit hooks among them by name.
  for (std::size_t i = 0; i < kitdll::kEntryCount; ++i) {
    // The row may stand anywhere in the table. The first match ends the test, so reaching the code
    // after the loop means that the name is missing.
    if (std::string(kitdll::kEntries[i].name) == "PRE_NothingB") {
      EXPECT_EQ(kitdll::kEntries[i].thunk.as<0>()(), 0u);
      return;
    }
  }
  ADD_FAILURE() << "PRE_NothingB has no Kit hook row";
}

}  // namespace
}  // namespace plankrun::testing
