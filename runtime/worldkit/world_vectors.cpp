// The world kit's small vector operations on guest memory (long vectors of
// three 32-bit words, short vectors of three 16-bit words, shift triples of
// three bytes) and the object spin step built on them. Each operation handles
// x, y, z in turn and writes a component before reading the next, so that
// overlapping vectors see the components already done.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;

// v - (v >> s), the arithmetic shift taking only the low five bits of the count.
std::int32_t decay(std::int32_t value, std::uint32_t shift) {
  return wrap_sub(value, value >> (shift & 31));
}

}  // namespace

void WorldKit::vec3_add(std::uint32_t a, std::uint32_t b) {
  for (std::uint32_t i = 0; i < 12; i += 4) {
    set_word_at(bridge.memory, a + i, static_cast<std::uint32_t>(wrap_add(int_at(bridge.memory, a + i),
                                                                           int_at(bridge.memory, b + i))));
  }
}

void WorldKit::vec3_decay_shift(std::uint32_t a, std::uint32_t shifts) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t value = int_at(bridge.memory, a + 4 * i);
    set_word_at(bridge.memory, a + 4 * i, static_cast<std::uint32_t>(decay(value, byte_at(bridge.memory, shifts + i))));
  }
}

void WorldKit::vec3s_add(std::uint32_t a, std::uint32_t b) {
  for (std::uint32_t i = 0; i < 6; i += 2) {
    set_half_at(bridge.memory, a + i,
                static_cast<std::uint32_t>(short_at(bridge.memory, a + i) + short_at(bridge.memory, b + i)) & 0xFFFF);
  }
}

void WorldKit::vec3s_mask12(std::uint32_t a) {
  for (std::uint32_t i = 0; i < 6; i += 2) {
    set_half_at(bridge.memory, a + i, static_cast<std::uint32_t>(short_at(bridge.memory, a + i)) & 0xFFF);
  }
}

void WorldKit::vec3s_decay_shift(std::uint32_t a, std::uint32_t shifts) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t value = short_at(bridge.memory, a + 2 * i);
    set_half_at(bridge.memory, a + 2 * i,
                static_cast<std::uint32_t>(decay(value, byte_at(bridge.memory, shifts + i))) & 0xFFFF);
  }
}

void WorldKit::vec3s_snap_near_zero(std::uint32_t a) {
  for (std::uint32_t i = 0; i < 6; i += 2) {
    const auto value = static_cast<std::uint32_t>(short_at(bridge.memory, a + i));
    if (((value + 1) & 0xFFFF) <= 2) set_half_at(bridge.memory, a + i, 0);
  }
}

// 0x4011D0 Object_AddSpin: the object's angles grow by its spin, unmasked.
void WorldKit::add_spin(std::uint32_t object) { vec3s_add(object + record::kAngles, object + baddy::kSpin); }

}  // namespace plankrun::runtime::worldkit
