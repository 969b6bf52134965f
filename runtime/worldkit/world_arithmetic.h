#pragma once
// The world kit's 32-bit integer arithmetic as the retail routines do it:
// sums, differences and products wrap, magnitudes of -2^31 stay -2^31, and a
// division with a zero divisor or an overflowing quotient is the fatal
// "division fault in the world objects".

#include <cstdint>
#include <string_view>

#include "runtime/bridge/retail_checks.h"

namespace plankrun::runtime::worldkit {

inline constexpr std::string_view kWorldDivisionFault = "division fault in the world objects";

inline std::int32_t world_divide(std::int32_t dividend, std::int32_t divisor) {
  return guarded_divide(dividend, divisor, kWorldDivisionFault);
}

inline std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_abs(std::int32_t value) { return value < 0 ? wrap_sub(0, value) : value; }
// The value as a 16-bit guest field holds it: the low 16 bits, sign-extended.
inline std::int32_t wrap16(std::int32_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

}  // namespace plankrun::runtime::worldkit
