#pragma once
// The Q12 unit vector of a guest int triple, in place, as the skater's
// physics and the rail builder compute it.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::skaterkit {

// Halved until every component lies within +-26754, squared through the
// coprocessor, divided by the floor square root; a zero vector becomes
// (4096, 0, 0).
void normalize_fixed12(flat_memory::RetailMemory& memory, mathkit::MathKit& math, std::uint32_t vector);

}  // namespace plankrun::runtime::skaterkit
