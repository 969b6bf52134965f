#pragma once
// A small retail image for the boot: the pages of the image, the start-up
// globals and the drawing blocks committed and filled with 0xAA, and a fake
// resolver that records every call by retail address (answering the bit
// count and lowest bit routines, and the retail main with 0x1234).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "tests/kitdll/arena_fixture.h"

namespace plankrun::testing {

using BootCall = std::pair<std::uint32_t, std::vector<std::uint32_t>>;

// Markers in the call list for the host option hooks.
inline constexpr std::uint32_t kAfterLoadMarker = 0xA0000001;
inline constexpr std::uint32_t kAfterInputMarker = 0xA0000002;

struct FakeResolver {
  static inline std::vector<BootCall> calls;
  static std::uint32_t call(std::uint32_t address, const std::vector<std::uint32_t>& words) {
    calls.emplace_back(address, words);
    if (address == 0x4D0A20) return static_cast<std::uint32_t>(std::popcount(words.at(0)));
    if (address == 0x4D0A40) return words.at(0) == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(words.at(0)));
    if (address == 0x46A770) return 0x1234;
    return 0;
  }
};

inline std::uint16_t peek16(std::uint32_t address) {
  std::uint16_t value;
  std::memcpy(&value, test_arena() + address, sizeof value);
  return value;
}

inline double peek64(std::uint32_t address) {
  double value;
  std::memcpy(&value, test_arena() + address, sizeof value);
  return value;
}

class BootTest : public ::testing::Test {
 protected:
  static constexpr std::pair<std::uint32_t, std::uint32_t> kRanges[] = {
      {0x00510000, 0x60000}, {0x0061D000, 0x1000}, {0x0065F000, 0x1000},
      {0x006A0000, 0xA000},  {0x029D6000, 0x5000},
  };

  void SetUp() override {
    for (const auto& [address, size] : kRanges) {
      commit_guest(address, size);
      std::memset(test_arena() + address, 0xAA, size);
    }
    // All 69 initializer slots empty.
    std::memset(test_arena() + 0x524004, 0, 69 * 4);
    FakeResolver::calls.clear();
    kitdll::set_seam_call(&FakeResolver::call);
    kitdll::HostLinks links;
    links.display_size = [](std::int32_t& width, std::int32_t& height) {
      width = 800;
      height = 600;
    };
    links.options_after_load = [] { FakeResolver::calls.push_back({kAfterLoadMarker, {}}); };
    links.options_after_input = [] { FakeResolver::calls.push_back({kAfterInputMarker, {}}); };
    kitdll::connect_host_links(links);
  }
};

}  // namespace plankrun::testing
