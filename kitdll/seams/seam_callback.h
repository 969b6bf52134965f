#pragma once
// The one road from a seam back into retail code: a call by retail address
// (a constructor of an array element, a destructor on the exit list). The
// resolver connects it; until then such a call is a ServiceFault.

#include <cstdint>
#include <vector>

namespace plankrun::kitdll {

// Calls the retail function at `address` with the words as a call from a
// seam and returns its 32-bit result; may throw what the callee throws.
using SeamCall = std::uint32_t (*)(std::uint32_t address, const std::vector<std::uint32_t>& words);

// Connects the call-back (null disconnects it).
void set_seam_call(SeamCall call);

// Calls through the connected call-back; ServiceFault when none is connected.
std::uint32_t seam_call(std::uint32_t address, const std::vector<std::uint32_t>& words);

}  // namespace plankrun::kitdll
