#pragma once
// The button history inside the gameplay skater record: a ring of 32 records
// of 8 bytes (input code, state, two unused bytes, u32 game frame) and the
// slot written next, which holds the oldest record.

#include <cstdint>

namespace plankrun::runtime::skaterkit::history {

inline constexpr std::uint32_t kRing = 0x2A14;
inline constexpr std::uint32_t kWriteIndex = 0x2B14;  // u32 0..31
inline constexpr std::uint32_t kSlots = 32;
inline constexpr std::uint32_t kRecordSize = 8;
inline constexpr std::uint32_t kFrameCounter = 0x5685F4;  // the game frame counter

inline std::uint32_t record_address(std::uint32_t skater, std::uint32_t slot) {
  return skater + kRing + kRecordSize * (slot % kSlots);
}

inline std::uint32_t previous_slot(std::uint32_t slot) { return slot == 0 ? kSlots - 1 : slot - 1; }

}  // namespace plankrun::runtime::skaterkit::history
