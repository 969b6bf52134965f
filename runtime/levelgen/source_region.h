#pragma once
// The region records of the regions a word holds the handle of: the theme's
// piece-model region (the source), the world region and the park region.

#include <cstdint>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/levelgen/level_gen_layout.h"

namespace plankrun::runtime::levelgen {

// The region record of the handle in the word at `handle_word`; a handle
// that names no region record stops `routine` with the index fault.
inline std::uint32_t region_record_at(const flat_memory::RetailMemory& memory, std::uint32_t handle_word,
                                      std::string_view routine) {
  using namespace layout;
  const std::uint32_t handle = core::views::word_at(memory, handle_word);
  return kRegionRecords + kRegionRecordBytes * checked_table_index(handle, kRegionRecordCount, "the region records", routine);
}

// The region record of the level generator record's source region handle.
inline std::uint32_t source_region_record(const flat_memory::RetailMemory& memory, std::uint32_t record,
                                          std::string_view routine) {
  return region_record_at(memory, record + layout::kSourceRegion, routine);
}

}  // namespace plankrun::runtime::levelgen
