#pragma once
// The stand-in for a guest buffer that a retail callee fills by address,
// shared by every kit that replays such calls.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::core {

// Without a live host, fills `count` bytes at `address` from successive
// scripted values of the service `name`, four bytes a value, low byte first,
// the last value cut to what is left; with a live host (which has written
// them) it does nothing.
void take_filled(pcplatform::PcKit& bridge, std::uint32_t address, std::uint32_t count, const std::string& name);

}  // namespace plankrun::runtime::core
