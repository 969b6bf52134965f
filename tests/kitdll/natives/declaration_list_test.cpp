// The declaration lists as a kit family writes them: the rows of
// test_natives.inc become entry thunks that run kit methods of the aggregate.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "kitdll/natives/entry_thunk.h"
#include "tests/kitdll/natives/kits_fixture.h"

namespace plankrun::testing {

std::uint32_t doubled_into(std::uint32_t& out, std::int32_t value) {
  out = static_cast<std::uint32_t>(value * 2);
  return 1;
}

}  // namespace plankrun::testing

#define PN_LIST_MODE pn_skip
#include "tests/kitdll/natives/test_natives.inc"
#undef PN_LIST_MODE

namespace plankrun::kitdll::thunks {
#define PN_LIST_MODE pn_define
#include "tests/kitdll/natives/test_natives.inc"
#undef PN_LIST_MODE
}  // namespace plankrun::kitdll::thunks

namespace plankrun::testing {
namespace {

#define PN_TEST_TEXT(x) PN_TEST_TEXT_I(x)
#define PN_TEST_TEXT_I(x) #x

// Kit hooks get pn_kit_ thunks, the other natives pn_native_ ones.
static_assert(PN_IS_KIT_HOOK(Math_SinQ12) == 1);
static_assert(PN_IS_KIT_HOOK(PKR_Log) == 0);
static_assert(std::string_view(PN_TEST_TEXT(PN_THUNK_NAME(Math_SinQ12))) == "pn_kit_Math_SinQ12");
static_assert(std::string_view(PN_TEST_TEXT(PN_THUNK_NAME(PKR_Log))) == "pn_native_PKR_Log");
static_assert(PN_WORDS(2, 12) == 14 && PN_WORDS(1, 13) == 13 && PN_WORDS(0, 0) == 0);

using DeclarationListTest = KitsFixture;

TEST_F(DeclarationListTest, RowsRunTheirKitMethods) {
  using namespace kitdll::thunks;
  EXPECT_EQ(pn_native_Test_KitIntSqrt(16), 4u);

  // A convention-2 row: the register word is the method's first argument.
  const std::int16_t matrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::memcpy(arena.data() + 0x100, matrix, sizeof matrix);
  EXPECT_EQ(pn_native_Test_KitTranspose(0x100, 0xDEAD, 0x200), 0u);
  std::int16_t transposed[9];
  std::memcpy(transposed, arena.data() + 0x200, sizeof transposed);
  EXPECT_EQ(transposed[1], 4);
  EXPECT_EQ(transposed[3], 2);
  EXPECT_EQ(transposed[8], 9);

  EXPECT_EQ(pn_native_Test_StaticDoubled(0x300, static_cast<std::uint32_t>(-21)), 1u);
  EXPECT_EQ(guest_word(0x300), static_cast<std::uint32_t>(-42));
  EXPECT_EQ(pn_native_Test_SecondWord(5, 6, 7), 6u);
}

TEST_F(DeclarationListTest, RowsRefreshThePrecisionFlags) {
  under_control_word(0x007F, [] { return kitdll::thunks::pn_native_Test_KitIntSqrt(1); });
  EXPECT_EQ(kits->render_kit.geometry.math.precision, 0);
  EXPECT_EQ(kits->rail_kit.math.precision, 1);
}

}  // namespace
}  // namespace plankrun::testing
