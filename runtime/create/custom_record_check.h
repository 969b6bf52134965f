#pragma once
// Whether a 128-byte custom-skater record read from outside (a saved replay's
// header, a career save) is one the game can build a skater from: both names
// end within their 16 bytes, the stat profile is one of the three sets, each
// of the four colour presets exists and, given a texture-set manager, each of
// the seven body groups' texture sets is in its table.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::create {

inline constexpr std::uint32_t kCustomRecordBytes = 128;

// `texture_sets`: the guest address of a texture-set manager, or 0 to leave
// the texture sets unchecked.
bool custom_record_usable(const flat_memory::RetailMemory& memory, std::uint32_t record,
                          std::uint32_t texture_sets = 0);

}  // namespace plankrun::runtime::create
