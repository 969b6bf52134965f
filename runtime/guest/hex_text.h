#pragma once
// Guest addresses as the bridge's error texts show them.

#include <cstdint>
#include <string>

namespace plankrun::runtime::guest {

// The value as 8 lower-case hexadecimal digits ("0000abcd").
std::string hex(std::uint32_t value);

}  // namespace plankrun::runtime::guest
