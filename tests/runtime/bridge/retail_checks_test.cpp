/*
 * Pins what the runtime's division, table-index and loop guards return for edge values, and the
 * exact sentences their failures carry. A refused call throws RetailFailure, and fault_text hands
 * its text back for comparison. The name or text the caller passes in becomes part of that
 * message, so a change of wording shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "runtime/bridge/retail_checks.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using runtime::RetailFailure;

// The smallest 32-bit integer divided by -1 would be 2147483648, one above the largest value, so
// it is refused with a text of its own, while dividing it by 1 passes. The unsigned form takes
// 0xFFFFFFFF as 4294967295, not -1, so half of it is 0x7FFFFFFF.
TEST(RetailChecks, DivisionTruncatesTowardZeroAndRefusesWhatTheMachineTrapsOn) {
  EXPECT_EQ(runtime::checked_divide(-7, 2, "F"), -3);
  EXPECT_EQ(runtime::checked_divide(7, -2, "F"), -3);
  EXPECT_EQ(runtime::checked_divide(std::numeric_limits<std::int32_t>::min(), 1, "F"),
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(runtime::checked_divide_unsigned(0xFFFFFFFFu, 2, "F"), 0x7FFFFFFFu);

  EXPECT_EQ(fault_text<RetailFailure>([] { runtime::checked_divide(5, 0, "Retail_Name"); }),
            "division by zero in Retail_Name");
  EXPECT_EQ(fault_text<RetailFailure>(
                [] { runtime::checked_divide(std::numeric_limits<std::int32_t>::min(), -1, "Retail_Name"); }),
            "division overflow in Retail_Name");
  EXPECT_EQ(fault_text<RetailFailure>([] { runtime::checked_divide_unsigned(5, 0, "Other_Name"); }),
            "division by zero in Other_Name");
}

// Here 2147483648 wraps back to the minimum instead of failing. A zero divisor still throws, as it
// has no quotient to wrap.
TEST(RetailChecks, WrappingDivisionWrapsTheOneQuotientOutOfRange) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(runtime::wrapping_divide(kMin, -1, "F"), kMin);
  EXPECT_EQ(runtime::wrapping_divide(-7, 2, "F"), -3);
  EXPECT_EQ(runtime::wrapping_divide(7, -1, "F"), -7);
  EXPECT_EQ(fault_text<RetailFailure>([] { runtime::wrapping_divide(5, 0, "Wrap_Name"); }),
            "division by zero in Wrap_Name");
  EXPECT_EQ(fault_text<RetailFailure>([] { runtime::division_by_zero("Utils_Pulse"); }),
            "division by zero in Utils_Pulse");
}

TEST(RetailChecks, GuardedDivisionFailsWithItsOwnText) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(runtime::guarded_divide(-7, 2, "division fault in F"), -3);
  EXPECT_EQ(runtime::guarded_divide(kMin, 1, "division fault in F"), kMin);
  // Zero divisor and overflow both end in the caller's whole text, so the message does not tell
  // them apart.
  for (const auto& [dividend, divisor] : {std::pair{5, 0}, std::pair{kMin, -1}}) {
    EXPECT_EQ(fault_text<RetailFailure>([&] { runtime::guarded_divide(dividend, divisor, "division fault in Exp_Move"); }),
              "division fault in Exp_Move");
  }
}

TEST(RetailChecks, TableIndexPassesBelowTheCountOnly) {
  EXPECT_EQ(runtime::checked_table_index(4, 5, "nodes", "F"), 4u);
  EXPECT_EQ(fault_text<RetailFailure>([] { runtime::checked_table_index(5, 5, "nodes", "Trg_Walk"); }),
            "index 5 is past the end of nodes[5] in Trg_Walk");
}

// The limit counts permitted steps: with 3, the fourth step throws.
TEST(RetailChecks, BoundedLoopAllowsExactlyItsLimit) {
  runtime::BoundedLoop loop("List_Walk", "the object list", 3);
  loop.step();
  loop.step();
  loop.step();
  EXPECT_EQ(fault_text<RetailFailure>([&] { loop.step(); }),
            "endless loop in List_Walk: the object list did not end within 3 steps");
  static_assert(std::is_base_of_v<std::runtime_error, RetailFailure>);
}

}  // namespace
}  // namespace plankrun::testing
