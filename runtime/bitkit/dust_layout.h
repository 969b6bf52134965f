#pragma once
// The retail layout of a skater's dust: the 64-byte dust record inside the
// gameplay skater record, the skater fields the dust reads, the scratch
// words the parameter lookups write through, and the six dust parameters.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::bitkit {

namespace dust {
// The dust record.
inline constexpr std::uint32_t kSlots = 4;          // 12 puff addresses
inline constexpr std::uint32_t kPuffCount = 52;     // used slots, 0..12
inline constexpr std::uint32_t kKind = 56;          // 0 land, 1 bail, 2 brake
inline constexpr std::uint32_t kPuffsToEmit = 60;   // left in the burst
inline constexpr std::uint32_t kSlotCount = 12;

inline constexpr std::uint32_t kLand = 0;
inline constexpr std::uint32_t kBail = 1;
inline constexpr std::uint32_t kBrake = 2;

// The gameplay skater record.
inline constexpr std::uint32_t kSkaterPos = 8;           // 3 x i32
inline constexpr std::uint32_t kSkaterModel = 31;        // u8
inline constexpr std::uint32_t kSkaterVelX = 76;
inline constexpr std::uint32_t kSkaterVelZ = 84;
inline constexpr std::uint32_t kSkaterTerrain = 0x30B0;  // i32

// The scratch outs of the lookups made by the reset and the update.
inline constexpr std::uint32_t kScaleOut = 0x7FF01580;   // u16
inline constexpr std::uint32_t kGreyOut = 0x7FF01584;    // u8
inline constexpr std::uint32_t kFadeOut = 0x7FF01588;    // u16
inline constexpr std::uint32_t kGrowthOut = 0x7FF0158C;  // u16
inline constexpr std::uint32_t kSpreadOut = 0x7FF01590;  // i32
inline constexpr std::uint32_t kCountOut = 0x7FF01594;   // i32, the update's puff count

// The most puffs a burst may ask for.
inline constexpr std::int32_t kMostPuffs = 12;
}  // namespace dust

// The six dust parameters of one kind of burst on one terrain type.
struct DustParameters {
  std::uint16_t scale;
  std::uint8_t grey;
  std::uint16_t fade_step;
  std::uint16_t growth;
  std::uint32_t puff_count;
  std::uint32_t spread;
};

// The six out addresses of a lookup, in the order of the parameters.
struct DustOuts {
  std::uint32_t scale, grey, fade_step, growth, puff_count, spread;
};

// The parameters of a kind on a terrain type; six zeros when the table has
// no row for them.
DustParameters dust_parameters_for(std::uint32_t kind, std::uint32_t terrain);

// The six values written through the outs with their widths (16, 8, 16, 16,
// 32 and 32 bits).
void store_parameters(flat_memory::RetailMemory& memory, const DustOuts& outs, const DustParameters& values);

}  // namespace plankrun::runtime::bitkit
