#pragma once
// Calls by retail address through the resolver of the attached game library,
// as the game process makes them, and as a caller of a chosen x87
// precision makes them.

#include <cstdint>
#include <utility>
#include <vector>

#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/resolver.h"

namespace plankrun::testing {

// The control words of a caller computing at single and at double precision.
inline constexpr std::uint16_t kSingleCaller = 0x007F;
inline constexpr std::uint16_t kDoubleCaller = 0x027F;

inline std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words) {
  return kitdll::resolve_and_call(address, std::move(words), {}, kitdll::CallWhat::origin(kitdll::CallWhat::kProgram),
                                  false);
}

// The call as made by a caller running under `control_word`.
inline std::uint32_t call_from(std::uint16_t control_word, std::uint32_t address, std::vector<std::uint32_t> words) {
  const std::uint16_t saved = kitdll::caller_x87();
  kitdll::caller_x87() = control_word;
  const std::uint32_t result = call(address, std::move(words));
  kitdll::caller_x87() = saved;
  return result;
}

}  // namespace plankrun::testing
