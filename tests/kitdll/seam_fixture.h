#pragma once
// Calling seams as the retail code does, for the kitdll tests: by retail
// address through the dispatcher, with a recording stand-in for the
// resolver's call-back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kitdll/seams/seam_callback.h"
#include "kitdll/seams/seam_dispatch.h"
#include "tests/kitdll/arena_fixture.h"

namespace plankrun::testing {

// Every call the seams made back into "retail code", in order.
struct RetailCalls {
  static inline std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> made;
  static std::uint32_t record(std::uint32_t address, const std::vector<std::uint32_t>& words) {
    made.emplace_back(address, words);
    return 0;
  }
};

// The seam's result; fails the test when no seam knows the address.
inline std::uint32_t seam(std::uint32_t address, const std::vector<std::uint32_t>& words = {},
                          const std::string& text = {}) {
  std::uint32_t result = 0xDEADBEEF;
  EXPECT_TRUE(kitdll::call_seam(address, words, text, result)) << std::hex << address;
  return result;
}

// The what() of the exception the call throws, or "no fault".
template <typename Fault, typename Call>
std::string fault_of(Call&& call) {
  try {
    call();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "no fault";
}

}  // namespace plankrun::testing
