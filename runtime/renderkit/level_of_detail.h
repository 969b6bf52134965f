#pragma once
// The level-of-detail choice of the object pass: the chain of ever coarser
// models of a region's model table, each drawn up to its own view depth,
// widened or narrowed by the host's detail-distance option while the
// primitive buffer has room.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::renderkit {

// A level-of-detail distance after the host's detail-distance option.
std::int32_t detail_distance(const flat_memory::RetailMemory& memory, std::int32_t distance);

// The model of the chain starting at `model` to draw at view depth `depth`,
// or 0 when the object is too far for every one of them.
std::uint32_t level_of_detail(const flat_memory::RetailMemory& memory, std::uint32_t models, std::uint32_t model,
                              std::int32_t depth);

}  // namespace plankrun::runtime::renderkit
