#pragma once
// Retail failure points. Where retail code would have trapped or hung on
// guest data (an integer division by zero, an index past the end of its
// table, a loop that cannot end), the kits throw RetailFailure naming the
// retail function instead, so the game stops through the entry thunk's fatal
// path with a clear line rather than a host crash. Integer division of guest
// values goes through these helpers and never reaches the CPU unchecked.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plankrun::runtime {

// A retail failure point was reached; the message names the retail function.
class RetailFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The quotient truncated toward zero, as the retail signed division gives it.
// Throws "division by zero in <function>" for a zero divisor and
// "division overflow in <function>" for -2147483648 / -1, the one quotient
// that does not fit (the retail machine traps on both).
std::int32_t checked_divide(std::int32_t dividend, std::int32_t divisor, std::string_view function);

// The quotient truncated toward zero, for the retail divisions whose one
// quotient out of range is left to wrap: -2147483648 / -1 gives -2147483648
// instead of stopping the game. "division by zero in <function>" for a zero
// divisor.
std::int32_t wrapping_divide(std::int32_t dividend, std::int32_t divisor, std::string_view function);

// The quotient truncated toward zero, for a guarded division whose fault has
// a fixed text of its own ("division fault in Animation_PingPong"): throws
// RetailFailure with exactly that text for a zero divisor and for
// -2147483648 / -1.
std::int32_t guarded_divide(std::int32_t dividend, std::int32_t divisor, std::string_view fault);

// Throws "division by zero in <function>": where retail code would have
// divided by zero.
[[noreturn]] void division_by_zero(std::string_view function);

// The unsigned quotient; "division by zero in <function>" for a zero divisor.
std::uint32_t checked_divide_unsigned(std::uint32_t dividend, std::uint32_t divisor, std::string_view function);

// The index when it is below count; otherwise throws
// "index <index> is past the end of <table>[<count>] in <function>".
std::uint32_t checked_table_index(std::uint32_t index, std::uint32_t count, std::string_view table,
                                  std::string_view function);

// A walk over guest data that ends only when the data says so (a linked
// list, a zero-terminated table). `step` is called once per element; the
// call after `limit` elements throws
// "endless loop in <function>: <what> did not end within <limit> steps".
class BoundedLoop {
 public:
  BoundedLoop(std::string_view function, std::string_view what, std::uint64_t limit)
      : function_(function), what_(what), limit_(limit) {}

  void step() {
    if (++steps_ > limit_) [[unlikely]] fail();
  }

 private:
  [[noreturn]] void fail() const;

  std::string_view function_;
  std::string_view what_;
  std::uint64_t limit_;
  std::uint64_t steps_ = 0;
};

// A retail wait loop that relies on each round moving guest state (a clock
// that each sleep advances): where a round left it unmoved, the loop could
// never end, so it throws "<function>: <what>" instead of spinning.
[[noreturn]] void stalled_loop(std::string_view function, std::string_view what);

// The longest list of retail objects a walk accepts: far more objects than
// the retail heap can hold, so only a list that loops back on itself (or a
// table without its terminator) reaches it.
inline constexpr std::uint64_t kObjectListLimit = std::uint64_t{1} << 20;

}  // namespace plankrun::runtime
