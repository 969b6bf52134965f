/*
 * Answers as if no scenario ran: both the active check and the before-call hook return false,
 * without side effects.
 */
#include "kitdll/scenario/scenario_hooks.h"

namespace plankrun::kitdll {

bool scenario_active() { return false; }

bool scenario_before_call(std::uint32_t, std::vector<std::uint32_t>&, const char*, LiveAddressMap,
                          std::uint32_t&) {
  return false;
}

void scenario_after_call(std::uint32_t, const std::vector<std::uint32_t>&, LiveAddressMap) {}

}  // namespace plankrun::kitdll
