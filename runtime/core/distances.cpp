// Distances between two world positions, in distance units (coordinates
// >> 12), and the Q12 cosine of the angle at one point between two others.
// All arithmetic is 32-bit with wrap.

#include <array>

#include "runtime/bridge/guest_access.h"
#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::core {

namespace {

using guest::RuntimeIntVector3View;
using mathkit::gte::dot3;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
using mathkit::views::component;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The wrapped difference of axis i, a - b, reading a's component first.
std::int32_t difference(const RuntimeIntVector3View& a, const RuntimeIntVector3View& b, std::uint32_t i) {
  const std::int32_t from = component(a, i);
  const std::int32_t to = component(b, i);
  return wrap_sub(from, to);
}

std::int32_t wrapped_abs(std::int32_t value) { return value < 0 ? wrap_sub(0, value) : value; }

// The three wrapped differences a - b, x then y then z, each reading a's
// component first, with the memory mode taken once.
std::array<std::int32_t, 3> differences(flat_memory::RetailMemory& memory, std::uint32_t a, std::uint32_t b) {
  return guest::with_access(memory, [a, b](auto guest) {
    std::array<std::int32_t, 3> out;
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t from = guest.template read<std::int32_t>(a + 4 * i);
      out[i] = wrap_sub(from, guest.template read<std::int32_t>(b + 4 * i));
    }
    return out;
  });
}

constexpr std::uint32_t kFarApart = 40000;  // estimates beyond this are too far apart to compare
constexpr std::uint32_t kTooFarCosine = 10000;

}  // namespace

// 0x4C9590 Utils_Dist
std::int32_t CoreKit::distance(std::uint32_t a, std::uint32_t b) {
  const RuntimeIntVector3View va(bridge.memory, a), vb(bridge.memory, b);
  const std::int32_t dx = difference(va, vb, 0) >> 12;
  const std::int32_t dy = difference(va, vb, 1) >> 12;
  const std::int32_t dz = difference(va, vb, 2) >> 12;
  return square_root(u(dot3(dx, dx, dy, dy, dz, dz)));
}

// 0x4C95E0 Utils_XZDist
std::int32_t CoreKit::distance_xz(std::uint32_t a, std::uint32_t b) {
  const RuntimeIntVector3View va(bridge.memory, a), vb(bridge.memory, b);
  const std::int32_t dx = difference(va, vb, 0) >> 12;
  const std::int32_t dz = difference(va, vb, 2) >> 12;
  return square_root(u(wrap_add(wrap_mul(dz, dz), wrap_mul(dx, dx))));
}

// 0x4C9620 Utils_CrapDist
// An estimate without a square root: largest + middle / 2 + smallest / 4 of
// the axis distances, each term shifted on its own.
std::int32_t CoreKit::crap_distance(std::uint32_t a, std::uint32_t b) {
  const auto d = differences(bridge.memory, a, b);
  const std::int32_t x = wrapped_abs(d[0]);
  const std::int32_t y = wrapped_abs(d[1]);
  const std::int32_t z = wrapped_abs(d[2]);
  std::int32_t largest, first, second;
  if (y > x) {
    if (y >= z) {
      largest = y, first = x, second = z;
    } else {
      largest = z, first = x, second = y;
    }
  } else if (x >= z) {
    largest = x, first = y, second = z;
  } else {
    largest = z, first = x, second = y;
  }
  const std::int32_t middle = first >= second ? first : second;
  const std::int32_t smallest = first >= second ? second : first;
  return wrap_add(wrap_add(largest, middle >> 1), smallest >> 2) >> 12;
}

// 0x4C96D0 Utils_VectorCosineQ12
// Both divisions are unsigned (kept): directions more than a quarter turn
// apart give a large positive number, not a negative cosine. Points too far
// apart answer 10000.
std::uint32_t CoreKit::cosine_between(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::int32_t d = crap_distance(a, b);
  const std::int32_t e = crap_distance(c, b);
  if (u(d) > kFarApart || u(e) > kFarApart) return kTooFarCosine;
  const RuntimeIntVector3View va(bridge.memory, a), vb(bridge.memory, b), vc(bridge.memory, c);
  std::int32_t dot = 0;
  for (const std::uint32_t i : {1u, 2u, 0u}) {  // y, z, x
    const std::int32_t ab = difference(va, vb, i) >> 12;
    const std::int32_t cb = difference(vc, vb, i) >> 12;
    dot = wrap_add(dot, wrap_mul(ab, cb));
  }
  constexpr std::string_view kName = "Utils_VectorCosineQ12";
  return checked_divide_unsigned(checked_divide_unsigned(u(dot), u(d), kName) << 12, u(e), kName);
}

}  // namespace plankrun::runtime::core
