#pragma once
// The address mapping that the call hooks receive: a call word that points
// into the scratch window of the guest memory comes back as the live guest
// address it stands for; every other word comes back unchanged.

#include <cstdint>

namespace plankrun::kitdll {

using LiveAddressMap = std::uint32_t (*)(std::uint32_t word);

// The scratch-window translation of the library's guest memory.
std::uint32_t scenario_live_address(std::uint32_t word);

}  // namespace plankrun::kitdll
