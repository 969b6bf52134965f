#pragma once
// The replay frame's width and class-code tables, laid at their retail
// addresses with made-up widths (the retail values come from the user's
// executable): seven widths for each of positions, angles and flips, and the
// class codes 2^i - 1 in i + 1 bits (63 in 6 bits for the widest class).
// Header-only, for the tests, fuzz targets and benchmarks alike.

#include <array>
#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::testing {

struct ReplayWidths {
  std::array<std::uint32_t, 7> positions{2, 4, 6, 8, 12, 16, 24};
  std::array<std::uint32_t, 7> angles{2, 3, 4, 6, 8, 10, 12};
  std::array<std::uint32_t, 7> flips{0, 4, 6, 8, 10, 12, 16};
};

inline void lay_replay_tables(runtime::flat_memory::RetailMemory& memory, const ReplayWidths& widths = {}) {
  using runtime::guest::write_scalar;
  for (std::uint32_t i = 0; i < 7; ++i) {
    write_scalar<std::uint32_t>(memory, 0x5481AC + 4 * i, widths.positions[i]);
    write_scalar<std::uint32_t>(memory, 0x5481C8 + 4 * i, widths.angles[i]);
    write_scalar<std::uint32_t>(memory, 0x5481E4 + 4 * i, widths.flips[i]);
    write_scalar<std::uint32_t>(memory, 0x548200 + 4 * i, i < 6 ? (1u << i) - 1 : 63);
    write_scalar<std::uint32_t>(memory, 0x54821C + 4 * i, i < 6 ? i + 1 : 6);
  }
}

}  // namespace plankrun::testing
