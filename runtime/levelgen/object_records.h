#pragma once
// The PSX object records of a built park: the object record fields the
// region finalisation fills for a generated object.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::levelgen {

// The placement fields of a generated object's record cleared, its object
// index, region and the link to the record that follows it.
void place_object_record(flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t index,
                         std::uint32_t region);

}  // namespace plankrun::runtime::levelgen
