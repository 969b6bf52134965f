#pragma once
// The retail entry points that the host layer is meant to answer, by group,
// in a fixed order: the list that the seams report walks.

#include <array>
#include <cstddef>
#include <cstdint>

namespace plankrun::seam {

struct SeamEntry {
  const char* id;     // "<group prefix>.<retail name>"
  const char* group;  // platform-hal, directplay, bink, zlib, crt
  std::uint32_t address;
};

inline constexpr std::size_t kSeamCount = 103;

extern const std::array<SeamEntry, kSeamCount> kSeams;

}  // namespace plankrun::seam
