#pragma once
// The region record of the theme's piece-model region that the level
// generator record holds.

#include <cstdint>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/levelgen/level_gen_layout.h"

namespace plankrun::runtime::levelgen {

// The region record of the record's source region handle; a handle that
// names no region record stops `routine` with the index fault.
inline std::uint32_t source_region_record(const flat_memory::RetailMemory& memory, std::uint32_t record,
                                          std::string_view routine) {
  using namespace layout;
  const std::uint32_t handle = core::views::word_at(memory, record + kSourceRegion);
  return kRegionRecords + kRegionRecordBytes * checked_table_index(handle, kRegionRecordCount, "the region records", routine);
}

}  // namespace plankrun::runtime::levelgen
