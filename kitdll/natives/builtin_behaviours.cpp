#include "kitdll/natives/builtin_behaviours.h"

#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::kitdll::builtin {

namespace {

using runtime::mathkit::x87::Extended;
using runtime::mathkit::x87::round_mode;
using runtime::mathkit::x87::truncate;

// The retail constants; their widths are part of the values.
constexpr Extended kOneOver4096 = 0.000244140625L;
constexpr Extended kTwoPiAsFloat = static_cast<Extended>(6.2831854820251465);  // 2 pi rounded to a float
constexpr Extended k4096 = 4096.0L;

// The angle's turns as radians, each product rounded by the precision flag.
Extended radians_of(std::uint32_t angle, int precision) {
  const Extended turns = round_mode(static_cast<Extended>(angle & 0xFFFu) * kOneOver4096, precision);
  return round_mode(turns * kTwoPiAsFloat, precision);
}

std::uint32_t scaled_q12(Extended value, int precision) {
  return static_cast<std::uint32_t>(truncate(round_mode(value * k4096, precision)));
}

}  // namespace

std::uint32_t sqrt_truncated(std::uint32_t word) {
  const auto n = static_cast<std::int32_t>(word);
  if (n <= 0) return 0;
  // Binary search over 0 .. 46341 (46341 squared exceeds every positive n).
  std::uint64_t low = 0;
  std::uint64_t high = 46341;
  while (high - low > 1) {
    const std::uint64_t middle = (low + high) / 2;
    if (middle * middle <= static_cast<std::uint64_t>(n)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return static_cast<std::uint32_t>(low);
}

std::uint32_t cos_q12(std::uint32_t angle, int precision) {
  return scaled_q12(runtime::mathkit::x87::fcos(radians_of(angle, precision)), precision);
}

std::uint32_t sin_q12(std::uint32_t angle, int precision) {
  return scaled_q12(runtime::mathkit::x87::fsin(radians_of(angle, precision)), precision);
}

void clear_guest(std::uint32_t address, std::uint32_t size) {
  const std::vector<std::uint8_t> zeros(size, 0);
  memory_of(*g_kits).write(address, zeros.data(), zeros.size());
}

}  // namespace plankrun::kitdll::builtin
