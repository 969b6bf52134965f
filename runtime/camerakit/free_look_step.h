#pragma once
// The camera's side of free look: the stick turned into eased heading and
// pitch offsets once a frame, the spring back when the stick is released,
// and the per-player reset. The offsets live in freelook::state().

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::freelook {

// floor(sqrt(value)) for 0 <= value < 2^62, by successive approximation.
std::int32_t isqrt(std::int64_t value);

// The 16.16 share of a frame `frame_step` / 256 of a tick long, given the
// 16.16 share `share` of one tick: 1 - (1 - share)^(frame_step / 256).
std::int32_t frame_share(std::int32_t share, std::int32_t frame_step);

// One frame of free look for the camera object at `camera`.
void step(const flat_memory::RetailMemory& memory, std::uint32_t camera);

// Zeroes player `player`'s look, hold and new-input flag (players 0 and 1,
// while free look is on).
void reset(std::int32_t player);

}  // namespace plankrun::runtime::freelook
