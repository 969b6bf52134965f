#pragma once
// Memory that holds machine code: the pages a live host's retail functions
// sit in, callable at their own addresses.

#include <cstddef>

namespace plankrun::platform {

// Makes [address, address + size) of a reservation readable, writable and
// executable. False on failure.
bool commit_executable(void* address, std::size_t size);

}  // namespace plankrun::platform
