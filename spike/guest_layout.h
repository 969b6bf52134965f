#pragma once
// The fixed guest layout the game process lays out (32-bit guest addresses).

#include <cstdint>

#include "shared/retail_build/retail_build.h"

namespace plankrun::spike {

inline constexpr std::uint32_t kImageBase = retail_build::kImageBase;
inline constexpr std::uint32_t kSizeOfImage = retail_build::kSizeOfImage;
// The retail range: where the retail executable's image lies.
inline constexpr std::uint64_t kRetailEnd = std::uint64_t{kImageBase} + kSizeOfImage;  // 0x29DE000

// Committed read-write at start-up: the retail range and the retail heaps.
inline constexpr std::uint32_t kCommittedBegin = 0x400000;
inline constexpr std::uint32_t kCommittedEnd = 0xA100000;

// A session image lies over the retail data section, up to the retail end.
inline constexpr std::uint32_t kSessionImageAddress = 0x524000;
inline constexpr std::uint64_t kLargestSessionImage = kRetailEnd - kSessionImageAddress;  // 0x24BA000

// Every 32-bit guest address plus 64 KiB, so an access that starts just below
// 2^32 stays inside the reservation.
inline constexpr std::uint64_t kGuestSpace = std::uint64_t{1} << 32;
inline constexpr std::uint64_t kArenaReservation = kGuestSpace + 0x10000;
inline constexpr std::uint64_t kArenaAlignment = std::uint64_t{1} << 32;

static_assert(kRetailEnd == 0x29DE000);
static_assert(kLargestSessionImage == 0x24BA000);
static_assert(kArenaReservation == 0x100010000);

}  // namespace plankrun::spike
