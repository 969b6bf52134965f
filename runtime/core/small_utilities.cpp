// Small utilities other parts of the game lean on: a triangular pulse, a
// range clamp, a bounded case-insensitive name comparison, a string copy,
// the explosion stack's reset, and the kit's two calls into the retail heap.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::core {

namespace {

using views::byte_at;

constexpr std::uint32_t kExplosionCount = 0x56E30C;

// 'A'..'Z' to lower case; every other byte stays.
std::uint32_t fold_case(std::uint32_t byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte; }

}  // namespace

// 0x4CA890 Utils_Pulse
// A triangle from 0 up to the amplitude at half the period and down again.
// For an odd period the falling side starts one step higher than the rising
// side ended, so the peak exceeds the amplitude (kept).
std::int32_t CoreKit::pulse(std::int32_t t, std::int32_t period, std::int32_t amplitude) {
  if (t < 0 || t >= period) return 0;
  constexpr std::string_view kName = "Utils_Pulse";
  if (static_cast<std::uint32_t>(period) + 1u <= 2u) fail_division(kName);
  const std::int32_t half = period / 2;
  const std::int32_t x = t < half ? t : period - t;
  return checked_divide(mathkit::gte::wrap_mul(amplitude, x), half, kName);
}

// 0x4CA8D0 Utils_LimitRange
// With low above high the value ends at high.
void CoreKit::limit_range(std::uint32_t value, std::int32_t low, std::int32_t high) {
  auto& memory = bridge.memory;
  if (mathkit::fields::i32_at(memory, value) < low) mathkit::fields::set_i32_at(memory, value, low);
  if (mathkit::fields::i32_at(memory, value) > high) mathkit::fields::set_i32_at(memory, value, high);
}

// 0x4C9F50 CaseInsensitiveBoundedNameEqual
// Compares at most n bytes; n = 0 sets no limit (the counter starts at n - 1
// and ends the comparison only on reaching 0). Two null names are equal.
std::uint32_t CoreKit::name_equal(std::uint32_t a, std::uint32_t b, std::uint32_t n) {
  if (a == 0) return b == 0 ? 1 : 0;
  if (b == 0) return 0;
  auto& memory = bridge.memory;
  std::uint32_t left = n - 1;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t from_a = fold_case(byte_at(memory, a + i));
    const std::uint32_t from_b = fold_case(byte_at(memory, b + i));
    if (from_a != from_b) return 0;
    if (from_a == 0 || left == 0) return 1;
    --left;
  }
}

// 0x4C9FB0 Utils_StringCopy
// Byte by byte up to and including the terminating zero, without a limit;
// overlapping areas are copied forward.
void CoreKit::copy_c_string(std::uint32_t source, std::uint32_t destination) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t byte = byte_at(memory, source + i);
    views::set_byte_at(memory, destination + i, byte);
    if (byte == 0) return;
  }
}

// 0x4C9CB0 Utils_ClearExplosionStack
void CoreKit::clear_explosion_stack() { views::set_global_word(bridge.memory, kExplosionCount, 0); }

// A block of at least `size` bytes on the retail heap through the service
// "alloc", or 0. The kits pass (size, 1, 1, 0) or (size, 0, 1, 0).
std::uint32_t CoreKit::alloc(std::uint32_t size, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  bridge.services.note("alloc", {size, b, c, d}, {});
  return bridge.services.value("alloc", 0);
}

// Gives a block that `alloc` returned back to the retail heap ("mem_delete").
void CoreKit::mem_delete(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

}  // namespace plankrun::runtime::core
