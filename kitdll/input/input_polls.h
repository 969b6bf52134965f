#pragma once
// The platform input's count of completed controller polls, which the
// resolver's watch lines show.

#include <cstdint>

namespace plankrun::kitdll {

// The polls completed so far (0 while no platform input is connected).
std::uint32_t platform_input_polls();

}  // namespace plankrun::kitdll
