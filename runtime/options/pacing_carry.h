#pragma once
// The fractions that the sub-ticks of the high frame rates would lose: a
// point amount scaled by the frame time credits whole points and keeps the
// fraction (1/4096 of a point) per skater; a per-frame amount scaled by the
// frame-time scale is divided by 256 and keeps the remainder (1/256) per
// call site and skater. Both remainders live for the life of the process:
// a key's first use starts it at 0 and nothing ever removes it.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::framepacing {

// The call sites that keep a scaled carry of their own.
enum class CarrySite : std::uint32_t {
  kGroundTurn = 0,          // the ground turn step's pad or surface turn
  kAirSpin = 1,             // the air spin step
  kRailBalanceDrift = 2,    // the rail balance's drift that grows with the balance
  kRailBalanceRate = 3,     // the rail balance's drift from its rate
  kManualBalanceDrift = 4,  // the manual balance's drift that grows with the balance
  kManualBalanceRate = 5,   // the manual balance's drift from its rate
};

// Whole points of `amount` (4096ths of a point) for the skater at guest
// address `key`. Without sub-ticks the fraction is dropped (amount >> 12);
// with them it is carried to the key's next credit.
std::int32_t point_credit(std::uint32_t key, std::int32_t amount);

// `value` times the frame-time scale (guest i32 at 0x56865C, a 32-bit
// product) divided by 256 rounding down, for the skater at guest address
// `key`. With the carry flag off the remainder is dropped; with it on it is
// carried to the next call of the same site and key.
std::int32_t scaled_carry(const flat_memory::RetailMemory& memory, CarrySite site, std::uint32_t key,
                          std::int32_t value);

}  // namespace plankrun::runtime::framepacing
