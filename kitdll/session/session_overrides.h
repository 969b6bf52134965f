#pragma once
// The session's answers to calls by retail address, asked by the resolver
// before the natives: the start-up movies it skips.

#include <cstdint>

namespace plankrun::kitdll {

// True when the session answers the call (its result in `result`). `flag`:
// the call's second word has a non-zero low byte.
bool session_overrides(std::uint32_t address, bool flag, std::uint32_t& result);

}  // namespace plankrun::kitdll
