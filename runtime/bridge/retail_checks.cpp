/*
 * Turns division faults, bad table indexes and endless loops over guest data into RetailFailure.
 * The tests run before the CPU divides, since a zero divisor and -2147483648 / -1 are both
 * undefined in C++. Most messages gain " in " and the function name through one local helper;
 * guarded_divide, stalled_loop and BoundedLoop build their own text.
 */
#include "runtime/bridge/retail_checks.h"

#include <limits>

namespace plankrun::runtime {

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view function) {
  std::string message(what);
  message += " in ";
  message += function;
  throw RetailFailure(message);
}

}  // namespace

std::int32_t checked_divide(std::int32_t dividend, std::int32_t divisor, std::string_view function) {
  if (divisor == 0) fail("division by zero", function);
  if (divisor == -1 && dividend == std::numeric_limits<std::int32_t>::min()) fail("division overflow", function);
  return dividend / divisor;
}

std::int32_t wrapping_divide(std::int32_t dividend, std::int32_t divisor, std::string_view function) {
  if (divisor == 0) fail("division by zero", function);
  // Negating in unsigned arithmetic wraps where the signed division would overflow: 7 gives -7,
  // and 0 - 0x80000000 is 0x80000000 again, which is -2147483648.
  if (divisor == -1) return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(dividend));
  return dividend / divisor;
}

std::int32_t guarded_divide(std::int32_t dividend, std::int32_t divisor, std::string_view fault) {
  if (divisor == 0 || (divisor == -1 && dividend == std::numeric_limits<std::int32_t>::min())) {
    throw RetailFailure(std::string(fault));
  }
  return dividend / divisor;
}

void division_by_zero(std::string_view function) { fail("division by zero", function); }

std::uint32_t checked_divide_unsigned(std::uint32_t dividend, std::uint32_t divisor, std::string_view function) {
  if (divisor == 0) fail("division by zero", function);
  return dividend / divisor;
}

std::uint32_t checked_table_index(std::uint32_t index, std::uint32_t count, std::string_view table,
                                  std::string_view function) {
  // A count of 0 refuses any index; with a count of 4, index 3 passes and 4 throws.
  if (index >= count) [[unlikely]] {
    std::string what = "index " + std::to_string(index) + " is past the end of ";
    what += table;
    what += "[" + std::to_string(count) + "]";
    fail(what, function);
  }
  return index;
}

void stalled_loop(std::string_view function, std::string_view what) {
  std::string message(function);
  message += ": ";
  message += what;
  throw RetailFailure(message);
}

// Reached from step once steps_ has passed limit_: with a limit of 3, three steps return and the
// fourth throws.
void BoundedLoop::fail() const {
  std::string message = "endless loop in ";
  message += function_;
  message += ": ";
  message += what_;
  message += " did not end within " + std::to_string(limit_) + " steps";
  throw RetailFailure(message);
}

}  // namespace plankrun::runtime
