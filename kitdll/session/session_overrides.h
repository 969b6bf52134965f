#pragma once
// The session trace's answers to calls by retail address, asked by the
// resolver before the natives. Until session traces are built none is given.

#include <cstdint>

namespace plankrun::kitdll {

// True when the session answers the call (its result in `result`). `flag`:
// the call's second word has a non-zero low byte.
bool session_overrides(std::uint32_t address, bool flag, std::uint32_t& result);

}  // namespace plankrun::kitdll
