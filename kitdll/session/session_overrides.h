#pragma once
// The session's answers to calls by retail address, asked by the resolver
// before the natives: the start-up movies it skips.

#include <cstdint>

namespace plankrun::kitdll {

// The start-up media calls, the only ones the session may answer.
inline constexpr std::uint32_t kStartBinkMovie = 0x4E6590;
inline constexpr std::uint32_t kFrontDisplayScreen = 0x44B3A0;
inline constexpr std::uint32_t kPlayStartupMedia = 0x4E5EC0;

// True when the session may answer calls to the address: the check that runs
// on every call by retail address, before the session is looked at.
inline bool session_may_override(std::uint32_t address) {
  return address == kStartBinkMovie || address == kFrontDisplayScreen || address == kPlayStartupMedia;
}

// True when the session answers the call (its result in `result`). `flag`:
// the call's second word has a non-zero low byte.
bool session_overrides(std::uint32_t address, bool flag, std::uint32_t& result);

}  // namespace plankrun::kitdll
