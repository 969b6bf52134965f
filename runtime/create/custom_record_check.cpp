/*
 * Judges a custom-skater record by copying its 128 bytes out of guest memory once and testing the
 * copy, stopping at the first field that fails. The texture-set lookups come last and are skipped
 * without a manager.
 */
#include "runtime/create/custom_record_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/create/custom_record_layout.h"
#include "runtime/create/texture_set_layout.h"

namespace plankrun::runtime::create {

using namespace custom_record;

bool custom_record_usable(const flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t texture_sets) {
  static_assert(kCustomRecordBytes == kRecordSize);
  const std::vector<std::uint8_t> bytes = memory.bytes(record, kCustomRecordBytes);
  const auto ends_within = [&](std::uint32_t field) {
    // A 15-character name with its NUL at byte 15 passes; 16 characters with no NUL fail.
    return std::find(bytes.begin() + field, bytes.begin() + field + kNameBytes, 0) != bytes.begin() + field + kNameBytes;
  };
  if (!ends_within(kName) || !ends_within(kHomeTown)) return false;
  // Read as signed, so a stored 0xFF is -1 and fails the lower bound.
  const auto profile = static_cast<std::int8_t>(bytes[kStatProfile]);
  if (profile < 0 || profile >= kStatProfiles) return false;
  if (!std::all_of(bytes.begin() + kColours, bytes.begin() + kColours + kColourCount,
                   [](std::uint8_t colour) { return colour < kColourPresets; })) {
    return false;
  }
  if (texture_sets == 0) return true;
  for (std::uint32_t g = 0; g < kBodyGroups; ++g) {
    std::int32_t id;
    std::memcpy(&id, bytes.data() + kBodyGroupSets + 4 * g, sizeof id);
    if (texture_set::index_of_id(memory, texture_sets, id) < 0) return false;
  }
  return true;
}

}  // namespace plankrun::runtime::create
