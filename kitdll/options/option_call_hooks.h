#pragma once
// The game options' hooks around calls by retail address, as the resolver
// sees them: the options the retail option reset overwrites, and the calls
// the quick start and the challenges watch (option_hooks.h).

#include <cstdint>
#include <vector>

#include "kitdll/resolver/live_address.h"

namespace plankrun::kitdll {

// Runs after every Career_ApplyLoadedSave and Options_Init (no scenario active).
void options_after_options_reset();

// True when the option hooks want to see the call; never fails.
bool options_watch_call(std::uint32_t address);

// Runs before a watched call; may change the words. True: the hooks answered
// the call (its result in `result`) and the retail function must not run.
// `result` is set to 0 first.
bool options_before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                         LiveAddressMap live, std::uint32_t& result);

// Runs after a watched call that ran.
void options_after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live);

}  // namespace plankrun::kitdll
