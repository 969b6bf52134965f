#pragma once
// The natives' scratch area: 64 KiB of guest memory at 0x7FF00000, committed
// at attach. Natives keep host-built records at fixed places in it; the text
// services of the standalone service host write at 0x7FF0F800.

#include <cstdint>

namespace plankrun::kitdll {

inline constexpr std::uint32_t kScratchAreaBase = 0x7FF00000;
inline constexpr std::uint32_t kScratchAreaSize = 0x10000;

// How the scratch area is committed.
enum class ScratchPlace {
  kArena,       // inside the guest arena
  kHostAddress  // at its own host address (a live host reserved it)
};

// Commits the scratch area read-write; false with the system's error number
// in `system_error` (0 when the system gave none).
bool map_scratch(ScratchPlace place, unsigned long& system_error);

}  // namespace plankrun::kitdll
