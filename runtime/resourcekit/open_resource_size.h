#pragma once
// What FileIO_OpenResource answers for a file it cannot open, which its
// callers must never take for a size to allocate.

#include <cstdint>

namespace plankrun::runtime::resourcekit {

inline constexpr std::uint32_t kCannotOpenSize = 0xFFFFFFFF;

}  // namespace plankrun::runtime::resourcekit
