#pragma once
// Whether a 128-byte custom-skater record read from outside (a saved replay's
// header, a career save) is one the game can build a skater from: both names
// end within their 16 bytes, the stat profile is one of the three sets and
// each of the four colour presets exists.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::create {

inline constexpr std::uint32_t kCustomRecordBytes = 128;

bool custom_record_usable(const flat_memory::RetailMemory& memory, std::uint32_t record);

}  // namespace plankrun::runtime::create
