#pragma once
// The PSX object record: the innermost base of every object the renderer
// draws (76 bytes in guest memory).

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::psx {

// The record as freshly constructed: the base class table, position and
// angles cleared, unit scale on the three axes and the default lighting
// record. The other fields are left as they are.
void init_object_record(flat_memory::RetailMemory& memory, std::uint32_t record);

}  // namespace plankrun::runtime::psx
