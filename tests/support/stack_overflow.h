#pragma once
// A call that runs its thread's stack out on purpose: each level keeps a
// page of its own and uses the deeper result, so neither the optimiser nor
// the compiler's recursion check takes it away. It never returns.

#include <cstdint>

namespace plankrun::testing {

__attribute__((noinline)) inline std::uint32_t overflow_stack(std::uint32_t depth) {
  volatile std::uint8_t page[4096];
  page[0] = static_cast<std::uint8_t>(depth);
  if (depth == 0xFFFFFFFFu) return page[0];  // never reached: the stack ends long before
  return overflow_stack(depth + 1) + page[0];
}

}  // namespace plankrun::testing
