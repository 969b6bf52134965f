#pragma once
// What the resolver asks of the natives table and the retail jump thunks.

#include <cstdint>
#include <optional>

#include "kitdll/resolver/call_n.h"

namespace plankrun::kitdll {

// A native found by retail address: its retail name and how to call its
// entry thunk.
struct NativeMatch {
  const char* name;
  CallTarget target;
};

// The native at the address, or nothing (binary search of the table).
std::optional<NativeMatch> lookup_native(std::uint32_t address);

// The target of the retail jump thunk at the address, or nothing.
std::optional<std::uint32_t> jump_thunk_target(std::uint32_t address);

}  // namespace plankrun::kitdll
