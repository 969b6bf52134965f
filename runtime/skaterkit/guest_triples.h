/*
 * Moves three-word vectors between guest memory and host values, or from one guest address to
 * another. The components sit at offsets 0, 4 and 8, and the loading, storing and copying helpers
 * share that layout.
 */
#pragma once
// Three i32 in guest memory (a vector of the physics), written x, y, z.

#include <array>
#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::skaterkit {

inline void store_triple(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t x, std::int32_t y,
                         std::int32_t z) {
  guest::write_scalar(memory, address, x);
  guest::write_scalar(memory, address + 4, y);
  guest::write_scalar(memory, address + 8, z);
}

using Triple = std::array<std::int32_t, 3>;

inline Triple load_triple(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return {guest::read_scalar<std::int32_t>(memory, address), guest::read_scalar<std::int32_t>(memory, address + 4),
          guest::read_scalar<std::int32_t>(memory, address + 8)};
}

inline void store_triple(flat_memory::RetailMemory& memory, std::uint32_t address, const Triple& v) {
  store_triple(memory, address, v[0], v[1], v[2]);
}

// The three words are read as arguments before the first store, so the two ranges may overlap.
inline void copy_triple(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from) {
  store_triple(memory, to, guest::read_scalar<std::int32_t>(memory, from),
               guest::read_scalar<std::int32_t>(memory, from + 4), guest::read_scalar<std::int32_t>(memory, from + 8));
}

// target := a - b, component by component with 32-bit wrap-around.
inline void subtract_triple(flat_memory::RetailMemory& memory, std::uint32_t target, std::uint32_t a, std::uint32_t b) {
  // Each component is written before the next is read, so target may equal a or b but must not
  // overlap either at a shifted address.
  for (std::uint32_t i = 0; i < 12; i += 4) {
    // Unsigned words make the wrap well defined: 0x80000000 - 1 gives 0x7FFFFFFF.
    const auto difference = guest::read_scalar<std::uint32_t>(memory, a + i) - guest::read_scalar<std::uint32_t>(memory, b + i);
    guest::write_scalar(memory, target + i, difference);
  }
}

}  // namespace plankrun::runtime::skaterkit
