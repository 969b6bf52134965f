#pragma once
// The scenario runner's hooks around calls by retail address. While a
// scenario runs they take the place of the option hooks. Until the runner is
// built no scenario is ever active.

#include <cstdint>
#include <vector>

#include "kitdll/resolver/live_address.h"

namespace plankrun::kitdll {

// Whether a scenario runs.
bool scenario_active();

// Runs before a call while a scenario is active; may change the words. True:
// the call is answered (its result in `result`) and the retail function must
// not run.
bool scenario_before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                          LiveAddressMap live, std::uint32_t& result);

// Runs after the retail function ran.
void scenario_after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live);

}  // namespace plankrun::kitdll
